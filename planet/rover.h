// The rover's close view of the surface and mineral collection. The state
// lives in gameWindow (planet/game_window.h).
#pragma once
#include <SDL.h>

#include "galaxy/minerals.h"
#include "galaxy/star_map.h"

struct PlayerShip;

// Every surface frame, and in each frame of the descent and the climb: moves the
// rover, draws the close view, collects a deposit under the rover and shows the view.
// Altitude 255 is the rover on the ground; below, the lander shows through the terrain.
void drawSurfaceView(SDL_Surface* screen, Planet* planet, int altitude, int roverImageIndex,
                     int moveX, int moveY, MineralDeposit* deposits);
// Dots on the surface map for every deposit that still holds minerals.
void drawDepositMarkers(SDL_Surface* screen, MineralDeposit* deposits);

// The rover moves by minus (moveX, moveY) tenths of a cell; the surface wraps both ways.
void moveRover(int moveX, int moveY);
// Takes what fits of the deposit into the rover's hold and logs it; returns the CU taken
// (0 when the deposit is exhausted or the hold is full).
float collectDeposit(MineralDeposit* deposit, PlayerShip* ship);
