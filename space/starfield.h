// The drifting background starfield behind the flight view, and the streak line
// that both it and the starmap's course line are drawn with.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

struct BackgroundStar {
    int16_t x, y;                // pixels of the flight view's surface, field 0..600
    int16_t z;                   // depth 128..255; nearer moves faster
    uint8_t red, green, blue;    // 0..254
    BackgroundStar* next;        // toward older stars, null at the tail
    BackgroundStar* prev;        // toward newer stars, null at the head
};

constexpr int kStarfieldStars = 500;
constexpr int kStarfieldSpan = 600;  // the field runs 0..600 in both directions

// Start-up, once (game window initialisation): seeds the generator with the time, 500 stars.
void initStarfield();
// Puts a new star at the head of the list.
void addStar(int16_t x, int16_t y, int16_t z, uint8_t red, uint8_t green, uint8_t blue);
// Unlinks and frees one star of the list.
void removeStar(BackgroundStar* star);
// The newest star, null while the field is empty.
BackgroundStar* starfieldHead();
// Frees every star.
void clearStarfield();
// Counts every star added or removed, so that a view can tell the field is the one it drew.
uint32_t starfieldChanges();
// Every flight-view frame: moves each star against the ship's velocity, draws its
// streak and replaces the stars that left the field. On a target that
// takesDirectPixels (ui/direct_pixels.h), every pixel the streaks wrote is also
// appended to `drawn` when one is given, so that they can be set black again.
void drawStarfield(SDL_Surface* target, int speedX, int speedY, std::vector<uint32_t*>* drawn = nullptr);
// A one-pixel line whose alpha rises from 50 at the first point to 255.
void drawStreakLine(SDL_Surface* target, int x1, int y1, int x2, int y2,
                    uint8_t red, uint8_t green, uint8_t blue);
