/*
 * Writes small Starmap.txt files into scratch folders, reads them into a grid and checks the
 * cells, the counts and the fault text. The format has no separators between records: a system is
 * five lines and each of its planets 17 more, so one line too many or too few shifts all that
 * follows. That is why several tests put a plain record after the odd one and check whether it
 * landed in its cell. The last tests cover the loader, which clears the grid first, and access to
 * cells beyond the edges.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "core/data_file.h"
#include "galaxy/star_map.h"
#include "galaxy/viewing_tree.h"
#include "tests/test_support.h"

namespace {

// The five lines of a system: column, row, class, ecosphere, planet count. The count is only
// written down; the caller must append that many planet blocks or the next record is read as
// planet data.
std::string systemRecord(int x, int y, const std::string& starClass, int planetCount) {
    return std::to_string(x) + "\n" + std::to_string(y) + "\n" + starClass + "\nEco\n" +
           std::to_string(planetCount) + "\n";
}

// A 17-line planet block whose seed tells the blocks apart.
std::string planetBlock(int lane, int seed) {
    // In order: lane, mass mantissa and exponent, gravity, lowest and highest temperature, bio,
    // mineral density, three gases, hydrosphere, three lithosphere entries, weather, seed.
    return std::to_string(lane) + "\n6\n24\n0.9\n-20\n40\n3\n55\nNitrogen\nOxygen\nArgon\nWater\n" +
           "Iron\nSilicon\nGold\nCalm\n" + std::to_string(seed) + "\n";
}

// Owns a grid and the systems read into it. The destructor body runs before the grid member goes,
// so the systems are released even when an ASSERT leaves a test early.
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
    // A failed ASSERT leaves only this helper and the calling test goes on, so callers check a
    // system for null before they use it.
    ASSERT_TRUE(readStarMapFile(*map.grid, "Starmap.txt", &map.counts)) << dataFault();
}

// Counts filled lanes, which can be fewer than planetCount when two blocks name the same lane.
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
    // The middle record leaves class, ecosphere and count empty. Each empty line must still use up
    // its field: if they were skipped, the 3 that starts the next record would become the class of
    // this one.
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
    // Index 2 is G. The empty class and "Red Giant" add to the stars but to no class, so the sum
    // over the classes stays at 1 of 3.
    EXPECT_EQ(map.counts.classCounts[2], 1);  // only "G" is a class
    int classified = 0;
    for (int count : map.counts.classCounts) classified += count;
    EXPECT_EQ(classified, 1);
}

TEST(StarMapReader, PlanetBlocksGoToTheirLanesWhateverTheOrderAndComments) {
    ReadMap map;
    std::string lane7 = planetBlock(7, 70);
    lane7.replace(lane7.find("0.9\n"), 4, "1.5\n# a note between gravity and temperature\n");
    // The newlines around the 6 make the match a whole line, so no other line with a 6 in it can
    // be hit.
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
    // The mantissa keeps only the whole part of 5.97, unlike the gravity, which keeps its
    // fraction.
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
    // The same cell comes twice, first with one planet and then with two, and both blocks of the
    // second record name lane 4.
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
    // Counts blocks read, not planets kept: 1 from the replaced record and 2 from the new one,
    // though a single planet is left in the cell.
    EXPECT_EQ(map.counts.planets, 3);
    EXPECT_NE(map.system(5, 5), nullptr);     // both lane-4 blocks counted towards the count of 2
}

// Past a line that does not fit, every later record would be read out of step:
// the file is refused at that line, or at its end for a record cut short.
TEST(StarMapReader, ALineThatDoesNotFitRefusesTheFileAtItsNumber) {
    struct Case { const char* name; std::string lines; const char* fault; };
    std::string shifted = "7\n7\nG\n1\n" + planetBlock(3, 30);  // the ecosphere line lost
    std::string cut = planetBlock(6, 9);
    cut.resize(cut.find("Nitrogen"));  // ends after the mineral density
    // Common number parsers accept "nan" as a valid value, so the reader has to turn it down
    // itself.
    std::string nanGravity = planetBlock(0, 1);
    nanGravity.replace(nanGravity.find("0.9"), 3, "nan");
    // Lines 1 to 6 are a comment and a system without planets; each case starts at line 7.
    const Case cases[] = {
        {"column 500", systemRecord(500, 7, "G", 0),
         "Starmap.txt line 7: expected the system's column (0-499), found \"500\""},
        {"column -1", systemRecord(-1, 7, "G", 0), "Starmap.txt line 7: expected the system's column (0-499), found \"-1\""},
        {"a column past the int range", "99999999999999999999\n7\nG\nEco\n0\n",
         "Starmap.txt line 7: expected the system's column (0-499), found \"99999999999999999999\""},
        {"row 500", systemRecord(7, 500, "G", 0), "Starmap.txt line 8: expected the system's row (0-499), found \"500\""},
        {"the column lost", "7\nBlack Hole\nEco\n0\n",
         "Starmap.txt line 8: expected the system's row (0-499), found \"Black Hole\""},
        {"planet count 11", systemRecord(7, 7, "G", 11),
         "Starmap.txt line 11: expected the system's planet count (0-10), found \"11\""},
        {"planet count -5", systemRecord(7, 7, "G", -5),
         "Starmap.txt line 11: expected the system's planet count (0-10), found \"-5\""},
        {"planet count 2e9", systemRecord(7, 7, "G", 2000000000),
         "Starmap.txt line 11: expected the system's planet count (0-10), found \"2000000000\""},
        {"lane 10", systemRecord(7, 7, "G", 1) + planetBlock(10, 1),
         "Starmap.txt line 12: expected the planet's lane (0-9), found \"10\""},
        {"lane -1", systemRecord(7, 7, "G", 1) + planetBlock(-1, 1),
         "Starmap.txt line 12: expected the planet's lane (0-9), found \"-1\""},
        {"the ecosphere line lost", shifted,
         "Starmap.txt line 19: expected the planet's mineral density (a number), found \"Nitrogen\""},
        {"a gravity of nan", systemRecord(7, 7, "G", 1) + nanGravity,
         "Starmap.txt line 15: expected the planet's gravity (a number), found \"nan\""},
        {"a comment sign after a blank", " # a note\n", "Starmap.txt line 7: expected the system's column (0-499), found \" # a note\""},
        {"a zero byte", std::string("\0# a comment\n", 13) + systemRecord(7, 7, "G", 0),
         "Starmap.txt line 7: expected a line of text, found \"\\x00# a comment\""},
        {"an escape sequence", "\x1b]0;owned\x07\x1b[2J\n",
         "Starmap.txt line 7: expected the system's column (0-499), found \"\\x1b]0;owned\\x07\\x1b[2J\""},
        {"cut inside a planet block", systemRecord(7, 7, "F", 1) + cut,
         "Starmap.txt ends after line 19: the planet's first gas of the system at 7, 7 is missing"},
        {"cut after a column", "7\n# the end\n", "Starmap.txt ends after line 8: the system's row is missing"},
        {"one line of 10,000 bytes", std::string(10000, '7'),
         "Starmap.txt line 7: expected the system's column (0-499), found \"777777777777777777777777777777777777777777777777777777777777\"..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        // A record after the case's lines, unless they are to end the file.
        const bool cutShort = strstr(c.fault, " ends after ") != nullptr;
        // For a cut file the extra record must stay out: its first line, 2, would be taken for the
        // missing field and the file would no longer end there.
        dir.write("Starmap.txt", "# a galaxy\n" + systemRecord(1, 1, "M", 0) + c.lines +
                                     (cutShort ? "" : systemRecord(2, 2, "K", 0)));
        // A fresh grid for each case, so a system from an earlier case cannot satisfy or spoil the
        // checks.
        ReadMap map;
        EXPECT_FALSE(readStarMapFile(*map.grid, "Starmap.txt", &map.counts));
        // Wrapped in a string so that the text is compared; two char pointers would be compared by
        // address.
        EXPECT_EQ(std::string(dataFault()), c.fault);
        EXPECT_EQ(map.system(2, 2), nullptr) << "nothing after the line is read";
    }
}

// What cannot shift a later record is read as the format reads it.
TEST(StarMapReader, BlanksLineEndsAndTrailingBlankLinesStayLenient) {
    const std::string record = systemRecord(120, 340, "G", 1) + planetBlock(3, 77);
    struct Case { const char* name; std::string contents; };
    std::string crOnly = record + systemRecord(5, 6, "K", 0);
    for (char& c : crOnly) c = c == '\n' ? '\r' : c;
    std::string crlf;
    // Each pair must count as one line end. Taken as two, it would put an empty line after every
    // value, and the row after 120 would read as 0.
    for (char c : record + systemRecord(5, 6, "K", 0)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The blank lines at the end come after a complete record, where they must not start a new
    // one, although inside a record an empty line is a value. In the last case the final 0 has no
    // line end and must still be read as the planet count.
    const Case cases[] = {
        {"carriage returns alone", crOnly},
        {"carriage returns and newlines", crlf},
        {"blanks around numbers", " 120 \n\t340\nG\nEco\n+1 \n" + planetBlock(3, 77) + systemRecord(5, 6, "K", 0)},
        {"blank lines at the end", record + systemRecord(5, 6, "K", 0) + "\n \n\n"},
        {"no line end at the end", record + "5\n6\nK\nEco\n0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadMap map;
        readFixture(map, c.contents);
        ASSERT_NE(map.system(120, 340), nullptr);
        ASSERT_NE(map.system(120, 340)->planets[3], nullptr);
        EXPECT_EQ(map.system(120, 340)->planets[3]->seed, 77);
        EXPECT_NE(map.system(5, 6), nullptr);
        EXPECT_EQ(map.counts.stars, 2);
    }
}

TEST(StarMapReader, LongTextsAreCutToTheirFields) {
    ReadMap map;
    const std::string longText(40, 'x');
    std::string block = planetBlock(0, 5);
    block.replace(block.find("Oxygen"), 6, longText);
    block.replace(block.find("Calm"), 4, longText);
    // Far longer than its field: the rest of the line must be thrown away, not handed on as the
    // next line. The seed, the last line of the block, still being 5 shows that the reader kept in
    // step.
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
    // A local object stands in for an old system, so the loader may only drop the pointer; freeing
    // it would be an error.
    StarSystem stale{};
    grid->atInside(1, 1).system = &stale;
    ASSERT_TRUE(loadStarMap(*grid));
    EXPECT_EQ(grid->at(1, 1).system, nullptr);
    ASSERT_NE(grid->at(120, 340).system, nullptr);
    EXPECT_NE(grid->at(120, 340).system->planets[0], nullptr);
    // This grid is not held by a ReadMap, so its systems are released by hand.
    releaseStarMap(*grid);
}

TEST(StarMapLoader, WithoutStarmapTheGalaxyIsEmpty) {
    ScratchDir dir;
    auto grid = std::make_unique<StarGrid>();
    EXPECT_FALSE(loadStarMap(*grid));
    // ASSERT stops at the first filled cell instead of reporting a failure for each one.
    for (const GridCell& cell : grid->cells) ASSERT_EQ(cell.system, nullptr);
}

// Reading a cell never writes it: a grid, even a writable one, reads through the const form.
static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<StarGrid&>().at(0, 0))>>);

TEST(StarGrid, ACellOutsideTheGalaxyReadsAsEmptyAndCannotBeWritten) {
    auto grid = std::make_unique<StarGrid>();
    StarSystem system{};
    grid->atInside(0, 0).system = &system;
    grid->atInside(499, 499).system = &system;
    // The tree is built after both corner systems are in place, since the view lists are taken
    // from what the grid holds at this point.
    buildViewingTree(*grid);
    struct Case { const char* name; int x, y; };
    // The last case uses the smallest and largest int, where index arithmetic done before the
    // range check would overflow. The smallest is written as a subtraction because 2147483648 does
    // not fit an int.
    const Case cases[] = {{"left of column 0", -1, 0},   {"below row 0", 0, -1},     {"column 500", 500, 0},
                          {"row 500", 499, 500},         {"the empty save's cell", -6, -6},
                          {"far out", -2147483647 - 1, 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(StarGrid::inside(c.x, c.y));
        EXPECT_EQ(grid->at(c.x, c.y).system, nullptr);
        EXPECT_TRUE(viewList(*grid, c.x, c.y).empty());
#ifndef NDEBUG
        // The assertion exists only in builds without NDEBUG, hence the guard. The statement runs
        // in a child process, so this grid is untouched.
        EXPECT_DEATH(grid->atInside(c.x, c.y).system = &system, "Assertion.*inside");
#endif
    }
    EXPECT_EQ(grid->at(0, 0).system, &system) << "the corners are inside";
    EXPECT_EQ(grid->at(499, 499).system, &system);
    // Shows that the empty lists above come from the coordinates and not from a tree with nothing
    // in it.
    EXPECT_FALSE(viewList(*grid, 499, 499).empty());
    // The system is declared after the grid and so destroyed before it; clearing both cells leaves
    // the grid no pointer to a dead object.
    grid->atInside(0, 0).system = grid->atInside(499, 499).system = nullptr;
}

TEST(StarMapReader, AByteOrderMarkDoesNotShiftTheRecords) {
    ReadMap map;
    // The mark is three bytes in front of the first digit. Left in place they would become part of
    // the first line, and the column would no longer read as 120.
    readFixture(map, "\xEF\xBB\xBF" + systemRecord(120, 340, "G", 1) + planetBlock(3, 77) + systemRecord(5, 6, "K", 0));
    ASSERT_NE(map.system(120, 340), nullptr);
    ASSERT_NE(map.system(120, 340)->planets[3], nullptr);
    EXPECT_EQ(map.system(120, 340)->planets[3]->seed, 77);
    EXPECT_NE(map.system(5, 6), nullptr);
    EXPECT_EQ(map.counts.stars, 2);
}
