// The upper right panel: the ship's status page, the wire-frame globe, the
// planet labels and the sensor scan; also owns the deck of orbital angles.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "galaxy/star_map.h"

struct FontSet;
struct PlayerShip;
struct ShipImages;
struct TerrainMap;

// Start-up, once, after initGameWindow: builds the 20 globe frames and shuffles the angle deck.
void initStatusWindow(ShipImages* images, FontSet* fonts, PlayerShip* ship);
// The status page at (515, 5); every frame in interstellar flight, elsewhere while showShipStatus is set.
void drawShipStatus(SDL_Surface* screen);
// The next wire-frame globe frame at (595, 120); every frame in orbit and on the surface.
void drawStatusGlobe(SDL_Surface* screen);
// The five planet labels; on orbit entry and on full redraws in orbit and on the surface.
void drawPlanetLabels(SDL_Surface* screen);
// One step of a planet scan; the scan has ended when getScanProgress is 0 after a call.
void drawPlanetScan(SDL_Surface* screen, int lane, Planet* planet);
// The values a finished scan printed, again; on full redraws of a scanned planet.
void drawPlanetValues(SDL_Surface* screen, int lane, const Planet* planet);
void setScanProgress(int32_t value);
int32_t getScanProgress();
// The permutation of 0..359 dealt to planets by the solar system view.
const int32_t* getAngleDeck();
// The shield strength the shield bar shows; it follows the real strength by steps of 10.
int32_t getShownShield();

// Meridians in columns 19, 39, ... 359 and parallels in rows 0, 15, ... 165 at 255, else 0.
void buildWireFrameMap(TerrainMap* map);
// The x where a status bar starting at x 50 ends: 50 for an empty bar, 150 for a full one.
// A maximum of 0 gives an empty bar.
int32_t statusBarEnd(int32_t value, int32_t maximum);
