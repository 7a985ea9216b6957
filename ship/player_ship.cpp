// Stub: replaced by the ship files module.
#include "ship/player_ship.h"
bool loadPlayerShip(ShipImages*, PlayerShip*, const char*) { return true; }
void loadEngine(PlayerShip*) {}
void loadShield(PlayerShip*) {}
void loadPowerPlant(PlayerShip*) {}
void loadWeapons(PlayerShip*) {}
