// The cargo window: both holds by mineral, selection arrows and jettison.
#pragma once
#include <SDL.h>

struct FontSet;
struct PlayerShip;

void initCargoWindow(FontSet* fonts, PlayerShip* ship);
void clearCargoSelection();
void clearArrowHover();
void hoverCargoWindow(int mouseX, int mouseY);  // every mouse motion
void pressCargoWindow();                        // mouse down while open
void releaseCargoWindow();                      // mouse up while open
void drawCargoList(SDL_Surface* screen);
void drawShipHoldColumn(SDL_Surface* screen);
void drawRoverHoldColumn(SDL_Surface* screen);
