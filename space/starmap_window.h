// The starmap window over the main view: the whole galaxy, scanning and targeting.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "galaxy/star_map.h"

struct FontSet;

// Start-up, once: makes the cursors (the crosshair is set), the close button, the start target.
void initStarmapWindow(FontSet* fonts);
// game.starmapOpen; the keyboard asks it before it gives an arrow key to the map.
int32_t isStarmapOpen();
void starmapMouseMotion(int pointerX, int pointerY);  // every mouse motion, open or not
void starmapMouseDown();                              // mouse down while open
void starmapMouseUp(int pointerX, int pointerY);      // mouse up while open
// The arrow keys while open; the target stays on the map.
void moveTargetUp();
void moveTargetDown();
void moveTargetLeft();
void moveTargetRight();
// Every frame while open; a click on " X " closes the window (game.starmapOpen = 0).
void drawStarmapWindow(SDL_Surface* target, StarGrid& grid, int shipCellX, int shipCellY, int topSpeed);
// Map positions (column, row from the top) of the scanned and targeted cells.
void getScanCell(int32_t* column, int32_t* row);
void getTargetCell(int32_t* column, int32_t* row);
void setTargetCell(int32_t column, int32_t row);

// The trip from the ship's galaxy cell to the targeted map position.
struct StarmapCourse {
    double distance;       // cells (SU)
    double fuel;           // CU at top speed; 0 when fuelKnown is 0
    int32_t fuelKnown;     // 0 when the top speed is 0 or below
    char distanceText[32]; // "%.2f SU"
    char fuelText[32];     // "%.2f CU", or "---" without a top speed
};
StarmapCourse starmapCourse(int shipCellX, int shipCellY, int targetColumn, int targetRow, int topSpeed);
