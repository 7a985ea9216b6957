// SDL_gfx's pixelRGBA, written straight into the pixels of a surface in the
// window's own format, for the drawings that put thousands of single pixels a
// frame (the streaks of the starfield): the library's call clips, locks, maps
// the colour and blends through four calls a pixel. tests/direct_pixels_test
// holds it beside the library over every case the game's calls can give.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstring>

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
// alpha / 256, rounded down. The unused top byte is left 0 either way. Returns
// the pixel it wrote, null outside the clip rectangle.
inline uint32_t* blendDirectPixel(SDL_Surface* s, Sint16 x, Sint16 y, uint8_t red, uint8_t green, uint8_t blue,
                             uint8_t alpha) {
    const SDL_Rect& clip = s->clip_rect;
    if (x < clip.x || y < clip.y || x >= clip.x + clip.w || y >= clip.y + clip.h) return nullptr;
    uint32_t* pixel = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch) + x;
    if (alpha == 255) {
        *pixel = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
        return pixel;
    }
    const uint32_t old = *pixel;
    const auto toward = [alpha](uint32_t from, uint32_t to) {
        return static_cast<uint32_t>(static_cast<int>(from) + ((static_cast<int>(to) - static_cast<int>(from)) * alpha >> 8));
    };
    *pixel = (toward((old >> 16) & 0xFF, red) << 16) | (toward((old >> 8) & 0xFF, green) << 8) |
             toward(old & 0xFF, blue);
    return pixel;
}

// What boxRGBA(s, x1, y1, x2, y2, red, green, blue, 255) leaves on a surface
// that takesDirectPixels (the colour itself over the box, both corners included,
// within the clip rectangle) after a grid of such boxes drawn column after
// column and down each column: box (a, b), for a < columns and b < rows, from
// (left + step a, top + step b) to `step` pixels further right and down, both
// corners included, in colourOf(a, b) (0xRRGGBB). Neighbours share an edge, so
// each pixel shows the last box over it: that of the largest column, and in it
// of the largest row. Each colour is asked for once, each pixel row of a grid
// row is made once and copied down.
template <typename ColourOf>
void fillDirectGrid(SDL_Surface* s, int left, int top, int step, int columns, int rows, ColourOf colourOf) {
    const SDL_Rect& clip = s->clip_rect;
    const int firstX = left > clip.x ? left : clip.x, firstY = top > clip.y ? top : clip.y;
    const int lastX = left + step * columns < clip.x + clip.w - 1 ? left + step * columns : clip.x + clip.w - 1;
    const int lastY = top + step * rows < clip.y + clip.h - 1 ? top + step * rows : clip.y + clip.h - 1;
    if (firstX > lastX || firstY > lastY) return;
    const auto rowOf = [s](int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch); };
    for (int b = 0; b < rows; b++) {
        // The pixel rows this grid row shows: the last grid row also keeps its bottom edge.
        const int from = top + step * b > firstY ? top + step * b : firstY;
        const int to = (b == rows - 1 ? top + step * rows : top + step * b + step - 1) < lastY
                           ? (b == rows - 1 ? top + step * rows : top + step * b + step - 1)
                           : lastY;
        if (from > to) continue;
        uint32_t* first = rowOf(from);
        for (int a = 0; a < columns; a++) {
            const int spanFrom = left + step * a > firstX ? left + step * a : firstX;
            const int spanEnd = a == columns - 1 ? left + step * columns : left + step * a + step - 1;
            const int spanTo = spanEnd < lastX ? spanEnd : lastX;
            if (spanFrom > spanTo) continue;
            const uint32_t colour = colourOf(a, b);
            for (int x = spanFrom; x <= spanTo; x++) first[x] = colour;
        }
        const size_t bytes = static_cast<size_t>(lastX - firstX + 1) * sizeof(uint32_t);
        for (int y = from + 1; y <= to; y++) memcpy(rowOf(y) + firstX, first + firstX, bytes);
    }
}
