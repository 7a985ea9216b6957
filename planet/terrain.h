// Planet surfaces, generated from a seed whenever they are needed: diamond-square
// on a 513 x 513 torus, sampled to 360 x 180 and smoothed in place.
#pragma once
#include <cstdint>

constexpr int kMapColumns = 360;  // longitude
constexpr int kMapRows = 180;     // latitude, 0 at the top

// Column-major: cell (x, y) is element x * 180 + y.
struct TerrainMap {
    uint8_t cells[kMapColumns * kMapRows];
    uint8_t& at(int x, int y) { return cells[x * kMapRows + y]; }
    uint8_t at(int x, int y) const { return cells[x * kMapRows + y]; }
};

void generateTerrain(TerrainMap* map, int32_t seed);
void smoothTerrain(TerrainMap* map);
