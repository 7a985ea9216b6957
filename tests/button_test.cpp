/*
 * Drives a button through hover, press, release and draw calls, and checks its click and the two
 * dots that run round its frame. Hover has to be updated before the release, because the hover
 * state at that moment decides whether a click is recorded. The click then waits until
 * takeButtonClick fetches it.
 */
#include <gtest/gtest.h>

#include "tests/test_support.h"
#include "ui/button.h"

namespace {

// A 30 x 20 button at (10, 10): inside is 11..39 by 11..29.
Button closeButtonAt10() {
    Button b;
    initButton(&b, 30, 20, 10, 10, " X ");
    return b;
}

}  // namespace

TEST(Buttons, HoverIsStrictlyInsideTheRectangle) {
    struct Case {
        const char* name;
        int x, y;
        int32_t want;
    };
    const Case cases[] = {
        {"left edge", 10, 20, 0},   {"right edge", 40, 20, 0}, {"top edge", 25, 10, 0},
        {"bottom edge", 25, 30, 0}, {"outside", 5, 5, 0},      {"first inner pixel", 11, 11, 1},
        {"last inner pixel", 39, 29, 1}, {"centre", 25, 20, 1},
    };
    Button b = closeButtonAt10();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        updateButtonHover(c.x, c.y, &b);
        EXPECT_EQ(b.hover, c.want);
    }
}

TEST(Buttons, AClickIsAReleaseOverTheButtonWhereverThePressBegan) {
    Button b = closeButtonAt10();
    // The press begins off the button and still counts, since only the release is tested against
    // hover.
    updateButtonHover(0, 0, &b);
    pressButton(&b);
    EXPECT_EQ(b.pressed, 1);
    updateButtonHover(25, 20, &b);
    releaseButton(&b);
    EXPECT_EQ(b.pressed, 0);
    EXPECT_EQ(takeButtonClick(&b), 1);
    // Taking the click clears it, so one release gives one click.
    EXPECT_EQ(takeButtonClick(&b), 0);

    updateButtonHover(25, 20, &b);
    pressButton(&b);
    updateButtonHover(100, 100, &b);
    releaseButton(&b);
    EXPECT_EQ(b.pressed, 0);
    EXPECT_EQ(takeButtonClick(&b), 0);
}

TEST(Buttons, TheDotsRunClockwiseOncePerDrawOnlyWhileHoveredAndNotHeld) {
    SDL_Surface* s = makeSurface(60, 50);
    Button b = closeButtonAt10();

    drawButton(s, &b, testFonts());
    EXPECT_EQ(rgbAt(s, 10, 10), 0x202080u);  // the dim frame, no dot
    EXPECT_EQ(b.dotAX, 10);

    updateButtonHover(25, 20, &b);
    pressButton(&b);
    // Holding lights the whole frame but leaves the dots where they are.
    drawButton(s, &b, testFonts());
    EXPECT_EQ(rgbAt(s, 10, 20), 0x8080FFu);  // lit while held
    EXPECT_EQ(b.dotAX, 10);
    releaseButton(&b);

    struct Stop {
        int draws;  // total hovered draws so far
        int32_t ax, ay, bx, by, phase;
    };
    // Dot A moves one pixel per draw: 30 along the top, 20 down, 30 back, 20 up, so 100 draws make
    // a lap. Dot B stays opposite, with ax + bx = 50 and ay + by = 40.
    const Stop stops[] = {
        {1, 11, 10, 39, 30, 0},  {30, 40, 10, 10, 30, 1}, {50, 40, 30, 10, 10, 2},
        {80, 10, 30, 40, 10, 3}, {100, 10, 10, 40, 30, 0},
    };
    int drawn = 0;
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.draws);
        for (; drawn < stop.draws; drawn++) drawButton(s, &b, testFonts());
        EXPECT_EQ(b.dotAX, stop.ax);
        EXPECT_EQ(b.dotAY, stop.ay);
        EXPECT_EQ(b.dotBX, stop.bx);
        EXPECT_EQ(b.dotBY, stop.by);
        EXPECT_EQ(b.dotPhase, stop.phase);
    }

    SDL_FillRect(s, nullptr, 0);
    // The dots are drawn before they move, so this draw shows them on their corners and leaves
    // dotAX at 11.
    drawButton(s, &b, testFonts());
    EXPECT_EQ(rgbAt(s, 10, 10), 0x8080FFu);  // both dots back on their corners
    EXPECT_EQ(rgbAt(s, 40, 30), 0x8080FFu);
    EXPECT_EQ(rgbAt(s, 40, 20), 0x202080u);

    updateButtonHover(0, 0, &b);
    drawButton(s, &b, testFonts());
    EXPECT_EQ(b.dotAX, 11);  // the dots wait while the mouse is elsewhere
    SDL_FreeSurface(s);
}
