// Drawing straight into a rectangle of the screen. The views were drawn into a
// fresh black surface that was then blitted and freed; a surface that shares the
// screen's own pixels gives the same picture without the copy, and clips just as
// the fresh surface did.
#pragma once
#include <SDL.h>

// One per view, kept from frame to frame.
struct ScreenPart {
    SDL_Surface* surface = nullptr;  // what the view draws into this frame
    bool shared = false;             // surface shares the target's pixels
    SDL_Surface* target = nullptr;   // where the part goes, and what the shared surface was made for
    void* targetPixels = nullptr;
    int x = 0, y = 0;
};

// A black width x height surface whose drawing ends up at (x, y) of `target`:
// the target's own pixels where it is a software 32-bit surface with the default
// masks and the rectangle lies inside it, else a fresh surface. With
// `clear` false a shared surface keeps what the target shows. Null when no
// surface could be made.
SDL_Surface* beginScreenPart(ScreenPart* part, SDL_Surface* target, int x, int y, int width, int height,
                             bool clear = true);
// Puts a fresh surface onto the target and frees it; a shared one is there already.
// Marks the part's rectangle of the window drawn.
void endScreenPart(ScreenPart* part);

// SDL_BlitSurface of a whole opaque surface to (x, y) of `target`, row by row
// with memcpy where both are software 32-bit surfaces of the same masks and the
// source lies inside the target: SDL 1.2's own copy loop takes 1.9 times as long.
// The caller marks the window's rectangle, as a view or as an overlay.
void copySurface(SDL_Surface* source, SDL_Surface* target, int x, int y);
// The same for the rectangle `from` of the source (inside it), to (x, y) of the target.
void copySurfaceRect(SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target, int x, int y);
