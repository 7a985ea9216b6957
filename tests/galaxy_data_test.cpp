// The shipped galaxy, data/Starmap.txt, holds what the game and its saved game rely on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "galaxy/planet_colour.h"
#include "galaxy/star_map.h"
#include "galaxy/viewing_tree.h"
#include "tests/test_support.h"

namespace {

// Compared exactly, including case, so the spellings here must be those of the data file.
const char* const kMineralNames[] = {"Lead", "Iron", "Cobalt", "Nickel", "Copper", "Zinc", "Molybdenum", "Tin",
                                     "Magnesium", "Aluminum", "Titanium", "Chromium", "Antimony", "Promethium",
                                     "Mercury", "Tungsten", "Silver", "Gold", "Platinum", "Silicon", "Rodnium",
                                     "Shyneum"};

bool isMineral(const char* name) {
    for (const char* mineral : kMineralNames)
        if (strcmp(mineral, name) == 0) return true;
    return false;
}

// The map is read once and shared by the whole suite, so a test that changes the grid must restore
// it before it ends, as the viewing tree is freed after use.
class ShippedGalaxy : public testing::Test {
protected:
    static void SetUpTestSuite() {
        grid = new StarGrid();
        ASSERT_TRUE(readStarMapFile(*grid, (dataDir() + "/Starmap.txt").c_str(), &counts));
    }
    static void TearDownTestSuite() {
        // Has to come before the delete, as it still works on the grid.
        releaseStarMap(*grid);
        delete grid;
    }
    // Walks the cells in storage order and skips cells without a system and lanes without a
    // planet, so the visitor gets valid references only.
    template <typename Visit> static void forEachPlanet(Visit visit) {
        for (const GridCell& cell : grid->cells) {
            if (!cell.system) continue;
            for (const Planet* planet : cell.system->planets)
                if (planet) visit(*cell.system, *planet);
        }
    }
    static StarGrid* grid;
    static StarMapCounts counts;
};
StarGrid* ShippedGalaxy::grid = nullptr;
StarMapCounts ShippedGalaxy::counts{};

}  // namespace

TEST_F(ShippedGalaxy, ReadsCleanlyWithEveryClassAndEnoughSystems) {
    EXPECT_GE(counts.stars, 2000);
    for (int i = 0; i < kStarClassCount; i++) EXPECT_GT(counts.classCounts[i], 0) << kStarClassNames[i];
    int classified = 0, planets = 0;
    for (int count : counts.classCounts) classified += count;
    EXPECT_EQ(classified, counts.stars);  // no duplicates, no unknown classes
    for (const GridCell& cell : grid->cells) {
        if (!cell.system) continue;
        int onLanes = 0;
        // Each occupied lane adds 1, which checks the stored planetCount against the lanes
        // themselves.
        for (const Planet* planet : cell.system->planets) onLanes += planet != nullptr;
        ASSERT_EQ(onLanes, cell.system->planetCount) << cell.system->x << ", " << cell.system->y;
        planets += onLanes;
    }
    // The reader's own total must agree with what can be reached through the grid.
    EXPECT_EQ(planets, counts.planets);
}

TEST_F(ShippedGalaxy, FillsTheWholeGridInClusters) {
    // Integer division sorts coordinates into tiles of 100 by 100 cells: 0 to 99 fall in tile 0,
    // 400 to 499 in tile 4. A coordinate of 500 or more would index outside the array.
    int tiles[5][5] = {};
    for (const GridCell& cell : grid->cells)
        if (cell.system) tiles[cell.system->x / 100][cell.system->y / 100]++;
    for (int i = 0; i < 5; i++)
        for (int j = 0; j < 5; j++) EXPECT_GE(tiles[i][j], 20) << "tile " << i << ", " << j;

    // In clusters a system has far more neighbours within five cells than an even spread would give.
    buildViewingTree(*grid);
    // Counts the entries of every system's view list; the nodes themselves are not looked at. The
    // lists are read between building and freeing the tree.
    double neighbours = 0;
    for (const GridCell& cell : grid->cells)
        if (cell.system)
            for ([[maybe_unused]] const ViewNode node : viewList(*grid, cell.system->x, cell.system->y)) neighbours++;
    freeViewingTree(*grid);
    // Within five cells means an 11 by 11 square, 121 cells, times the share of cells that hold a
    // star.
    double even = 121.0 * counts.stars / (kGalaxySize * kGalaxySize);
    EXPECT_GT(neighbours / counts.stars, 3 * even);
}

TEST_F(ShippedGalaxy, PlanetsMakeSense) {
    std::set<std::string> hydrospheres;
    // A failed ASSERT leaves only this lambda, so the walk goes on and later planets are still
    // checked.
    forEachPlanet([&](const StarSystem& system, const Planet& p) {
        SCOPED_TRACE(std::to_string(system.x) + ", " + std::to_string(system.y) + " " + p.hydrosphere);
        bool scheme = false;
        for (const char* name : kColourSchemeNames) scheme = scheme || strcmp(name, p.hydrosphere) == 0;
        ASSERT_TRUE(scheme);
        hydrospheres.insert(p.hydrosphere);
        ASSERT_LE(p.minTemp, p.maxTemp);
        ASSERT_GE(p.minTemp, -273);
        ASSERT_GT(p.gravity, 0.0f);
        // The mantissa is normalised as in scientific notation: 1.0 passes, 10.0 does not.
        ASSERT_GE(p.massMantissa, 1.0f);
        ASSERT_LT(p.massMantissa, 10.0f);
        ASSERT_GE(p.mineralDensity, 0);
        ASSERT_NE(p.seed, 0);
        for (const char* mineral : p.lithosphere) ASSERT_TRUE(isMineral(mineral)) << mineral;
        for (const char* gas : p.atmosphere) ASSERT_NE(gas[0], '\0');
        ASSERT_NE(p.weather[0], '\0');
        const std::string h = p.hydrosphere;
        // Hot kinds are bounded by their minimum and cold kinds by their maximum, so the whole
        // temperature range has to fit the substance. Water is bounded at both ends.
        if (h == "Lava") { ASSERT_GE(p.minTemp, 500); }
        if (h == "Molten Iron") { ASSERT_GE(p.minTemp, 1000); }
        if (h == "Water") { ASSERT_TRUE(p.minTemp >= -80 && p.maxTemp <= 120); }
        if (h == "Methane" || h == "Helium") { ASSERT_LE(p.maxTemp, -150); }
        if (h == "Metalic Hydrogen") { ASSERT_GE(p.gravity, 2.0f); }
    });
    // The set keeps each name once, so its size is the number of different hydrospheres in use.
    EXPECT_EQ(hydrospheres.size(), static_cast<size_t>(kColourBanks));
}

TEST_F(ShippedGalaxy, NoLineIsCutByTheReader) {
    std::ifstream file(dataDir() + "/Starmap.txt");
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        number++;
        // Lines starting with # may have any length; for others 19 characters pass and 20 fail.
        // getline has already removed the newline.
        if (line.empty() || line[0] != '#') { ASSERT_LE(line.size(), 19u) << "line " << number; }
    }
    // Also catches a file that could not be opened, which would yield no lines and pass the loop
    // unnoticed.
    EXPECT_GT(number, 2000 * 5);
}

TEST_F(ShippedGalaxy, StartIsEmptyWithARichSunLikeSystemNextToIt) {
    // The start cell itself must be free; the system checked below lies two cells along x and one
    // along y from it.
    EXPECT_EQ(grid->at(250, 250).system, nullptr);
    const StarSystem* first = grid->at(252, 251).system;
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->starClass, "G");
    EXPECT_GE(first->planetCount, 5);
    ASSERT_NE(first->planets[0], nullptr);
    bool water = false, lava = false, outer = false;
    for (int lane = 0; lane < kLaneCount; lane++) {
        const Planet* p = first->planets[lane];
        if (!p) continue;
        water = water || strcmp(p->hydrosphere, "Water") == 0;
        lava = lava || strcmp(p->hydrosphere, "Lava") == 0;
        // Lanes count from 0, so this asks for a planet in the sixth lane or beyond.
        outer = outer || lane >= 5;
        // The deposit draw keeps a cell when r mod 10000 <= density: 64,800 cells in all.
        double deposits = 64800.0 * (p->mineralDensity + 1) / 10000;
        // Density 50 gives 64800 * 51 / 10000, about 330 deposits. The limits admit densities from
        // 38 (about 253) to 107 (about 700).
        EXPECT_TRUE(deposits >= 250 && deposits <= 700) << "lane " << lane << ": " << deposits;
    }
    EXPECT_TRUE(water);
    EXPECT_TRUE(lava);
    EXPECT_TRUE(outer);

    int nearby = 0;
    // A square of 41 by 41 cells centred on the start. It includes the system at (252, 251), so at
    // least five others are needed.
    for (int x = 230; x <= 270; x++)
        for (int y = 230; y <= 270; y++) nearby += grid->at(x, y).system != nullptr;
    EXPECT_GE(nearby, 6);
}
