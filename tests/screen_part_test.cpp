/*
 * Checks drawing through a part of a surface and copying one surface onto another, by reading
 * single pixels back. Targets start out red, so black shows what a part cleared and red shows what
 * nothing touched. A part is begun on a target, drawn into with coordinates of its own, then
 * ended, and the target is read after the end. Copies are compared with what SDL's own blit leaves
 * on an identical target.
 */
#include <gtest/gtest.h>

#include <SDL_gfxPrimitives.h>

#include "tests/test_support.h"
#include "ui/screen_part.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;

// The caller frees the result. The 16-bit kind has 5-6-5 masks and no alpha.
SDL_Surface* makeTarget(int bits, int width, int height) {
    SDL_Surface* s = bits == 32 ? makeSurface(width, height)
                                : SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 0, 0));
    return s;
}

}  // namespace

TEST(ScreenPart, DrawingLandsAtThePartsPlaceOnBlackWhateverSurfaceThePartIs) {
    struct Case {
        const char* name;
        int bits, x, y;
        bool wantShared;
    };
    // In the last case the part spans x 90 to 109 on a target 100 wide, so it can't lie wholly
    // within the target's pixels.
    const Case kCases[] = {
        {"plain 32-bit target: its own pixels", 32, 30, 40, true},
        {"16-bit target: a fresh surface", 16, 30, 40, false},
        {"part past the right edge: a fresh surface, clipped", 32, 90, 40, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* target = makeTarget(c.bits, 100, 80);
        ScreenPart part;
        SDL_Surface* surface = beginScreenPart(&part, target, c.x, c.y, 20, 10);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(part.shared, c.wantShared);
        EXPECT_EQ(rgbAt(surface, 0, 0), 0u);
        EXPECT_EQ(rgbAt(surface, 19, 9), 0u);
        pixelRGBA(surface, 3, 4, 255, 255, 255, 255);
        // With the part at x 30 this would be target x 55, still inside the target, so the part's
        // own width has to stop it.
        pixelRGBA(surface, 25, 4, 255, 255, 255, 255);  // beyond the part: clipped
        endScreenPart(&part);
        EXPECT_EQ(rgbAt(target, c.x + 3, c.y + 4), 0xFFFFFFu);
        EXPECT_EQ(rgbAt(target, c.x, c.y), 0u);
        EXPECT_EQ(rgbAt(target, c.x - 1, c.y), kRed);
        // At x 90 this pixel would be column 115, outside the target, and can't be read.
        if (c.x + 25 < target->w) {
            EXPECT_EQ(rgbAt(target, c.x + 25, c.y + 4), kRed);
        }
        EXPECT_EQ(rgbAt(target, c.x + 3, c.y + 10), kRed);
        endScreenPart(&part);  // a second end changes nothing
        EXPECT_EQ(rgbAt(target, c.x + 3, c.y + 4), 0xFFFFFFu);
        SDL_FreeSurface(target);
    }
}

// One part is used on two targets in turn, so a surface remembered from the first would show up as
// blue in the wrong place.
TEST(ScreenPart, ASharedPartFollowsTheTargetAndKeepsItsPixelsWhenNotCleared) {
    SDL_Surface* first = makeTarget(32, 100, 80);
    SDL_Surface* second = makeTarget(32, 100, 80);
    ScreenPart part;
    beginScreenPart(&part, first, 10, 10, 20, 20);
    endScreenPart(&part);
    SDL_Surface* surface = beginScreenPart(&part, second, 10, 10, 20, 20, false);
    EXPECT_TRUE(part.shared);
    EXPECT_EQ(rgbAt(surface, 5, 5), kRed);  // not cleared: what the second target shows
    pixelRGBA(surface, 5, 5, 0, 0, 255, 255);
    endScreenPart(&part);
    EXPECT_EQ(rgbAt(second, 15, 15), 0x0000FFu);
    // Still black from the first begin, which cleared by default.
    EXPECT_EQ(rgbAt(first, 15, 15), 0u);
    SDL_FreeSurface(first);
    SDL_FreeSurface(second);
}

TEST(ScreenPart, CopyGivesWhatSdlsBlitGives) {
    struct Case {
        const char* name;
        int bits, x, y;
    };
    const Case kCases[] = {
        {"plain target, inside", 32, 7, 5},
        {"16-bit target", 16, 7, 5},
        {"partly outside", 32, 90, 70},
    };
    SDL_Surface* source = makeSurface(20, 15);
    // Colour changes with both x and y, so a copy shifted by a pixel would differ.
    for (int y = 0; y < 15; y++)
        for (int x = 0; x < 20; x++) pixelRGBA(source, x, y, x * 12, y * 17, 99, 255);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* copied = makeTarget(c.bits, 100, 80);
        SDL_Surface* blitted = makeTarget(c.bits, 100, 80);
        copySurface(source, copied, c.x, c.y);
        // Built anew for each case because SDL writes the clipped rectangle back into it.
        SDL_Rect place{static_cast<Sint16>(c.x), static_cast<Sint16>(c.y), 0, 0};
        SDL_BlitSurface(source, nullptr, blitted, &place);
        int differing = 0;
        for (int y = 0; y < 80; y++)
            for (int x = 0; x < 100; x++) differing += rgbAt(copied, x, y) != rgbAt(blitted, x, y);
        EXPECT_EQ(differing, 0);
        // Guards against both targets being equal merely because neither was drawn on.
        EXPECT_NE(rgbAt(copied, c.x + 1, c.y + 1), kRed);
        SDL_FreeSurface(copied);
        SDL_FreeSurface(blitted);
    }
    SDL_FreeSurface(source);
}
