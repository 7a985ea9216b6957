// Entering a system of ten planets (then leaving it, untimed): ten terrain maps, ten globes and
// twenty zoomed pictures, all inside the frame that crosses into the system.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/game_state.h"
#include "core/text_log.h"
#include "galaxy/star_map.h"
#include "ship/status_window.h"
#include "space/system_view.h"
#include "ui/font_set.h"

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 30.0;

// The screen, fonts, logs and angle deck that enterSystem draws on and reads.
void prepareGame() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    game.screen = SDL_GetVideoSurface();
    if (!game.screen) game.screen = SDL_SetVideoMode(800, 600, 32, 0);
    char previous[4096];
    if (!getcwd(previous, sizeof previous)) previous[0] = 0;
    if (chdir(DEEPSURVEY_SOURCE_DIR "/data") == 0) {
        game.fontSet = buildFontSet();
        if (previous[0] && chdir(previous) != 0) perror("chdir");
    }
    initDebugConsole(&game.debugConsole, game.fontSet, game.screen, 0);
    initMessageLog(&game.messageLog, game.fontSet, game.screen);
    initStatusWindow(&game.shipImages, game.fontSet, &game.playerShip);
}

void BM_EnterTenPlanetSystem(benchmark::State& state) {
    prepareGame();
    static Planet planets[kLaneCount];
    StarSystem system{};
    strcpy(system.starClass, "G");
    for (int lane = 0; lane < kLaneCount; lane++) {
        Planet& planet = planets[lane];
        planet = Planet{};
        planet.seed = 7919 * (lane + 1);
        planet.gravity = static_cast<float>(lane) * 1.2f;
        strcpy(planet.hydrosphere, lane % 2 ? "Water" : "Lava");
        system.planets[lane] = &planet;
    }
    system.planetCount = kLaneCount;
    std::vector<double> entryMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        enterSystem(&system);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        leaveSystem(&system);
        state.SetIterationTime(took.count());
        entryMs.push_back(took.count() * 1000.0);
    }
    // The median entry, and its share of one 33 ms frame; above 1 the entry drops a frame.
    std::sort(entryMs.begin(), entryMs.end());
    if (!entryMs.empty()) {
        state.counters["median_ms"] = entryMs[entryMs.size() / 2];
        state.counters["frames"] = entryMs[entryMs.size() / 2] / 1000.0 / kFrameBudgetSeconds;
    }
}
BENCHMARK(BM_EnterTenPlanetSystem)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
