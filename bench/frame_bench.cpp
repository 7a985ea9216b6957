// The work of one frame in each flight mode and with each window open, and
// start-up to the first frame, measured on the shipped data.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/game_state.h"
#include "core/main_loop.h"
#include "core/start_up.h"

namespace {

// Each frame scenario is a pair of flight mode and window. The ship is placed for that pair, then
// the benchmark loop times runFrameWork on the one global game, which is prepared once per process
// and shared by the scenarios. Because that state carries over, placeShip resets position, mode
// and window flags before each scenario. Start-up is measured apart, with prepareGame run in a
// forked child, so it leaves the parent's game untouched.
const std::string kDataDir = std::string(DEEPSURVEY_SOURCE_DIR) + "/data";

void startOnce() {
    // The static initialiser runs on the first call only. The directory changes before
    // prepareGame, so relative paths opened there resolve inside the data folder.
    static bool started = [] {
        std::filesystem::current_path(kDataDir);
        prepareGame();
        return true;
    }();
    (void)started;
}

// The first system with a planet on some lane, nearest the start.
bool findPlanet(int* cellX, int* cellY, int* lane) {
    // The square around the ship's cell grows by one cell a side: radius 0 is that cell alone,
    // radius 1 is 3 x 3 with the centre looked at again. Distance therefore counts diagonals as
    // one step, and ties go to the lowest x, then the lowest y.
    for (int radius = 0; radius < kGalaxySize; radius++) {
        for (int x = game.cellX - radius; x <= game.cellX + radius; x++) {
            for (int y = game.cellY - radius; y <= game.cellY + radius; y++) {
                if (x < 0 || y < 0 || x >= kGalaxySize || y >= kGalaxySize) continue;
                StarSystem* system = game.starGrid.at(x, y).system;
                if (!system) continue;
                for (int i = 0; i < kLaneCount; i++) {
                    if (system->planets[i]) {
                        *cellX = x;
                        *cellY = y;
                        *lane = i;
                        return true;
                    }
                }
            }
        }
    }
    // The outputs stay unwritten here, so a caller must test the result before reading them.
    return false;
}

enum Window { NoWindow, CargoWindow, StarmapWindow, ShipConfigWindow };

void placeShip(int mode, Window window) {
    startOnce();
    // Captured once, after startOnce has prepared the game; later calls return to this point
    // however far the ship has flown.
    static int home[2] = {game.galaxyX, game.galaxyY};
    if (game.flightMode != Interstellar && game.currentSystem) {
        // Back to open space between scenarios.
        game.flightMode = Interstellar;
    }
    game.galaxyX = home[0];
    game.galaxyY = home[1];
    // At most one of the three flags becomes true, and NoWindow clears them all.
    game.cargoWindowOpen = window == CargoWindow;
    game.starmapOpen = window == StarmapWindow;
    game.shipConfigOpen = window == ShipConfigWindow;
    if (mode == Interstellar) {
        game.speed = 10;
        game.heading = 45;
        return;
    }
    int cellX, cellY, lane;
    if (!findPlanet(&cellX, &cellY, &lane)) return;
    game.galaxyX = cellX * kUnitsPerCell + kGalaxyOffset;
    game.galaxyY = cellY * kUnitsPerCell + kGalaxyOffset;
    game.cellX = cellX;
    game.cellY = cellY;
    game.currentPlanet = lane;
    game.systemX = 20 * kUnitsPerCell;
    game.systemY = 20 * kUnitsPerCell;
    game.flightMode = mode;
    // Runs after the position, lane and mode are stored in game.
    setUpFlightMode();
    game.speed = mode == InSystem ? 20 : 0;
    game.heading = 90;
}

void BM_Frame(benchmark::State& state, int mode, Window window) {
    placeShip(mode, window);
    for (auto _ : state) {
        runFrameWork();
        // A frame can itself change the mode, so the scenario is set up again to keep the next
        // frames in the mode being measured.
        if (game.flightMode != mode) placeShip(mode, window);
    }
    state.SetLabel("budget 33.3 ms a frame; target 2 ms");
}

BENCHMARK_CAPTURE(BM_Frame, interstellar, Interstellar, NoWindow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, in_system, InSystem, NoWindow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, in_orbit, InOrbit, NoWindow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, on_surface, OnSurface, NoWindow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, cargo_window, Interstellar, CargoWindow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, starmap_window, Interstellar, StarmapWindow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, ship_config_window, Interstellar, ShipConfigWindow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, cargo_window_in_orbit, InOrbit, CargoWindow)->Unit(benchmark::kMillisecond);

// Start-up in a child process, so every run starts from nothing; the child's
// peak memory is the game's.
void BM_StartUp(benchmark::State& state, const std::string& folder) {
    long peakKb = 0;
    for (auto _ : state) {
        pid_t child = fork();
        if (child == 0) {
            std::filesystem::current_path(folder);
            prepareGame();
            // Ends the child without running the exit handlers and static destructors it inherited
            // from the parent.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("start-up failed");
        struct rusage usage {};
        getrusage(RUSAGE_CHILDREN, &usage);
        // For waited-for children this is the largest peak of any so far, not a sum, so the last
        // reading covers all runs. Linux gives it in kilobytes.
        peakKb = usage.ru_maxrss;
    }
    state.counters["peak_MB"] = peakKb / 1024.0;
    state.SetLabel("budget 1 s to the first frame");
}

// Wall time is used because the work happens in the child while the parent merely waits.
BENCHMARK_CAPTURE(BM_StartUp, shipped_data, kDataDir)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
