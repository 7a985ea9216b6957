// The pictures of the ten star classes, at full and at half size.
#pragma once
#include <SDL.h>

// Second half of loadStarMap: loads the ten pictures from Stars/ and halves them.
void loadStarImages();
// Full size (flight view); a null text logs "starclass is NULL" and gives "M".
SDL_Surface* starImage(const char* starClass);
// Half size (solar system view).
SDL_Surface* starImageSmall(const char* starClass);
