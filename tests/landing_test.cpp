/*
 * Checks the landing sequence: choosing a site on the planet map, the readout beside it, and the
 * lander's descent and climb with its exhaust. The tests call the landing functions directly,
 * without the main loop, and compare the results with the shared gameWindow state and with pixels
 * of the test screen. Site selection passes from the scanned cell to the landing site and then to
 * the rover position. The animation tests call startLander first, then animateLander once a frame,
 * as each call moves the altitude by 5.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/game_state.h"
#include "core/random.h"
#include "planet/game_window.h"
#include "planet/landing.h"
#include "tests/test_support.h"

namespace {

std::string coordinates(int x, int y) {
    char text[40];
    formatMapCoordinates(text, sizeof text, x, y);
    return text;
}

// The game window as start-up and orbit entry leave it, over a flat grey planet.
class LandingTest : public testing::Test {
protected:
    // The fixed seed makes the random exhaust values repeat from run to run.
    void SetUp() override {
        resetGame();
        game.screen = testScreen();
        prepareGroundForTests(100);
        strcpy(planet.hydrosphere, "Rock");
        seedRandom(7);
    }
    // The close view's surface is freed before the state is replaced, since the assignment drops
    // the pointer to it and would leak it.
    void TearDown() override {
        SDL_FreeSurface(gameWindow.roverView);
        gameWindow = GameWindowState{};
        noteTerrainWritten();  // the reset cleared the terrain
    }
    Planet planet{};
    MineralDeposit deposits{};  // the empty list: the head is the terminator
};

}  // namespace

TEST_F(LandingTest, PointerAndCellsReadAsLatitudeThenLongitude) {
    struct Case { const char* name; int pointerX, pointerY, cellX, cellY; const char* want; };
    // The map's top-left corner is at (25, 20) on the screen, one pixel a cell. Pointer (300, 30)
    // gives cell (275, 10): longitude 275 - 180 = 95 east, latitude 90 - 10 = 80 north. Row 200
    // would be cell 180, one past the last, so it is clamped to 179.
    const Case cases[] = {
        {"top-left corner, clamped", 10, 5, 0, 0, "90'N 180'W"},
        {"bottom-right, clamped", 600, 400, 359, 179, "89'S 179'E"},
        {"map centre", 205, 110, 180, 90, "0'S 0'E"},
        {"just north-west of the centre", 204, 109, 179, 89, "1'N 1'W"},
        {"north-east", 300, 30, 275, 10, "80'N 95'E"},
        {"south-west", 40, 200, 15, 180 - 1, "89'S 165'W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trackScanSite(c.pointerX, c.pointerY);
        EXPECT_EQ(gameWindow.scanSiteX, c.cellX);
        EXPECT_EQ(gameWindow.scanSiteY, c.cellY);
        EXPECT_EQ(coordinates(gameWindow.scanSiteX, gameWindow.scanSiteY), c.want);
    }
}

// Confirming takes no position of its own: it uses the cell stored by the last trackScanSite, so
// the pointer must be tracked first. Rover positions are ten to a map cell, hence 1000 and 500 for
// cell (100, 50).
TEST_F(LandingTest, AClickSetsTheSiteAndTheRoverOnTheScannedCell) {
    trackScanSite(125, 70);
    confirmLandingSite();
    EXPECT_EQ(gameWindow.landingSiteX, 100);
    EXPECT_EQ(gameWindow.landingSiteY, 50);
    EXPECT_EQ(gameWindow.roverX, 1000);
    EXPECT_EQ(gameWindow.roverY, 500);
}

// Directions run 0 left, 1 up, 2 right, 3 down. Longitude stops at columns 0 and 359 rather than
// wrapping round the globe.
TEST_F(LandingTest, NudgesMoveTheSiteAndTheRoverWithItAndStopAtTheEdges) {
    struct Case { const char* name; int startX, startY, direction, wantX, wantY; };
    const Case cases[] = {
        {"left", 10, 10, 0, 9, 10},     {"up", 10, 10, 1, 10, 9},
        {"right", 10, 10, 2, 11, 10},   {"down", 10, 10, 3, 10, 11},
        {"up at the top", 10, 0, 1, 10, 0},       {"down at the bottom", 10, 179, 3, 10, 179},
        {"left at column 0", 0, 10, 0, 0, 10},    {"right at column 359", 359, 10, 2, 359, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameWindow.landingSiteX = c.startX;
        gameWindow.landingSiteY = c.startY;
        nudgeLandingSite(c.direction);
        EXPECT_EQ(gameWindow.landingSiteX, c.wantX);
        EXPECT_EQ(gameWindow.landingSiteY, c.wantY);
        // Where the lander will set down: the cell shown, as after a click.
        EXPECT_EQ(gameWindow.roverX, 10 * c.wantX);
        EXPECT_EQ(gameWindow.roverY, 10 * c.wantY);
    }
}

TEST_F(LandingTest, CargoSpaceReadsAsTheFreeShareOfFiftyUnits) {
    struct Case { float roverFree; const char* want; };
    // The share is roverFree / 50 with two decimals, so 42.75 free units read as 85.50%.
    const Case cases[] = {{12.5f, "25.00%"}, {50.0f, "100.00%"}, {0.0f, "0.00%"}, {42.75f, "85.50%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        char text[20];
        formatRoverCargoSpace(text, sizeof text, c.roverFree);
        EXPECT_STREQ(text, c.want);
    }
}

TEST_F(LandingTest, ReadoutClearsItsFieldsBeforePrinting) {
    SDL_Surface* screen = game.screen;
    // Red reads back as 0xC80000, so a black pixel can come only from a field being cleared.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 200, 0, 0));
    gameWindow.scanSiteX = 180;  // "0'S 0'E", the shortest text, leaves the fields' right ends bare
    gameWindow.scanSiteY = 90;
    drawSiteReadout(screen);
    // Spots no text reaches: each field is black, the screen beside it untouched.
    struct Spot { const char* name; int x, y; uint32_t want; };
    // Each pair straddles one field's edge, two pixels apart, and so catches a cleared area that
    // is too small or too large.
    const Spot spots[] = {
        {"scan field, right end", 494, 341, 0},       {"beside the scan field", 496, 345, 0xC80000},
        {"land field, right end", 494, 371, 0},       {"beside the land field", 496, 375, 0xC80000},
        {"fuel field, left of the text", 371, 401, 0}, {"beside the fuel field", 369, 405, 0xC80000},
        {"cargo field, left of the text", 386, 431, 0}, {"beside the cargo field", 384, 435, 0xC80000},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        EXPECT_EQ(rgbAt(screen, spot.x, spot.y), spot.want);
    }
}

TEST_F(LandingTest, DescentTakesFiftyFramesAndUpdatesTheExhaustEveryTenMetres) {
    startLander(250);
    for (int life : gameWindow.flameLife) EXPECT_EQ(life, 10);
    for (int call = 1; call <= 50; call++) {
        int8_t before[6];
        // The lives are copied before the call, because an update shows only as a difference from
        // the frame before.
        memcpy(before, gameWindow.flameLife, sizeof before);
        animateLander(game.screen, &planet, 1, 0, &deposits);
        const int altitude = getLanderAltitude();
        EXPECT_EQ(altitude, 250 - 5 * call);
        const bool updated = memcmp(before, gameWindow.flameLife, sizeof before) != 0;
        // Altitude falls by 5 a call, so every second call lands on a multiple of ten: 245 leaves
        // the lives alone, 240 changes them.
        EXPECT_EQ(updated, altitude % 10 == 0) << "altitude " << altitude;
        for (int k = 0; k < 6; k++) {
            EXPECT_GE(gameWindow.flameLife[k], 0);
            EXPECT_LE(gameWindow.flameLife[k], 15);
        }
    }
    EXPECT_EQ(getLanderAltitude(), 0);
}

// A third argument of 0 makes the lander climb. From 0 to 255 in steps of 5 takes 51 calls; the
// limit of 60 ends the loop if the top is never met exactly.
TEST_F(LandingTest, ClimbTakesFiftyOneFramesToReachTheTop) {
    startLander(0);
    int calls = 0;
    while (getLanderAltitude() != 255 && calls < 60) {
        animateLander(game.screen, &planet, 0, 0, &deposits);
        calls++;
    }
    EXPECT_EQ(calls, 51);
}

TEST_F(LandingTest, ExhaustLinesFadeWithLifeAndWrapBrightAgain) {
    SDL_Surface* screen = game.screen;
    gameWindow.roverViewPos = {500, 0, 0, 0};  // keep the close view off the exhaust
    struct Case { int life; uint8_t alpha; };
    // 255 - 25 * life as an 8-bit value.
    const Case cases[] = {{0, 255}, {10, 5}, {11, 236}, {15, 136}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        SDL_FillRect(screen, nullptr, 0);
        startLander(252);  // the next altitude, 247, leaves the lines as they are
        // Set after startLander, which leaves the lives at 10. Offsets -2 to 3 put the six lines
        // in separate columns, 148 to 153, so no two blend together.
        for (int k = 0; k < 6; k++) {
            gameWindow.flameLife[k] = static_cast<int8_t>(c.life);
            gameWindow.flameOffset[k] = static_cast<int8_t>(k - 2);
        }
        animateLander(screen, &planet, 1, 0, &deposits);
        // Over black, a blended channel is its colour times alpha / 255: at alpha 236 blue is 236
        // and red 128 * 236 / 255 = 118. The tolerance of 2 allows for rounding in the blend.
        const uint8_t blue = static_cast<uint8_t>(255 * c.alpha / 255);
        for (int k = 0; k < 6; k++) {
            uint8_t r, g, b;
            SDL_GetRGB(pixelAt(screen, 150 + k - 2, 390), screen->format, &r, &g, &b);
            EXPECT_NEAR(b, blue, 2);
            EXPECT_NEAR(r, 128 * c.alpha / 255, 2);
        }
        // Rows just above and below the exhaust stay black, which bounds the lines to rows 380 to
        // 405.
        EXPECT_EQ(rgbAt(screen, 150, 379), 0u);
        EXPECT_EQ(rgbAt(screen, 150, 406), 0u);
    }
}

TEST_F(LandingTest, ARespawnedLineWaitsForTheNextFrame) {
    SDL_Surface* screen = game.screen;
    gameWindow.roverViewPos = {500, 0, 0, 0};  // keep the close view off the exhaust
    SDL_FillRect(screen, nullptr, 0);
    startLander(255);  // the next altitude, 250, updates the lines
    for (int k = 0; k < 6; k++) {
        // Life 15 is due for respawn at this update, yet would still show at alpha 136 if drawn.
        // Black pixels therefore mean the line was skipped, not faded out.
        gameWindow.flameLife[k] = 15;
        gameWindow.flameOffset[k] = 0;
    }
    animateLander(screen, &planet, 1, 0, &deposits);
    // The columns searched cover the centre, 150, and the widest new offset of 6 on either side,
    // so a line drawn at its new place would be found too.
    for (int y = 380; y <= 405; y++) {
        for (int x = 140; x <= 160; x++) ASSERT_EQ(rgbAt(screen, x, y), 0u) << x << "," << y;
    }
    for (int k = 0; k < 6; k++) {
        EXPECT_LT(gameWindow.flameLife[k], 15);
        EXPECT_LE(gameWindow.flameOffset[k], 6);
        EXPECT_GE(gameWindow.flameOffset[k], -6);
        // A line drifting right starts left of the centre, or at it.
        const int offset = gameWindow.flameOffset[k];
        EXPECT_TRUE(gameWindow.flameDrift[k] == 1 ? offset <= 0 : offset >= 0) << "line " << k;
    }
}
