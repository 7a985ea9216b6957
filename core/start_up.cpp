#include "core/start_up.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include <SDL_framerate.h>

#include "core/data_file.h"
#include "core/game_state.h"
#include "core/main_loop.h"
#include "core/saved_game.h"
#include "core/text_log.h"
#include "galaxy/minerals.h"
#include "galaxy/viewing_tree.h"
#include "planet/game_window.h"
#include "ship/ship_config.h"
#include "ship/status_window.h"
#include "space/starmap_window.h"
#include "space/system_view.h"
#include "ui/cargo_window.h"
#include "ui/command_window.h"
#include "ui/font_set.h"

void requireDataFile(const char* fileName, long maxBytes) {
    FILE* file = openDataFile(fileName, maxBytes);
    if (file) {
        fclose(file);
        return;
    }
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) snprintf(folder, sizeof folder, "%s", "(unknown)");
    fprintf(stderr, "Deep Survey cannot start: %s %s in %s; start the game in its data folder.\n", fileName,
            dataFileRefusal(), folder);
    exit(1);
}

// The frame loop does not run while loading, so Escape and the window's close
// request (SIGTERM arrives as one) end the game here; other events are dropped.
void readLoadingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) exit(0);
    }
}

bool loadSavedShip() {
    if (!loadSavedGame("NewGame.sav")) return false;
    loadEngine(&game.playerShip);
    loadShield(&game.playerShip);
    loadPowerPlant(&game.playerShip);
    loadWeapons(&game.playerShip);
    game.cellX = (game.galaxyX - kGalaxyOffset) / kUnitsPerCell;
    game.cellY = (game.galaxyY - kGalaxyOffset) / kUnitsPerCell;
    return true;
}

void setUpFlightMode() {
    if (game.flightMode == Interstellar) return;
    const bool inSystemOnly = game.flightMode == InSystem;
    if (!inSystemOnly) planetAnalysed = 0;
    StarSystem* system = game.starGrid.at(game.cellX, game.cellY).system;
    if (!system) {
        logDebug("Load file ask for a solar system that doesn't exist");
        game.flightMode = Interstellar;
        return;
    }
    enterSystem(system);
    game.currentSystem = system;
    if (inSystemOnly) return;

    game.speed = 0;
    game.heading = 0;
    Planet* planet = orbitedPlanet();
    if (!planet) {
        logMessage("Load file ask for planet that doesn't exist");
        game.flightMode = Interstellar;
        return;
    }
    setUpOrbit(planet);
}

void prepareGame() {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    atexit(SDL_Quit);
    initInputMerging();
    game.screen = SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenDepth, 0);
    if (!game.screen) {
        fprintf(stderr, "Couldn't set %dx%dx%d video mode: %s\n", kScreenWidth, kScreenHeight, kScreenDepth,
                SDL_GetError());
        exit(1);
    }
    SDL_WM_SetCaption("Deep Survey", "Deep Survey");

    requireDataFile("ATX_A.ttf", kMaxFontBytes);
    game.fontSet = buildFontSet();
    initDebugConsole(&game.debugConsole, game.fontSet, game.screen, game.fullScreen);
    initMessageLog(&game.messageLog, game.fontSet, game.screen);
    showDebugConsole();
    beginLoadingPresents(readLoadingEvents);
    SDL_EnableUNICODE(1);
    SDL_initFramerate(&frameLimiter);

    logDebug("Generating sin/cos table");
    buildTrigTables(game.sinTable, game.cosTable);

    initGameWindow(&game.shipImages, game.fontSet, &game.playerShip);
    initStatusWindow(&game.shipImages, game.fontSet, &game.playerShip);
    initCommandWindow(game.fontSet);
    requireDataFile("Starmap.txt", kMaxStarMapBytes);
    loadStarMap(game.starGrid);
    keepLoadingResponsive();
    buildViewingTree(game.starGrid);
    keepLoadingResponsive();
    initStarmapWindow(game.fontSet);
    initCargoWindow(game.fontSet, &game.playerShip);
    initShipConfigWindow(game.fontSet);

    game.frameRateTicks = SDL_GetTicks();
    game.drawnCellY = 0;
    game.drawnCellX = 0;
    game.showShipStatus = 0;

    requireDataFile("NewGame.sav", kMaxDataFileBytes);
    if (!loadSavedShip()) exit(1);

    endLoadingPresents();
    hideDebugConsole();
    collapseMessageLog();
    game.scanning = 0;

    setUpFlightMode();
    loadLargeShipImage(&game.playerShip);
    redrawAll();
    logDebug("Entering mainloop");
}

void startUp() {
    prepareGame();
    for (;;) runFrame();
}
