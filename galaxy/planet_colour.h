// The planet colour table: 8 banks of 256 colours read from PlanetColor.txt,
// one bank per hydrosphere scheme.
#pragma once
#include <cstdint>

constexpr int kColourBanks = 8;

struct PlanetColourTable {
    uint32_t banks[kColourBanks][256];  // 0xFFRRGGBB; 0 where the file set nothing
};

// Second half of loadStarMap, after the star images.
void loadPlanetColours();
// The reader on its own, into a given table; false if the file cannot be opened.
bool readPlanetColourFile(PlanetColourTable& table, const char* fileName);
// Height 0..255 and a scheme name ("Green", a bank's name, or anything else
// for grey) to a pixel value 0xFFRRGGBB.
uint32_t planetColour(uint8_t height, const char* scheme);
// The table that planetColour reads.
PlanetColourTable& planetColourTable();
