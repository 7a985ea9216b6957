// The map of the current star system in the upper right panel, and the
// preparation and release of a system's planet pictures.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "galaxy/star_map.h"

// On entering a system (the caller sets currentSystem): deals the angles, builds each
// planet's systemIcon and flightImage and announces the planets in the message log.
void enterSystem(StarSystem* system);
// On leaving a system: frees the pictures made by enterSystem and clears their pointers.
void leaveSystem(StarSystem* system);
// Every frame in a system while the status panel shows the system: the map at (515, 5).
void drawSystemView(SDL_Surface* target, StarSystem* system, const double* sinTable,
                    const double* cosTable, int shipCellX, int shipCellY);
int32_t getAngleCursor();
void setAngleCursor(int32_t cursor);
// The alpha of the ship's dot in the next drawn map.
int32_t getSystemPulse();
// The zoom of a planet's flight image for its gravity.
double flightImageZoom(float gravity);

// Advances *cursor once per lane (empty lanes included) and gives each planet
// deck[*cursor] as its angle. Fills lanes with the lanes holding a planet, in
// lane order, and returns how many there are.
int dealPlanetAngles(StarSystem* system, const int32_t* deck, int32_t* cursor, int lanes[kLaneCount]);
