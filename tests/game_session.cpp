#include "tests/game_session.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/game_state.h"
#include "core/main_loop.h"
#include "core/start_up.h"
#include "tests/test_support.h"

void startGameSession() {
    // A session starts as the game does: no state, events or held keys left by another test.
    resetGame();
    discardQueuedEvents();
    SDL_SetModState(KMOD_NONE);
    std::filesystem::current_path(dataDir());
    prepareGame();
    SDL_setFramerate(&frameLimiter, 200);
}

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

int turnToward(double fromX, double fromY, double targetX, double targetY) {
    // A move subtracts speed * sin(heading) from x and adds speed * cos(heading) to y.
    double wanted = atan2(-(targetX - fromX), targetY - fromY) * 180.0 / M_PI;
    if (wanted < 0) wanted += 360.0;
    int turn = static_cast<int>(std::lround(wanted / 5.0)) * 5 % 360 - game.heading;
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    return turn;
}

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

namespace {
void pushAndRun(SDL_Event event) {
    SDL_PushEvent(&event);
    runFrame();
}
}  // namespace

void clickAt(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    pushAndRun(event);
    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    pushAndRun(event);
    event.type = SDL_MOUSEBUTTONUP;
    pushAndRun(event);
}

void pressKey(SDLKey key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    pushAndRun(event);
    event.type = SDL_KEYUP;
    pushAndRun(event);
}
