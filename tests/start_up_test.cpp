/*
 * Checks which flight mode results when a stored state is taken up, and what start-up leaves in
 * the logs. The fixture puts one system, with a planet on lane 3, at cell (40, 60); startAt then
 * writes cell, mode and lane into the global game and runs setUpFlightMode on them. Results are
 * read back from globals, so leftovers of an earlier run have to be reset first. The last test
 * goes through startGameSession instead of the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/game_state.h"
#include "core/main_loop.h"
#include "core/start_up.h"
#include "planet/game_window.h"
#include "ship/status_window.h"
#include "tests/game_session.h"
#include "tests/test_support.h"

namespace {

// Compares whole lines, wherever they stand in the log; a line with extra text around the wanted
// words does not count.
bool logHolds(const TextLog& log, const char* text) {
    for (const auto& line : log.lines) {
        if (strcmp(line, text) == 0) return true;
    }
    return false;
}

class FlightModeSetUp : public testing::Test {
protected:
    void SetUp() override {
        resetGame();
        initWindowsForTests();
        buildTrigTables(game.sinTable, game.cosTable);
        system_.x = 40;
        system_.y = 60;
        strcpy(system_.starClass, "K");
        planet_.seed = 7;
        planet_.mineralDensity = 100;
        strcpy(planet_.hydrosphere, "Water");
        system_.planets[3] = &planet_;
        system_.planetCount = 1;
        game.starGrid.atInside(40, 60).system = &system_;
        game.heading = 45;
        game.speed = 12;
    }
    void TearDown() override {
        // Surface tests leave generated deposits behind, and the grid still points into this
        // fixture, which is destroyed after TearDown while game lives on.
        freeDeposits(&game.depositList);
        game.starGrid.atInside(40, 60).system = nullptr;
    }
    void startAt(int cellX, int cellY, int mode, int lane) {
        game.cellX = cellX;
        game.cellY = cellY;
        game.flightMode = mode;
        game.currentPlanet = lane;
        setUpFlightMode();
    }
    StarSystem system_{};
    Planet planet_{};
};

}  // namespace

TEST_F(FlightModeSetUp, AModeWithoutItsSystemOrPlanetFallsBackToInterstellarFlight) {
    struct Case {
        const char* name;
        int cellX, mode, lane;
        const char* debugLine;
        const char* messageLine;  // the message-log line, or null for none
        bool systemSet;
    };
    const Case cases[] = {
        {"in a system, empty cell", 41, InSystem, 0, "Load file ask for a solar system that doesn't exist", nullptr, false},
        {"in orbit, empty cell", 41, InOrbit, 3, "Load file ask for a solar system that doesn't exist", nullptr, false},
        {"on the surface, empty lane", 40, OnSurface, 2, nullptr, "Load file ask for planet that doesn't exist", true},
        {"in orbit, a lane beyond the ten", 40, InOrbit, 12, nullptr, "Load file ask for planet that doesn't exist", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts over, since a line logged by the row before could otherwise satisfy this
        // one. The system goes on the grid after the reset, not before it.
        resetGame();
        initWindowsForTests();
        buildTrigTables(game.sinTable, game.cosTable);
        game.starGrid.atInside(40, 60).system = &system_;
        startAt(c.cellX, 60, c.mode, c.lane);
        EXPECT_EQ(game.flightMode, Interstellar);
        if (c.debugLine) {
            EXPECT_TRUE(logHolds(game.debugConsole, c.debugLine));
        }
        const char* planetLine = "Load file ask for planet that doesn't exist";
        // Checked both ways: where messageLine is null, the planet line must be absent.
        EXPECT_EQ(logHolds(game.messageLog, planetLine), c.messageLine != nullptr);
        // A missing planet still leaves the system set, although the mode falls back to
        // Interstellar.
        EXPECT_EQ(game.currentSystem != nullptr, c.systemSet);
    }
}

TEST_F(FlightModeSetUp, InASystemTheShipKeepsItsPositionAndNoEntryLineIsLogged) {
    game.systemX = 1234;
    game.systemY = 5678;
    startAt(40, 60, InSystem, 0);
    EXPECT_EQ(game.flightMode, InSystem);
    EXPECT_EQ(game.currentSystem, &system_);
    EXPECT_EQ(game.systemX, 1234);
    EXPECT_EQ(game.systemY, 5678);
    EXPECT_EQ(game.speed, 12);
    // enterSystem builds this icon, so the system was entered even though the entry line is
    // absent.
    EXPECT_NE(planet_.systemIcon, nullptr);
    for (const auto& line : game.messageLog.lines) EXPECT_NE(strncmp(line, "Class: ", 7), 0);
}

TEST_F(FlightModeSetUp, OnTheSurfaceTheOrbitIsPreparedAndTheModeKept) {
    // Plants a scan under way, so that the 0 read below proves a reset; speed 12 and heading 45
    // from SetUp do the same for theirs.
    setScanProgress(40);
    startAt(40, 60, OnSurface, 3);
    EXPECT_EQ(game.flightMode, OnSurface);
    EXPECT_EQ(game.currentSystem, &system_);
    EXPECT_EQ(game.speed, 0);
    EXPECT_EQ(game.heading, 0);
    EXPECT_EQ(getScanProgress(), 0);
    EXPECT_EQ(planetAnalysed, 0);
    EXPECT_NE(game.depositList.next, nullptr) << "deposits generated";
    EXPECT_EQ(gameWindow.landingSiteX, 180);
    EXPECT_EQ(gameWindow.roverX, 1800);
    EXPECT_STREQ(analysisLines[3], "Scans must be taken first before it can be analyze");
}

TEST(StartUp, ShowsTheLoadingLinesThenHidesTheConsoleBeforeTheFirstFrame) {
    startGameSession();
    EXPECT_EQ(game.debugConsole.visible, 0);
    EXPECT_EQ(game.messageLog.visible, 0);
    EXPECT_TRUE(logHolds(game.debugConsole, "Generating sin/cos table"));
    EXPECT_TRUE(logHolds(game.debugConsole, "Loading Starmap"));
    EXPECT_TRUE(logHolds(game.debugConsole, "Entering mainloop"));
    EXPECT_EQ(game.frameRateShown, 1);
    // Hiding the console keeps its lines, so they can still be searched. strstr finds the words
    // anywhere in a line, unlike logHolds.
    for (const auto& line : game.debugConsole.lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(strstr(line, "Missing"), nullptr);
        EXPECT_EQ(strstr(line, "Cannot"), nullptr);
    }
}
