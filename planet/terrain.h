// Planet surfaces, generated from a seed whenever they are needed: diamond-square
// on a 513 x 513 torus, sampled to 360 x 180 and smoothed in place.
#pragma once
#include <cstdint>
#include <vector>

constexpr int kMapColumns = 360;  // longitude
constexpr int kMapRows = 180;     // latitude, 0 at the top

// Column-major: cell (x, y) is element x * 180 + y.
struct TerrainMap {
    uint8_t cells[kMapColumns * kMapRows];
    uint8_t& at(int x, int y) { return cells[x * kMapRows + y]; }
    uint8_t at(int x, int y) const { return cells[x * kMapRows + y]; }
};

constexpr int kTerrainGridSize = 513;  // the working grid's side; row and column 512 repeat 0

// Re-seeds the shared generator with `seed`, fills the map (every cell). Later
// draws elsewhere continue from the state the run left.
void generateTerrain(TerrainMap* map, int32_t seed);
// Replaces every cell by its 7 x 7 weighted neighbourhood, wrapping both ways, in place.
void smoothTerrain(TerrainMap* map);

// A count of terrain writes, never reset: generating or smoothing any map moves
// it on, and so does noteTerrainWritten. A view that keeps the count it drew
// tells a changed terrain without reading the 64 KB of cells again.
uint32_t terrainGeneration();
// After cells were written directly or a map copied over another (tests, resets).
void noteTerrainWritten();

// How the generator works out its random offsets: every way gives the same maps.
// The game takes the fastest the machine has; the tests compare each way built
// in with a plain reference.
enum class JitterPath { OneByOne, EightAtATime };
#if defined(__SSE2__)
constexpr JitterPath kJitterPaths[] = {JitterPath::OneByOne, JitterPath::EightAtATime};
constexpr JitterPath kFastestJitterPath = JitterPath::EightAtATime;  // SSE2, every x86-64
#else
constexpr JitterPath kJitterPaths[] = {JitterPath::OneByOne};
constexpr JitterPath kFastestJitterPath = JitterPath::OneByOne;
#endif

// generateTerrain, its offsets worked out the given way.
void generateTerrainWith(JitterPath path, TerrainMap* map, int32_t seed);
// The working grid of generateTerrain on its own (cell G[u][v] is element
// u * 513 + v); re-seeds and draws exactly as generateTerrain does.
void generateTerrainGrid(int32_t seed, std::vector<uint8_t>& grid, JitterPath path = kFastestJitterPath);
