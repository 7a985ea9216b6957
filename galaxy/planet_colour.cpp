// Stub: replaced by the planet colour module.
#include "galaxy/planet_colour.h"
void loadPlanetColours() {}
bool readPlanetColourFile(PlanetColourTable&, const char*) { return true; }
uint32_t planetColour(uint8_t h, const char*) { return 0xFF000000u | (h << 16) | (h << 8) | h; }
PlanetColourTable& planetColourTable() { static PlanetColourTable t{}; return t; }
