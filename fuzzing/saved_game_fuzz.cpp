// NewGame.sav: any bytes, beside valid ship and component files, load or are
// refused cleanly, and then the component files it names are read as start-up
// reads them. Every run starts from the state start-up has: nothing placed.
#include <cstring>

#include "core/game_state.h"
#include "core/saved_game.h"
#include "fuzzing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool prepared = (writeFuzzShips(), true);
    (void)prepared;
    writeFuzzFile("NewGame.sav", data, size);
    resetSavedGameState();
    if (loadSavedGame("NewGame.sav")) {
        PlayerShip& ship = game.playerShip;
        fuzzCheck(game.galaxyX >= kGalaxyOffset && game.galaxyX <= kLastCellPosition, "galaxy x inside the grid");
        fuzzCheck(game.galaxyY >= kGalaxyOffset && game.galaxyY <= kLastCellPosition, "galaxy y inside the grid");
        fuzzCheck(game.flightMode >= Interstellar && game.flightMode <= OnSurface, "a known flight mode");
        fuzzCheck(ship.hardPoints >= 0 && ship.hardPoints <= kMaxHardPoints, "hard points 0..10");
        fuzzCheck(terminatedField(ship.shipName, sizeof ship.shipName), "ship name terminated");
        loadEngine(&ship);
        loadShield(&ship);
        loadPowerPlant(&ship);
        loadWeapons(&ship);
    }
    return 0;
}
