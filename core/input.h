// Keyboard and mouse: routes the one event of each frame and performs the crew orders.
#pragma once
#include <SDL.h>

#include <cstdint>

void dispatchEvent(const SDL_Event& event);
// `mods` are the modifiers the key event carries.
void onKeyDown(SDLKey key, SDLMod mods);
void onKeyUp(SDLKey key);
void onCommand();
// Shows a menu with no order engaged, the highlight on the item under the pointer.
void openMenu(int32_t menu);
// Once nothing holds the highlight (helm, scan, site, lander) it goes to the item under the pointer.
void highlightItemUnderPointer();
