// SDL_gfx's pixelRGBA, written straight into the pixels of a surface in the
// window's own format, for the drawings that put thousands of single pixels a
// frame (the streaks of the starfield): the library's call clips, locks, maps
// the colour and blends through four calls a pixel. tests/direct_pixels_test
// holds it beside the library over every case the game's calls can give.
#pragma once
#include <SDL.h>

#include <cstdint>

// A surface the direct pixels may go into: 32-bit, red in bits 16..23, green
// in 8..15, blue in 0..7, no alpha channel, pixels at hand without a lock.
inline bool takesDirectPixels(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BitsPerPixel == 32 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 && f->Bmask == 0x000000FF &&
           f->Amask == 0 && !SDL_MUSTLOCK(s) && s->pixels != nullptr;
}

// What pixelRGBA(s, x, y, red, green, blue, alpha) leaves on a surface that
// takesDirectPixels: nothing outside the clip rectangle; the colour itself when
// opaque; else each channel moved from what it was toward the colour by
// alpha / 256, rounded down. The unused top byte is left 0 either way.
inline void blendDirectPixel(SDL_Surface* s, Sint16 x, Sint16 y, uint8_t red, uint8_t green, uint8_t blue,
                             uint8_t alpha) {
    const SDL_Rect& clip = s->clip_rect;
    if (x < clip.x || y < clip.y || x >= clip.x + clip.w || y >= clip.y + clip.h) return;
    uint32_t* pixel = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch) + x;
    if (alpha == 255) {
        *pixel = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
        return;
    }
    const uint32_t old = *pixel;
    const auto toward = [alpha](uint32_t from, uint32_t to) {
        return static_cast<uint32_t>(static_cast<int>(from) + ((static_cast<int>(to) - static_cast<int>(from)) * alpha >> 8));
    };
    *pixel = (toward((old >> 16) & 0xFF, red) << 16) | (toward((old >> 8) & 0xFF, green) << 8) |
             toward(old & 0xFF, blue);
}

// What boxRGBA(s, x1, y1, x2, y2, red, green, blue, 255) leaves on a surface
// that takesDirectPixels, for x1 <= x2 and y1 <= y2: the colour itself on every
// pixel of the box, both corners included, that lies in the clip rectangle.
inline void fillDirectBox(SDL_Surface* s, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, uint8_t red, uint8_t green,
                          uint8_t blue) {
    const SDL_Rect& clip = s->clip_rect;
    const int left = x1 > clip.x ? x1 : clip.x, top = y1 > clip.y ? y1 : clip.y;
    const int right = x2 < clip.x + clip.w - 1 ? x2 : clip.x + clip.w - 1;
    const int bottom = y2 < clip.y + clip.h - 1 ? y2 : clip.y + clip.h - 1;
    const uint32_t colour = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
    for (int y = top; y <= bottom; y++) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = left; x <= right; x++) row[x] = colour;
    }
}
