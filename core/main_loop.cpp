/*
 * Runs the game one frame at a time. runFrameWork takes one input event, derives velocity and
 * galaxy cell from the shared game state, then calls the step of the current flight mode, which
 * updates and draws that mode and may switch to another for the next frame. The helm is read after
 * the drawing, so a held arrow affects the movement one frame later. Input leaves its orders as
 * menu latches and flags, which the steps carry out and clear. Parts of the screen that the steps
 * do not draw every frame are rebuilt by redrawAll.
 */
#include "core/main_loop.h"

#include <cstdio>
#include <cstring>

#include <SDL_gfxPrimitives.h>

#include "core/game_state.h"
#include "core/input.h"
#include "core/text_log.h"
#include "galaxy/minerals.h"
#include "planet/game_window.h"
#include "planet/landing.h"
#include "planet/rover.h"
#include "ship/ship_config.h"
#include "ship/status_window.h"
#include "space/flight_view.h"
#include "space/starmap_window.h"
#include "space/system_view.h"
#include "ui/bfont.h"
#include "ui/cargo_window.h"
#include "ui/command_window.h"
#include "ui/frames.h"
#include "ui/screen_draw.h"
#include "ui/screen_updates.h"

FPSmanager frameLimiter;
// Logged by the analysis order. resetAnalysis puts in blanks and a prompt, composeAnalysis the
// planet's data; text beyond 99 characters is cut off.
char analysisLines[4][100];
// Becomes 1 when a scan ends and 0 when an orbit is set up, so it lasts through landing and
// launch. While it is set, later redraws show the deposit markers and the values found.
int32_t planetAnalysed;

namespace {

constexpr int kSystemSpeedStep = 5;
constexpr int kSystemTopSpeed = 40;
constexpr int kRoverSpeed = 4;

// The frames-per-second figure's box, inside the message strip: the frame's
// bottom-right corner lines start at x 795 and y 595.
constexpr Sint16 kRateLeft = 755, kRateTop = 580, kRateRight = 794, kRateBottom = 594;
Uint32 (*frameRateClock)() = SDL_GetTicks;  // the time the figure is measured by, in ms
ScreenWatch frameRateWatch;                  // whether the window still shows the figure
char frameRateText[16] = "";                 // the figure as last measured; empty: none yet

struct EntrySector {
    int firstV, lastV;  // v = 360 - heading, inclusive
    int ex, ey;
};
// The edge a ship enters a system by, from v = 360 - heading.
constexpr EntrySector kEntrySectors[] = {
    {15, 44, 70, 2},     {45, 74, 2, 60},     {75, 104, 2, 122},   {105, 134, 2, 182},
    {135, 164, 70, 243}, {165, 194, 140, 243}, {195, 224, 210, 243}, {225, 254, 278, 182},
    {255, 284, 278, 122}, {285, 314, 278, 60}, {315, 344, 210, 2},
};

// Below the range the ship is put at kGalaxyOffset, which is cell 0. Above it the ship goes to
// kLastCellPosition, not to the limit it passed.
int clampGalaxyPosition(int position) {
    if (position < kGalaxyOffset) return kGalaxyOffset;
    if (position > kMaxGalaxyPosition) return kLastCellPosition;
    return position;
}

// Galaxy positions carry kGalaxyOffset, which is taken off before drawing. heading / 5 turns the
// helm's 0 to 355 degrees into 0 to 71, for example 90 into 18.
void drawInterstellarView() {
    drawFlightView(game.screen, static_cast<int>(game.velocityX), static_cast<int>(game.velocityY),
                   game.heading / 5, game.galaxyX - kGalaxyOffset, game.galaxyY - kGalaxyOffset,
                   game.starGrid, 0, 0, nullptr, 0, game.sinTable, game.cosTable);
}

void drawInSystemView() {
    drawFlightView(game.screen, static_cast<int>(game.velocityX), static_cast<int>(game.velocityY),
                   game.heading / 5, game.galaxyX - kGalaxyOffset, game.galaxyY - kGalaxyOffset,
                   game.starGrid, game.systemX, game.systemY, game.currentSystem, 1, game.sinTable,
                   game.cosTable);
}

void drawSystemPanel() {
    drawSystemView(game.screen, game.currentSystem, game.sinTable, game.cosTable,
                   game.systemX / kUnitsPerCell, game.systemY / kUnitsPerCell);
}

// A full-view window closed since the last frame: the screen under it is rebuilt once.
void redrawAfterWindowClosed() {
    // Drawing a window sets its drawn flag, and the flag stays set after the window closes. That
    // is how a step finding no open window learns that the screen was covered; clearing the flags
    // keeps the rebuild from repeating every frame.
    if (game.cargoWindowDrawn || game.starmapDrawn || game.shipConfigDrawn) redrawAll();
    game.cargoWindowDrawn = game.starmapDrawn = game.shipConfigDrawn = 0;
}

void drawCargoWindow() {
    drawCargoList(game.screen);
    drawShipHoldColumn(game.screen);
    drawRoverHoldColumn(game.screen);
    game.cargoWindowDrawn = 1;
}

// In orbit and on the surface the cargo window is the only one drawn over the view.
bool cargoWindowTookFrame() {
    // True ends the caller's step early, so a scan, a descent or a climb stands still while the
    // cargo window is open and goes on from the same point afterwards.
    if (game.cargoWindowOpen == 1) {
        drawCargoWindow();
        return true;
    }
    if (game.cargoWindowDrawn) redrawAll();
    game.cargoWindowDrawn = 0;
    return false;
}

void enterOrbitOfLane(int lane) {
    logMessage("Entering orbit");
    // Off whether the helm was flying the ship or it coasted in: a latch left lit
    // here would leave orbit again, or start a scan, in the next frame.
    clearItemEngaged();
    game.maneuvering = 0;
    highlightItemUnderPointer();
    // The starmap and the configuration window are not drawn in orbit, so they close.
    const bool windowClosed = game.starmapOpen || game.shipConfigOpen;
    game.starmapOpen = game.shipConfigOpen = 0;
    game.currentPlanet = lane;
    setUpOrbit(game.currentSystem->planets[lane]);
    drawCommandWindow(game.screen);
    game.flightMode = InOrbit;
    game.speed = 0;
    game.heading = 0;
    logMessage("Orbit established");
    // redrawAll chooses what to draw by flight mode, so this has to follow the change to InOrbit.
    if (windowClosed) redrawAll();
}

void interstellarStep() {
    game.galaxyX -= static_cast<int>(game.velocityX);
    if (game.galaxyX < kGalaxyOffset || game.galaxyX > kMaxGalaxyPosition) {
        game.galaxyX = clampGalaxyPosition(game.galaxyX);
        // The speed is left alone and velocity is worked out from it again next frame. The zero
        // only keeps this frame's view from moving along an axis on which the ship was stopped.
        game.velocityX = 0;
    }
    game.galaxyY += static_cast<int>(game.velocityY);
    if (game.galaxyY < kGalaxyOffset || game.galaxyY > kMaxGalaxyPosition) {
        game.galaxyY = clampGalaxyPosition(game.galaxyY);
        game.velocityY = 0;
    }

    // The cell is the one runFrameWork computed before this frame's move. A system is entered only
    // when that cell differs from the last one drawn, so a ship resting in a system's cell after
    // leaving it is not pulled straight back in.
    StarSystem* system = game.starGrid.at(game.cellX, game.cellY).system;
    if ((game.cellX != game.drawnCellX || game.cellY != game.drawnCellY) && system) {
        enterSystem(system);
        game.flightMode = InSystem;
        game.speed = 0;
        int32_t ex, ey;
        entryCell(game.heading, &ex, &ey);
        game.systemX = ex * kUnitsPerCell;
        game.systemY = ey * kUnitsPerCell;
        game.currentSystem = system;
        snprintf(game.messageText, sizeof game.messageText, "Class: %s, Ecosphere: %s, Planets: %d",
                 system->starClass, system->ecosphere, system->planetCount);
        logMessage(game.messageText);
    }

    // On the frame that enters a system the interstellar view is still drawn once more when no
    // window is open. This also records the system's cell as drawn, which the entry test above
    // relies on later.
    if (drawOpenWindow() == 0) {
        redrawAfterWindowClosed();
        drawInterstellarView();
        drawShipStatus(game.screen);
        game.drawnCellX = game.cellX;
        game.drawnCellY = game.cellY;
    }
}

void inSystemStep() {
    game.systemX -= static_cast<int>(game.velocityX);
    game.systemY += static_cast<int>(game.velocityY);

    StarSystem* system = game.currentSystem;
    const int sx = system->x * kUnitsPerCell;
    const int sy = system->y * kUnitsPerCell;
    struct Border {
        bool crossed;
        int galaxyX, galaxyY;
    };
    // Tested in this order; at a corner the later row wins.
    const Border borders[] = {
        {game.systemX / kUnitsPerCell > 280, sx + 350, sy + 300},
        {game.systemX / kUnitsPerCell < 0, sx + 250, sy + 300},
        {game.systemY / kUnitsPerCell > 245, sx + 300, sy + 350},
        {game.systemY / kUnitsPerCell < 0, sx + 300, sy + 250},
    };
    bool left = false;
    for (const Border& border : borders) {
        if (!border.crossed) continue;
        // At a corner two borders are crossed at once; the flag makes sure the system is left a
        // single time while the position may be set twice.
        if (!left) leaveSystem(system);
        left = true;
        game.flightMode = Interstellar;
        game.speed = 0;
        game.galaxyX = clampGalaxyPosition(border.galaxyX);
        game.galaxyY = clampGalaxyPosition(border.galaxyY);
    }

    const int cellX = game.systemX / kUnitsPerCell;
    const int cellY = game.systemY / kUnitsPerCell;
    for (int lane = 0; lane < kLaneCount; lane++) {
        const Planet* planet = system->planets[lane];
        if (!planet) continue;
        int32_t px, py;
        planetCell(lane, planet, &px, &py);
        // Orbit begins only when the ship's cell equals the planet's cell on both axes.
        if (cellX == px && cellY == py) enterOrbitOfLane(lane);
    }

    // Crossing a border or entering orbit above has already changed the mode. Without this test
    // the system view would be drawn over the orbit screen that enterOrbitOfLane has just set up.
    if (game.flightMode == InSystem && drawOpenWindow() == 0) {
        redrawAfterWindowClosed();
        drawInSystemView();
        if (game.showShipStatus == 0) {
            drawSystemPanel();
        } else {
            drawShipStatus(game.screen);
        }
    }
}

// Clearing the latch makes one order log the four lines once; left lit, they would be logged again
// every frame.
void runAnalysisOrder() {
    if (!isEngaged(MenuScience, 1)) return;
    for (const char* line : analysisLines) logMessage(line);
    clearItemEngaged();
}

// The upper right panel in orbit and on the surface, with the sensor scan.
void statusPanelStep(Planet* planet) {
    // With the ship status shown the scan code below is not reached, so a running scan waits until
    // the panel is switched back.
    if (game.showShipStatus != 0) {
        drawShipStatus(game.screen);
        return;
    }
    drawStatusGlobe(game.screen);
    if (!isEngaged(MenuScience, 0)) return;
    drawPlanetScan(game.screen, game.currentPlanet, planet);
    drawSurfaceMap(game.screen, planet);
    game.scanning = 1;
    // Read after drawPlanetScan, so 0 here is taken as the scan's end, although setUpOrbit also
    // starts the progress from 0.
    if (getScanProgress() == 0) {
        drawDepositMarkers(game.screen, &game.depositList);
        planetAnalysed = 1;
        // The scanning flag and the latch go out first, because highlightItemUnderPointer does
        // nothing while a scan holds the highlight.
        game.scanning = 0;
        clearItemEngaged();
        highlightItemUnderPointer();
        drawCommandWindow(game.screen);
    }
    composeAnalysis(planet);
}

void inOrbitStep() {
    Planet* planet = orbitedPlanet();
    if (isEngaged(MenuNavigator, 0)) {
        int32_t px, py;
        planetCell(game.currentPlanet, planet, &px, &py);
        // The ship is put two cells away from the planet on both axes. In the planet's own cell,
        // inSystemStep would find a match and enter orbit again at once.
        game.systemX = (px + 2) * kUnitsPerCell;
        game.systemY = (py + 2) * kUnitsPerCell;
        game.flightMode = InSystem;
        game.speed = 0;
        // The deposits made by setUpOrbit are kept through landing and launch and given up here.
        // The rest of this step still runs, which is why the markers below are drawn only if the
        // mode is still InOrbit.
        freeDeposits(&game.depositList);
    }
    runAnalysisOrder();

    if (cargoWindowTookFrame()) return;
    statusPanelStep(planet);
    if (isEngaged(MenuLanding, 0)) {
        drawSiteReadout(game.screen);
        if (game.siteMoved) {
            drawSurfaceMap(game.screen, planet);
            game.siteMoved = 0;
        }
    }
    if (game.descending == 1) {
        drawSurfaceView(game.screen, planet, 255, 0, 0, 0, &game.depositList);
        animateLander(game.screen, planet, 1, 0, &game.depositList);
        if (getLanderAltitude() == 0) {
            // The flag is cleared before openMenu, which moves the highlight to the item under the
            // pointer only when no lander is moving. The same order holds for launching.
            game.descending = 0;
            openMenu(MenuCaptainSurface);
            drawCommandWindow(game.screen);
            game.flightMode = OnSurface;
        }
    } else {
        drawOrbitGlobe(game.screen, planet->hydrosphere);
        if (planetAnalysed && game.flightMode == InOrbit) drawDepositMarkers(game.screen, &game.depositList);
    }
}

void onSurfaceStep() {
    Planet* planet = orbitedPlanet();
    if (cargoWindowTookFrame()) return;
    statusPanelStep(planet);
    runAnalysisOrder();
    if (game.launching == 1) {
        drawSurfaceView(game.screen, planet, 255, game.heading / 5, 0, 0, &game.depositList);
        animateLander(game.screen, planet, 0, game.heading / 5, &game.depositList);
        // The climb starts at altitude 0 and ends at 255. Arrival is the moment the rover's cargo
        // moves to the ship, and the mode must be InOrbit before redrawAll reads it.
        if (getLanderAltitude() == 255) {
            transferRoverCargo();
            game.launching = 0;
            openMenu(MenuCaptain);
            game.flightMode = InOrbit;
            redrawAll();
        }
    } else {
        drawSurfaceView(game.screen, planet, 255, game.heading / 5, static_cast<int>(game.velocityX),
                        static_cast<int>(game.velocityY), &game.depositList);
        drawSiteReadout(game.screen);
        drawSurfaceMap(game.screen, planet);
        if (planetAnalysed) drawDepositMarkers(game.screen, &game.depositList);
    }
}

}  // namespace

// Prepares a planet for its first orbit frame: new deposits, a scan starting from 0 and no
// analysis. Called with the deposit list of the previous orbit already freed by inOrbitStep.
void setUpOrbit(Planet* planet) {
    enterOrbit(game.screen, planet);
    forgetSiteReadout();
    generateDeposits(&game.depositList, planet);
    setScanProgress(0);
    // The panel and the map do not overlap; the panel first, as every redraw does.
    drawSurfacePanel(game.screen, planet);
    drawSurfaceMap(game.screen, planet);
    drawPlanetLabels(game.screen);
    resetAnalysis();
}

void resetAnalysis() {
    planetAnalysed = 0;
    const char* fresh[4] = {" ", " ", " ", "Scans must be taken first before it can be analyze"};
    for (int i = 0; i < 4; i++) snprintf(analysisLines[i], sizeof analysisLines[i], "%s", fresh[i]);
}

// Runs on each frame of a scan, replacing the prompt that resetAnalysis left in the last line.
void composeAnalysis(const Planet* planet) {
    snprintf(analysisLines[0], sizeof analysisLines[0], "Atmosphere: %s, %s, %s", planet->atmosphere[0],
             planet->atmosphere[1], planet->atmosphere[2]);
    snprintf(analysisLines[1], sizeof analysisLines[1], "Hydrosphere: %s", planet->hydrosphere);
    snprintf(analysisLines[2], sizeof analysisLines[2], "Lithosphere: %s, %s, %s", planet->lithosphere[0],
             planet->lithosphere[1], planet->lithosphere[2]);
    snprintf(analysisLines[3], sizeof analysisLines[3], "Global Weather: %s", planet->weather);
}

// Heading 90 gives v = 270, which falls in the row 255 to 284 and yields cell (278, 122). Heading
// 0 gives v = 360, which no row covers, so the preset (140, 2) stays. Every result lies inside the
// borders that inSystemStep tests, so a ship that has just entered does not leave at once.
void entryCell(int heading, int32_t* ex, int32_t* ey) {
    const int v = 360 - heading;
    *ex = 140;
    *ey = 2;
    for (const EntrySector& sector : kEntrySectors) {
        if (v >= sector.firstV && v <= sector.lastV) {
            *ex = sector.ex;
            *ey = sector.ey;
        }
    }
}

// The position is cut to whole cells, so that it can be compared with the ship's cell for
// equality.
void planetCell(int lane, const Planet* planet, int32_t* px, int32_t* py) {
    double x, y;
    planetPosition(lane, planet->angle, game.sinTable, game.cosTable, &x, &y);
    *px = static_cast<int32_t>(x);
    *py = static_cast<int32_t>(y);
}

// Runs only while the helm is on and neither the debug console nor the message log is open, since
// those use the up and down arrows for scrolling. With the helm off, speed and heading stay as
// they are and the ship coasts.
void applyHelm() {
    const int engineClass = game.playerShip.engine.engineClass;
    switch (game.flightMode) {
    case Interstellar:
        if (game.upHeld) {
            game.speed += game.speedStep;
            // The engine class is the highest number of speed steps: class 3 stops at three steps,
            // which runFrameWork then reports as warp 3.
            if (game.speed > engineClass * game.speedStep) game.speed = engineClass * game.speedStep;
        } else {
            game.speed -= game.speedStep;
        }
        break;
    case InSystem:
        if (game.upHeld) {
            // From rest, eight frames reach the top speed of 40, whatever the engine class;
            // letting go takes eight frames to stop.
            game.speed += kSystemSpeedStep;
            if (game.speed > kSystemTopSpeed) game.speed = kSystemTopSpeed;
        } else {
            game.speed -= kSystemSpeedStep;
        }
        break;
    case OnSurface:
        game.speed = game.upHeld ? kRoverSpeed : 0;
        break;
    default:
        break;
    }
    // Besides slowing past zero, this catches an engine class lowered below zero, which makes the
    // interstellar limit negative.
    if (game.speed < 0) game.speed = 0;
    if (game.rightHeld) {
        game.heading -= 5;
        // Heading wraps within 0 to 355 because it indexes the sine and cosine tables. With both
        // arrows held the two turns cancel out: 0 becomes 355, then 360, then 0.
        if (game.heading < 0) game.heading = 355;
    }
    if (game.leftHeld) {
        game.heading += 5;
        if (game.heading > 355) game.heading = 0;
    }
}

// Minerals move in index order until the ship is full, and what does not fit stays in the rover.
// With 5 free and 3 and 4 units aboard the rover, the first 3 move and leave 2 free; then 2 of the
// 4 move and 2 remain.
void transferRoverCargo() {
    PlayerShip& ship = game.playerShip;
    for (int m = 0; m < kHoldMinerals; m++) {
        if (ship.roverHold[m] <= ship.cargoFree) {
            ship.shipHold[m] += ship.roverHold[m];
            ship.cargoFree -= ship.roverHold[m];
            ship.roverFree += ship.roverHold[m];
            ship.roverHold[m] = 0;
        } else {
            ship.shipHold[m] += ship.cargoFree;
            ship.roverHold[m] -= ship.cargoFree;
            ship.roverFree += ship.cargoFree;
            ship.cargoFree = 0;
        }
    }
}

void runFrame() {
    runFrameWork();
    SDL_framerateDelay(&frameLimiter);
}

void runFrameWork() {
    // What the frame draws, the logs' lines included, is shown by its one present at the end.
    holdLogPresents();
    SDL_Event event;
    if (pollInputEvent(&event)) dispatchEvent(event);

    // Uses the speed and heading left by the last helm call or mode change. It must come before
    // the steps, which move the ship by these velocities and look up systems by these cells.
    game.velocityX = game.speed * game.sinTable[game.heading];
    game.velocityY = game.speed * game.cosTable[game.heading];
    game.cellX = (game.galaxyX - kGalaxyOffset) / kUnitsPerCell;
    game.cellY = (game.galaxyY - kGalaxyOffset) / kUnitsPerCell;
    game.playerShip.engine.warp = game.speed / game.speedStep;

    ShipShield& shield = game.playerShip.shield;
    const int charge = game.playerShip.powerPlant.powerClass;
    // Strength changes by the power plant's class every frame, up while the shields are online and
    // down while they are not, and is held between 0 and maxStrength. At 99 of 100 with class 2 it
    // ends at 100.
    if (game.playerShip.shieldsOnline == 1) {
        shield.strength += charge;
        if (shield.strength > shield.maxStrength) shield.strength = shield.maxStrength;
    } else {
        shield.strength -= charge;
        if (shield.strength < 0) shield.strength = 0;
    }

    switch (game.flightMode) {
    case Interstellar: interstellarStep(); break;
    case InSystem: inSystemStep(); break;
    case InOrbit: inOrbitStep(); break;
    case OnSurface: onSurfaceStep(); break;
    default: break;
    }

    if (game.frameRateShown == 1) drawFrameRate();

    // The console comes before the log, and either one takes the arrows away from the helm. Both
    // are drawn after the mode's step so that they lie on top of the view.
    if (game.debugConsole.visible) {
        if (game.upHeld) scrollBack();
        if (game.downHeld) scrollForward();
        drawDebugConsole();
    } else if (game.messageLog.visible) {
        if (game.upHeld) scrollBack();
        if (game.downHeld) scrollForward();
        drawMessageLog();
    } else if (game.maneuvering == 1) {
        applyHelm();
    }

    dropHeldPresents();
    presentDrawnScreen(game.screen, game.fullScreen);
    // Counted after the present, so the frame rate is made from finished frames, including those
    // shown while the figure is hidden.
    game.framesCounted += 1;
}

// Draws the screen beneath the full-view windows, never the windows themselves; one that is still
// open is drawn again by the next step.
void redrawAll() {
    // The strip's present would show the views still black; whoever called presents.
    holdLogPresents();
    drawScreenFrames(game.screen);
    drawCommandWindow(game.screen);
    drawMessageLog();
    switch (game.flightMode) {
    case Interstellar:
        drawInterstellarView();
        drawShipStatus(game.screen);
        break;
    case InSystem:
        drawInSystemView();
        drawSystemPanel();
        break;
    case InOrbit:
    case OnSurface: {
        Planet* planet = orbitedPlanet();
        drawSurfacePanel(game.screen, planet);
        // The map comes before the markers, which would be lost under it otherwise.
        drawSurfaceMap(game.screen, planet);
        // The descent and the climb draw neither the markers nor the readout each frame.
        if (planetAnalysed) drawDepositMarkers(game.screen, &game.depositList);
        if (siteReadoutShown()) drawSiteReadout(game.screen);
        drawPlanetLabels(game.screen);
        // What the scan found stays shown, as the screen showed it before.
        if (planetAnalysed) drawPlanetValues(game.screen, game.currentPlanet, planet);
        break;
    }
    default:
        break;
    }
    dropHeldPresents();
}

// Only the first open window is drawn, in the order in which handlePress hands out clicks, so the
// visible window is also the one that reacts. A result of 1 tells the step to leave out its own
// view.
int32_t drawOpenWindow() {
    if (game.cargoWindowOpen == 1) {
        drawCargoWindow();
        return 1;
    }
    if (game.starmapOpen == 1) {
        drawStarmapWindow(game.screen, game.starGrid, game.cellX, game.cellY,
                          game.playerShip.engine.engineClass * game.speedStep);
        game.starmapDrawn = 1;
        return 1;
    }
    if (game.shipConfigOpen == 1) {
        drawShipConfigWindow(game.screen);
        game.shipConfigDrawn = 1;
        return 1;
    }
    return 0;
}

// The whole screen is rebuilt, not only the frames: the command window and the
// orbit's legends are not drawn again by the following frames. The frame's own
// present shows it. Full screen draws it twice, as when each draw went into one
// of two buffers, so the strip's copies in the debug console stay as they were.
void redrawAfterOverlay() {
    redrawAll();
    if (game.fullScreen == 1) redrawAll();
}

void drawFrameRate() {
    // Unsigned subtraction keeps the interval right when the millisecond counter wraps around.
    const uint32_t elapsed = frameRateClock() - game.frameRateTicks;
    if (elapsed > 1000) {
        // For example, 90 frames in 1500 ms give 60.00. Between measurements the old text is drawn
        // again only if something covered it.
        snprintf(frameRateText, sizeof frameRateText, "%.2f", game.framesCounted / (elapsed / 1000.0));
        game.frameRateTicks = frameRateClock();
        game.framesCounted = 0;
    } else if (frameRateText[0] == '\0' || screenAreaKept(frameRateWatch)) {
        return;
    }
    // Drawn again whenever anything (the strip, a whole redraw) drew over it.
    screenBox(game.screen, kRateLeft, kRateTop, kRateRight, kRateBottom, 0, 0, 0, 255);
    PrintAt(game.screen, kRateLeft, kRateTop, "%s", frameRateText);
    if (!frameRateWatch.watching) {
        // The box's corners are inclusive, hence the + 1: 755 to 794 is 40 pixels wide and 580 to
        // 594 is 15 high. The watch is set up once and afterwards only marked as intact.
        watchScreenArea(&frameRateWatch, kRateLeft, kRateTop, kRateRight - kRateLeft + 1, kRateBottom - kRateTop + 1);
    }
    keptScreenArea(&frameRateWatch);
}

// A null clock brings back SDL_GetTicks. The start time is taken anew because readings of two
// clocks cannot be compared, and the emptied text keeps the old figure from being drawn until a
// new one is measured.
void setFrameRateClock(Uint32 (*clock)()) {
    frameRateClock = clock ? clock : SDL_GetTicks;
    game.frameRateTicks = frameRateClock();
    frameRateText[0] = '\0';
}
