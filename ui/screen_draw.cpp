/*
 * Runs each SDL or SDL_gfx drawing call and then reports the rectangle it could have changed to
 * markScreenDrawn, so that the next present sends it out. Blits report where SDL says they landed,
 * while fills and shapes work the rectangle out from their arguments and cut it to the target's
 * clip. Results of the drawing calls are passed back unchanged. ClippedDrawing instead reports its
 * whole clip rectangle once, when it is destroyed.
 */
#include "ui/screen_draw.h"

#include <SDL_gfxPrimitives.h>

#include <algorithm>

#include "ui/screen_part.h"
#include "ui/screen_updates.h"

namespace {

// The box (x1, y1)-(x2, y2), corners inclusive and in either order, as the target's clip leaves it.
void markCorners(const SDL_Surface* target, int x1, int y1, int x2, int y2) {
    const SDL_Rect& clip = target->clip_rect;
    const int left = std::max<int>(std::min(x1, x2), clip.x), top = std::max<int>(std::min(y1, y2), clip.y);
    // The + 1 turns an inclusive corner into an exclusive edge: corners 14 and 10 give left 10 and
    // right 15, five columns.
    const int right = std::min<int>(std::max(x1, x2) + 1, clip.x + clip.w);
    const int bottom = std::min<int>(std::max(y1, y2) + 1, clip.y + clip.h);
    if (right > left && bottom > top) markScreenDrawn(target, left, top, right - left, bottom - top);
}

}  // namespace

int screenBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* place) {
    SDL_Rect landed = place ? *place : SDL_Rect{0, 0, 0, 0};
    const int result = SDL_BlitSurface(source, from, target, &landed);
    if (place) *place = landed;
    // SDL has replaced the width and height in landed with the clipped size, so the mark must
    // follow the blit.
    markScreenDrawn(target, landed.x, landed.y, landed.w, landed.h);
    return result;
}

int screenFill(SDL_Surface* target, SDL_Rect* box, Uint32 colour) {
    // SDL may clip the rectangle it is given, so it gets a copy and the caller's box stays as it
    // was.
    SDL_Rect area = box ? *box : target->clip_rect;
    const int result = SDL_FillRect(target, &area, colour);
    markCorners(target, area.x, area.y, area.x + area.w - 1, area.y + area.h - 1);
    return result;
}

int screenBox(SDL_Surface* target, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    const int result = boxRGBA(target, x1, y1, x2, y2, r, g, b, a);
    markCorners(target, x1, y1, x2, y2);
    return result;
}

int screenHline(SDL_Surface* target, Sint16 x1, Sint16 x2, Sint16 y, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    const int result = hlineRGBA(target, x1, x2, y, r, g, b, a);
    markCorners(target, x1, y, x2, y);
    return result;
}

int screenVline(SDL_Surface* target, Sint16 x, Sint16 y1, Sint16 y2, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    const int result = vlineRGBA(target, x, y1, y2, r, g, b, a);
    markCorners(target, x, y1, x, y2);
    return result;
}

int screenFilledCircle(SDL_Surface* target, Sint16 x, Sint16 y, Sint16 radius, Uint32 colour) {
    const int result = filledCircleColor(target, x, y, radius, colour);
    markCorners(target, x - radius, y - radius, x + radius, y + radius);
    return result;
}

void screenCopy(SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target, int x, int y) {
    copySurfaceRect(source, from, target, x, y);
    markScreenDrawn(target, x, y, from.w, from.h);
}

ClippedDrawing::ClippedDrawing(SDL_Surface* target, SDL_Rect box) : target_(target) { SDL_SetClipRect(target, &box); }

ClippedDrawing::~ClippedDrawing() {
    // Read before the reset below, which widens the clip to the whole surface; an earlier clip is
    // not restored.
    const SDL_Rect drawn = target_->clip_rect;
    SDL_SetClipRect(target_, nullptr);
    markScreenDrawn(target_, drawn.x, drawn.y, drawn.w, drawn.h);
}
