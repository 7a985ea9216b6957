/*
 * Drives the cargo window through hover, press, draw and release calls and checks the selected
 * amounts, the jettison and the arrow pictures. A held arrow changes the selection while a frame
 * is drawn, so the tests draw after a press before they look at the result. Amounts in the holds
 * live in the global game, which is reset before the window is set up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "ship/player_ship.h"
#include "ship/ship_config.h"
#include "tests/test_support.h"
#include "ui/button.h"
#include "ui/cargo_window.h"

namespace {

// Row i of the list is at y = 70 + 20i; the ship's Up arrow spans x 121..134, its Down 136..149.
constexpr int kShipUpX = 125;
constexpr int kShipDownX = 140;
// Five pixels below the top of the row, well inside its 20 pixel height.
int rowY(int row) { return 75 + 20 * row; }

// The window open over a ship with a 100 CU hold, in a folder without arrow pictures.
class CargoWindowTest : public testing::Test {
protected:
    // The reset comes first so that the hold sizes and the open flag set after it stand.
    void SetUp() override {
        resetGame();
        game.screen = testScreen();
        game.playerShip.cargoCapacity = 100;
        game.playerShip.cargoFree = 100;
        game.playerShip.roverFree = 50;
        initCargoWindow(testFonts(), &game.playerShip);
        game.cargoWindowOpen = 1;
    }
    // Ends a press that a test left held, so that it does not carry over into the next one.
    void TearDown() override { releaseCargoWindow(); }
    void drawFrame() {
        drawCargoList(game.screen);
        drawShipHoldColumn(game.screen);
        drawRoverHoldColumn(game.screen);
    }
    // Holds the mouse button on (x, y) for the given frames; the ship's selection of `row` after each.
    std::vector<float> hold(int x, int y, int frames, int row) {
        // The button is still down when this returns: a caller either releases it or moves on with
        // the repeat running. The row argument only picks the amount to read; x and y decide which
        // arrow is held.
        hoverCargoWindow(x, y);
        pressCargoWindow();
        std::vector<float> seen;
        for (int f = 0; f < frames; f++) {
            drawFrame();
            seen.push_back(getSelectedAmount(ShipColumn, row));
        }
        return seen;
    }
    // As a member it is constructed before SetUp runs, so the folder is in place when
    // initCargoWindow looks for the pictures.
    ScratchDir folder;
};

}  // namespace

TEST_F(CargoWindowTest, HeldUpArrowStepsOnceThenRepeatsAfterTheDelayUpToTheHold) {
    game.playerShip.shipHold[0] = 3.47f;
    const std::vector<float> seen = hold(kShipUpX, rowY(0), 22, 0);
    // seen[f] is the amount after frame f + 1. The first frame steps to 1, the repeat starts with
    // frame 17, and frame 19 stops at the 3.47 in the hold instead of reaching 4.
    for (int f = 0; f < 16; f++) EXPECT_FLOAT_EQ(seen[f], 1.0f) << "frame " << f + 1;
    EXPECT_FLOAT_EQ(seen[16], 2.0f);
    EXPECT_FLOAT_EQ(seen[17], 3.0f);
    EXPECT_FLOAT_EQ(seen[18], 3.47f);
    EXPECT_FLOAT_EQ(seen[21], 3.47f);
    EXPECT_EQ(getSelectedAmount(RoverColumn, 0), 0.0f);
}

TEST_F(CargoWindowTest, TheRepeatCounterIsSharedByAllArrowsUntilRelease) {
    game.playerShip.shipHold[0] = 20;
    game.playerShip.shipHold[1] = 20;
    // Seventeen frames take the counter just past the delay, which gives the second step.
    hold(kShipUpX, rowY(0), 17, 0);
    EXPECT_FLOAT_EQ(getSelectedAmount(ShipColumn, 0), 2.0f);
    // Still held, onto the next row: the repeat goes on at once.
    hoverCargoWindow(kShipUpX, rowY(1));
    drawFrame();
    drawFrame();
    // Two frames gave two steps, so the new row did not wait for a delay of its own.
    EXPECT_FLOAT_EQ(getSelectedAmount(ShipColumn, 1), 2.0f);
    // A release starts over: one step, then the delay.
    releaseCargoWindow();
    // The first frame steps down from 2 to 1, and the next two fall within the new delay.
    const std::vector<float> seen = hold(kShipDownX, rowY(1), 3, 1);
    EXPECT_FLOAT_EQ(seen[0], 1.0f);
    EXPECT_FLOAT_EQ(seen[2], 1.0f);
}

TEST_F(CargoWindowTest, DownArrowStopsAtZero) {
    game.playerShip.shipHold[4] = 0.5f;
    // A whole step would pass the 0.5 in the hold, so the selection stops there. The Down step
    // below would likewise give -0.5 and stops at 0.
    EXPECT_FLOAT_EQ(hold(kShipUpX, rowY(4), 1, 4)[0], 0.5f);
    // Without this release the Down arrow would share the running counter and its first frame
    // would fall within the delay.
    releaseCargoWindow();
    EXPECT_EQ(hold(kShipDownX, rowY(4), 1, 4)[0], 0.0f);
}

TEST_F(CargoWindowTest, RoverArrowsSelectFromTheRoversHold) {
    game.playerShip.roverHold[21] = 7;
    hoverCargoWindow(325, rowY(21));
    pressCargoWindow();
    drawFrame();
    EXPECT_FLOAT_EQ(getSelectedAmount(RoverColumn, 21), 1.0f);
    EXPECT_EQ(getSelectedAmount(ShipColumn, 21), 0.0f);
}

TEST_F(CargoWindowTest, ArrowMouseAreas) {
    struct Case { const char* name; int x, y; int arrow; int row; };  // arrow -1: none
    // The 22 rows touch each other from y 70 to 509: (89 - 70) / 20 is row 0, and y 90 is already
    // row 1. Across, column 135 between the two ship arrows belongs to neither.
    const Case cases[] = {
        {"left of ship Up", 120, 75, -1, 0},       {"ship Up, first column", 121, 75, ShipUpArrow, 0},
        {"ship Up, last column", 134, 75, ShipUpArrow, 0}, {"between the arrows", 135, 75, -1, 0},
        {"ship Down", 136, 75, ShipDownArrow, 0},  {"ship Down, last row", 149, 509, ShipDownArrow, 21},
        {"below the last row", 149, 510, -1, 0},   {"above the first row", 125, 69, -1, 0},
        {"rover Up, first row", 321, 70, RoverUpArrow, 0}, {"rover Down, row end", 349, 89, RoverDownArrow, 0},
        {"rover Down, next row", 349, 90, RoverDownArrow, 1}, {"right of rover Down", 350, 90, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hoverCargoWindow(c.x, c.y);
        // Counting over all arrows and rows and then checking the expected one proves that no
        // other arrow is lit as well.
        int lit = 0;
        for (int arrow = 0; arrow < CargoArrowCount; arrow++) {
            for (int row = 0; row < 22; row++) lit += isArrowHovered(static_cast<CargoArrow>(arrow), row);
        }
        EXPECT_EQ(lit, c.arrow < 0 ? 0 : 1);
        if (c.arrow >= 0) {
            EXPECT_EQ(isArrowHovered(static_cast<CargoArrow>(c.arrow), c.row), 1);
        }
    }
}

TEST_F(CargoWindowTest, HoldAmountFormatsKeepTheColumnAligned) {
    struct Case { float amount; const char* want; };
    // The number is padded to six characters, so the decimal points line up from 0.00 to 250.50.
    const Case cases[] = {{100.0f, "/100.00 CU"}, {250.5f, "/250.50 CU"}, {10.0f, "/ 10.00 CU"},
                          {99.99f, "/ 99.99 CU"}, {9.99f, "/  9.99 CU"}, {0.0f, "/  0.00 CU"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        char text[20];
        formatHoldAmount(text, sizeof text, c.amount);
        EXPECT_STREQ(text, c.want);
    }
}

TEST_F(CargoWindowTest, JettisonRemovesTheSelectionAndRecomputesTheFreeSpace) {
    PlayerShip& ship = game.playerShip;
    ship.shipHold[0] = 3.5f;
    ship.shipHold[7] = 10;
    ship.cargoFree = 999;  // out of step with the hold: the jettison sets it right
    ship.roverHold[2] = 4;
    ship.roverFree = -1;

    // Nothing is selected yet, so the holds keep their contents, but the free space is still
    // worked out anew: 100 - 13.5 = 86.5 for the ship and 50 - 4 = 46 for the rover.
    jettisonSelection(ShipColumn);
    jettisonSelection(RoverColumn);
    EXPECT_FLOAT_EQ(ship.shipHold[0], 3.5f);
    EXPECT_FLOAT_EQ(ship.cargoFree, 86.5f);
    EXPECT_FLOAT_EQ(ship.roverFree, 46.0f);

    hold(kShipUpX, rowY(0), 1, 0);
    releaseCargoWindow();
    hold(kShipUpX, rowY(7), 1, 7);
    releaseCargoWindow();
    // One unit is selected in each of two rows, and a single call removes both: 2.5 + 9 stay, so
    // 100 - 11.5 = 88.5 is free.
    jettisonSelection(ShipColumn);
    EXPECT_FLOAT_EQ(ship.shipHold[0], 2.5f);
    EXPECT_FLOAT_EQ(ship.shipHold[7], 9.0f);
    EXPECT_FLOAT_EQ(ship.cargoFree, 88.5f);
    EXPECT_EQ(getSelectedAmount(ShipColumn, 0), 0.0f);
    EXPECT_EQ(getSelectedAmount(ShipColumn, 7), 0.0f);
    EXPECT_FLOAT_EQ(ship.roverHold[2], 4.0f);
}

TEST_F(CargoWindowTest, JettisonNeverEmptiesAHoldBelowZero) {
    // Selected, window closed with the menu item, then the rover unloaded on board.
    game.playerShip.roverHold[3] = 5;
    hoverCargoWindow(325, rowY(3));
    pressCargoWindow();
    // Frame 1 and frames 17 to 20 each add one, which makes exactly 5.
    for (int f = 0; f < 20; f++) drawFrame();
    releaseCargoWindow();
    ASSERT_FLOAT_EQ(getSelectedAmount(RoverColumn, 3), 5.0f);
    // The selection of 5 is now larger than the hold. The jettison stops at 0 instead of going to
    // -3, and the free space comes back as the full 50.
    game.playerShip.roverHold[3] = 2;

    jettisonSelection(RoverColumn);
    EXPECT_EQ(game.playerShip.roverHold[3], 0.0f);
    EXPECT_FLOAT_EQ(game.playerShip.roverFree, 50.0f);
}

TEST_F(CargoWindowTest, CloseButtonDropsTheSelectionTheMenuItemKeepsIt) {
    game.playerShip.shipHold[1] = 5;
    hold(kShipUpX, rowY(1), 1, 1);
    releaseCargoWindow();

    // Only the flag changes here, and the selection does not depend on it. closeCargoWindow clears
    // both.
    game.cargoWindowOpen = 0;  // the "Cargo" item closes and reopens the window
    game.cargoWindowOpen = 1;
    drawFrame();
    EXPECT_FLOAT_EQ(getSelectedAmount(ShipColumn, 1), 1.0f);

    closeCargoWindow();
    EXPECT_EQ(game.cargoWindowOpen, 0);
    EXPECT_EQ(getSelectedAmount(ShipColumn, 1), 0.0f);
}

TEST_F(CargoWindowTest, ClicksOnTheButtonsJettisonAndClose) {
    game.playerShip.shipHold[1] = 5;
    hold(kShipUpX, rowY(1), 1, 1);
    // Ends the hold on the arrow before the mouse goes to the button, so the press there is a new
    // one.
    releaseCargoWindow();
    hoverCargoWindow(200, 550);  // the ship's Jettison button
    pressCargoWindow();
    releaseCargoWindow();
    // The click made by the release is acted on while the frame is drawn: 5 - 1 = 4 stays in the
    // hold and 96 is free.
    drawFrame();
    EXPECT_FLOAT_EQ(game.playerShip.shipHold[1], 4.0f);
    EXPECT_FLOAT_EQ(game.playerShip.cargoFree, 96.0f);

    // Selects again, so that closing has something to drop.
    hold(kShipUpX, rowY(1), 1, 1);
    releaseCargoWindow();
    hoverCargoWindow(775, 20);  // " X "
    pressCargoWindow();
    releaseCargoWindow();
    drawFrame();
    EXPECT_EQ(game.cargoWindowOpen, 0);
    EXPECT_EQ(getSelectedAmount(ShipColumn, 1), 0.0f);
}

TEST_F(CargoWindowTest, MissingArrowPicturesAreNotDrawnButStillWork) {
    game.playerShip.shipHold[0] = 2;
    hoverCargoWindow(kShipUpX, rowY(0));
    drawFrame();
    // This row of pixels crosses both ship arrows, from 120 to 149, and stays black although the
    // mouse is over Up.
    for (int x = 120; x < 150; x++) EXPECT_EQ(rgbAt(game.screen, x, 78), 0u) << x;
    pressCargoWindow();
    drawFrame();
    EXPECT_FLOAT_EQ(getSelectedAmount(ShipColumn, 0), 1.0f);
}

// Does without the fixture, whose folder has no pictures, and so repeats the setup by hand.
TEST(CargoWindowArrows, ShowTheirThreeStates) {
    resetGame();
    game.screen = testScreen();
    std::filesystem::path previous = std::filesystem::current_path();
    // The pictures are looked up from the current folder during initCargoWindow, so the folder is
    // switched for that call alone and put back at once.
    std::filesystem::current_path(dataDir());
    initCargoWindow(testFonts(), &game.playerShip);
    std::filesystem::current_path(previous);

    // The centre of the ship's Up arrow on row 0, in each state.
    auto arrowCentre = [] {
        drawShipHoldColumn(game.screen);
        return rgbAt(game.screen, 127, 77);
    };
    hoverCargoWindow(0, 0);
    const uint32_t normal = arrowCentre();
    hoverCargoWindow(kShipUpX, rowY(0));
    const uint32_t highlight = arrowCentre();
    pressCargoWindow();
    const uint32_t held = arrowCentre();
    releaseCargoWindow();
    // Black would mean that no picture was drawn, and the comparisons after this would then say
    // little.
    EXPECT_NE(normal, 0u);
    EXPECT_NE(normal, highlight);
    EXPECT_NE(highlight, held);
    EXPECT_NE(normal, held);
    // The Down arrow beside it is drawn too.
    EXPECT_NE(rgbAt(game.screen, 142, 72), 0u);
}
