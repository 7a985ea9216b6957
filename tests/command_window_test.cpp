/*
 * Drives the command window through its functions and checks both the state they leave and the
 * pixels they draw. The current menu, the highlight, the latch and the pointer's last band outlast
 * a call, so the order of calls within a test matters. Hovering and drawing paint on an 800 by 600
 * surface, and the tests read single pixels at computed spots to see whether an item was drawn and
 * in which state. Blackening the surface beforehand is what makes a later non-zero pixel count as
 * a redraw.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/test_support.h"
#include "ui/command_window.h"

namespace {

// Screen pixels inside item i's indicator and the lit dot at its centre.
int indicatorX() { return 515 + 5; }
// Items lie 30 pixels apart, so item 0 is read at row 272 and item 1 at row 302.
int indicatorY(int item) { return 260 + 30 * item + 12; }
int dotX() { return 515 + 12; }
// A row in the middle of the item's band. Band 0 is hit from row 261 to row 279 and missed at 280,
// so bandY(0) = 270 is well clear of both ends.
int bandY(int item) { return 261 + 30 * item + 9; }

class CommandWindow : public testing::Test {
protected:
    void SetUp() override {
        screen_ = makeSurface(800, 600);
        initCommandWindow(testFonts());
        hoverCommandWindow(0, 0, screen_);  // no band under the mouse
        // Wipes what the hover above may have painted; it has to come last, or redrawn() could
        // report that drawing.
        SDL_FillRect(screen_, nullptr, 0);
    }
    void TearDown() override { SDL_FreeSurface(screen_); }
    // Looks at the first item's indicator whichever band changed, since a redraw is expected to
    // paint that one too.
    bool redrawn() { return rgbAt(screen_, indicatorX(), indicatorY(0)) != 0; }
    SDL_Surface* screen_ = nullptr;
};

}  // namespace

TEST_F(CommandWindow, EveryMenuListsItsItemsAndBlankSlotsBeyond) {
    const int32_t counts[MenuCount] = {6, 5, 5, 5, 4, 4, 4, 4, 4, 4, 3, 3};
    for (int menu = 0; menu < MenuCount; menu++) {
        SCOPED_TRACE(menu);
        EXPECT_EQ(menuItemCount(menu), counts[menu]);
        for (int item = 0; item < kMenuSlots; item++) {
            const bool shown = item < counts[menu];
            // A slot past the menu's end holds one space, not an empty string. For a menu of 3
            // items, slots 0 to 2 must differ from " " and slot 3 onwards must equal it.
            EXPECT_EQ(strcmp(menuItemText(menu, item), " ") != 0, shown) << item;
        }
    }
    EXPECT_STREQ(menuItemText(MenuBridge, 5), "Communication");
    EXPECT_STREQ(menuItemText(MenuTacticalArmed, 1), "Disarm Weapons");
    EXPECT_STREQ(menuItemText(MenuLanding, 0), "Select Site");
    // Menu numbers just outside the range, one past the last and -1, give no items and blank text.
    EXPECT_EQ(menuItemCount(MenuCount), 0);
    EXPECT_STREQ(menuItemText(-1, 0), " ");
}

TEST_F(CommandWindow, HoverHighlightsTheBandUnderTheMouseOnlyWhenTheBandChanges) {
    struct Step {
        const char* name;
        int x, y;
        int32_t wantHighlight;
        bool wantRedraw;
    };
    // The rows run in order, each starting from the band the row before it left. The second x =
    // 515 row draws nothing because the pointer was already outside every band.
    const Step steps[] = {
        {"band 0", 600, bandY(0), 0, true},
        {"within band 0", 700, 261, 0, false},
        {"last row of band 0", 600, 279, 0, false},
        {"gap between bands", 600, 280, kNoItemBand, true},
        {"first row of band 1", 600, 291, 1, true},
        {"band 5", 600, 279 + 150, 5, true},
        {"x = 515 is outside", 515, bandY(2), kNoItemBand, true},
        {"x = 515 on another band", 515, bandY(3), kNoItemBand, false},
        {"x = 516", 516, bandY(3), 3, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        SDL_FillRect(screen_, nullptr, 0);
        hoverCommandWindow(step.x, step.y, screen_);
        EXPECT_EQ(getHighlightedItem(), step.wantHighlight);
        EXPECT_EQ(redrawn(), step.wantRedraw);
    }
}

TEST_F(CommandWindow, AHighlightSetInCodeStaysUntilTheMouseChangesBand) {
    hoverCommandWindow(600, bandY(1), screen_);
    // The highlight now differs from the pointer's band, 1. Hovering compares the pointer with its
    // own last band, not with the highlight, so the next move within band 1 leaves 3 in place.
    setHighlightedItem(3);
    hoverCommandWindow(610, bandY(1) + 2, screen_);
    EXPECT_EQ(getHighlightedItem(), 3);
    hoverCommandWindow(610, bandY(2), screen_);
    EXPECT_EQ(getHighlightedItem(), 2);
}

TEST_F(CommandWindow, ABandBeyondTheMenuHighlightsNothingAndCannotBeEngaged) {
    setCurrentMenu(MenuCommunication);
    hoverCommandWindow(600, bandY(4), screen_);
    EXPECT_EQ(getHighlightedItem(), 4);
    // The highlight is 4 but the menu has 3 items, so there is nothing to engage and the latch
    // stays off.
    toggleItemEngaged();
    EXPECT_EQ(isItemEngaged(), 0);
    for (int item = 0; item < 3; item++) {
        EXPECT_EQ(rgbAt(screen_, indicatorX(), indicatorY(item)), 0x808080u) << item;  // all grey
    }
    EXPECT_EQ(rgbAt(screen_, indicatorX(), indicatorY(3)), 0u);  // no fourth indicator
}

TEST_F(CommandWindow, ALitLatchStaysWithItsItemAndGoesOutWhenTheHighlightMoves) {
    setCurrentMenu(MenuCommunication);
    hoverCommandWindow(600, bandY(0), screen_);
    toggleItemEngaged();
    EXPECT_TRUE(isEngaged(MenuCommunication, 0));
    drawCommandWindow(screen_);
    EXPECT_EQ(rgbAt(screen_, indicatorX(), indicatorY(0)), 0xFFFFFFu);
    EXPECT_NE(rgbAt(screen_, dotX(), indicatorY(0)), 0u);

    hoverCommandWindow(610, bandY(0) + 3, screen_);  // within the band
    EXPECT_TRUE(isEngaged(MenuCommunication, 0));

    // Carried along, it would engage whatever item the pointer passes next.
    hoverCommandWindow(600, bandY(1), screen_);
    EXPECT_EQ(getHighlightedItem(), 1);
    EXPECT_EQ(isItemEngaged(), 0);
    EXPECT_EQ(rgbAt(screen_, indicatorX(), indicatorY(0)), 0x808080u);
    EXPECT_EQ(rgbAt(screen_, dotX(), indicatorY(0)), 0u);
    EXPECT_EQ(rgbAt(screen_, dotX(), indicatorY(1)), 0u);

    // Returning to the item must not light it again: the latch was dropped, not remembered.
    hoverCommandWindow(600, bandY(0), screen_);
    EXPECT_EQ(isItemEngaged(), 0);
}

TEST_F(CommandWindow, TheHighlightCanBePutUnderThePointerWithoutDrawing) {
    struct Case {
        const char* name;
        int x, y;
        int32_t wantHighlight;
        int32_t wantEngaged;
    };
    const Case cases[] = {
        {"the highlighted band keeps its latch", 600, bandY(2), 2, 1},
        {"another band drops it", 600, bandY(4), 4, 0},
        {"outside the items highlights nothing", 600, 200, kNoItemBand, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCurrentMenu(MenuBridge);
        setHighlightedItem(2);
        // The toggle flips the latch, so it is called only when the latch is off; otherwise it
        // would put out one that is already lit.
        if (!isItemEngaged()) toggleItemEngaged();
        // Done after the setup calls, so that a lit pixel could come only from highlightBandAt.
        SDL_FillRect(screen_, nullptr, 0);
        highlightBandAt(c.x, c.y);
        EXPECT_EQ(getHighlightedItem(), c.wantHighlight);
        EXPECT_EQ(isItemEngaged(), c.wantEngaged);
        EXPECT_FALSE(redrawn());
        // The pointer's band is now the hover's own: a move within it changes nothing.
        hoverCommandWindow(c.x + 5, c.y, screen_);
        EXPECT_FALSE(redrawn());
    }
}
