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
int32_t menuItemCount(int32_t menu);
const char* menuItemText(int32_t menu, int32_t item);
void hoverCommandWindow(int mouseX, int mouseY, SDL_Surface* target);
void drawCommandWindow(SDL_Surface* target);
// True when menu `menu`, item `item` is the highlighted item and engaged.
bool isEngaged(int32_t menu, int32_t item);
