#include "core/game_state.h"

#include <cmath>
#include <new>

namespace {

// The record is built by makeGameState at start-up, not as a global during
// static initialisation: its galaxy grid alone is 250,000 cells, and before
// start-up installs the out-of-memory handler a failed allocation ends in the
// C++ runtime's abort. A union member has no constructor of its own to run.
union GameStorage {
    GameStorage() {}
    ~GameStorage() {}  // the process ends through exit; the record is never taken down
    GameState state;
} storage;

}  // namespace

GameState& game = storage.state;

void makeGameState() { new (&storage.state) GameState(); }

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
