// buildViewingTree at start-up: over the shipped galaxy and over a dense one.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/random.h"
#include "galaxy/star_map.h"
#include "galaxy/viewing_tree.h"

namespace {

size_t listNodes(const StarGrid& grid) {
    size_t nodes = 0;
    for (int x = 0; x < kGalaxySize; x++)
        for (int y = 0; y < kGalaxySize; y++)
            for ([[maybe_unused]] const ViewNode node : viewList(grid, x, y)) nodes++;
    return nodes;
}

void buildRepeatedly(benchmark::State& state, StarGrid& grid) {
    size_t nodes = 0;
    for (auto _ : state) {
        buildViewingTree(grid);
        state.PauseTiming();
        nodes = listNodes(grid);
        freeViewingTree(grid);
        state.ResumeTiming();
    }
    buildViewingTree(grid);
    const size_t bytes = grid.viewLists.rows.capacity() * sizeof(int16_t) +
                         grid.viewLists.rowsFrom.capacity() * sizeof(int32_t);
    freeViewingTree(grid);
    state.counters["list_entries"] = static_cast<double>(nodes);
    state.counters["list_bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

void BM_ViewingTreeShippedGalaxy(benchmark::State& state) {
    auto grid = std::make_unique<StarGrid>();
    if (!readStarMapFile(*grid, DEEPSURVEY_SOURCE_DIR "/data/Starmap.txt")) {
        state.SkipWithError("data/Starmap.txt not found");
        return;
    }
    buildRepeatedly(state, *grid);
    releaseStarMap(*grid);
}
BENCHMARK(BM_ViewingTreeShippedGalaxy)->Unit(benchmark::kMillisecond);

// The tree only asks whether a cell holds a system, so every cell of the dense
// galaxy points at one record; its cells are drawn evenly from a fixed seed.
void BM_ViewingTreeDenseGalaxy(benchmark::State& state) {
    auto grid = std::make_unique<StarGrid>();
    StarSystem record{};
    seedRandom(1977);
    for (int64_t placed = 0; placed < state.range(0);) {
        GridCell& cell = grid->atInside(drawRandom() % kGalaxySize, drawRandom() % kGalaxySize);
        if (cell.system) continue;
        cell.system = &record;
        placed++;
    }
    buildRepeatedly(state, *grid);
}
BENCHMARK(BM_ViewingTreeDenseGalaxy)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
