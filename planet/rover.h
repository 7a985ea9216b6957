// The rover's close view of the surface and mineral collection.
#pragma once
#include <SDL.h>

#include "galaxy/minerals.h"
#include "galaxy/star_map.h"

void drawSurfaceView(SDL_Surface* screen, Planet* planet, int altitude, int roverImageIndex,
                     int moveX, int moveY, MineralDeposit* deposits);
void drawDepositMarkers(SDL_Surface* screen, MineralDeposit* deposits);
