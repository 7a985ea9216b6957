// The ship file: any bytes fill the ship record without leaving its fields.
#include "core/game_state.h"
#include "fuzzing/fuzz_support.h"
#include "ship/player_ship.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeFuzzFile("Ships/Fuzzed.txt", data, size);
    static PlayerShip ship;
    static ShipImages images;
    releaseShip(ship);
    loadPlayerShip(&images, &ship, "Fuzzed");
    fuzzCheck(ship.hardPoints >= 0 && ship.hardPoints <= kMaxHardPoints, "hard points 0..10");
    fuzzCheck(terminatedField(ship.shipClass, sizeof ship.shipClass), "ship class terminated");
    fuzzCheck(terminatedField(ship.shipType, sizeof ship.shipType), "ship type terminated");
    return 0;
}
