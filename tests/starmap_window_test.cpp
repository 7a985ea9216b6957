/*
 * Drives the starmap window through its mouse, key and draw functions, then reads back cells,
 * texts, screen pixels and the mouse cursor. Two vertical scales meet here: map rows count down
 * from the top, galaxy y counts up from the bottom, and 499 minus one gives the other. The window
 * keeps its state between calls, so the fixture initialises it before each test and several tests
 * set a known pointer or target first. Cursor changes and closing are checked after a draw that
 * follows the mouse input.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/game_state.h"
#include "space/starmap_window.h"
#include "tests/test_support.h"

namespace {

// The screen pixel of galaxy cell (x, y): the window sits at (85, 5), the map at (111, 11) in it.
int screenXOfCell(int x) { return 85 + 111 + x; }
// Flips the axis: galaxy y 499 lands on screen row 16 at the top of the map, y 0 on row 515.
int screenYOfCell(int y) { return 5 + 11 + 499 - y; }

// The grid's cells hold plain pointers, while systems owns the objects. Allocating each system
// separately keeps its address valid when the vector grows.
struct StarmapTest : testing::Test {
    std::unique_ptr<StarGrid> grid = std::make_unique<StarGrid>();
    std::vector<std::unique_ptr<StarSystem>> systems;

    void SetUp() override {
        // resetGame comes before the screen is set, so the reset cannot undo it, and the window is
        // initialised last, once the game state is in place.
        resetGame();
        game.screen = testScreen();
        SDL_FillRect(game.screen, nullptr, 0);
        initStarmapWindow(testFonts());
    }
    // Takes galaxy coordinates, not a map row. A system placed in the grid already drawn needs a
    // new initStarmapWindow before its dot can be relied on.
    void placeSystem(int x, int y, const char* starClass) {
        systems.push_back(std::make_unique<StarSystem>());
        StarSystem* system = systems.back().get();
        system->x = x;
        system->y = y;
        strcpy(system->starClass, starClass);
        strcpy(system->ecosphere, "Narrow");
        system->planetCount = 3;
        grid->atInside(x, y).system = system;
    }
    void draw(int shipCellX, int shipCellY) {
        // The last argument is a speed: engine class 5 times the speed step, the same product the
        // course test uses.
        drawStarmapWindow(game.screen, *grid, shipCellX, shipCellY, 5 * game.speedStep);
    }
};

}  // namespace

TEST_F(StarmapTest, PointerScansTheMapPositionUnderItOnlyStrictlyInsideTheMap) {
    struct ScanCase {
        const char* name;
        int pointerX, pointerY;
        int wantColumn, wantRow;
    };
    // Column is pointer x - 196 and row is pointer y - 16, so (694, 514) gives (498, 498). The
    // borders at 195 and 695 across, 15 and 515 down, do not count as inside.
    const ScanCase kCases[] = {
        {"top-left map pixel", 196, 16, 0, 0},      // galaxy cell (0, 499)
        {"bottom-right corner is outside", 695, 515, 104, 284},
        {"last pixel inside", 694, 514, 498, 498},  // galaxy cell (498, 1)
        {"left border is outside", 195, 100, 104, 284},
        {"top border is outside", 300, 15, 104, 284},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Puts the scan at (300 - 196, 300 - 16) = (104, 284) first. A pointer outside the map
        // must leave exactly that cell, whatever the previous case scanned.
        starmapMouseMotion(300, 300);
        starmapMouseMotion(c.pointerX, c.pointerY);
        int32_t column = -1, row = -1;
        getScanCell(&column, &row);
        EXPECT_EQ(column, c.wantColumn);
        EXPECT_EQ(row, c.wantRow);
    }
}

TEST_F(StarmapTest, ReleaseOverTheMapTargetsItsCell) {
    // No press comes first: the release alone sets the target. 250 - 196 gives column 54, and 300
    // - 16 gives row 284, which is galaxy y 215.
    starmapMouseUp(250, 300);
    int32_t column = -1, row = -1;
    getTargetCell(&column, &row);
    EXPECT_EQ(column, 54);
    EXPECT_EQ(499 - row, 215);
    starmapMouseUp(100, 300);  // left of the map
    getTargetCell(&column, &row);
    EXPECT_EQ(column, 54);
    EXPECT_EQ(row, 284);
}

TEST_F(StarmapTest, ArrowKeysMoveTheTargetAndStopAtTheMapsEdges) {
    struct MoveCase {
        const char* name;
        int startColumn, startRow;
        void (*move)();
        int wantColumn, wantRow;
    };
    // Up lowers the row because rows count from the top. At 0 and 499 the target stops rather than
    // wrapping to the other side.
    const MoveCase kCases[] = {
        {"Up raises the galaxy y", 390, 280, moveTargetUp, 390, 279},
        {"Up at row 0 stays", 390, 0, moveTargetUp, 390, 0},
        {"Down at row 499 stays", 390, 499, moveTargetDown, 390, 499},
        {"Down", 390, 280, moveTargetDown, 390, 281},
        {"Left at column 0 stays", 0, 280, moveTargetLeft, 0, 280},
        {"Right at column 499 stays", 499, 280, moveTargetRight, 499, 280},
        {"Right", 10, 280, moveTargetRight, 11, 280},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        setTargetCell(c.startColumn, c.startRow);
        c.move();
        int32_t column = -1, row = -1;
        getTargetCell(&column, &row);
        EXPECT_EQ(column, c.wantColumn);
        EXPECT_EQ(row, c.wantRow);
    }
}

TEST_F(StarmapTest, CourseGivesDistanceInCellsAndFuelAtTopSpeed) {
    struct CourseCase {
        const char* name;
        int shipX, shipY, targetX, targetY;  // galaxy cells
        int engineClass;
        const char* wantDistance;
        const char* wantFuel;
    };
    // Distance is the straight line, so 3 by 4 cells give 5. The fuel figures fit distance * 1.25
    // / class: 5 * 1.25 / 5 = 1.25, and 705.69 at class 1 gives 882.12. A class of zero or less
    // gets dashes instead of a number.
    const CourseCase kCases[] = {
        {"3 by 4 cells at class 5", 100, 100, 103, 104, 5, "5.00 SU", "1.25 CU"},
        {"own cell", 100, 100, 100, 100, 5, "0.00 SU", "0.00 CU"},
        {"engine class 0 has no fuel figure", 100, 100, 103, 104, 0, "5.00 SU", "---"},
        {"below zero neither", 100, 100, 103, 104, -1, "5.00 SU", "---"},
        {"across the galaxy", 0, 0, 499, 499, 1, "705.69 SU", "882.12 CU"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The ship is passed in galaxy coordinates but the target as a map row, hence the 499 - y
        // for the target alone.
        const StarmapCourse course =
            starmapCourse(c.shipX, c.shipY, c.targetX, 499 - c.targetY, c.engineClass * game.speedStep);
        EXPECT_STREQ(course.distanceText, c.wantDistance);
        EXPECT_STREQ(course.fuelText, c.wantFuel);
    }
}

TEST_F(StarmapTest, StartsTargetingCell390By219AndTheCourseLineEndsOpaqueThere) {
    int32_t column = -1, row = -1;
    getTargetCell(&column, &row);
    EXPECT_EQ(column, 390);
    // getTargetCell hands back a map row, so it is turned into galaxy y before the comparison.
    EXPECT_EQ(499 - row, 219);
    game.starmapOpen = 1;
    EXPECT_EQ(isStarmapOpen(), 1);
    draw(100, 100);
    EXPECT_EQ(rgbAt(game.screen, screenXOfCell(390), screenYOfCell(219)), 0xFFFFFFu);
    EXPECT_EQ(isStarmapOpen(), 1);
    game.starmapOpen = 0;
    EXPECT_EQ(isStarmapOpen(), 0);
}

TEST_F(StarmapTest, DrawsOneDotPerSystemInTheColourOfItsClass) {
    struct DotCase {
        const char* starClass;
        uint32_t want;
    };
    // The class is matched by its exact text: "White Drawf" gets a colour, while "White Dwarf" and
    // "Red Giant" leave the pixel black. Changing a spelling on one side alone loses the dot.
    const DotCase kCases[] = {
        {"O", 0x0000FF},        {"B", 0x8080FF},      {"A", 0xFFFFFF},      {"F", 0xFF8000},
        {"G", 0xFFFF00},        {"K", 0x00FF00},      {"M", 0xFF0000},      {"White Drawf", 0xFF64FF},
        {"Neutron Star", 0x9B009B}, {"Black Hole", 0x603913}, {"Red Giant", 0x000000},
        {"White Dwarf", 0x000000},
    };
    const int count = static_cast<int>(sizeof kCases / sizeof kCases[0]);
    // Leaving an empty cell between systems lets the loop below show that a dot is one pixel wide.
    for (int i = 0; i < count; i++) placeSystem(20 + 2 * i, 20, kCases[i].starClass);
    // With the ship at (400, 400) and the target at (390, 219), the course line stays well away
    // from the dots on row 20.
    draw(400, 400);
    for (int i = 0; i < count; i++) {
        SCOPED_TRACE(kCases[i].starClass);
        EXPECT_EQ(rgbAt(game.screen, screenXOfCell(20 + 2 * i), screenYOfCell(20)), kCases[i].want);
        EXPECT_EQ(rgbAt(game.screen, screenXOfCell(21 + 2 * i), screenYOfCell(20)), 0u);
    }
}

TEST_F(StarmapTest, TargetMarkerIsACrossOnEmptySpaceAndABoxOnASystem) {
    // The ship sits 50 cells east on the target's row, so the course line comes in from the right.
    const int mx = screenXOfCell(390), my = screenYOfCell(219);
    struct MarkerCase {
        const char* name;
        bool system;
        std::vector<std::pair<int, int>> lit, dark;  // offsets from the target's pixel
    };
    // The cross has arms of 3 pixels with nothing on its diagonals. The box is an outline 7 pixels
    // wide, dark inside. The cross is not probed to the right, where the course line would colour
    // the pixels.
    const MarkerCase kCases[] = {
        {"empty cell", false, {{-3, 0}, {-1, 0}, {0, -3}, {0, -1}, {0, 1}, {0, 3}}, {{-1, -1}, {-4, 0}, {0, -4}, {-3, -3}}},
        {"system", true, {{-3, -3}, {3, 3}, {-3, 3}, {3, -3}, {0, -3}, {-3, 0}}, {{-1, -1}, {-2, 0}, {0, -2}, {-4, -4}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new grid drops the system of an earlier case. The init below comes after the system is
        // placed, so the window picks up the changed map.
        grid = std::make_unique<StarGrid>();
        if (c.system) placeSystem(390, 219, "G");
        initStarmapWindow(testFonts());
        draw(440, 219);  // the markers start invisible
        draw(440, 219);
        EXPECT_EQ(rgbAt(game.screen, mx, my), 0xFFFFFFu);
        for (const auto& [dx, dy] : c.lit) {
            SCOPED_TRACE(testing::Message() << "lit " << dx << "," << dy);
            const uint32_t pixel = rgbAt(game.screen, mx + dx, my + dy);
            EXPECT_NE(pixel & 0xFFFF, 0u);
            // The shift binds tighter than ==, so this asks whether the red byte is zero, which
            // must hold for the box and not for the cross.
            EXPECT_EQ(pixel >> 16 == 0, c.system);  // cyan has no red
        }
        for (const auto& [dx, dy] : c.dark) {
            SCOPED_TRACE(testing::Message() << "dark " << dx << "," << dy);
            EXPECT_EQ(rgbAt(game.screen, mx + dx, my + dy), 0u);
        }
    }
}

TEST_F(StarmapTest, CursorIsTheBoxOverASystemAndTheCrosshairElsewhere) {
    // SDL hands back the cursor in use as a pointer, so identity is enough to tell later whether
    // it was swapped or restored.
    SDL_Cursor* crosshair = SDL_GetCursor();
    ASSERT_NE(crosshair, nullptr);
    EXPECT_EQ(crosshair->hot_x, 4);
    EXPECT_EQ(crosshair->hot_y, 4);
    EXPECT_EQ(crosshair->mask[4], 0x77);
    // Galaxy cell (0, 499) is the map's top-left position, the one under pointer (196, 16).
    placeSystem(0, 499, "K");
    starmapMouseMotion(196, 16);
    draw(100, 100);
    SDL_Cursor* box = SDL_GetCursor();
    EXPECT_NE(box, crosshair);
    EXPECT_EQ(box->mask[1], 0x7F);
    EXPECT_EQ(box->mask[2], 0x41);
    // One pixel to the right is the neighbouring cell, which is empty, so the next draw must bring
    // back the same crosshair object.
    starmapMouseMotion(197, 16);
    draw(100, 100);
    EXPECT_EQ(SDL_GetCursor(), crosshair);
    initStarmapWindow(testFonts());  // the cursors are made once
    EXPECT_EQ(SDL_GetCursor(), crosshair);
}

TEST_F(StarmapTest, ReleasingOverTheCloseButtonClosesTheWindow) {
    struct Case { const char* name; int pressX, pressY, releaseX, releaseY; int wantOpen; };
    // On screen the button starts at (115, 20), so (129, 30) is 14 across and 10 down inside it.
    // Where the release happens decides; the place of the press does not.
    const Case cases[] = {
        // The button is 30 x 20 at (30, 15) of the window, which stands at (85, 5).
        {"press and release on it", 129, 30, 129, 30, 0},
        {"press elsewhere, release on it", 400, 300, 129, 30, 0},
        {"press on it, release elsewhere", 129, 30, 400, 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.starmapOpen = 1;
        // starmapMouseDown takes no coordinates, so the pointer has to be moved to the place of
        // the press beforehand.
        starmapMouseMotion(c.pressX, c.pressY);
        starmapMouseDown();
        starmapMouseMotion(c.releaseX, c.releaseY);
        starmapMouseUp(c.releaseX, c.releaseY);
        draw(100, 100);
        EXPECT_EQ(game.starmapOpen, c.wantOpen);
    }
}

TEST_F(StarmapTest, TheDotsFollowTheGridTheMapIsDrawnFor) {
    placeSystem(10, 10, "K");
    draw(100, 100);
    EXPECT_EQ(rgbAt(game.screen, screenXOfCell(10), screenYOfCell(10)), 0x00FF00u);
    // Another grid without a new initialisation.
    auto other = std::make_unique<StarGrid>();
    StarSystem red{};
    strcpy(red.starClass, "M");
    other->atInside(20, 20).system = &red;
    // Passing a different grid is enough for the dots to be redrawn: the red one appears and the
    // old one at (10, 10) goes.
    drawStarmapWindow(game.screen, *other, 100, 100, 5 * game.speedStep);
    EXPECT_EQ(rgbAt(game.screen, screenXOfCell(20), screenYOfCell(20)), 0xFF0000u);
    EXPECT_EQ(rgbAt(game.screen, screenXOfCell(10), screenYOfCell(10)), 0u);
    // The same grid changed, then the window initialised again, as start-up does after reading the map.
    placeSystem(30, 30, "G");
    // Here the grid object is the same and just its contents changed, so the window is told by a
    // new init. The dot at (10, 10) returns because that system is still in the grid.
    initStarmapWindow(testFonts());
    draw(100, 100);
    EXPECT_EQ(rgbAt(game.screen, screenXOfCell(30), screenYOfCell(30)), 0xFFFF00u);
    EXPECT_EQ(rgbAt(game.screen, screenXOfCell(10), screenYOfCell(10)), 0x00FF00u);
}

TEST_F(StarmapTest, TheInfoLinesStayInsideTheRedFrame) {
    // The frame's ten columns at the right are the same in every row; the info lines must leave them so.
    struct LineCase {
        const char* name;
        int column, row;  // the target cell, map position
    };
    placeSystem(300, 200, "G");
    const LineCase cases[] = {
        {"an empty cell's ---", 10, 10},
        {"a system's count", 300, kGalaxySize - 1 - 200},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Target and pointer are put on the same cell, so both info lines describe it. For the
        // system that is row 299, pointer (496, 315).
        setTargetCell(c.column, c.row);
        starmapMouseMotion(196 + c.column, 16 + c.row);
        draw(10, 10);
        // Window rows where the two info lines begin. Each is checked over 15 rows, so together
        // they cover 550 to 579.
        for (int line : {550, 565}) {
            for (int y = line; y < line + 15; y++) {
                for (int x = 85 + 621; x <= 85 + 630; x++) {
                    // Window row 300 serves as the untouched sample of the frame, so text running
                    // into these columns shows as a difference. The ASSERT stops at the first such
                    // pixel instead of reporting hundreds.
                    ASSERT_EQ(rgbAt(game.screen, x, 5 + y), rgbAt(game.screen, x, 5 + 300)) << "at " << x << ", " << y;
                }
            }
        }
    }
}
