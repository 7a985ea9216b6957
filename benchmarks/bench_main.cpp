// The one main of every benchmark: SDL set up under the dummy video driver, as in
// the tests. The same binary also serves as the child of the start-up and flight
// measurements (benchmarks/bench_children.h).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "benchmarks/bench_children.h"
#include "core/game_state.h"
#include "core/main_loop.h"
#include "core/start_up.h"

namespace {

double cpuSeconds() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The first heading (by 5 degrees) whose straight course from the ship's cell
// crosses no system for `cells` cells, so the flight stays interstellar.
int clearHeading(int cells) {
    for (int heading = 0; heading < 360; heading += 5) {
        bool clear = true;
        for (int step = 1; step <= cells * 4 && clear; step++) {
            const double distance = step / 4.0;
            const int x = game.cellX - static_cast<int>(distance * game.sinTable[heading]);
            const int y = game.cellY + static_cast<int>(distance * game.cosTable[heading]);
            if (x < 0 || y < 0 || x >= kGalaxySize || y >= kGalaxySize) clear = false;
            else if (game.starGrid.at(x, y).system) clear = false;
        }
        if (clear) return heading;
    }
    return 0;
}

int flightChild() {
    prepareGame();
    game.heading = clearHeading(45);
    game.maneuvering = 1;
    game.upHeld = 1;
    for (int i = 0; i < 30; i++) runFrame();  // up to speed
    const double cpuStart = cpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kFlightFrames; i++) runFrame();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    printf("%f %f %d\n", cpuSeconds() - cpuStart, wall.count(), game.flightMode);
    fflush(stdout);
    return 0;
}

}  // namespace

int runBenchChild(int argc, char** argv) {
    if (argc != 3) return -1;
    const bool startUp = strcmp(argv[1], kStartUpChildFlag) == 0;
    const bool flight = strcmp(argv[1], kFlightChildFlag) == 0;
    if (!startUp && !flight) return -1;
    if (chdir(argv[2]) != 0) return 2;
    if (flight) return flightChild();
    prepareGame();
    runFrameWork();
    return 0;
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    makeGameState();
    const int childStatus = runBenchChild(argc, argv);
    if (childStatus >= 0) _exit(childStatus);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
