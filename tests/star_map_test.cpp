#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "galaxy/star_map.h"
#include "galaxy/viewing_tree.h"
#include "tests/test_support.h"

namespace {

std::string systemRecord(int x, int y, const std::string& starClass, int planetCount) {
    return std::to_string(x) + "\n" + std::to_string(y) + "\n" + starClass + "\nEco\n" +
           std::to_string(planetCount) + "\n";
}

// A 17-line planet block whose seed tells the blocks apart.
std::string planetBlock(int lane, int seed) {
    return std::to_string(lane) + "\n6\n24\n0.9\n-20\n40\n3\n55\nNitrogen\nOxygen\nArgon\nWater\n" +
           "Iron\nSilicon\nGold\nCalm\n" + std::to_string(seed) + "\n";
}

struct ReadMap {
    std::unique_ptr<StarGrid> grid = std::make_unique<StarGrid>();
    StarMapCounts counts{};
    ~ReadMap() { releaseStarMap(*grid); }
    StarSystem* system(int x, int y) { return grid->at(x, y).system; }
    int occupiedCells() const {
        int occupied = 0;
        for (const GridCell& cell : grid->cells) occupied += cell.system != nullptr;
        return occupied;
    }
};

// Writes `contents` as Starmap.txt in a scratch folder and reads it.
void readFixture(ReadMap& map, const std::string& contents) {
    ScratchDir dir;
    dir.write("Starmap.txt", contents);
    ASSERT_TRUE(readStarMapFile(*map.grid, "Starmap.txt", &map.counts));
}

int planetsOn(const StarSystem* system) {
    int count = 0;
    for (const Planet* planet : system->planets) count += planet != nullptr;
    return count;
}

}  // namespace

TEST(StarMapReader, FileOfCommentsLeavesTheGalaxyEmpty) {
    ReadMap map;
    readFixture(map, "# nothing but comments\n#120\n#340\n");
    EXPECT_EQ(map.occupiedCells(), 0);
    EXPECT_EQ(map.counts.stars, 0);
    EXPECT_EQ(map.counts.planets, 0);
    for (int count : map.counts.classCounts) EXPECT_EQ(count, 0);
}

TEST(StarMapReader, MissingFileIsReported) {
    ScratchDir dir;
    auto grid = std::make_unique<StarGrid>();
    EXPECT_FALSE(readStarMapFile(*grid, "Starmap.txt"));
}

TEST(StarMapReader, SystemsWithoutPlanetsTakeFiveLinesAndEmptyLinesReadAsZero) {
    ReadMap map;
    readFixture(map, systemRecord(120, 340, "G", 0) + "121\n341\n\n\n\n" + systemRecord(3, 4, "Red Giant", 0));
    ASSERT_NE(map.system(120, 340), nullptr);
    EXPECT_STREQ(map.system(120, 340)->starClass, "G");
    EXPECT_STREQ(map.system(120, 340)->ecosphere, "Eco");
    StarSystem* blank = map.system(121, 341);
    ASSERT_NE(blank, nullptr);
    EXPECT_STREQ(blank->starClass, "");
    EXPECT_STREQ(blank->ecosphere, "");
    EXPECT_EQ(blank->planetCount, 0);
    ASSERT_NE(map.system(3, 4), nullptr);
    EXPECT_STREQ(map.system(3, 4)->starClass, "Red Giant");
    EXPECT_EQ(map.counts.stars, 3);
    EXPECT_EQ(map.counts.classCounts[2], 1);  // only "G" is a class
    int classified = 0;
    for (int count : map.counts.classCounts) classified += count;
    EXPECT_EQ(classified, 1);
}

TEST(StarMapReader, PlanetBlocksGoToTheirLanesWhateverTheOrderAndComments) {
    ReadMap map;
    std::string lane7 = planetBlock(7, 70);
    lane7.replace(lane7.find("0.9\n"), 4, "1.5\n# a note between gravity and temperature\n");
    lane7.replace(lane7.find("\n6\n"), 3, "\n5.97\n");
    readFixture(map, "# header\n120\n#inside a record\n340\nG\nEco\n2\n" + lane7 + planetBlock(3, 30) +
                         systemRecord(1, 2, "M", 0));
    StarSystem* system = map.system(120, 340);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(planetsOn(system), 2);
    ASSERT_NE(system->planets[3], nullptr);
    ASSERT_NE(system->planets[7], nullptr);
    EXPECT_EQ(system->planets[3]->seed, 30);
    const Planet& planet = *system->planets[7];
    EXPECT_EQ(planet.seed, 70);
    EXPECT_FLOAT_EQ(planet.gravity, 1.5f);
    EXPECT_FLOAT_EQ(planet.massMantissa, 5.0f);
    EXPECT_EQ(planet.massExponent, 24);
    EXPECT_EQ(planet.minTemp, -20);
    EXPECT_EQ(planet.maxTemp, 40);
    EXPECT_EQ(planet.bio, 3);
    EXPECT_EQ(planet.mineralDensity, 55);
    EXPECT_STREQ(planet.atmosphere[2], "Argon");
    EXPECT_STREQ(planet.hydrosphere, "Water");
    EXPECT_STREQ(planet.lithosphere[0], "Iron");
    EXPECT_STREQ(planet.lithosphere[2], "Gold");
    EXPECT_STREQ(planet.weather, "Calm");
    EXPECT_EQ(planet.flightImage, nullptr);
    ASSERT_NE(map.system(1, 2), nullptr);  // the record after the blocks is read in step
    EXPECT_EQ(map.counts.planets, 2);
}

TEST(StarMapReader, DuplicatesReplaceTheOldRecord) {
    ReadMap map;
    readFixture(map, systemRecord(120, 340, "G", 1) + planetBlock(2, 1) + systemRecord(120, 340, "K", 2) +
                         planetBlock(4, 41) + planetBlock(4, 42) + systemRecord(5, 5, "M", 0));
    StarSystem* system = map.system(120, 340);
    ASSERT_NE(system, nullptr);
    EXPECT_STREQ(system->starClass, "K");
    EXPECT_EQ(system->planets[2], nullptr);  // the old record's planet went with it
    ASSERT_NE(system->planets[4], nullptr);
    EXPECT_EQ(system->planets[4]->seed, 42);  // a second block on a lane replaces the first
    EXPECT_EQ(planetsOn(system), 1);
    EXPECT_EQ(map.counts.stars, 2);           // the cell counts once
    EXPECT_EQ(map.counts.classCounts[0], 1);  // M
    EXPECT_EQ(map.counts.classCounts[1], 1);  // K
    EXPECT_EQ(map.counts.classCounts[2], 1);  // G is not taken back
    EXPECT_EQ(map.counts.planets, 3);
    EXPECT_NE(map.system(5, 5), nullptr);     // both lane-4 blocks counted towards the count of 2
}

TEST(StarMapReader, CutShortRecordKeepsWhatWasRead) {
    ReadMap map;
    std::string block = planetBlock(6, 9);
    block.resize(block.find("Nitrogen"));  // ends after the mineral density
    readFixture(map, systemRecord(10, 20, "F", 3) + block);
    StarSystem* system = map.system(10, 20);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->planetCount, 3);
    ASSERT_NE(system->planets[6], nullptr);
    EXPECT_EQ(system->planets[6]->mineralDensity, 55);
    EXPECT_STREQ(system->planets[6]->atmosphere[0], "");
    EXPECT_EQ(system->planets[6]->seed, 0);
}

TEST(StarMapReader, RecordsOutsideTheModelAreSkippedWithTheirBlocks) {
    struct Case { const char* name; std::string record; int planetsKept; };
    std::string eleven;
    for (int lane = 0; lane < 11; lane++) eleven += planetBlock(lane % 10, lane);
    const Case cases[] = {
        {"column 500", systemRecord(500, 7, "G", 1) + planetBlock(0, 1), 0},
        {"column -1", systemRecord(-1, 7, "G", 0), 0},
        {"row 500", systemRecord(7, 500, "G", 2) + planetBlock(0, 1) + planetBlock(1, 2), 0},
        {"eleven planets", systemRecord(7, 7, "G", 11) + eleven, 0},
        {"negative planet count", systemRecord(7, 7, "G", -3), 0},
        {"lane 10", systemRecord(7, 7, "G", 2) + planetBlock(10, 1) + planetBlock(2, 2), 1},
        {"lane -1", systemRecord(7, 7, "G", 2) + planetBlock(-1, 1) + planetBlock(2, 2), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadMap map;
        readFixture(map, c.record + systemRecord(1, 1, "M", 1) + planetBlock(5, 99));
        EXPECT_EQ(map.counts.rejected, 1);
        StarSystem* next = map.system(1, 1);
        ASSERT_NE(next, nullptr);  // the reader is still in step after the bad record
        ASSERT_NE(next->planets[5], nullptr);
        EXPECT_EQ(next->planets[5]->seed, 99);
        StarSystem* kept = map.system(7, 7);
        EXPECT_EQ(map.occupiedCells(), c.planetsKept > 0 ? 2 : 1);
        EXPECT_EQ(map.counts.stars, map.occupiedCells());
        EXPECT_EQ(map.counts.classCounts[2], c.planetsKept > 0 ? 1 : 0);
        EXPECT_EQ(map.counts.planets, 1 + c.planetsKept);
        if (c.planetsKept > 0) {
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(planetsOn(kept), 1);
            ASSERT_NE(kept->planets[2], nullptr);
            EXPECT_EQ(kept->planets[2]->seed, 2);
        }
    }
}

TEST(StarMapReader, ADuplicateWithABadPlanetCountEmptiesTheCell) {
    ReadMap map;
    readFixture(map, systemRecord(7, 7, "G", 0) + systemRecord(7, 7, "K", -2) + systemRecord(1, 1, "M", 0));
    EXPECT_EQ(map.system(7, 7), nullptr);     // the old record was released when the new one began
    EXPECT_EQ(map.counts.stars, 1);
    EXPECT_EQ(map.counts.classCounts[1], 0);  // the rejected K is not counted
    EXPECT_EQ(map.counts.classCounts[2], 1);
    EXPECT_NE(map.system(1, 1), nullptr);
}

TEST(StarMapReader, LongTextsAreCutToTheirFields) {
    ReadMap map;
    const std::string longText(40, 'x');
    std::string block = planetBlock(0, 5);
    block.replace(block.find("Oxygen"), 6, longText);
    block.replace(block.find("Calm"), 4, longText);
    block.replace(block.find("Water"), 5, std::string(3000, 'w'));
    readFixture(map, "9\n9\n" + longText + "\n" + longText + "\n1\n" + block + systemRecord(1, 1, "M", 0));
    StarSystem* system = map.system(9, 9);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(std::string(system->starClass), std::string(19, 'x'));
    EXPECT_EQ(std::string(system->ecosphere), std::string(11, 'x'));
    ASSERT_NE(system->planets[0], nullptr);
    EXPECT_EQ(std::string(system->planets[0]->atmosphere[1]), std::string(19, 'x'));
    EXPECT_EQ(std::string(system->planets[0]->weather), std::string(15, 'x'));
    EXPECT_EQ(std::string(system->planets[0]->hydrosphere), std::string(19, 'w'));
    EXPECT_STREQ(system->planets[0]->atmosphere[2], "Argon");
    EXPECT_EQ(system->planets[0]->seed, 5);
    EXPECT_NE(map.system(1, 1), nullptr);
}

TEST(StarMapLoader, ClearsTheGridReadsStarmapAndTheColourTable) {
    ScratchDir dir;
    dir.write("Starmap.txt", systemRecord(120, 340, "G", 1) + planetBlock(0, 3));
    dir.write("PlanetColor.txt", "0 9 9 9\n");
    auto grid = std::make_unique<StarGrid>();
    StarSystem stale{};
    grid->atInside(1, 1).system = &stale;
    ASSERT_TRUE(loadStarMap(*grid));
    EXPECT_EQ(grid->at(1, 1).system, nullptr);
    ASSERT_NE(grid->at(120, 340).system, nullptr);
    EXPECT_NE(grid->at(120, 340).system->planets[0], nullptr);
    releaseStarMap(*grid);
}

TEST(StarMapLoader, WithoutStarmapTheGalaxyIsEmpty) {
    ScratchDir dir;
    auto grid = std::make_unique<StarGrid>();
    EXPECT_FALSE(loadStarMap(*grid));
    for (const GridCell& cell : grid->cells) ASSERT_EQ(cell.system, nullptr);
}

// Reading a cell never writes it: a grid, even a writable one, reads through the const form.
static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<StarGrid&>().at(0, 0))>>);

TEST(StarGrid, ACellOutsideTheGalaxyReadsAsEmptyAndCannotBeWritten) {
    auto grid = std::make_unique<StarGrid>();
    StarSystem system{};
    grid->atInside(0, 0).system = &system;
    grid->atInside(499, 499).system = &system;
    buildViewingTree(*grid);
    struct Case { const char* name; int x, y; };
    const Case cases[] = {{"left of column 0", -1, 0},   {"below row 0", 0, -1},     {"column 500", 500, 0},
                          {"row 500", 499, 500},         {"the empty save's cell", -6, -6},
                          {"far out", -2147483647 - 1, 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(StarGrid::inside(c.x, c.y));
        EXPECT_EQ(grid->at(c.x, c.y).system, nullptr);
        EXPECT_TRUE(viewList(*grid, c.x, c.y).empty());
#ifndef NDEBUG
        EXPECT_DEATH(grid->atInside(c.x, c.y).system = &system, "Assertion.*inside");
#endif
    }
    EXPECT_EQ(grid->at(0, 0).system, &system) << "the corners are inside";
    EXPECT_EQ(grid->at(499, 499).system, &system);
    EXPECT_FALSE(viewList(*grid, 499, 499).empty());
    grid->atInside(0, 0).system = grid->atInside(499, 499).system = nullptr;
}

TEST(StarMapReader, AByteOrderMarkDoesNotShiftTheRecords) {
    ReadMap map;
    readFixture(map, "\xEF\xBB\xBF" + systemRecord(120, 340, "G", 1) + planetBlock(3, 77) + systemRecord(5, 6, "K", 0));
    ASSERT_NE(map.system(120, 340), nullptr);
    ASSERT_NE(map.system(120, 340)->planets[3], nullptr);
    EXPECT_EQ(map.system(120, 340)->planets[3]->seed, 77);
    EXPECT_NE(map.system(5, 6), nullptr);
    EXPECT_EQ(map.counts.stars, 2);
}
