/*
 * Checks the ship's status panel by drawing on a test surface and reading single pixels back. The
 * shown shield, the scan progress and the globe's turn persist between calls, and a draw call
 * moves its own one on a step, so the tests count calls as frames. Tests that depend on a starting
 * value set it or assert it before they draw. The angle deck and the wire-frame map are checked as
 * plain data, without pixels.
 */
#include "ship/status_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/game_state.h"
#include "core/text_log.h"
#include "planet/terrain.h"
#include "tests/test_support.h"
#include "ui/bfont.h"
#include "ui/font_set.h"
#include "ui/frames.h"
#include "ui/screen_updates.h"

namespace {

// The panel's top left corner on the screen; panel column 150 is therefore screen column 665.
constexpr int kPanelX = 515, kPanelY = 5;

class StatusWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        game.screen = testScreen();
        initDebugConsole(&game.debugConsole, testFonts(), game.screen, 0);
        initStatusWindow(&game.shipImages, testFonts(), &game.playerShip);
        // Comes last, so that nothing drawn while the windows were set up is taken for output of
        // the test.
        SDL_FillRect(game.screen, nullptr, 0);
    }
    // The progress outlives the fixture; left at 40, say, it would start the next test in the
    // middle of a scan.
    void TearDown() override { setScanProgress(0); }
};

bool isLit(uint32_t rgb) { return rgb != 0; }

TEST(StatusBarEnd, RunsFromFiftyToOneFiftyAndIsEmptyForAZeroMaximum) {
    struct Case { const char* name; int32_t value, maximum, wantEnd; };
    // The end is 50 + 100 * value / maximum, cut to a whole number: 40 of 80 gives 100, and 1 of 3
    // gives 50 + 33 = 83. A zero maximum has to give 50 without dividing.
    const Case cases[] = {
        {"full", 225, 225, 150},
        {"empty", 0, 225, 50},
        {"half", 40, 80, 100},
        {"a third is truncated", 1, 3, 83},
        {"zero maximum, zero value", 0, 0, 50},
        {"zero maximum, some value", 120, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(statusBarEnd(c.value, c.maximum), c.wantEnd);
    }
}

TEST_F(StatusWindowTest, ShieldBarSlidesTowardsTheStrengthInStepsOfTen) {
    game.playerShip.shield.strength = 225;
    game.playerShip.shield.maxStrength = 225;
    // The steps below are counted from 0, so a shield value left over from another test would
    // shift them all.
    ASSERT_EQ(getShownShield(), 0);
    // Drawing is what moves the bar: 22 calls take it from 0 to 220, and the remaining 5 are then
    // covered in one call instead of overshooting to 230.
    for (int want = 10; want <= 220; want += 10) {
        drawShipStatus(game.screen);
        ASSERT_EQ(getShownShield(), want);
    }
    drawShipStatus(game.screen);
    EXPECT_EQ(getShownShield(), 225);  // 220 lies within 10 of 225
    drawShipStatus(game.screen);
    EXPECT_EQ(getShownShield(), 225);

    // The same rule downwards: 225, 215, 205, and then straight to 200 because just 5 are left.
    game.playerShip.shield.strength = 200;
    drawShipStatus(game.screen);
    EXPECT_EQ(getShownShield(), 215);
    drawShipStatus(game.screen);
    EXPECT_EQ(getShownShield(), 205);
    drawShipStatus(game.screen);
    EXPECT_EQ(getShownShield(), 200);
}

TEST_F(StatusWindowTest, BarsEndAtTheirValueOnTheScreen) {
    PlayerShip& ship = game.playerShip;
    ship.hull = ship.hullMax = 90;      // full
    ship.armor = 0;                     // empty
    ship.armorMax = 80;
    ship.shield.strength = 30;          // a zero maximum: empty, and no division by zero
    ship.shield.maxStrength = 0;
    drawShipStatus(game.screen);
    // Columns 50, 75, 100, 125 and 150 carry the white scale lines.
    for (int x : {51, 74, 99, 149}) {
        SCOPED_TRACE(x);
        // The full bar is read beside the scale lines, not on them, because those are drawn over
        // it.
        EXPECT_EQ(rgbAt(game.screen, kPanelX + x, kPanelY + 225), 0xFF0000u);
    }
    EXPECT_EQ(rgbAt(game.screen, kPanelX + 151, kPanelY + 225), 0u);
    // The scale line covers the bar's last column, so red can be seen up to 149 at most, and 151
    // shows that nothing runs past the end.
    EXPECT_EQ(rgbAt(game.screen, kPanelX + 150, kPanelY + 225), 0xFFFFFFu);
    // A bar of length 0 is a one-pixel line at x 50 whose glow reaches x 54.
    for (int x : {55, 60, 149}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(rgbAt(game.screen, kPanelX + x, kPanelY + 210), 0u);
        EXPECT_EQ(rgbAt(game.screen, kPanelX + x, kPanelY + 195), 0u);
    }
}

TEST_F(StatusWindowTest, ScanSweepDrawsOnlyLinesInsideTheScanField) {
    struct Case { const char* name; int32_t progress; int firstLit, lastLit; };
    // At progress p the leading line stands at x 605 + p with a tail of 14 columns behind it, and
    // what falls outside 601 to 704 is cut. For p = 100 that is 691 to 705, of which 704 is the
    // last lit. For p = 116 the sweep would begin at 707, so nothing is left; the pair 0 and -1 is
    // an empty range that no x satisfies.
    const Case cases[] = {
        {"start: the tail is cut at x 600", 0, 601, 605},
        {"the leading line at x 705 is left out", 100, 691, 704},
        {"the last call draws nothing", 116, 0, -1},
    };
    Planet planet{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_FillRect(game.screen, nullptr, 0);
        setScanProgress(c.progress);
        drawPlanetScan(game.screen, 3, &planet);
        // Starts left of the field and ends right of it, so a line that escapes on either side is
        // caught. Rows 125 and 230 are the field's first and last, and the rows next to them must
        // stay dark.
        for (int x = 590; x <= 730; x++) {
            SCOPED_TRACE(x);
            const bool want = x >= c.firstLit && x <= c.lastLit;
            ASSERT_EQ(isLit(rgbAt(game.screen, x, 125)), want);
            ASSERT_EQ(isLit(rgbAt(game.screen, x, 230)), want);
            ASSERT_FALSE(isLit(rgbAt(game.screen, x, 124)));
            ASSERT_FALSE(isLit(rgbAt(game.screen, x, 231)));
        }
    }
    // The leading line is opaque and the tail fades.
    SDL_FillRect(game.screen, nullptr, 0);
    // Puts the leading line at 605 + 40 = 645 and the tail on 631 to 644, which makes 630 the
    // first dark column behind it.
    setScanProgress(40);
    drawPlanetScan(game.screen, 3, &planet);
    EXPECT_EQ(rgbAt(game.screen, 645, 180), 0x8080FFu);
    // The low byte is blue; three samples from front to back must grow darker.
    EXPECT_GT(rgbAt(game.screen, 644, 180) & 0xFF, rgbAt(game.screen, 640, 180) & 0xFF);
    EXPECT_GT(rgbAt(game.screen, 640, 180) & 0xFF, rgbAt(game.screen, 631, 180) & 0xFF);
    EXPECT_FALSE(isLit(rgbAt(game.screen, 630, 180)));
}

TEST_F(StatusWindowTest, ScanLastsThirtyCallsAndEndsAtZero) {
    Planet planet{};
    planet.massMantissa = 5.97f;
    planet.massExponent = 24;
    setScanProgress(0);
    int calls = 0;
    // The progress is 0 before the first call as well as after the last, so the test for 0 has to
    // follow a draw. Steps of 4 from 0 to 116 make 30 calls. The limit of 100 ends the loop if the
    // progress never returns to 0.
    do {
        drawPlanetScan(game.screen, 2, &planet);
        calls++;
        if (calls == 1) {
            EXPECT_EQ(getScanProgress(), 4);
        }
    } while (getScanProgress() != 0 && calls < 100);
    EXPECT_EQ(calls, 30);
}

TEST_F(StatusWindowTest, AScanLeavesTheWhiteFontSelectedAndItsValuesCanBeDrawnAgain) {
    Planet planet{};
    planet.massMantissa = 5.97f;
    planet.massExponent = 24;
    planet.gravity = 1.5f;
    planet.mineralDensity = 7;
    FontSet* fonts = testFonts();
    setScanProgress(0);
    for (int call = 0; call < 30; call++) drawPlanetScan(game.screen, 2, &planet);
    ASSERT_EQ(getScanProgress(), 0);
    EXPECT_EQ(SelectedFont(), fonts->fonts[Font12White]) << "the frame rate would be printed green";
    // A copy, because the screen is wiped before the values are drawn a second time.
    SDL_Surface* scanned = SDL_ConvertSurface(game.screen, game.screen->format, 0);

    SDL_FillRect(game.screen, nullptr, 0);
    // Selects another font first; otherwise white could simply be left over from the scan and the
    // check below would prove nothing.
    SelectFont(fonts->fonts[Font20Grey]);
    drawPlanetValues(game.screen, 2, &planet);
    EXPECT_EQ(SelectedFont(), fonts->fonts[Font12White]);
    int lit = 0;
    for (int y = 10; y < 110; y++) {
        for (int x = 520; x < 795; x++) {
            ASSERT_EQ(rgbAt(game.screen, x, y), rgbAt(scanned, x, y)) << x << "," << y;
            lit += rgbAt(game.screen, x, y) != 0;
        }
    }
    // Two black areas would also match pixel for pixel, so some text must really be there.
    EXPECT_GT(lit, 100);
    SDL_FreeSurface(scanned);
}

TEST_F(StatusWindowTest, AngleDeckIsAShuffledPermutationOfTheDegrees) {
    const int32_t* deck = getAngleDeck();
    std::vector<int32_t> sorted(deck, deck + 360);
    std::sort(sorted.begin(), sorted.end());
    // With 360 entries, sorted[i] == i means that no degree is missing or doubled.
    for (int i = 0; i < 360; i++) ASSERT_EQ(sorted[i], i);
    int inPlace = 0;
    for (int i = 0; i < 360; i++) inPlace += deck[i] == i;
    // A random shuffle leaves about one entry in place on average and an unshuffled deck all 360,
    // so 20 separates the two with room to spare.
    EXPECT_LT(inPlace, 20);
}

TEST(WireFrameMap, HasMeridiansEveryTwentyColumnsAndParallelsEveryFifteenRows) {
    auto map = std::make_unique<TerrainMap>();
    buildWireFrameMap(map.get());
    struct Case { const char* name; int x, y; uint8_t want; };
    // Meridians lie on the last column of each twenty (19, 39, up to 359), parallels on the first
    // row of each fifteen (0, 15, up to 165). Hence column 0 and row 179 are blank away from the
    // crossings.
    const Case cases[] = {
        {"first meridian", 19, 7, 255},  {"last meridian", 359, 100, 255}, {"top parallel", 0, 0, 255},
        {"last parallel", 20, 165, 255}, {"beside a meridian", 18, 7, 0},  {"left of column 0", 0, 1, 0},
        {"bottom row", 0, 179, 0},       {"below a parallel", 20, 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(map->at(c.x, c.y), c.want);
    }
    // 18 meridians of 180 cells and 12 parallels of 360 cells, crossing 216 times.
    EXPECT_EQ(std::count(map->cells, map->cells + kMapColumns * kMapRows, 255), 18 * 180 + 12 * 360 - 216);
    // Together the two counts make up all 64,800 cells, so no third value can occur.
    EXPECT_EQ(std::count(map->cells, map->cells + kMapColumns * kMapRows, 0), 360 * 180 - 7344);
}

TEST_F(StatusWindowTest, GlobeFramesShowTheGreenRimInsideThePanel) {
    drawStatusGlobe(game.screen);
    int rim = 0;
    for (int y = 0; y < 600; y++) {
        for (int x = 0; x < 800; x++) {
            const uint32_t rgb = rgbAt(game.screen, x, y);
            if (rgb == 0) continue;
            ASSERT_GE(x, 595);
            ASSERT_GE(y, 120);
            ASSERT_LT(x, 795);
            ASSERT_LT(y, 250);
            // Counts pixels whose green is above 0x80, whatever their red and blue.
            rim += (rgb & 0x00FF00) > 0x008000;
        }
    }
    EXPECT_GT(rim, 100);
}

}  // namespace

namespace {

TEST_F(StatusWindowTest, AGlobeFrameOverTheLastShowsWhatAWholeFrameShows) {
    // Twenty whole frames, drawn off the window where nothing stands, one turn each.
    SDL_Surface* whole = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    std::vector<std::vector<uint32_t>> frames;
    for (int k = 0; k < 20; k++) {
        drawStatusGlobe(whole);
        std::vector<uint32_t> pixels;
        for (int y = 120; y < 250; y++)
            for (int x = 595; x < 795; x++) pixels.push_back(rgbAt(whole, x, y));
        frames.push_back(pixels);
    }
    SDL_FreeSurface(whole);
    // The same turns on the window, the first whole and then each over the last, twice round.
    markScreenDrawn(game.screen);
    // The twenty frames above brought the globe back to the turn it started from, so call 0 here
    // matches frame 0, wherever earlier tests had left it. Call 20 must match frame 0 again.
    for (int call = 0; call < 40; call++) {
        SCOPED_TRACE(call);
        drawStatusGlobe(game.screen);
        // i walks the pixels in the same row-by-row order in which they were stored.
        int wrong = 0, i = 0;
        for (int y = 120; y < 250; y++)
            for (int x = 595; x < 795; x++) wrong += rgbAt(game.screen, x, y) != frames[call % 20][i++];
        ASSERT_EQ(wrong, 0);
    }
    presentDrawnScreen(game.screen, 0);  // leaves no marks to the next test
}

}  // namespace
