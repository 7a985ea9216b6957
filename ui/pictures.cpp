#include "ui/pictures.h"

#include <SDL_rotozoom.h>

SDL_Surface* turnedPicture(SDL_Surface* source, double angle, double zoom, int smooth, Black black) {
    SDL_Surface* picture = rotozoomSurface(source, angle, zoom, smooth);
    if (!picture) return nullptr;
    SDL_SetAlpha(picture, 0, SDL_ALPHA_OPAQUE);
    SDL_SetColorKey(picture, black == Black::Transparent ? SDL_SRCCOLORKEY : 0, 0);
    return picture;
}

void blitTurnedAbout(SDL_Surface* turned, const SDL_Surface* unturned, SDL_Surface* target, int left, int top) {
    if (!turned || !unturned) return;
    SDL_Rect place = {static_cast<Sint16>(left + unturned->w / 2 - turned->w / 2),
                      static_cast<Sint16>(top + unturned->h / 2 - turned->h / 2), 0, 0};
    SDL_BlitSurface(turned, nullptr, target, &place);
}
