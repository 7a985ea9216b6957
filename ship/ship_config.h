// The ship configuration window: the large picture with the component marks,
// the selected component's panel and the close button shared with the cargo window.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Button;
struct FontSet;
struct HotSpot;
struct PlayerShip;

// Start-up, once: stores the fonts and sets up the close button.
void initShipConfigWindow(FontSet* fonts);
// Start-up, once, after the ship files: the ship shown and its "<shipClass>_large.bmp".
void loadLargeShipImage(PlayerShip* ship);
void shipConfigMouseMotion(int pointerX, int pointerY);  // every mouse motion, open or not
void shipConfigMouseDown();                              // mouse down while open
void shipConfigMouseUp();                                // mouse up while open: selects
// The first point of the list within 10 pixels of the screen position (x, y), or null.
HotSpot* findHotSpot(HotSpot* list, int x, int y);
// Every frame while the window is open.
void drawShipConfigWindow(SDL_Surface* target);
// 0 the ship, 1 engine, 2 shield, 3 power plant, 4..13 weapon mounts 0..9.
int32_t getSelectedComponent();
// The large picture, or null when it could not be loaded.
SDL_Surface* getLargeShipImage();
// The " X " button of this window and of the cargo window: one record for both.
Button* sharedCloseButton();

// Prints `text` word-wrapped into the column at (x, y), `width` pixels wide, in
// Font12White, one Font14White line height per line.
void wrapText(SDL_Surface* target, const char* text, int width, int x, int y);
// The lines wrapText prints, for a given text-measuring function. Each line
// keeps the space after its last word; a word wider than the column gets a line
// of its own.
std::vector<std::string> wrapLines(const char* text, int width, const std::function<int(const char*)>& measure);
