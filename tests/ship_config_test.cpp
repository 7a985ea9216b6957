/*
 * Checks the ship configuration window: finding marks under the pointer, drawing and selecting
 * them, wrapping the description, and loading the large ship picture. The window keeps its ship,
 * pointer and selection between calls, so tests set up the console, initialise the window and load
 * a ship before they send mouse events or draw. Marks are stored in picture coordinates and appear
 * 10 pixels right and 50 down on the screen, which is why a mark at (100, 200) is tested around
 * (110, 250). Results are read from the selected component's number or from pixels of the surface
 * drawn on.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/saved_game.h"
#include "core/text_log.h"
#include "ship/player_ship.h"
#include "ship/ship_config.h"
#include "tests/test_support.h"

namespace {

// The loaders write to the debug console, which start-up makes before them.
void prepareConsole() {
    // Comes before the console is set up, because the console is itself a part of the game state.
    resetGame();
    initDebugConsole(&game.debugConsole, testFonts(), testScreen(), 0);
}

// A ship with no picture, whose marks the test places; the window shows it.
struct ConfigFixture {
    // Zeroed, so every list of marks is empty until a test attaches one.
    PlayerShip ship{};
    // All five marks share one place, so only the window's priority can decide between them.
    HotSpot engine{100, 200, nullptr};
    HotSpot shield{100, 200, nullptr};
    HotSpot powerPlant{100, 200, nullptr};
    HotSpot mount0{100, 200, nullptr};
    HotSpot mount1{100, 200, nullptr};
    ScratchDir dir;  // no Ships/_large.bmp in it, so nothing covers the marks

    // The window's state outlives a test, so after loading this ship the pointer is moved far from
    // the marks and the button released there, which drops any earlier selection.
    ConfigFixture() {
        prepareConsole();
        initShipConfigWindow(testFonts());
        loadLargeShipImage(&ship);
        shipConfigMouseMotion(700, 500);
        shipConfigMouseUp();
    }
    // The window keeps its ship for good: it must not be left with this one, which goes.
    ~ConfigFixture() { loadLargeShipImage(&game.playerShip); }
    void fitAll() {
        ship.engineHotSpots = &engine;
        ship.shieldHotSpots = &shield;
        ship.powerPlantHotSpots = &powerPlant;
        ship.mounts[0].hotSpots = &mount0;
        ship.mounts[1].hotSpots = &mount1;
    }
    // Press and release take no position, so the motion has to come first to say where they
    // happen.
    void click(int x, int y) {
        shipConfigMouseMotion(x, y);
        shipConfigMouseDown();
        shipConfigMouseUp();
    }
};

// White at alpha 144 over black: every channel a little over half.
constexpr uint32_t kDim = 1;
// Compared exactly, whereas kDim is only a signal to matches() and no colour a pixel is expected
// to have.
constexpr uint32_t kLit = 0xFFFFFF;

// A dim pixel must be grey and near 144, which is 0x90. The range 0x88 to 0x98 leaves 8 either way
// for rounding in the blend.
bool matches(uint32_t rgb, uint32_t want) {
    if (want != kDim) return rgb == want;
    const uint32_t red = rgb >> 16, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return red == green && green == blue && red >= 0x88 && red <= 0x98;
}

}  // namespace

// Two marks share a position, so the one earlier in the list has to win. The distance is cut to a
// whole number before it is compared with 10: from (110, 250) to (117, 257) it is the root of 98,
// about 9.89, which counts as 9.
TEST(ShipConfig, FindsTheFirstMarkWithinTenPixelsOfItsScreenPosition) {
    HotSpot second{100, 200, nullptr};
    HotSpot first{100, 200, &second};
    HotSpot list{300, 300, &first};
    struct Case { const char* name; int x, y; HotSpot* want; };
    const Case cases[] = {
        {"on the screen position", 110, 250, &first},
        {"distance exactly 10", 120, 250, &first},
        {"distance 9.89 truncates to 9", 117, 257, &first},
        {"distance 11", 121, 250, nullptr},
        {"on the picture position, not the screen position", 100, 200, nullptr},
        {"the far point", 310, 350, &list},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findHotSpot(&list, c.x, c.y), c.want);
    }
    // A component without marks has a null list, which must simply find nothing.
    EXPECT_EQ(findHotSpot(nullptr, 110, 250), nullptr);
}

// The engine's mark is drawn as circles and the mount's as squares. The same target is drawn on in
// every case, so the dim pixels expected after a lit case also show that each draw repaints what
// was there.
TEST(ShipConfig, DrawsMarksAtTheirScreenPositionAndLightsThemUnderThePointer) {
    ConfigFixture f;
    f.ship.engineHotSpots = &f.engine;
    f.ship.mounts[0].hotSpots = &f.mount0;
    // Assigned in place, so the pointer the ship already holds stays good.
    f.mount0 = HotSpot{300, 100, nullptr};
    SDL_Surface* target = makeSurface(800, 600);

    struct Case { const char* name; int pointerX, pointerY; uint32_t circle, square; };
    const Case cases[] = {
        {"pointer away", 700, 500, kDim, kDim},
        {"pointer at distance 10", 120, 250, kLit, kDim},
        {"pointer at distance 11", 121, 250, kDim, kDim},
        {"pointer on the square", 310, 150, kDim, kLit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shipConfigMouseMotion(c.pointerX, c.pointerY);
        drawShipConfigWindow(target);
        EXPECT_PRED2(matches, rgbAt(target, 120, 250), c.circle) << "radius 10 around (110, 250)";
        EXPECT_PRED2(matches, rgbAt(target, 110, 238), c.circle) << "radius 12 around (110, 250)";
        EXPECT_EQ(rgbAt(target, 110, 250), 0u) << "the centre of an unselected mark stays clear";
        EXPECT_PRED2(matches, rgbAt(target, 318, 150), c.square) << "the 8-square around (310, 150)";
        EXPECT_PRED2(matches, rgbAt(target, 320, 160), c.square) << "the 10-square's corner";
        EXPECT_EQ(rgbAt(target, 310, 150), 0u);
    }
    SDL_FreeSurface(target);
}

// Component numbers are 0 for the ship itself, 1 engine, 2 shield, 3 power plant, and 4 onward for
// the mounts in order. The choice is made when the button is released.
TEST(ShipConfig, ReleaseSelectsTheFirstComponentInReachInPriorityOrder) {
    struct Case { const char* name; bool engine, shield, powerPlant, mount0, mount1; int x, y; int want; };
    const Case cases[] = {
        {"everything in reach: engine", true, true, true, true, true, 110, 250, 1},
        {"shield over power plant", false, true, true, true, true, 110, 250, 2},
        {"power plant over mounts", false, false, true, true, true, 117, 257, 3},
        {"lower mount over higher", false, false, false, true, true, 110, 250, 4},
        {"second mount alone", false, false, false, false, true, 120, 250, 5},
        {"away from every mark: the ship", true, true, true, true, true, 400, 400, 0},
        {"on the close button: the ship", true, true, true, true, true, 775, 20, 0},
        {"just out of reach: the ship", true, true, true, true, true, 121, 250, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so components attached in one are not still fitted in the next.
        ConfigFixture f;
        if (c.engine) f.ship.engineHotSpots = &f.engine;
        if (c.shield) f.ship.shieldHotSpots = &f.shield;
        if (c.powerPlant) f.ship.powerPlantHotSpots = &f.powerPlant;
        if (c.mount0) f.ship.mounts[0].hotSpots = &f.mount0;
        if (c.mount1) f.ship.mounts[1].hotSpots = &f.mount1;
        f.click(110, 250);  // select something first, so a miss must clear it
        f.click(c.x, c.y);
        EXPECT_EQ(getSelectedComponent(), c.want);
    }
}

// The click lands on the mount's second point only, yet both points must be shown as selected,
// because selection belongs to the component and not to a single mark.
TEST(ShipConfig, SelectedMountIsFilledBlueWithRedLeadersToThePanel) {
    ConfigFixture f;
    f.ship.mounts[0].hotSpots = &f.mount0;
    HotSpot secondPoint{200, 300, nullptr};
    f.mount0.next = &secondPoint;
    f.click(210, 350);
    ASSERT_EQ(getSelectedComponent(), 4);
    SDL_Surface* target = makeSurface(800, 600);
    drawShipConfigWindow(target);
    // Used as plain points; width and height are ignored.
    for (const SDL_Rect& centre : {SDL_Rect{110, 250, 0, 0}, SDL_Rect{210, 350, 0, 0}}) {
        SCOPED_TRACE(centre.x);
        // Taken diagonally down and left of the centre, inside the square but clear of the
        // leader's dot.
        const uint32_t fill = rgbAt(target, centre.x - 5, centre.y + 5);
        // Red and green must be zero, leaving blue alone at about 144 (0x90).
        EXPECT_EQ(fill & 0xFFFF00, 0u) << "blue fill, alpha 144 on black";
        EXPECT_NEAR(static_cast<int>(fill & 0xFF), 0x90, 8);
        EXPECT_EQ(rgbAt(target, centre.x, centre.y), 0xFF4040u) << "the leader's dot";
        // On the left edge of the 8-square. White here is full, unlike the dim outline of an
        // unselected mark.
        EXPECT_EQ(rgbAt(target, centre.x - 8, centre.y + 3), 0xFFFFFFu) << "opaque outline";
    }
    EXPECT_EQ(rgbAt(target, 525, 60), 0xFF4040u);
    EXPECT_EQ(rgbAt(target, 540, 60), 0xFF4040u) << "the stub from (526, 60) to (550, 60)";
    EXPECT_EQ(rgbAt(target, 600, 50), 0xFF4040u) << "the title box";
    SDL_FreeSurface(target);
}

// Every character measures 8, so the column of 240 holds 30. Lines are checked by rule, not
// against fixed text: none is too wide, none could have taken the next word, and no word is lost
// or changed.
TEST(ShipConfig, WrapsWordsGreedilyWithinTheColumn) {
    const auto measure = [](const char* text) { return 8 * static_cast<int>(strlen(text)); };
    const char* description =
        "The Explorer was built for long quiet years between the stars, with a patient engine, a wide hold and "
        "a crew that learned to love the  silence of\tdeep\n space.";
    std::vector<std::string> words;
    // Splits the text independently of wrapLines, treating any run of spaces, tabs and newlines as
    // one gap.
    for (const char* p = description; *p;) {
        p += strspn(p, " \t\n");
        size_t length = strcspn(p, " \t\n");
        if (length) words.emplace_back(p, length);
        p += length;
    }
    ASSERT_EQ(words.size(), 30u);

    const std::vector<std::string> lines = wrapLines(description, 240, measure);
    ASSERT_GT(lines.size(), 2u);
    std::vector<std::string> rejoined;
    for (size_t i = 0; i < lines.size(); i++) {
        SCOPED_TRACE(lines[i]);
        ASSERT_FALSE(lines[i].empty());
        // Each word is followed by a space, the last on a line included. That final space is left
        // out when the width is checked.
        EXPECT_EQ(lines[i].back(), ' ');
        EXPECT_LE(measure(lines[i].substr(0, lines[i].size() - 1).c_str()), 240);
        if (i + 1 < lines.size()) {
            const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
            // The line is measured with its final space, since that space would separate it from
            // the next word.
            EXPECT_GT(measure(lines[i].c_str()) + measure(next.c_str()), 240) << "the next word would have fit";
        }
        // Splits at every single space, so a doubled space in the output would give an empty word
        // and fail the comparison.
        for (size_t start = 0; start < lines[i].size();) {
            size_t end = lines[i].find(' ', start);
            rejoined.push_back(lines[i].substr(start, end - start));
            start = end + 1;
        }
    }
    EXPECT_EQ(rejoined, words);

    struct Case { const char* name; const char* text; std::vector<std::string> want; };
    // A word too wide for the column still starts a new line, which leaves an empty one before it.
    // In the exact fit, 28 letters, a space and "b" make 30 characters, or 240; adding " c" makes
    // 256 and moves "c" down.
    const Case cases[] = {
        {"a first word wider than the column", "Supercalifragilisticexpialidociously-long-word-indeed ok",
         {"", "Supercalifragilisticexpialidociously-long-word-indeed ", "ok "}},
        {"an exact fit stays on the line", "aaaaaaaaaaaaaaaaaaaaaaaaaaaa b c",
         {"aaaaaaaaaaaaaaaaaaaaaaaaaaaa b ", "c "}},
        {"a percent sign is plain text", "100% sure", {"100% sure "}},
        {"empty text prints one empty line", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wrapLines(c.text, 240, measure), c.want);
    }
    // No text at all gives no lines, unlike empty text, which gives one.
    EXPECT_TRUE(wrapLines(nullptr, 240, measure).empty());
}

// Uses the real data, so a changed picture or changed marks that no longer agree are caught here.
TEST(ShipConfig, ShippedPictureLoadsAndEveryMarkSitsOnAPaintedPart) {
    prepareConsole();
    const std::filesystem::path previous = std::filesystem::current_path();
    // The loaders look for their files relative to the working directory.
    std::filesystem::current_path(dataDir());
    const bool loaded = loadSavedGame("NewGame.sav");
    initShipConfigWindow(testFonts());
    // Has to follow the saved game, which fills in the ship class that names the picture and the
    // marks checked below.
    loadLargeShipImage(&game.playerShip);
    std::filesystem::current_path(previous);
    // Asserted only after the directory is restored, because a failed assertion leaves the test at
    // once and later tests would run in the wrong place.
    ASSERT_TRUE(loaded);

    SDL_Surface* picture = getLargeShipImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_LE(picture->w, 520);
    EXPECT_LE(picture->h, 500);
    std::vector<const HotSpot*> marks;
    for (const HotSpot* p = game.playerShip.engineHotSpots; p; p = p->next) marks.push_back(p);
    for (const HotSpot* p = game.playerShip.shieldHotSpots; p; p = p->next) marks.push_back(p);
    for (const HotSpot* p = game.playerShip.powerPlantHotSpots; p; p = p->next) marks.push_back(p);
    for (int m = 0; m < game.playerShip.hardPoints; m++) {
        for (const HotSpot* p = game.playerShip.mounts[m].hotSpots; p; p = p->next) marks.push_back(p);
    }
    // Keeps the loop over the marks from passing with little or nothing to check.
    ASSERT_GE(marks.size(), 5u);
    // Kept in the screen's format, with the file's pixels.
    SDL_Surface* file = IMG_Load((dataDir() + "/Ships/" + game.playerShip.shipClass + "_large.bmp").c_str());
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(picture->w, file->w);
    ASSERT_EQ(picture->h, file->h);
    EXPECT_EQ(picture->format->BitsPerPixel, testScreen()->format->BitsPerPixel);
    // Counted rather than expected pixel by pixel, so a mismatch gives one failure and not
    // thousands.
    int differing = 0;
    for (int y = 0; y < file->h; y++)
        for (int x = 0; x < file->w; x++) differing += rgbAt(picture, x, y) != rgbAt(file, x, y);
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(file);
    SDL_LockSurface(picture);
    for (const HotSpot* p : marks) {
        SCOPED_TRACE(std::to_string(p->x) + "," + std::to_string(p->y));
        // The bounds are asserted first, since the pixel read below must stay inside the picture.
        ASSERT_GE(p->x, 0);
        ASSERT_GE(p->y, 0);
        ASSERT_LT(p->x, picture->w);
        ASSERT_LT(p->y, picture->h);
        // Read without the screen offset, because marks are stored in picture coordinates. Black
        // counts as unpainted.
        EXPECT_NE(rgbAt(picture, p->x, p->y), 0u);
    }
    SDL_UnlockSurface(picture);
}

// Loads one ship's picture after another into the same window. The ship without a picture must
// show black, so the one loaded before it may not linger.
TEST(ShipConfig, TheWindowShowsThePictureLoadedLast) {
    prepareConsole();
    ScratchDir dir;
    // Writing a file brings the Ships folder into being, which SDL_SaveBMP would not do by itself.
    dir.write("Ships/.folder", "");
    struct Picture {
        const char* shipClass;
        uint8_t red, green, blue;
    };
    const Picture kPictures[] = {{"Red", 255, 0, 0}, {"Blue", 0, 0, 255}};
    for (const Picture& p : kPictures) {
        SDL_Surface* picture = makeSurface(30, 30);
        SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, p.red, p.green, p.blue));
        SDL_SaveBMP(picture, (dir.path() + "/Ships/" + p.shipClass + "_large.bmp").c_str());
        SDL_FreeSurface(picture);
    }
    initShipConfigWindow(testFonts());
    struct Case {
        const char* name;
        const char* shipClass;
        uint32_t want;  // at (25, 65), inside a picture placed at (10, 50)
    };
    const Case kCases[] = {
        {"first picture", "Red", 0xFF0000},
        {"another ship's picture", "Blue", 0x0000FF},
        {"a ship without one", "None", 0},
        {"the first again", "Red", 0xFF0000},
    };
    PlayerShip ship{};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        strcpy(ship.shipClass, c.shipClass);
        loadLargeShipImage(&ship);
        drawShipConfigWindow(testScreen());
        // Drawn a second time so the check also covers a repeated draw with no load in between.
        drawShipConfigWindow(testScreen());
        // This is pixel (15, 15) of the 30 by 30 picture, well inside its edges.
        EXPECT_EQ(rgbAt(testScreen(), 25, 65), c.want);
    }
}
