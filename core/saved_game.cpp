#include "core/saved_game.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/data_file.h"
#include "core/game_state.h"
#include "core/text_log.h"

namespace {

constexpr int kGalaxyCells = 500;
constexpr float kRoverHoldCu = 50.0f;
// System cells are not bounded by the format; this only keeps value * 50 inside int32.
constexpr int kMaxSystemCell = INT32_MAX / kUnitsPerCell;

// The fields of the file in their order; the weapon field takes hardPoints lines.
enum SavedField {
    ShipFile, ShipName, GalaxyCellX, GalaxyCellY, SystemCellX, SystemCellY, Lane, Mode,
    EngineName, ShieldName, PowerPlantName, WeaponNames, ShipHoldLine, RoverHoldLine, Done
};

// What each field is called when the file ends before it.
const char* const kFieldNames[] = {"ship file name", "ship name", "galaxy cell x", "galaxy cell y",
                                   "system cell x", "system cell y", "orbital lane", "flight mode"};
// The game cannot be placed without its galaxy cell and flight mode, nor flown
// without its ship; a file that ends before any of them is refused.
constexpr int kRequiredFields = Mode + 1;
static_assert(sizeof kFieldNames / sizeof kFieldNames[0] == kRequiredFields, "a name for every required field");

// Splits a hold line into at most 22 amounts (the rest of the line is ignored)
// and returns their sum.
float readHold(const char* line, float* hold) {
    char work[kMaxLineLength + 1];
    copyText(work, sizeof work, line);
    char* tokens[kHoldMinerals];
    int count = splitTokens(work, tokens, kHoldMinerals);
    float sum = 0;
    for (int n = 0; n < count; n++) {
        hold[n] = static_cast<float>(readDouble(tokens[n]));
        sum += hold[n];
    }
    return sum;
}

// A component or weapon name becomes part of a path; an empty one only means
// nothing is fitted there (its loader then notes the missing file).
bool acceptComponentName(const char* fileName, const char* what, const char* name) {
    if (name[0] == '\0' || isSafeFileName(name)) return true;
    fprintf(stderr, "Deep Survey cannot start: %s names the %s \"%s\", which is not a plain file name.\n",
            fileName, what, name);
    return false;
}

bool readGalaxyCell(const char* fileName, const char* line, int32_t* position) {
    int cell = readInt(line);
    if (cell < 0 || cell >= kGalaxyCells) {
        // Quoted as written: a number past the int range would read as its limit.
        fprintf(stderr, "Deep Survey cannot start: %s puts the ship in galaxy cell %s, outside 0..%d.\n", fileName,
                line, kGalaxyCells - 1);
        return false;
    }
    *position = cell * kUnitsPerCell + kGalaxyOffset;
    return true;
}

int32_t systemPosition(const char* line) {
    int cell = readInt(line);
    if (cell > kMaxSystemCell) cell = kMaxSystemCell;
    if (cell < -kMaxSystemCell) cell = -kMaxSystemCell;
    return cell * kUnitsPerCell;
}

void setStartingValues(PlayerShip& ship) {
    ship.engine.engineClass = 10;
    ship.powerPlant.powerClass = 10;
    ship.shield.shieldClass = 10;
    ship.shield.maxStrength = 999;  // the shield class 10 times 99.9
    ship.armorClass = 10;
    ship.armorMax = 999;
    ship.fuel = 999;
    ship.hull = 70;
    ship.armor = 500;
    ship.shield.strength = 220;
}

}  // namespace

bool loadSavedGame(const char* fileName) {
    DataFile* file = openDataFile(fileName, kMaxDataFileBytes);
    if (!file) {
        fprintf(stderr, "Deep Survey cannot start: the saved game %s %s.\n", fileName, dataFileRefusal());
        return false;
    }
    snprintf(game.messageText, sizeof game.messageText, "Loading: %s", fileName);
    logDebug(game.messageText);

    PlayerShip& ship = game.playerShip;
    char line[kMaxLineLength + 1];
    int field = ShipFile;
    int weapon = 0;
    bool ok = true;
    while (ok && field != Done && readDataLine(file, line)) {
        switch (field) {
        case ShipFile:
            if (!isSafeFileName(line)) {
                fprintf(stderr, "Deep Survey cannot start: %s names the ship \"%s\", which is not a plain file name.\n",
                        fileName, line);
                ok = false;
            } else {
                ok = loadPlayerShip(&game.shipImages, &ship, line);
            }
            break;
        case ShipName: copyText(ship.shipName, sizeof ship.shipName, line); break;
        case GalaxyCellX: ok = readGalaxyCell(fileName, line, &game.galaxyX); break;
        case GalaxyCellY: ok = readGalaxyCell(fileName, line, &game.galaxyY); break;
        case SystemCellX: game.systemX = systemPosition(line); break;
        case SystemCellY: game.systemY = systemPosition(line); break;
        case Lane: game.currentPlanet = readInt(line); break;
        case Mode:
            game.flightMode = readInt(line);
            if (game.flightMode < Interstellar || game.flightMode > OnSurface) {
                snprintf(game.messageText, sizeof game.messageText,
                         "Saved flight mode %d is unknown; starting in interstellar flight", game.flightMode);
                logDebug(game.messageText);
                game.flightMode = Interstellar;
            }
            break;
        case EngineName:
            ok = acceptComponentName(fileName, "engine", line);
            copyText(ship.engine.name, sizeof ship.engine.name, line);
            break;
        case ShieldName:
            ok = acceptComponentName(fileName, "shield", line);
            copyText(ship.shield.name, sizeof ship.shield.name, line);
            break;
        case PowerPlantName:
            ok = acceptComponentName(fileName, "power plant", line);
            copyText(ship.powerPlant.name, sizeof ship.powerPlant.name, line);
            // A ship without hard points has no weapon lines: the holds follow at once.
            if (ship.hardPoints <= 0) field = WeaponNames;
            break;
        case WeaponNames:
            ok = acceptComponentName(fileName, "weapon", line);
            copyText(ship.mounts[weapon].weaponName, sizeof ship.mounts[weapon].weaponName, line);
            weapon++;
            if (weapon < ship.hardPoints && weapon < kMaxHardPoints) continue;
            break;
        case ShipHoldLine: ship.cargoFree = ship.cargoCapacity - readHold(line, ship.shipHold); break;
        case RoverHoldLine:
            ship.roverFree = kRoverHoldCu - readHold(line, ship.roverHold);
            setStartingValues(ship);
            break;
        default: break;
        }
        field++;
    }
    if (!closeDataFile(file) && ok) {
        fprintf(stderr, "Deep Survey cannot start: the saved game %s %s.\n", fileName, dataFileRefusal());
        return false;
    }
    if (ok && field < kRequiredFields) {
        fprintf(stderr, "Deep Survey cannot start: the saved game %s ends before its %s; it must name at least the "
                "ship, its place in the galaxy and its flight mode.\n", fileName, kFieldNames[field]);
        return false;
    }
    return ok;
}
