// Golden screens: the shipped game started in-process with fixed random seeds and
// played along one scripted journey through every flight mode and every window and
// overlay. Each stage of the journey folds every presented screen of its frames, and
// both logs as they stand at its end, into one hash; tests/golden_screens.txt holds
// the expected hashes. A change that moves one pixel of one frame, or reorders a log
// line, names the stage it happened in. Every frame is also watched through the
// present hook: at most one present, never a main view darker than the frame's
// own, and the window built from the presented rectangles alone equals the screen.
//
// After a change that alters the screens on purpose (a new font, new art), rewrite
// the hashes and look at the screenshots of build-check/screenshots/golden-*.bmp:
//
//     DEEPSURVEY_GOLDEN_WRITE=1 build-check/deepsurvey_tests --gtest_filter='GoldenScreens*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/main_loop.h"
#include "core/random.h"
#include "planet/game_window.h"
#include "ship/status_window.h"
#include "space/starfield.h"
#include "space/system_view.h"
#include "tests/game_session.h"
#include "tests/present_record.h"
#include "tests/test_support.h"
#include "ui/command_window.h"

namespace {

const std::string kHashFile = std::string(DEEPSURVEY_SOURCE_DIR) + "/tests/golden_screens.txt";

// FNV-1a over 64 bits, fed word by word.
struct Hash {
    uint64_t value = 1469598103934665603ull;
    void add(uint32_t word) {
        for (int b = 0; b < 4; b++) {
            value ^= (word >> (8 * b)) & 0xFF;
            value *= 1099511628211ull;
        }
    }
    void add(const char* text) {
        for (; *text; text++) {
            value ^= static_cast<uint8_t>(*text);
            value *= 1099511628211ull;
        }
        add(0u);
    }
};

// The colours of the screen only: the fourth byte of a 32-bit pixel is never shown.
void addScreen(Hash* hash, SDL_Surface* screen) {
    const uint32_t rgb = screen->format->Rmask | screen->format->Gmask | screen->format->Bmask;
    for (int y = 0; y < screen->h; y++) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(screen->pixels) +
                                                            y * screen->pitch);
        for (int x = 0; x < screen->w; x++) hash->add(row[x] & rgb);
    }
}

void addLog(Hash* hash, const TextLog& log) {
    hash->add(static_cast<uint32_t>(log.nextLine));
    for (const auto& line : log.lines) hash->add(line);
}

class Journey {
public:
    // One frame, folded into the stage's hash.
    void frame() {
        runFrame();
        checkPresents();
        addScreen(&stage_, game.screen);
        frames_++;
    }
    void frames(int count) {
        for (int i = 0; i < count; i++) frame();
    }
    template <typename Done>
    int framesUntil(Done done, int maxFrames) {
        return runFramesUntil(done, maxFrames, [this] { frame(); });
    }

    void push(SDL_Event event) { pushEvent(event, [this] { frame(); }); }
    // The pointer glides to (x, y) in steps of at most 12 pixels.
    void moveTo(int x, int y) {
        const int steps = std::max(1, static_cast<int>(std::hypot(x - pointerX_, y - pointerY_) / 12));
        const int fromX = pointerX_, fromY = pointerY_;
        for (int s = 1; s <= steps; s++) {
            SDL_Event event{};
            event.type = SDL_MOUSEMOTION;
            event.motion.x = static_cast<Uint16>(fromX + (x - fromX) * s / steps);
            event.motion.y = static_cast<Uint16>(fromY + (y - fromY) * s / steps);
            push(event);
        }
        pointerX_ = x;
        pointerY_ = y;
    }
    void click(int x, int y) {
        moveTo(x, y);
        pushLeftClick(x, y, [this] { frame(); });
    }
    // Item `item` of the command window.
    void order(int item) { click(600, 270 + 30 * item); }
    void key(SDLKey sym, bool down, SDLMod mods = KMOD_NONE) { pushKey(sym, down, mods, [this] { frame(); }); }
    void tap(SDLKey sym, SDLMod mods = KMOD_NONE) { tapKey(sym, mods, [this] { frame(); }); }
    // Holds or releases the arrows so that the heading turns toward (targetX, targetY).
    void steer(double fromX, double fromY, double targetX, double targetY, bool accelerate) {
        const int turn = turnToward(fromX, fromY, targetX, targetY);
        if ((game.leftHeld != 0) != (turn > 0)) return key(SDLK_LEFT, turn > 0);
        if ((game.rightHeld != 0) != (turn < 0)) return key(SDLK_RIGHT, turn < 0);
        if ((game.upHeld != 0) != accelerate) return key(SDLK_UP, accelerate);
        frame();
    }
    void releaseArrows() {
        if (game.leftHeld) key(SDLK_LEFT, false);
        if (game.rightHeld) key(SDLK_RIGHT, false);
        if (game.upHeld) key(SDLK_UP, false);
    }

    // Closes the stage: its hash takes the logs as they stand, and its last screen is kept.
    void endStage(const std::string& name) {
        checkStagePresents(name);
        addLog(&stage_, game.debugConsole);
        addLog(&stage_, game.messageLog);
        std::ostringstream line;
        line << std::hex << stage_.value;
        names_.push_back(name);
        hashes_[name] = line.str();
        framesIn_[name] = frames_;
        const std::filesystem::path folder = DEEPSURVEY_SCREENSHOTS;
        std::filesystem::create_directories(folder);
        SDL_SaveBMP(game.screen, (folder / ("golden-" + name + ".bmp")).c_str());
        stage_ = Hash{};
        frames_ = 0;
    }

    const std::vector<std::string>& names() const { return names_; }
    const std::string& hash(const std::string& name) { return hashes_[name]; }
    int framesIn(const std::string& name) { return framesIn_[name]; }

private:
    // What the frame showed the player: at most one present, which never shows the
    // main view darker than the frame left it; and the window, built only from the
    // rectangles presented since the first whole present, shows the frame's screen.
    void checkPresents() {
        const int presents = record_.takePresents();
        if (presents > 1) wrongPresents_.push_back({frames_, presents});
        if (record_.seenWhole() && !record_.seenEquals(game.screen)) unseenFrames_.push_back(frames_);
        const std::vector<int> litViews = record_.takeLitViews();
        // A single present that shows the frame's screen shows its view as well.
        if (litViews.size() > 1 || (litViews.size() == 1 && !record_.seenEquals(game.screen))) {
            const int lit = PresentRecord::litInView(game.screen);
            const int darkest = *std::min_element(litViews.begin(), litViews.end());
            if (darkest < lit) darkerViews_.push_back({frames_, lit - darkest});
        }
    }
    void checkStagePresents(const std::string& name) {
        SCOPED_TRACE(name);
        for (const auto& [frame, presents] : wrongPresents_) {
            ADD_FAILURE() << "frame " << frame << " of the stage presented " << presents << " times";
            break;
        }
        EXPECT_EQ(wrongPresents_.size(), 0u) << "frames that presented more than once";
        if (!unseenFrames_.empty()) {
            ADD_FAILURE() << unseenFrames_.size() << " frames left the window unlike the screen, the first "
                          << unseenFrames_[0] << " of the stage";
        }
        for (const auto& [frame, missing] : darkerViews_) {
            ADD_FAILURE() << "frame " << frame << " showed the main view with " << missing
                          << " fewer lit pixels than its end";
            break;
        }
        wrongPresents_.clear();
        unseenFrames_.clear();
        darkerViews_.clear();
    }

    PresentRecord record_;
    std::vector<std::pair<int, int>> wrongPresents_;  // (frame of the stage, presents it made)
    std::vector<std::pair<int, int>> darkerViews_;    // (frame of the stage, lit pixels missing)
    std::vector<int> unseenFrames_;                   // frames of the stage whose screen the window missed
    Hash stage_;
    int frames_ = 0;
    int pointerX_ = 400, pointerY_ = 300;
    std::vector<std::string> names_;
    std::map<std::string, std::string> hashes_;
    std::map<std::string, int> framesIn_;
};

std::map<std::string, std::string> readHashes() {
    std::map<std::string, std::string> hashes;
    std::ifstream file(kHashFile);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, hash;
        if (fields >> name >> hash) hashes[name] = hash;
    }
    return hashes;
}

void writeHashes(Journey& journey) {
    std::ofstream file(kHashFile);
    file << "# Stage of the golden journey, then the hash of its screens and logs\n"
            "# (tests/golden_screens_test.cpp). Rewrite: DEEPSURVEY_GOLDEN_WRITE=1.\n";
    for (const std::string& name : journey.names()) file << name << " " << journey.hash(name) << "\n";
}

void drainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

// Without a display classic SDL 1.2 draws the mouse cursor into the screen's
// own pixels, the SDL2-backed libraries never do; a window's cursor is the
// display's, so the game's screens are compared without it, for the whole journey.
struct HiddenCursor {
    int shown = SDL_ShowCursor(SDL_DISABLE);
    ~HiddenCursor() { SDL_ShowCursor(shown); }
};

// A fresh start, made the same on every run.
void startJourney() {
    resetGame();
    drainEvents();
    startGameSession();
    game.frameRateShown = 0;  // the figure follows the clock
    fixRandomState();
}

// The journey from its start, every stage closed into `j`.
void playJourney(Journey& j) {
    ASSERT_EQ(game.flightMode, Interstellar);

    // Interstellar flight: Navigator > Maneuver, speed up and turn.
    j.order(2);
    j.order(0);
    ASSERT_EQ(game.maneuvering, 1);
    j.key(SDLK_UP, true);
    j.frames(8);
    j.key(SDLK_LEFT, true);
    j.frames(4);
    j.key(SDLK_LEFT, false);
    j.frames(4);
    j.key(SDLK_UP, false);
    j.frames(6);
    j.endStage("interstellar");

    // The starmap: the pointer over empty space and over a system, the target moved by
    // arrows and by a click, then closed by its own button.
    j.order(0);  // helm off, so the arrows move the target
    j.order(1);
    ASSERT_EQ(game.starmapOpen, 1);
    j.moveTo(300, 200);
    StarSystem* near = nearestSystem(game.cellX, game.cellY);
    ASSERT_NE(near, nullptr);
    j.moveTo(196 + near->x, 16 + 499 - near->y);
    j.frames(10);
    j.tap(SDLK_UP);
    j.tap(SDLK_LEFT);
    j.click(250, 300);
    j.frames(9);
    j.click(129, 30);
    ASSERT_EQ(game.starmapOpen, 0);
    j.frames(2);
    j.endStage("starmap");

    // The ship configuration: pointing at the engine lights it, a click selects it,
    // then a weapon mount, then the ship again.
    j.tap(SDLK_e);
    ASSERT_EQ(game.shipConfigOpen, 1);
    const HotSpot* engine = game.playerShip.engineHotSpots;
    ASSERT_NE(engine, nullptr);
    j.moveTo(engine->x + 10, engine->y + 50);
    j.frames(3);
    j.click(engine->x + 10, engine->y + 50);
    j.frames(3);
    for (const HardPoint& mount : game.playerShip.mounts) {
        if (!mount.hotSpots) continue;
        j.click(mount.hotSpots->x + 10, mount.hotSpots->y + 50);
        j.frames(3);
        break;
    }
    j.click(700, 500);
    j.frames(3);
    j.tap(SDLK_e);
    j.frames(2);
    j.endStage("ship-configuration");

    // The cargo window in space: Bridge > Captain > Cargo, closed by its button.
    j.order(3);  // Bridge
    j.order(0);  // Captain
    j.order(2);  // Cargo
    ASSERT_EQ(game.cargoWindowOpen, 1);
    j.frames(3);
    j.click(127, 77);
    j.frames(3);
    j.click(775, 20);
    ASSERT_EQ(game.cargoWindowOpen, 0);
    j.frames(2);
    j.endStage("cargo-in-space");

    // Both overlays, scrolled back and forth, and what they leave behind when closed.
    j.tap(SDLK_d, KMOD_LCTRL);
    ASSERT_EQ(game.debugConsole.visible, 1);
    j.frames(3);
    j.key(SDLK_UP, true);
    j.frames(6);
    j.key(SDLK_UP, false);
    j.key(SDLK_DOWN, true);
    j.frames(2);
    j.key(SDLK_DOWN, false);
    j.tap(SDLK_d, KMOD_LCTRL);
    ASSERT_EQ(game.debugConsole.visible, 0);
    j.frames(3);
    j.endStage("debug-console");

    j.tap(SDLK_z, KMOD_LCTRL);
    ASSERT_EQ(game.messageLog.visible, 1);
    j.frames(3);
    j.key(SDLK_UP, true);
    j.frames(2);
    j.key(SDLK_UP, false);
    j.tap(SDLK_z, KMOD_LCTRL);
    ASSERT_EQ(game.messageLog.visible, 0);
    j.frames(3);
    j.endStage("message-log-overlay");

    // Into the nearest system, and a look around it.
    j.order(4);  // Bridge
    j.order(2);  // Navigator
    j.order(0);  // Maneuver
    ASSERT_EQ(game.maneuvering, 1);
    int frames = j.framesUntil(
        [&] {
            if (game.flightMode != Interstellar) return true;
            j.steer(game.galaxyX, game.galaxyY, near->x * 50 + 325, near->y * 50 + 325, true);
            return false;
        },
        3000);
    ASSERT_LT(frames, 3000);
    ASSERT_EQ(game.flightMode, InSystem);
    j.frames(5);
    j.endStage("system-entry");

    StarSystem* system = game.currentSystem;
    const int lane = firstPlanetLane(system);
    ASSERT_LT(lane, kLaneCount);
    int32_t px, py;
    planetCell(lane, system->planets[lane], &px, &py);
    j.frames(10);
    j.endStage("in-system");

    // Onto the first planet: eight cells short of it on a straight line, then full
    // ahead; no speed in a system skips a cell. Orbit before the scan.
    j.releaseArrows();
    const bool fromBelow = py >= 8;
    game.systemX = px * 50 + 25;
    game.systemY = (fromBelow ? py - 8 : py + 8) * 50 + 25;
    game.heading = fromBelow ? 0 : 180;
    game.speed = 0;
    if (!game.upHeld) j.key(SDLK_UP, true);
    frames = j.framesUntil([] { return game.flightMode != InSystem; }, 100);
    ASSERT_LT(frames, 100);
    ASSERT_EQ(game.flightMode, InOrbit);
    j.releaseArrows();
    j.frames(12);
    j.endStage("orbit-before-scan");

    // Bridge > Science > Sensors, then Analysis.
    j.order(3);
    j.order(1);
    j.order(0);
    j.framesUntil([] { return planetAnalysed != 0; }, 40);
    ASSERT_EQ(planetAnalysed, 1);
    j.endStage("scan");
    j.order(1);
    j.frames(12);
    j.endStage("orbit-after-scan");

    // The ship's status in orbit (Science > Status), and back.
    j.order(3);
    j.frames(4);
    j.order(3);
    j.frames(4);
    j.endStage("status-in-orbit");

    // Captain > Land > Select Site on a deposit, moved by an arrow, then Descent.
    const MineralDeposit* deposit = firstDeposit();
    ASSERT_NE(deposit, nullptr);
    j.order(4);
    j.order(0);
    j.order(0);
    j.order(0);
    ASSERT_TRUE(isEngaged(MenuLanding, 0));
    j.click(25 + deposit->longitude, 20 + deposit->latitude);
    j.tap(SDLK_RIGHT);
    j.tap(SDLK_LEFT);
    j.frames(3);
    j.order(1);
    j.order(1);
    ASSERT_EQ(game.descending, 1);
    j.framesUntil([] { return game.flightMode == OnSurface; }, 60);
    ASSERT_EQ(game.flightMode, OnSurface);
    j.frames(3);
    j.endStage("descent");

    // The rover drives a little; the cargo window on the surface.
    j.order(4);
    j.order(2);
    j.order(0);
    ASSERT_EQ(game.maneuvering, 1);
    j.key(SDLK_UP, true);
    j.frames(12);
    j.key(SDLK_LEFT, true);
    j.frames(6);
    j.key(SDLK_LEFT, false);
    j.key(SDLK_UP, false);
    j.frames(3);
    j.order(0);
    j.endStage("surface");

    j.order(3);  // Bridge
    j.order(0);  // Captain (of the surface)
    j.order(2);  // Cargo
    ASSERT_EQ(game.cargoWindowOpen, 1);
    j.frames(3);
    j.click(775, 20);
    j.frames(3);
    j.endStage("cargo-on-surface");

    // Captain > Launch back to orbit, then Navigator > Maneuver out into the system,
    // and the status page there.
    j.order(0);
    ASSERT_EQ(game.launching, 1);
    j.framesUntil([] { return game.flightMode == InOrbit; }, 60);
    ASSERT_EQ(game.flightMode, InOrbit);
    j.frames(4);
    j.endStage("launch");

    j.order(4);
    j.order(2);
    j.order(0);
    j.frames(3);
    ASSERT_EQ(game.flightMode, InSystem);
    j.order(0);  // helm off
    j.order(3);  // Bridge
    j.order(1);  // Science
    j.order(3);  // Status
    j.frames(4);
    j.order(3);
    j.frames(4);
    j.endStage("back-in-system");

    // The starmap and the ship configuration opened from inside the system.
    j.order(4);  // Bridge
    j.order(2);  // Navigator
    j.order(1);  // Starmap
    ASSERT_EQ(game.starmapOpen, 1);
    j.frames(6);
    j.click(129, 30);
    j.tap(SDLK_e);
    j.frames(4);
    j.tap(SDLK_e);
    j.frames(3);
    j.endStage("windows-in-system");
}

// Every stage's hash against the recorded ones.
void expectRecordedHashes(Journey& j) {
    const std::map<std::string, std::string> expected = readHashes();
    ASSERT_FALSE(expected.empty()) << kHashFile << " holds no hashes; write them with DEEPSURVEY_GOLDEN_WRITE=1";
    for (const std::string& name : j.names()) {
        SCOPED_TRACE(name);
        const auto found = expected.find(name);
        ASSERT_NE(found, expected.end()) << "no recorded hash for this stage";
        EXPECT_EQ(j.hash(name), found->second)
            << j.framesIn(name) << " frames; see build-check/screenshots/golden-" << name << ".bmp";
    }
    EXPECT_EQ(expected.size(), j.names().size()) << "the hash file names stages the journey no longer has";
}

}  // namespace

TEST(GoldenScreens, EveryModeAndWindowAlongOneJourneyPresentsTheRecordedScreens) {
    HiddenCursor hiddenCursor;
    startJourney();
    Journey j;
    playJourney(j);
    if (HasFatalFailure()) return;
    if (getenv("DEEPSURVEY_GOLDEN_WRITE")) {
        writeHashes(j);
        GTEST_SKIP() << "golden hashes rewritten in " << kHashFile;
    }
    expectRecordedHashes(j);
}

// The plain reference: with every shortcut off, each view draws whole every frame
// and every frame presents the whole screen; the player must see the same.
TEST(GoldenScreens, WithEveryShortcutOffTheJourneyPresentsTheSameScreens) {
    setScreenShortcuts(false);
    HiddenCursor hiddenCursor;
    startJourney();
    Journey j;
    playJourney(j);
    setScreenShortcuts(true);
    if (HasFatalFailure()) return;
    expectRecordedHashes(j);
}
