// PlanetColor.txt: any bytes stay inside the eight banks.
#include "fuzz/fuzz_support.h"
#include "galaxy/planet_colour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PlanetColourTable table;
    writeFuzzFile("PlanetColor.txt", data, size);
    readPlanetColourFile(table, "PlanetColor.txt");
    return 0;
}
