/*
 * Draws the outlines of windows as stacks of one-pixel lines whose alpha falls with distance from
 * the edge. The full-screen layout is a black fill followed by one fading frame per entry of a
 * region table. Both kinds of frame and the glowing line take their alpha from one shared helper,
 * so equal thicknesses fade alike. Nothing is kept between calls; each draws straight onto the
 * surface it is given.
 */
#include "ui/frames.h"

#include <SDL_gfxPrimitives.h>

#include "ui/screen_draw.h"
#include "ui/screen_updates.h"
namespace {

constexpr uint8_t kFrameRed = 164, kFrameGreen = 164, kFrameBlue = 255;
constexpr uint8_t kScreenFrameThickness = 5;

// Both corners are inclusive, so 799 and 599 are the last column and row of the 800 x 600 screen.
struct ScreenRegion {
    int16_t x1, y1, x2, y2;
};
// Neighbouring regions share their edge lines (x = 510, y = 255, y = 510).
constexpr ScreenRegion kScreenRegions[] = {
    {0, 0, 510, 510},      // main view
    {0, 510, 799, 599},    // bottom strip: the latest message-log lines
    {510, 0, 799, 255},    // upper right: status window
    {510, 255, 799, 510},  // lower right: command window
};

// Alpha of the line at depth i of a t-line outline: 255 at the edge, one step less per line.
uint8_t depthAlpha(uint8_t t, int i) { return static_cast<uint8_t>(255 - (255 / t) * i); }

// Sums of int16_t values are computed as int; this narrows them back to the coordinate type the
// line calls take.
int16_t at(int value) { return static_cast<int16_t>(value); }

}  // namespace

void drawScreenFrames(SDL_Surface* screen) {
    // The black must come first: the translucent lines blend with what lies beneath, so repeated
    // drawing would otherwise brighten them.
    screenBox(screen, 0, 0, 800, 600, 0, 0, 0, 255);
    for (const ScreenRegion& r : kScreenRegions) {
        drawFadeFrame(screen, r.x1, r.y1, r.x2, r.y2, kFrameRed, kFrameGreen, kFrameBlue,
                      kScreenFrameThickness);
    }
}

void drawFadeFrame(SDL_Surface* surface, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                   uint8_t red, uint8_t green, uint8_t blue, uint8_t t) {
    for (int i = 0; i < t; i++) {
        // With t = 5 the step is 51, giving 255, 204, 153, 102 and 51.
        const uint8_t a = depthAlpha(t, i);
        // The horizontal lines leave the corners to the vertical ones: no pixel is blended twice.
        hlineRGBA(surface, at(x1 + 1 + i), at(x2 - 1 - i), at(y1 + i), red, green, blue, a);
        hlineRGBA(surface, at(x1 + 1 + i), at(x2 - 1 - i), at(y2 - i), red, green, blue, a);
        vlineRGBA(surface, at(x1 + i), at(y1 + i), at(y2 - i), red, green, blue, a);
        vlineRGBA(surface, at(x2 - i), at(y1 + i), at(y2 - i), red, green, blue, a);
    }
}

void drawGlowFrame(SDL_Surface* surface, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                   uint8_t red, uint8_t green, uint8_t blue, uint8_t t) {
    for (int i = 0; i < t; i++) {
        const uint8_t a = depthAlpha(t, i);
        hlineRGBA(surface, at(x1 + 1 + i), at(x2 - 1 - i), at(y1 + i), red, green, blue, a);
        // The outward ring grows by i on each side; at i = 0 it coincides with the inward one,
        // harmlessly, as both are opaque. So t = 5 covers x1 - 4 to x1 + 4.
        hlineRGBA(surface, at(x1 + 1 - i), at(x2 - 1 + i), at(y1 - i), red, green, blue, a);
        hlineRGBA(surface, at(x1 + 1 + i), at(x2 - 1 - i), at(y2 - i), red, green, blue, a);
        hlineRGBA(surface, at(x1 + 1 - i), at(x2 - 1 + i), at(y2 + i), red, green, blue, a);
        vlineRGBA(surface, at(x1 + i), at(y1 + i), at(y2 - i), red, green, blue, a);
        vlineRGBA(surface, at(x1 - i), at(y1 - i), at(y2 + i), red, green, blue, a);
        vlineRGBA(surface, at(x2 - i), at(y1 + i), at(y2 - i), red, green, blue, a);
        vlineRGBA(surface, at(x2 + i), at(y1 - i), at(y2 + i), red, green, blue, a);
    }
}

void drawGlowLine(SDL_Surface* surface, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                  uint8_t red, uint8_t green, uint8_t blue, uint8_t t) {
    // Without this, a thickness of 0 would still draw the opaque centre line.
    if (t == 0) return;
    // A single point also lands here and spreads sideways only.
    if (x1 == x2) {
        vlineRGBA(surface, x1, y1, y2, red, green, blue, 255);
        for (int i = 0; i < t; i++) {
            const uint8_t a = depthAlpha(t, i);
            vlineRGBA(surface, at(x1 + i), y1, y2, red, green, blue, a);
            vlineRGBA(surface, at(x1 - i), y1, y2, red, green, blue, a);
        }
    } else if (y1 == y2) {
        hlineRGBA(surface, x1, x2, y1, red, green, blue, 255);
        for (int i = 0; i < t; i++) {
            const uint8_t a = depthAlpha(t, i);
            hlineRGBA(surface, x1, x2, at(y1 + i), red, green, blue, a);
            hlineRGBA(surface, x1, x2, at(y1 - i), red, green, blue, a);
        }
    }
}
