// The shipped game, started in-process in data/ and played as a player would:
// every order given with pushed mouse and key events, one event a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/main_loop.h"
#include "core/start_up.h"
#include "planet/game_window.h"
#include "ship/ship_config.h"
#include "ship/status_window.h"
#include "tests/game_session.h"
#include "tests/test_support.h"
#include "ui/cargo_window.h"
#include "ui/command_window.h"

namespace {

// Centre of item `item` of the command window.
constexpr int kMenuX = 600;
int menuY(int item) { return 270 + 30 * item; }

void order(int item) { clickAt(kMenuX, menuY(item)); }

// Keeps every test's pictures in one folder of the build, for a person to look at.
void saveScreen(const std::string& name) {
    const std::filesystem::path path = DEEPSURVEY_SCREENSHOTS;
    std::filesystem::create_directories(path);
    SDL_SaveBMP(game.screen, (path / ("journey-" + name + ".bmp")).c_str());
}

int pendingEvents() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_ALLEVENTS); }

// Presses or releases one arrow through the event queue when its held flag must
// change. The loop handles one event a frame, so nothing is queued behind a key
// that has not been handled yet.
void holdArrow(SDLKey key, int32_t held, bool wanted) {
    if ((held != 0) == wanted || pendingEvents() > 0) return;
    SDL_Event event{};
    event.type = wanted ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// Steers with real key events toward a position (galaxy or system units).
void steerWithKeys(double fromX, double fromY, double targetX, double targetY, bool accelerate) {
    const int turn = turnToward(fromX, fromY, targetX, targetY);
    holdArrow(SDLK_LEFT, game.leftHeld, turn > 0);
    holdArrow(SDLK_RIGHT, game.rightHeld, turn < 0);
    holdArrow(SDLK_UP, game.upHeld, accelerate);
}

void releaseArrows() {
    for (int frame = 0; frame < 10 && (game.leftHeld || game.rightHeld || game.upHeld || pendingEvents()); frame++) {
        holdArrow(SDLK_LEFT, game.leftHeld, false);
        holdArrow(SDLK_RIGHT, game.rightHeld, false);
        holdArrow(SDLK_UP, game.upHeld, false);
        runFrame();
    }
}

// The planet's labels and scanned values in the status panel, above the turning globe.
std::vector<uint32_t> statusPanelText() {
    std::vector<uint32_t> pixels;
    for (int y = 10; y < 110; y++) {
        for (int x = 520; x < 795; x++) pixels.push_back(rgbAt(game.screen, x, y));
    }
    return pixels;
}

float holdTotal(const float* hold) {
    float total = 0;
    for (int m = 0; m < kHoldMinerals; m++) total += hold[m];
    return total;
}

}  // namespace

TEST(Journey, FliesIntoTheNearestSystemAndOutAcrossItsBorder) {
    startGameSession();
    ASSERT_EQ(game.flightMode, Interstellar);
    StarSystem* target = nearestSystem(game.cellX, game.cellY);
    ASSERT_NE(target, nullptr);

    game.maneuvering = 1;
    const int startCellX = game.cellX, startCellY = game.cellY;
    int frames = runFramesUntil(
        [&] {
            if (game.flightMode != Interstellar) return true;
            steerToward(game.galaxyX, game.galaxyY, target->x * 50 + 325, target->y * 50 + 325);
            return false;
        },
        3000);
    ASSERT_LT(frames, 3000) << "never reached a system";
    EXPECT_NE(std::make_pair(game.cellX, game.cellY), std::make_pair(startCellX, startCellY));
    ASSERT_EQ(game.flightMode, InSystem);
    ASSERT_NE(game.currentSystem, nullptr);
    EXPECT_TRUE(messageLogged("Class: "));

    // Turn around and leave by the edge the ship came in from.
    StarSystem* visited = game.currentSystem;
    const double awayX = game.systemX + (game.systemX - 7000) * 10.0;
    const double awayY = game.systemY + (game.systemY - 6100) * 10.0;
    frames = runFramesUntil(
        [&] {
            if (game.flightMode != InSystem) return true;
            steerToward(game.systemX, game.systemY, awayX, awayY);
            return false;
        },
        3000);
    ASSERT_LT(frames, 3000) << "never left the system";
    ASSERT_EQ(game.flightMode, Interstellar);
    const int cellX = (game.galaxyX - 300) / 50, cellY = (game.galaxyY - 300) / 50;
    EXPECT_LE(std::abs(cellX - visited->x) + std::abs(cellY - visited->y), 1);
    EXPECT_NE(std::make_pair(cellX, cellY), std::make_pair(visited->x, visited->y));
}

TEST(Journey, ATypicalGameFromTheHelmToTheCargoHoldAndBack) {
    startGameSession();
    saveScreen("01-start");

    // Navigator > Maneuver turns the helm on.
    order(2);
    ASSERT_EQ(getCurrentMenu(), MenuNavigator);
    order(0);
    ASSERT_EQ(game.maneuvering, 1);

    // Steer into the nearest system.
    StarSystem* target = nearestSystem(game.cellX, game.cellY);
    ASSERT_NE(target, nullptr);
    int frames = runFramesUntil(
        [&] {
            if (game.flightMode != Interstellar) return true;
            steerWithKeys(game.galaxyX, game.galaxyY, target->x * 50 + 325, target->y * 50 + 325, true);
            return false;
        },
        3000);
    ASSERT_LT(frames, 3000);
    ASSERT_EQ(game.flightMode, InSystem);
    EXPECT_TRUE(messageLogged("Class: "));
    EXPECT_TRUE(messageLogged("Planet detected at lane: "));
    runFrame();
    saveScreen("02-in-system");

    // Fly onto the first planet's cell; slow down when near.
    StarSystem* system = game.currentSystem;
    const int lane = firstPlanetLane(system);
    ASSERT_LT(lane, kLaneCount);
    int32_t px, py;
    planetCell(lane, system->planets[lane], &px, &py);
    frames = runFramesUntil(
        [&] {
            if (game.flightMode != InSystem) return true;
            const double tx = px * 50 + 25, ty = py * 50 + 25;
            const double distance = std::hypot(tx - game.systemX, ty - game.systemY);
            steerWithKeys(game.systemX, game.systemY, tx, ty, game.speed == 0 || distance > 20.0 * game.speed + 100);
            return false;
        },
        5000);
    ASSERT_LT(frames, 5000) << "never reached the planet";
    ASSERT_EQ(game.flightMode, InOrbit);
    EXPECT_TRUE(messageLogged("Entering orbit"));
    EXPECT_TRUE(messageLogged("Orbit established"));
    EXPECT_EQ(game.maneuvering, 0);
    releaseArrows();
    saveScreen("03-orbit");

    // Bridge > Science > Sensors: the scan runs for 30 frames and marks the deposits.
    order(3);
    ASSERT_EQ(getCurrentMenu(), MenuBridge);
    order(1);
    ASSERT_EQ(getCurrentMenu(), MenuScience);
    order(0);
    runFramesUntil([] { return planetAnalysed != 0; }, 40);
    ASSERT_EQ(planetAnalysed, 1);
    EXPECT_EQ(game.scanning, 0);
    EXPECT_EQ(getScanProgress(), 0);
    EXPECT_EQ(isItemEngaged(), 0);
    EXPECT_EQ(rgbAt(game.screen, 527, 272), 0u) << "Sensors is still drawn lit after the scan";
    runFrame();
    saveScreen("04-scanned");
    const std::vector<uint32_t> scanValues = statusPanelText();
    // The turning globe is drawn over the sweep's trail every frame.
    EXPECT_EQ(rgbAt(game.screen, 602, 127), 0u);
    order(1);  // Analysis
    runFrame();
    EXPECT_TRUE(messageLogged("Hydrosphere: "));

    // Bridge > Captain > Land > Select Site, a click on a deposit, Descent.
    const MineralDeposit* deposit = firstDeposit();
    ASSERT_NE(deposit, nullptr) << "the first planet has no deposits";
    order(4);
    order(0);
    ASSERT_EQ(getCurrentMenu(), MenuCaptain);
    order(0);
    ASSERT_EQ(getCurrentMenu(), MenuLanding);
    order(0);
    ASSERT_TRUE(isEngaged(MenuLanding, 0));
    clickAt(25 + deposit->longitude, 20 + deposit->latitude);
    EXPECT_EQ(gameWindow.landingSiteX, deposit->longitude);
    EXPECT_EQ(gameWindow.landingSiteY, deposit->latitude);
    order(1);  // while the site is chosen the highlight stays: this click releases Select Site
    order(1);  // Descent
    ASSERT_EQ(game.descending, 1);
    runFramesUntil([] { return game.flightMode == OnSurface; }, 60);
    ASSERT_EQ(game.flightMode, OnSurface);
    EXPECT_EQ(getCurrentMenu(), MenuCaptainSurface);
    EXPECT_TRUE(messageLogged("Collected "));
    const float collected = holdTotal(game.playerShip.roverHold);
    EXPECT_GT(collected, 0.0f);
    saveScreen("05-surface");

    // Bridge > Navigator > Maneuver, and drive the rover a little.
    order(4);
    order(2);
    order(0);
    ASSERT_EQ(game.maneuvering, 1);
    const int roverX = gameWindow.roverX, roverY = gameWindow.roverY;
    holdArrow(SDLK_UP, game.upHeld, true);
    for (int i = 0; i < 30; i++) runFrame();
    releaseArrows();
    EXPECT_NE(std::make_pair(gameWindow.roverX, gameWindow.roverY), std::make_pair(roverX, roverY));
    saveScreen("06-driving");
    order(0);  // the helm off, so the pointer can choose again

    // Bridge > Captain > Launch: the climb, and the rover's minerals move on board.
    const float shipBefore = holdTotal(game.playerShip.shipHold);
    const float roverNow = holdTotal(game.playerShip.roverHold);
    order(3);
    order(0);
    ASSERT_EQ(getCurrentMenu(), MenuCaptainSurface);
    order(0);
    ASSERT_EQ(game.launching, 1);
    runFramesUntil([] { return game.flightMode == InOrbit; }, 60);
    ASSERT_EQ(game.flightMode, InOrbit);
    EXPECT_NEAR(holdTotal(game.playerShip.shipHold), shipBefore + roverNow, 0.01);
    EXPECT_NEAR(holdTotal(game.playerShip.roverHold), 0.0, 0.01);
    EXPECT_EQ(getCurrentMenu(), MenuCaptain);
    runFrame();
    saveScreen("07-back-in-orbit");
    EXPECT_EQ(statusPanelText(), scanValues) << "the scan's values are gone after the climb";

    // Captain > Cargo shows the holds; one CU of lead selected and jettisoned; its X closes it.
    order(2);
    ASSERT_EQ(game.cargoWindowOpen, 1);
    runFrame();
    saveScreen("08-cargo");
    const float lead = game.playerShip.shipHold[0];
    ASSERT_GE(lead, 1.0f) << "the saved game carries some lead";
    clickAt(127, 77);  // the ship column's Up arrow of the first row
    EXPECT_FLOAT_EQ(getSelectedAmount(ShipColumn, 0), 1.0f);
    clickAt(197, 550);  // the ship column's Jettison
    runFrame();
    EXPECT_FLOAT_EQ(game.playerShip.shipHold[0], lead - 1.0f);
    EXPECT_NEAR(game.playerShip.cargoFree,
                game.playerShip.cargoCapacity - holdTotal(game.playerShip.shipHold), 0.001);
    clickAt(775, 20);
    runFrame();
    EXPECT_EQ(game.cargoWindowOpen, 0);
    EXPECT_EQ(statusPanelText(), scanValues) << "the scan's values are gone after the cargo window";

    // Leave orbit with Navigator > Maneuver, then open the starmap in space.
    order(4);
    order(2);
    order(0);
    runFrame();
    ASSERT_EQ(game.flightMode, InSystem);
    order(0);  // helm off again
    order(1);
    ASSERT_EQ(game.starmapOpen, 1);
    runFrame();
    saveScreen("09-starmap");
    clickAt(129, 30);
    runFrame();
    EXPECT_EQ(game.starmapOpen, 0);

    // E opens the ship configuration; a click on the engine's mark selects it.
    tapKey(SDLK_e);
    ASSERT_EQ(game.shipConfigOpen, 1);
    const HotSpot* engine = game.playerShip.engineHotSpots;
    ASSERT_NE(engine, nullptr);
    clickAt(engine->x + 10, engine->y + 50);
    runFrame();
    EXPECT_EQ(getSelectedComponent(), 1);
    saveScreen("10-configuration");
    tapKey(SDLK_e);
    runFrame();
    EXPECT_EQ(game.shipConfigOpen, 0);

    EXPECT_EXIT(tapKey(SDLK_ESCAPE), testing::ExitedWithCode(0), "");
}

TEST(Journey, ALandingWithANearlyFullShipHoldLeavesTheRestInTheRover) {
    startGameSession();
    // Straight into orbit of the nearest system's first planet, as a saved game would start.
    StarSystem* system = nearestSystem(game.cellX, game.cellY);
    ASSERT_NE(system, nullptr);
    const int lane = firstPlanetLane(system);
    ASSERT_LT(lane, kLaneCount);
    game.cellX = system->x;
    game.cellY = system->y;
    game.galaxyX = system->x * 50 + 300;
    game.galaxyY = system->y * 50 + 300;
    game.currentPlanet = lane;
    game.flightMode = InOrbit;
    setUpFlightMode();
    ASSERT_EQ(game.flightMode, InOrbit);
    PlayerShip& ship = game.playerShip;
    ship.cargoFree = 0.25f;
    const float shipBefore = holdTotal(ship.shipHold);

    // Captain > Land > Select Site on a deposit of at least 1 CU, Descent.
    const MineralDeposit* deposit = &game.depositList;
    while (deposit && deposit->amount < 1.0f) deposit = deposit->next;
    ASSERT_NE(deposit, nullptr);
    const float amount = deposit->amount;
    order(0);
    ASSERT_EQ(getCurrentMenu(), MenuCaptain);
    order(0);
    order(0);
    clickAt(25 + deposit->longitude, 20 + deposit->latitude);
    order(1);
    order(1);
    runFramesUntil([] { return game.flightMode == OnSurface; }, 60);
    ASSERT_EQ(game.flightMode, OnSurface);
    const float rover = holdTotal(ship.roverHold);
    EXPECT_GE(rover, amount - 0.001f);

    order(0);  // Launch
    runFramesUntil([] { return game.flightMode == InOrbit; }, 60);
    ASSERT_EQ(game.flightMode, InOrbit);
    EXPECT_NEAR(holdTotal(ship.shipHold), shipBefore + 0.25f, 0.001);
    EXPECT_FLOAT_EQ(ship.cargoFree, 0.0f);
    EXPECT_NEAR(holdTotal(ship.roverHold), rover - 0.25f, 0.001);
    EXPECT_NEAR(ship.roverFree, 50.0f - (rover - 0.25f), 0.001);
}
