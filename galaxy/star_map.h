// The galaxy: 500 x 500 cells, each empty or holding one star system of up to
// ten planets, read once at start-up from Starmap.txt.
#pragma once
#include <SDL.h>

#include <cassert>
#include <cstdint>
#include <vector>

constexpr int kGalaxySize = 500;  // cells along each side
constexpr int kLaneCount = 10;    // orbital lanes of a system

struct Planet {
    int32_t angle;            // orbital angle, degrees 0..359; dealt on every system entry
    float massMantissa;       // read as an integer
    int32_t massExponent;
    float gravity;            // g; also picks the flight image's zoom
    int32_t minTemp, maxTemp; // degrees Celsius
    int32_t bio;              // stored, read by nothing
    int32_t mineralDensity;   // deposit chance per surface cell, 1/10000
    char atmosphere[3][20];
    char hydrosphere[20];     // also the colour scheme's name
    char lithosphere[3][20];  // mineral names, most common first
    char weather[16];
    int32_t seed;             // terrain and deposit seed
    SDL_Surface* flightImage; // built on system entry, freed on leaving
    SDL_Surface* systemIcon;  // built on system entry, freed on leaving
};

struct StarSystem {
    int32_t x, y;             // galaxy cell 0..499
    char starClass[20];       // "M", "K", ..., "White Drawf", "Neutron Star", "Black Hole" or anything else
    char ecosphere[12];
    int32_t planetCount;      // 0..10
    Planet* planets[kLaneCount];  // by lane, null where empty
};

struct GridCell {
    StarSystem* system;   // null for an empty cell
};

constexpr int kViewColumnEntries = kGalaxySize + 1;  // rows 0..499 and the column's end

// The viewing lists of all cells (galaxy/viewing_tree.h walks them); empty
// until the viewing tree is built.
struct ViewingLists {
    std::vector<int16_t> rows;      // the occupied rows, column by column, each column rising
    std::vector<int32_t> rowsFrom;  // [x * 501 + y]: index in rows of column x's first row >= y
};

// One flat array, column first: cell (x, y) is element x * 500 + y.
struct StarGrid {
    std::vector<GridCell> cells = std::vector<GridCell>(kGalaxySize * kGalaxySize);
    ViewingLists viewLists;
    // Any cell; one outside the galaxy reads as empty.
    const GridCell& at(int x, int y) const {
        if (inside(x, y)) return cells[x * kGalaxySize + y];
        return kOutsideCell;
    }
    // A cell to fill or empty, which must lie inside the galaxy.
    GridCell& atInside(int x, int y) {
        assert(inside(x, y));
        return cells[x * kGalaxySize + y];
    }
    static bool inside(int x, int y) { return x >= 0 && x < kGalaxySize && y >= 0 && y < kGalaxySize; }

private:
    static inline const GridCell kOutsideCell{nullptr};
};

constexpr int kStarClassCount = 10;
// The class texts in the order of the count log lines.
extern const char* const kStarClassNames[kStarClassCount];

// What one reading of a star map file found; the loader logs the counts.
struct StarMapCounts {
    int32_t stars;                         // occupied cells
    int32_t planets;                       // planet blocks placed on a lane
    int32_t classCounts[kStarClassCount];  // by kStarClassNames, duplicates counted twice
};

// Start-up, once: clears the grid, reads Starmap.txt from the working directory,
// logs the counts, then loads the star images and the planet colour table.
// Returns false, loading nothing more, when Starmap.txt or PlanetColor.txt is
// refused (Starmap.txt cannot be opened, its reading fails or passes its bound,
// dataFileRefusal() says why; or one of them holds a line that does not fit its
// format, dataFault() names it): the caller stops the game.
bool loadStarMap(StarGrid& grid);

// Only the Starmap.txt reader, for a given file, adding to the grid as it is;
// false when the file is refused. Every record is read or the file is refused at
// the first line that does not fit (dataFault() names it): words in a number, a
// column or row outside 0..499, a planet count outside 0..10, a lane outside
// 0..9, or a record cut short by the end of the file. What was read before that
// line stays in the grid.
bool readStarMapFile(StarGrid& grid, const char* fileName, StarMapCounts* counts = nullptr);

// Empties every cell and releases its system and planets (the game never does;
// tests and benchmarks that read many maps do). Leaves the viewing lists alone.
void releaseStarMap(StarGrid& grid);
// The same for one cell, for a caller that knows which cells it filled.
void releaseCell(GridCell& cell);

// The system cell of the planet on lane `lane` at `angle` degrees, in double
// precision before truncation (the flight view uses these, the flight model
// truncates them to find the orbit cell).
void planetPosition(int lane, int angle, const double* sinTable, const double* cosTable,
                    double* px, double* py);
