// The main view's module state, shared by the orbit view, the landing and the
// rover, and the orbit view itself: surface map, legends, turning globe.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "galaxy/star_map.h"
#include "planet/terrain.h"

struct FontSet;
struct PlayerShip;
struct ShipImages;

struct GameWindowState {
    ShipImages* viewShipImages;   // ship and rover images by angle
    PlayerShip* gameShip;
    FontSet* uiFonts;
    SDL_Surface* roverView;       // 300 x 210, the rover's close view
    SDL_Rect roverViewClip;       // (10, 10, 280, 190): the part shown
    SDL_Rect roverViewPos;        // (10, 310): where it is shown
    TerrainMap orbitTerrain;      // the surface of the planet in orbit
    int32_t globeRotation;        // 0..359
    int32_t landingSiteX, landingSiteY;  // map cell
    int32_t scanSiteX, scanSiteY;        // map cell under the pointer
    int32_t roverX, roverY;              // tenths of a map cell, 0..3590 and 0..1790
    uint8_t landerAltitude;
    int8_t flameLife[6], flameOffset[6], flameDrift[6];
    uint32_t depositsTaken;       // collections so far: a deposit's look changed
    uint32_t mapDraws;            // times drawSurfaceMap drew the map
};

extern GameWindowState gameWindow;

// Start-up, once, before the saved game: the starfield, the rover view, the pointers.
void initGameWindow(ShipImages* images, FontSet* fonts, PlayerShip* ship);
// On orbit entry, before the deposits: clears the views, makes orbitTerrain from
// the planet's seed, resets the globe, the landing site and the rover.
void enterOrbit(SDL_Surface* screen, Planet* planet);
// A new 180 x 180 32-bit image of the map as a globe, turned by `rotation`
// (0..359); the caller frees it.
SDL_Surface* renderGlobe(const TerrainMap* map, int rotation, const char* scheme);
// Every frame in orbit without a descent: the globe at (50, 315), then one step on.
void drawOrbitGlobe(SDL_Surface* screen, const char* scheme);
// On orbit entry and full redraws: frame, elevation and mineral legends, readout
// labels. Leaves Font12White selected.
void drawSurfacePanel(SDL_Surface* screen, Planet* planet);
// On orbit entry, redraws, a moved landing site, every frame on the surface: the
// map at (25, 20) with the cross-hair and the box around the landing site.
// An unchanged map (same planet, terrain, site and deposits) left standing on
// the window is not drawn again.
void drawSurfaceMap(SDL_Surface* screen, Planet* planet);
// Whether the window still shows the map as drawSurfaceMap last drew it.
bool surfaceMapStands(const SDL_Surface* screen);
// What was just drawn over the map (its deposit markers) is part of its picture.
void keepSurfaceMapAsDrawn();
