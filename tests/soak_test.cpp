// A long run of the shipped game in-process: more than ten thousand frames of
// random keys and mouse events, with a director that makes sure every flight
// mode and every window comes round again and again. Memory must stay flat
// from one round to the next, and the debug console must not complain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "planet/landing.h"
#include "tests/game_session.h"
#include "tests/test_support.h"
#include "ui/command_window.h"

namespace {

constexpr int kMinimumFrames = 10000;
// Between the first measured round and the last: one leaked surface a frame is
// at least 10 KB a frame, over a thousand frames a round; this leaves room for
// a heap that is merely fragmented or a list that grew once.
constexpr size_t kAllowedGrowthBytes = 2u * 1024 * 1024;

// Debug console lines that mean something went wrong.
const char* const kComplaints[] = {"could not", "missing", "doesn't exist", "NULL", "nothing in starlist",
                                   "Refused", "failed"};

struct QueuedEvent {
    SDL_Event event;
    SDLMod modifiers;  // the key modifiers in force when the event is handled
};

enum Window { CargoSeen, StarmapSeen, ShipConfigSeen, DebugConsoleSeen, MessageLogSeen, WindowKinds };
const char* const kWindowNames[WindowKinds] = {"cargo", "starmap", "ship configuration", "debug console",
                                               "message log overlay"};
const char* const kModeNames[] = {"interstellar", "in a system", "in orbit", "on the surface"};

class Soak {
public:
    explicit Soak(unsigned seed) : random_(seed) {}

    int frames() const { return frames_; }
    long modeFrames(int mode) const { return modeFrames_[mode]; }
    long windowFrames(int window) const { return windowFrames_[window]; }

    // One frame: the next queued event, or a random one while the dice are on.
    void frame() {
        if (queue_.empty() && randomInput_) queueRandomInput();
        SDLMod modifiers = KMOD_NONE;
        if (!queue_.empty()) {
            QueuedEvent next = queue_.front();
            queue_.pop_front();
            SDL_PushEvent(&next.event);
            modifiers = next.modifiers;
        }
        SDL_SetModState(modifiers);
        runFrameWork();
        SDL_SetModState(KMOD_NONE);
        observe();
    }

    // Runs frames until `reached` holds or `limit` frames have run; true if reached.
    template <typename Reached>
    bool until(Reached reached, int limit) {
        for (int i = 0; i < limit; i++) {
            if (reached()) return true;
            frame();
        }
        return reached();
    }

    void play(int count) {
        randomInput_ = true;
        for (int i = 0; i < count; i++) frame();
        randomInput_ = false;
        queue_.clear();
    }

    void queueKey(SDLKey key, bool down, SDLMod modifiers = KMOD_NONE) {
        QueuedEvent queued{};
        queued.event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        queued.event.key.keysym.sym = key;
        queued.event.key.keysym.mod = modifiers;
        queued.modifiers = modifiers;
        queue_.push_back(queued);
    }
    void queueTap(SDLKey key, SDLMod modifiers = KMOD_NONE) {
        queueKey(key, true, modifiers);
        queueKey(key, false, modifiers);
    }
    void queueMotion(int x, int y) {
        QueuedEvent queued{};
        queued.event.type = SDL_MOUSEMOTION;
        queued.event.motion.x = static_cast<Uint16>(x);
        queued.event.motion.y = static_cast<Uint16>(y);
        queue_.push_back(queued);
    }
    void queueClick(int x, int y) {
        queueMotion(x, y);
        for (Uint8 type : {Uint8(SDL_MOUSEBUTTONDOWN), Uint8(SDL_MOUSEBUTTONUP)}) {
            QueuedEvent queued{};
            queued.event.type = type;
            queued.event.button.button = SDL_BUTTON_LEFT;
            queued.event.button.x = static_cast<Uint16>(x);
            queued.event.button.y = static_cast<Uint16>(y);
            queue_.push_back(queued);
        }
    }
    void drain() {
        while (!queue_.empty()) frame();
    }

private:
    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    // What a restless player does in one frame, weighted per mille; most frames nothing.
    void queueRandomInput() {
        static const SDLKey kArrows[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
        int32_t* const held[] = {&game.upHeld, &game.downHeld, &game.leftHeld, &game.rightHeld};
        const int dice = roll(1000);
        if (dice < 120) {
            queueMotion(roll(kScreenWidth), roll(kScreenHeight));
        } else if (dice < 200) {
            // A band of the command window, a little off its centre.
            queueClick(516 + roll(283), 262 + 30 * roll(8) + roll(25));
        } else if (dice < 250) {
            queueClick(roll(kScreenWidth), roll(kScreenHeight));
        } else if (dice < 360) {
            const int arrow = roll(4);
            queueKey(kArrows[arrow], *held[arrow] == 0);
        } else if (dice < 372) {
            queueTap(SDLK_e);
        } else if (dice < 380) {
            queueTap(SDLK_o);
        } else if (dice < 388) {
            queueTap(SDLK_p);
        } else if (dice < 394) {
            queueTap(SDLK_d, roll(2) ? KMOD_LCTRL : KMOD_RCTRL);
        } else if (dice < 400) {
            queueTap(SDLK_z, KMOD_LCTRL);
        } else if (dice < 404) {
            queueTap(SDLK_r, KMOD_RCTRL);
        }
    }

    void observe() {
        frames_++;
        if (game.flightMode >= Interstellar && game.flightMode <= OnSurface) modeFrames_[game.flightMode]++;
        windowFrames_[CargoSeen] += game.cargoWindowDrawn;
        windowFrames_[StarmapSeen] += game.starmapDrawn;
        windowFrames_[ShipConfigSeen] += game.shipConfigDrawn;
        windowFrames_[DebugConsoleSeen] += game.debugConsole.visible;
        windowFrames_[MessageLogSeen] += game.messageLog.visible;
    }

    std::mt19937 random_;
    std::deque<QueuedEvent> queue_;
    bool randomInput_ = false;
    int frames_ = 0;
    long modeFrames_[4] = {};
    long windowFrames_[WindowKinds] = {};
};

// A crew order performed as a press and a release on its band do, from a
// released latch, without depending on where the pointer last hovered (the
// hover is locked while the helm is on or the lander moves).
void order(int menu, int item) {
    setCurrentMenu(menu);
    setHighlightedItem(item);
    if (isItemEngaged()) toggleItemEngaged();
    toggleItemEngaged();
    onCommand();
    drawCommandWindow(game.screen);
}

// Systems with planets, nearest the start first.
std::vector<StarSystem*> systemsWithPlanets(int cellX, int cellY, size_t wanted) {
    std::vector<StarSystem*> found;
    for (int x = 0; x < kGalaxySize; x++) {
        for (int y = 0; y < kGalaxySize; y++) {
            StarSystem* system = game.starGrid.at(x, y).system;
            if (system && system->planetCount > 0) found.push_back(system);
        }
    }
    auto distance = [&](const StarSystem* s) { return (s->x - cellX) * (s->x - cellX) + (s->y - cellY) * (s->y - cellY); };
    std::sort(found.begin(), found.end(), [&](auto* a, auto* b) { return distance(a) < distance(b); });
    if (found.size() > wanted) found.resize(wanted);
    return found;
}

// The director's moves. It sets up state directly where random input would take
// minutes: the ship is put into a system's cell (the next frame enters it as a
// flight would), onto a planet's cell (the next frame enters orbit), past a
// system's border (the next frame leaves it); the crew orders it needs go
// through order() above. Everything else is the game's own loop.
class Director {
public:
    Director(Soak& soak) : soak_(soak), homeX_(game.galaxyX), homeY_(game.galaxyY),
                           engineClass_(game.playerShip.engine.engineClass) {
        systems_ = systemsWithPlanets(game.cellX, game.cellY, 6);
    }

    bool ready() const { return !systems_.empty(); }

    // Back to open space at the start position: no windows, no consoles, no orbit.
    void backToSpace() {
        soak_.until(
            [&] {
                closeWindows();
                switch (game.flightMode) {
                case OnSurface:
                    if (!game.launching) order(MenuCaptainSurface, 0);  // Launch
                    break;
                case InOrbit:
                    game.descending = 0;
                    if (!isEngaged(MenuNavigator, 0)) order(MenuNavigator, 0);  // Maneuver leaves orbit
                    break;
                case InSystem:
                    game.systemX = 290 * kUnitsPerCell;  // past the right border
                    game.speed = 0;
                    break;
                default:
                    return true;
                }
                return false;
            },
            200);
        ASSERT_EQ(game.flightMode, Interstellar);
        game.galaxyX = homeX_;
        game.galaxyY = homeY_;
        game.drawnCellX = (homeX_ - kGalaxyOffset) / kUnitsPerCell;
        game.drawnCellY = (homeY_ - kGalaxyOffset) / kUnitsPerCell;
        game.speed = 0;
        game.maneuvering = 0;
        game.descending = game.launching = 0;
        game.upHeld = game.downHeld = game.leftHeld = game.rightHeld = 0;
        game.playerShip.engine.engineClass = engineClass_;
        setCurrentMenu(MenuBridge);
        setHighlightedItem(kNoItemBand);
        if (isItemEngaged()) toggleItemEngaged();
        for (int i = 0; i < 3; i++) soak_.frame();
    }

    void flyInterstellar(int frames) {
        game.maneuvering = 1;
        game.playerShip.engine.engineClass = engineClass_;
        soak_.play(frames);
    }

    // Into the next system of the list, as if flown across its border.
    bool enterSystem() {
        if (game.flightMode != Interstellar) backToSpace();
        closeWindows();
        StarSystem* system = systems_[round_++ % systems_.size()];
        game.galaxyX = system->x * kUnitsPerCell + kGalaxyOffset + 25;
        game.galaxyY = system->y * kUnitsPerCell + kGalaxyOffset + 25;
        game.drawnCellX = -1;
        return soak_.until([] { return game.flightMode == InSystem; }, 5);
    }

    void flyInSystem(int frames) {
        game.maneuvering = 1;
        soak_.play(frames);
    }

    // Onto the first planet's cell of the system the ship is in.
    bool enterOrbit() {
        if (game.flightMode != InSystem && !enterSystem()) return false;
        closeWindows();
        StarSystem* system = game.currentSystem;
        const int lane = firstPlanetLane(system);
        if (lane == kLaneCount) return false;
        int32_t px, py;
        planetCell(lane, system->planets[lane], &px, &py);
        game.maneuvering = 0;
        game.speed = 0;
        game.descending = 0;
        game.systemX = px * kUnitsPerCell + 25;
        game.systemY = py * kUnitsPerCell + 25;
        return soak_.until([] { return game.flightMode == InOrbit; }, 5);
    }

    // Science > Sensors, left to run to the end; the scan runs only in the planet panel.
    bool scan() {
        closeWindows();
        game.showShipStatus = 0;
        order(MenuScience, 0);
        return soak_.until([] { return planetAnalysed != 0; }, 60);
    }

    // Captain > Land > Descent from orbit.
    bool land() {
        if (game.flightMode != InOrbit && !enterOrbit()) return false;
        closeWindows();
        order(MenuLanding, 1);
        return soak_.until([] { return game.flightMode == OnSurface; }, 80);
    }

    void drive(int frames) {
        game.maneuvering = 1;
        soak_.play(frames);
    }

    // Each window or console opened the way a player opens it, then random play over it.
    void visitWindows(int frames) {
        order(MenuCaptain, 2);  // Cargo, over whatever mode the ship is in
        soak_.play(frames);
        closeWindows();
        if (game.flightMode != InSystem) enterSystem();
        game.maneuvering = 0;
        order(MenuNavigator, 1);  // Starmap
        soak_.play(frames);
        closeWindows();
        soak_.queueTap(SDLK_e);
        soak_.drain();
        soak_.play(frames);
        closeWindows();
        soak_.queueTap(SDLK_d, KMOD_LCTRL);
        soak_.drain();
        soak_.play(frames);
        closeWindows();
        soak_.queueTap(SDLK_z, KMOD_RCTRL);
        soak_.drain();
        soak_.play(frames);
        closeWindows();
    }

private:
    // Closes what is open with the keys and flags a player's clicks would set.
    void closeWindows() {
        game.cargoWindowOpen = game.starmapOpen = game.shipConfigOpen = 0;
        if (game.debugConsole.visible) onKeyDownWithCtrl(SDLK_d);
        if (game.messageLog.visible) onKeyDownWithCtrl(SDLK_z);
    }
    void onKeyDownWithCtrl(SDLKey key) {
        onKeyDown(key, KMOD_LCTRL);
    }

    Soak& soak_;
    int32_t homeX_, homeY_;
    int32_t engineClass_;
    std::vector<StarSystem*> systems_;
    size_t round_ = 0;
};

}  // namespace

TEST(Soak, TenThousandRandomFramesThroughEveryModeAndWindowKeepMemoryFlat) {
    startGameSession();
    Soak soak(20240611u);
    Director director(soak);
    ASSERT_TRUE(director.ready()) << "the shipped galaxy has no system with planets";

    std::vector<size_t> heapAtRound;
    int failedSetUps = 0;
    while (soak.frames() < kMinimumFrames) {
        director.backToSpace();
        if (testing::Test::HasFatalFailure()) return;
        heapAtRound.push_back(heapInUse());
        director.flyInterstellar(250);
        failedSetUps += !director.enterSystem();
        director.flyInSystem(200);
        failedSetUps += !director.enterOrbit();
        soak.play(120);
        if (game.flightMode == InOrbit) failedSetUps += !director.scan();
        soak.play(60);
        failedSetUps += !director.land();
        director.drive(250);
        director.visitWindows(80);
    }
    director.backToSpace();
    heapAtRound.push_back(heapInUse());

    for (int mode = Interstellar; mode <= OnSurface; mode++) {
        SCOPED_TRACE(kModeNames[mode]);
        EXPECT_GT(soak.modeFrames(mode), 500) << "frames spent " << kModeNames[mode];
    }
    for (int window = 0; window < WindowKinds; window++) {
        SCOPED_TRACE(kWindowNames[window]);
        EXPECT_GT(soak.windowFrames(window), 100) << "frames with the " << kWindowNames[window] << " shown";
    }
    // Random clicks now and then get in the way of a set-up; most must work.
    EXPECT_LT(failedSetUps, static_cast<int>(heapAtRound.size()));

    // The first round warms up what is made once (glyph caches, the first system's lists).
    ASSERT_GE(heapAtRound.size(), 3u);
    std::string rounds;
    for (size_t heap : heapAtRound) rounds += std::to_string(heap / 1024) + " KB ";
    const size_t baseline = heapAtRound[1];
    const size_t highest = *std::max_element(heapAtRound.begin() + 1, heapAtRound.end());
    EXPECT_LE(highest - baseline, kAllowedGrowthBytes) << "heap at the start of each round: " << rounds;
    printf("soak: %d frames (%ld interstellar, %ld in a system, %ld in orbit, %ld on the surface); "
           "heap at the start of each round: %s\n",
           soak.frames(), soak.modeFrames(Interstellar), soak.modeFrames(InSystem), soak.modeFrames(InOrbit),
           soak.modeFrames(OnSurface), rounds.c_str());

    // The last thousand lines, start-up's included if they are still there.
    for (const char* line : game.debugConsole.lines) {
        for (const char* complaint : kComplaints) {
            EXPECT_EQ(strstr(line, complaint), nullptr) << "debug console: " << line;
        }
    }
}
