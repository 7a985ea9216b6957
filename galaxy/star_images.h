// The pictures of the ten star classes, at full and at half size.
#pragma once
#include <SDL.h>

// Second half of loadStarMap: loads the ten pictures from Stars/ and halves them,
// both sizes keyed black. A missing picture is named in the debug console and
// leaves that class without an image (null: nothing is drawn for it).
void loadStarImages();
// Full size (flight view); a null text logs "starclass is NULL" and gives "M";
// a text that is no class gives "Black Hole".
SDL_Surface* starImage(const char* starClass);
// Half size (solar system view), with the same choice.
SDL_Surface* starImageSmall(const char* starClass);
