// Stub: replaced by the input module.
#include "core/input.h"
#include <cstdlib>
void dispatchEvent(const SDL_Event& event) { if (event.type == SDL_QUIT) exit(0); if (event.type == SDL_KEYDOWN) onKeyDown(event.key.keysym.sym); }
void onKeyDown(SDLKey key) { if (key == SDLK_ESCAPE) exit(0); }
void onKeyUp(SDLKey) {}
void onCommand() {}
