// The main view in space: starfield, nearby stars or the system's planets, the ship.
#pragma once
#include <SDL.h>

#include "galaxy/star_map.h"

void drawFlightView(SDL_Surface* target, int starSpeedX, int starSpeedY, int shipImageIndex,
                    int galaxyOffsetX, int galaxyOffsetY, StarGrid& grid, int systemX, int systemY,
                    StarSystem* system, int layout, const double* sinTable, const double* cosTable);
