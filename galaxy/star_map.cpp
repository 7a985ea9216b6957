#include "galaxy/star_map.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/text_log.h"
#include "galaxy/planet_colour.h"
#include "galaxy/star_images.h"

const char* const kStarClassNames[kStarClassCount] = {
    "M", "K", "G", "F", "A", "B", "O", "White Drawf", "Neutron Star", "Black Hole"};

namespace {

// One data line per state; a system record is states 0..4, a planet block 5..21.
enum ReaderState {
    ReadColumn, ReadRow, ReadClass, ReadEcosphere, ReadPlanetCount,
    ReadLane, ReadMassMantissa, ReadMassExponent, ReadGravity, ReadMinTemp, ReadMaxTemp,
    ReadBio, ReadMineralDensity, ReadAtmosphere1, ReadAtmosphere2, ReadAtmosphere3,
    ReadHydrosphere, ReadLithosphere1, ReadLithosphere2, ReadLithosphere3, ReadWeather, ReadSeed,
    StateCount
};

// What each state's line holds, as a refusal names it: text, an integer or a
// fraction, and the range the model gives a number.
enum class LineKind { Text, Integer, Fraction };
struct StateLine {
    const char* name;
    LineKind kind;
    int low, high;
};
// name, kind, range; by ReaderState
const StateLine kStateLines[StateCount] = {
    {"the system's column", LineKind::Integer, 0, kGalaxySize - 1},
    {"the system's row", LineKind::Integer, 0, kGalaxySize - 1},
    {"the system's class", LineKind::Text, 0, 0},
    {"the system's ecosphere", LineKind::Text, 0, 0},
    {"the system's planet count", LineKind::Integer, 0, kLaneCount},
    {"the planet's lane", LineKind::Integer, 0, kLaneCount - 1},
    {"the planet's mass mantissa", LineKind::Integer, INT32_MIN, INT32_MAX},
    {"the planet's mass exponent", LineKind::Integer, INT32_MIN, INT32_MAX},
    {"the planet's gravity", LineKind::Fraction, INT32_MIN, INT32_MAX},
    {"the planet's lowest temperature", LineKind::Integer, INT32_MIN, INT32_MAX},
    {"the planet's highest temperature", LineKind::Integer, INT32_MIN, INT32_MAX},
    {"the planet's bio value", LineKind::Integer, INT32_MIN, INT32_MAX},
    {"the planet's mineral density", LineKind::Integer, INT32_MIN, INT32_MAX},
    {"the planet's first gas", LineKind::Text, 0, 0},
    {"the planet's second gas", LineKind::Text, 0, 0},
    {"the planet's third gas", LineKind::Text, 0, 0},
    {"the planet's hydrosphere", LineKind::Text, 0, 0},
    {"the planet's first mineral", LineKind::Text, 0, 0},
    {"the planet's second mineral", LineKind::Text, 0, 0},
    {"the planet's third mineral", LineKind::Text, 0, 0},
    {"the planet's weather", LineKind::Text, 0, 0},
    {"the planet's seed", LineKind::Integer, INT32_MIN, INT32_MAX},
};

bool isBlank(const char* line) {
    while (*line == ' ' || *line == '\t') line++;
    return *line == '\0';
}

int starClassIndex(const char* starClass) {
    for (int i = 0; i < kStarClassCount; i++) {
        if (strcmp(starClass, kStarClassNames[i]) == 0) return i;
    }
    return -1;
}

// Records handed out from blocks of many: a dense galaxy has hundreds of
// thousands of them, each a heap allocation of its own otherwise. A released
// record waits for the next request; blocks live as long as the process.
template <typename Record>
class RecordPool {
public:
    Record* take() {
        if (!released_.empty()) {
            Record* record = released_.back();
            released_.pop_back();
            *record = Record{};
            return record;
        }
        if (used_ == kBlockRecords) {
            blocks_.push_back(std::make_unique<Record[]>(kBlockRecords));  // zero-filled
            used_ = 0;
        }
        return &blocks_.back()[used_++];
    }
    void release(Record* record) {
        if (record) released_.push_back(record);
    }

private:
    static constexpr size_t kBlockRecords = 4096;
    std::vector<std::unique_ptr<Record[]>> blocks_;
    size_t used_ = kBlockRecords;  // of the newest block
    std::vector<Record*> released_;
};

RecordPool<StarSystem> systemPool;  // every StarSystem of the galaxy
RecordPool<Planet> planetPool;      // every Planet of the galaxy

void releaseSystem(StarSystem* system) {
    for (Planet* planet : system->planets) planetPool.release(planet);
    systemPool.release(system);
}

__attribute__((format(printf, 1, 2))) void logLine(const char* format, ...) {
    char text[kLogLineLength];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    logDebug(text);
}

// Reads the 22 states line by line. A line that does not fit its state (words
// in a number, a value outside its range) refuses the file at that line: past
// it the records could only be read out of step.
class StarMapReader {
public:
    StarMapReader(StarGrid& grid, StarMapCounts& counts, DataFile* file) : grid_(grid), counts_(counts), file_(file) {}

    // False when the line refused the file. Blank lines where a record would
    // begin wait for the next line (up to kMaxWaitingBlanks of them): at the end
    // of the file they begin no record, as an editor leaves them there.
    bool readLine(const char* line) {
        if (state_ == ReadColumn && isBlank(line) && waitingBlanks_.size() < kMaxWaitingBlanks) {
            waitingBlanks_.emplace_back(line);
            return true;
        }
        for (const std::string& waiting : waitingBlanks_) take(waiting.c_str());
        waitingBlanks_.clear();
        if (!fits(line)) return false;
        take(line);
        return true;
    }

    // At the end of the file: false (the file refused) when it ends inside a record.
    bool finish() {
        if (state_ == ReadColumn) return true;
        char missing[kLogLineLength];
        if (state_ < ReadLane) {
            snprintf(missing, sizeof missing, "%s", kStateLines[state_].name);
        } else {
            snprintf(missing, sizeof missing, "%s of the system at %d, %d", kStateLines[state_].name, system_->x,
                     system_->y);
        }
        return refuseDataEnd(file_, missing);
    }

private:
    // Hands a line that fits to its state.
    void take(const char* line) {
        switch (state_) {
        case ReadColumn:
            column_ = readInt(line);
            state_ = ReadRow;
            break;
        case ReadRow: beginSystem(column_, readInt(line)); state_ = ReadClass; break;
        case ReadClass: {
            copyText(system_->starClass, sizeof system_->starClass, line);
            int index = starClassIndex(system_->starClass);
            if (index >= 0) counts_.classCounts[index]++;
            state_ = ReadEcosphere;
            break;
        }
        case ReadEcosphere:
            copyText(system_->ecosphere, sizeof system_->ecosphere, line);
            planetsRead_ = 0;
            state_ = ReadPlanetCount;
            break;
        case ReadPlanetCount:
            system_->planetCount = readInt(line);
            state_ = system_->planetCount > 0 ? ReadLane : ReadColumn;
            break;
        case ReadLane: beginPlanet(readInt(line)); state_ = ReadMassMantissa; break;
        case ReadMassMantissa: planet_->massMantissa = static_cast<float>(readInt(line)); state_ = ReadMassExponent; break;
        case ReadMassExponent: planet_->massExponent = readInt(line); state_ = ReadGravity; break;
        case ReadGravity: planet_->gravity = static_cast<float>(readDouble(line)); state_ = ReadMinTemp; break;
        case ReadMinTemp: planet_->minTemp = readInt(line); state_ = ReadMaxTemp; break;
        case ReadMaxTemp: planet_->maxTemp = readInt(line); state_ = ReadBio; break;
        case ReadBio: planet_->bio = readInt(line); state_ = ReadMineralDensity; break;
        case ReadMineralDensity: planet_->mineralDensity = readInt(line); state_ = ReadAtmosphere1; break;
        case ReadAtmosphere1:
        case ReadAtmosphere2:
        case ReadAtmosphere3: {
            char* gas = planet_->atmosphere[state_ - ReadAtmosphere1];
            copyText(gas, sizeof planet_->atmosphere[0], line);
            state_ = static_cast<ReaderState>(state_ + 1);
            break;
        }
        case ReadHydrosphere:
            copyText(planet_->hydrosphere, sizeof planet_->hydrosphere, line);
            state_ = ReadLithosphere1;
            break;
        case ReadLithosphere1:
        case ReadLithosphere2:
        case ReadLithosphere3: {
            char* mineral = planet_->lithosphere[state_ - ReadLithosphere1];
            copyText(mineral, sizeof planet_->lithosphere[0], line);
            state_ = static_cast<ReaderState>(state_ + 1);
            break;
        }
        case ReadWeather:
            copyText(planet_->weather, sizeof planet_->weather, line);
            state_ = ReadSeed;
            break;
        case ReadSeed:
            planet_->seed = readInt(line);
            planetsRead_++;
            state_ = planetsRead_ == system_->planetCount ? ReadColumn : ReadLane;
            break;
        case StateCount: break;
        }
    }

    bool fits(const char* line) {
        const StateLine& kind = kStateLines[state_];
        if (kind.kind == LineKind::Text) return true;
        return fitsNumberField(file_, kind.name, line, kind.low, kind.high, kind.kind == LineKind::Fraction);
    }

    void beginSystem(int x, int y) {
        GridCell& cell = grid_.atInside(x, y);
        if (cell.system) {
            logLine("Stellar object already exists at %d, %d", x, y);
            releaseSystem(cell.system);
        } else {
            counts_.stars++;
        }
        system_ = systemPool.take();
        system_->x = x;
        system_->y = y;
        cell.system = system_;
    }

    void beginPlanet(int lane) {
        planet_ = planetPool.take();
        planetPool.release(system_->planets[lane]);
        system_->planets[lane] = planet_;
        counts_.planets++;
    }

    StarGrid& grid_;
    StarMapCounts& counts_;
    DataFile* file_;
    ReaderState state_ = ReadColumn;
    int column_ = 0;                // x of the coming system, until its row is read
    StarSystem* system_ = nullptr;  // the record being read
    Planet* planet_ = nullptr;      // the block being read
    int planetsRead_ = 0;           // planet blocks of system_ read so far
    static constexpr size_t kMaxWaitingBlanks = 1000;
    std::vector<std::string> waitingBlanks_;  // blank lines where a record would begin, not yet taken
};

}  // namespace

bool readStarMapFile(StarGrid& grid, const char* fileName, StarMapCounts* counts) {
    StarMapCounts local{};
    StarMapCounts& found = counts ? *counts : local;
    found = StarMapCounts{};
    DataFile* file = openDataFile(fileName, kMaxStarMapBytes);
    if (!file) return false;
    StarMapReader reader(grid, found, file);
    char line[kMaxLineLength + 1];
    bool inStep = true;
    for (unsigned count = 1; inStep && readDataLine(file, line); count++) {
        inStep = reader.readLine(line);
        if (count % 65536 == 0) keepLoadingResponsive();  // a long read still answers Escape
    }
    // A file whose reading failed is refused for that, not for where it stopped.
    if (inStep && !dataFileReadFailed(file)) reader.finish();
    return closeDataFile(file);
}

bool loadStarMap(StarGrid& grid) {
    logDebug("Loading Starmap");
    for (GridCell& cell : grid.cells) cell = GridCell{nullptr};
    StarMapCounts counts{};
    bool read = readStarMapFile(grid, "Starmap.txt", &counts);
    if (!read && dataFault()[0]) logDebug(dataFault());
    else if (!read) logLine("Starmap.txt %s", dataFileRefusal());

    const int32_t* c = counts.classCounts;
    logLine("Total stars: %d, Total planets: %d", counts.stars, counts.planets);
    logLine("M:%d, K:%d, G:%d, F:%d, A:%d, B:%d, O:%d", c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
    logLine("White Drawf:%d, Neutron Star:%d, Black Hole:%d", c[7], c[8], c[9]);
    // A refused map ends the game: nothing more is loaded, and dataFileRefusal()
    // still says why for the caller.
    if (!read) return false;

    loadStarImages();
    return loadPlanetColours();
}

void releaseCell(GridCell& cell) {
    if (cell.system) releaseSystem(cell.system);
    cell.system = nullptr;
}

void releaseStarMap(StarGrid& grid) {
    for (GridCell& cell : grid.cells) releaseCell(cell);
}

void planetPosition(int lane, int angle, const double* s, const double* c, double* px, double* py) {
    *px = (10.0 * lane * s[angle] + 140) + 20 * s[angle];
    *py = (122 - 10.0 * lane * c[angle]) - 20 * c[angle];
}
