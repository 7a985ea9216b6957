/*
 * Keeps one current menu, one highlighted item and one latch, and renders them at a fixed place on
 * the screen. Mouse coordinates become a band, the band becomes the highlight, and a highlight
 * moved by the mouse drops the latch; isEngaged joins the three values into one answer. The
 * setters store whatever they are given, so the lookups check the menu index themselves.
 * initCommandWindow resets this state and supplies the fonts.
 */
#include "ui/command_window.h"

#include <SDL_gfxPrimitives.h>

#include "core/text_log.h"
#include "ui/bfont.h"
#include "ui/font_set.h"
#include "ui/frames.h"
#include "ui/screen_draw.h"
#include "ui/screen_updates.h"

namespace {

struct Menu {
    int32_t count;                  // items shown, 3..6
    const char* items[kMenuSlots];  // slots beyond the count hold " " and are never shown
};

// Columns: item count, then the six item texts in order.
constexpr Menu kMenus[] = {
    {6, {"Captain", "Science", "Navigator", "Tactical", "Engineering", "Communication"}},  // MenuBridge
    {5, {"Land", "Disembark", "Cargo", "Log Planet", "Bridge", " "}},                       // MenuCaptain
    {5, {"Launch", "Disembark", "Cargo", "Log Planet", "Bridge", " "}},                     // MenuCaptainSurface
    {5, {"Sensors", "Analysis", "Culture", "Status", "Bridge", " "}},                       // MenuScience
    {4, {"Maneuver", "Starmap", "Jump Pod", "Bridge", " ", " "}},                           // MenuNavigator
    {4, {"Raise Shields", "Arm Weapons", "Combat", "Bridge", " ", " "}},                    // MenuTactical
    {4, {"Lower Shields", "Arm Weapons", "Combat", "Bridge", " ", " "}},                    // MenuTacticalShielded
    {4, {"Raise Shields", "Disarm Weapons", "Combat", "Bridge", " ", " "}},                 // MenuTacticalArmed
    {4, {"Lower Shields", "Disarm Weapons", "Combat", "Bridge", " ", " "}},                 // MenuTacticalShieldedArmed
    {4, {"Damage", "Repair", "Configuration", "Bridge", " ", " "}},                         // MenuEngineering
    {3, {"Hail", "Distress", "Bridge", " ", " ", " "}},                                     // MenuCommunication
    {3, {"Select Site", "Descent", "Cancel", " ", " ", " "}},                               // MenuLanding
};
// Rows are matched to MenuIndex by position. This catches a missing row but not two swapped ones.
static_assert(sizeof kMenus / sizeof kMenus[0] == MenuCount, "one row per menu");

constexpr int kWindowX = 515, kWindowY = 260;  // on the screen
constexpr int kWindowWidth = 280, kWindowHeight = 245;
constexpr int kFirstBandTop = 261, kBandBottomOffset = 18, kBandPitch = 30;  // screen rows
constexpr uint8_t kIndicatorThickness = 5;

int32_t currentMenu;        // the menu shown, 0..11
int32_t highlightedItem;    // 0..6; at or above the menu's count nothing is highlighted
int32_t itemEngaged;        // the latch of the highlighted item, 0 or 1
// Kept apart from highlightedItem because setHighlightedItem changes only that one: moving the
// mouse within the same band then leaves a highlight set by a call alone.
int32_t lastHoverBand;      // the band under the mouse at the last hover, 0..6
FontSet* uiFonts;           // the shared font set

// Null for an index outside the table; callers turn that into a count of 0 or a blank text.
const Menu* menuAt(int32_t menu) {
    if (menu < 0 || menu >= MenuCount) return nullptr;
    return &kMenus[menu];
}

// All six bands are tested whatever the menu's count, so a three-item menu can still give band 4,
// which then highlights nothing. Only the left edge limits x.
int32_t bandAt(int mouseX, int mouseY) {
    if (mouseX <= kWindowX) return kNoItemBand;
    for (int i = 0; i < kNoItemBand; i++) {
        const int top = kFirstBandTop + kBandPitch * i;
        if (top <= mouseY && mouseY <= top + kBandBottomOffset) return i;
    }
    return kNoItemBand;
}

void selectFont(FontIndex index) {
    if (uiFonts) SelectFont(uiFonts->fonts[index]);
}

int16_t at(int value) { return static_cast<int16_t>(value); }

}  // namespace

void initCommandWindow(FontSet* fonts) {
    logDebug("Initializing Command Window");
    uiFonts = fonts;
    currentMenu = 0;
    highlightedItem = 0;
    itemEngaged = 0;
    lastHoverBand = 0;
}

int32_t getCurrentMenu() { return currentMenu; }
// Highlight and latch stay as they are: a latch still set would count as engaged for the same item
// number of the new menu, so it has to be cleared when a menu opens.
void setCurrentMenu(int32_t menu) { currentMenu = menu; }
int32_t getHighlightedItem() { return highlightedItem; }
void setHighlightedItem(int32_t item) { highlightedItem = item; }
int32_t isItemEngaged() { return itemEngaged; }

void toggleItemEngaged() {
    if (highlightedItem < menuItemCount(currentMenu)) itemEngaged = itemEngaged ? 0 : 1;
}

void clearItemEngaged() { itemEngaged = 0; }

int32_t menuItemCount(int32_t menu) {
    const Menu* m = menuAt(menu);
    return m ? m->count : 0;
}

const char* menuItemText(int32_t menu, int32_t item) {
    const Menu* m = menuAt(menu);
    if (!m || item < 0 || item >= kMenuSlots) return " ";
    return m->items[item];
}

bool isEngaged(int32_t menu, int32_t item) {
    return getCurrentMenu() == menu && getHighlightedItem() == item && isItemEngaged();
}

namespace {

// A latch lit on one item does not pass to the next: on "Sensors" or "Maneuver"
// it would run an order that nobody gave.
void moveHighlight(int32_t band) {
    // Recorded even if the highlight is already there, so that the next hover in this band returns
    // early.
    lastHoverBand = band;
    if (band == highlightedItem) return;
    highlightedItem = band;
    itemEngaged = 0;
}

}  // namespace

void hoverCommandWindow(int mouseX, int mouseY, SDL_Surface* target) {
    const int32_t band = bandAt(mouseX, mouseY);
    // Motion inside one band, or inside the gaps, costs no redraw.
    if (band == lastHoverBand) return;
    moveHighlight(band);
    drawCommandWindow(target);
}

void highlightBandAt(int mouseX, int mouseY) { moveHighlight(bandAt(mouseX, mouseY)); }

void drawCommandWindow(SDL_Surface* target) {
    // A new SDL surface starts zeroed, so the items stand on black and the final blit covers the
    // previous menu whole. Zero masks give the default layout for 32 bits.
    SDL_Surface* window = SDL_CreateRGBSurface(SDL_SWSURFACE, kWindowWidth, kWindowHeight, 32, 0, 0, 0, 0);
    if (!window) return;
    const int32_t count = menuItemCount(currentMenu);
    // Grey is the font in force at the start of each pass; the highlighted branch has to put it
    // back.
    selectFont(Font20Grey);
    for (int i = 0; i < count; i++) {
        const int16_t top = at(kBandPitch * i + 5), bottom = at(kBandPitch * i + 20);
        const char* text = menuItemText(currentMenu, i);
        if (i == highlightedItem) {
            drawGlowFrame(window, 5, top, 20, bottom, 255, 255, 255, kIndicatorThickness);
            selectFont(Font20White);
            PrintAt(window, 30, kBandPitch * i + 2, "%s", text);
            selectFont(Font20Grey);
        } else {
            drawGlowFrame(window, 5, top, 20, bottom, 128, 128, 128, kIndicatorThickness);
            PrintAt(window, 30, kBandPitch * i + 2, "%s", text);
        }
    }
    // The latch is a smaller frame set 5 pixels inside the item's indicator. The count test keeps
    // it hidden when the highlight is on no item.
    if (itemEngaged == 1 && highlightedItem < count) {
        const int h = highlightedItem;
        drawGlowFrame(window, 10, at(kBandPitch * h + 10), 15, at(kBandPitch * h + 15), 255, 255, 255,
                      kIndicatorThickness);
    }
    // The selected font outlives this call, so later prints that choose none come out in small
    // white.
    selectFont(Font12White);
    SDL_Rect place = {static_cast<Sint16>(kWindowX), static_cast<Sint16>(kWindowY), 0, 0};
    screenBlit(window, nullptr, target, &place);
    SDL_FreeSurface(window);
}
