// Starmap.txt: any bytes must load without reading or writing outside the grid,
// and leave only systems the rest of the game can index by.
#include <cstring>
#include <memory>

#include "fuzzing/fuzz_support.h"
#include "galaxy/star_map.h"

namespace {

// Checks every system the reader left and releases it, in one walk of the
// grid; the walk is left out of the coverage, which would slow it a hundredfold.
__attribute__((no_sanitize("coverage"))) void checkAndReleaseGrid(StarGrid& grid, const StarMapCounts& counts) {
    int stars = 0;
    int planets = 0;
    for (size_t i = 0; i < grid.cells.size(); i++) {
        StarSystem* system = grid.cells[i].system;
        if (!system) continue;
        stars++;
        fuzzCheck(system->x * kGalaxySize + system->y == static_cast<int>(i), "a system stands in its own cell");
        fuzzCheck(system->planetCount >= 0 && system->planetCount <= kLaneCount, "planet count 0..10");
        fuzzCheck(terminatedField(system->starClass, sizeof system->starClass), "class text terminated");
        fuzzCheck(terminatedField(system->ecosphere, sizeof system->ecosphere), "ecosphere terminated");
        for (Planet* planet : system->planets) {
            if (!planet) continue;
            planets++;
            fuzzCheck(terminatedField(planet->hydrosphere, sizeof planet->hydrosphere), "hydrosphere terminated");
            fuzzCheck(terminatedField(planet->weather, sizeof planet->weather), "weather terminated");
            for (const char* mineral : planet->lithosphere)
                fuzzCheck(terminatedField(mineral, sizeof planet->lithosphere[0]), "lithosphere terminated");
        }
    }
    fuzzCheck(stars == counts.stars, "the star count counts occupied cells");
    fuzzCheck(planets <= counts.planets, "every placed planet is counted");
    releaseStarMap(grid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto grid = std::make_unique<StarGrid>();
    writeFuzzFile("Starmap.txt", data, size);
    StarMapCounts counts{};
    readStarMapFile(*grid, "Starmap.txt", &counts);
    checkAndReleaseGrid(*grid, counts);
    return 0;
}
