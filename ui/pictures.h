// Pictures from the data folder, and turned and scaled copies of them made once
// and blitted many times.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>

enum class Black { Transparent, Opaque };

// Picture bounds, checked in a picture's header before it is decoded. Nothing
// the game draws can show more than its 800 x 600 window; the ship, the rover
// and the stars are drawn into the 510 x 510 main view (the ship and rover in
// 72 turned copies each, so a bound there is also a bound on their memory).
constexpr int kMaxPictureWidth = 800;
constexpr int kMaxPictureHeight = 600;
constexpr int kMaxViewPictureSize = 510;
// A BMP of 800 x 600 at 32 bits with the largest header and palette is under 2 MB.
constexpr long kMaxPictureBytes = 4L << 20;

// Loads a BMP picture with SDL_image. Refuses (null, with a debug line naming
// the path and the reason) a missing or irregular file, a file that is not a
// BMP, one wider than maxWidth or higher than maxHeight, and a failed decode.
SDL_Surface* loadPicture(const char* path, int maxWidth, int maxHeight);
// The same from bytes in memory; `name` names them in the debug line.
SDL_Surface* loadPictureBytes(const uint8_t* bytes, size_t size, const char* name, int maxWidth, int maxHeight);

// rotozoomSurface, blitted plainly: black is a colour key or drawn as it is.
// The copy SDL_gfx hands back carries per-pixel alpha (under which SDL ignores a
// colour key) and asks for run-length acceleration, whose SDL 1.2 encoder writes
// past the pixels of small 32-bit pictures; both are switched off. Null stays
// null, and so does a copy SDL_gfx could not make.
SDL_Surface* turnedPicture(SDL_Surface* source, double angle, double zoom, int smooth,
                           Black black = Black::Transparent);
// A 32-bit picture with per-pixel alpha as classic SDL 1.2 blends it over black
// (each colour times alpha / 256, rounded up), in a surface with no alpha
// channel keyed on black; freed into the result. The SDL2-backed libraries round
// a blend otherwise, so over black it now draws the same on every library.
// Null when it cannot be made or is null.
SDL_Surface* flattenedOnBlack(SDL_Surface* picture);
// The 32-bit copy SDL_gfx turns a picture of any other depth into before it
// turns it, made here once (and checked) instead of once for every turn; the
// turned copies come out pixel for pixel the same. Null when it cannot be made.
SDL_Surface* turningCopy(SDL_Surface* source);

// Blits a turned copy of a picture so that its centre stays where the centre of
// the unturned picture is when that one's top-left corner is at (left, top);
// rotozoomSurface grows the copy with the angle. Null pictures are skipped.
// Returns where the copy landed, as SDL_BlitSurface clipped it (empty when skipped).
SDL_Rect blitTurnedAbout(SDL_Surface* turned, const SDL_Surface* unturned, SDL_Surface* target, int left, int top);
