#include "galaxy/star_map.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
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
};

StarSystem discardedSystem;  // takes the lines of a rejected system record
Planet discardedPlanet;      // takes the lines of a rejected planet block

bool insideGalaxy(int x, int y) { return x >= 0 && x < kGalaxySize && y >= 0 && y < kGalaxySize; }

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

class StarMapReader {
public:
    StarMapReader(StarGrid& grid, StarMapCounts& counts) : grid_(grid), counts_(counts) {}

    void readLine(const char* line) {
        switch (state_) {
        case ReadColumn:
            column_ = readInt(line);
            state_ = ReadRow;
            break;
        case ReadRow: beginSystem(column_, readInt(line)); state_ = ReadClass; break;
        case ReadClass: {
            copyText(system_->starClass, sizeof system_->starClass, line);
            int index = starClassIndex(system_->starClass);
            if (placed_ && index >= 0) counts_.classCounts[index]++;
            state_ = ReadEcosphere;
            break;
        }
        case ReadEcosphere:
            copyText(system_->ecosphere, sizeof system_->ecosphere, line);
            planetsRead_ = 0;
            state_ = ReadPlanetCount;
            break;
        case ReadPlanetCount: {
            int count = readInt(line);
            system_->planetCount = count;
            if (count < 0 || count > kLaneCount) rejectPlanetCount(count);
            state_ = count > 0 ? ReadLane : ReadColumn;
            break;
        }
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
        }
    }

private:
    void beginSystem(int x, int y) {
        if (!insideGalaxy(x, y)) {
            logLine("Star system at %d, %d is outside the galaxy, skipped", x, y);
            counts_.rejected++;
            discardedSystem = StarSystem{};
            system_ = &discardedSystem;
            placed_ = false;
            return;
        }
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
        placed_ = true;
    }

    // The count says how many blocks follow, so a count above ten still lets the
    // reader skip them and stay in step with the file.
    void rejectPlanetCount(int count) {
        if (!placed_) return;
        logLine("Star system at %d, %d has %d planets, skipped", system_->x, system_->y, count);
        counts_.rejected++;
        grid_.atInside(system_->x, system_->y).system = nullptr;
        counts_.stars--;
        int index = starClassIndex(system_->starClass);
        if (index >= 0) counts_.classCounts[index]--;
        discardedSystem = *system_;
        releaseSystem(system_);
        system_ = &discardedSystem;
        placed_ = false;
    }

    void beginPlanet(int lane) {
        if (placed_ && (lane < 0 || lane >= kLaneCount)) {
            logLine("Planet lane %d of the system at %d, %d is outside 0..9, skipped", lane, system_->x,
                    system_->y);
            counts_.rejected++;
        }
        if (!placed_ || lane < 0 || lane >= kLaneCount) {
            discardedPlanet = Planet{};
            planet_ = &discardedPlanet;
            return;
        }
        planet_ = planetPool.take();
        planetPool.release(system_->planets[lane]);
        system_->planets[lane] = planet_;
        counts_.planets++;
    }

    StarGrid& grid_;
    StarMapCounts& counts_;
    ReaderState state_ = ReadColumn;
    int column_ = 0;                  // x of the coming system, until its row is read
    StarSystem* system_ = nullptr;    // the record being read, or discardedSystem
    bool placed_ = false;             // system_ stands in the grid
    Planet* planet_ = nullptr;        // the block being read, or discardedPlanet
    int planetsRead_ = 0;             // planet blocks of system_ read so far
};

}  // namespace

bool readStarMapFile(StarGrid& grid, const char* fileName, StarMapCounts* counts) {
    StarMapCounts local{};
    StarMapCounts& found = counts ? *counts : local;
    found = StarMapCounts{};
    DataFile* file = openDataFile(fileName, kMaxStarMapBytes);
    if (!file) return false;
    StarMapReader reader(grid, found);
    char line[kMaxLineLength + 1];
    for (unsigned count = 1; readDataLine(file, line); count++) {
        reader.readLine(line);
        if (count % 65536 == 0) keepLoadingResponsive();  // a long read still answers Escape
    }
    return closeDataFile(file);
}

bool loadStarMap(StarGrid& grid) {
    logDebug("Loading Starmap");
    for (GridCell& cell : grid.cells) cell = GridCell{nullptr};
    StarMapCounts counts{};
    bool read = readStarMapFile(grid, "Starmap.txt", &counts);
    if (!read) logLine("Starmap.txt %s", dataFileRefusal());

    const int32_t* c = counts.classCounts;
    logLine("Total stars: %d, Total planets: %d", counts.stars, counts.planets);
    logLine("M:%d, K:%d, G:%d, F:%d, A:%d, B:%d, O:%d", c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
    logLine("White Drawf:%d, Neutron Star:%d, Black Hole:%d", c[7], c[8], c[9]);
    // A refused map ends the game: nothing more is loaded, and dataFileRefusal()
    // still says why for the caller.
    if (!read) return false;

    loadStarImages();
    loadPlanetColours();
    return true;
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
