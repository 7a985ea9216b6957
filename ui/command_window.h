// The command window: one crew menu at a time, a highlighted item and its latch.
#pragma once
#include <SDL.h>

#include <cstdint>

struct FontSet;

enum MenuIndex {
    MenuBridge, MenuCaptain, MenuCaptainSurface, MenuScience, MenuNavigator, MenuTactical,
    MenuTacticalShielded, MenuTacticalArmed, MenuTacticalShieldedArmed, MenuEngineering,
    MenuCommunication, MenuLanding, MenuCount
};

constexpr int kMenuSlots = 6;
constexpr int kNoItemBand = 6;

void initCommandWindow(FontSet* fonts);
int32_t getCurrentMenu();
void setCurrentMenu(int32_t menu);
int32_t getHighlightedItem();
void setHighlightedItem(int32_t item);
int32_t isItemEngaged();
void toggleItemEngaged();
// Releases the latch whatever its state: an order done, a menu opened.
void clearItemEngaged();
int32_t menuItemCount(int32_t menu);
const char* menuItemText(int32_t menu, int32_t item);
// Every mouse motion over the window while nothing holds the highlight.
void hoverCommandWindow(int mouseX, int mouseY, SDL_Surface* target);
// Puts the highlight on the band under the mouse (none outside the items) without drawing.
void highlightBandAt(int mouseX, int mouseY);
void drawCommandWindow(SDL_Surface* target);
// True when menu `menu`, item `item` is the highlighted item and engaged.
bool isEngaged(int32_t menu, int32_t item);
