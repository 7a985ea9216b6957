// Choosing the landing site, its readout, and the lander's descent and climb.
// The state lives in gameWindow (planet/game_window.h).
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "galaxy/minerals.h"
#include "galaxy/star_map.h"

void trackScanSite(int pointerX, int pointerY);   // every mouse motion
void confirmLandingSite();                        // press in the main view
// Arrow keys while choosing: 0 left, 1 up, 2 right, 3 down; clamped, no wrap. The rover follows the site.
void nudgeLandingSite(int direction);
// Every frame in orbit while the landing-site command is active, every frame on the surface.
void drawSiteReadout(SDL_Surface* screen);
// Whether the readout's values stand on the window since the planet's panel was
// last drawn fresh (a site being chosen, the descent, the surface, the climb),
// so that a whole redraw draws them again; forgetSiteReadout on orbit entry.
bool siteReadoutShown();
void forgetSiteReadout();
void startLander(int altitude);                   // 250 for the descent, 0 for the climb
uint8_t getLanderAltitude();
// One frame of the descent (descending 1) or the climb (descending 0).
void animateLander(SDL_Surface* screen, Planet* planet, int descending, int roverImageIndex,
                   MineralDeposit* deposits);
// A map cell as latitude then longitude, e.g. "90'N 180'W".
void formatMapCoordinates(char* out, size_t size, int x, int y);
// The readout's cargo space: the free share of the rover's 50 CU hold, e.g. "25.00%".
void formatRoverCargoSpace(char* out, size_t size, float roverFree);
