// Stub: replaced by the window frames module.
#include "ui/frames.h"
void drawScreenFrames(SDL_Surface*) {}
void drawFadeFrame(SDL_Surface*, int16_t, int16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint8_t) {}
void drawGlowFrame(SDL_Surface*, int16_t, int16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint8_t) {}
void drawGlowLine(SDL_Surface*, int16_t, int16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint8_t) {}
