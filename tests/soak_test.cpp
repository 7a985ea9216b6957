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
#include "core/text_log.h"
#include "galaxy/minerals.h"
#include "planet/landing.h"
#include "tests/game_session.h"
#include "tests/test_support.h"
#include "ui/command_window.h"
#include "ui/screen_updates.h"

namespace {

constexpr int kMinimumFrames = 10000;
constexpr unsigned kSessionSeed = 20240611u;
// Between the first measured round and the last: one leaked surface a frame is
// at least 10 KB a frame, over a thousand frames a round; this leaves room for
// a heap that is merely fragmented or a list that grew once.
constexpr size_t kAllowedGrowthBytes = 2u * 1024 * 1024;

// The colours of the screen (the fourth byte of a pixel is never shown), two
// pixels a step, folded multiply-and-rotate.
uint64_t screenHash(const SDL_Surface* screen) {
    const uint64_t rgb = screen->format->Rmask | screen->format->Gmask | screen->format->Bmask;
    const uint64_t mask = rgb | rgb << 32;
    uint64_t hash = 0x9E3779B97F4A7C15ull;
    for (int y = 0; y < screen->h; y++) {
        const auto* row = static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch;
        for (int x = 0; x + 1 < screen->w; x += 2) {
            uint64_t pair;
            memcpy(&pair, row + 4 * x, sizeof pair);
            hash = ((hash ^ (pair & mask)) * 0xFF51AFD7ED558CCDull);
            hash ^= hash >> 29;
        }
    }
    return hash;
}

// The session's clock for the frames-per-second figure: a frame is 33 ms, so the
// figure comes out the same on every run.
Uint32 sessionMs = 0;
Uint32 sessionClock() { return sessionMs; }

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
    // A hash of every frame's screen, in order.
    const std::vector<uint64_t>& screenHashes() const { return screenHashes_; }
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
        sessionMs += 33;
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
        screenHashes_.push_back(screenHash(game.screen));
        if (getenv("REF_DUMP") && frames_ == atoi(getenv("REF_DUMP"))) {
            SDL_SaveBMP(game.screen, (std::string("/tmp/ref_") + (screenShortcuts() ? "on" : "off") + ".bmp").c_str());
        }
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
    std::vector<uint64_t> screenHashes_;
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
        soak_.play(frames / 2);
        // A hold that changes under the standing window, as nothing in one frame of play can arrange.
        game.playerShip.shipHold[round_ % kHoldMinerals] += 1.0f;
        game.playerShip.cargoFree -= 1.0f;
        soak_.play(frames - frames / 2);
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

// The seeded session: round after round through every mode and window until
// kMinimumFrames have run; the heap at the start of each round, and the
// set-ups that random clicks got in the way of.
struct SessionRun {
    std::vector<size_t> heapAtRound;
    int failedSetUps = 0;
};
void runSession(Soak& soak, SessionRun* run) {
    startGameSession();
    setFrameRateClock(sessionClock);
    fixRandomState();
    Director director(soak);
    ASSERT_TRUE(director.ready()) << "the shipped galaxy has no system with planets";
    while (soak.frames() < kMinimumFrames) {
        director.backToSpace();
        if (testing::Test::HasFatalFailure()) return;
        run->heapAtRound.push_back(heapInUse());
        director.flyInterstellar(250);
        run->failedSetUps += !director.enterSystem();
        director.flyInSystem(200);
        run->failedSetUps += !director.enterOrbit();
        soak.play(120);
        if (game.flightMode == InOrbit) run->failedSetUps += !director.scan();
        soak.play(60);
        run->failedSetUps += !director.land();
        director.drive(250);
        director.visitWindows(80);
    }
    director.backToSpace();
    run->heapAtRound.push_back(heapInUse());
    setFrameRateClock(nullptr);
}

}  // namespace

TEST(Soak, TenThousandRandomFramesThroughEveryModeAndWindowKeepMemoryFlat) {
    Soak soak(kSessionSeed);
    SessionRun run;
    runSession(soak, &run);
    if (HasFatalFailure()) return;
    const std::vector<size_t>& heapAtRound = run.heapAtRound;
    const int failedSetUps = run.failedSetUps;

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

// The plain reference beside the fast path: the same seeded session with every
// shortcut off (each view drawn whole every frame, the whole screen presented)
// must show the same screen in every frame.
TEST(Soak, EveryFrameOfTheSessionMatchesThePlainReference) {
    Soak fast(kSessionSeed);
    SessionRun fastRun;
    runSession(fast, &fastRun);
    if (HasFatalFailure()) return;
    setScreenShortcuts(getenv("REF_ONON") != nullptr);
    Soak plain(kSessionSeed);
    SessionRun plainRun;
    runSession(plain, &plainRun);
    setScreenShortcuts(true);
    if (HasFatalFailure()) return;
    const std::vector<uint64_t>& got = fast.screenHashes();
    const std::vector<uint64_t>& want = plain.screenHashes();
    ASSERT_EQ(got.size(), want.size()) << "the two sessions took different paths";
    int differing = 0, first = -1;
    for (size_t i = 0; i < got.size(); i++) {
        if (got[i] == want[i]) continue;
        if (first < 0) first = static_cast<int>(i);
        differing++;
    }
    EXPECT_EQ(differing, 0) << "of " << got.size() << " frames, the first at frame " << first;
    printf("reference: %zu frames compared\n", got.size());
}

namespace {

// Which of the readout's four values the screen shows blank; empty when none.
std::string blankReadoutValues() {
    const SDL_Rect values[] = {{425, 340, 71, 11}, {425, 370, 71, 11}, {370, 400, 56, 11}, {385, 430, 56, 11}};
    std::string missing;
    for (const SDL_Rect& box : values) {
        int lit = 0;
        for (int y = box.y; y < box.y + box.h; y++)
            for (int x = box.x; x < box.x + box.w; x++) lit += rgbAt(game.screen, x, y) != 0;
        if (lit == 0) missing += "the readout value at y " + std::to_string(box.y) + "; ";
    }
    return missing;
}

// The deposits still holding minerals whose marker does not show its colour at
// its centre (a neighbour's marker may cover a little of it).
int markersMissing() {
    int missing = 0;
    for (const MineralDeposit* d = &game.depositList; d; d = d->next) {
        missing += d->amount > 0 && rgbAt(game.screen, 25 + d->longitude, 20 + d->latitude) != mineralColour(d->mineral, 255) >> 8;
    }
    return missing;
}

}  // namespace

TEST(Redraws, TheMarkersAndTheSiteReadoutSurviveEveryRedrawDuringTheDescentAndTheClimb) {
    struct Redraw {
        const char* name;
        SDLKey key;
        int taps;
    };
    const Redraw redraws[] = {{"Ctrl+D twice", SDLK_d, 2}, {"Ctrl+Z twice", SDLK_z, 2}, {"Ctrl+R", SDLK_r, 1}};
    startGameSession();
    fixRandomState();
    Soak soak(7);
    Director director(soak);
    ASSERT_TRUE(director.enterOrbit());
    ASSERT_TRUE(director.scan());
    const MineralDeposit* deposit = firstDeposit();
    ASSERT_NE(deposit, nullptr);
    order(MenuLanding, 0);  // Select Site, then a click on the deposit's cell
    soak.queueClick(25 + deposit->longitude, 20 + deposit->latitude);
    soak.drain();
    soak.frame();
    order(MenuLanding, 1);  // Descent
    ASSERT_EQ(game.descending, 1);
    for (const char* phase : {"descent", "climb"}) {
        for (const Redraw& r : redraws) {
            SCOPED_TRACE(std::string(phase) + ", " + r.name);
            ASSERT_TRUE(game.descending || game.launching) << "the lander arrived before the redraw";
            game.frameRateShown = 1;  // Ctrl+R hides it, and redraws
            ASSERT_EQ(blankReadoutValues(), "") << "before the redraw";
            const int missing = markersMissing();
            ASSERT_LT(missing, 50);
            for (int t = 0; t < r.taps; t++) {
                soak.queueTap(r.key, KMOD_LCTRL);
                soak.drain();
            }
            soak.frame();
            EXPECT_EQ(blankReadoutValues(), "");
            EXPECT_LE(markersMissing(), missing);
        }
        if (std::string(phase) == "descent") {
            ASSERT_TRUE(soak.until([] { return game.flightMode == OnSurface; }, 80));
            soak.frame();
            order(MenuCaptainSurface, 0);  // Launch
            ASSERT_EQ(game.launching, 1);
            soak.frame();
        }
    }
}

namespace {

constexpr SDL_Rect kRateBox{755, 580, 40, 15};
constexpr SDL_Rect kCornerBox{740, 570, 60, 30};  // the frame's bottom-right corner lines, and what is inside them

int litInBox(const SDL_Rect& box) {
    int lit = 0;
    for (int y = box.y; y < box.y + box.h; y++)
        for (int x = box.x; x < box.x + box.w; x++) lit += rgbAt(game.screen, x, y) != 0;
    return lit;
}

// The corner's frame lines: x 795 and beyond, or y 595 and below.
std::vector<uint32_t> cornerLines() {
    std::vector<uint32_t> lines;
    for (int y = kCornerBox.y; y < kCornerBox.y + kCornerBox.h; y++)
        for (int x = kCornerBox.x; x < kCornerBox.x + kCornerBox.w; x++)
            if (x >= 795 || y >= 595) lines.push_back(rgbAt(game.screen, x, y));
    return lines;
}

}  // namespace

TEST(Redraws, TheFrameRateFigureComesBackWithTheStripAndLeavesTheFrameAlone) {
    struct Cover {
        const char* name;
        void (*act)(Soak&);
    };
    const Cover covers[] = {
        {"a new log line", [](Soak& soak) {
             logMessage("A line for the strip");
             soak.frame();
         }},
        {"the cargo window closing", [](Soak& soak) {
             order(MenuCaptain, 2);
             soak.frame();
             soak.queueClick(775, 20);
             soak.drain();
         }},
    };
    startGameSession();
    setFrameRateClock(sessionClock);
    Soak soak(3);
    soak.frame();
    const std::vector<uint32_t> frame = cornerLines();
    game.frameRateShown = 1;
    sessionMs += 2000;  // the figure is due
    soak.frame();
    const int figure = litInBox(kRateBox);
    ASSERT_GT(figure, 0) << "the figure was drawn";
    EXPECT_EQ(cornerLines(), frame) << "the figure's box cuts the frame";
    for (const Cover& c : covers) {
        SCOPED_TRACE(c.name);
        c.act(soak);
        soak.frame();
        EXPECT_EQ(litInBox(kRateBox), figure) << "the figure within the second";
        EXPECT_EQ(cornerLines(), frame);
    }
    setFrameRateClock(nullptr);
}
