/*
 * Compares drawing that writes pixels straight into a surface with the SDL_gfx calls it stands in
 * for. Each comparison gives two surfaces the same random background, makes the same calls on
 * both, then checks every pixel. All random values of a round come from a generator seeded with
 * the round's number, so the traced seed is enough to repeat a failure. takesDirectPixels decides
 * which surfaces may be written directly, and the tests check it before they depend on it.
 */
#include <gtest/gtest.h>
#include <SDL_gfxPrimitives.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "space/starfield.h"
#include "tests/test_support.h"
#include "ui/direct_pixels.h"

namespace {

// Fills by bytes over the full pitch, so any padding at the end of a row is random as well.
void fillRandom(SDL_Surface* surface, std::mt19937& random) {
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int i = 0; i < surface->h * surface->pitch; i++) pixels[i] = static_cast<uint8_t>(random());
}

// The alphas the game hands pixelRGBA (a streak's ramp from 50, opaque heads)
// and every other, with the ends weighted.
uint8_t drawAlpha(std::mt19937& random) {
    // A quarter of the draws give 255, an eighth each give 0 and 50, and the remaining half spread
    // over all 256 values.
    switch (random() % 4) {
    case 0: return 255;
    case 1: return static_cast<uint8_t>(random() % 2 ? 0 : 50);
    default: return static_cast<uint8_t>(random());
    }
}

TEST(DirectPixels, BlendAsPixelRGBADoesOnEveryPixelClipAndAlpha) {
    SDL_Surface* library = makeSurface(24, 16);
    SDL_Surface* direct = makeSurface(24, 16);
    // Without this the direct blend could be handed a surface whose channel layout it does not
    // support, and the comparison would mean nothing.
    ASSERT_TRUE(takesDirectPixels(direct));
    for (uint32_t seed = 0; seed < 400; seed++) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        fillRandom(library, random);
        // Both surfaces must start equal, as a blend depends on the pixel beneath. They are made
        // alike, so one byte count serves for both.
        memcpy(direct->pixels, library->pixels, static_cast<size_t>(library->h) * library->pitch);
        // The clip can be empty, with a width or height of 0, and can at most touch the far edges:
        // 11 + 13 = 24 columns and 7 + 9 = 16 rows.
        SDL_Rect clip{static_cast<Sint16>(random() % 12), static_cast<Sint16>(random() % 8),
                      static_cast<Uint16>(random() % 14), static_cast<Uint16>(random() % 10)};
        // Every third seed, starting with 0, passes null, which opens the clip to the whole
        // surface and also undoes the clip of the seed before.
        SDL_SetClipRect(library, seed % 3 ? &clip : nullptr);
        SDL_SetClipRect(direct, seed % 3 ? &clip : nullptr);
        // 500 calls on 384 pixels make blends land on earlier blends, so a rounding difference of
        // one step is carried on and not hidden by a fresh background.
        for (int call = 0; call < 500; call++) {
            // x runs from -8 to 31 on a width of 24, and the y below from -7 to 22 on a height of
            // 16, so points fall off all four sides.
            const auto x = static_cast<Sint16>(static_cast<int>(random() % 40) - 8);
            const auto y = static_cast<Sint16>(static_cast<int>(random() % 30) - 7);
            const auto red = static_cast<uint8_t>(random()), green = static_cast<uint8_t>(random());
            const auto blue = static_cast<uint8_t>(random());
            const uint8_t alpha = drawAlpha(random);
            pixelRGBA(library, x, y, red, green, blue, alpha);
            blendDirectPixel(direct, x, y, red, green, blue, alpha);
        }
        for (int y = 0; y < library->h; y++)
            for (int x = 0; x < library->w; x++) ASSERT_EQ(pixelAt(direct, x, y), pixelAt(library, x, y)) << x << "," << y;
    }
    SDL_FreeSurface(library);
    SDL_FreeSurface(direct);
}

TEST(DirectPixels, OnlyTheWindowsOwnFormatTakesThem) {
    struct FormatCase { const char* name; int depth; Uint32 r, g, b, a; bool takes; };
    // The first row has red in the high byte, blue in the low byte and no alpha mask. Each other
    // row departs from it in channel order, alpha or depth, and must be refused.
    const FormatCase kCases[] = {
        {"the window's", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, true},
        {"blue first", 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0, false},
        {"with alpha", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, false},
        {"16-bit", 16, 0xF800, 0x07E0, 0x001F, 0, false},
    };
    for (const FormatCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, c.depth, c.r, c.g, c.b, c.a);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(takesDirectPixels(s), c.takes);
        SDL_FreeSurface(s);
    }
}

// A streak drawn straight into the window's format gives the colours the
// library's own pixelRGBA path gives on a surface it must take (blue first).
TEST(DirectPixels, StreakLinesMatchTheLibrarysOverRandomLinesAndBackgrounds) {
    SDL_Surface* direct = makeSurface(64, 48);
    SDL_Surface* library = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 48, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0);
    // Makes sure that the two surfaces take different paths; if both took the direct one, the test
    // would compare it with itself.
    ASSERT_FALSE(takesDirectPixels(library));
    for (uint32_t seed = 0; seed < 300; seed++) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        for (int y = 0; y < 48; y++) {
            for (int x = 0; x < 64; x++) {
                const auto r = static_cast<uint8_t>(random()), g = static_cast<uint8_t>(random());
                const auto b = static_cast<uint8_t>(random());
                // The pitch counts bytes, so it is divided by 4 to step through 32-bit pixels. The
                // same colour is mapped through each surface's own format: the stored words differ
                // while the colours agree.
                static_cast<uint32_t*>(direct->pixels)[y * direct->pitch / 4 + x] = SDL_MapRGB(direct->format, r, g, b);
                static_cast<uint32_t*>(library->pixels)[y * library->pitch / 4 + x] = SDL_MapRGB(library->format, r, g, b);
            }
        }
        for (int line = 0; line < 40; line++) {
            // Starts lie from -13 to 76 across and -11 to 58 down on a 64 by 48 surface, and ends
            // within 30 of them, so lines cross the edges or miss the surface altogether.
            const int x1 = static_cast<int>(random() % 90) - 13, y1 = static_cast<int>(random() % 70) - 11;
            const int x2 = x1 + static_cast<int>(random() % 61) - 30, y2 = y1 + static_cast<int>(random() % 61) - 30;
            const auto r = static_cast<uint8_t>(random()), g = static_cast<uint8_t>(random());
            const auto b = static_cast<uint8_t>(random());
            drawStreakLine(direct, x1, y1, x2, y2, r, g, b);
            drawStreakLine(library, x1, y1, x2, y2, r, g, b);
        }
        for (int y = 0; y < 48; y++) {
            for (int x = 0; x < 64; x++) {
                Uint8 dr, dg, db, lr, lg, lb;
                // The raw words cannot be compared because the channel orders differ, so both are
                // taken back to red, green and blue first.
                SDL_GetRGB(pixelAt(direct, x, y), direct->format, &dr, &dg, &db);
                SDL_GetRGB(pixelAt(library, x, y), library->format, &lr, &lg, &lb);
                ASSERT_TRUE(dr == lr && dg == lg && db == lb) << x << "," << y;
            }
        }
    }
    SDL_FreeSurface(direct);
    SDL_FreeSurface(library);
}

}  // namespace

namespace {

// As the rover's ground is drawn: 30 x 21 tiles of 11 pixels a side, 10 apart,
// from a corner up to 9 pixels above and left of the view; and other grids.
TEST(DirectPixels, OpaqueGridsFillAsBoxRGBADoesBoxByBox) {
    SDL_Surface* library = makeSurface(300, 210);
    SDL_Surface* direct = makeSurface(300, 210);
    for (uint32_t seed = 0; seed < 300; seed++) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        fillRandom(library, random);
        memcpy(direct->pixels, library->pixels, static_cast<size_t>(library->h) * library->pitch);
        // The clip may reach past the surface, for example to column 149 + 199 = 348 of 300; SDL
        // cuts it down to the surface when it is set.
        SDL_Rect clip{static_cast<Sint16>(random() % 150), static_cast<Sint16>(random() % 100),
                      static_cast<Uint16>(random() % 200), static_cast<Uint16>(random() % 150)};
        SDL_SetClipRect(library, seed % 3 ? &clip : nullptr);
        SDL_SetClipRect(direct, seed % 3 ? &clip : nullptr);
        const bool rovers = seed % 2 == 0;
        // Odd seeds try steps of 1 to 20, 1 to 40 columns and 1 to 30 rows, with corners up to 100
        // pixels left of and 75 above the surface.
        const int step = rovers ? 10 : 1 + static_cast<int>(random() % 20);
        const int columns = rovers ? 30 : 1 + static_cast<int>(random() % 40);
        const int rows = rovers ? 21 : 1 + static_cast<int>(random() % 30);
        const int left = rovers ? -static_cast<int>(random() % 10) : static_cast<int>(random() % 200) - 100;
        const int top = rovers ? -static_cast<int>(random() % 10) : static_cast<int>(random() % 150) - 75;
        // Colours are drawn beforehand so that a tile has one fixed colour, however often or in
        // whatever order the grid filler asks for it.
        std::vector<uint32_t> colours(static_cast<size_t>(columns) * rows);
        for (uint32_t& c : colours) c = random() & 0xFFFFFF;
        const auto colourOf = [&](int a, int b) { return colours[static_cast<size_t>(a) * rows + b]; };
        for (int a = 0; a < columns; a++) {
            for (int b = 0; b < rows; b++) {
                const uint32_t c = colourOf(a, b);
                const auto x = static_cast<Sint16>(left + step * a), y = static_cast<Sint16>(top + step * b);
                // boxRGBA includes both corners, so a box covers step + 1 pixels and shares its
                // edge with the next. With step 10 and left 0, tile 0 covers columns 0 to 10 and
                // tile 1 covers 10 to 20; column 10 keeps the colour of tile 1, drawn later. The
                // direct fill has to settle shared edges the same way.
                boxRGBA(library, x, y, static_cast<Sint16>(x + step), static_cast<Sint16>(y + step),
                        static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 255);
            }
        }
        fillDirectGrid(direct, left, top, step, columns, rows, colourOf);
        for (int y = 0; y < library->h; y++)
            for (int x = 0; x < library->w; x++) ASSERT_EQ(pixelAt(direct, x, y), pixelAt(library, x, y)) << x << "," << y;
    }
    SDL_FreeSurface(library);
    SDL_FreeSurface(direct);
}

}  // namespace
