#include "planet/terrain.h"

#include "core/random.h"

namespace {

constexpr int kGridLast = kTerrainGridSize - 1;  // 512, the wrap copy of 0
constexpr int kPasses = 9;                        // squares of side 512 down to 2

// Weights of the neighbour at (dx + 3, dy + 3).
constexpr int kSmoothKernel[7][7] = {
    {1, 1, 2, 2, 2, 1, 1},
    {1, 2, 2, 4, 2, 2, 1},
    {2, 2, 4, 8, 4, 2, 2},
    {2, 4, 8, 16, 8, 4, 2},
    {2, 2, 4, 8, 4, 2, 2},
    {1, 2, 2, 4, 2, 2, 1},
    {1, 1, 2, 2, 2, 1, 1},
};

constexpr int kernelWeightSum() {
    int sum = 0;
    for (const auto& row : kSmoothKernel)
        for (int weight : row) sum += weight;
    return sum;
}
constexpr int kSmoothDivisor = 140;
static_assert(kernelWeightSum() == kSmoothDivisor, "a flat map must stay flat");

// A signed offset of about +-amplitude / 2.
int jitter(int amplitude) {
    const int r = drawRandom() % amplitude;
    return r > amplitude / 2 ? r - amplitude : r;
}

uint8_t clampHeight(int value) {
    if (value < 0) return 0;
    if (value > 255) return 255;
    return static_cast<uint8_t>(value);
}

int average(int a, int b, int c, int d) { return (a + b + c + d) / 4; }

}  // namespace

void generateTerrainGrid(int32_t seed, std::vector<uint8_t>& grid) {
    seedRandom(static_cast<uint32_t>(seed));
    grid.assign(kTerrainGridSize * kTerrainGridSize, 128);
    auto g = [&grid](int u, int v) -> uint8_t& { return grid[u * kTerrainGridSize + v]; };

    for (int pass = 1; pass <= kPasses; pass++) {
        const int n = 1 << (pass - 1);
        const int side = kGridLast / n;
        const int half = side / 2;
        const int amplitude = 255 / pass;
        auto centre = [&](int j, int i) -> uint8_t& { return g((j % n) * side + half, (i % n) * side + half); };

        for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) {
                const int u = j * side, v = i * side;
                centre(j, i) = clampHeight(
                    average(g(u, v), g(u + side, v), g(u, v + side), g(u + side, v + side)) + jitter(amplitude));
            }
        }
        for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) {
                const int u = j * side, v = i * side;
                const uint8_t farU = clampHeight(
                    average(centre(j, i), centre(j + 1, i), g(u + side, v), g(u + side, v + side)) + jitter(amplitude));
                g(u + side, v + half) = farU;
                if (j == n - 1) g(0, v + half) = farU;
                const uint8_t farV = clampHeight(
                    average(g(u, v + side), g(u + side, v + side), centre(j, i), centre(j, i + 1)) + jitter(amplitude));
                g(u + half, v + side) = farV;
                if (i == n - 1) g(u + half, 0) = farV;
            }
        }
    }
}

void generateTerrain(TerrainMap* map, int32_t seed) {
    std::vector<uint8_t> grid;
    generateTerrainGrid(seed, grid);
    // Accumulated in single precision on purpose: a few cells read a different grid
    // cell than x * 1.425 would give, and the maps of the planets depend on it.
    float u = 0.0f;
    for (int x = 0; x < kMapColumns; x++) {
        float v = 0.0f;
        for (int y = 0; y < kMapRows; y++) {
            map->at(x, y) = grid[static_cast<int>(u) * kTerrainGridSize + static_cast<int>(v)];
            v += 2.85f;
        }
        u += 1.425f;
    }
}

void smoothTerrain(TerrainMap* map) {
    // In place: neighbours earlier in the scan already hold their smoothed value,
    // and the planets' surfaces are defined by that.
    for (int x = 0; x < kMapColumns; x++) {
        for (int y = 0; y < kMapRows; y++) {
            int sum = 0;
            for (int dx = -3; dx <= 3; dx++) {
                const int column = (x + dx + kMapColumns) % kMapColumns;
                for (int dy = -3; dy <= 3; dy++) {
                    const int row = (y + dy + kMapRows) % kMapRows;
                    sum += kSmoothKernel[dx + 3][dy + 3] * map->at(column, row);
                }
            }
            map->at(x, y) = static_cast<uint8_t>(sum / kSmoothDivisor);
        }
    }
}
