// Stub: replaced by the command window module.
#include "ui/command_window.h"
void initCommandWindow(FontSet*) {}
int32_t getCurrentMenu() { return 0; }
void setCurrentMenu(int32_t) {}
int32_t getHighlightedItem() { return 0; }
void setHighlightedItem(int32_t) {}
int32_t isItemEngaged() { return 0; }
void toggleItemEngaged() {}
int32_t menuItemCount(int32_t) { return 0; }
const char* menuItemText(int32_t, int32_t) { return " "; }
void hoverCommandWindow(int, int, SDL_Surface*) {}
void drawCommandWindow(SDL_Surface*) {}
bool isEngaged(int32_t, int32_t) { return false; }
