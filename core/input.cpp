#include "core/input.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "core/game_state.h"
#include "core/main_loop.h"
#include "core/text_log.h"
#include "planet/landing.h"
#include "ship/ship_config.h"
#include "space/starmap_window.h"
#include "ui/cargo_window.h"
#include "ui/command_window.h"

namespace {

constexpr int kMainViewSize = 510;
constexpr int kCommandLeft = 515, kCommandTop = 260, kCommandBottom = 505;
constexpr int kDescentAltitude = 250;
constexpr int kLaunchAltitude = 0;

bool inMainView(int x, int y) { return x < kMainViewSize && y < kMainViewSize; }
bool inCommandWindow(int x, int y) { return x > kCommandLeft && kCommandTop < y && y < kCommandBottom; }

// Exactly one Ctrl key: with both held the Ctrl keys do nothing; other modifiers do not matter.
// The modifiers are those the key event carries: the keyboard's state now may be
// several events later than the key.
bool oneCtrlHeld(SDLMod mods) {
    const int ctrl = mods & (KMOD_LCTRL | KMOD_RCTRL);
    return ctrl == KMOD_LCTRL || ctrl == KMOD_RCTRL;
}

// The wheel's turns arrive as buttons 4 and 5; they are no clicks.
bool isWheel(Uint8 button) { return button == SDL_BUTTON_WHEELUP || button == SDL_BUTTON_WHEELDOWN; }

// The starmap and the ship configuration window are drawn over the space views only.
bool inSpace() { return game.flightMode == Interstellar || game.flightMode == InSystem; }

bool landerMoving() { return game.descending == 1 || game.launching == 1; }

// The helm, a running scan, choosing a site and a moving lander keep the highlight where it is.
bool commandHoverLocked() {
    return game.maneuvering == 1 || game.scanning == 1 || isEngaged(MenuLanding, 0) || landerMoving();
}

// A press on the command window held back while the lander moved: its release is held back too,
// or a press before touchdown and a release after it would order "Launch".
bool pressHeldBack = false;

void flip(int32_t* flag) { *flag = *flag ? 0 : 1; }

// A full-view window opens only where it is drawn; closing works everywhere.
void flipSpaceWindow(int32_t* open, const char* refusal) {
    if (*open == 0 && !inSpace()) {
        logMessage(refusal);
        return;
    }
    flip(open);
}

void flipShipConfig() { flipSpaceWindow(&game.shipConfigOpen, "The ship configuration opens in space only"); }
void flipStarmap() { flipSpaceWindow(&game.starmapOpen, "The starmap opens in space only"); }

// The window surface is the one thing the game cannot do without.
SDL_Surface* setWindowModeOrExit() {
    SDL_Surface* screen = SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenDepth, 0);
    if (!screen) {
        fprintf(stderr, "Couldn't set %dx%dx%d video mode: %s\n", kScreenWidth, kScreenHeight, kScreenDepth,
                SDL_GetError());
        exit(1);
    }
    return screen;
}

// A failed switch leaves the game in an 800 x 600 window; the debug console says why.
void fallBackToWindow(const char* what, const char* outcome) {
    const char* error = SDL_GetError();
    char reason[kLogLineLength];
    snprintf(reason, sizeof reason, "%s (%s); %s", what, error[0] ? error : "no reason given", outcome);
    game.screen = setWindowModeOrExit();
    game.fullScreen = 0;
    setDebugConsoleScreen(game.screen, 0);
    logDebug(reason);
}

void enterFullScreen() {
    logDebug("Setting full screen mode");
    SDL_ClearError();
    SDL_Surface* screen = SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenDepth, SDL_FULLSCREEN);
    if (!screen) {
        fallBackToWindow("Full screen mode failed", "staying in window mode");
        redrawAfterOverlay();
        return;
    }
    game.screen = screen;
    game.fullScreen = 1;
    setDebugConsoleScreen(game.screen, game.fullScreen);
    redrawAfterOverlay();
}

void leaveFullScreen() {
    logDebug("Setting window mode");
    SDL_ClearError();
    if (SDL_WM_ToggleFullScreen(game.screen) == 0) {
        // Drivers that cannot toggle in place get a fresh window instead.
        fallBackToWindow("Full screen toggle failed", "window mode set anew");
    }
    game.fullScreen = 0;
    // The whole screen, not only its frames: nothing else redraws the command window.
    redrawAll();
}

void toggleDebugConsole() {
    if (game.debugConsole.visible == 0) {
        showDebugConsole();
    } else {
        hideDebugConsole();
        redrawAfterOverlay();
    }
}

void toggleMessageLog() {
    if (game.messageLog.visible == 0) {
        expandMessageLog();
    } else {
        collapseMessageLog();
        redrawAfterOverlay();
    }
}

void toggleFrameRate() {
    if (game.frameRateShown == 0) {
        game.frameRateShown = 1;
    } else {
        game.frameRateShown = 0;
        redrawAfterOverlay();
    }
}

void toggleFullScreen() {
    if (game.fullScreen == 0) {
        enterFullScreen();
    } else {
        leaveFullScreen();
    }
}

struct KeyRow {
    SDLKey key;
    bool needsOneCtrl;
    void (*action)();
};
// Columns: key symbol (letters are lower case whatever the Shift state), one Ctrl key needed, action.
const KeyRow kKeys[] = {
    {SDLK_ESCAPE, false, [] { exit(0); }},
    {SDLK_d, true, toggleDebugConsole},
    {SDLK_e, false, flipShipConfig},
    {SDLK_f, true, toggleFullScreen},
    {SDLK_o, false, [] { game.playerShip.engine.engineClass -= 1; }},
    {SDLK_p, false, [] { game.playerShip.engine.engineClass += 1; }},
    {SDLK_r, true, toggleFrameRate},
    {SDLK_z, true, toggleMessageLog},
};

struct ArrowRow {
    SDLKey key;
    void (*moveTarget)();      // with the starmap open
    int siteDirection;         // while choosing the landing site: 0 left, 1 up, 2 right, 3 down
    int32_t GameState::*held;  // otherwise
};
const ArrowRow kArrows[] = {
    {SDLK_UP, moveTargetUp, 1, &GameState::upHeld},
    {SDLK_DOWN, moveTargetDown, 3, &GameState::downHeld},
    {SDLK_RIGHT, moveTargetRight, 2, &GameState::rightHeld},
    {SDLK_LEFT, moveTargetLeft, 0, &GameState::leftHeld},
};

const ArrowRow* arrowFor(SDLKey key) {
    for (const ArrowRow& row : kArrows) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

void pressArrow(const ArrowRow& arrow) {
    if (isStarmapOpen() == 1) {
        arrow.moveTarget();
    } else if (isEngaged(MenuLanding, 0)) {
        nudgeLandingSite(arrow.siteDirection);
        game.siteMoved = 1;
    } else {
        game.*arrow.held = 1;
    }
}

void handleMotion(int x, int y) {
    starmapMouseMotion(x, y);
    trackScanSite(x, y);
    hoverCargoWindow(x, y);
    if (inCommandWindow(x, y) && !commandHoverLocked()) hoverCommandWindow(x, y, game.screen);
    shipConfigMouseMotion(x, y);
    game.mouseX = x;
    game.mouseY = y;
}

// Presses and releases outside the full-view windows go by the last motion position.
void handlePress() {
    pressHeldBack = false;
    if (game.cargoWindowOpen == 1) {
        pressCargoWindow();
    } else if (game.starmapOpen == 1) {
        starmapMouseDown();
    } else if (game.shipConfigOpen == 1) {
        shipConfigMouseDown();
    } else if (inMainView(game.mouseX, game.mouseY) && isEngaged(MenuLanding, 0)) {
        // Only while the site is being chosen: elsewhere a click on the view would move the rover.
        confirmLandingSite();
        game.siteMoved = 1;
    } else if (inCommandWindow(game.mouseX, game.mouseY)) {
        // A running descent or climb goes on to its end; no click restarts it.
        if (landerMoving()) {
            pressHeldBack = true;
            return;
        }
        toggleItemEngaged();
        // A scan whose latch went out waits where it stopped, and the highlight
        // follows the pointer again: the next click is the order clicked.
        if (game.scanning == 1 && !isEngaged(MenuScience, 0)) game.scanning = 0;
        drawCommandWindow(game.screen);
    }
}

void handleRelease(int eventX, int eventY) {
    const bool heldBack = pressHeldBack;
    pressHeldBack = false;
    if (game.cargoWindowOpen == 1) {
        releaseCargoWindow();
    } else if (game.starmapOpen == 1) {
        starmapMouseUp(eventX, eventY);
    } else if (game.shipConfigOpen == 1) {
        shipConfigMouseUp();
    } else if (inCommandWindow(game.mouseX, game.mouseY)) {
        if (heldBack || landerMoving()) return;
        onCommand();
        highlightItemUnderPointer();
        drawCommandWindow(game.screen);
    }
}

void openBridge() { openMenu(MenuBridge); }

void openTactical() {
    const int32_t shields = game.playerShip.shieldsOnline;
    const int32_t weapons = game.playerShip.weaponsOnline;
    if (shields == 0 && weapons == 0) {
        logDebug("menu 5");
        openMenu(MenuTactical);
    } else if (shields == 1 && weapons == 0) {
        openMenu(MenuTacticalShielded);
    } else if (shields == 0 && weapons == 1) {
        openMenu(MenuTacticalArmed);
    } else {
        logDebug("menu 8");
        openMenu(MenuTacticalShieldedArmed);
    }
}

void toggleCargoWindow() {
    if (game.cargoWindowOpen == 0) {
        drawCargoList(game.screen);
        game.cargoWindowOpen = 1;
    } else {
        game.cargoWindowOpen = 0;
    }
    clearItemEngaged();
}

void toggleShipStatus() {
    if (game.showShipStatus == 0) {
        game.showShipStatus = 1;
    } else {
        game.showShipStatus = 0;
        redrawAll();
    }
    clearItemEngaged();
}

// A tactical order keeps the highlight on the item just used, so it toggles straight back.
void tacticalOrder(int32_t* flag, int32_t value, int32_t nextMenu, int32_t item) {
    *flag = value;
    setCurrentMenu(nextMenu);
    setHighlightedItem(item);
    clearItemEngaged();
}
void raiseShields(int32_t nextMenu) { tacticalOrder(&game.playerShip.shieldsOnline, 1, nextMenu, 0); }
void lowerShields(int32_t nextMenu) { tacticalOrder(&game.playerShip.shieldsOnline, 0, nextMenu, 0); }
void armWeapons(int32_t nextMenu) { tacticalOrder(&game.playerShip.weaponsOnline, 1, nextMenu, 1); }
void disarmWeapons(int32_t nextMenu) { tacticalOrder(&game.playerShip.weaponsOnline, 0, nextMenu, 1); }

// The latch stays lit while the lander descends. Away from orbit there is nothing
// to descend to: a descent kept for later would lock the menu on this item.
void orderDescent() {
    if (game.flightMode != InOrbit) {
        clearItemEngaged();
        logMessage("Descent is possible from orbit only");
        return;
    }
    startLander(kDescentAltitude);
    game.descending = 1;
    game.heading = 0;
}

// The orders the frame loop carries out near a planet only: elsewhere the latch
// would stay lit over nothing, so it goes out with a word why.
void workNearPlanetOnly(const char* refusal) {
    if (!inSpace()) return;
    clearItemEngaged();
    logMessage(refusal);
}

// Choosing a site on the surface would move the rover with a click.
void orderSelectSite() {
    if (game.flightMode == InOrbit) return;
    clearItemEngaged();
    logMessage("The landing site is chosen in orbit only");
}

struct CommandRow {
    int32_t menu, item;
    void (*action)();
};
// Columns: menu, item, order. Items without a row keep the latch as the press left it.
const CommandRow kCommands[] = {
    {MenuBridge, 0, [] { openMenu(game.flightMode == OnSurface ? MenuCaptainSurface : MenuCaptain); }},
    {MenuBridge, 1, [] { openMenu(MenuScience); }},
    {MenuBridge, 2, [] { openMenu(MenuNavigator); }},
    {MenuBridge, 3, openTactical},
    {MenuBridge, 4, [] { openMenu(MenuEngineering); }},
    {MenuBridge, 5, [] { openMenu(MenuCommunication); }},

    {MenuCaptain, 0, [] { openMenu(MenuLanding); }},
    {MenuCaptain, 2, toggleCargoWindow},
    {MenuCaptain, 4, openBridge},

    // The latch stays lit while the lander climbs; the frame loop releases it on arrival.
    {MenuCaptainSurface, 0, [] { startLander(kLaunchAltitude); game.launching = 1; }},
    {MenuCaptainSurface, 2, toggleCargoWindow},
    {MenuCaptainSurface, 4, openBridge},

    // The latch stays lit while the scan runs and while the analysis is logged.
    {MenuScience, 0, [] { workNearPlanetOnly("Sensors work near a planet only"); }},
    {MenuScience, 1, [] { workNearPlanetOnly("Analysis works near a planet only"); }},
    {MenuScience, 3, toggleShipStatus},
    {MenuScience, 4, openBridge},

    // The latch stays lit while the helm is on.
    {MenuNavigator, 0, [] { flip(&game.maneuvering); }},
    {MenuNavigator, 1, [] { flipStarmap(); clearItemEngaged(); }},
    {MenuNavigator, 3, openBridge},

    {MenuTactical, 0, [] { raiseShields(MenuTacticalShielded); }},
    {MenuTactical, 1, [] { armWeapons(MenuTacticalArmed); }},
    {MenuTactical, 3, openBridge},
    {MenuTacticalShielded, 0, [] { lowerShields(MenuTactical); }},
    {MenuTacticalShielded, 1, [] { armWeapons(MenuTacticalShieldedArmed); }},
    {MenuTacticalShielded, 3, openBridge},
    {MenuTacticalArmed, 0, [] { raiseShields(MenuTacticalShieldedArmed); }},
    {MenuTacticalArmed, 1, [] { disarmWeapons(MenuTactical); }},
    {MenuTacticalArmed, 3, openBridge},
    {MenuTacticalShieldedArmed, 0, [] { lowerShields(MenuTacticalArmed); }},
    {MenuTacticalShieldedArmed, 1, [] { disarmWeapons(MenuTacticalShielded); }},
    {MenuTacticalShieldedArmed, 3, openBridge},

    {MenuEngineering, 2, [] { clearItemEngaged(); flipShipConfig(); }},
    {MenuEngineering, 3, openBridge},

    {MenuCommunication, 2, openBridge},

    // The latch stays lit while the site is chosen.
    {MenuLanding, 0, orderSelectSite},
    {MenuLanding, 1, orderDescent},
    {MenuLanding, 2, [] { openMenu(MenuCaptain); }},
};

// A real mouse sends hundreds of moves a second, and SDL's queue drops what
// comes beyond 128 events, presses and keys included. So moves that follow one
// another count as one, the latest: SDL's filter keeps that one move aside and
// queues it before the next press or key, or at the next frame. The wheel presses
// nothing, so its turns never take a place in the queue. Escape and the close
// request are noted as they arrive, so that a full queue cannot lose them.
//
// The filter rests on two things SDL 1.2 does: SDL_PushEvent does not pass
// through the filter (so the held move is queued without being held again), and
// with no event thread started the filter runs on the main thread, inside
// SDL_PumpEvents, so the held move needs no lock. SDL also calls it from its
// SIGINT and SIGTERM handler with the close request: that path only sets quitArrived.
SDL_Event heldMotion;                    // the latest move of a run not yet queued
bool motionHeld = false;                 // heldMotion waits to be queued
volatile sig_atomic_t quitArrived = 0;   // Escape or the close request reached the filter

bool endsGame(const SDL_Event& event) {
    return event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
}

void queueHeldMotion() {
    if (!motionHeld) return;
    motionHeld = false;
    SDL_PushEvent(&heldMotion);
}

// Returns 1 for what SDL queues, 0 for what it drops.
int filterInput(const SDL_Event* event) {
    if (endsGame(*event)) {
        // Still queued when there is room: start-up's loading reads it from the queue.
        quitArrived = 1;
        return 1;
    }
    if (event->type == SDL_MOUSEMOTION) {
        heldMotion = *event;
        motionHeld = true;
        return 0;
    }
    const bool button = event->type == SDL_MOUSEBUTTONDOWN || event->type == SDL_MOUSEBUTTONUP;
    if (button && isWheel(event->button.button)) return 0;
    queueHeldMotion();
    return 1;
}

}  // namespace

// Setting SDL's filter drops the events queued until then.
void initInputMerging() { SDL_SetEventFilter(filterInput); }

bool quitHasArrived() { return quitArrived != 0; }

// One event for the frame; moves queued one after another are taken together as
// the latest, while a press or key between moves still comes in its place.
bool pollInputEvent(SDL_Event* event) {
    SDL_PumpEvents();
    if (quitArrived) exit(0);
    queueHeldMotion();
    if (!SDL_PollEvent(event)) return false;
    if (event->type != SDL_MOUSEMOTION) return true;
    SDL_Event next;
    while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 1 && next.type == SDL_MOUSEMOTION) {
        SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_MOUSEMOTIONMASK);
    }
    return true;
}

void dispatchEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: onKeyDown(event.key.keysym.sym, event.key.keysym.mod); break;
    case SDL_KEYUP: onKeyUp(event.key.keysym.sym); break;
    case SDL_MOUSEMOTION: handleMotion(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
        if (!isWheel(event.button.button)) handlePress();
        break;
    case SDL_MOUSEBUTTONUP:
        if (!isWheel(event.button.button)) handleRelease(event.button.x, event.button.y);
        break;
    case SDL_QUIT: exit(0);
    default: break;
    }
}

void onKeyDown(SDLKey key, SDLMod mods) {
    if (const ArrowRow* arrow = arrowFor(key)) {
        pressArrow(*arrow);
        return;
    }
    for (const KeyRow& row : kKeys) {
        if (row.key != key) continue;
        if (!row.needsOneCtrl || oneCtrlHeld(mods)) row.action();
        return;
    }
}

// A release clears the held flag whichever way the press went.
void onKeyUp(SDLKey key) {
    if (const ArrowRow* arrow = arrowFor(key)) game.*arrow->held = 0;
}

void onCommand() {
    const int32_t menu = getCurrentMenu();
    const int32_t item = getHighlightedItem();
    for (const CommandRow& row : kCommands) {
        if (row.menu == menu && row.item == item) {
            row.action();
            return;
        }
    }
}

void openMenu(int32_t menu) {
    setCurrentMenu(menu);
    setHighlightedItem(0);
    clearItemEngaged();
    highlightItemUnderPointer();
}

void highlightItemUnderPointer() {
    if (!commandHoverLocked()) highlightBandAt(game.mouseX, game.mouseY);
}
