// The one global record that every module reads and writes.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "core/text_log.h"
#include "galaxy/minerals.h"
#include "galaxy/star_map.h"
#include "ship/player_ship.h"

struct FontSet;

enum FlightMode : int32_t { Interstellar = 0, InSystem = 1, InOrbit = 2, OnSurface = 3 };

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kScreenDepth = 32;
constexpr int kGalaxyOffset = 300;     // galaxy position of cell 0
constexpr int kUnitsPerCell = 50;      // position units in one cell
constexpr int kMaxGalaxyPosition = 25299;
constexpr int kLastCellPosition = 25250;  // the start of cell 499

struct GameState {
    SDL_Surface* screen;        // the 800 x 600 x 32 window surface
    int32_t fullScreen;         // 0/1; chooses SDL_Flip or SDL_UpdateRect
    int32_t flightMode;         // FlightMode
    int32_t galaxyX, galaxyY;   // units, 300..25299
    int32_t cellX, cellY;       // galaxy cell 0..499, every frame
    int32_t drawnCellX, drawnCellY;  // cell of the last interstellar draw
    int32_t systemX, systemY;   // units inside currentSystem
    int32_t speed;              // units per frame
    int32_t heading;            // degrees 0..355, steps of 5; 0 up, counter-clockwise
    int32_t speedStep = 2;      // interstellar acceleration and warp divisor
    double velocityX, velocityY;  // speed * sin / cos of heading, every frame
    double sinTable[360], cosTable[360];  // of i / 180 * 3.14
    StarSystem* currentSystem;  // the system the ship is in, was last in, or orbits in
    int32_t currentPlanet;      // lane 0..9 of the planet in orbit
    StarGrid starGrid;
    PlayerShip playerShip;
    ShipImages shipImages;
    MineralDeposit depositList;  // head of the deposits of the planet in orbit
    FontSet* fontSet;
    TextLog debugConsole;
    TextLog messageLog;
    char messageText[100];      // scratch for composing log lines
    int32_t frameRateShown = 1;
    int32_t framesCounted;      // since the figure was last drawn
    uint32_t frameRateTicks;    // SDL_GetTicks when the figure was last drawn
    int32_t upHeld, downHeld, leftHeld, rightHeld;
    int32_t mouseX, mouseY;     // last mouse-motion position
    int32_t maneuvering;        // helm on
    int32_t scanning;           // a sensor scan runs; no command hover
    int32_t descending;
    int32_t launching;
    int32_t siteMoved;          // redraw the surface map once
    int32_t cargoWindowOpen, starmapOpen, shipConfigOpen;
    int32_t cargoWindowDrawn, starmapDrawn, shipConfigDrawn;  // drawn last frame
    int32_t showShipStatus;     // status panel shows the ship instead of system or planet
};

extern GameState& game;

// Builds `game` with its initial values; once, before anything reads it (start-up
// after installing the out-of-memory handler, and the mains of tests, fuzz
// targets and benchmarks).
void makeGameState();

// Fills the two tables; entry 0 of the cosine table is 0.999999999.
void buildTrigTables(double* sinTable, double* cosTable);
// The planet on lane currentPlanet of currentSystem, or null.
Planet* orbitedPlanet();
