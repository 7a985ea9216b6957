// The engine, shield, power plant and weapon files: any bytes, each reader.
#include <cstring>

#include "fuzzing/fuzz_support.h"
#include "ship/player_ship.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const folders[] = {"Engines", "Shields", "PowerPlants", "Weapons"};
    for (const char* folder : folders) writeFuzzFile(std::string(folder) + "/Fuzzed.txt", data, size);
    static PlayerShip ship;
    releaseShip(ship);
    strcpy(ship.engine.name, "Fuzzed");
    strcpy(ship.shield.name, "Fuzzed");
    strcpy(ship.powerPlant.name, "Fuzzed");
    ship.hardPoints = 1;  // one weapon file is enough: the mounts are read alike
    strcpy(ship.mounts[0].weaponName, "Fuzzed");
    loadEngine(&ship);
    loadShield(&ship);
    loadPowerPlant(&ship);
    loadWeapons(&ship);
    fuzzCheck(terminatedField(ship.mounts[0].weaponType, sizeof ship.mounts[0].weaponType), "weapon type terminated");
    return 0;
}
