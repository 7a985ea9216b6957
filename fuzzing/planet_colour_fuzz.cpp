// PlanetColor.txt: any bytes stay inside the eight banks, and a refused file
// is named with its line or its end.
#include <cstring>

#include "core/data_file.h"
#include "fuzzing/fuzz_support.h"
#include "galaxy/planet_colour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PlanetColourTable table;
    writeFuzzFile("PlanetColor.txt", data, size);
    if (!readPlanetColourFile(table, "PlanetColor.txt") && dataFault()[0]) {
        fuzzCheck(strncmp(dataFault(), "PlanetColor.txt line ", 21) == 0 ||
                      strncmp(dataFault(), "PlanetColor.txt ends after line ", 32) == 0,
                  "a refusal names the line");
    }
    return 0;
}
