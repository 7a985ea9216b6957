// The cargo window: both holds by mineral, selection arrows and jettison.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>

struct FontSet;
struct PlayerShip;

enum CargoColumn { ShipColumn = 0, RoverColumn = 1, CargoColumnCount };
enum CargoArrow { ShipUpArrow, ShipDownArrow, RoverUpArrow, RoverDownArrow, CargoArrowCount };

// Start-up, once, before the ship configuration window's init.
void initCargoWindow(FontSet* fonts, PlayerShip* ship);
void clearCargoSelection();
void clearArrowHover();
void hoverCargoWindow(int mouseX, int mouseY);  // every mouse motion, open or not
void pressCargoWindow();                        // mouse down while open
void releaseCargoWindow();                      // mouse up while open
// Every frame while the window is open, in this order.
void drawCargoList(SDL_Surface* screen);
void drawShipHoldColumn(SDL_Surface* screen);
void drawRoverHoldColumn(SDL_Surface* screen);

// The close button's action: the selection is dropped and the window closes.
void closeCargoWindow();
// A Jettison button's action: the selection leaves the column's hold and its free space is recomputed.
void jettisonSelection(CargoColumn column);
float getSelectedAmount(CargoColumn column, int mineral);
int32_t isArrowHovered(CargoArrow arrow, int mineral);
// A hold amount after the column's slash: "/%.2f CU", "/ %.2f CU" or "/  %.2f CU" by size.
void formatHoldAmount(char* out, size_t size, float amount);
