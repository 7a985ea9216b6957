/*
 * Feeds hand-made SDL events to the game's input handling and checks which menu, highlight, latch,
 * flag or window results. Most tests pass an event straight to dispatchEvent; others push it into
 * SDL's queue and let runFrameWork take it out, and the merging tests first send it through the
 * installed event filter. A click has a fixed order: a motion sets the highlight, a press acts on
 * the highlighted item and a release carries out an order. The tests share the one global game
 * object and SDL's own state, so the fixture puts both back before a test, and loops over cases
 * must undo what the case before them changed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/text_log.h"
#include "planet/game_window.h"
#include "space/starmap_window.h"
#include "tests/test_support.h"
#include "ui/cargo_window.h"
#include "ui/command_window.h"

namespace {

// Colour that a repaint of the frames leaves at pixel (0, 0), in the form rgbAt returns.
constexpr uint32_t kFrameColour = 0xA4A4FF;
// A column inside the bands of the command window. The main view ends to the left of it: x 505
// still belongs to the view, 510 to neither.
constexpr int kCommandX = 600;
// Gives a row inside the band of an item. Bands follow each other every 30 pixels, so item 0 gives
// 270, item 2 gives 330 and item 5 gives 420.
int bandY(int item) { return 261 + 30 * item + 9; }

// The modifiers travel inside the event, apart from what SDL_GetModState reports, so a test can
// make the two disagree.
SDL_Event keyEvent(Uint8 type, SDLKey key, int mods = KMOD_NONE) {
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = type;
    // SDL_Event is a union whose type shares its place with the type of each event struct, so this
    // writes the same value again under the name the key handling may read.
    event.key.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = static_cast<SDLMod>(mods);
    return event;
}

// Only the absolute position is filled in; the relative motion and the button state stay zero. The
// coordinates are unsigned 16-bit values, so a negative argument would wrap to a large one.
SDL_Event motionEvent(int x, int y) {
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    return event;
}

// The state field stays zero for a press as well, so only the type tells a press from a release.
// Uses the left button unless the caller names another.
SDL_Event buttonEvent(Uint8 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    return event;
}

// These five helpers call dispatchEvent directly, past SDL's queue and the event filter. The
// effect is therefore complete when they return, and no frame has to run.
void pressKey(SDLKey key, int mods = KMOD_NONE) { dispatchEvent(keyEvent(SDL_KEYDOWN, key, mods)); }
void releaseKey(SDLKey key) { dispatchEvent(keyEvent(SDL_KEYUP, key)); }
void moveMouse(int x, int y) { dispatchEvent(motionEvent(x, y)); }
void pressMouse(int x, int y) { dispatchEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, x, y)); }
void releaseMouse(int x, int y) { dispatchEvent(buttonEvent(SDL_MOUSEBUTTONUP, x, y)); }

// Moves onto an item of the command window and clicks it.
void clickItem(int item) {
    // The motion has to come first, because the press goes by the highlight and not by its own
    // coordinates. While a hold freezes the highlight, the click goes to the frozen item and not
    // to the one asked for here.
    moveMouse(kCommandX, bandY(item));
    pressMouse(kCommandX, bandY(item));
    releaseMouse(kCommandX, bandY(item));
}

// A press and release without moving: the item highlighted now is the one ordered.
void clickInPlace() {
    // The highlight may differ from the item under the pointer, when a test has set it by hand or
    // a hold has frozen it; the click still goes to the highlight.
    pressMouse(game.mouseX, game.mouseY);
    releaseMouse(game.mouseX, game.mouseY);
}

// The item under the pointer is highlighted and engaged without a release.
void engageItem(int32_t menu, int32_t item) {
    setCurrentMenu(menu);
    setHighlightedItem(item);
    // The toggle flips the latch, so it may run only while the latch is out; without the test an
    // item already engaged would be let go.
    if (!isItemEngaged()) toggleItemEngaged();
}

// Common ground for the tests: a reset game with its windows set up, the pointer on no item, no
// modifier held and no event filter. The order in SetUp matters, since the windows and the hover
// need the game that resetGame has just prepared.
class Input : public testing::Test {
protected:
    void SetUp() override {
        resetGame();
        initWindowsForTests();  // orders draw windows at once and redraw the screen
        hoverCommandWindow(0, 0, game.screen);  // no band under the mouse
        SDL_SetModState(KMOD_NONE);
        // Start-up, run by a test before, leaves the game's event filter in place;
        // sdl12-compat also passes pushed events through it, classic SDL 1.2 does not.
        SDL_SetEventFilter(nullptr);
    }
    // SDL keeps the modifier state for the whole process, so a Ctrl set by a test would still be
    // held in tests outside this fixture.
    void TearDown() override { SDL_SetModState(KMOD_NONE); }
};

}  // namespace

// The rule is that exactly one of the two Ctrl keys is down: left or right alone acts, both
// together do not, and Shift, Alt or Caps Lock change nothing.
TEST_F(Input, TheCtrlKeysNeedExactlyOneCtrlWhateverElseIsHeld) {
    struct Case {
        const char* name;
        int mods;
        bool acts;
    };
    const Case cases[] = {
        {"no modifier", KMOD_NONE, false},
        {"left Ctrl", KMOD_LCTRL, true},
        {"right Ctrl", KMOD_RCTRL, true},
        {"both Ctrl keys", KMOD_LCTRL | KMOD_RCTRL, false},
        {"one Ctrl and Shift", KMOD_LCTRL | KMOD_LSHIFT, true},
        {"right Ctrl, Alt and Caps Lock", KMOD_RCTRL | KMOD_LALT | KMOD_CAPS, true},
        {"both Ctrl keys and Shift", KMOD_LCTRL | KMOD_RCTRL | KMOD_RSHIFT, false},
        {"Shift only", KMOD_LSHIFT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keyboard's state now says the opposite: only the event's own modifiers count,
        // since the key may be handled frames after Ctrl was let go.
        SDL_SetModState(static_cast<SDLMod>(c.acts ? KMOD_NONE : KMOD_LCTRL));

        // Pressing twice covers both directions. Where the shortcut acts the value runs 1, 0, 1;
        // where it does not it stays 1 throughout, so the last check expects 1 in both kinds of
        // case.
        game.frameRateShown = 1;
        pressKey(SDLK_r, c.mods);
        EXPECT_EQ(game.frameRateShown, c.acts ? 0 : 1);
        pressKey(SDLK_r, c.mods);
        EXPECT_EQ(game.frameRateShown, 1);

        // Hiding the shown debug console repaints the frames under it.
        game.debugConsole.visible = 1;
        // A grey that the frames do not use marks the whole screen, so a pixel still reading
        // 0x090909 afterwards was not repainted.
        SDL_FillRect(game.screen, nullptr, SDL_MapRGB(game.screen->format, 9, 9, 9));
        pressKey(SDLK_d, c.mods);
        // One pixel lies on the frame and the other inside the main view, which the repaint leaves
        // black. Checking both shows that the repaint covers the inside as well as the border.
        EXPECT_EQ(rgbAt(game.screen, 0, 0), c.acts ? kFrameColour : 0x090909u);
        EXPECT_EQ(rgbAt(game.screen, 255, 255), c.acts ? 0u : 0x090909u);
    }
}

// Starting from class 1, two presses of O give 0 and then -1, so zero is no lower limit, and P
// brings it back to 0. At the end a key without a meaning and the release of O must change
// nothing.
TEST_F(Input, PlainKeysFlipTheConfigurationWindowAndStepTheEngineClassWithoutBounds) {
    game.playerShip.engine.engineClass = 1;
    pressKey(SDLK_o);
    pressKey(SDLK_o);
    EXPECT_EQ(game.playerShip.engine.engineClass, -1);
    pressKey(SDLK_p);
    EXPECT_EQ(game.playerShip.engine.engineClass, 0);
    pressKey(SDLK_e);
    EXPECT_EQ(game.shipConfigOpen, 1);
    pressKey(SDLK_e, KMOD_LCTRL);  // Ctrl does not stop a plain key
    EXPECT_EQ(game.shipConfigOpen, 0);
    pressKey(SDLK_x);
    releaseKey(SDLK_o);
    EXPECT_EQ(game.playerShip.engine.engineClass, 0);
    EXPECT_EQ(game.shipConfigOpen, 0);
}

TEST_F(Input, EscapeAndTheWindowsCloseRequestEndTheGameWithStatusZero) {
    // The exit check runs its statement in a child process. Only the child ends, and this process
    // goes on with its game state untouched, so the second way out can be tested right after the
    // first.
    EXPECT_EXIT(pressKey(SDLK_ESCAPE), testing::ExitedWithCode(0), "");
    SDL_Event quit;
    memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    EXPECT_EXIT(dispatchEvent(quit), testing::ExitedWithCode(0), "");
}

// A press has three possible meanings: steering, moving the landing site, or moving the starmap
// target. A release has one, clearing the held flag, whatever mode the game is in by then.
TEST_F(Input, ArrowsSetTheHeldFlagsOrMoveTheLandingSiteAndEveryReleaseClearsTheFlag) {
    struct Arrow {
        SDLKey key;
        // A pointer to a member lets the same loop body read and write a different flag for each
        // arrow.
        int32_t GameState::*held;
    };
    const Arrow arrows[] = {{SDLK_UP, &GameState::upHeld},
                            {SDLK_DOWN, &GameState::downHeld},
                            {SDLK_RIGHT, &GameState::rightHeld},
                            {SDLK_LEFT, &GameState::leftHeld}};
    for (const Arrow& arrow : arrows) {
        SCOPED_TRACE(arrow.key);
        setCurrentMenu(MenuBridge);
        pressKey(arrow.key);
        EXPECT_EQ(game.*arrow.held, 1);
        releaseKey(arrow.key);
        EXPECT_EQ(game.*arrow.held, 0);

        // With this item engaged the arrow belongs to the landing site: siteMoved becomes 1 and
        // the held flag has to stay 0.
        engageItem(MenuLanding, 0);  // "Select Site"
        game.siteMoved = 0;
        pressKey(arrow.key);
        EXPECT_EQ(game.*arrow.held, 0);
        EXPECT_EQ(game.siteMoved, 1);
        // Stands for an arrow that was already down when the mode changed. If the release were
        // ignored here, the flag would stay at 1 with no key held.
        game.*arrow.held = 1;
        releaseKey(arrow.key);
        EXPECT_EQ(game.*arrow.held, 0);
        // Lets the item go again, so that the next arrow begins with the latch out and its first
        // press steers.
        toggleItemEngaged();

        game.starmapOpen = 1;
        game.*arrow.held = 1;
        releaseKey(arrow.key);
        EXPECT_EQ(game.*arrow.held, 0);
        game.starmapOpen = 0;
    }
    // Catches an arrow that sets the flag of another direction, which the checks on its own flag
    // would not show.
    EXPECT_EQ(game.upHeld + game.downHeld + game.leftHeld + game.rightHeld, 0);
}

// The position inside a button event is wrong on purpose throughout: presses name a place in one
// region while the last motion was in another, and the result must follow the motion.
TEST_F(Input, MotionIsRememberedAndButtonsGoByTheLastMotionNotTheirOwnPosition) {
    moveMouse(kCommandX, bandY(0));
    EXPECT_EQ(game.mouseX, kCommandX);
    EXPECT_EQ(game.mouseY, bandY(0));
    pressMouse(100, 100);  // its own position is in the main view
    EXPECT_EQ(isItemEngaged(), 1);
    EXPECT_EQ(game.siteMoved, 0);
    releaseMouse(100, 100);  // "Captain" opens the captain's menu
    EXPECT_EQ(getCurrentMenu(), MenuCaptain);
    EXPECT_EQ(isItemEngaged(), 0);

    // The view reacts to a press only while this item is engaged, so it is engaged before the
    // pointer goes there.
    engageItem(MenuLanding, 0);  // "Select Site": a click on the view chooses the site
    moveMouse(100, 100);
    // The press claims the band of item 2, "Cancel". Had its own position counted, the release
    // would have left the landing menu.
    pressMouse(kCommandX, bandY(2));
    EXPECT_EQ(game.siteMoved, 1);  // the landing site is confirmed in the main view
    EXPECT_TRUE(isEngaged(MenuLanding, 0));
    releaseMouse(kCommandX, bandY(2));
    EXPECT_EQ(getCurrentMenu(), MenuLanding);
    EXPECT_TRUE(isEngaged(MenuLanding, 0));

    moveMouse(505, 505);  // bottom right corner of the main view
    game.siteMoved = 0;
    pressMouse(0, 0);
    EXPECT_EQ(game.siteMoved, 1);
    // Column 510 lies between the view, which ends at 505, and the command window, so neither
    // takes the press and the engaged item stays engaged.
    moveMouse(510, 300);  // neither region
    game.siteMoved = 0;
    pressMouse(0, 0);
    releaseMouse(0, 0);
    EXPECT_EQ(game.siteMoved, 0);
    EXPECT_TRUE(isEngaged(MenuLanding, 0));
}

// Each of the three windows covers the main view. While its flag is set, a click on item 1 must
// not open the science menu, and a press in the view must not touch the landing site.
TEST_F(Input, AnOpenFullViewWindowTakesTheButtonsFromTheCommandWindowAndTheMainView) {
    struct Case {
        const char* name;
        int32_t GameState::*open;
    };
    const Case cases[] = {{"cargo", &GameState::cargoWindowOpen},
                          {"starmap", &GameState::starmapOpen},
                          {"ship configuration", &GameState::shipConfigOpen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Begins each case again at the bridge menu with nothing engaged, which is the state the
        // click below must leave as it is.
        initCommandWindow(testFonts());
        game.*c.open = 1;
        clickItem(1);
        EXPECT_EQ(getCurrentMenu(), MenuBridge);
        EXPECT_EQ(isItemEngaged(), 0);
        moveMouse(100, 100);
        pressMouse(100, 100);
        EXPECT_EQ(game.siteMoved, 0);
        game.*c.open = 0;
    }
}

// Two separate rules are checked: in every one of these states motion leaves the highlight alone,
// but a press is refused only while the lander is moving.
TEST_F(Input, TheModalStatesFreezeTheHighlightAndOnlyAMovingLanderTakesNoPress) {
    struct Case {
        const char* name;
        // A lambda without captures converts to this plain function pointer, so a state can be
        // entered by a few statements kept in the table.
        void (*enter)();
        bool pressWorks;
    };
    const Case cases[] = {
        {"helm on", [] { game.maneuvering = 1; }, true},
        {"scanning", [] { game.scanning = 1; }, true},
        {"choosing the landing site", [] { engageItem(MenuLanding, 0); }, true},
        {"descending", [] { game.descending = 1; }, false},
        {"launching", [] { game.launching = 1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Since resetGame also undoes what SetUp prepared, the screen, the command window and the
        // hover are set up again before the case begins.
        resetGame();
        game.screen = testScreen();
        initCommandWindow(testFonts());
        hoverCommandWindow(0, 0, game.screen);
        setCurrentMenu(MenuLanding);
        setHighlightedItem(0);
        // The state is entered after the highlight is placed on item 0; entered earlier, it would
        // be holding some other item.
        c.enter();
        // Read after the state is entered, because choosing the landing site engages its item
        // itself.
        const int32_t engaged = isItemEngaged();
        moveMouse(kCommandX, bandY(2));
        EXPECT_EQ(getHighlightedItem(), 0);
        // The position is remembered even though the highlight is frozen; that is what lets the
        // highlight catch up once the hold ends.
        EXPECT_EQ(game.mouseY, bandY(2));
        pressMouse(kCommandX, bandY(2));
        // A press flips the latch. With the helm on it goes from 0 to 1, while choosing the site
        // begins at 1 and goes to 0. For a moving lander it keeps the value it had.
        EXPECT_EQ(isItemEngaged(), c.pressWorks ? 1 - engaged : engaged);
    }
    // Once the helm is off the same motion highlights again.
    resetGame();
    game.screen = testScreen();
    initCommandWindow(testFonts());
    hoverCommandWindow(0, 0, game.screen);
    moveMouse(kCommandX, bandY(2));
    EXPECT_EQ(getHighlightedItem(), 2);
}

// Clicks one item from a given menu and flight mode and compares the whole outcome. Orders that go
// on, such as "Maneuver" or "Launch", keep their latch in, while those that open a menu or window,
// or are refused, leave it out.
TEST_F(Input, EveryCrewCommandLeavesItsMenuHighlightAndLatch) {
    struct Case {
        const char* name;
        int32_t menu, item, flightMode;
        // The highlight is an index and the pointer does not move, so it carries over into a new
        // menu: "Bridge" at index 4 of the captain's menu leaves index 4 of the bridge menu
        // highlighted.
        int32_t wantMenu, wantHighlight, wantLatch;
        int32_t GameState::*flag;  // a field the order sets, or null
        int32_t wantFlag;
    };
    const Case cases[] = {
        {"Captain in space", MenuBridge, 0, Interstellar, MenuCaptain, 0, 0, nullptr, 0},
        {"Captain in orbit", MenuBridge, 0, InOrbit, MenuCaptain, 0, 0, nullptr, 0},
        {"Captain on the surface", MenuBridge, 0, OnSurface, MenuCaptainSurface, 0, 0, nullptr, 0},
        {"Science", MenuBridge, 1, Interstellar, MenuScience, 1, 0, nullptr, 0},
        {"Navigator", MenuBridge, 2, Interstellar, MenuNavigator, 2, 0, nullptr, 0},
        {"Tactical", MenuBridge, 3, Interstellar, MenuTactical, 3, 0, nullptr, 0},
        {"Engineering", MenuBridge, 4, Interstellar, MenuEngineering, 4, 0, nullptr, 0},
        {"Communication", MenuBridge, 5, Interstellar, MenuCommunication, 5, 0, nullptr, 0},
        {"Land", MenuCaptain, 0, InOrbit, MenuLanding, 0, 0, nullptr, 0},
        {"Disembark", MenuCaptain, 1, InOrbit, MenuCaptain, 1, 1, nullptr, 0},
        {"Cargo", MenuCaptain, 2, InOrbit, MenuCaptain, 2, 0, &GameState::cargoWindowOpen, 1},
        {"Log Planet", MenuCaptain, 3, InOrbit, MenuCaptain, 3, 1, nullptr, 0},
        {"Captain's Bridge", MenuCaptain, 4, InOrbit, MenuBridge, 4, 0, nullptr, 0},
        {"Launch", MenuCaptainSurface, 0, OnSurface, MenuCaptainSurface, 0, 1, &GameState::launching, 1},
        {"Cargo on the surface", MenuCaptainSurface, 2, OnSurface, MenuCaptainSurface, 2, 0,
         &GameState::cargoWindowOpen, 1},
        {"surface Bridge", MenuCaptainSurface, 4, OnSurface, MenuBridge, 4, 0, nullptr, 0},
        {"Sensors", MenuScience, 0, InOrbit, MenuScience, 0, 1, nullptr, 0},
        {"Analysis", MenuScience, 1, InOrbit, MenuScience, 1, 1, nullptr, 0},
        {"Culture", MenuScience, 2, InOrbit, MenuScience, 2, 1, nullptr, 0},
        {"Status", MenuScience, 3, Interstellar, MenuScience, 3, 0, &GameState::showShipStatus, 1},
        {"Science's Bridge", MenuScience, 4, Interstellar, MenuBridge, 4, 0, nullptr, 0},
        {"Maneuver", MenuNavigator, 0, Interstellar, MenuNavigator, 0, 1, &GameState::maneuvering, 1},
        {"Starmap", MenuNavigator, 1, Interstellar, MenuNavigator, 1, 0, &GameState::starmapOpen, 1},
        {"Jump Pod", MenuNavigator, 2, Interstellar, MenuNavigator, 2, 1, nullptr, 0},
        {"Navigator's Bridge", MenuNavigator, 3, Interstellar, MenuBridge, 3, 0, nullptr, 0},
        {"Combat", MenuTactical, 2, Interstellar, MenuTactical, 2, 1, nullptr, 0},
        {"Tactical Bridge", MenuTactical, 3, Interstellar, MenuBridge, 3, 0, nullptr, 0},
        {"Shielded Bridge", MenuTacticalShielded, 3, Interstellar, MenuBridge, 3, 0, nullptr, 0},
        {"Armed Bridge", MenuTacticalArmed, 3, Interstellar, MenuBridge, 3, 0, nullptr, 0},
        {"Shielded and armed Bridge", MenuTacticalShieldedArmed, 3, Interstellar, MenuBridge, 3, 0, nullptr, 0},
        {"Damage", MenuEngineering, 0, Interstellar, MenuEngineering, 0, 1, nullptr, 0},
        {"Repair", MenuEngineering, 1, Interstellar, MenuEngineering, 1, 1, nullptr, 0},
        {"Configuration", MenuEngineering, 2, Interstellar, MenuEngineering, 2, 0, &GameState::shipConfigOpen, 1},
        {"Engineering's Bridge", MenuEngineering, 3, Interstellar, MenuBridge, 3, 0, nullptr, 0},
        {"Hail", MenuCommunication, 0, Interstellar, MenuCommunication, 0, 1, nullptr, 0},
        {"Distress", MenuCommunication, 1, Interstellar, MenuCommunication, 1, 1, nullptr, 0},
        {"Communication's Bridge", MenuCommunication, 2, Interstellar, MenuBridge, 2, 0, nullptr, 0},
        {"Select Site", MenuLanding, 0, InOrbit, MenuLanding, 0, 1, nullptr, 0},
        {"Descent", MenuLanding, 1, InOrbit, MenuLanding, 1, 1, &GameState::descending, 1},
        {"Descent in interstellar flight", MenuLanding, 1, Interstellar, MenuLanding, 1, 0, &GameState::descending, 0},
        {"Descent in a system", MenuLanding, 1, InSystem, MenuLanding, 1, 0, &GameState::heading, 90},
        {"Starmap in orbit", MenuNavigator, 1, InOrbit, MenuNavigator, 1, 0, &GameState::starmapOpen, 0},
        {"Starmap on the surface", MenuNavigator, 1, OnSurface, MenuNavigator, 1, 0, &GameState::starmapOpen, 0},
        {"Configuration in orbit", MenuEngineering, 2, InOrbit, MenuEngineering, 2, 0, &GameState::shipConfigOpen, 0},
        {"Configuration on the surface", MenuEngineering, 2, OnSurface, MenuEngineering, 2, 0,
         &GameState::shipConfigOpen, 0},
        {"Cancel", MenuLanding, 2, InOrbit, MenuCaptain, 2, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGame();
        game.screen = testScreen();
        game.flightMode = c.flightMode;
        // A value other than zero, so that the row "Descent in a system" can show that the refused
        // order leaves the heading at 90.
        game.heading = 90;
        initCommandWindow(testFonts());
        hoverCommandWindow(0, 0, game.screen);
        setCurrentMenu(c.menu);
        clickItem(c.item);
        EXPECT_EQ(getCurrentMenu(), c.wantMenu);
        EXPECT_EQ(getHighlightedItem(), c.wantHighlight);
        EXPECT_EQ(isItemEngaged(), c.wantLatch);
        // Rows with a null pointer name no field to look at, and reading through a null member
        // pointer would be undefined.
        if (c.flag) {
            EXPECT_EQ(game.*c.flag, c.wantFlag);
        }
    }
}

// The first click switches the flag on and the second must switch it off, with the menu and the
// highlight unchanged and the latch out at the end.
TEST_F(Input, ASecondClickTurnsTheHelmAndTheShipStatusOffAgain) {
    struct Case {
        const char* name;
        int32_t menu, item;
        int32_t GameState::*flag;
    };
    const Case cases[] = {
        {"Maneuver", MenuNavigator, 0, &GameState::maneuvering},
        {"Status", MenuScience, 3, &GameState::showShipStatus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGame();
        game.screen = testScreen();
        initCommandWindow(testFonts());
        hoverCommandWindow(0, 0, game.screen);
        setCurrentMenu(c.menu);
        clickItem(c.item);
        EXPECT_EQ(game.*c.flag, 1);
        clickItem(c.item);  // with the helm on the motion highlights nothing; the click still works
        EXPECT_EQ(game.*c.flag, 0);
        EXPECT_EQ(getCurrentMenu(), c.menu);
        EXPECT_EQ(getHighlightedItem(), c.item);
        EXPECT_EQ(isItemEngaged(), 0);
    }
}

// Shields and weapons together select one of four menus, and items 0 and 1 flip one of them each.
// The menu shown must always match the two flags.
TEST_F(Input, TheTacticalMenusCycleThroughAllFourStatesKeepingTheItemUsed) {
    struct Order {
        const char* name;
        int item;
        int32_t wantMenu, wantShields, wantWeapons;
    };
    // The rows form one walk, so their order matters: each starts from the menu the row before it
    // reached. The eight steps take both toggles from each of the four states and end where they
    // began, with both off.
    const Order orders[] = {
        {"Raise Shields", 0, MenuTacticalShielded, 1, 0},
        {"Arm Weapons with shields up", 1, MenuTacticalShieldedArmed, 1, 1},
        {"Lower Shields while armed", 0, MenuTacticalArmed, 0, 1},
        {"Disarm Weapons", 1, MenuTactical, 0, 0},
        {"Arm Weapons", 1, MenuTacticalArmed, 0, 1},
        {"Raise Shields while armed", 0, MenuTacticalShieldedArmed, 1, 1},
        {"Disarm Weapons with shields up", 1, MenuTacticalShielded, 1, 0},
        {"Lower Shields", 0, MenuTactical, 0, 0},
    };
    clickItem(3);  // Bridge > "Tactical"
    ASSERT_EQ(getCurrentMenu(), MenuTactical);
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        clickItem(order.item);
        EXPECT_EQ(getCurrentMenu(), order.wantMenu);
        EXPECT_EQ(getHighlightedItem(), order.item);
        EXPECT_EQ(isItemEngaged(), 0);
        EXPECT_EQ(game.playerShip.shieldsOnline, order.wantShields);
        EXPECT_EQ(game.playerShip.weaponsOnline, order.wantWeapons);
    }
    // Without moving the mouse the same item takes the order back.
    clickItem(0);
    // Raising the shields swaps the menu under a resting pointer. The highlight stays on item 0,
    // which now lowers them, so a second click undoes the first.
    clickInPlace();
    EXPECT_EQ(getCurrentMenu(), MenuTactical);
    EXPECT_EQ(game.playerShip.shieldsOnline, 0);

    struct Entry {
        int32_t shields, weapons, wantMenu;
    };
    // Here the flags are set by hand and the menu is entered from the bridge, to show that the way
    // in picks the menu that fits the present state and not always the plain one.
    const Entry entries[] = {{0, 0, MenuTactical},
                             {1, 0, MenuTacticalShielded},
                             {0, 1, MenuTacticalArmed},
                             {1, 1, MenuTacticalShieldedArmed}};
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.wantMenu);
        game.playerShip.shieldsOnline = entry.shields;
        game.playerShip.weaponsOnline = entry.weapons;
        setCurrentMenu(MenuBridge);
        setHighlightedItem(3);  // "Tactical", while the mouse rests on band 0
        clickInPlace();
        EXPECT_EQ(getCurrentMenu(), entry.wantMenu);
        // The click was given to item 3 by the highlight alone. Once the menu opens, the highlight
        // goes to the item under the pointer, which is still at band 0 from the click above.
        EXPECT_EQ(getHighlightedItem(), 0);
    }
}

TEST_F(Input, FullScreenGoesBackAndForthAndAlwaysLeavesAUsableScreen) {
    // Hides the helper of the same name and always adds the right Ctrl. The call inside needs the
    // leading colons, or the name would mean the lambda that is being defined.
    auto pressKey = [](SDLKey key) { ::pressKey(key, KMOD_RCTRL); };
    auto usable = [] {
        // The null test comes first, so that a failed mode change is reported as a failed check
        // and not as a crash on the next member.
        return game.screen && game.screen->w == 800 && game.screen->h == 600 &&
               game.screen->format->BitsPerPixel == 32;
    };
    auto inFullScreen = [] { return (game.screen->flags & SDL_FULLSCREEN) != 0; };

    pressKey(SDLK_f);
    ASSERT_TRUE(usable());
    const int32_t reached = game.fullScreen;  // the driver may refuse full screen
    EXPECT_EQ(inFullScreen(), reached == 1);
    // The presses go on to an even number, so that the loop ends in window mode and the screen is
    // left as later tests expect it.
    for (int press = 2; press <= 4; press++) {
        SCOPED_TRACE(press);
        SDL_FillRect(game.screen, nullptr, SDL_MapRGB(game.screen->format, 9, 9, 9));
        pressKey(SDLK_f);
        ASSERT_TRUE(usable());
        // If the first press reached full screen, press 2 leaves it, 3 enters it again and 4
        // leaves it. If the driver refused, every further press must end in window mode too.
        const int32_t want = (reached == 1 && press % 2 == 1) ? 1 : 0;
        EXPECT_EQ(game.fullScreen, want);
        EXPECT_EQ(inFullScreen(), want == 1);
        EXPECT_EQ(rgbAt(game.screen, 0, 0), kFrameColour);  // the frames are redrawn either way
        // After the grey fill both pixels were equal, so a difference between them shows that the
        // command window was drawn again.
        EXPECT_NE(rgbAt(game.screen, 520, 272), rgbAt(game.screen, 700, 480)) << "and the command window";
    }
    EXPECT_EQ(game.fullScreen, 0);
    // Window mode has to come back to the very surface testScreen returns, because other tests in
    // this process draw on that one.
    EXPECT_EQ(game.screen, testScreen());
}

// These observe the orders through the log consoles and the starmap window, so they need
// those modules.
TEST_F(Input, TheConsoleKeysAndTheOrdersNotesReachTheLogs) {
    initDebugConsole(&game.debugConsole, testFonts(), game.screen, 0);
    initMessageLog(&game.messageLog, testFonts(), game.screen);
    // Looks through every slot of the console and not only the newest, so it tells that a text was
    // logged but not when or in what order.
    auto logged = [](const char* text) {
        for (const auto& line : game.debugConsole.lines) {
            if (strcmp(line, text) == 0) return true;
        }
        return false;
    };
    const int ctrlShift = KMOD_LCTRL | KMOD_LSHIFT;
    pressKey(SDLK_d, ctrlShift);
    EXPECT_EQ(game.debugConsole.visible, 1);
    pressKey(SDLK_d, ctrlShift);
    EXPECT_EQ(game.debugConsole.visible, 0);
    pressKey(SDLK_z, ctrlShift);
    EXPECT_EQ(game.messageLog.visible, 1);
    pressKey(SDLK_z, ctrlShift);
    EXPECT_EQ(game.messageLog.visible, 0);

    pressKey(SDLK_f, ctrlShift);
    EXPECT_TRUE(logged("Setting full screen mode"));
    if (game.fullScreen == 1) {
        pressKey(SDLK_f, ctrlShift);
        EXPECT_TRUE(logged("Setting window mode"));
    } else {
        // The lines form a ring, and nextLine is the slot written next, so the newest is the one
        // before it. Adding kLogLines first keeps the index from going below zero: with nextLine 0
        // the result is kLogLines - 1.
        const char* last = game.debugConsole.lines[(game.debugConsole.nextLine + kLogLines - 1) % kLogLines];
        // Compares only the 23 characters of the fixed beginning, so whatever follows them in the
        // message does not matter.
        EXPECT_EQ(strncmp(last, "Full screen mode failed", 23), 0) << last;
    }
    EXPECT_EQ(game.fullScreen, 0);
    EXPECT_EQ(game.screen, testScreen());

    clickItem(3);
    EXPECT_TRUE(logged("menu 5"));
    EXPECT_FALSE(logged("menu 8"));
    // With both switched on, the same order opens another menu, so the console must now show
    // number 8, which was absent after the first click.
    game.playerShip.shieldsOnline = game.playerShip.weaponsOnline = 1;
    setCurrentMenu(MenuBridge);
    setHighlightedItem(3);
    clickInPlace();
    EXPECT_TRUE(logged("menu 8"));
}

// Checks that one coordinate changed and the other did not, without fixing the direction or the
// size of the step. The held flags must stay 0, or the ship would steer while the player is using
// the map.
TEST_F(Input, AnArrowWithTheStarmapOpenMovesTheTargetInsteadOfSteering) {
    game.starmapOpen = 1;
    int32_t column, row;
    setTargetCell(200, 200);
    pressKey(SDLK_UP);
    getTargetCell(&column, &row);
    EXPECT_EQ(game.upHeld, 0);
    EXPECT_NE(row, 200);
    EXPECT_EQ(column, 200);
    pressKey(SDLK_LEFT);
    getTargetCell(&column, &row);
    EXPECT_EQ(game.leftHeld, 0);
    EXPECT_NE(column, 200);
    game.starmapOpen = 0;
}

namespace {

// The counterpart for the messages shown to the player. It searches all the lines, so a caller has
// to start the log anew before each case, or a text from an earlier one would still be found.
bool messageLogged(const char* text) {
    for (const auto& line : game.messageLog.lines) {
        if (strcmp(line, text) == 0) return true;
    }
    return false;
}

}  // namespace

TEST_F(Input, QueuedMovesCountAsOneEventAndAClickBetweenThemLandsWhereItWasMade) {
    // Sets the frame limiter to 200 frames a second, which is 5 ms a frame.
    SDL_setFramerate(&frameLimiter, 200);
    // Events left from earlier tests would use up frames and shift the count that the table below
    // relies on.
    discardQueuedEvents();
    // A hand sweeping over the menu: many moves, a click on "Navigator", more moves.
    std::vector<SDL_Event> events;
    // The sweep begins on item 5 at row 420 and climbs to row 303, crossing several bands on its
    // way. None of these rows may show up in the result, since only the last move of the run
    // counts.
    for (int i = 0; i < 40; i++) events.push_back(motionEvent(kCommandX + i, bandY(5) - i * 3));
    events.push_back(motionEvent(kCommandX, bandY(2)));
    events.push_back(buttonEvent(SDL_MOUSEBUTTONDOWN, kCommandX, bandY(2)));
    events.push_back(buttonEvent(SDL_MOUSEBUTTONUP, kCommandX, bandY(2)));
    for (int i = 0; i < 20; i++) events.push_back(motionEvent(kCommandX + i, bandY(4)));
    events.push_back(motionEvent(kCommandX, bandY(0)));
    events.push_back(motionEvent(kCommandX + 1, bandY(1)));
    // 65 events in all: 41 moves, a press, a release and 22 moves. A push that failed would make
    // the frames below meaningless, so the test stops there.
    for (SDL_Event& event : events) ASSERT_EQ(SDL_PushEvent(&event), 0);

    struct Frame {
        const char* name;
        int32_t wantMenu, wantHighlight, wantEngaged, wantMouseY;
    };
    // Each row is the state after one more frame. A run of moves takes a single frame but never
    // reaches past a button event, so the press still finds the pointer on "Navigator" and not
    // where the later moves went.
    const Frame frames[] = {
        {"41 moves, the last on Navigator", MenuBridge, 2, 0, bandY(2)},
        {"the press, at its own place", MenuBridge, 2, 1, bandY(2)},
        {"the release opens the menu", MenuNavigator, 2, 0, bandY(2)},
        {"22 moves, the last on Starmap", MenuNavigator, 1, 0, bandY(1)},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        runFrameWork();
        EXPECT_EQ(getCurrentMenu(), f.wantMenu);
        EXPECT_EQ(getHighlightedItem(), f.wantHighlight);
        EXPECT_EQ(isItemEngaged(), f.wantEngaged);
        EXPECT_EQ(game.mouseY, f.wantMouseY);
    }
    // Four frames must have used up all 65 events.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_ALLEVENTS), 0);

    // Keys and buttons stay one a frame, in their order.
    SDL_Event keys[] = {keyEvent(SDL_KEYDOWN, SDLK_UP), motionEvent(kCommandX, bandY(3)),
                        buttonEvent(SDL_MOUSEBUTTONDOWN, kCommandX, bandY(3)),
                        buttonEvent(SDL_MOUSEBUTTONUP, kCommandX, bandY(3)), keyEvent(SDL_KEYUP, SDLK_UP)};
    for (SDL_Event& event : keys) ASSERT_EQ(SDL_PushEvent(&event), 0);
    runFrameWork();
    EXPECT_EQ(game.upHeld, 1);
    // The motion was queued behind the key, so after one frame the pointer is still where the
    // earlier moves left it.
    EXPECT_EQ(game.mouseY, bandY(1));
    // Two frames together: the motion onto "Bridge", then the press that engages it. The release
    // and the key-up follow in a frame each.
    runFrameWork();
    runFrameWork();
    EXPECT_EQ(isItemEngaged(), 1);
    runFrameWork();
    EXPECT_EQ(getCurrentMenu(), MenuBridge);
    EXPECT_EQ(game.upHeld, 1);
    runFrameWork();
    EXPECT_EQ(game.upHeld, 0);
}

// SDL 1.2 reports the wheel as presses and releases of two extra buttons, so without a test of the
// button number a turn of the wheel would act as a click.
TEST_F(Input, TheWheelPressesNothing) {
    const Uint8 wheels[] = {SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELDOWN};
    for (Uint8 wheel : wheels) {
        SCOPED_TRACE(wheel);
        setCurrentMenu(MenuTactical);
        moveMouse(kCommandX, bandY(0));  // "Raise Shields"
        dispatchEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, kCommandX, bandY(0), wheel));
        EXPECT_EQ(isItemEngaged(), 0);
        dispatchEvent(buttonEvent(SDL_MOUSEBUTTONUP, kCommandX, bandY(0), wheel));
        EXPECT_EQ(getCurrentMenu(), MenuTactical);
        EXPECT_EQ(game.playerShip.shieldsOnline, 0);

        // With this item engaged, a press in the view would choose the site, so siteMoved staying
        // 0 shows that the wheel is kept from the view as well as from the menu.
        engageItem(MenuLanding, 0);
        moveMouse(100, 100);
        game.siteMoved = 0;
        dispatchEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, 100, 100, wheel));
        EXPECT_EQ(game.siteMoved, 0);
        // Lets the item go, so that the second wheel button starts with the latch out as the first
        // did.
        clearItemEngaged();
    }
    // The middle and right buttons still click.
    setCurrentMenu(MenuTactical);
    moveMouse(kCommandX, bandY(1));
    // The press comes from the right button and the release from the middle one, and the order is
    // still given: a release need not match the button pressed.
    dispatchEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, kCommandX, bandY(1), SDL_BUTTON_RIGHT));
    dispatchEvent(buttonEvent(SDL_MOUSEBUTTONUP, kCommandX, bandY(1), SDL_BUTTON_MIDDLE));
    EXPECT_EQ(game.playerShip.weaponsOnline, 1);
}

// The danger is a latch that outlives its menu. "Hail" leaves one in, and if it were still in
// after going through "Bridge", the item of the next menu under the highlight would count as
// ordered without a click.
TEST_F(Input, NoOrderIsEngagedThatThePlayerDidNotGive) {
    struct Case {
        const char* name;
        int32_t flightMode;
        int32_t firstMenu;
        std::vector<int> clicks;  // items clicked in turn, moving onto each
        bool inPlace;             // and then one more click without moving
        int32_t wantMenu, wantHighlight;
    };
    const Case cases[] = {
        {"Hail, Bridge, Science: no scan", InOrbit, MenuCommunication, {0, 2, 1}, false, MenuScience, 1},
        {"Distress, Bridge, Navigator: no Maneuver", InOrbit, MenuCommunication, {1, 2, 2}, false, MenuNavigator, 2},
        {"Jump Pod, Bridge, Navigator: no Maneuver", InOrbit, MenuNavigator, {2, 3, 2}, false, MenuNavigator, 2},
        {"Culture, then up onto Sensors", InOrbit, MenuScience, {2}, false, MenuScience, 0},
        {"Combat, Bridge, Science", InSystem, MenuTactical, {2, 3, 1}, false, MenuScience, 1},
        {"Bridge, then a click in place is Tactical", InSystem, MenuNavigator, {3}, true, MenuTactical, 3},
        {"Cancel, then a click in place is Cargo", InOrbit, MenuLanding, {2}, true, MenuCaptain, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.flightMode = c.flightMode;
        // The cases do not reset the game, so the command window is started afresh to drop the
        // menu and the latch of the case before.
        initCommandWindow(testFonts());
        hoverCommandWindow(0, 0, game.screen);
        setCurrentMenu(c.firstMenu);
        for (int item : c.clicks) clickItem(item);
        // The condition fits only the "Culture" row. Moving onto "Sensors" there must highlight it
        // without passing the latch on, which would start a scan.
        if (c.flightMode == InOrbit && c.firstMenu == MenuScience) moveMouse(kCommandX, bandY(0));
        if (c.inPlace) clickInPlace();
        EXPECT_EQ(getCurrentMenu(), c.wantMenu);
        EXPECT_EQ(getHighlightedItem(), c.wantHighlight);
        EXPECT_EQ(isItemEngaged(), 0);
        // "Cargo" opens a window over the view, and left open it would take the clicks of any case
        // that follows.
        game.cargoWindowOpen = 0;
    }
}

// When a hold ends, the highlight moves at once to the item at the remembered pointer position,
// with no further motion needed. Otherwise the next click would go to an item the pointer left
// long ago.
TEST_F(Input, ALiftedHoldHandsTheHighlightToTheItemUnderThePointer) {
    // The helm freezes the highlight on "Maneuver" while the pointer goes to "Bridge".
    setCurrentMenu(MenuNavigator);
    clickItem(0);
    ASSERT_EQ(game.maneuvering, 1);
    moveMouse(kCommandX, bandY(3));
    EXPECT_EQ(getHighlightedItem(), 0);
    clickInPlace();  // the frozen item takes the click: the helm goes off
    EXPECT_EQ(game.maneuvering, 0);
    // The pointer has been on band 3 since before the helm went off, so the very next click must
    // open the bridge.
    EXPECT_EQ(getHighlightedItem(), 3);
    clickInPlace();
    EXPECT_EQ(getCurrentMenu(), MenuBridge);

    // Choosing the site freezes it on "Select Site"; the click that ends it leaves "Descent" under the pointer.
    game.flightMode = InOrbit;
    setCurrentMenu(MenuLanding);
    clickItem(0);
    ASSERT_TRUE(isEngaged(MenuLanding, 0));
    moveMouse(kCommandX, bandY(1));
    // This click goes to the held item and only ends the choosing. The descent needs the second
    // click, after the highlight has moved to item 1.
    clickInPlace();
    EXPECT_EQ(isItemEngaged(), 0);
    EXPECT_EQ(getHighlightedItem(), 1);
    clickInPlace();
    EXPECT_EQ(game.descending, 1);
}

TEST_F(Input, AClickOnTheViewChoosesTheSiteOnlyWhileSelectSiteIsEngaged) {
    struct Case {
        const char* name;
        int32_t flightMode;
        bool choosing;
    };
    const Case cases[] = {
        {"on the surface", OnSurface, false},
        {"in orbit, another order", InOrbit, false},
        {"in orbit, choosing the site", InOrbit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.flightMode = c.flightMode;
        // Zeroed for each case, so that a value found afterwards can only come from this case's
        // click.
        gameWindow.landingSiteX = gameWindow.landingSiteY = 0;
        gameWindow.roverX = gameWindow.roverY = 0;
        setCurrentMenu(MenuCaptainSurface);
        setHighlightedItem(0);
        clearItemEngaged();
        if (c.choosing) engageItem(MenuLanding, 0);
        game.siteMoved = 0;
        moveMouse(225, 120);  // map cell (200, 100)
        pressMouse(225, 120);
        releaseMouse(225, 120);
        // The chosen cell also places the rover, in units of a tenth of a cell: column 200 becomes
        // 2000, while the landing site keeps the plain row, 100.
        EXPECT_EQ(gameWindow.roverX, c.choosing ? 2000 : 0);
        EXPECT_EQ(gameWindow.landingSiteY, c.choosing ? 100 : 0);
        EXPECT_EQ(game.siteMoved, c.choosing ? 1 : 0);
    }
}

// The ship configuration and the starmap open in interstellar flight and inside a system, and the
// descent works from orbit only. A refusal must leave the flag at 0, put the latch out and tell
// the player why.
TEST_F(Input, TheFullViewWindowsOpenOnlyWhereTheyAreDrawnAndSaySo) {
    struct Case {
        const char* name;
        int32_t flightMode;
        bool opens;
    };
    const Case cases[] = {
        {"interstellar", Interstellar, true},
        {"in a system", InSystem, true},
        {"in orbit", InOrbit, false},
        {"on the surface", OnSurface, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the log for each case. Interstellar flight logs the descent refusal, for
        // example, and the orbit case must not find that old line.
        initMessageLog(&game.messageLog, testFonts(), game.screen);
        game.flightMode = c.flightMode;
        game.shipConfigOpen = game.starmapOpen = 0;
        pressKey(SDLK_e);
        EXPECT_EQ(game.shipConfigOpen, c.opens ? 1 : 0);
        EXPECT_EQ(messageLogged("The ship configuration opens in space only"), !c.opens);
        // Closed before the next click, since an open window over the view takes the mouse buttons
        // away from the command window.
        game.shipConfigOpen = 0;
        setCurrentMenu(MenuNavigator);
        clickItem(1);
        EXPECT_EQ(game.starmapOpen, c.opens ? 1 : 0);
        EXPECT_EQ(messageLogged("The starmap opens in space only"), !c.opens);
        EXPECT_EQ(isItemEngaged(), 0);
        // Wherever one is open, the same key and order close it.
        game.shipConfigOpen = 1;
        pressKey(SDLK_e);
        EXPECT_EQ(game.shipConfigOpen, 0);
        game.starmapOpen = 0;
        setCurrentMenu(MenuLanding);
        clickItem(1);
        EXPECT_EQ(messageLogged("Descent is possible from orbit only"), c.flightMode != InOrbit);
        game.descending = 0;  // as if landed: a moving lander takes no click
    }
}

namespace {

// An event as the video driver posts it: through the filter the game installed,
// then queued only if the filter lets it through. SDL_PushEvent alone would
// pass the filter by.
void arrive(SDL_Event event) {
    const SDL_EventFilter filter = SDL_GetEventFilter();
    ASSERT_NE(filter, nullptr) << "no event filter installed";
    // A zero keeps the event out of the queue. For a move that need not mean it is lost, as the
    // filter may hold it back for later.
    if (filter(&event)) {
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }
}

// Counts by peeking, which leaves the events in place, so a check does not disturb the frames
// after it. A move held by the filter is not included.
int queuedEvents() {
    SDL_Event events[256];
    return SDL_PeepEvents(events, 256, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

// Adds the merging filter to the common setup. Tests based on it send their events through arrive,
// so that they meet the filter before the queue.
class InputMerging : public Input {
protected:
    void SetUp() override {
        Input::SetUp();
        SDL_setFramerate(&frameLimiter, 200);
        discardQueuedEvents();
        // Must come after Input::SetUp, which removes any event filter; installed before it, the
        // filter would be gone when the test begins.
        initInputMerging();
    }
    void TearDown() override {
        // A move the filter still holds would reach the next test's first frame.
        for (SDL_Event event; pollInputEvent(&event);) {
        }
        // The filter itself stays installed here; the next SetUp of the base fixture takes it out.
        Input::TearDown();
    }
};

}  // namespace

TEST_F(InputMerging, AFloodOfMovesIsQueuedAsItsLatestMoveAheadOfThePressThatEndsIt) {
    // More moves than SDL's queue holds, the last one onto "Navigator", then a click there.
    for (int i = 0; i < 300; i++) arrive(motionEvent(20 + i, 400 - i));
    arrive(motionEvent(kCommandX, bandY(2)));
    arrive(buttonEvent(SDL_MOUSEBUTTONDOWN, kCommandX, bandY(2)));
    arrive(buttonEvent(SDL_MOUSEBUTTONUP, kCommandX, bandY(2)));
    // The 301 moves have become one, queued when the press arrived, followed by the press and the
    // release.
    EXPECT_EQ(queuedEvents(), 3);

    runFrameWork();
    EXPECT_EQ(game.mouseY, bandY(2)) << "the held move did not come before the press";
    runFrameWork();
    EXPECT_TRUE(isEngaged(MenuBridge, 2));
    runFrameWork();
    EXPECT_EQ(getCurrentMenu(), MenuNavigator);

    // Moves with nothing after them wait in the filter until the next frame asks.
    arrive(motionEvent(kCommandX, bandY(1)));
    arrive(motionEvent(kCommandX, bandY(3)));
    // No other event came to push the held move out, so the queue is still empty; the frame below
    // has to fetch it from the filter, and gets the later of the two.
    EXPECT_EQ(queuedEvents(), 0);
    runFrameWork();
    EXPECT_EQ(game.mouseY, bandY(3));
    EXPECT_EQ(getHighlightedItem(), 3);
}

TEST_F(InputMerging, TheWheelNeverTakesAPlaceInTheQueue) {
    // Dispatched directly, so the highlight is on "Tactical" without a move waiting in the filter,
    // which would otherwise be queued ahead of the click.
    moveMouse(kCommandX, bandY(3));
    // 200 notches make 400 button events, far more than the queue could take, so even a part of
    // them getting through would show.
    for (int notch = 0; notch < 200; notch++) {
        const Uint8 wheel = notch % 2 ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
        arrive(buttonEvent(SDL_MOUSEBUTTONDOWN, kCommandX, bandY(3), wheel));
        arrive(buttonEvent(SDL_MOUSEBUTTONUP, kCommandX, bandY(3), wheel));
    }
    EXPECT_EQ(queuedEvents(), 0);
    // The click after the spin is the next event but one: "Tactical" opens at once.
    arrive(buttonEvent(SDL_MOUSEBUTTONDOWN, kCommandX, bandY(3)));
    arrive(buttonEvent(SDL_MOUSEBUTTONUP, kCommandX, bandY(3)));
    runFrameWork();
    runFrameWork();
    EXPECT_EQ(getCurrentMenu(), MenuTactical);
}

TEST_F(InputMerging, EscapeAndTheCloseRequestEndTheGameInTheirFrameThoughTheQueueIsFull) {
    SDL_Event quit;
    memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    const SDL_Event enders[] = {keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), quit};
    for (const SDL_Event& ender : enders) {
        SCOPED_TRACE(ender.type);
        // The block runs in a child process, so the queue it fills is not the one the rest of this
        // test uses.
        EXPECT_EXIT(
            {
                SDL_Event key = keyEvent(SDL_KEYDOWN, SDLK_x);
                while (SDL_PushEvent(&key) == 0) {
                }
                arrive(ender);
                runFrameWork();
            },
            testing::ExitedWithCode(0), "");
    }
    // Other keys keep their place in the queue and are handled one a frame.
    for (int i = 0; i < 3; i++) arrive(keyEvent(SDL_KEYDOWN, SDLK_p));
    const int32_t engineClass = game.playerShip.engine.engineClass;
    // One frame handles one of the three presses, so the class rises by exactly 1 and two events
    // stay queued.
    runFrameWork();
    EXPECT_EQ(game.playerShip.engine.engineClass, engineClass + 1);
    EXPECT_EQ(queuedEvents(), 2);
}

// A running scan holds the highlight on "Sensors", so the first click pauses it wherever the
// pointer is. After that the pointer decides again, and the second click is an order for the item
// beneath it.
TEST_F(Input, APausedScanGivesTheHighlightBackToThePointer) {
    struct Case {
        const char* name;
        int item;  // clicked after the pause
        int32_t wantMenu, wantLatch;
    };
    const Case cases[] = {
        {"Bridge after the pause opens the bridge", 4, MenuBridge, 0},
        {"Sensors after the pause resumes the scan", 0, MenuScience, 1},
        {"Status after the pause shows the status page", 3, MenuScience, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.flightMode = InOrbit;
        // The cases run without resetGame, so the page opened by a "Status" case is closed here,
        // or its click would close it and not open it.
        game.showShipStatus = 0;
        setCurrentMenu(MenuScience);
        clearItemEngaged();
        clickItem(0);
        ASSERT_TRUE(isEngaged(MenuScience, 0));
        game.scanning = 1;  // as the frame sets it while the scan runs
        moveMouse(kCommandX, bandY(c.item));
        EXPECT_EQ(getHighlightedItem(), 0) << "the running scan holds the highlight";
        // The click goes to the held item 0, which is engaged, so the press lets it go and the
        // scan stops with it.
        clickInPlace();  // the pause, wherever the pointer is
        EXPECT_EQ(isItemEngaged(), 0);
        EXPECT_EQ(game.scanning, 0);
        EXPECT_EQ(getHighlightedItem(), c.item);
        clickItem(c.item);
        EXPECT_EQ(getCurrentMenu(), c.wantMenu);
        EXPECT_EQ(isItemEngaged(), c.wantLatch);
    }
}

// While the lander moves, a press is ignored, and the release belonging to such a press must be
// ignored too, even if the lander has arrived in between.
TEST_F(Input, AClickWhileTheLanderMovesNeitherRestartsNorOrdersAnything) {
    struct Case {
        const char* name;
        int32_t flightMode, menu, item;
        int32_t GameState::*moving;
        int32_t arrivalMode, arrivalMenu;
    };
    const Case cases[] = {
        {"descent", InOrbit, MenuLanding, 1, &GameState::descending, OnSurface, MenuCaptainSurface},
        {"climb", OnSurface, MenuCaptainSurface, 0, &GameState::launching, InOrbit, MenuCaptain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.flightMode = c.flightMode;
        setCurrentMenu(c.menu);
        clickItem(c.item);
        ASSERT_EQ(game.*c.moving, 1);
        // Serves as a marker: a click that started the movement over would change the altitude
        // from 120.
        gameWindow.landerAltitude = 120;  // halfway
        // Tries the order that is already running first, then two other items of the same menu.
        for (int item : {c.item, 2, 4}) {
            clickItem(item);
            EXPECT_EQ(gameWindow.landerAltitude, 120) << "item " << item;
            EXPECT_EQ(getCurrentMenu(), c.menu);
            EXPECT_TRUE(isEngaged(c.menu, c.item));
        }
        // Pressed on the way, released after arrival: still nothing.
        moveMouse(kCommandX, bandY(0));
        pressMouse(kCommandX, bandY(0));
        // Plays the arrival by hand: the movement ends, the flight mode changes and the new menu
        // opens while the button is still down.
        game.*c.moving = 0;
        game.flightMode = c.arrivalMode;
        openMenu(c.arrivalMenu);
        // Band 0 is "Launch" on the surface and "Land" in orbit. Were this release taken for a
        // click, the lander would take off again at once, or the landing menu would open.
        releaseMouse(kCommandX, bandY(0));
        EXPECT_EQ(game.descending + game.launching, 0);
        EXPECT_EQ(getCurrentMenu(), c.arrivalMenu);
        // The next click is an order again.
        clickItem(4);
        EXPECT_EQ(getCurrentMenu(), MenuBridge);
    }
}

// Runs three orders in four flight modes. One that cannot work must put its latch out and log its
// own reason, and one that can must stay engaged and log nothing of the kind.
TEST_F(Input, ThePlanetsOrdersAwayFromOrbitPutTheirLatchOutAndSayWhy) {
    struct Order {
        int32_t menu, item;
        const char* refusal;
        bool worksOnTheSurface;
    };
    const Order orders[] = {
        {MenuScience, 0, "Sensors work near a planet only", true},
        {MenuScience, 1, "Analysis works near a planet only", true},
        {MenuLanding, 0, "The landing site is chosen in orbit only", false},
    };
    const int32_t modes[] = {Interstellar, InSystem, InOrbit, OnSurface};
    for (const Order& order : orders) {
        for (int32_t mode : modes) {
            SCOPED_TRACE(std::string(order.refusal) + ", flight mode " + std::to_string(mode));
            initMessageLog(&game.messageLog, testFonts(), game.screen);
            game.flightMode = mode;
            setCurrentMenu(order.menu);
            // An order that worked leaves its latch in. Without this, the click in the next mode
            // would let the item go: "Sensors" engaged in orbit would come out on the surface,
            // where it is expected to be in.
            clearItemEngaged();
            clickItem(order.item);
            // Orbit suits all three orders; the surface suits "Sensors" and "Analysis" but not the
            // choice of a landing site.
            const bool works = mode == InOrbit || (mode == OnSurface && order.worksOnTheSurface);
            EXPECT_EQ(isItemEngaged(), works ? 1 : 0);
            EXPECT_EQ(messageLogged(order.refusal), !works);
        }
    }
}
