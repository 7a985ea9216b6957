#include "core/game_state.h"

#include <cmath>

GameState game;

void buildTrigTables(double* sinTable, double* cosTable) {
    // 3.14, not pi: every direction and planet position in the game rests on it.
    for (int i = 0; i < 360; i++) {
        sinTable[i] = sin(i / 180.0 * 3.14);
        cosTable[i] = cos(i / 180.0 * 3.14);
    }
    cosTable[0] = 0.999999999;
}

Planet* orbitedPlanet() {
    if (!game.currentSystem || game.currentPlanet < 0 || game.currentPlanet >= kLaneCount) return nullptr;
    return game.currentSystem->planets[game.currentPlanet];
}
