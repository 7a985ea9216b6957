// The map of the current star system in the upper right panel, and the
// preparation and release of a system's planet pictures.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "galaxy/star_map.h"

void enterSystem(StarSystem* system);
void leaveSystem(StarSystem* system);
void drawSystemView(SDL_Surface* target, StarSystem* system, const double* sinTable,
                    const double* cosTable, int shipCellX, int shipCellY);
int32_t getAngleCursor();
void setAngleCursor(int32_t cursor);
int32_t getSystemPulse();
// The zoom of a planet's flight image for its gravity.
double flightImageZoom(float gravity);
