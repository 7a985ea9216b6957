// The planet colour table: 8 banks of 256 colours read from PlanetColor.txt,
// one bank per hydrosphere scheme.
#pragma once
#include <cstdint>

constexpr int kColourBanks = 8;
constexpr int kBankEntries = 256;

// The scheme names of the banks, in bank (and file) order.
extern const char* const kColourSchemeNames[kColourBanks];

struct PlanetColourTable {
    uint32_t banks[kColourBanks][kBankEntries];  // 0xFFRRGGBB; 0 where the file set nothing
};

// Second half of loadStarMap, after the star images. Without PlanetColor.txt
// (missing, unreadable or refused as a file) every bank holds the grey ramp, so
// planets are still drawn. False when the file holds a line that does not fit
// its format (dataFault() names it): the game does not start.
bool loadPlanetColours();
// The reader on its own, into a given table (cleared first); false if the file
// cannot be opened or is refused at a line that does not fit: words or other
// than four tokens where numbers are due, an index, ramp end or component
// outside 0..255, a ramp that takes a component outside 0..255, an entry past
// the eighth bank, or a sign line at the end of the file. Blank lines are passed over.
bool readPlanetColourFile(PlanetColourTable& table, const char* fileName);
// Height 0..255 and a scheme name ("Green", a bank's name, or anything else
// for grey) to a pixel value 0xFFRRGGBB.
uint32_t planetColour(uint8_t height, const char* scheme);
// planetColour of every height 0..255 for one scheme, for drawing loops that
// colour many cells: the scheme's name is looked up once, not once a cell.
void planetColourRamp(const char* scheme, uint32_t ramp[kBankEntries]);
// The table that planetColour reads.
PlanetColourTable& planetColourTable();
