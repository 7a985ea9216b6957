// The upper right panel: the ship's status page, the wire-frame globe, the
// planet labels and the sensor scan; also owns the deck of orbital angles.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "galaxy/star_map.h"

struct FontSet;
struct PlayerShip;
struct ShipImages;

void initStatusWindow(ShipImages* images, FontSet* fonts, PlayerShip* ship);
void drawShipStatus(SDL_Surface* screen);
void drawStatusGlobe(SDL_Surface* screen);
void drawPlanetLabels(SDL_Surface* screen);
void drawPlanetScan(SDL_Surface* screen, int lane, Planet* planet);
void setScanProgress(int32_t value);
int32_t getScanProgress();
// The permutation of 0..359 dealt to planets by the solar system view.
const int32_t* getAngleDeck();
int32_t getShownShield();
void setShownShield(int32_t value);
