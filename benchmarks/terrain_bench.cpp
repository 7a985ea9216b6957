// Planet generation against the 33 ms of one frame at 30 frames per second.
// "frame_share" is the time of one run as a share of a frame (1 = a whole frame).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "galaxy/minerals.h"
#include "planet/game_window.h"
#include "planet/terrain.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 30.0;

using Clock = std::chrono::steady_clock;

// The mean wall time of one iteration since `start`, as a share of one frame.
void reportFrameShare(benchmark::State& state, Clock::time_point start) {
    const double elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.counters["frame_share"] = elapsedMs / static_cast<double>(state.iterations()) / kFrameBudgetMs;
}

// What orbit entry and each planet of a system entry do.
void BM_GenerateAndSmoothTerrain(benchmark::State& state) {
    auto map = std::make_unique<TerrainMap>();
    int32_t seed = 1;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        generateTerrain(map.get(), seed++);
        smoothTerrain(map.get());
        benchmark::DoNotOptimize(map->cells);
    }
    reportFrameShare(state, start);
}
BENCHMARK(BM_GenerateAndSmoothTerrain)->Unit(benchmark::kMillisecond);

// Every frame in orbit: the globe is rendered into a fresh surface and freed.
void BM_RenderGlobe(benchmark::State& state) {
    auto map = std::make_unique<TerrainMap>();
    generateTerrain(map.get(), 1234);
    smoothTerrain(map.get());
    int rotation = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        SDL_Surface* globe = renderGlobe(map.get(), rotation, "Water");
        benchmark::DoNotOptimize(globe->pixels);
        SDL_FreeSurface(globe);
        rotation = (rotation + 1) % 360;
    }
    reportFrameShare(state, start);
}
BENCHMARK(BM_RenderGlobe)->Unit(benchmark::kMillisecond);

// Orbit entry of the densest planet: a deposit in all 64,800 cells; freed again
// as leaving orbit does.
void BM_GenerateDepositsDense(benchmark::State& state) {
    Planet planet{};
    planet.seed = 1234;
    planet.mineralDensity = 9999;
    strcpy(planet.lithosphere[0], "Iron");
    strcpy(planet.lithosphere[1], "Gold");
    strcpy(planet.lithosphere[2], "Silver");
    MineralDeposit head{};
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(generateDeposits(&head, &planet));
        freeDeposits(&head);
    }
    reportFrameShare(state, start);
}
BENCHMARK(BM_GenerateDepositsDense)->Unit(benchmark::kMillisecond);

}  // namespace
