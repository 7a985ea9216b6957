#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/game_state.h"
#include "galaxy/planet_colour.h"
#include "planet/game_window.h"
#include "planet/landing.h"
#include "planet/rover.h"
#include "tests/test_support.h"
#include "ui/pictures.h"

namespace {

constexpr uint8_t kGroundHeight = 100;
constexpr uint32_t kPreviousPicture = 0x0000FFu;  // what an earlier frame left in the view
constexpr uint32_t kRoverRed = 0xFF0000u;

// The rover on the landing site (180, 90) of a flat planet, with an empty hold and
// a plain red rover picture; the list head is the terminator until a test adds deposits.
class RoverTest : public testing::Test {
protected:
    void SetUp() override {
        resetGame();
        game.screen = testScreen();
        prepareGroundForTests(kGroundHeight);
        gameWindow.viewShipImages = &images;
        rover = makeSurface(16, 16);
        SDL_FillRect(rover, nullptr, kRoverRed);
        images.images[72] = rover;
        strcpy(planet.hydrosphere, "Rock");
        // The shipped colours and a black screen, whatever an earlier test left: the
        // rover's red must be the rover's alone.
        ASSERT_TRUE(readPlanetColourFile(planetColourTable(), (dataDir() + "/PlanetColor.txt").c_str()));
        ASSERT_NE(ground(), kRoverRed);
        SDL_FillRect(game.screen, nullptr, 0);
    }
    void TearDown() override {
        SDL_FreeSurface(gameWindow.roverView);
        SDL_FreeSurface(rover);
        gameWindow = GameWindowState{};
        noteTerrainWritten();  // the reset cleared the terrain
    }
    // A deposit list of the given nodes followed by a terminator.
    MineralDeposit* chain(std::initializer_list<MineralDeposit*> nodes) {
        MineralDeposit* previous = nullptr;
        for (MineralDeposit* node : nodes) {
            if (previous) previous->next = node;
            previous = node;
        }
        previous->next = &terminator;
        return *nodes.begin();
    }
    uint32_t ground() const { return planetColour(kGroundHeight, planet.hydrosphere) & 0xFFFFFF; }
    // Screen pixel of roverView pixel (x, y).
    uint32_t shown(int x, int y) const { return rgbAt(game.screen, x, y + 300); }

    Planet planet{};
    ShipImages images{};
    SDL_Surface* rover = nullptr;
    MineralDeposit terminator{};
};

}  // namespace

TEST_F(RoverTest, MovesAgainstTheVelocityAndWrapsToTheFarEdge) {
    struct Case { const char* name; int startX, startY, moveX, moveY, wantX, wantY; };
    const Case cases[] = {
        {"left edge to the last column", 3, 900, 4, 0, 3590, 900},
        {"bottom edge to the top", 1800, 1789, 0, -4, 1800, 0},
        {"right edge to column 0", 3588, 900, -3, 0, 0, 900},
        {"top edge to the last row", 1800, 2, 0, 3, 1800, 1790},
        {"inside, no wrap", 1800, 900, 3, -3, 1797, 903},
        {"onto the last column exactly", 3587, 900, -3, 0, 3590, 900},
    };
    MineralDeposit none{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameWindow.roverX = c.startX;
        gameWindow.roverY = c.startY;
        drawSurfaceView(game.screen, &planet, 255, 0, c.moveX, c.moveY, &none);
        EXPECT_EQ(gameWindow.roverX, c.wantX);
        EXPECT_EQ(gameWindow.roverY, c.wantY);
        EXPECT_EQ(gameWindow.landingSiteX, c.wantX / 10);
        EXPECT_EQ(gameWindow.landingSiteY, c.wantY / 10);
    }
}

TEST_F(RoverTest, CollectsAWholeDepositUnderTheRoverOnly) {
    MineralDeposit here{180, 90, 17, 7.25f, nullptr};
    MineralDeposit beside{181, 90, 3, 4.0f, nullptr};
    MineralDeposit* list = chain({&beside, &here});
    drawSurfaceView(game.screen, &planet, 255, 0, 0, 0, list);
    EXPECT_FLOAT_EQ(game.playerShip.roverHold[17], 7.25f);
    EXPECT_FLOAT_EQ(game.playerShip.roverFree, 42.75f);
    EXPECT_EQ(here.amount, 0.0f);
    EXPECT_FLOAT_EQ(beside.amount, 4.0f);
    EXPECT_EQ(game.playerShip.roverHold[3], 0.0f);
}

TEST_F(RoverTest, TakesWhatFitsAndNothingOnceTheHoldIsFull) {
    MineralDeposit big{0, 0, 5, 9.0f, nullptr};
    game.playerShip.roverFree = 2.5f;
    game.playerShip.roverHold[5] = 1.0f;
    EXPECT_FLOAT_EQ(collectDeposit(&big, &game.playerShip), 2.5f);
    EXPECT_FLOAT_EQ(game.playerShip.roverHold[5], 3.5f);
    EXPECT_EQ(game.playerShip.roverFree, 0.0f);
    EXPECT_FLOAT_EQ(big.amount, 6.5f);

    EXPECT_EQ(collectDeposit(&big, &game.playerShip), 0.0f);
    EXPECT_FLOAT_EQ(big.amount, 6.5f);
    MineralDeposit other{0, 0, 6, 1.0f, nullptr};
    EXPECT_EQ(collectDeposit(&other, &game.playerShip), 0.0f);
    EXPECT_FLOAT_EQ(other.amount, 1.0f);
    EXPECT_EQ(game.playerShip.roverHold[6], 0.0f);

    // Room made on board lets the rest come in.
    game.playerShip.roverFree = 50;
    EXPECT_FLOAT_EQ(collectDeposit(&big, &game.playerShip), 6.5f);
    EXPECT_FLOAT_EQ(game.playerShip.roverHold[5], 10.0f);
}

TEST_F(RoverTest, ExhaustedDepositsGiveNothing) {
    MineralDeposit empty{180, 90, 2, 0.0f, nullptr};
    EXPECT_EQ(collectDeposit(&empty, &game.playerShip), 0.0f);
    EXPECT_EQ(game.playerShip.roverFree, 50.0f);
}

TEST_F(RoverTest, CollectsOnTheLandingSiteWhileTheLanderComesDown) {
    MineralDeposit site{180, 90, 9, 3.0f, nullptr};
    MineralDeposit* list = chain({&site});
    startLander(250);
    animateLander(game.screen, &planet, 1, 0, list);
    EXPECT_EQ(site.amount, 0.0f);
    EXPECT_FLOAT_EQ(game.playerShip.roverHold[9], 3.0f);
}

TEST_F(RoverTest, LanderShowsThroughTheTerrainByAltitude) {
    SDL_FillRect(gameWindow.roverView, nullptr, kPreviousPicture);
    // The first frame of a climb: the terrain is fully transparent.
    drawSurfaceView(game.screen, &planet, 0, 0, 0, 0, &terminator);
    EXPECT_EQ(shown(148, 95), kRoverRed);
    EXPECT_EQ(shown(155, 102), kRoverRed);
    EXPECT_EQ(shown(60, 60), kPreviousPicture);

    // On the ground the terrain is opaque and the rover stands on it.
    drawSurfaceView(game.screen, &planet, 255, 0, 0, 0, &terminator);
    EXPECT_EQ(shown(148, 95), kRoverRed);
    EXPECT_EQ(shown(60, 60), ground());

    // Half way the lander is veiled, neither the bare picture nor the ground.
    SDL_FillRect(gameWindow.roverView, nullptr, 0);
    drawSurfaceView(game.screen, &planet, 128, 0, 0, 0, &terminator);
    EXPECT_NE(shown(148, 95), kRoverRed);
    EXPECT_NE(shown(148, 95), ground());
}

TEST_F(RoverTest, TheRoverTurnsAboutItsCentre) {
    for (int k = 1; k < kShipImageCount; k++) images.images[72 + k] = turnedPicture(rover, k * 5.0, 1.0, 0);
    // The unturned 16 x 16 picture has its top-left at (140, 87) of the view:
    // twice its centre is (295, 189).
    for (int heading : {0, 5, 45, 90, 135, 200, 315}) {
        SCOPED_TRACE("heading " + std::to_string(heading));
        drawSurfaceView(game.screen, &planet, 255, heading / 5, 0, 0, &terminator);
        int left = 300, top = 210, right = -1, bottom = -1;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 290; x++)
                if (shown(x, y) == kRoverRed) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0);
        // Within a pixel: a turned square's corners fall on whole pixels either way.
        EXPECT_NEAR(left + right, 295, 2);
        EXPECT_NEAR(top + bottom, 189, 2);
    }
    for (int k = 1; k < kShipImageCount; k++) SDL_FreeSurface(images.images[72 + k]);
}

TEST_F(RoverTest, ShowsOnlyTheClipOfTheViewAtItsPlace) {
    SDL_FillRect(game.screen, nullptr, 0x00FF00u);
    drawSurfaceView(game.screen, &planet, 255, 0, 0, 0, &terminator);
    EXPECT_EQ(rgbAt(game.screen, 10, 310), ground());
    EXPECT_EQ(rgbAt(game.screen, 289, 499), ground());
    EXPECT_EQ(rgbAt(game.screen, 9, 310), 0x00FF00u);
    EXPECT_EQ(rgbAt(game.screen, 290, 499), 0x00FF00u);
    EXPECT_EQ(rgbAt(game.screen, 10, 500), 0x00FF00u);
}

TEST_F(RoverTest, DrawsDepositsAsRingsInTheirTiles) {
    // Cell (170, 85) is tile (5, 5): its centre is view pixel (55, 55).
    MineralDeposit ring{170, 85, 4, 2.0f, nullptr};
    MineralDeposit gone{175, 85, 4, 0.0f, nullptr};
    MineralDeposit* list = chain({&ring, &gone});
    drawSurfaceView(game.screen, &planet, 255, 0, 0, 0, list);
    EXPECT_NE(shown(55, 55), ground());
    EXPECT_NE(shown(55, 51), ground());  // the outline, radius 4
    EXPECT_EQ(shown(55, 50), ground());  // outside the ring
    EXPECT_EQ(shown(105, 55), ground()); // the exhausted one is not drawn
    EXPECT_FLOAT_EQ(ring.amount, 2.0f);
}

TEST_F(RoverTest, RingsFollowTheViewAcrossTheMapsWrapAndTheRoverTakesFirst) {
    // The rover on cell (2, 1): the view runs from column 347 and row 171 across the wrap.
    gameWindow.roverX = 20;
    gameWindow.roverY = 10;
    game.playerShip.roverFree = 5;
    MineralDeposit acrossBoth{350, 175, 4, 2.0f, nullptr};   // tile (3, 4): view pixel (35, 45)
    MineralDeposit pastTheView{17, 1, 4, 2.0f, nullptr};     // tile (30, 10), beyond the drawn 30
    MineralDeposit emptied{2, 1, 4, 3.0f, nullptr};          // under the rover: all of it fits
    MineralDeposit leftOver{2, 1, 5, 4.0f, nullptr};         // under the rover too: 2 CU of it fit
    MineralDeposit* list = chain({&acrossBoth, &pastTheView, &emptied, &leftOver});
    drawSurfaceView(game.screen, &planet, 255, 0, 0, 0, list);
    EXPECT_NE(shown(35, 45), ground());
    EXPECT_EQ(shown(35, 40), ground());
    EXPECT_FLOAT_EQ(emptied.amount, 0.0f);
    EXPECT_FLOAT_EQ(leftOver.amount, 2.0f);
    EXPECT_FLOAT_EQ(game.playerShip.roverHold[4], 3.0f);
    EXPECT_FLOAT_EQ(game.playerShip.roverHold[5], 2.0f);
    // The rover's tile (15, 10) keeps a ring for what is left there, below the rover picture.
    EXPECT_NE(shown(155, 105), ground());
    EXPECT_FLOAT_EQ(pastTheView.amount, 2.0f);
}

TEST_F(RoverTest, MarkersSkipExhaustedDeposits) {
    SDL_Surface* screen = game.screen;
    SDL_FillRect(screen, nullptr, 0);
    MineralDeposit full{10, 20, 1, 1.5f, nullptr};
    MineralDeposit gone{30, 40, 1, 0.0f, nullptr};
    MineralDeposit* list = chain({&full, &gone});
    drawDepositMarkers(screen, list);
    EXPECT_NE(rgbAt(screen, 35, 40), 0u);
    EXPECT_NE(rgbAt(screen, 36, 40), 0u);  // radius 1
    EXPECT_EQ(rgbAt(screen, 37, 40), 0u);
    EXPECT_EQ(rgbAt(screen, 55, 60), 0u);
    EXPECT_EQ(rgbAt(screen, 25, 20), 0u);  // the terminator at (0, 0) is not marked
}
