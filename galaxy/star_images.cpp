// Stub: replaced by the star images module.
#include "galaxy/star_images.h"
void loadStarImages() {}
SDL_Surface* starImage(const char*) { return nullptr; }
SDL_Surface* starImageSmall(const char*) { return nullptr; }
