/*
 * Flies the ship through whole frames and single steps of the flight model and checks the
 * resulting mode, position, speed and windows. Nearly everything passes through the global `game`:
 * a test sets fields there, calls runFrame or one helper such as applyHelm, and reads the fields
 * back. Positions convert to cells by dividing by 50, with the galaxy's grid starting at 300, and
 * most expected numbers follow from that. A frame can change the mode, clear flags or paint the
 * screen, so tests that loop over cases set these again each time.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/game_state.h"
#include "core/main_loop.h"
#include "galaxy/minerals.h"
#include "ship/status_window.h"
#include "space/flight_view.h"
#include "space/starfield.h"
#include "tests/test_support.h"
#include "ui/command_window.h"
#include "ui/screen_draw.h"

namespace {

// Gives each test a reset game and owns the systems and planets it adds. The star grid and `game`
// hold plain pointers to them; the fixture frees them in TearDown.
class FlightModel : public testing::Test {
protected:
    void SetUp() override {
        resetGame();
        initWindowsForTests();
        // The tables are part of `game`, so they are filled after the reset.
        buildTrigTables(game.sinTable, game.cosTable);
        SDL_initFramerate(&frameLimiter);
        // At 200 frames a second the limiter holds a frame for about 5 ms, which keeps tests of
        // many frames short.
        SDL_setFramerate(&frameLimiter, 200);
        game.frameRateShown = 0;
    }
    void TearDown() override {
        for (StarSystem* system : systems_) {
            // Empty lanes are null, and deleting null does nothing.
            for (Planet* planet : system->planets) delete planet;
            delete system;
        }
    }
    StarSystem* addSystem(int x, int y) {
        auto* system = new StarSystem{};
        // The braces zero the system, so its lanes start null and its planet count at 0.
        system->x = x;
        system->y = y;
        snprintf(system->starClass, sizeof system->starClass, "G");
        game.starGrid.atInside(x, y).system = system;
        systems_.push_back(system);
        return system;
    }
    // The lane must be empty: a second planet in it would replace the pointer to the first, which
    // then would not be freed, and would still raise the count.
    static Planet* addPlanet(StarSystem* system, int lane, int angle) {
        auto* planet = new Planet{};
        planet->angle = angle;
        snprintf(planet->hydrosphere, sizeof planet->hydrosphere, "Water");
        system->planets[lane] = planet;
        system->planetCount++;
        return planet;
    }
    std::vector<StarSystem*> systems_;
};

// Collects the speed after each helm step. The speed is not reset here, so a call carries on from
// where the one before ended.
std::vector<int> helmSpeeds(int mode, int frames) {
    game.flightMode = mode;
    std::vector<int> speeds;
    for (int i = 0; i < frames; i++) {
        applyHelm();
        speeds.push_back(game.speed);
    }
    return speeds;
}

}  // namespace

TEST_F(FlightModel, HelmRampsSpeedByModeAndCapsOnlyWhileAccelerating) {
    game.playerShip.engine.engineClass = 5;
    game.upHeld = 1;
    // Each step adds 2 until engine class 5 holds the speed at 10; with Up released it falls by 2
    // and stops at 0.
    EXPECT_EQ(helmSpeeds(Interstellar, 6), (std::vector<int>{2, 4, 6, 8, 10, 10}));
    game.upHeld = 0;
    EXPECT_EQ(helmSpeeds(Interstellar, 6), (std::vector<int>{8, 6, 4, 2, 0, 0}));

    game.upHeld = 1;
    // In a system the steps are 5 and the limit 40, starting from the 0 left by the calls above.
    EXPECT_EQ(helmSpeeds(InSystem, 9), (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 40}));
    // In orbit the helm leaves the speed as it was, even with Up held.
    EXPECT_EQ(helmSpeeds(InOrbit, 2), (std::vector<int>{40, 40}));
    // On the surface the speed does not ramp: it is 4 at once with Up held, whatever it was
    // before, and 0 without it.
    EXPECT_EQ(helmSpeeds(OnSurface, 1), (std::vector<int>{4}));
    game.upHeld = 0;
    EXPECT_EQ(helmSpeeds(OnSurface, 1), (std::vector<int>{0}));

    // A lowered engine class caps the speed only when Up is pressed again.
    game.speed = 20;
    game.playerShip.engine.engineClass = 0;
    EXPECT_EQ(helmSpeeds(Interstellar, 1), (std::vector<int>{18}));
    game.upHeld = 1;
    // Class 0 allows no speed, so pressing Up brings 18 straight down to 0 and not gradually.
    EXPECT_EQ(helmSpeeds(Interstellar, 1), (std::vector<int>{0}));
}

TEST_F(FlightModel, HeadingWrapsBothWaysAndBothArrowsCancel) {
    struct Case { const char* name; int heading, left, right, want; };
    // Left adds 5 degrees and right takes 5 away. Headings run from 0 to 355, so 355 + 5 gives 0,
    // never 360.
    const Case cases[] = {
        {"right from 0", 0, 0, 1, 355},
        {"left from 355", 355, 1, 0, 0},
        {"left from 90", 90, 1, 0, 95},
        {"both held", 40, 1, 1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.heading = c.heading;
        game.leftHeld = c.left;
        game.rightHeld = c.right;
        applyHelm();
        EXPECT_EQ(game.heading, c.want);
    }
}

TEST_F(FlightModel, EntryCellFollowsTheHeadingSectors) {
    struct Case { int firstHeading, lastHeading, ex, ey; };
    // The thirteen rows cover all 72 headings in steps of 5. The first two are one sector split
    // where the heading wraps. Flying at heading 0 moves up, so the ship comes in at the bottom,
    // row 2; at 90 it moves left and comes in at the right, column 278.
    const Case cases[] = {
        {350, 355, 140, 2}, {0, 15, 140, 2},     {20, 45, 210, 2},    {50, 75, 278, 60},
        {80, 105, 278, 122}, {110, 135, 278, 182}, {140, 165, 210, 243}, {170, 195, 140, 243},
        {200, 225, 70, 243}, {230, 255, 2, 182},  {260, 285, 2, 122},  {290, 315, 2, 60},
        {320, 345, 70, 2},
    };
    for (const Case& c : cases) {
        for (int heading = c.firstHeading; heading <= c.lastHeading; heading += 5) {
            SCOPED_TRACE(heading);
            int32_t ex, ey;
            entryCell(heading, &ex, &ey);
            EXPECT_EQ(ex, c.ex);
            EXPECT_EQ(ey, c.ey);
        }
    }
}

TEST_F(FlightModel, PlanetCellsCarryThePiOfTheTablesAndTruncate) {
    struct Case { const char* name; int lane, angle, wantX, wantY; };
    // With 3.14 for pi the sine at 90 degrees is just below 1, so a product that would be whole
    // can land just under it, and truncation then picks the cell below. Rounding or a closer pi
    // could shift these cells, and with them the place where orbit begins.
    const Case cases[] = {
        {"lane 0 at 90", 0, 90, 159, 121},
        {"lane 0 at 180", 0, 180, 140, 141},
        {"lane 9 at 0", 9, 0, 140, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planet planet{};
        planet.angle = c.angle;
        int32_t px, py;
        planetCell(c.lane, &planet, &px, &py);
        EXPECT_EQ(px, c.wantX);
        EXPECT_EQ(py, c.wantY);
    }
}

TEST_F(FlightModel, InterstellarFlightStopsAtTheGalaxyEdges) {
    struct Case { const char* name; int x, y, heading, speed, wantX, wantY; };
    // The first case would reach 310 - 20 = 290 and is held at 300. On the far side the ship is
    // put at 25250 = 300 + 499 * 50, the start of the last cell and not its end.
    const Case cases[] = {
        {"left edge", 310, 5000, 90, 20, 300, 5000},
        {"right edge", 25290, 5000, 270, 20, 25250, 5000},
        {"bottom edge", 5000, 305, 180, 20, 5000, 300},
        {"top edge", 5000, 25295, 0, 20, 5000, 25250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, since a frame may change the mode.
        game.flightMode = Interstellar;
        game.galaxyX = c.x;
        game.galaxyY = c.y;
        game.heading = c.heading;
        game.speed = c.speed;
        runFrame();
        EXPECT_EQ(game.galaxyX, c.wantX);
        EXPECT_EQ(game.galaxyY, c.wantY);
    }
}

TEST_F(FlightModel, ChangingIntoAnOccupiedCellEntersTheSystemAtItsEdge) {
    StarSystem* system = addSystem(10, 20);
    snprintf(system->ecosphere, sizeof system->ecosphere, "Narrow");
    // Cell (10, 20) starts at (800, 1300). The drawn cell is still (0, 0), so this frame sees a
    // change of cell and looks for a system there.
    game.galaxyX = 10 * 50 + 300;
    game.galaxyY = 20 * 50 + 300;
    game.heading = 90;
    game.speed = 6;
    runFrame();
    EXPECT_EQ(game.flightMode, InSystem);
    EXPECT_EQ(game.currentSystem, system);
    EXPECT_EQ(game.speed, 0);
    // Heading 90 enters at cell (278, 122), and 278 * 50 = 13900, 122 * 50 = 6100.
    EXPECT_EQ(game.systemX, 13900);
    EXPECT_EQ(game.systemY, 6100);
    EXPECT_STREQ(game.messageText, "Class: G, Ecosphere: Narrow, Planets: 0");
}

TEST_F(FlightModel, StayingInTheDrawnCellDoesNotEnterAgain) {
    addSystem(0, 0);
    game.galaxyX = 300;
    game.galaxyY = 300;
    runFrame();  // the drawn cell starts as (0, 0): no change, no entry
    EXPECT_EQ(game.flightMode, Interstellar);
}

TEST_F(FlightModel, CrossingABorderLeavesTheSystemIntoTheNeighbouringCell) {
    struct Case { const char* name; int systemX, systemY; bool leaves; int wantX, wantY; };
    // The system lies in galaxy cell (10, 20), whose corner is (800, 1300); leaving moves the ship
    // one cell, 50 units, towards the border crossed. Division truncates towards zero, so -50
    // becomes cell -1 and leaves, while -49 becomes cell 0 and stays. In the corner case only the
    // bottom border counts, so x stays 800.
    const Case cases[] = {
        {"right", 281 * 50, 6100, true, 850, 1300},
        {"bottom", 7000, -50, true, 800, 1250},
        {"left", -50, 6100, true, 750, 1300},
        {"top", 7000, 246 * 50, true, 800, 1350},
        {"just inside the left, truncated to cell 0", -49, 6100, false, 0, 0},
        {"corner: the later border wins", -50, -50, true, 800, 1250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One system serves all cases; it is added in the first one and then found again in the
        // fixture's list.
        StarSystem* system = systems_.empty() ? addSystem(10, 20) : systems_[0];
        game.flightMode = InSystem;
        game.currentSystem = system;
        game.systemX = c.systemX;
        game.systemY = c.systemY;
        // Cleared so that the expected position has to be worked out from the system's cell and
        // cannot be a leftover.
        game.galaxyX = game.galaxyY = 0;
        game.speed = 0;
        runFrame();
        EXPECT_EQ(game.flightMode, c.leaves ? Interstellar : InSystem);
        if (c.leaves) {
            EXPECT_EQ(game.galaxyX, c.wantX);
            EXPECT_EQ(game.galaxyY, c.wantY);
        }
    }
}

TEST_F(FlightModel, LeavingNearTheGalaxyEdgeStaysOnTheGrid) {
    // Cell (0, 499) is a corner of the galaxy. A step left would give x = 250 and a step up y =
    // 300 + 500 * 50 = 25300; both lie off the grid, so the result is held at 300 and 25250.
    StarSystem* system = addSystem(0, 499);
    game.flightMode = InSystem;
    game.currentSystem = system;
    game.systemX = -50;
    game.systemY = 246 * 50;
    runFrame();
    EXPECT_EQ(game.flightMode, Interstellar);
    EXPECT_EQ(game.galaxyX, 300);
    EXPECT_EQ(game.galaxyY, 25250);
}

TEST_F(FlightModel, ReachingAPlanetCellEntersOrbitAndManeuverLeavesItBesideThePlanet) {
    StarSystem* system = addSystem(10, 20);
    addPlanet(system, 0, 90);
    game.flightMode = InSystem;
    game.currentSystem = system;
    // Ten units inside cell (159, 121), where planetCell puts lane 0 at 90 degrees.
    game.systemX = 159 * 50 + 10;
    game.systemY = 121 * 50 + 10;
    game.maneuvering = 1;
    game.heading = 45;
    runFrame();
    EXPECT_EQ(game.flightMode, InOrbit);
    EXPECT_EQ(game.currentPlanet, 0);
    EXPECT_EQ(game.maneuvering, 0);
    EXPECT_EQ(game.heading, 0);
    EXPECT_EQ(planetAnalysed, 0);
    EXPECT_STREQ(analysisLines[3], "Scans must be taken first before it can be analyze");

    setCurrentMenu(MenuNavigator);
    setHighlightedItem(0);
    // The latch is a toggle, so it is flipped only if it is off.
    if (!isItemEngaged()) toggleItemEngaged();
    ASSERT_TRUE(isEngaged(MenuNavigator, 0));
    runFrame();
    EXPECT_EQ(game.flightMode, InSystem);
    // 8050 and 6150 are cell (161, 123), two cells right of and two above the planet's. Put back
    // in the planet's own cell, the ship would meet the condition for orbit again.
    EXPECT_EQ(game.systemX, 8050);
    EXPECT_EQ(game.systemY, 6150);
}

// The view column (or row) of the green frame's left (or top) edge along the view's
// middle row (or column), or -1.
int frameEdge(bool alongRow) {
    // The view starts at screen pixel (5, 5) and is 500 pixels a side. Scanning up from 0 makes
    // the first green pixel the near edge of the frame, not the far one.
    for (int i = 0; i < 500; i++) {
        const int x = alongRow ? 5 + i : 5 + 250, y = alongRow ? 5 + 250 : 5 + i;
        if (rgbAt(game.screen, x, y) == 0x00FF80u) return i;
    }
    return -1;
}

// The ship's position is drawn at view pixel (250, 249): system y grows upward, so
// the unit [y, y + 1) lands on row 249. A player who centres the 51-pixel frame on
// it sees the 50-pixel picture (centred at (250, 250)) in the frame's middle, with
// one pixel to spare on one side.
TEST_F(FlightModel, TheShipCentredInAPlanetsFrameEntersOrbitAtEveryPosition) {
    StarSystem* system = addSystem(10, 20);
    // Stars are drawn into the same view whose pixels frameEdge reads, so they are removed.
    clearStarfield();
    for (int lane : {0, 5, 9}) {  // the inner, a middle and the outer lane
        Planet* planet = addPlanet(system, lane, 0);
        for (int angle = 0; angle < 360; angle++) {
            SCOPED_TRACE("lane " + std::to_string(lane) + ", angle " + std::to_string(angle));
            planet->angle = angle;
            double px = 0, py = 0;
            planetPosition(lane, angle, game.sinTable, game.cosTable, &px, &py);
            // Near the planet, see where its frame is drawn, and move the ship by the difference.
            int x = static_cast<int>(px * 50), y = static_cast<int>(py * 50);
            int left = -1, top = -1;
            // The first pass measures how far off the frame is and moves the ship; the second
            // draws again from there and should find nothing left to correct.
            for (int pass = 0; pass < 2; pass++) {
                screenFill(game.screen, nullptr, 0);  // marked, as the game's own wipes are
                drawFlightView(game.screen, 0, 0, 0, 0, 0, game.starGrid, x, y, system, InSystem, game.sinTable,
                               game.cosTable);
                left = frameEdge(true);
                top = frameEdge(false);
                ASSERT_GE(left, 0);
                ASSERT_GE(top, 0);
                // A 51-pixel frame centred on column 250 starts at 225, and centred on row 249 at
                // 224. If it starts at 230, the ship is 5 units too far left and x grows by 5. The
                // row is subtracted because y grows upward while rows count down.
                x += left - 225;
                y -= top - 224;
            }
            ASSERT_EQ(left, 225);
            ASSERT_EQ(top, 224);
            int32_t cellX = 0, cellY = 0;
            planetCell(lane, planet, &cellX, &cellY);
            // Orbit begins when the ship's cell is the planet's cell, so equal cells here mean
            // that a player who lines up the picture does arrive.
            EXPECT_EQ(x / 50, cellX);
            EXPECT_EQ(y / 50, cellY);
        }
        // Emptied before the delete, or TearDown would free the planet a second time.
        system->planets[lane] = nullptr;
        system->planetCount--;
        delete planet;
    }
}

TEST_F(FlightModel, OrbitIsEnteredWithNoOrderEngagedAndNoWindowItCannotDraw) {
    struct Case {
        const char* name;
        int32_t menu, item, engaged, maneuvering;
        // A pointer to a member lets a case name which flag of `game` to open, read and check
        // through game.*c.window.
        int32_t GameState::*window;  // open on arrival, or null
    };
    const Case cases[] = {
        {"the helm flying the ship", MenuNavigator, 0, 1, 1, nullptr},
        {"coasting on Maneuver with the helm off", MenuNavigator, 0, 0, 0, nullptr},
        {"coasting with Sensors highlighted", MenuScience, 0, 0, 0, nullptr},
        {"coasting with Analysis lit", MenuScience, 1, 1, 0, nullptr},
        {"coasting with the starmap open", MenuNavigator, 2, 0, 0, &GameState::starmapOpen},
        {"coasting with the configuration open", MenuEngineering, 3, 0, 0, &GameState::shipConfigOpen},
    };
    StarSystem* system = addSystem(10, 20);
    addPlanet(system, 0, 90);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ended in orbit, so the mode, system and position are put back first.
        game.flightMode = InSystem;
        game.currentSystem = system;
        game.systemX = 159 * 50 + 10;
        game.systemY = 121 * 50 + 10;
        game.speed = 5;
        game.maneuvering = c.maneuvering;
        setCurrentMenu(c.menu);
        setHighlightedItem(c.item);
        // Clearing first gives a known state; the toggle then surely lights the latch.
        clearItemEngaged();
        if (c.engaged) toggleItemEngaged();
        if (c.window) game.*c.window = 1;
        screenFill(game.screen, nullptr, 0);  // marked, as the game's own wipes are
        runFrame();
        ASSERT_EQ(game.flightMode, InOrbit);
        EXPECT_EQ(isItemEngaged(), 0);
        if (c.window) {
            EXPECT_EQ(game.*c.window, 0);
            EXPECT_EQ(rgbAt(game.screen, 0, 550), 0xA4A4FFu) << "the screen under the window is drawn again";
        }
        // The second frame is where a latch left lit would act: on Maneuver it would take the ship
        // out of orbit, and on Sensors or Analysis it would start them.
        runFrame();
        EXPECT_EQ(game.flightMode, InOrbit) << "left orbit unasked";
        EXPECT_EQ(game.scanning, 0);
        EXPECT_EQ(getScanProgress(), 0);
        bool analysed = false;
        // Searches the whole log, because the line could have been pushed along by later messages.
        for (const auto& line : game.messageLog.lines) analysed |= strstr(line, "Scans must be taken") != nullptr;
        EXPECT_FALSE(analysed) << "Analysis ran unasked";
        // The deposit list belongs to `game` and TearDown does not free it, so each case does so
        // before the next enters orbit.
        freeDeposits(&game.depositList);
    }
}

TEST_F(FlightModel, CargoTransferFillsTheShipHoldInMineralOrder) {
    PlayerShip& ship = game.playerShip;
    // Three units of room are shared out from mineral 0 upwards: it takes its 2 in full, and
    // mineral 5 gets the last 1 of its 4, giving 1.5 + 1 = 2.5 aboard and 3 left behind. The rover
    // gains the 3 units moved, 44 + 3 = 47.
    ship.cargoFree = 3.0f;
    ship.roverFree = 44.0f;
    ship.roverHold[0] = 2.0f;
    ship.roverHold[5] = 4.0f;
    ship.shipHold[5] = 1.5f;
    transferRoverCargo();
    EXPECT_FLOAT_EQ(ship.shipHold[0], 2.0f);
    EXPECT_FLOAT_EQ(ship.shipHold[5], 2.5f);
    EXPECT_FLOAT_EQ(ship.roverHold[0], 0.0f);
    EXPECT_FLOAT_EQ(ship.roverHold[5], 3.0f);
    EXPECT_FLOAT_EQ(ship.cargoFree, 0.0f);
    EXPECT_FLOAT_EQ(ship.roverFree, 47.0f);
}

TEST_F(FlightModel, ShieldsChargeByThePowerPlantWithinTheirBounds) {
    ShipShield& shield = game.playerShip.shield;
    game.playerShip.powerPlant.powerClass = 7;
    // 20 is not a multiple of 7, so both limits are tested: 14 + 7 is cut to 20 on the way up, and
    // 6 - 7 is held at 0 on the way down.
    shield.maxStrength = 20;
    game.playerShip.shieldsOnline = 1;
    std::vector<int> strengths;
    for (int i = 0; i < 4; i++) {
        runFrame();
        strengths.push_back(shield.strength);
    }
    game.playerShip.shieldsOnline = 0;
    for (int i = 0; i < 4; i++) {
        runFrame();
        strengths.push_back(shield.strength);
    }
    EXPECT_EQ(strengths, (std::vector<int>{7, 14, 20, 20, 13, 6, 0, 0}));
}

TEST_F(FlightModel, AnOpenConsoleTakesTheArrowsAndTheShipKeepsItsSpeed) {
    game.playerShip.engine.engineClass = 5;
    game.maneuvering = 1;
    game.speed = 10;
    game.debugConsole.visible = 1;
    // With Up released a working helm would slow the ship, so an unchanged 10 shows that the
    // console kept the helm from running. The frame after it closes drops the speed to 8.
    game.upHeld = 0;
    runFrame();
    EXPECT_EQ(game.speed, 10);
    game.debugConsole.visible = 0;
    runFrame();
    EXPECT_EQ(game.speed, 8);
}

TEST_F(FlightModel, WarpShownIsSpeedOverTheStep) {
    game.speed = 7;
    runFrame();
    // The interstellar step is 2, and 7 / 2 in whole numbers is 3.
    EXPECT_EQ(game.playerShip.engine.warp, 3);
}

TEST_F(FlightModel, ClosingAnOverlayRebuildsTheCommandWindowToo) {
    screenFill(game.screen, nullptr, 0);  // marked, as the game's own wipes are
    // No frame is run afterwards, so both the frames and the command window must be painted by
    // this one call.
    redrawAfterOverlay();
    EXPECT_EQ(rgbAt(game.screen, 0, 100), 0xA4A4FFu) << "the screen frames";
    // The first item's indicator square is a glow frame from (520, 265) to (535, 280).
    EXPECT_NE(rgbAt(game.screen, 520, 272), 0u) << "the command window";
}
