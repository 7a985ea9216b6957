// The ship configuration window: the large picture with the component marks.
#pragma once
#include <SDL.h>

#include <cstdint>

struct FontSet;
struct HotSpot;
struct PlayerShip;

void initShipConfigWindow(FontSet* fonts);
void loadLargeShipImage(PlayerShip* ship);
void shipConfigMouseMotion(int pointerX, int pointerY);  // every mouse motion
void shipConfigMouseDown();                              // mouse down while open
void shipConfigMouseUp();                                // mouse up while open
HotSpot* findHotSpot(HotSpot* list, int x, int y);
void drawShipConfigWindow(SDL_Surface* target);
int32_t getSelectedComponent();
void wrapText(SDL_Surface* target, const char* text, int width, int x, int y);
