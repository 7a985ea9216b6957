#include "core/saved_game.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/data_file.h"
#include "core/game_state.h"
#include "core/text_log.h"

namespace {

constexpr int kGalaxyCells = 500;
constexpr int kLanes = 10;
constexpr float kRoverHoldCu = 50.0f;
// System cells are not bounded by the format; this only keeps value * 50 inside int32.
constexpr int kMaxSystemCell = INT32_MAX / kUnitsPerCell;

// The fields before the weapon names, in their order in the file.
enum SavedField {
    ShipFile, ShipName, GalaxyCellX, GalaxyCellY, SystemCellX, SystemCellY, Lane, Mode,
    EngineName, ShieldName, PowerPlantName, HeadFieldCount
};

// What a field holds and how a refusal names it: text, a plain file name, or a
// number with the range the model gives it.
enum class FieldKind { Text, FileName, Number };
struct FieldRule {
    const char* name;
    FieldKind kind;
    int low, high;
};
// name, kind, range; by SavedField
const FieldRule kHeadFields[HeadFieldCount] = {
    {"the ship file name", FieldKind::FileName, 0, 0},
    {"the ship's name", FieldKind::Text, 0, 0},
    {"the ship's galaxy cell x", FieldKind::Number, 0, kGalaxyCells - 1},
    {"the ship's galaxy cell y", FieldKind::Number, 0, kGalaxyCells - 1},
    {"the ship's system cell x", FieldKind::Number, INT32_MIN, INT32_MAX},
    {"the ship's system cell y", FieldKind::Number, INT32_MIN, INT32_MAX},
    {"the orbital lane", FieldKind::Number, 0, kLanes - 1},
    {"the flight mode", FieldKind::Number, Interstellar, OnSurface},
    {"the engine's name", FieldKind::FileName, 0, 0},
    {"the shield's name", FieldKind::FileName, 0, 0},
    {"the power plant's name", FieldKind::FileName, 0, 0},
};

// Whether `line` fits the field; refuses the file at it otherwise. A component
// name may be empty (nothing is fitted there); the ship file name may not.
bool fitsField(DataFile* file, const FieldRule& rule, const char* line, bool mayBeEmpty) {
    switch (rule.kind) {
    case FieldKind::Text: return true;
    case FieldKind::FileName: {
        if ((mayBeEmpty && line[0] == '\0') || isSafeFileName(line)) return true;
        char expected[kLogLineLength + 32];  // a field name of a log line, and what the field holds
        snprintf(expected, sizeof expected, "%s (a plain file name)", rule.name);
        return refuseDataLine(file, expected, line);
    }
    case FieldKind::Number: return fitsNumberField(file, rule.name, line, rule.low, rule.high);
    }
    return true;
}

// A hold line: up to 22 amounts; words among them mean the lines have shifted.
bool fitsHold(DataFile* file, const char* what, const char* line) {
    char expected[kLogLineLength];
    snprintf(expected, sizeof expected, "%s (up to %d amounts)", what, kHoldMinerals);
    return fitsNumberList(file, expected, line, true);
}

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

// Closes a refused saved game and says why on standard error.
bool refuse(DataFile* file, const char* fileName) {
    closeDataFile(file);
    reportDataRefusal(fileName, "the saved game ");
    return false;
}

}  // namespace

bool loadSavedGame(const char* fileName) {
    DataFile* file = openDataFile(fileName, kMaxDataFileBytes);
    if (!file) {
        reportDataRefusal(fileName, "the saved game ");
        return false;
    }
    snprintf(game.messageText, sizeof game.messageText, "Loading: %s", fileName);
    logDebug(game.messageText);

    // The fields up to the power plant are read and checked before the ship is
    // loaded, so that a short or shifted file is named for itself, not for a
    // ship file that its first line cannot name.
    char head[HeadFieldCount][kMaxLineLength + 1];
    for (int f = 0; f < HeadFieldCount; f++) {
        if (!readRequiredLine(file, head[f], kHeadFields[f].name)) return refuse(file, fileName);
        if (!fitsField(file, kHeadFields[f], head[f], f != ShipFile)) return refuse(file, fileName);
    }
    PlayerShip& ship = game.playerShip;
    if (!loadPlayerShip(&game.shipImages, &ship, head[ShipFile])) {
        closeDataFile(file);  // the ship loader has said why
        return false;
    }
    copyText(ship.shipName, sizeof ship.shipName, head[ShipName]);
    game.galaxyX = readInt(head[GalaxyCellX]) * kUnitsPerCell + kGalaxyOffset;
    game.galaxyY = readInt(head[GalaxyCellY]) * kUnitsPerCell + kGalaxyOffset;
    game.systemX = systemPosition(head[SystemCellX]);
    game.systemY = systemPosition(head[SystemCellY]);
    game.currentPlanet = readInt(head[Lane]);
    game.flightMode = readInt(head[Mode]);
    copyText(ship.engine.name, sizeof ship.engine.name, head[EngineName]);
    copyText(ship.shield.name, sizeof ship.shield.name, head[ShieldName]);
    copyText(ship.powerPlant.name, sizeof ship.powerPlant.name, head[PowerPlantName]);

    // Exactly hardPoints weapon lines, as the ship file set it (0..10), then the holds.
    char line[kMaxLineLength + 1];
    for (int k = 0; k < ship.hardPoints; k++) {
        char name[kLogLineLength];
        snprintf(name, sizeof name, "the name of weapon %d of %d", k + 1, ship.hardPoints);
        const FieldRule weapon = {name, FieldKind::FileName, 0, 0};
        if (!readRequiredLine(file, line, name) || !fitsField(file, weapon, line, true)) return refuse(file, fileName);
        copyText(ship.mounts[k].weaponName, sizeof ship.mounts[k].weaponName, line);
    }
    if (!readRequiredLine(file, line, "the ship's hold") || !fitsHold(file, "the ship's hold", line)) {
        return refuse(file, fileName);
    }
    ship.cargoFree = ship.cargoCapacity - readHold(line, ship.shipHold);
    if (!readRequiredLine(file, line, "the rover's hold") || !fitsHold(file, "the rover's hold", line)) {
        return refuse(file, fileName);
    }
    ship.roverFree = kRoverHoldCu - readHold(line, ship.roverHold);
    setStartingValues(ship);
    // Lines after the last field are not read.
    if (!closeDataFile(file)) {
        reportDataRefusal(fileName, "the saved game ");
        return false;
    }
    return true;
}
