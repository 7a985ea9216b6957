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
void updateButtonHover(int mouseX, int mouseY, Button* b);  // every mouse motion
void pressButton(Button* b);                                // mouse down in the open window
void releaseButton(Button* b);                              // mouse up in the open window
int32_t takeButtonClick(Button* b);                         // once per draw; clears the click
void drawButton(SDL_Surface* target, Button* b, FontSet* fonts);
