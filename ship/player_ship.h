// The player's ship: the record, its components and the turned ship and rover
// pictures, loaded once at start-up from the ship file and the component files.
#pragma once
#include <SDL.h>

#include <cstdint>

constexpr int kMaxHardPoints = 10;
constexpr int kHoldMinerals = 22;
constexpr int kShipImageCount = 72;  // 5-degree steps; the rover's follow at 72

struct HotSpot {
    int32_t x, y;     // pixels from the large picture's top-left corner
    HotSpot* next;
};

struct ShipEngine {
    char name[100];      // engine file name, from the saved game
    char* description;   // heap text
    int32_t engineClass; // also the maximum warp
    int32_t warp;        // speed / speedStep, set every frame
};

struct ShipShield {
    char name[100];
    char* description;
    int32_t shieldClass;
    int32_t maxStrength;
    int32_t strength;
};

struct ShipPowerPlant {
    char name[100];
    char* description;
    int32_t powerClass;  // shield charge per frame
};

struct HardPoint {
    HotSpot* hotSpots;
    char weaponName[100];
    char weaponType[100];
    char* description;
    int32_t energyOutput;
};

struct PlayerShip {
    char shipClass[100];
    char shipType[100];
    char shipName[100];
    char* description;
    ShipEngine engine;
    ShipShield shield;
    ShipPowerPlant powerPlant;
    HardPoint mounts[kMaxHardPoints];
    int32_t armorClass;
    int32_t armorMax;
    int32_t armor;
    int32_t hullMax;
    int32_t hull;
    int32_t fuel;
    int32_t cargoHolds;      // 50 CU each
    int32_t hardPoints;      // mounts in use, 0..10
    int32_t shieldsOnline;   // 0/1
    int32_t weaponsOnline;   // 0/1
    float roverFuel;         // percent; 0 and never changed
    float roverFree;         // CU free in the rover's 50 CU hold
    float cargoCapacity;     // CU
    float cargoFree;         // CU
    float shipHold[kHoldMinerals];   // CU by mineral index
    float roverHold[kHoldMinerals];  // CU by mineral index
    HotSpot* engineHotSpots;
    HotSpot* shieldHotSpots;
    HotSpot* powerPlantHotSpots;
};

// 0..71 the ship turned counter-clockwise by k * 5 degrees, 72..143 the rover.
struct ShipImages {
    SDL_Surface* images[2 * kShipImageCount];
};

// Called by the saved-game loader with its first line. Returns false when the
// ship file cannot be opened or is refused at a line that does not fit (words in
// a number or a point list, cargo holds below 0, hard points outside 0..10, a
// ship class that would leave the Ships folder) or for ending before its
// description; the reason is then on standard error and start-up stops the
// game. A missing picture leaves its 72 entries null and is named in the debug console.
bool loadPlayerShip(ShipImages* images, PlayerShip* ship, const char* shipFileName);
// Start-up, in this order, after the saved game. A file that cannot be opened or
// read is named in the debug console and leaves its component as it was. False,
// the reason on standard error, when a file is refused for what it holds: words
// in its class or energy output, or an end before its description.
bool loadEngine(PlayerShip* ship);
bool loadShield(PlayerShip* ship);
bool loadPowerPlant(PlayerShip* ship);
bool loadWeapons(PlayerShip* ship);
