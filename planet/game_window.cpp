// Stub: replaced by the orbit view module.
#include "planet/game_window.h"
GameWindowState gameWindow;
void initGameWindow(ShipImages*, FontSet*, PlayerShip*) {}
void enterOrbit(SDL_Surface*, Planet*) {}
SDL_Surface* renderGlobe(const TerrainMap*, int, const char*) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, 180, 180, 32, 0, 0, 0, 0);
}
void drawOrbitGlobe(SDL_Surface*, const char*) {}
void drawSurfacePanel(SDL_Surface*, Planet*) {}
void drawSurfaceMap(SDL_Surface*, Planet*) {}
