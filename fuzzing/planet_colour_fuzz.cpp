// PlanetColor.txt: any bytes stay inside the eight banks.
#include "fuzzing/fuzz_support.h"
#include "galaxy/planet_colour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PlanetColourTable table;
    writeFuzzFile("PlanetColor.txt", data, size);
    PlanetColourReport report{};
    readPlanetColourFile(table, "PlanetColor.txt", &report);
    fuzzCheck(report.ignoredLines >= 0, "ignored lines counted");
    fuzzCheck(terminatedField(report.firstIgnored, sizeof report.firstIgnored), "first ignored line terminated");
    return 0;
}
