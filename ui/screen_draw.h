// The drawing operations the game makes on the window: each is the SDL or SDL_gfx
// call it is named after, with the same arguments and the same pixels, and it
// marks what it drew when its surface is the window or shares the window's
// pixels (a ScreenPart). Views draw through these and never mark by hand.
#pragma once
#include <SDL.h>

// SDL_BlitSurface; marks where the blit landed.
int screenBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* place);
// SDL_FillRect; a null box is the whole clip rectangle.
int screenFill(SDL_Surface* target, SDL_Rect* box, Uint32 colour);
// boxRGBA, hlineRGBA, vlineRGBA, filledCircleColor: corners and ends inclusive.
int screenBox(SDL_Surface* target, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
int screenHline(SDL_Surface* target, Sint16 x1, Sint16 x2, Sint16 y, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
int screenVline(SDL_Surface* target, Sint16 x, Sint16 y1, Sint16 y2, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
int screenFilledCircle(SDL_Surface* target, Sint16 x, Sint16 y, Sint16 radius, Uint32 colour);

// copySurfaceRect of ui/screen_part (the rectangle `from` of an opaque source to
// (x, y)); marks the rectangle it covered.
void screenCopy(SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target, int x, int y);

// Drawing kept inside `box` of the target while the object lives: the box is the
// target's clip rectangle, and all of it (as clipped) is marked drawn at the end.
// For drawing whose extent only the clip knows (a mended part of a layer).
class ClippedDrawing {
public:
    ClippedDrawing(SDL_Surface* target, SDL_Rect box);
    ~ClippedDrawing();
    ClippedDrawing(const ClippedDrawing&) = delete;
    ClippedDrawing& operator=(const ClippedDrawing&) = delete;
    // The box as clipped to the target, in the target's coordinates.
    const SDL_Rect& box() const { return target_->clip_rect; }

private:
    SDL_Surface* target_;
};
