#include "ui/pictures.h"

#include <SDL_rotozoom.h>

SDL_Surface* turnedPicture(SDL_Surface* source, double angle, double zoom, int smooth, Black black) {
    SDL_Surface* picture = rotozoomSurface(source, angle, zoom, smooth);
    if (!picture) return nullptr;
    SDL_SetAlpha(picture, 0, SDL_ALPHA_OPAQUE);
    SDL_SetColorKey(picture, black == Black::Transparent ? SDL_SRCCOLORKEY : 0, 0);
    return picture;
}
