#include "ship/player_ship.h"

#include <SDL_rotozoom.h>

#include <cstdio>
#include <cstring>

#include "core/data_file.h"
#include "core/text_log.h"
#include "ui/pictures.h"

namespace {

constexpr int kMaxPointTokens = kMaxLineLength / 2 + 1;  // "1,1,1,..." is the densest line
constexpr int kDegreesPerImage = 5;
constexpr int kRoverImageBase = kShipImageCount;
constexpr int kHoldSizeCu = 50;
constexpr float kMaxCargoCapacity = 999.99f;

char* copyToHeap(const char* text) {
    size_t size = strlen(text) + 1;
    char* copy = new char[size];
    memcpy(copy, text, size);
    return copy;
}

void logMissing(const char* what, const char* path) {
    char line[1200];  // the log cuts it to its line length
    snprintf(line, sizeof line, "Missing %s: %s", what, path);
    logDebug(line);
}

// Loads one picture into 72 table entries, turned in 5-degree steps; black is
// transparent in the source and in every turned copy. A missing or oversized
// picture, or one that cannot be turned for want of memory, leaves all the
// entries null, so the part is simply not drawn.
void loadTurnedImages(SDL_Surface** entries, const char* path) {
    for (int k = 0; k < kShipImageCount; k++) entries[k] = nullptr;
    SDL_Surface* loaded = loadPicture(path, kMaxViewPictureSize, kMaxViewPictureSize);
    if (!loaded) return;
    SDL_SetColorKey(loaded, SDL_SRCCOLORKEY, 0);
    SDL_Surface* source = turningCopy(loaded);
    SDL_FreeSurface(loaded);
    bool complete = source != nullptr;
    for (int k = 0; k < kShipImageCount && complete; k++) {
        entries[k] = turnedPicture(source, k * kDegreesPerImage, 1.0, SMOOTHING_OFF);
        complete = entries[k] != nullptr;
        keepLoadingResponsive();
    }
    SDL_FreeSurface(source);
    if (complete) return;
    for (int k = 0; k < kShipImageCount; k++) {
        SDL_FreeSurface(entries[k]);
        entries[k] = nullptr;
    }
    logMissing("memory for the turned picture", path);
}

void noteRefusedComponent(const char* path) {
    char line[kMaxLineLength + 200];  // the log cuts it to its line length
    snprintf(line, sizeof line, "Missing component file: %s %s", path, dataFileRefusal());
    logDebug(line);
}

// Only an empty name means "nothing fitted"; anything else must stay inside its folder.
bool leavesFolder(const char* name) { return name[0] != '\0' && !isSafeFileName(name); }

// Opens "./<folder>/<name>.txt" for a component loader, naming the path in the
// debug console; null (and a note) when the name is unsafe or the file is refused.
DataFile* openComponentFile(const char* folder, const char* name) {
    char path[kMaxLineLength + 64];
    if (leavesFolder(name)) {
        char line[kLogLineLength];
        snprintf(line, sizeof line, "Refused %s name that leaves its folder: %s", folder, name);
        logDebug(line);
        return nullptr;
    }
    dataPath(path, sizeof path, folder, name, ".txt");
    logDebug(path);
    DataFile* file = openDataFile(path, kMaxDataFileBytes);
    if (!file) noteRefusedComponent(path);
    return file;
}

// Closes a component file; false, with a note, when its reading was refused
// (it passed its bound or a read failed) and what was read must not be used.
bool closeComponentFile(DataFile* file, const char* folder, const char* name) {
    if (closeDataFile(file)) return true;
    char path[kMaxLineLength + 64];
    dataPath(path, sizeof path, folder, name, ".txt");
    noteRefusedComponent(path);
    return false;
}

// The frame loop adds and subtracts classes every frame (shield charge, warp
// limit), so a class far beyond the game's own 999 limits would overflow there.
constexpr int kMaxComponentClass = 999;

// Holds a number read from a ship or component file to low..high, naming in the
// debug console what was asked for and what is used instead.
int clampToModel(const char* what, int requested, int low, int high) {
    int used = requested < low ? low : requested > high ? high : requested;
    if (used != requested) {
        char note[kLogLineLength];
        snprintf(note, sizeof note, "%.40s %d is outside %d..%d; using %d", what, requested, low, high, used);
        logDebug(note);
    }
    return used;
}

// Reads data line 1 as the class number and data line 2 as the description.
// A refused file leaves both as they were.
void loadClassAndDescription(const char* folder, const char* name, int32_t* componentClass, char** description) {
    DataFile* file = openComponentFile(folder, name);
    if (!file) return;
    char line[kMaxLineLength + 1];
    int dataLines = 0;
    int readClass = *componentClass;
    char readDescription[kMaxLineLength + 1];
    for (; dataLines < 2 && readDataLine(file, line); dataLines++) {
        if (dataLines == 0) readClass = readInt(line);
        else copyText(readDescription, sizeof readDescription, line);
    }
    if (!closeComponentFile(file, folder, name)) return;
    if (dataLines >= 1) {
        char what[kLogLineLength];
        snprintf(what, sizeof what, "%s class", folder);
        *componentClass = clampToModel(what, readClass, 0, kMaxComponentClass);
    }
    if (dataLines >= 2) *description = copyToHeap(readDescription);
}

// Points far outside any picture would overflow the screen arithmetic, so they
// are held to the range the drawing primitives take.
constexpr int kPointLimit = 32000;

int clampPoint(int value) { return value < -kPointLimit ? -kPointLimit : value > kPointLimit ? kPointLimit : value; }

HotSpot* readPointList(const char* line) {
    char work[kMaxLineLength + 1];
    copyText(work, sizeof work, line);
    char* tokens[kMaxPointTokens];
    int count = splitTokens(work, tokens, kMaxPointTokens);
    if (count % 2 != 0) {
        char note[kLogLineLength];
        snprintf(note, sizeof note, "Point list with an odd number of values; dropped the last: %s", tokens[count - 1]);
        logDebug(note);
    }
    HotSpot* head = nullptr;
    HotSpot** tail = &head;
    for (int i = 0; i + 1 < count; i += 2) {
        HotSpot* point = new HotSpot{clampPoint(readInt(tokens[i])), clampPoint(readInt(tokens[i + 1])), nullptr};
        *tail = point;
        tail = &point->next;
    }
    return head;
}

// The status page shows the holds' space as cargoHolds * 50 CU in an int.
constexpr int kMaxCargoHolds = INT32_MAX / kHoldSizeCu;

}  // namespace

bool loadPlayerShip(ShipImages* images, PlayerShip* ship, const char* shipFileName) {
    char note[kLogLineLength];
    snprintf(note, sizeof note, "Load and cache player object: %s", shipFileName);
    logDebug(note);
    if (!isSafeFileName(shipFileName)) {
        fprintf(stderr, "Deep Survey cannot start: the ship name \"%s\" is not a plain file name.\n", shipFileName);
        return false;
    }

    char path[kMaxLineLength + 64];
    dataPath(path, sizeof path, "Ships", shipFileName, ".txt");
    DataFile* file = openDataFile(path, kMaxDataFileBytes);
    if (!file) {
        fprintf(stderr, "Deep Survey cannot start: the ship file %s %s.\n", path, dataFileRefusal());
        return false;
    }
    char textPath[sizeof path];
    copyText(textPath, sizeof textPath, path);

    dataPath(path, sizeof path, "Ships", shipFileName, ".bmp");
    loadTurnedImages(images->images, path);
    dataPath(path, sizeof path, "Ships", "Rover", ".bmp");
    loadTurnedImages(images->images + kRoverImageBase, path);

    char line[kMaxLineLength + 1];
    int dataLine = 0;
    int mount = 0;
    bool described = false;
    while (!described && readDataLine(file, line)) {
        dataLine++;
        switch (dataLine) {
        case 1: copyText(ship->shipClass, sizeof ship->shipClass, line); break;
        case 2: copyText(ship->shipType, sizeof ship->shipType, line); break;
        case 3: ship->hullMax = readInt(line); break;
        case 4: ship->cargoHolds = clampToModel("Cargo holds", readInt(line), 0, kMaxCargoHolds); break;
        case 5:
            ship->hardPoints = clampToModel("Hard points", readInt(line), 0, kMaxHardPoints);
            for (HardPoint& m : ship->mounts) {
                m.hotSpots = nullptr;
                m.description = nullptr;
            }
            mount = 0;
            break;
        case 6: ship->engineHotSpots = readPointList(line); break;
        case 7: ship->shieldHotSpots = readPointList(line); break;
        case 8: ship->powerPlantHotSpots = readPointList(line); break;
        default:
            if (mount < ship->hardPoints) {
                ship->mounts[mount++].hotSpots = readPointList(line);
            } else if (!described) {
                ship->description = copyToHeap(line);
                described = true;
            }
            break;
        }
    }
    if (!closeDataFile(file)) {
        fprintf(stderr, "Deep Survey cannot start: the ship file %s %s.\n", textPath, dataFileRefusal());
        return false;
    }

    if (leavesFolder(ship->shipClass)) {
        fprintf(stderr, "Deep Survey cannot start: the ship class \"%s\" in %s/%s.txt is not a plain file name.\n",
                ship->shipClass, "Ships", shipFileName);
        return false;
    }

    ship->engine.engineClass = 0;
    ship->powerPlant.powerClass = 0;
    ship->shield.shieldClass = 0;
    ship->shield.maxStrength = 0;
    ship->shield.strength = 0;
    ship->armorClass = 0;
    ship->armorMax = 0;
    ship->armor = 0;
    ship->hull = 0;
    ship->fuel = 0;
    const float holdSpace = static_cast<float>(ship->cargoHolds) * kHoldSizeCu;
    ship->cargoCapacity = holdSpace > 999.0f ? kMaxCargoCapacity : holdSpace;
    ship->cargoFree = holdSpace;
    ship->shieldsOnline = 0;
    ship->weaponsOnline = 0;
    ship->roverFuel = 0;
    ship->roverFree = kHoldSizeCu;
    for (int m = 0; m < kHoldMinerals; m++) {
        ship->shipHold[m] = 0;
        ship->roverHold[m] = 0;
    }
    return true;
}

void loadEngine(PlayerShip* ship) {
    loadClassAndDescription("Engines", ship->engine.name, &ship->engine.engineClass, &ship->engine.description);
}

void loadShield(PlayerShip* ship) {
    loadClassAndDescription("Shields", ship->shield.name, &ship->shield.shieldClass, &ship->shield.description);
}

void loadPowerPlant(PlayerShip* ship) {
    loadClassAndDescription("PowerPlants", ship->powerPlant.name, &ship->powerPlant.powerClass,
                            &ship->powerPlant.description);
}

void loadWeapons(PlayerShip* ship) {
    for (int i = 0; i < ship->hardPoints && i < kMaxHardPoints; i++) {
        HardPoint& mount = ship->mounts[i];
        DataFile* file = openComponentFile("Weapons", mount.weaponName);
        if (!file) continue;
        char lines[3][kMaxLineLength + 1];
        int dataLines = 0;
        while (dataLines < 3 && readDataLine(file, lines[dataLines])) dataLines++;
        // A refused file leaves the mount as it was.
        if (!closeComponentFile(file, "Weapons", mount.weaponName)) continue;
        if (dataLines >= 1) copyText(mount.weaponType, sizeof mount.weaponType, lines[0]);
        if (dataLines >= 2) mount.energyOutput = readInt(lines[1]);
        if (dataLines >= 3) mount.description = copyToHeap(lines[2]);
    }
}
