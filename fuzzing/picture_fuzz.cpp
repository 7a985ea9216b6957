// The picture path: any bytes as a BMP through SDL_image, then keyed, copied
// for turning, turned at a few angles as the ship and rover are, and blitted
// with black as the key. The bound here is small so that every run is quick;
// the checks are the same at the game's own bounds.
#include <SDL.h>
#include <SDL_rotozoom.h>

#include "fuzzing/fuzz_support.h"
#include "ui/pictures.h"

namespace {

constexpr int kFuzzPictureBound = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 80, 80, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_Surface* picture = loadPictureBytes(data, size, "fuzzed.bmp", kFuzzPictureBound, kFuzzPictureBound);
    if (!picture) return 0;
    fuzzCheck(picture->w >= 1 && picture->w <= kFuzzPictureBound, "width inside the bound");
    fuzzCheck(picture->h >= 1 && picture->h <= kFuzzPictureBound, "height inside the bound");
    SDL_SetColorKey(picture, SDL_SRCCOLORKEY, 0);
    SDL_Surface* source = turningCopy(picture);
    SDL_FreeSurface(picture);
    if (!source) return 0;
    for (int degrees : {0, 35, 90, 215}) {
        SDL_Surface* turned = turnedPicture(source, degrees, 1.0, SMOOTHING_OFF);
        if (!turned) continue;
        fuzzCheck(turned->w <= 2 * kFuzzPictureBound && turned->h <= 2 * kFuzzPictureBound, "a turned copy stays small");
        SDL_Rect at = {static_cast<Sint16>(-degrees % 7), 3, 0, 0};
        SDL_BlitSurface(turned, nullptr, target, &at);
        SDL_FreeSurface(turned);
    }
    SDL_FreeSurface(source);
    return 0;
}
