// A labelled button that hovers, presses and reports a click once.
#pragma once
#include <SDL.h>

#include <cstdint>

struct FontSet;

struct Button {
    int32_t width, height;  // pixels
    int32_t x, y;           // top-left, in the coordinates of the surface it is drawn on
    int32_t hover;          // mouse strictly inside
    int32_t pressed;        // a mouse button is down in the owning window
    int32_t clicked;        // released while hovered; cleared when taken
    int32_t dotPhase;       // 0..3, the edge the running dots move on
    int32_t dotAX, dotAY;
    int32_t dotBX, dotBY;
    char label[100];
};

void initButton(Button* b, int width, int height, int x, int y, const char* label);
// Every pixel drawButton may draw: the glow around the button and the running dots.
SDL_Rect buttonArea(const Button* b);
// Whether drawButton would draw `b` as it drew `shown`: same place, label, state and dots.
bool buttonLooksSame(const Button& b, const Button& shown);
void updateButtonHover(int mouseX, int mouseY, Button* b);  // every mouse motion
void pressButton(Button* b);                                // mouse down in the open window
void releaseButton(Button* b);                              // mouse up in the open window
int32_t takeButtonClick(Button* b);                         // once per draw; clears the click
void drawButton(SDL_Surface* target, Button* b, FontSet* fonts);
// A standing window's button, drawn again over the window's unchanging `layer` (in the
// window's coordinates) only when it looks different from `shown`, which then takes
// its look. Returns whether it was drawn; `box` gets its area in the window.
bool redrawChangedButton(SDL_Surface* window, SDL_Surface* layer, Button* b, Button* shown, FontSet* fonts,
                         SDL_Rect* box);
