// ScanGlyphs on arbitrary 8-bit images: two bytes of size, then the pixels.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ui/bfont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Width is 1..64 and height 1..32, so neither is ever zero: a first byte of 64 gives 1 + 64 %
    // 64 = 1.
    const int width = 1 + data[0] % 64;
    const int height = 1 + data[1] % 32;
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
    if (!image) return 0;
    const uint8_t* pixels = data + 2;
    size_t left = size - 2;
    for (int y = 0; y < height && left > 0; y++) {
        size_t n = std::min<size_t>(left, width);
        // Rows start pitch bytes apart, since SDL may pad them beyond the width.
        memcpy(static_cast<uint8_t*>(image->pixels) + y * image->pitch, pixels, n);
        pixels += n;
        left -= n;
    }
    BFont* font = NewFont(image);
    if (font) {
        MeasureTextWith(font, "Deep Survey ~!`");
        SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 20, 32, 0, 0, 0, 0);
        DrawString(target, font, -5, 3, "abc xyz");
        SDL_FreeSurface(target);
        // The selection is cleared before the font is deleted, so it cannot keep pointing at freed
        // memory.
        SelectFont(nullptr);
        SDL_FreeSurface(font->surface);
        delete font;
    } else {
        // No font was made, so the image is still to be freed here.
        SDL_FreeSurface(image);
    }
    return 0;
}
