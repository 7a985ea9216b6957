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

// The lines of a colour file that could not be used: an index or ramp end
// outside 0..255, fewer tokens than the line needs, entries past the 8 banks.
struct PlanetColourReport {
    int32_t ignoredLines;
    char firstIgnored[64];  // the first of them, cut to fit; empty if none
};

// Second half of loadStarMap, after the star images. Without PlanetColor.txt
// every bank holds the grey ramp, so planets are still drawn.
void loadPlanetColours();
// The reader on its own, into a given table (cleared first); false if the file
// cannot be opened. Ignored lines are counted in `report` and the first one is
// named in the debug console.
bool readPlanetColourFile(PlanetColourTable& table, const char* fileName, PlanetColourReport* report = nullptr);
// Height 0..255 and a scheme name ("Green", a bank's name, or anything else
// for grey) to a pixel value 0xFFRRGGBB.
uint32_t planetColour(uint8_t height, const char* scheme);
// planetColour of every height 0..255 for one scheme, for drawing loops that
// colour many cells: the scheme's name is looked up once, not once a cell.
void planetColourRamp(const char* scheme, uint32_t ramp[kBankEntries]);
// The table that planetColour reads.
PlanetColourTable& planetColourTable();
