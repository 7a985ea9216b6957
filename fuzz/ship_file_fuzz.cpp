// The ship file: any bytes fill the ship record without leaving its fields.
#include "core/game_state.h"
#include "fuzz/fuzz_support.h"
#include "ship/player_ship.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeFuzzFile("Ships/Fuzzed.txt", data, size);
    static PlayerShip ship;
    static ShipImages images;
    ship = PlayerShip{};
    loadPlayerShip(&images, &ship, "Fuzzed");
    return 0;
}
