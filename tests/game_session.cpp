/*
 * Lets tests play the game without a player: it starts a session, makes its random state
 * repeatable, finds targets in the global game state and feeds in input. startGameSession comes
 * first, and fixRandomState after it, since it replaces what start-up drew. Mouse and key helpers
 * all end in pushEvent, which queues one event and then calls the frame runner, so the game can
 * react before the next event arrives. steerToward bypasses the queue and sets the held-key flags
 * directly.
 */
#include "tests/game_session.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

#include "core/game_state.h"
#include "core/main_loop.h"
#include "core/random.h"
#include "core/start_up.h"
#include "galaxy/minerals.h"
#include "ship/status_window.h"
#include "space/starfield.h"
#include "space/system_view.h"
#include "tests/test_support.h"

void startGameSession() {
    // A session starts as the game does: no state, events or held keys left by another test.
    resetGame();
    discardQueuedEvents();
    SDL_SetModState(KMOD_NONE);
    // Done before prepareGame so that relative file names resolve inside the data directory.
    std::filesystem::current_path(dataDir());
    prepareGame();
    // 200 is the highest rate SDL_gfx accepts; it keeps the wait per frame to about 5 ms.
    SDL_setFramerate(&frameLimiter, 200);
}

// The random state that start-up takes from the clock, made the same on every run:
// the starfield and the deck of orbital angles.
void fixRandomState() {
    constexpr uint32_t kStarfieldSeed = 20261218;
    constexpr uint32_t kAngleDeckSeed = 4242;
    seedRandom(kStarfieldSeed);
    clearStarfield();
    for (int i = 0; i < kStarfieldStars; i++) {
        // Each draw is a statement of its own because the order in which function arguments are
        // evaluated is unspecified; drawn inside the addStar call, the values could differ between
        // compilers.
        const auto blue = static_cast<uint8_t>(drawRandom() % 255);
        const auto green = static_cast<uint8_t>(drawRandom() % 255);
        const auto red = static_cast<uint8_t>(drawRandom() % 255);
        const auto z = static_cast<int16_t>(drawRandom() % 128 + 128);
        const auto y = static_cast<int16_t>(drawRandom() % kStarfieldSpan);
        const auto x = static_cast<int16_t>(drawRandom() % kStarfieldSpan);
        addStar(x, y, z, red, green, blue);
    }
    // The deck is the status window's own; only its order is set here.
    auto* deck = const_cast<int32_t*>(getAngleDeck());
    // Starting from 0 to 359 in order discards the earlier shuffle, and swapping keeps every angle
    // in the deck exactly once.
    for (int i = 0; i < 360; i++) deck[i] = i;
    // A fresh seed keeps the deck independent of how many numbers the starfield used.
    seedRandom(kAngleDeckSeed);
    for (int n = 0; n < 36000; n++) {
        const int i = drawRandom() % 360;
        const int k = drawRandom() % 360;
        std::swap(deck[i], deck[k]);
    }
    setAngleCursor(0);
}

// Compares squared distances over the whole grid and leaves out the given cell itself. On a tie
// the lowest x wins, then the lowest y; without any other system the result is null.
StarSystem* nearestSystem(int cellX, int cellY) {
    StarSystem* best = nullptr;
    long bestDistance = LONG_MAX;
    for (int x = 0; x < kGalaxySize; x++) {
        for (int y = 0; y < kGalaxySize; y++) {
            StarSystem* system = game.starGrid.at(x, y).system;
            if (!system) continue;
            long distance = long(x - cellX) * (x - cellX) + long(y - cellY) * (y - cellY);
            if (distance > 0 && distance < bestDistance) {
                bestDistance = distance;
                best = system;
            }
        }
    }
    return best;
}

// Gives the signed turn in degrees, with the wanted heading rounded to steps of 5. A target
// straight along +x gives atan2 = -90, so 270; from heading 0 that becomes -90, the shorter way
// round.
int turnToward(double fromX, double fromY, double targetX, double targetY) {
    // A move subtracts speed * sin(heading) from x and adds speed * cos(heading) to y.
    double wanted = atan2(-(targetX - fromX), targetY - fromY) * 180.0 / M_PI;
    if (wanted < 0) wanted += 360.0;
    // The remainder turns a rounded 360 back into 0: 358 rounds to 360.
    int turn = static_cast<int>(std::lround(wanted / 5.0)) * 5 % 360 - game.heading;
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    return turn;
}

// A positive turn holds left, a negative one right, and zero releases both. The flags stay set
// until changed, so call it again as the ship moves.
void steerToward(double fromX, double fromY, double targetX, double targetY) {
    const int turn = turnToward(fromX, fromY, targetX, targetY);
    game.leftHeld = turn > 0;
    game.rightHeld = turn < 0;
    game.upHeld = 1;
}

bool messageLogged(const std::string& text) {
    for (const auto& line : game.messageLog.lines) {
        if (strstr(line, text.c_str())) return true;
    }
    return false;
}

// Returns kLaneCount when the system has no planets, so check the result before using it as an
// index.
int firstPlanetLane(const StarSystem* system) {
    int lane = 0;
    while (lane < kLaneCount && !system->planets[lane]) lane++;
    return lane;
}

const MineralDeposit* firstDeposit() {
    // The list's first node is embedded in game, so it always exists, even with nothing in it; the
    // amount test skips such nodes.
    for (const MineralDeposit* d = &game.depositList; d; d = d->next) {
        if (d->amount > 0) return d;
    }
    return nullptr;
}

void pushEvent(SDL_Event event, const FrameRunner& frame) {
    SDL_PushEvent(&event);
    frame();
}

void pushLeftClick(int x, int y, const FrameRunner& frame) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    pushEvent(event, frame);
    // Button and position carry over from the press; only the type changes.
    event.type = SDL_MOUSEBUTTONUP;
    pushEvent(event, frame);
}

void pushKey(SDLKey key, bool down, SDLMod mods, const FrameRunner& frame) {
    // SDL's own modifier state as well, for as long as a keyboard would hold it.
    SDL_SetModState(mods);
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mods;
    pushEvent(event, frame);
    // Cleared after the frame, so a modifier held over several keys must be passed with each of
    // them.
    SDL_SetModState(KMOD_NONE);
}

void tapKey(SDLKey key, SDLMod mods, const FrameRunner& frame) {
    pushKey(key, true, mods, frame);
    pushKey(key, false, mods, frame);
}

// Moves the pointer there first, then presses and releases, with a frame run after each of the
// three events.
void clickAt(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    pushEvent(event);
    pushLeftClick(x, y);
}
