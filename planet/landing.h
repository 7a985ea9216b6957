// Choosing the landing site, its readout, and the lander's descent and climb.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "galaxy/minerals.h"
#include "galaxy/star_map.h"

void trackScanSite(int pointerX, int pointerY);   // every mouse motion
void confirmLandingSite();                        // press in the main view
void nudgeLandingSite(int direction);             // 0 left, 1 up, 2 right, 3 down
void drawSiteReadout(SDL_Surface* screen);
void startLander(int altitude);
uint8_t getLanderAltitude();
void animateLander(SDL_Surface* screen, Planet* planet, int descending, int roverImageIndex,
                   MineralDeposit* deposits);
// A map cell as latitude then longitude, e.g. "90'N 180'W".
void formatMapCoordinates(char* out, size_t size, int x, int y);
