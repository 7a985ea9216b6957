#include "core/input.h"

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
bool oneCtrlHeld() {
    const int ctrl = SDL_GetModState() & (KMOD_LCTRL | KMOD_RCTRL);
    return ctrl == KMOD_LCTRL || ctrl == KMOD_RCTRL;
}

// The helm, a running scan, choosing a site and a moving lander keep the highlight where it is.
bool commandHoverLocked() {
    return game.maneuvering == 1 || game.scanning == 1 || isEngaged(MenuLanding, 0) || game.descending == 1 ||
           game.launching == 1;
}

void flip(int32_t* flag) { *flag = *flag ? 0 : 1; }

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
    SDL_Flip(game.screen);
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
    {SDLK_e, false, [] { flip(&game.shipConfigOpen); }},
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
    if (game.cargoWindowOpen == 1) {
        pressCargoWindow();
    } else if (game.starmapOpen == 1) {
        starmapMouseDown();
    } else if (game.shipConfigOpen == 1) {
        shipConfigMouseDown();
    } else if (inMainView(game.mouseX, game.mouseY)) {
        confirmLandingSite();
        game.siteMoved = 1;
    } else if (inCommandWindow(game.mouseX, game.mouseY)) {
        toggleItemEngaged();
        drawCommandWindow(game.screen);
    }
}

void handleRelease(int eventX, int eventY) {
    if (game.cargoWindowOpen == 1) {
        releaseCargoWindow();
    } else if (game.starmapOpen == 1) {
        starmapMouseUp(eventX, eventY);
    } else if (game.shipConfigOpen == 1) {
        shipConfigMouseUp();
    } else if (inCommandWindow(game.mouseX, game.mouseY)) {
        onCommand();
        drawCommandWindow(game.screen);
    }
}

// Opening a menu releases the latch that the press set.
void openMenu(int32_t menu) {
    setCurrentMenu(menu);
    setHighlightedItem(0);
    toggleItemEngaged();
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
    toggleItemEngaged();
}

void toggleShipStatus() {
    if (game.showShipStatus == 0) {
        game.showShipStatus = 1;
    } else {
        game.showShipStatus = 0;
        redrawAll();
    }
    toggleItemEngaged();
}

// A tactical order keeps the highlight on the item just used, so it toggles straight back.
void tacticalOrder(int32_t* flag, int32_t value, int32_t nextMenu, int32_t item) {
    *flag = value;
    setCurrentMenu(nextMenu);
    setHighlightedItem(item);
    toggleItemEngaged();
}
void raiseShields(int32_t nextMenu) { tacticalOrder(&game.playerShip.shieldsOnline, 1, nextMenu, 0); }
void lowerShields(int32_t nextMenu) { tacticalOrder(&game.playerShip.shieldsOnline, 0, nextMenu, 0); }
void armWeapons(int32_t nextMenu) { tacticalOrder(&game.playerShip.weaponsOnline, 1, nextMenu, 1); }
void disarmWeapons(int32_t nextMenu) { tacticalOrder(&game.playerShip.weaponsOnline, 0, nextMenu, 1); }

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

    {MenuScience, 3, toggleShipStatus},
    {MenuScience, 4, openBridge},

    // The latch stays lit while the helm is on.
    {MenuNavigator, 0, [] { flip(&game.maneuvering); }},
    {MenuNavigator, 1, [] { flip(&game.starmapOpen); toggleItemEngaged(); }},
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

    {MenuEngineering, 2, [] { toggleItemEngaged(); flip(&game.shipConfigOpen); }},
    {MenuEngineering, 3, openBridge},

    {MenuCommunication, 2, openBridge},

    // The latch stays lit while the lander descends.
    {MenuLanding, 1, [] { startLander(kDescentAltitude); game.descending = 1; game.heading = 0; }},
    {MenuLanding, 2, [] { openMenu(MenuCaptain); }},
};

}  // namespace

void dispatchEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: onKeyDown(event.key.keysym.sym); break;
    case SDL_KEYUP: onKeyUp(event.key.keysym.sym); break;
    case SDL_MOUSEMOTION: handleMotion(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN: handlePress(); break;
    case SDL_MOUSEBUTTONUP: handleRelease(event.button.x, event.button.y); break;
    case SDL_QUIT: exit(0);
    default: break;
    }
}

void onKeyDown(SDLKey key) {
    if (const ArrowRow* arrow = arrowFor(key)) {
        pressArrow(*arrow);
        return;
    }
    for (const KeyRow& row : kKeys) {
        if (row.key != key) continue;
        if (!row.needsOneCtrl || oneCtrlHeld()) row.action();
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
