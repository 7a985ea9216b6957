// Stub: replaced by the buttons module.
#include "ui/button.h"
void initButton(Button*, int, int, int, int, const char*) {}
void updateButtonHover(int, int, Button*) {}
void pressButton(Button*) {}
void releaseButton(Button*) {}
int32_t takeButtonClick(Button*) { return 0; }
void drawButton(SDL_Surface*, Button*, FontSet*) {}
