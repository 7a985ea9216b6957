// The work of one frame (runFrameWork, without the limiter's wait) in each flight
// mode and with each window open, on the shipped data; start-up to the first frame
// and the share of one core the game takes while flying, each in a child process.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "benchmarks/bench_children.h"
#include "core/game_state.h"
#include "core/main_loop.h"
#include "core/start_up.h"
#include "core/text_log.h"
#include "galaxy/minerals.h"
#include "space/system_view.h"
#include "ui/command_window.h"
#include "ui/screen_part.h"

namespace {

const std::string kDataDir = std::string(DEEPSURVEY_SOURCE_DIR) + "/data";
constexpr int kWarmUpFrames = 5;

using Clock = std::chrono::steady_clock;

void startOnce() {
    static bool started = [] {
        std::filesystem::current_path(kDataDir);
        prepareGame();
        return true;
    }();
    (void)started;
}

// The system with a planet nearest the start, and the lane of its first planet.
bool findPlanet(int homeCellX, int homeCellY, int* cellX, int* cellY, int* lane) {
    for (int radius = 0; radius < kGalaxySize; radius++) {
        for (int x = homeCellX - radius; x <= homeCellX + radius; x++) {
            for (int y = homeCellY - radius; y <= homeCellY + radius; y++) {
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
    return false;
}

enum Window { NoWindow, CargoWindow, StarmapWindow, ShipConfigWindow, DebugConsole, MessageLog };

// Back to open space: what the last scenario built is released as the game would.
void leavePlace() {
    if (game.flightMode == InOrbit || game.flightMode == OnSurface) freeDeposits(&game.depositList);
    if (game.flightMode != Interstellar && game.currentSystem) leaveSystem(game.currentSystem);
    game.flightMode = Interstellar;
    game.cargoWindowOpen = game.starmapOpen = game.shipConfigOpen = 0;
    game.cargoWindowDrawn = game.starmapDrawn = game.shipConfigDrawn = 0;
    if (game.debugConsole.visible) hideDebugConsole();
    if (game.messageLog.visible) collapseMessageLog();
    game.maneuvering = game.descending = game.launching = game.scanning = 0;
    setCurrentMenu(MenuBridge);
    setHighlightedItem(kNoItemBand);
    if (isItemEngaged()) toggleItemEngaged();
}

// Puts the ship into `mode` near the start, with `window` open, and runs a few frames.
void placeShip(int mode, Window window) {
    startOnce();
    static const int home[2] = {game.galaxyX, game.galaxyY};
    leavePlace();
    game.galaxyX = home[0];
    game.galaxyY = home[1];
    game.cellX = (game.galaxyX - kGalaxyOffset) / kUnitsPerCell;
    game.cellY = (game.galaxyY - kGalaxyOffset) / kUnitsPerCell;
    game.drawnCellX = game.cellX;
    game.drawnCellY = game.cellY;
    if (mode == Interstellar) {
        game.speed = 10;
        game.heading = 45;
    } else {
        int cellX, cellY, lane;
        if (!findPlanet(game.cellX, game.cellY, &cellX, &cellY, &lane)) return;
        game.galaxyX = cellX * kUnitsPerCell + kGalaxyOffset;
        game.galaxyY = cellY * kUnitsPerCell + kGalaxyOffset;
        game.cellX = game.drawnCellX = cellX;
        game.cellY = game.drawnCellY = cellY;
        game.currentPlanet = lane;
        // Between the star and the innermost lane, flying toward the left border.
        game.systemX = 140 * kUnitsPerCell;
        game.systemY = 137 * kUnitsPerCell;
        game.flightMode = mode;
        setUpFlightMode();
        redrawAll();
        game.speed = mode == InSystem ? 20 : mode == OnSurface ? 4 : 0;
        game.heading = 90;
    }
    game.cargoWindowOpen = window == CargoWindow;
    game.starmapOpen = window == StarmapWindow;
    game.shipConfigOpen = window == ShipConfigWindow;
    if (window == DebugConsole) showDebugConsole();
    if (window == MessageLog) expandMessageLog();
    for (int i = 0; i < kWarmUpFrames; i++) runFrameWork();
}

void BM_Frame(benchmark::State& state, int mode, Window window) {
    placeShip(mode, window);
    std::vector<double> frameMs;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        runFrameWork();
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        frameMs.push_back(took.count() * 1000.0);
        // A frame that changed the mode (a system entered or left) starts the scenario again.
        if (game.flightMode != mode) placeShip(mode, window);
    }
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        state.counters["median_ms"] = frameMs[frameMs.size() / 2];
        state.counters["p90_ms"] = frameMs[frameMs.size() * 9 / 10];
    }
    leavePlace();
}

#define FRAME_BENCHMARK(name, mode, window) \
    BENCHMARK_CAPTURE(BM_Frame, name, mode, window)->Unit(benchmark::kMillisecond)->UseManualTime()

FRAME_BENCHMARK(interstellar, Interstellar, NoWindow);
FRAME_BENCHMARK(in_system, InSystem, NoWindow);
FRAME_BENCHMARK(in_orbit, InOrbit, NoWindow);
FRAME_BENCHMARK(on_surface, OnSurface, NoWindow);
FRAME_BENCHMARK(cargo_window, Interstellar, CargoWindow);
FRAME_BENCHMARK(cargo_window_on_surface, OnSurface, CargoWindow);
FRAME_BENCHMARK(starmap_window, Interstellar, StarmapWindow);
FRAME_BENCHMARK(ship_config_window, Interstellar, ShipConfigWindow);
FRAME_BENCHMARK(debug_console, InSystem, DebugConsole);
FRAME_BENCHMARK(message_log_overlay, InSystem, MessageLog);

// The least a frame's drawing can cost on this machine, measured beside the
// frames in the same run: a whole screen copied in and the screen filled black
// (as bytes, the fastest fill there is). The present is called as a frame calls
// it, but under the dummy driver it costs nothing; benchmarks/real_frames.py
// measures the floor with a real present.
void BM_FrameFloor(benchmark::State& state) {
    startOnce();
    SDL_Surface* screen = game.screen;
    const SDL_PixelFormat* f = screen->format;
    SDL_Surface* picture =
        SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
    if (!picture) {
        state.SkipWithError("no surface");
        return;
    }
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 32, 64, 96));
    std::vector<double> frameMs;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        copySurface(picture, screen, 0, 0);
        auto* row = static_cast<uint8_t*>(screen->pixels);
        for (int y = 0; y < screen->h; y++) memset(row + y * screen->pitch, 0, static_cast<size_t>(screen->w) * 4);
        SDL_UpdateRect(screen, 0, 0, 0, 0);
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        frameMs.push_back(took.count() * 1000.0);
    }
    SDL_FreeSurface(picture);
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    redrawAll();
}
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMillisecond)->UseManualTime();

// Start-up to the first frame in a fresh process (the benchmark binary run again
// with --startup-child): wall time from the fork to the child's exit, and the
// child's peak resident memory.
void BM_StartUp(benchmark::State& state, const char* folderVariable) {
    std::string folder = kDataDir;
    if (folderVariable) {
        const char* value = getenv(folderVariable);
        if (!value) {
            state.SkipWithError((std::string(folderVariable) + " is not set").c_str());
            return;
        }
        folder = value;
    }
    long peakKb = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execl("/proc/self/exe", "deepsurvey_bench", kStartUpChildFlag, folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        struct rusage usage {};
        wait4(child, &status, 0, &usage);
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("start-up failed");
            return;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_MB"] = peakKb / 1024.0;
}

BENCHMARK_CAPTURE(BM_StartUp, shipped_data, nullptr)
    ->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK_CAPTURE(BM_StartUp, galaxy_50000, "DEEPSURVEY_DENSE_DATA")
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK_CAPTURE(BM_StartUp, galaxy_200000, "DEEPSURVEY_DENSE_200000_DATA")
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The real loop with the real limiter, in a child flying with the helm on and
// Up held: CPU time over wall time of those frames.
void BM_FlightCpu(benchmark::State& state) {
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            execl("/proc/self/exe", "deepsurvey_bench", kFlightChildFlag, kDataDir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        char text[128] = {};
        const ssize_t got = read(pipeEnds[0], text, sizeof text - 1);
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        double cpuSeconds = 0, wallSeconds = 0;
        if (got <= 0 || sscanf(text, "%lf %lf", &cpuSeconds, &wallSeconds) != 2 || wallSeconds <= 0) {
            state.SkipWithError("the flight child reported nothing");
            return;
        }
        state.SetIterationTime(wallSeconds);
        state.counters["cpu_percent"] = 100.0 * cpuSeconds / wallSeconds;
        state.counters["frames_per_second"] = kFlightFrames / wallSeconds;
    }
}
BENCHMARK(BM_FlightCpu)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
