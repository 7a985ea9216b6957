#include "ship/player_ship.h"

#include <SDL_rotozoom.h>

#include <cstdio>
#include <cstring>

#include "core/data_file.h"
#include "core/quoted_data.h"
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

// A point list: numbers only, in pairs (an odd one at the end is dropped with a note).
bool fitsPointList(DataFile* file, const char* what, const char* line) {
    char expected[kLogLineLength + 32];  // a field name of a log line, and what the field holds
    snprintf(expected, sizeof expected, "%s (x,y pairs of numbers)", what);
    return fitsNumberList(file, expected, line, false);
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

// Closes a component file refused for what it holds and says why on standard error.
bool refuseComponentFile(DataFile* file) {
    closeDataFile(file);
    reportDataRefusal("");
    return false;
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
// A file that cannot be opened or read leaves both as they were (and is noted);
// one that holds words for its class or ends before its description is refused:
// false, with the reason on standard error.
bool loadClassAndDescription(const char* folder, const char* component, const char* name, int32_t* componentClass,
                             char** description) {
    DataFile* file = openComponentFile(folder, name);
    if (!file) return true;
    char what[kLogLineLength];
    snprintf(what, sizeof what, "the %s's class", component);
    char classLine[kMaxLineLength + 1];
    char readDescription[kMaxLineLength + 1];
    bool fits = readRequiredLine(file, classLine, what) && fitsNumberField(file, what, classLine);
    snprintf(what, sizeof what, "the %s's description", component);
    fits = fits && readRequiredLine(file, readDescription, what);
    if (!fits && dataFault()[0]) return refuseComponentFile(file);
    if (!closeComponentFile(file, folder, name)) return true;
    snprintf(what, sizeof what, "%s class", folder);
    *componentClass = clampToModel(what, readInt(classLine), 0, kMaxComponentClass);
    *description = copyToHeap(readDescription);
    return true;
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
        char quoted[kQuotedBytes];
        fprintf(stderr, "Deep Survey cannot start: the ship name %s is not a plain file name.\n",
                quoteData(quoted, shipFileName));
        return false;
    }

    char path[kMaxLineLength + 64];
    dataPath(path, sizeof path, "Ships", shipFileName, ".txt");
    DataFile* file = openDataFile(path, kMaxDataFileBytes);
    if (!file) {
        reportDataRefusal(path, "the ship file ");
        return false;
    }
    char textPath[sizeof path];
    copyText(textPath, sizeof textPath, path);

    dataPath(path, sizeof path, "Ships", shipFileName, ".bmp");
    loadTurnedImages(images->images, path);
    dataPath(path, sizeof path, "Ships", "Rover", ".bmp");
    loadTurnedImages(images->images + kRoverImageBase, path);

    // Line by line, each checked as it is read: a line that does not fit, or a
    // file that ends before the description, refuses the ship.
    char line[kMaxLineLength + 1];
    bool fits = readRequiredLine(file, line, "the ship class") &&
                (!leavesFolder(line) || refuseDataLine(file, "the ship class (a plain file name)", line));
    if (fits) copyText(ship->shipClass, sizeof ship->shipClass, line);
    fits = fits && readRequiredLine(file, line, "the ship type");
    if (fits) copyText(ship->shipType, sizeof ship->shipType, line);
    fits = fits && readRequiredLine(file, line, "the hull's maximum") && fitsNumberField(file, "the hull's maximum", line);
    if (fits) ship->hullMax = readInt(line);
    fits = fits && readRequiredLine(file, line, "the number of cargo holds") &&
           fitsNumberField(file, "the number of cargo holds", line, 0);
    if (fits) ship->cargoHolds = clampToModel("Cargo holds", readInt(line), 0, kMaxCargoHolds);
    fits = fits && readRequiredLine(file, line, "the number of hard points") &&
           fitsNumberField(file, "the number of hard points", line, 0, kMaxHardPoints);
    if (fits) {
        ship->hardPoints = readInt(line);
        for (HardPoint& m : ship->mounts) {
            m.hotSpots = nullptr;
            m.description = nullptr;
        }
    }
    // The engine, shield and power plant points, then one list a hard point.
    struct PointLine { const char* name; HotSpot** list; };
    const PointLine kPointLines[] = {{"the engine points", &ship->engineHotSpots},
                                     {"the shield points", &ship->shieldHotSpots},
                                     {"the power plant points", &ship->powerPlantHotSpots}};
    for (const PointLine& points : kPointLines) {
        fits = fits && readRequiredLine(file, line, points.name) && fitsPointList(file, points.name, line);
        if (fits) *points.list = readPointList(line);
    }
    for (int mount = 0; fits && mount < ship->hardPoints; mount++) {
        char name[kLogLineLength];
        snprintf(name, sizeof name, "the points of hard point %d of %d", mount + 1, ship->hardPoints);
        fits = readRequiredLine(file, line, name) && fitsPointList(file, name, line);
        if (fits) ship->mounts[mount].hotSpots = readPointList(line);
    }
    fits = fits && readRequiredLine(file, line, "the ship's description");
    if (fits) ship->description = copyToHeap(line);
    // Later data lines are not read.
    if (!closeDataFile(file) || !fits) {
        reportDataRefusal(textPath, "the ship file ");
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

bool loadEngine(PlayerShip* ship) {
    return loadClassAndDescription("Engines", "engine", ship->engine.name, &ship->engine.engineClass,
                                   &ship->engine.description);
}

bool loadShield(PlayerShip* ship) {
    return loadClassAndDescription("Shields", "shield", ship->shield.name, &ship->shield.shieldClass,
                                   &ship->shield.description);
}

bool loadPowerPlant(PlayerShip* ship) {
    return loadClassAndDescription("PowerPlants", "power plant", ship->powerPlant.name, &ship->powerPlant.powerClass,
                                   &ship->powerPlant.description);
}

bool loadWeapons(PlayerShip* ship) {
    for (int i = 0; i < ship->hardPoints && i < kMaxHardPoints; i++) {
        HardPoint& mount = ship->mounts[i];
        DataFile* file = openComponentFile("Weapons", mount.weaponName);
        if (!file) continue;
        char lines[3][kMaxLineLength + 1];
        const bool fits = readRequiredLine(file, lines[0], "the weapon's type") &&
                          readRequiredLine(file, lines[1], "the weapon's energy output") &&
                          fitsNumberField(file, "the weapon's energy output", lines[1]) &&
                          readRequiredLine(file, lines[2], "the weapon's description");
        if (!fits && dataFault()[0]) return refuseComponentFile(file);
        // A file that could not be read leaves the mount as it was.
        if (!closeComponentFile(file, "Weapons", mount.weaponName)) continue;
        copyText(mount.weaponType, sizeof mount.weaponType, lines[0]);
        mount.energyOutput = readInt(lines[1]);
        mount.description = copyToHeap(lines[2]);
    }
    return true;
}
