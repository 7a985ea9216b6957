// The whole game started in-process in the shipped data folder, driven frame by
// frame through runFrame with a fast frame limiter.
#pragma once
#include <SDL.h>

#include <string>

#include "galaxy/star_map.h"

// Starts the game in data/ (start-up up to the frame loop) and speeds up the limiter.
void startGameSession();
// Runs frames until `done` returns true or `maxFrames` have run; returns the frames run.
template <typename Done>
int runFramesUntil(Done done, int maxFrames);
// The system nearest to the ship's galaxy cell, or null.
StarSystem* nearestSystem(int cellX, int cellY);
// Degrees from the ship's heading to the whole 5-degree heading that points from
// (fromX, fromY) to (targetX, targetY): positive turns left, negative right.
int turnToward(double fromX, double fromY, double targetX, double targetY);
// Sets the arrow flags for one frame so the ship turns toward the galaxy (or system)
// position (targetX, targetY) and accelerates.
void steerToward(double fromX, double fromY, double targetX, double targetY);
// Whether the message log holds a line containing `text`.
bool messageLogged(const std::string& text);
// Pushes a mouse motion, a press and a release at (x, y) and runs the frames that handle them.
void clickAt(int x, int y);
// Pushes a key press (and release) and runs the frames that handle them.
void pressKey(SDLKey key);

#include "core/main_loop.h"

template <typename Done>
int runFramesUntil(Done done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; frame++) {
        if (done()) return frame;
        runFrame();
    }
    return maxFrames;
}
