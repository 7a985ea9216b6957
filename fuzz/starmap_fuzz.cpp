// Starmap.txt: any bytes must load without reading or writing outside the grid.
#include <memory>

#include "fuzz/fuzz_support.h"
#include "galaxy/star_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto grid = std::make_unique<StarGrid>();
    writeFuzzFile("Starmap.txt", data, size);
    readStarMapFile(*grid, "Starmap.txt");
    return 0;
}
