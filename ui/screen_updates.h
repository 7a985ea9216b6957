// What of the window surface was drawn since it was last presented, and the
// presents themselves. Every drawing operation that puts pixels on the window
// marks the rectangle it drew; the frame presents the union of the marks once,
// or nothing when nothing was drawn.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <tuple>

constexpr int kMaxScreenUpdates = 24;  // more rectangles than this in a frame present the whole screen

// Tests only, the plain reference: off, every shortcut is: no watch keeps its
// area, no two looks are alike, no view keeps a layer, and every frame presents
// the whole screen. Every view then draws whole each frame. On in play.
void setScreenShortcuts(bool on);
bool screenShortcuts();

// A drawing operation drew on (x, y, width, height) of `surface`; noted only when
// `surface` is the window surface (SDL_GetVideoSurface) or shares its pixels (a
// ScreenPart), clipped to the window. Called by the drawing operations
// (ui/screen_draw, the fonts, the screen parts), not by the views.
void markScreenDrawn(const SDL_Surface* surface, int x, int y, int width, int height);
// The whole of `surface`, when it is the window surface.
void markScreenDrawn(const SDL_Surface* surface);
// An overlay drawn over the views, last in the frame, each frame it is open (the
// consoles): presented like any drawing, but it touches only the watches of other
// overlays. What lies under it is the overlay's to cover while it is open, and
// its closing redraws the whole screen.
void markOverlayDrawn(const SDL_Surface* surface, int x, int y, int width, int height);
// Where a blit onto `surface` landed: the rectangle SDL_BlitSurface leaves in its destination.
inline void markScreenBlit(const SDL_Surface* surface, const SDL_Rect& placed) {
    markScreenDrawn(surface, placed.x, placed.y, placed.w, placed.h);
}

// The frame's present: the marked rectangles with SDL_UpdateRects, the whole
// screen with SDL_Flip (full screen) or SDL_UpdateRect when it was all drawn,
// nothing when nothing was. Forgets the marks.
void presentDrawnScreen(SDL_Surface* screen, int32_t fullScreen);
// The whole screen at once, whatever was marked (the loading console); forgets the marks.
void presentWholeScreen(SDL_Surface* screen, bool flip);

// An area of the window that a view keeps as it left it between frames, so that
// it may draw only what changed. Any mark over the area, by anyone, sets
// `touched`; the view clears it after its own drawing.
struct ScreenWatch {
    SDL_Rect area{};
    bool touched = true;     // the area may not show what its view last drew
    SDL_Rect touchedBox{};   // while touched by marks since keptScreenArea: the box of their parts inside the area
    bool watching = false;   // registered with watchScreenArea
    bool overlay = false;    // an overlay's own area: overlays' marks touch it too
};
// Registers (once) or moves a watch; it is touched (all of its area) until its view next clears it.
void watchScreenArea(ScreenWatch* watch, int x, int y, int width, int height);
// Whether the area still shows what its view drew when it last called keptScreenArea;
// never with the shortcuts off, nor after the window surface was replaced.
bool screenAreaKept(const ScreenWatch& watch);
// After the view's own drawing of the frame: from now on, a mark over the area touches it.
inline void keptScreenArea(ScreenWatch* watch) {
    watch->touched = false;
    watch->touchedBox = SDL_Rect{0, 0, 0, 0};
}

// What a view shows is a look: a record of every value its drawing reads, with a
// `tied()` that lists them all in one std::tie, so that a field left out of the
// comparison stands out beside the fields. Two looks are the same drawing only
// with the shortcuts on.
template <typename Look>
bool sameLook(const Look& a, const Look& b) {
    return screenShortcuts() && a.tied() == b.tied();
}

// Tests only: at every present, each pixel of the window that changed since the
// last present must lie inside what is presented; the first that does not, of
// each present, goes to `hook` (x, y). Null turns the audit off; a new hook, or
// a new window surface, takes the screen as it stands as the last present.
using AuditHook = void (*)(int x, int y);
void setPresentAudit(AuditHook hook);

// Tests only: called with every present, the rectangles it showed (a whole-screen
// present as one rectangle of the screen's size). Null in play.
using PresentHook = void (*)(SDL_Surface* screen, const SDL_Rect* rects, int count);
void setPresentHook(PresentHook hook);
