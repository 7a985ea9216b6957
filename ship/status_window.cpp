// Stub: replaced by the status window module.
#include "ship/status_window.h"
namespace { int32_t scanProgress = 0; int32_t deck[360]; }
void initStatusWindow(ShipImages*, FontSet*, PlayerShip*) { for (int i = 0; i < 360; i++) deck[i] = i; }
void drawShipStatus(SDL_Surface*) {}
void drawStatusGlobe(SDL_Surface*) {}
void drawPlanetLabels(SDL_Surface*) {}
void drawPlanetScan(SDL_Surface*, int, Planet*) { scanProgress += 4; if (scanProgress >= 120) scanProgress = 0; }
void setScanProgress(int32_t v) { scanProgress = v; }
int32_t getScanProgress() { return scanProgress; }
const int32_t* getAngleDeck() { return deck; }
int32_t getShownShield() { return 0; }
void setShownShield(int32_t) {}
