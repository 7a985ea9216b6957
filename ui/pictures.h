// Turned and scaled copies of pictures, made once and blitted many times.
#pragma once
#include <SDL.h>

enum class Black { Transparent, Opaque };

// rotozoomSurface, blitted plainly: black is a colour key or drawn as it is.
// The copy SDL_gfx hands back carries per-pixel alpha (under which SDL ignores a
// colour key) and asks for run-length acceleration, whose SDL 1.2 encoder writes
// past the pixels of small 32-bit pictures; both are switched off. Null stays null.
SDL_Surface* turnedPicture(SDL_Surface* source, double angle, double zoom, int smooth,
                           Black black = Black::Transparent);

// Blits a turned copy of a picture so that its centre stays where the centre of
// the unturned picture is when that one's top-left corner is at (left, top);
// rotozoomSurface grows the copy with the angle. Null pictures are skipped.
void blitTurnedAbout(SDL_Surface* turned, const SDL_Surface* unturned, SDL_Surface* target, int left, int top);
