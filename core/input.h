// Keyboard and mouse: routes the one event of each frame and performs the crew orders.
#pragma once
#include <SDL.h>

void dispatchEvent(const SDL_Event& event);
void onKeyDown(SDLKey key);
void onKeyUp(SDLKey key);
void onCommand();
