/*
 * Checks how a star system is entered, drawn and left. enterSystem deals each planet an angle from
 * the shared deck, logs its lane, builds its two pictures and restarts the ship dot's pulse at 0;
 * drawing a frame moves the pulse on, and leaveSystem frees the pictures. The deck's cursor lives
 * outside the system and carries on from one entry to the next, so the tests set it before they
 * predict angles. The fixture owns the planets, and the system merely points at them.
 */
#include "space/system_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/text_log.h"
#include "ship/status_window.h"
#include "tests/test_support.h"

namespace {

constexpr int kPanelX = 515, kPanelY = 5;

// The caller owns the surface; once it is stored as a planet's icon, leaveSystem frees it.
SDL_Surface* solidSquare(uint32_t rgb) {
    SDL_Surface* square = makeSurface(10, 10);
    SDL_FillRect(square, nullptr, rgb);
    return square;
}

class SystemViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        game.screen = testScreen();
        buildTrigTables(game.sinTable, game.cosTable);
        initDebugConsole(&game.debugConsole, testFonts(), game.screen, 0);
        initMessageLog(&game.messageLog, testFonts(), game.screen);
        initStatusWindow(&game.shipImages, testFonts(), &game.playerShip);
        // The cursor keeps its place between tests; setting it makes the dealt angles independent
        // of the order in which they run.
        setAngleCursor(0);
        strcpy(system.starClass, "M");
        SDL_FillRect(game.screen, nullptr, 0);
    }
    // Frees the pictures while planets still exists. It also runs after tests that have already
    // left the system, so a repeated call has to be harmless.
    void TearDown() override { leaveSystem(&system); }

    // Puts a planet on each lane given; the seed and gravity vary by lane.
    void placePlanets(const std::vector<int>& lanes) {
        for (int lane : lanes) {
            Planet& planet = planets[lane];
            planet.seed = 1000 + lane;
            planet.gravity = static_cast<float>(lane);
            strcpy(planet.hydrosphere, "Water");
            system.planets[lane] = &planet;
        }
        // Overwritten, not added to, so a test places all its lanes in one call and names none
        // twice.
        system.planetCount = static_cast<int32_t>(lanes.size());
    }

    void drawView(int shipCellX, int shipCellY) {
        drawSystemView(game.screen, &system, game.sinTable, game.cosTable, shipCellX, shipCellY);
    }

    Planet planets[kLaneCount] = {};
    StarSystem system = {};
};

TEST_F(SystemViewTest, EveryLaneAdvancesTheCursorAndPlanetsTakeTheirLanesDeckEntry) {
    struct Case { const char* name; int32_t cursor; std::vector<int> lanes; int32_t wantCursor; };
    // Lane n takes deck position (c + 1 + n) % 360, whether or not the lanes before it hold
    // planets. From 355, lane 3 gets 359 and lane 4 gets 360 % 360 = 0; the cursor ends at 365 %
    // 360 = 5.
    const Case cases[] = {
        {"lanes 2 and 5 take positions c + 3 and c + 6", 100, {2, 5}, 110},
        {"from 355 the lanes use 356 to 359 and then 0 to 5", 355, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 5},
        {"an empty system still moves the cursor by 10", 40, {}, 50},
    };
    const int32_t* deck = getAngleDeck();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the system is overwritten: the assignment drops the planet pointers,
        // and with them the way to the pictures of the row before.
        leaveSystem(&system);
        system = StarSystem{};
        placePlanets(c.lanes);
        setAngleCursor(c.cursor);
        enterSystem(&system);
        EXPECT_EQ(getAngleCursor(), c.wantCursor);
        for (int lane : c.lanes) {
            SCOPED_TRACE(lane);
            EXPECT_EQ(planets[lane].angle, deck[(c.cursor + 1 + lane) % 360]);
        }
    }
    // Spot checks of the wrap in the last row.
    EXPECT_EQ(planets[3].angle, deck[359]);
    EXPECT_EQ(planets[4].angle, deck[0]);
    EXPECT_EQ(planets[9].angle, deck[5]);
}

TEST(DealPlanetAngles, ListsThePlanetLanesInOrder) {
    int32_t deck[360];
    // A reversed deck tells an entry from its position: a mix-up of the two would give 23 instead
    // of 336.
    for (int i = 0; i < 360; i++) deck[i] = 359 - i;
    Planet inner{}, outer{};
    StarSystem system{};
    system.planets[5] = &outer;
    system.planets[2] = &inner;
    int32_t cursor = 20;
    int lanes[kLaneCount];
    // planetCount is still 0 here, so the 2 comes from the lane pointers themselves. From cursor
    // 20, lane 2 takes position 23 and lane 5 takes 26.
    ASSERT_EQ(dealPlanetAngles(&system, deck, &cursor, lanes), 2);
    EXPECT_EQ(lanes[0], 2);
    EXPECT_EQ(lanes[1], 5);
    EXPECT_EQ(inner.angle, 359 - 23);
    EXPECT_EQ(outer.angle, 359 - 26);
    EXPECT_EQ(cursor, 30);
}

TEST_F(SystemViewTest, AnnouncesThePlanetsInLaneOrder) {
    // Given out of order on purpose; the log must follow the lanes, not this list.
    placePlanets({5, 2});
    enterSystem(&system);
    // nextLine is the slot to be written next in a ring, so the newest line is one behind it.
    // Adding kLogLines first keeps the result from going negative when nextLine is 0.
    const int newest = (game.messageLog.nextLine + kLogLines - 1) % kLogLines;
    const int before = (newest + kLogLines - 1) % kLogLines;
    EXPECT_STREQ(game.messageLog.lines[before], "Planet detected at lane: 2");
    EXPECT_STREQ(game.messageLog.lines[newest], "Planet detected at lane: 5");
}

TEST(FlightImageZoom, FollowsTheGravityBands) {
    struct Case { const char* name; float gravity; double wantZoom; };
    // A band includes its lower limit: 8.0 already gives 0.9, while 9.99 does not yet give 1.0.
    // NaN compares false with any limit, so it has to end at the lowest zoom, as negative gravity
    // does.
    const Case cases[] = {
        {"10.0", 10.0f, 1.0},
        {"above 10", 25.0f, 1.0},
        {"9.99", 9.99f, 0.9},
        {"8.0", 8.0f, 0.9},
        {"6.0", 6.0f, 0.8},
        {"4.5", 4.5f, 0.7},
        {"2.0", 2.0f, 0.6},
        {"1.99", 1.99f, 0.5},
        {"0", 0.0f, 0.5},
        {"negative", -3.0f, 0.5},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flightImageZoom(c.gravity), c.wantZoom);
    }
}

TEST_F(SystemViewTest, BuildsBothPicturesOnEntryAndFreesThemOnceOnLeaving) {
    placePlanets({2, 5});
    // The zooms 1.0 and 0.5 from the gravity bands become widths of 180 and 90 below.
    planets[2].gravity = 10.0f;
    planets[5].gravity = 1.0f;
    enterSystem(&system);
    for (int lane : {2, 5}) {
        SCOPED_TRACE(lane);
        ASSERT_NE(planets[lane].systemIcon, nullptr);
        ASSERT_NE(planets[lane].flightImage, nullptr);
        EXPECT_LE(planets[lane].systemIcon->w, 11);
        EXPECT_GE(planets[lane].systemIcon->w, 10);
    }
    EXPECT_EQ(planets[2].flightImage->w, 180);
    EXPECT_EQ(planets[5].flightImage->w, 90);
    EXPECT_EQ(planets[3].systemIcon, nullptr);

    // Besides freeing the pictures it must clear the pointers; the second call further down relies
    // on finding null.
    leaveSystem(&system);
    for (int lane : {2, 5}) {
        EXPECT_EQ(planets[lane].systemIcon, nullptr);
        EXPECT_EQ(planets[lane].flightImage, nullptr);
    }
    leaveSystem(&system);  // must not free anything twice

    enterSystem(&system);
    EXPECT_NE(planets[2].systemIcon, nullptr);
    EXPECT_NE(planets[5].flightImage, nullptr);
}

TEST_F(SystemViewTest, EnteringAgainWithoutLeavingReplacesThePictures) {
    // A saved game that names an empty lane enters its system at start-up and
    // again in the first frame, with no departure between.
    placePlanets({0, 3, 9});
    // A first visit before the measurement, so that memory allocated once and then kept does not
    // count as growth.
    enterSystem(&system);
    leaveSystem(&system);
    const size_t before = heapInUse();
    enterSystem(&system);
    enterSystem(&system);
    // One departure for two entries: it can free just the pictures the planets point at now, so
    // those of the first entry must have gone when the second replaced them. The 4096 bytes in the
    // check leave room for small bookkeeping.
    leaveSystem(&system);
    EXPECT_LT(heapInUse(), before + 4096) << "the first entry's pictures are still held";
    EXPECT_EQ(planets[3].flightImage, nullptr);
}

TEST_F(SystemViewTest, DrawsACircleForEachPlanetLaneAndItsIconAtTheTruncatedPlace) {
    placePlanets({2, 5});
    // Must precede the angles and icons set below, since entering deals angles and builds icons of
    // its own.
    enterSystem(&system);
    planets[2].angle = 90;  // sin just below 1: the left edge truncates to 174, not 175
    planets[5].angle = 0;   // cos just below 1: the top edge truncates to 187, not 188
    SDL_FreeSurface(planets[2].systemIcon);
    SDL_FreeSurface(planets[5].systemIcon);
    planets[2].systemIcon = solidSquare(0xFF0000);
    planets[5].systemIcon = solidSquare(0x00FF00);
    drawView(10, 200);

    struct Spot { const char* name; int x, y; uint32_t want; };
    // Circles are centred on (140, 122) with radius 20 + 10 * lane, so 40 for lane 2 and 70 for
    // lane 5. An icon's left edge is 135 + radius * sin and its top edge 118 + radius * cos, both
    // truncated: for lane 5 at angle 0 that is 135 and just under 188, so 187.
    const Spot spots[] = {
        {"lane 2 circle, top", 140, 82, 0xFFFFFF},
        {"lane 2 circle, left", 100, 122, 0xFFFFFF},
        {"lane 5 circle, left", 70, 122, 0xFFFFFF},
        {"lane 5 circle, right", 210, 122, 0xFFFFFF},
        {"no circle on empty lane 0", 140, 102, 0},
        {"no circle on empty lane 3", 90, 122, 0},
        {"lane 2 icon, top left", 174, 118, 0xFF0000},
        {"lane 2 icon, bottom right", 183, 127, 0xFF0000},
        {"left of lane 2 icon", 173, 120, 0},
        {"below lane 2 icon", 176, 128, 0},
        {"lane 5 icon, top left", 135, 187, 0x00FF00},
        {"lane 5 icon, bottom right", 144, 196, 0x00FF00},
        {"above lane 5 icon", 137, 186, 0},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(rgbAt(game.screen, kPanelX + s.x, kPanelY + s.y), s.want);
    }
}

TEST_F(SystemViewTest, ShipDotSitsBelowTheStarAndBrightensFromZero) {
    // Whatever the star picture puts under the dot, taken with the ship far away.
    drawView(10, 200);
    // One row below the ship's cell (140, 122) that is passed to drawView.
    const int dotX = kPanelX + 140, dotY = kPanelY + 123;
    struct Offset { int dx, dy; bool covered; };
    const Offset offsets[] = {{0, 0, true},   {0, -2, true},  {0, 2, true},   {-2, 0, true}, {2, 0, true},
                              {0, -3, false}, {0, 3, false},  {-3, 0, false}, {3, 0, false}};
    uint32_t background[9];
    for (int i = 0; i < 9; i++) background[i] = rgbAt(game.screen, dotX + offsets[i].dx, dotY + offsets[i].dy);

    // The background frame above has already moved the pulse, so it is entering the system that
    // brings it back to 0 for the first frame.
    enterSystem(&system);
    for (int frame = 1; frame <= 25; frame++) {
        SCOPED_TRACE(frame);
        const int alpha = 10 * (frame - 1);
        ASSERT_EQ(getSystemPulse(), alpha);
        drawView(140, 122);
        for (int i = 0; i < 9; i++) {
            const uint32_t rgb = rgbAt(game.screen, dotX + offsets[i].dx, dotY + offsets[i].dy);
            if (!offsets[i].covered || alpha == 0) {
                ASSERT_EQ(rgb, background[i]);
                continue;
            }
            const int under = background[i] & 0xFF;
            // White laid over the background by alpha: with 55 below and alpha 100 this gives 55 +
            // 200 * 100 / 255 = 133. The view must repaint the background every frame, or the dots
            // would pile up and grow too bright. The tolerance of 2 allows for rounding in the
            // blend.
            const int want = under + (255 - under) * alpha / 255;
            ASSERT_NEAR(static_cast<int>(rgb & 0xFF), want, 2);
        }
    }
}

TEST_F(SystemViewTest, PulseBreathesBetweenSixtyAndTwoHundredForty) {
    enterSystem(&system);
    std::vector<int32_t> drawn;
    // 25 frames climb from 0 to 240, 18 fall from 230 to 60 and 18 climb from 70 back to 240,
    // which makes 61. Values below 60 appear just once, right after entry.
    for (int frame = 0; frame < 61; frame++) {  // up, down and up again
        // Read before drawing, because drawView moves the pulse on to the next frame's value.
        drawn.push_back(getSystemPulse());
        drawView(140, 122);
    }
    std::vector<int32_t> want;
    for (int a = 0; a <= 240; a += 10) want.push_back(a);
    for (int a = 230; a >= 60; a -= 10) want.push_back(a);
    for (int a = 70; want.size() < drawn.size(); a += 10) want.push_back(a);
    EXPECT_EQ(drawn, want);
}

}  // namespace
