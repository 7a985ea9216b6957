// The line primitives that outline every window, and the standard screen layout.
#pragma once
#include <SDL.h>

#include <cstdint>

// Fills the screen black and frames the four regions in (164, 164, 255).
void drawScreenFrames(SDL_Surface* screen);
// t lines thick, opaque at the outer edge, fading inward.
void drawFadeFrame(SDL_Surface* surface, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                   uint8_t red, uint8_t green, uint8_t blue, uint8_t t);
// Opaque on the edge, fading inward and outward over t lines.
void drawGlowFrame(SDL_Surface* surface, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                   uint8_t red, uint8_t green, uint8_t blue, uint8_t t);
// A vertical or horizontal line glowing to both sides; nothing for any other line.
void drawGlowLine(SDL_Surface* surface, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                  uint8_t red, uint8_t green, uint8_t blue, uint8_t t);
