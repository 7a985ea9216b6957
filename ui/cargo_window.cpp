// Stub: replaced by the cargo window module.
#include "ui/cargo_window.h"
void initCargoWindow(FontSet*, PlayerShip*) {}
void clearCargoSelection() {}
void clearArrowHover() {}
void hoverCargoWindow(int, int) {}
void pressCargoWindow() {}
void releaseCargoWindow() {}
void drawCargoList(SDL_Surface*) {}
void drawShipHoldColumn(SDL_Surface*) {}
void drawRoverHoldColumn(SDL_Surface*) {}
