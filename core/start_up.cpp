#include "core/start_up.h"

#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <SDL_framerate.h>

#include "core/data_file.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/out_of_memory.h"
#include "core/saved_game.h"
#include "core/text_log.h"
#include "core/window_icon.h"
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

namespace {

[[noreturn]] void refuseDataFile(const char* fileName) {
    if (dataFault()[0]) {  // the file is there, and a line of it says what is wrong
        reportDataRefusal(fileName);
        exit(1);
    }
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) snprintf(folder, sizeof folder, "%s", "(unknown)");
    fprintf(stderr, "Deep Survey cannot start: %s in %s %s; start the game in its data folder.\n", fileName, folder,
            dataFileRefusal());
    exit(1);
}

}  // namespace

void requireDataFile(const char* fileName, long maxBytes) {
    if (!probeDataFile(fileName, maxBytes)) refuseDataFile(fileName);
}

// The frame loop does not run while loading, so Escape and the window's close
// request (SIGTERM arrives as one) end the game here; other events are dropped.
// The filter's note is read, not only the queue: after a burst of input the
// queue is full, and SDL drops what comes after, Escape included.
void readLoadingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) exit(0);
    }
    if (quitHasArrived()) exit(0);
}

namespace {

// Past the loading console, until the frame loop reads its first event: a quit
// that came meanwhile is answered, and the queue is kept for the loop.
void answerQuitWaiting() {
    SDL_PumpEvents();
    if (quitHasArrived()) exit(0);
}

}  // namespace

bool loadSavedShip() {
    if (!loadSavedGame("NewGame.sav")) return false;
    if (!loadEngine(&game.playerShip) || !loadShield(&game.playerShip) || !loadPowerPlant(&game.playerShip) ||
        !loadWeapons(&game.playerShip)) {
        return false;
    }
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

namespace {

// Setting SDL's filter empties its queue, where a SIGTERM or SIGINT since
// SDL_Init waits as the close request: that request is answered, and the two
// signals are held back meanwhile, so that none falls between the look and the
// filter (one held back arrives through the filter).
void installInputFilter() {
    sigset_t quitSignals, before;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGTERM);
    sigaddset(&quitSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &quitSignals, &before);
    SDL_PumpEvents();
    SDL_Event quit;
    const bool quitWaiting = SDL_PeepEvents(&quit, 1, SDL_PEEKEVENT, SDL_QUITMASK) == 1;
    initInputMerging();
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (quitWaiting) exit(0);
}

// sdl12-compat, the SDL 1.2 of Debian 13 and most distributions, gives SDL 1.2's
// API over SDL2 and numbers its releases from 1.2.50 on; the classic library ended at 1.2.15.
bool onSdl12Compat() { return SDL_Linked_Version()->patch >= 50; }

// On sdl12-compat every present goes through an SDL2 renderer, by default an
// OpenGL one: on a display without acceleration (Mesa's llvmpipe) a present of a
// few pixels costs as much as one of the whole window, and the GL threads and
// buffers triple the game's memory. SDL2's software renderer blits the window's
// pixels straight to the display and still scales them in full screen; only the
// three together keep OpenGL out. What the player set is kept.
void preferSoftwarePresents() {
    if (!onSdl12Compat()) return;
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);
}

// Some libraries answer a second SDL_Init after a failed one with success and no
// video (sdl12-compat 1.2.68 does), so success is what SDL_WasInit says.
int startVideo() {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return -1;
    if (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) return 0;
    SDL_Quit();
    SDL_SetError("No available video device");
    return -1;
}

// Left to itself, classic SDL falls back to its text-mode drivers (libcaca,
// aalib) when no display can be opened, and the game would play as coloured
// characters in the terminal it was started from. Unless the player names a
// driver in SDL_VIDEODRIVER, only the graphical ones are tried, in SDL's own order.
int initVideo() {
    preferSoftwarePresents();
    // sdl12-compat centres a new window; classic SDL 1.2 does when asked, so the
    // window opens in the same place on every library unless the player says otherwise.
    if (!getenv("SDL_VIDEO_WINDOW_POS")) setenv("SDL_VIDEO_CENTERED", "1", 0);
    if (getenv("SDL_VIDEODRIVER")) return startVideo();
    if (onSdl12Compat()) {
        // SDL2 takes a list and tries it in one SDL_Init, which is all sdl12-compat
        // gets right. Wayland only where a compositor is named: libwayland looking
        // for one writes its own complaint into the player's terminal.
        setenv("SDL_VIDEODRIVER", getenv("WAYLAND_DISPLAY") ? "x11,wayland,kmsdrm" : "x11,kmsdrm", 1);
        const int result = startVideo();
        unsetenv("SDL_VIDEODRIVER");
        if (result == 0) return 0;
    } else {
        for (const char* driver : {"x11", "fbcon", "directfb"}) {
            setenv("SDL_VIDEODRIVER", driver, 1);
            const int result = startVideo();
            unsetenv("SDL_VIDEODRIVER");
            if (result == 0) return 0;
        }
    }
    // SDL keeps at most 128 characters of an error.
    const char* display = getenv("DISPLAY");
    if (display && *display)
        SDL_SetError("No available video device (cannot open the display %s)", display);
    else
        SDL_SetError("No available video device (no display: DISPLAY is not set)");
    return -1;
}

}  // namespace

void prepareGame() {
    if (initVideo() < 0) {
        fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    atexit(SDL_Quit);
    installInputFilter();
    setWindowIcon();
    watchForMemoryFailure();
    game.screen = SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenDepth, 0);
    if (!game.screen) {
        endIfMemoryRanOut(SDL_GetError());
        fprintf(stderr, "Couldn't set %dx%dx%d video mode: %s\n", kScreenWidth, kScreenHeight, kScreenDepth,
                SDL_GetError());
        exit(1);
    }
    SDL_WM_SetCaption("Deep Survey", "Deep Survey");

    // Escape and the close request are answered while the font is read and
    // rendered too, before the console can show anything.
    beginLoadingPresents(readLoadingEvents, SDL_GetTicks, quitHasArrived);
    beginStep("building the fonts from ATX_A.ttf");
    requireDataFile("ATX_A.ttf", kMaxFontBytes);
    game.fontSet = buildFontSet();
    beginStep("setting up the consoles");
    initDebugConsole(&game.debugConsole, game.fontSet, game.screen, game.fullScreen);
    initMessageLog(&game.messageLog, game.fontSet, game.screen);
    showDebugConsole();
    // Afresh, so that the first line shows at once.
    beginLoadingPresents(readLoadingEvents, SDL_GetTicks, quitHasArrived);
    SDL_EnableUNICODE(1);
    SDL_initFramerate(&frameLimiter);

    logDebug("Generating sin/cos table");
    buildTrigTables(game.sinTable, game.cosTable);

    beginStep("setting up the windows");
    initGameWindow(&game.shipImages, game.fontSet, &game.playerShip);
    initStatusWindow(&game.shipImages, game.fontSet, &game.playerShip);
    initCommandWindow(game.fontSet);
    beginStep("reading Starmap.txt, the star pictures and PlanetColor.txt");
    requireDataFile("Starmap.txt", kMaxStarMapBytes);
    if (!loadStarMap(game.starGrid)) refuseDataFile("Starmap.txt");
    keepLoadingResponsive();
    beginStep("listing the systems near each cell");
    buildViewingTree(game.starGrid);
    keepLoadingResponsive();
    beginStep("setting up the windows");
    initStarmapWindow(game.fontSet);
    initCargoWindow(game.fontSet, &game.playerShip);
    initShipConfigWindow(game.fontSet);

    game.frameRateTicks = SDL_GetTicks();
    game.drawnCellY = 0;
    game.drawnCellX = 0;
    game.showShipStatus = 0;

    beginStep("reading NewGame.sav, the ship and its components");
    requireDataFile("NewGame.sav", kMaxDataFileBytes);
    if (!loadSavedShip()) exit(1);

    endLoadingPresents();
    hideDebugConsole();
    collapseMessageLog();
    game.scanning = 0;

    beginStep("setting up the flight mode");
    setUpFlightMode();
    answerQuitWaiting();
    beginStep("loading the large ship picture");
    loadLargeShipImage(&game.playerShip);
    answerQuitWaiting();
    redrawAll();
    logDebug("Entering mainloop");
    beginStep("playing");
}

void startUp() {
    installOutOfMemoryHandler();
    makeGameState();
    beginStep("setting up the window");
    prepareGame();
    for (;;) runFrame();
}
