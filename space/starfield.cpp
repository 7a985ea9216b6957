// Stub: replaced by the starfield module.
#include "space/starfield.h"
void initStarfield() {}
void addStar(int16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t) {}
void removeStar(BackgroundStar*) {}
BackgroundStar* starfieldHead() { return nullptr; }
void clearStarfield() {}
void drawStarfield(SDL_Surface*, int, int) {}
void drawStreakLine(SDL_Surface*, int, int, int, int, uint8_t, uint8_t, uint8_t) {}
