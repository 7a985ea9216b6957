// Starmap.txt: any bytes must load without reading or writing outside the grid,
// and leave only systems the rest of the game can index by.
#include <cstring>
#include <memory>
#include <vector>

#include "core/data_file.h"
#include "fuzzing/fuzz_support.h"
#include "galaxy/star_map.h"

namespace {

// Every cell the reader can have placed a system in: a system's column and row
// are two data lines in a row, so every pair of neighbouring data lines that
// both read as 0..499 is a candidate. Looking at these instead of all 250,000
// cells keeps a run short.
std::vector<int> candidateCells(const char* fileName) {
    std::vector<int> cells;
    DataFile* file = openDataFile(fileName, kMaxStarMapBytes);
    if (!file) return cells;
    char line[kMaxLineLength + 1];
    int previous = -1;
    while (readDataLine(file, line)) {
        const int value = readInt(line);
        const int now = value >= 0 && value < kGalaxySize ? value : -1;
        if (previous >= 0 && now >= 0) cells.push_back(previous * kGalaxySize + now);
        previous = now;
    }
    closeDataFile(file);
    return cells;
}

// Checks the system of one cell and releases it.
void checkAndRelease(StarGrid& grid, int index, int& stars, int& planets) {
    StarSystem* system = grid.cells[index].system;
    if (!system) return;
    stars++;
    fuzzCheck(system->x * kGalaxySize + system->y == index, "a system stands in its own cell");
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
    releaseCell(grid.cells[index]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto grid = std::make_unique<StarGrid>();
    writeFuzzFile("Starmap.txt", data, size);
    StarMapCounts counts{};
    readStarMapFile(*grid, "Starmap.txt", &counts);
    int stars = 0;
    int planets = 0;
    for (int index : candidateCells("Starmap.txt")) checkAndRelease(*grid, index, stars, planets);
    fuzzCheck(stars == counts.stars, "the star count counts occupied cells, all of them candidates");
    fuzzCheck(planets <= counts.planets, "every placed planet is counted");
    return 0;
}
