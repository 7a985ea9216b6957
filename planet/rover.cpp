// Stub: replaced by the rover module.
#include "planet/rover.h"
void drawSurfaceView(SDL_Surface*, Planet*, int, int, int, int, MineralDeposit*) {}
void drawDepositMarkers(SDL_Surface*, MineralDeposit*) {}
