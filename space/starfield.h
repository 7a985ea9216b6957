// The drifting background starfield behind the flight view.
#pragma once
#include <SDL.h>

#include <cstdint>

struct BackgroundStar {
    int16_t x, y;                // pixels of the flight view's surface, field 0..600
    int16_t z;                   // depth 128..255; nearer moves faster
    uint8_t red, green, blue;    // 0..254
    BackgroundStar* next;        // toward older stars
    BackgroundStar* prev;
};

void initStarfield();   // seeds the generator with the time, 500 stars
void addStar(int16_t x, int16_t y, int16_t z, uint8_t red, uint8_t green, uint8_t blue);
void removeStar(BackgroundStar* star);
BackgroundStar* starfieldHead();
void clearStarfield();
void drawStarfield(SDL_Surface* target, int speedX, int speedY);
// A one-pixel line whose alpha rises from 50 at the first point to 255.
void drawStreakLine(SDL_Surface* target, int x1, int y1, int x2, int y2,
                    uint8_t red, uint8_t green, uint8_t blue);
