// Stub: replaced by the landing module.
#include "planet/landing.h"
void trackScanSite(int, int) {}
void confirmLandingSite() {}
void nudgeLandingSite(int) {}
void drawSiteReadout(SDL_Surface*) {}
void startLander(int) {}
uint8_t getLanderAltitude() { return 0; }
void animateLander(SDL_Surface*, Planet*, int, int, MineralDeposit*) {}
void formatMapCoordinates(char* out, size_t size, int, int) { if (size) out[0] = 0; }
