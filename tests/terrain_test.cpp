#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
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


// Plain references for the generator and the smoothing, written as the algorithm
// reads: one draw a value in the order of the passes, the kernel over the live map.

int referenceJitter(int amplitude) {
    const int r = drawRandom() % amplitude;
    return r > amplitude / 2 ? r - amplitude : r;
}

uint8_t referenceClamp(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

// Diamond-square on the 513 x 513 torus; G[u][v] is element u * 513 + v.
std::vector<uint8_t> referenceGrid(int32_t seed) {
    constexpr int kSide = kTerrainGridSize - 1;
    std::vector<uint8_t> grid(kTerrainGridSize * kTerrainGridSize, 128);
    auto G = [&grid](int u, int v) -> uint8_t& { return grid[u * kTerrainGridSize + v]; };
    seedRandom(static_cast<uint32_t>(seed));
    for (int pass = 1; pass <= 9; pass++) {
        const int n = 1 << (pass - 1), s = kSide / n, h = s / 2, amplitude = 255 / pass;
        auto C = [&](int j, int i) -> uint8_t& { return G(j % n * s + h, i % n * s + h); };
        auto raise = [amplitude](int a, int b, int c, int d) {
            return referenceClamp((a + b + c + d) / 4 + referenceJitter(amplitude));
        };
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                C(j, i) = raise(G(j * s, i * s), G(j * s + s, i * s), G(j * s, i * s + s), G(j * s + s, i * s + s));
        for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) {
                const uint8_t farU = raise(C(j, i), C(j + 1, i), G(j * s + s, i * s), G(j * s + s, i * s + s));
                G(j * s + s, i * s + h) = farU;
                if (j == n - 1) G(0, i * s + h) = farU;
                const uint8_t farV = raise(G(j * s, i * s + s), G(j * s + s, i * s + s), C(j, i), C(j, i + 1));
                G(j * s + h, i * s + s) = farV;
                if (i == n - 1) G(j * s + h, 0) = farV;
            }
        }
    }
    return grid;
}

// The grid sampled at positions summed in single precision, column by column.
void referenceMap(int32_t seed, TerrainMap* map) {
    const std::vector<uint8_t> grid = referenceGrid(seed);
    float u = 0.0f;
    for (int x = 0; x < kMapColumns; x++, u += 1.425f) {
        float v = 0.0f;
        for (int y = 0; y < kMapRows; y++, v += 2.85f)
            map->at(x, y) = gridAt(grid, static_cast<int>(u), static_cast<int>(v));
    }
}

// Every cell in scan order, in place, from the map as it stands at that moment.
void referenceSmooth(TerrainMap* map) {
    constexpr int kKernel[7][7] = {
        {1, 1, 2, 2, 2, 1, 1}, {1, 2, 2, 4, 2, 2, 1}, {2, 2, 4, 8, 4, 2, 2}, {2, 4, 8, 16, 8, 4, 2},
        {2, 2, 4, 8, 4, 2, 2}, {1, 2, 2, 4, 2, 2, 1}, {1, 1, 2, 2, 2, 1, 1},
    };
    for (int x = 0; x < kMapColumns; x++) {
        for (int y = 0; y < kMapRows; y++) {
            int sum = 0;
            for (int dx = -3; dx <= 3; dx++) {
                const uint8_t* column = &map->cells[(x + dx + kMapColumns) % kMapColumns * kMapRows];
                for (int dy = -3; dy <= 3; dy++)
                    sum += kKernel[dx + 3][dy + 3] * column[(y + dy + kMapRows) % kMapRows];
            }
            map->at(x, y) = static_cast<uint8_t>(sum / 140);
        }
    }
}

// The ends of the seed range and a few more; referenceSeeds adds 300 from a fixed sequence.
const int32_t kNamedSeeds[] = {0, -1, INT_MIN, INT_MAX, 1, INT_MIN + 1, INT_MAX - 1, 1234};
std::vector<int32_t> referenceSeeds() {
    std::vector<int32_t> seeds(std::begin(kNamedSeeds), std::end(kNamedSeeds));
    uint32_t next = 20261218u;
    for (int i = 0; i < 300; i++) {
        next = next * 747796405u + 2891336453u;
        seeds.push_back(static_cast<int32_t>(next ^ (next >> 13)));
    }
    return seeds;
}

const char* pathName(JitterPath path) { return path == JitterPath::OneByOne ? "one by one" : "eight at a time"; }

}  // namespace

TEST(Terrain, MapsAndSmoothedMapsAreThePlainReferencesForEverySeedAndEveryWayOfDrawing) {
    auto fast = std::make_unique<TerrainMap>();
    auto plain = std::make_unique<TerrainMap>();
    for (int32_t seed : referenceSeeds()) {
        SCOPED_TRACE(seed);
        referenceMap(seed, plain.get());
        const int afterRun = drawRandom();
        for (JitterPath path : kJitterPaths) {
            SCOPED_TRACE(pathName(path));
            generateTerrainWith(path, fast.get(), seed);
            ASSERT_EQ(memcmp(fast->cells, plain->cells, sizeof fast->cells), 0);
            ASSERT_EQ(drawRandom(), afterRun) << "the generator goes on from where a whole run leaves it";
        }
        smoothTerrain(fast.get());
        referenceSmooth(plain.get());
        ASSERT_EQ(memcmp(fast->cells, plain->cells, sizeof fast->cells), 0) << "smoothed";
    }
}

TEST(Terrain, GridIsThePlainReferenceForEveryWayOfDrawing) {
    std::vector<uint8_t> grid;
    for (int32_t seed : kNamedSeeds) {
        SCOPED_TRACE(seed);
        const std::vector<uint8_t> wanted = referenceGrid(seed);
        const int afterRun = drawRandom();
        for (JitterPath path : kJitterPaths) {
            SCOPED_TRACE(pathName(path));
            generateTerrainGrid(seed, grid, path);
            EXPECT_TRUE(grid == wanted);
            EXPECT_EQ(drawRandom(), afterRun);
        }
    }
}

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


TEST(Terrain, EveryWayOfWritingAMapMovesTheGenerationOn) {
    auto map = std::make_unique<TerrainMap>();
    struct Case {
        const char* name;
        void (*write)(TerrainMap*);
    };
    const Case cases[] = {
        {"generated", [](TerrainMap* m) { generateTerrain(m, 77); }},
        {"generated one by one", [](TerrainMap* m) { generateTerrainWith(JitterPath::OneByOne, m, 77); }},
        {"smoothed", [](TerrainMap* m) { smoothTerrain(m); }},
        {"written directly", [](TerrainMap* m) {
             m->at(3, 4) = 9;
             noteTerrainWritten();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t before = terrainGeneration();
        c.write(map.get());
        EXPECT_NE(terrainGeneration(), before);
    }
}
