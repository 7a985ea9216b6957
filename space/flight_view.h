// The main view in space: starfield, nearby stars or the system's planets, the ship.
#pragma once
#include <SDL.h>

#include "galaxy/star_map.h"

// Every frame in interstellar flight and in a system, and by the full redraw:
// builds the 500 x 500 view and puts it at (5, 5) of the target. layout 0 shows
// the nearby systems, anything else the planets of `system`.
void drawFlightView(SDL_Surface* target, int starSpeedX, int starSpeedY, int shipImageIndex,
                    int galaxyOffsetX, int galaxyOffsetY, StarGrid& grid, int systemX, int systemY,
                    StarSystem* system, int layout, const double* sinTable, const double* cosTable);

// The picture of a star class; drawFlightView uses starImage.
using StarImageSource = SDL_Surface* (*)(const char* starClass);

// The interstellar layout's stars on the view surface: the systems of the ship
// cell's viewList, placed around the ship's exact galaxy position.
void drawInterstellarStars(SDL_Surface* view, StarGrid& grid, int galaxyOffsetX, int galaxyOffsetY,
                           StarImageSource imageOf);
