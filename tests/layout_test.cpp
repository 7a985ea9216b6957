// Every screen of the game, drawn by the game itself, with every printed text
// seen through the print watcher: no two texts may share a pixel, and
// each must lie whole inside the panel or window it belongs to. Rectangles are
// those of the glyphs' ink, word by word, in screen coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/main_loop.h"
#include "core/start_up.h"
#include "core/text_log.h"
#include "planet/game_window.h"
#include "ship/ship_config.h"
#include "ship/status_window.h"
#include "space/starmap_window.h"
#include "space/system_view.h"
#include "tests/game_session.h"
#include "tests/test_support.h"
#include "ui/bfont.h"
#include "ui/command_window.h"
#include "ui/font_set.h"
#include "ui/screen_updates.h"

namespace {

struct Box {
    int left, top, right, bottom;  // inclusive pixel bounds
};

struct Printed {
    std::string word;
    Box ink;    // on the screen
    std::vector<Box> panels;  // it must stay inside one of these, on the screen
};

// The ink of one glyph within its cell, relative to the cell's top-left; empty when none.
struct GlyphInk {
    bool any;
    Box box;
};

std::map<BFont*, std::vector<GlyphInk>> inkCache;  // per font, per character code
std::vector<Printed> printed;                     // every word since the last clear
std::vector<Box> screenPanels;                    // where texts drawn straight on the screen may stand

const std::vector<GlyphInk>& inkOf(BFont* font) {
    auto found = inkCache.find(font);
    if (found != inkCache.end()) return found->second;
    std::vector<GlyphInk> inks(256, GlyphInk{false, {}});
    SDL_Surface* image = font->surface;
    const Uint32 key = image->format->colorkey;
    for (int code = 33; code < 256; code++) {
        const SDL_Rect& r = font->glyphs[code];
        if (r.w == 0) continue;
        GlyphInk ink{false, {r.w, image->h, -1, -1}};
        // The glyph is blitted from row 1 of the image: the marker row is never drawn.
        for (int row = 1; row < image->h; row++) {
            for (int column = 0; column < r.w; column++) {
                if (GetPixel(image, r.x + column, row) == key) continue;
                ink.any = true;
                ink.box.left = std::min(ink.box.left, column);
                ink.box.right = std::max(ink.box.right, column);
                ink.box.top = std::min(ink.box.top, row - 1);
                ink.box.bottom = std::max(ink.box.bottom, row - 1);
            }
        }
        inks[code] = ink;
    }
    return inkCache[font] = inks;
}

bool isMenuFont(BFont* font) {
    return font == game.fontSet->fonts[Font20White] || font == game.fontSet->fonts[Font20Grey];
}

// Where an off-screen picture of this size goes on the screen, and the part of
// it that texts must keep to (the overlays' frames are drawn inside them).
struct Placement {
    int x, y;
    Box inner;
};

Placement placementOf(SDL_Surface* target, BFont* font) {
    if (target == game.screen) return {0, 0, {0, 0, 799, 599}};
    const int w = target->w, h = target->h;
    if (w == 500 && h == 500) return {5, 5, {0, 0, 499, 499}};          // flight view
    if (w == 280 && h == 245) {
        // The command window and the status page are both 280 x 245; only the
        // menus print in the 20-point fonts.
        if (isMenuFont(font)) return {515, 260, {0, 0, 279, 244}};
        return {515, 5, {0, 0, 279, 244}};
    }
    if (w == 630 && h == 590) return {85, 5, {0, 0, 629, 589}};        // starmap window
    if (w == 650 && h == 500) return {75, 50, {10, 10, 639, 489}};     // overlays, inside their frames
    if (w == 790 && h == 80) return {5, 515, {0, 0, 789, 79}};         // message strip
    ADD_FAILURE() << "a text printed on an unknown " << w << " x " << h << " surface";
    return {0, 0, {0, 0, w - 1, h - 1}};
}

void watchPrint(SDL_Surface* target, BFont* font, int x, int y, const char* text) {
    const Placement place = placementOf(target, font);
    const std::vector<GlyphInk>& inks = inkOf(font);
    std::vector<Box> panel = {{place.inner.left + place.x, place.inner.top + place.y,
                               place.inner.right + place.x, place.inner.bottom + place.y}};
    if (target == game.screen) panel = screenPanels;
    Printed word{"", {0, 0, -1, -1}, panel};
    auto finish = [&] {
        if (!word.word.empty() && word.ink.right >= word.ink.left) printed.push_back(word);
        word = Printed{"", {0, 0, -1, -1}, panel};
    };
    int pen = x;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == ' ') {
            finish();
        } else if (inks[*c].any) {
            const Box& g = inks[*c].box;
            const Box at = {pen + g.left + place.x, y + g.top + place.y, pen + g.right + place.x,
                            y + g.bottom + place.y};
            if (word.ink.right < word.ink.left) word.ink = at;
            word.ink = {std::min(word.ink.left, at.left), std::min(word.ink.top, at.top),
                        std::max(word.ink.right, at.right), std::max(word.ink.bottom, at.bottom)};
            word.word += static_cast<char>(*c);
        }
        pen += GlyphWidth(font, *c);
    }
    finish();
}

bool inside(const Box& a, const std::vector<Box>& panels) {
    return std::any_of(panels.begin(), panels.end(), [&](const Box& panel) {
        return a.left >= panel.left && a.top >= panel.top && a.right <= panel.right && a.bottom <= panel.bottom;
    });
}

// Apart: no pixel in common. Pieces the design prints edge to edge, such as the
// cargo window's selection and hold amounts, read as one text.
bool apart(const Box& a, const Box& b) {
    return a.bottom < b.top || b.bottom < a.top || a.right < b.left || b.right < a.left;
}

bool sameWord(const Printed& a, const Printed& b) {
    return a.word == b.word && a.ink.left == b.ink.left && a.ink.top == b.ink.top;
}

std::string describe(const Printed& p) {
    return "\"" + p.word + "\" at (" + std::to_string(p.ink.left) + ", " + std::to_string(p.ink.top) + ")-(" +
           std::to_string(p.ink.right) + ", " + std::to_string(p.ink.bottom) + ")";
}

void expectTextsWholeAndApart() {
    // A screen drawn twice prints the same words at the same places.
    std::vector<Printed> words;
    for (const Printed& p : printed) {
        if (std::none_of(words.begin(), words.end(), [&](const Printed& q) { return sameWord(p, q); }))
            words.push_back(p);
    }
    ASSERT_FALSE(words.empty());
    for (size_t i = 0; i < words.size(); i++) {
        EXPECT_TRUE(inside(words[i].ink, words[i].panels)) << describe(words[i]) << " leaves its panel";
        for (size_t j = i + 1; j < words.size(); j++) {
            EXPECT_TRUE(apart(words[i].ink, words[j].ink)) << describe(words[i]) << " meets " << describe(words[j]);
        }
    }
}

void saveScreen(const std::string& name) {
    const std::filesystem::path path = DEEPSURVEY_SCREENSHOTS;
    std::filesystem::create_directories(path);
    SDL_SaveBMP(game.screen, (path / ("layout-" + name + ".bmp")).c_str());
}

constexpr int kMenuX = 600;
void order(int item) { clickAt(kMenuX, 270 + 30 * item); }

void fillLog(void (*log)(const char*), const char* line) {
    for (int i = 0; i < 1000; i++) log(line);
}

// The longest lines the game logs from the shipped data: the analysis of a planet.
constexpr const char* kLongLine = "Atmosphere: Carbon Dioxide, Sulfur Dioxide, Nitrogen";

void clickHotSpot(const HotSpot* spot) {
    // The large picture lies at (10, 50) of the screen.
    shipConfigMouseMotion(spot->x + 10, spot->y + 50);
    shipConfigMouseUp();
}

class Layout : public testing::Test {
protected:
    void SetUp() override {
        // A fresh game, and none of another test's windows or queued events.
        resetGame();
        startGameSession();
        for (SDL_Event event; SDL_PollEvent(&event);) {
        }
        // The test's frames run far faster than the game's 30 a second; the
        // figure gets a row of its own at the game's pace.
        game.frameRateShown = 0;
        printed.clear();
        inkCache.clear();
        SetPrintWatcher(watchPrint);
    }
    void TearDown() override {
        hideDebugConsole();
        collapseMessageLog();
        resetGame();
        SetPrintWatcher(nullptr);
        printed.clear();
        inkCache.clear();
        screenPanels.clear();
    }
};

// One row a screen; each row's reach() leads on from the screen of the row above,
// then draw() draws it once more (a full redraw and a frame) for its texts to be checked.
struct Screen {
    const char* name;
    std::vector<Box> panels;  // for texts drawn straight onto the screen
    std::function<void()> reach;
    std::function<void()> draw = [] {
        redrawAll();
        runFrame();
    };
};

// The starmap drawn with its unchanging layer drawn again, so that the watcher sees
// the captions too; the target cell is kept.
void drawStarmapAfresh() {
    int32_t column, row;
    getTargetCell(&column, &row);
    initStarmapWindow(game.fontSet);
    setTargetCell(column, row);
    drawOpenWindow();
}

// The screen's regions inside their frames: main view, status, command, strip.
const std::vector<Box> kRegions = {{5, 5, 504, 504}, {515, 5, 794, 249}, {515, 260, 794, 504}, {5, 515, 794, 594}};
// The cargo and configuration windows cover the screen inside a 5-pixel frame.
const std::vector<Box> kFullScreen = {{5, 5, 794, 594}};

}  // namespace

TEST_F(Layout, EveryScreenShowsItsTextsWholeAndApart) {
    StarSystem* system = nearestSystem(game.cellX, game.cellY);
    ASSERT_NE(system, nullptr);
    const int lane = firstPlanetLane(system);
    ASSERT_LT(lane, kLaneCount);

    // The system shown on the starmap gets the longest texts its fields hold.
    StarSystem* far = nullptr;
    for (int x = 498; x >= 100 && !far; x--)
        for (int y = 498; y >= 100 && !far; y--)
            if (StarSystem* s = game.starGrid.at(x, y).system) far = s;
    ASSERT_NE(far, nullptr);
    const StarSystem farKept = *far;

    const Screen screens[] = {
        {"interstellar flight", kRegions, [] { runFrame(); }, runFrame},
        {"in a system", kRegions,
         [&] {
             game.cellX = system->x;
             game.cellY = system->y;
             game.galaxyX = system->x * 50 + 300;
             game.galaxyY = system->y * 50 + 300;
             game.systemX = 7000;
             game.systemY = 6100;
             game.flightMode = InSystem;
             setUpFlightMode();
             runFrame();
         }},
        {"orbit before a scan", kRegions,
         [&] {
             leaveSystem(system);
             game.currentPlanet = lane;
             game.flightMode = InOrbit;
             setUpFlightMode();
             runFrame();
         }},
        {"orbit after a scan", kRegions,
         [] {
             order(1);  // Science
             ASSERT_EQ(getCurrentMenu(), MenuScience);
             order(0);  // Sensors
             ASSERT_TRUE(isEngaged(MenuScience, 0));
             // Up to the frame before the last sweep step, which prints the values.
             runFramesUntil([] { return getScanProgress() == 116; }, 40);
             ASSERT_EQ(getScanProgress(), 116);
         },
         [] {
             redrawAll();
             runFrame();
             ASSERT_EQ(planetAnalysed, 1);
         }},
        {"the surface", kRegions,
         [] {
             order(1);  // Analysis
             order(4);  // back to the bridge
             order(0);  // Captain
             order(0);  // Land
             order(0);  // Select Site
             clickAt(25 + 180, 20 + 90);
             order(1);  // release Select Site
             order(1);  // Descent
             runFramesUntil([] { return game.flightMode == OnSurface; }, 60);
             ASSERT_EQ(game.flightMode, OnSurface);
         }},
        {"the status page", kRegions,
         [] {
             game.showShipStatus = 1;
             runFrame();
         },
         runFrame},
        {"the cargo window with the largest amounts", kFullScreen,
         [] {
             PlayerShip& ship = game.playerShip;
             for (int m = 0; m < kHoldMinerals; m++) {
                 ship.shipHold[m] = ship.cargoCapacity;
                 ship.roverHold[m] = 50.0f;
             }
             game.cargoWindowOpen = 1;
             runFrame();
         },
         runFrame},
        {"the starmap with the longest texts", kRegions,
         [&] {
             game.cargoWindowOpen = 0;
             game.flightMode = Interstellar;
             game.showShipStatus = 0;
             redrawAll();
             strcpy(far->starClass, "Black Hole");
             strcpy(far->ecosphere, "Lanes 10-11");
             far->planetCount = 10;
             game.starmapOpen = 1;
             runFrame();
             starmapMouseMotion(196 + far->x, 16 + 499 - far->y);
             setTargetCell(far->x, 499 - far->y);
         },
         drawStarmapAfresh},
        {"the debug console with 1000 lines", kRegions,
         [&] {
             game.starmapOpen = 0;
             *far = farKept;
             runFrame();
             fillLog(logDebug, kLongLine);
             showDebugConsole();
         },
         drawDebugConsole},
        {"the message log with 1000 lines", kRegions,
         [] {
             hideDebugConsole();
             fillLog(logMessage, kLongLine);
             expandMessageLog();
         },
         drawMessageLog},
        {"the message strip", kRegions,
         collapseMessageLog, drawMessageLog},
        {"the frame-rate figure", kRegions, [] { game.frameRateShown = 1; },
         [] {
             game.framesCounted = 31;
             game.frameRateTicks = SDL_GetTicks() - 1001;
             drawFrameRate();
         }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        printed.clear();
        screenPanels = screen.panels;
        screen.reach();
        // Each fresh draw of a log's surface replaces the last, so only one is looked at.
        printed.clear();
        // As over a repainted window: a view that stands unchanged draws nothing again.
        markScreenDrawn(game.screen);
        screen.draw();
        expectTextsWholeAndApart();
        std::string file = screen.name;
        std::replace(file.begin(), file.end(), ' ', '-');
        saveScreen(file);
    }
}

TEST_F(Layout, TheShipConfigurationWindowShowsEverySelectionWholeAndApart) {
    const PlayerShip& ship = game.playerShip;
    std::vector<std::pair<std::string, const HotSpot*>> selections = {
        {"engine", ship.engineHotSpots}, {"shield", ship.shieldHotSpots}, {"power plant", ship.powerPlantHotSpots}};
    for (int m = 0; m < ship.hardPoints; m++)
        selections.push_back({"hard point " + std::to_string(m + 1), ship.mounts[m].hotSpots});
    screenPanels = kFullScreen;
    game.shipConfigOpen = 1;
    {
        SCOPED_TRACE("nothing selected");
        printed.clear();
        runFrame();
        expectTextsWholeAndApart();
        saveScreen("configuration-nothing");
    }
    for (const auto& [name, spot] : selections) {
        SCOPED_TRACE(name);
        ASSERT_NE(spot, nullptr);
        clickHotSpot(spot);
        printed.clear();
        runFrame();
        expectTextsWholeAndApart();
        std::string file = name;
        std::replace(file.begin(), file.end(), ' ', '-');
        saveScreen("configuration-" + file);
    }
}

TEST_F(Layout, TheStarmapsLinesStayWholeAndApartForEverySystemOfTheGalaxy) {
    std::vector<const StarSystem*> systems;
    for (int x = 0; x < kGalaxySize; x++)
        for (int y = 0; y < kGalaxySize; y++)
            if (const StarSystem* s = game.starGrid.at(x, y).system) systems.push_back(s);
    ASSERT_GT(systems.size(), 2000u);
    screenPanels = kRegions;
    game.flightMode = Interstellar;
    game.starmapOpen = 1;
    runFrame();
    // The captions of the unchanging layer, once: what a fresh drawing prints beyond a plain one.
    printed.clear();
    drawStarmapAfresh();
    const std::vector<Printed> fresh = printed;
    printed.clear();
    // A window that stands prints nothing; drawn over, it draws its lines whole again.
    markScreenDrawn(game.screen);
    drawOpenWindow();
    std::vector<Printed> captions;
    for (const Printed& p : fresh) {
        if (std::none_of(printed.begin(), printed.end(), [&](const Printed& q) { return sameWord(p, q); }))
            captions.push_back(p);
    }
    ASSERT_FALSE(captions.empty());
    // Two systems a drawing: one scanned, one targeted.
    for (size_t i = 0; i < systems.size(); i += 2) {
        const StarSystem* scanned = systems[i];
        const StarSystem* targeted = systems[std::min(i + 1, systems.size() - 1)];
        SCOPED_TRACE("systems at (" + std::to_string(scanned->x) + ", " + std::to_string(scanned->y) + ") and (" +
                     std::to_string(targeted->x) + ", " + std::to_string(targeted->y) + ")");
        starmapMouseMotion(196 + scanned->x, 16 + 499 - scanned->y);
        setTargetCell(targeted->x, 499 - targeted->y);
        printed = captions;
        drawOpenWindow();
        expectTextsWholeAndApart();
        if (HasFailure()) break;  // one system's report says it; the rest would repeat it
    }
}

TEST_F(Layout, TheStatusPagesScaleLabelsStandABlankApartUnderTheirTicks) {
    game.showShipStatus = 1;
    printed.clear();
    runFrame();
    // The labels are the words of the page's last row, below the bars' ticks (page rows 190..235).
    std::vector<Printed> labels;
    for (const Printed& p : printed)
        if (p.ink.top > 5 + 235 && p.ink.left >= 515 && p.ink.right < 515 + 280) labels.push_back(p);
    ASSERT_EQ(labels.size(), 5u);
    std::sort(labels.begin(), labels.end(), [](const Printed& a, const Printed& b) { return a.ink.left < b.ink.left; });
    const char* want[] = {"0%", "25%", "50%", "75%", "100%"};
    const int blank = MeasureTextWith(game.fontSet->fonts[Font10White], " ");
    for (size_t i = 0; i < labels.size(); i++) {
        SCOPED_TRACE(describe(labels[i]));
        EXPECT_EQ(labels[i].word, want[i]);
        EXPECT_TRUE(inside(labels[i].ink, {{515, 5, 515 + 279, 5 + 244}})) << "leaves the page";
        // Under its tick: the tick at page x 50 + 25 i lies within the label or beside it.
        const int tick = 515 + 50 + 25 * static_cast<int>(i);
        EXPECT_LE(labels[i].ink.left, tick + 2);
        EXPECT_GE(labels[i].ink.right, tick - 2);
        if (i > 0) {
            EXPECT_GE(labels[i].ink.left - labels[i - 1].ink.right - 1, blank) << "too near the label before";
        }
    }
}
