// The starmap window over the main view: the whole galaxy, scanning and targeting.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "galaxy/star_map.h"

struct FontSet;

void initStarmapWindow(FontSet* fonts);
int32_t isStarmapOpen();
void starmapMouseMotion(int pointerX, int pointerY);  // every mouse motion
void starmapMouseDown();                              // mouse down while open
void starmapMouseUp(int pointerX, int pointerY);      // mouse up while open
void moveTargetUp();
void moveTargetDown();
void moveTargetLeft();
void moveTargetRight();
void drawStarmapWindow(SDL_Surface* target, StarGrid& grid, int shipCellX, int shipCellY, int topSpeed);
// Map positions (column, row from the top) of the scanned and targeted cells.
void getScanCell(int32_t* column, int32_t* row);
void getTargetCell(int32_t* column, int32_t* row);
void setTargetCell(int32_t column, int32_t row);
