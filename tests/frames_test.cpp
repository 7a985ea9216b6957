/*
 * Draws frames and glow lines onto small surfaces and judges the result purely by reading pixels
 * back. The tests share one pattern: make a surface, call one drawing function, compare colours
 * through rgbAt or the bounding box from litBounds, then free the surface. Exact colours are
 * demanded only on the fully opaque line; the faded lines are compared with each other or with a
 * limit, so the fade curve itself is left open.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/test_support.h"
#include "ui/frames.h"

namespace {

constexpr uint32_t kFrameColour = 0xA4A4FF;

// Smallest rectangle holding every non-black pixel, as {minX, minY, maxX, maxY}; all -1 when none.
struct Lit {
    // -1 can mark "nothing lit" because real pixel coordinates start at 0.
    int minX = -1, minY = -1, maxX = -1, maxY = -1;
};
Lit litBounds(SDL_Surface* s) {
    Lit lit;
    for (int y = 0; y < s->h; y++) {
        for (int x = 0; x < s->w; x++) {
            if (rgbAt(s, x, y) == 0) continue;
            // The first lit pixel sets all four sides; otherwise the minima would stay at -1,
            // which no coordinate can undercut.
            if (lit.minX < 0) lit = {x, y, x, y};
            lit.minX = std::min(lit.minX, x);
            lit.minY = std::min(lit.minY, y);
            lit.maxX = std::max(lit.maxX, x);
            lit.maxY = std::max(lit.maxY, y);
        }
    }
    return lit;
}

// Relies on 0xRRGGBB with nothing above red: 0xC86432 gives 0xC8, which is 200.
uint32_t red(uint32_t rgb) { return rgb >> 16; }

}  // namespace

TEST(Frames, FadeFrameOfOneLineIsAnOpaqueOutlineExactlyOnItsCorners) {
    SDL_Surface* s = makeSurface(20, 20);
    drawFadeFrame(s, 2, 3, 12, 9, 200, 100, 50, 1);
    for (int y = 0; y < 20; y++) {
        for (int x = 0; x < 20; x++) {
            // Both ends belong to the outline, so the box from (2, 3) to (12, 9) is 11 pixels wide
            // and 7 high.
            const bool onVertical = (x == 2 || x == 12) && y >= 3 && y <= 9;
            const bool onHorizontal = (y == 3 || y == 9) && x >= 2 && x <= 12;
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
            EXPECT_EQ(rgbAt(s, x, y), (onVertical || onHorizontal) ? 0xC86432u : 0u);
        }
    }
    SDL_FreeSurface(s);
}

TEST(Frames, FadeFrameFadesInwardAndBlendsEachCornerOnce) {
    SDL_Surface* s = makeSurface(40, 40);
    drawFadeFrame(s, 0, 0, 39, 39, 255, 255, 255, 5);
    EXPECT_EQ(rgbAt(s, 0, 20), 0xFFFFFFu);
    for (int i = 1; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_LT(red(rgbAt(s, i, 20)), red(rgbAt(s, i - 1, 20)));  // dimmer each line inward
        EXPECT_GT(red(rgbAt(s, i, 20)), 0u);
        // A corner blended twice would come out brighter than its edge.
        EXPECT_EQ(rgbAt(s, i, i), rgbAt(s, i, 20));
        // On a 40-pixel surface 39 - i mirrors i, so the bottom right corner and the bottom edge
        // must match the left edge at the same depth.
        EXPECT_EQ(rgbAt(s, 39 - i, 39 - i), rgbAt(s, i, 20));
        EXPECT_EQ(rgbAt(s, 20, 39 - i), rgbAt(s, i, 20));
    }
    // Five lines fill depths 0 to 4, so depth 5 is the first that must stay black.
    EXPECT_EQ(rgbAt(s, 5, 20), 0u);
    EXPECT_EQ(rgbAt(s, 20, 5), 0u);
    SDL_FreeSurface(s);
}

TEST(Frames, GlowFrameReachesThicknessLessOneBeyondTheRectangle) {
    SDL_Surface* s = makeSurface(30, 30);
    // Thickness 5 spreads 4 pixels to either side of the edge: 5 - 4 = 1 and 20 + 4 = 24.
    drawGlowFrame(s, 5, 5, 20, 20, 255, 255, 255, 5);
    const Lit lit = litBounds(s);
    EXPECT_EQ(lit.minX, 1);
    EXPECT_EQ(lit.minY, 1);
    EXPECT_EQ(lit.maxX, 24);
    EXPECT_EQ(lit.maxY, 24);
    EXPECT_EQ(rgbAt(s, 1, 1), rgbAt(s, 1, 12));
    EXPECT_EQ(rgbAt(s, 5, 12), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(s, 3, 12), rgbAt(s, 7, 12));  // glows alike on both sides of the edge
    EXPECT_LT(red(rgbAt(s, 3, 12)), 255u);
    // The centre lies 7 or 8 pixels from the nearest edges, out of reach of the 4-pixel glow.
    EXPECT_EQ(rgbAt(s, 12, 12), 0u);
    SDL_FreeSurface(s);
}

TEST(Frames, GlowLineGlowsAcrossStraightLinesAndDrawsNothingOtherwise) {
    struct Case {
        const char* name;
        int16_t x1, y1, x2, y2;
        uint8_t t;
        // Left at its defaults, this expects an untouched surface.
        Lit want;
    };
    // The glow widens a line sideways but not past its ends: thickness 3 at y = 10 lights rows 8
    // to 12, while x stays within 5 to 20.
    const Case cases[] = {
        {"horizontal", 5, 10, 20, 10, 3, {5, 8, 20, 12}},
        {"vertical", 10, 4, 10, 18, 3, {8, 4, 12, 18}},
        {"a point is a vertical line of one pixel", 10, 10, 10, 10, 3, {8, 10, 12, 10}},
        {"diagonal", 2, 2, 20, 20, 3, {}},
        {"no thickness", 5, 10, 20, 10, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* s = makeSurface(30, 30);
        drawGlowLine(s, c.x1, c.y1, c.x2, c.y2, 255, 255, 255, c.t);
        const Lit lit = litBounds(s);
        EXPECT_EQ(lit.minX, c.want.minX);
        EXPECT_EQ(lit.minY, c.want.minY);
        EXPECT_EQ(lit.maxX, c.want.maxX);
        EXPECT_EQ(lit.maxY, c.want.maxY);
        if (c.want.minX >= 0) {
            EXPECT_EQ(rgbAt(s, c.x1, c.y1), 0xFFFFFFu);
            // The single point counts as vertical here too, so its left and right neighbours are
            // compared; those above and below it are black.
            const bool vertical = c.x1 == c.x2;
            const uint32_t before = vertical ? rgbAt(s, c.x1 - 1, c.y1) : rgbAt(s, c.x1, c.y1 - 1);
            const uint32_t after = vertical ? rgbAt(s, c.x1 + 1, c.y1) : rgbAt(s, c.x1, c.y1 + 1);
            EXPECT_EQ(before, after);
            EXPECT_LT(red(before), 255u);
            EXPECT_GT(red(before), 0u);
        }
        SDL_FreeSurface(s);
    }
}

TEST(Frames, ScreenFramesOutlineTheFourRegionsOnBlack) {
    struct Region {
        int x1, y1, x2, y2;
    };
    // Neighbouring regions share their border lines, such as column 510 and row 255, so a shared
    // pixel has depth 0 in both.
    const Region regions[] = {{0, 0, 510, 510}, {0, 510, 799, 599}, {510, 0, 799, 255}, {510, 255, 799, 510}};
    SDL_Surface* s = makeSurface(800, 600);
    // The coloured fill proves that drawScreenFrames blackens the interiors itself.
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 50, 50));
    drawScreenFrames(s);
    int wrong = 0;
    for (int y = 0; y < 600; y++) {
        for (int x = 0; x < 800; x++) {
            int depth = 99;  // the shallowest depth at which any frame covers the pixel
            for (const Region& r : regions) {
                if (x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2) continue;
                // Distance to the nearest side of this region: (512, 100) lies only in the third
                // one, 2 pixels from its left side, so its depth is 2.
                depth = std::min(depth, std::min(std::min(x - r.x1, r.x2 - x), std::min(y - r.y1, r.y2 - y)));
            }
            const uint32_t rgb = rgbAt(s, x, y);
            const bool ok = depth == 0 ? rgb == kFrameColour : depth < 5 ? (rgb != 0 && red(rgb) < 164) : rgb == 0;
            // The counter rises only for bad pixels and caps the messages at five, since a broken
            // frame could otherwise report thousands.
            if (!ok && wrong++ < 5) ADD_FAILURE() << "(" << x << ", " << y << ") depth " << depth << " is " << std::hex << rgb;
        }
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(s);
}
