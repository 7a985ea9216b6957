// Keyboard and mouse: merges what arrives, routes the one event of each frame and
// performs the crew orders.
#pragma once
#include <SDL.h>

#include <cstdint>

// Start-up, once, right after SDL starts and before the window opens: installs
// SDL's event filter, which merges runs of mouse moves, drops the wheel and sees
// Escape and the close request as they arrive.
void initInputMerging();
// Escape or the close request has reached the filter, queued or not.
bool quitHasArrived();
// The frame loop, once a frame: the one event of the frame, false when none waits.
// Ends the game at once when Escape or the close request has arrived.
bool pollInputEvent(SDL_Event* event);

void dispatchEvent(const SDL_Event& event);
// `mods` are the modifiers the key event carries.
void onKeyDown(SDLKey key, SDLMod mods);
void onKeyUp(SDLKey key);
void onCommand();
// Shows a menu with no order engaged, the highlight on the item under the pointer.
void openMenu(int32_t menu);
// Once nothing holds the highlight (helm, scan, site, lander) it goes to the item under the pointer.
void highlightItemUnderPointer();
