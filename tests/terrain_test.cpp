#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/random.h"
#include "planet/terrain.h"

namespace {

uint8_t gridAt(const std::vector<uint8_t>& grid, int u, int v) { return grid[u * kTerrainGridSize + v]; }

std::unique_ptr<TerrainMap> flatMap(uint8_t height) {
    auto map = std::make_unique<TerrainMap>();
    memset(map->cells, height, sizeof map->cells);
    return map;
}

uint32_t checksum(const TerrainMap& map) {  // FNV-1a over the cells in storage order
    uint32_t hash = 2166136261u;
    for (uint8_t cell : map.cells) hash = (hash ^ cell) * 16777619u;
    return hash;
}

}  // namespace

TEST(Terrain, SameSeedGivesTheSameMapWhateverWasDrawnBefore) {
    auto first = std::make_unique<TerrainMap>();
    auto second = std::make_unique<TerrainMap>();
    auto other = std::make_unique<TerrainMap>();
    seedRandom(7);
    generateTerrain(first.get(), 4242);
    seedRandom(99);
    for (int i = 0; i < 1234; i++) drawRandom();
    generateTerrain(second.get(), 4242);
    EXPECT_EQ(memcmp(first->cells, second->cells, sizeof first->cells), 0);
    generateTerrain(other.get(), 4243);
    EXPECT_NE(memcmp(first->cells, other->cells, sizeof first->cells), 0);
}

TEST(Terrain, GridIsATorusWithItsFourCornersAtTheStartHeight) {
    for (int32_t seed : {1, 4242, -5}) {
        SCOPED_TRACE(seed);
        std::vector<uint8_t> grid;
        generateTerrainGrid(seed, grid);
        ASSERT_EQ(grid.size(), static_cast<size_t>(kTerrainGridSize * kTerrainGridSize));
        for (int i = 0; i < kTerrainGridSize; i++) {
            ASSERT_EQ(gridAt(grid, 0, i), gridAt(grid, 512, i)) << "v " << i;
            ASSERT_EQ(gridAt(grid, i, 0), gridAt(grid, i, 512)) << "u " << i;
        }
        EXPECT_EQ(gridAt(grid, 0, 0), 128);
        EXPECT_EQ(gridAt(grid, 0, 512), 128);
        EXPECT_EQ(gridAt(grid, 512, 0), 128);
        EXPECT_EQ(gridAt(grid, 512, 512), 128);
    }
}

TEST(Terrain, SamplesTheGridAtSinglePrecisionAccumulatedPositions) {
    // 40 x 1.425 and 20 x 2.85 are 57 exactly, but the accumulated sums stay just below.
    constexpr int32_t kSeed = 1;
    std::vector<uint8_t> grid;
    generateTerrainGrid(kSeed, grid);
    // The seed is one where the cells next to the read ones differ from them.
    ASSERT_NE(gridAt(grid, 56, 56), gridAt(grid, 57, 57));
    ASSERT_NE(gridAt(grid, 56, 56), gridAt(grid, 56, 57));
    ASSERT_NE(gridAt(grid, 56, 56), gridAt(grid, 57, 56));
    ASSERT_NE(gridAt(grid, 56, 0), gridAt(grid, 57, 0));
    auto map = std::make_unique<TerrainMap>();
    generateTerrain(map.get(), kSeed);
    EXPECT_EQ(map->at(40, 20), gridAt(grid, 56, 56));
    EXPECT_EQ(map->at(40, 0), gridAt(grid, 56, 0));
    EXPECT_EQ(map->at(0, 0), gridAt(grid, 0, 0));
    EXPECT_EQ(map->at(359, 179), gridAt(grid, 511, 510));
}

TEST(Terrain, MapIsTheFullGridSampledForEverySeed) {
    // The map is made without the parts of the last pass it never reads; it must
    // still be the whole grid's cells, and leave the generator where the grid does.
    for (int32_t seed : {1, 4242, -5, 7919, 2147483647}) {
        SCOPED_TRACE(seed);
        std::vector<uint8_t> grid;
        generateTerrainGrid(seed, grid);
        const int afterGrid = drawRandom();
        auto map = std::make_unique<TerrainMap>();
        generateTerrain(map.get(), seed);
        EXPECT_EQ(drawRandom(), afterGrid);
        float u = 0.0f;
        for (int x = 0; x < kMapColumns; x++, u += 1.425f) {
            float v = 0.0f;
            for (int y = 0; y < kMapRows; y++, v += 2.85f) {
                ASSERT_EQ(map->at(x, y), gridAt(grid, static_cast<int>(u), static_cast<int>(v))) << x << ", " << y;
            }
        }
    }
}

TEST(Terrain, GoldenChecksumOfOneSeed) {
    // Any change to the generator, the sampling, the smoothing or the random source shows here.
    auto map = std::make_unique<TerrainMap>();
    generateTerrain(map.get(), 1234);
    EXPECT_EQ(checksum(*map), 0x86aa5065u);
    smoothTerrain(map.get());
    EXPECT_EQ(checksum(*map), 0xd44c927au);
}

TEST(Smoothing, KeepsAFlatMapFlat) {
    for (uint8_t height : {0, 128, 255}) {
        SCOPED_TRACE(static_cast<int>(height));
        auto map = flatMap(height);
        smoothTerrain(map.get());
        auto expected = flatMap(height);
        EXPECT_EQ(memcmp(map->cells, expected->cells, sizeof map->cells), 0);
    }
}

TEST(Smoothing, WorksInPlaceSoARaisedFirstCellChangesOnlyItself) {
    // Cell (0, 0) is smoothed first, to 142; its neighbours then see 142 and stay 128.
    // A kernel over an unchanged copy would raise 36 cells instead.
    auto map = flatMap(128);
    map->at(0, 0) = 255;
    smoothTerrain(map.get());
    EXPECT_EQ(map->at(0, 0), 142);
    int changed = 0;
    for (uint8_t cell : map->cells) changed += cell != 128;
    EXPECT_EQ(changed, 1);
}

TEST(Smoothing, WrapsBothAxes) {
    // A raised cell on the last column and row reaches the first columns and rows,
    // which are smoothed while it still holds its old value.
    auto map = flatMap(0);
    map->at(359, 179) = 140;
    smoothTerrain(map.get());
    EXPECT_EQ(map->at(0, 0), 4);    // offset (-1, -1), the first cell smoothed
    EXPECT_EQ(map->at(0, 179), 8);  // offset (-1, 0)
    // Offset (-2, 0) alone gives 4; the already smoothed cells of column 0 add one more.
    EXPECT_EQ(map->at(1, 179), 5);
    EXPECT_EQ(map->at(2, 1), 1);    // offset (-3, -2)
    EXPECT_EQ(map->at(3, 0), 0);    // out of reach
}
