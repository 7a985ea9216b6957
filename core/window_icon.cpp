#include "core/window_icon.h"

#include <SDL.h>

#include <cstdint>

namespace {

constexpr int kIconSide = 32;  // pixels; the size every SDL 1.2 video driver takes

// The smallest desktop icon, as tools/draw_icon.cpp draws it: built into the
// binary, so the window has it whatever folder the game is started in.
uint32_t iconPixels[kIconSide * kIconSide] = {  // 0xAARRGGBB, rows top to bottom
#include "packaging/icons/window_icon.inc"
};

// One bit a pixel, most significant first, rows of whole bytes: SDL's icon mask.
uint8_t iconMask[kIconSide * (kIconSide + 7) / 8];

}  // namespace

void setWindowIcon() {
    constexpr int rowBytes = (kIconSide + 7) / 8;
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            // The tile's rounded corners are cut away where they are more than half transparent.
            if (iconPixels[y * kIconSide + x] >> 24 >= 128) iconMask[y * rowBytes + x / 8] |= 0x80 >> (x % 8);
        }
    }
    // Kept until the process ends: some SDL builds hold the picture until the window exists.
    SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(iconPixels, kIconSide, kIconSide, 32, kIconSide * 4, 0x00FF0000,
                                                 0x0000FF00, 0x000000FF, 0xFF000000);
    if (icon) SDL_WM_SetIcon(icon, iconMask);
}
