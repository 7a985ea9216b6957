/*
 * Tracks a button's mouse state and paints it. The hover flag comes from updateButtonHover, and
 * releaseButton turns it into a click that waits until takeButtonClick collects it, so hover has
 * to be up to date before the release. Drawing picks the frame from hover and pressed, and moves
 * two dots around the edge while the mouse rests on the button. redrawChangedButton repaints only
 * when the button differs from a stored copy of what was last shown.
 */
#include "ui/button.h"

#include <SDL_gfxPrimitives.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ui/bfont.h"
#include "ui/font_set.h"
#include "ui/frames.h"
#include "ui/screen_draw.h"

namespace {

constexpr uint8_t kButtonFrameThickness = 3;
constexpr int16_t kDotRadius = 2;

int16_t at(int value) { return static_cast<int16_t>(value); }

// One pixel along the current edge; the dots run clockwise, mirrored about the centre.
void advanceDots(Button* b) {
    // The first dot's corner test serves both, because the second mirrors it. The tests look for
    // equality after the step, so width and height must be at least 1 or the dot would run past
    // its corner.
    switch (b->dotPhase) {
    case 0:
        b->dotAX++;
        b->dotBX--;
        if (b->dotAX == b->x + b->width) b->dotPhase = 1;
        break;
    case 1:
        b->dotAY++;
        b->dotBY--;
        if (b->dotAY == b->y + b->height) b->dotPhase = 2;
        break;
    case 2:
        b->dotAX--;
        b->dotBX++;
        if (b->dotAX == b->x) b->dotPhase = 3;
        break;
    default:
        b->dotAY--;
        b->dotBY++;
        if (b->dotAY == b->y) b->dotPhase = 0;
        break;
    }
}

}  // namespace

void initButton(Button* b, int width, int height, int x, int y, const char* label) {
    b->width = width;
    b->height = height;
    b->x = x;
    b->y = y;
    b->hover = 0;
    b->pressed = 0;
    b->clicked = 0;
    b->dotPhase = 0;
    b->dotAX = x;
    b->dotAY = y;
    b->dotBX = x + width;
    b->dotBY = y + height;
    snprintf(b->label, sizeof b->label, "%s", label);
}

void updateButtonHover(int mouseX, int mouseY, Button* b) {
    // The edges do not count: with x 10 and width 100, columns 11 to 109 hit.
    b->hover = (b->x < mouseX && mouseX < b->x + b->width && b->y < mouseY && mouseY < b->y + b->height) ? 1 : 0;
}

void pressButton(Button* b) { b->pressed = 1; }

void releaseButton(Button* b) {
    b->pressed = 0;
    // Letting go outside the button gives no click, and also drops one not yet collected.
    b->clicked = b->hover;
}

int32_t takeButtonClick(Button* b) {
    const int32_t clicked = b->clicked;
    b->clicked = 0;
    return clicked;
}

SDL_Rect buttonArea(const Button* b) {
    // Covers whatever sticks out furthest, frame or dots. The extra 1 below counts both end
    // columns: a width of 100 gives 107, from x - 3 to x + 103.
    const int margin = std::max<int>(kButtonFrameThickness, kDotRadius);
    return SDL_Rect{static_cast<Sint16>(b->x - margin), static_cast<Sint16>(b->y - margin),
                    static_cast<Uint16>(b->width + 2 * margin + 1), static_cast<Uint16>(b->height + 2 * margin + 1)};
}

bool buttonLooksSame(const Button& b, const Button& shown) {
    return b.x == shown.x && b.y == shown.y && b.width == shown.width && b.height == shown.height &&
           b.hover == shown.hover && b.pressed == shown.pressed && b.dotPhase == shown.dotPhase &&
           b.dotAX == shown.dotAX && b.dotAY == shown.dotAY && b.dotBX == shown.dotBX && b.dotBY == shown.dotBY &&
           strcmp(b.label, shown.label) == 0;
}

void drawButton(SDL_Surface* target, Button* b, FontSet* fonts) {
    const int16_t x1 = at(b->x), y1 = at(b->y);
    const int16_t x2 = at(b->x + b->width), y2 = at(b->y + b->height);
    if (b->hover == 1 && b->pressed == 1) {
        drawGlowFrame(target, x1, y1, x2, y2, 128, 128, 255, kButtonFrameThickness);
    } else if (b->hover == 1) {
        drawGlowFrame(target, x1, y1, x2, y2, 32, 32, 128, kButtonFrameThickness);
        filledCircleRGBA(target, at(b->dotAX), at(b->dotAY), kDotRadius, 128, 128, 255, 255);
        filledCircleRGBA(target, at(b->dotBX), at(b->dotBY), kDotRadius, 128, 128, 255, 255);
        advanceDots(b);
    } else {
        drawGlowFrame(target, x1, y1, x2, y2, 32, 32, 128, kButtonFrameThickness);
    }

    SelectFont(fonts->fonts[Font16BoldRed]);
    // Measured after the font is selected, since MeasureText uses the selected one.
    const int textWidth = MeasureText(b->label);
    PrintAt(target, b->x + (b->width - textWidth) / 2, b->y + 2, "%s", b->label);
    // Later Print calls find this font selected, whichever was active before.
    SelectFont(fonts->fonts[Font12White]);
}

bool redrawChangedButton(SDL_Surface* window, SDL_Surface* layer, Button* b, Button* shown, FontSet* fonts,
                         SDL_Rect* box) {
    if (buttonLooksSame(*b, *shown)) return false;
    *box = buttonArea(b);
    ClippedDrawing clipped(window, *box);
    // The blit may change the rectangles it is given, so it gets copies and the caller's box stays
    // intact.
    SDL_Rect from = *box, to = *box;
    SDL_BlitSurface(layer, &from, window, &to);
    *shown = *b;
    // The copy is taken before this call because drawing moves the dots. A hovered button then
    // differs from it, so the next call draws again and the animation keeps running.
    drawButton(window, b, fonts);
    return true;
}
