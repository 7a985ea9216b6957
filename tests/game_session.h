// The whole game started in-process in the shipped data folder, driven frame by
// frame through runFrame with a fast frame limiter.
#pragma once
#include <SDL.h>

#include <functional>
#include <string>

#include "core/main_loop.h"
#include "galaxy/star_map.h"

struct MineralDeposit;

// Starts the game in data/ (start-up up to the frame loop) and speeds up the limiter.
void startGameSession();
// Runs frames with `frame` until `done` returns true or `maxFrames` have run;
// returns the frames run.
template <typename Done, typename Frame = void (*)()>
int runFramesUntil(Done done, int maxFrames, Frame frame = runFrame);
// The random state that start-up takes from the clock, made the same on every
// run: the starfield and the deck of orbital angles.
void fixRandomState();
// The system nearest to the ship's galaxy cell, or null.
StarSystem* nearestSystem(int cellX, int cellY);
// The first lane of `system` that holds a planet; kLaneCount when none does.
int firstPlanetLane(const StarSystem* system);
// The first deposit of the planet in orbit that still holds minerals, or null.
const MineralDeposit* firstDeposit();
// Degrees from the ship's heading to the whole 5-degree heading that points from
// (fromX, fromY) to (targetX, targetY): positive turns left, negative right.
int turnToward(double fromX, double fromY, double targetX, double targetY);
// Sets the arrow flags for one frame so the ship turns toward the galaxy (or system)
// position (targetX, targetY) and accelerates.
void steerToward(double fromX, double fromY, double targetX, double targetY);
// Whether the message log holds a line containing `text`.
bool messageLogged(const std::string& text);
// Every event goes through the queue and gets a frame of its own, run by `frame`:
// runFrame, or a caller's frame that also looks at the screen.
using FrameRunner = std::function<void()>;
void pushEvent(SDL_Event event, const FrameRunner& frame = runFrame);
// A left press and a release at (x, y), where the pointer already is.
void pushLeftClick(int x, int y, const FrameRunner& frame = runFrame);
// A key pressed (down) or released with the modifiers `mods` held.
void pushKey(SDLKey key, bool down, SDLMod mods = KMOD_NONE, const FrameRunner& frame = runFrame);
// A key pressed and released.
void tapKey(SDLKey key, SDLMod mods = KMOD_NONE, const FrameRunner& frame = runFrame);
// A mouse motion to (x, y), then a left press and a release there.
void clickAt(int x, int y);

template <typename Done, typename Frame>
int runFramesUntil(Done done, int maxFrames, Frame frame) {
    for (int n = 0; n < maxFrames; n++) {
        if (done()) return n;
        frame();
    }
    return maxFrames;
}
