/*
 * Checks the orbit screen's drawing pixel by pixel: the turning globe, the surface map with its
 * landing-site marker, the legend panel, and the state set on entering orbit or creating the
 * window. Maps with known heights are drawn in a grey scheme, so that a pixel's colour can be
 * turned back into the height or column it came from. The tests share the global gameWindow and
 * the test screen, so what one leaves behind is there for the next. Cells written directly must be
 * followed by noteTerrainWritten before the views are drawn.
 */
#include <gtest/gtest.h>

#include <SDL_gfxPrimitives.h>

#include <cstring>
#include <memory>

#include "galaxy/minerals.h"
#include "planet/game_window.h"
#include "tests/test_support.h"
#include "ui/bfont.h"
#include "ui/font_set.h"

namespace {

// No colour bank has this name, so heights come out grey: red = green = blue = height.
constexpr const char* kGrey = "No Such Scheme";

// Odd map column x has height x / 2 + 50, so a grey pixel tells the column it shows.
std::unique_ptr<TerrainMap> columnCodedMap() {
    auto map = std::make_unique<TerrainMap>();
    // The largest value is 359 / 2 + 50 = 229, which fits a byte, and the offset of 50 keeps map
    // pixels distinct from the black around the globe.
    for (int x = 0; x < kMapColumns; x++)
        for (int y = 0; y < kMapRows; y++) map->at(x, y) = static_cast<uint8_t>(x / 2 + 50);
    return map;
}

// Reverses the column code from the blue byte: 184 gives 2 * (184 - 50) + 1 = 269. Columns 268 and
// 269 share a height, and the odd one is reported. A black background pixel gives -99, which is no
// column.
int shownColumn(SDL_Surface* surface, int x, int y) { return 2 * (static_cast<int>(rgbAt(surface, x, y) & 0xFF) - 50) + 1; }

// Counts the pixels of a row that are not black and reports the outermost two, or -1 for both if
// there are none. Black counts as unlit, so a map measured this way must have no height 0. A count
// equal to last - first + 1 means the run has no gaps.
int litPixels(SDL_Surface* surface, int y, int* first, int* last) {
    int count = 0;
    *first = *last = -1;
    for (int x = 0; x < surface->w; x++) {
        if (rgbAt(surface, x, y) == 0) continue;
        if (count++ == 0) *first = x;
        *last = x;
    }
    return count;
}

Planet greyPlanet(int32_t seed) {
    Planet planet{};
    planet.seed = seed;
    // The colour scheme is looked up by the hydrosphere's name, so this name is what makes the
    // planet's map and legend grey.
    strcpy(planet.hydrosphere, kGrey);
    return planet;
}

void fillScreen(SDL_Surface* screen, uint32_t rgb) {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

}  // namespace

// At rotation 0 the centre, pixel 90, shows column 269. The left edge is 90 pixels from it and the
// right edge only 89, and so near the rim one pixel spans many columns: the edges show 179 and
// 351, which are 90 and 82 columns away. Raising the rotation by 2 lowers the column shown by 2,
// and 358 acts as -2.
TEST(Globe, ShowsTheOddMapColumnsTurnedByTheRotation) {
    struct Case {
        const char* name;
        int rotation, pixelColumn, pixelRow, mapColumn;
    };
    const Case cases[] = {
        {"centre", 0, 90, 90, 269},
        {"rightmost", 0, 179, 90, 351},
        {"leftmost", 0, 0, 90, 179},
        {"rotation 2 turns by one step", 2, 90, 90, 267},
        {"rotation 358", 358, 90, 90, 271},
        {"divided by 3.14, not pi", 0, 89, 5, 267},
    };
    auto map = columnCodedMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* globe = renderGlobe(map.get(), c.rotation, kGrey);
        ASSERT_NE(globe, nullptr);
        EXPECT_EQ(globe->w, 180);
        EXPECT_EQ(globe->h, 180);
        EXPECT_EQ(shownColumn(globe, c.pixelColumn, c.pixelRow), c.mapColumn);
        // The caller owns the surface that renderGlobe returns.
        SDL_FreeSurface(globe);
    }
}

// A step is two units of rotation: 358 / 2 and 359 / 2 are both 179, while 357 / 2 is 178. The
// globe at 357 has to differ, or the equality of the other two would prove nothing.
TEST(Globe, RotationsThatShareAStepDrawTheSameGlobe) {
    auto map = columnCodedMap();
    SDL_Surface* at357 = renderGlobe(map.get(), 357, kGrey);
    SDL_Surface* at358 = renderGlobe(map.get(), 358, kGrey);
    SDL_Surface* at359 = renderGlobe(map.get(), 359, kGrey);
    bool sameAs358 = true, differsFrom357 = false;
    for (int y = 0; y < 180; y++) {
        for (int x = 0; x < 180; x++) {
            sameAs358 = sameAs358 && pixelAt(at359, x, y) == pixelAt(at358, x, y);
            differsFrom357 = differsFrom357 || pixelAt(at357, x, y) != pixelAt(at358, x, y);
        }
    }
    EXPECT_TRUE(sameAs358);
    EXPECT_TRUE(differsFrom357);
    SDL_FreeSurface(at357);
    SDL_FreeSurface(at358);
    SDL_FreeSurface(at359);
}

TEST(Globe, IsADiscWithAnEmptyTopRowAndShowsEachMapRowUnchanged) {
    auto map = std::make_unique<TerrainMap>();
    for (int x = 0; x < kMapColumns; x++)
        for (int y = 0; y < kMapRows; y++) map->at(x, y) = static_cast<uint8_t>(y + 50);
    SDL_Surface* globe = renderGlobe(map.get(), 0, kGrey);
    struct Case {
        int row, width, first, last;
    };
    // With radius 90, a row d away from row 90 has half-width h = sqrt(8100 - d * d), rounded
    // down, and covers columns 90 - h to 89 + h. Row 45 gives h = 77, so columns 13 to 166, 154
    // pixels. Row 0 gives h = 0 and stays empty, while row 179 mirrors row 1.
    const Case cases[] = {{0, 0, -1, -1}, {1, 26, 77, 102}, {179, 26, 77, 102}, {90, 180, 0, 179}, {45, 154, 13, 166}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        int first, last;
        EXPECT_EQ(litPixels(globe, c.row, &first, &last), c.width);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        if (c.width > 0) {
            // Multiplying by 0x010101 repeats the height in red, green and blue: row 90 has height
            // 140, so 0x8C8C8C.
            EXPECT_EQ(rgbAt(globe, 90, c.row), static_cast<uint32_t>((c.row + 50) * 0x010101));
        }
    }
    SDL_FreeSurface(globe);
}

TEST(OrbitGlobe, IsDrawnAtItsPlaceAndTurnsOneStepAFrameWrappingAt360) {
    SDL_Surface* screen = testScreen();
    // The black fill matches the globe's surroundings, so sample points outside the disc, such as
    // column 0 of row 1, compare equal as well.
    fillScreen(screen, 0x000000);
    auto map = columnCodedMap();
    gameWindow.orbitTerrain = *map;
    noteTerrainWritten();
    gameWindow.globeRotation = 359;
    drawOrbitGlobe(screen, kGrey);
    // The rotation advances after drawing: this frame shows 359, and 0 is what the next one will
    // use.
    EXPECT_EQ(gameWindow.globeRotation, 0);
    SDL_Surface* expected = renderGlobe(map.get(), 359, kGrey);
    for (int y : {1, 90, 179})
        for (int x : {0, 77, 90, 179}) EXPECT_EQ(rgbAt(screen, 50 + x, 315 + y), rgbAt(expected, x, y)) << x << "," << y;
    SDL_FreeSurface(expected);
    drawOrbitGlobe(screen, kGrey);
    EXPECT_EQ(gameWindow.globeRotation, 1);
}

TEST(SurfaceMap, DrawsEveryCellAtItsPixel) {
    SDL_Surface* screen = testScreen();
    // Red cannot be mistaken for a grey map pixel, so the four checks just outside the map show
    // whether drawing spills over its edges.
    fillScreen(screen, 0xFF0000);
    for (int x = 0; x < kMapColumns; x++)
        for (int y = 0; y < kMapRows; y++) gameWindow.orbitTerrain.at(x, y) = static_cast<uint8_t>((x * 7 + y) % 256);
    noteTerrainWritten();
    // The marker's cross-hair then lies on row 90 and column 180 with the box close around them,
    // clear of the cells sampled below.
    gameWindow.landingSiteX = 180;
    gameWindow.landingSiteY = 90;
    Planet planet = greyPlanet(1);
    drawSurfaceMap(screen, &planet);
    struct Cell {
        int x, y;
    };
    for (const Cell c : {Cell{0, 0}, Cell{359, 179}, Cell{10, 50}, Cell{300, 170}, Cell{359, 0}, Cell{0, 179}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // The map's corner is at screen 25, 20, so it covers x 25 to 384 and y 20 to 199.
        EXPECT_EQ(rgbAt(screen, 25 + c.x, 20 + c.y), static_cast<uint32_t>(gameWindow.orbitTerrain.at(c.x, c.y) * 0x010101));
    }
    EXPECT_EQ(rgbAt(screen, 24, 20), 0xFF0000u);
    EXPECT_EQ(rgbAt(screen, 385, 20), 0xFF0000u);
    EXPECT_EQ(rgbAt(screen, 25, 19), 0xFF0000u);
    EXPECT_EQ(rgbAt(screen, 25, 200), 0xFF0000u);
}

// The box reaches 14 columns to each side of the site, 9 rows up and 10 rows down. Around 0, 0
// that wraps to columns 346 and 14 and rows 171 and 10, so its pieces appear in all four corners
// of the map.
TEST(SurfaceMap, MarksTheLandingSiteWithACrossHairAndABoxThatWraps) {
    SDL_Surface* screen = testScreen();
    fillScreen(screen, 0x000000);
    // Height 0 draws black, so whatever colour remains in a pixel comes from the marker alone.
    memset(gameWindow.orbitTerrain.cells, 0, sizeof gameWindow.orbitTerrain.cells);
    noteTerrainWritten();
    gameWindow.landingSiteX = 0;
    gameWindow.landingSiteY = 0;
    Planet planet = greyPlanet(1);
    drawSurfaceMap(screen, &planet);
    struct Case {
        const char* name;
        int column, row;
        bool marked;
    };
    const Case cases[] = {
        {"cross-hair row", 200, 0, true},        {"cross-hair column", 0, 100, true},
        {"below the cross-hair row", 200, 1, false},
        {"top edge starts at 346", 346, 171, true}, {"before the top edge", 345, 171, false},
        {"top edge at 359", 359, 171, true},      {"top edge wraps to 13", 13, 171, true},
        {"right column", 14, 171, true},          {"after the right column", 15, 171, false},
        {"above the box", 346, 170, false},       {"left column wraps down", 346, 9, true},
        {"bottom edge at row 10", 346, 10, true}, {"bottom edge at 13", 13, 10, true},
        {"below the box", 346, 11, false},        {"inside the box", 5, 5, false},
        {"right column at row 179", 14, 179, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t rgb = rgbAt(screen, 25 + c.column, 20 + c.row);
        if (c.marked) {
            EXPECT_GT(rgb & 0xFF, 0u);
            EXPECT_LT(rgb & 0xFF, 255u) << "blended, not opaque";
            // The marker adds only blue, so red or green here would mean that terrain or another
            // colour shows through.
            EXPECT_EQ(rgb & 0xFFFF00, 0u);
        } else {
            EXPECT_EQ(rgb, 0u);
        }
    }
}

TEST(SurfacePanel, DrawsTheElevationLegendAndTheMineralDotsAndLeavesFont12White) {
    SDL_Surface* screen = testScreen();
    fillScreen(screen, 0x000000);
    // The font check at the end compares against this set, so it has to be in place before the
    // panel is drawn.
    gameWindow.uiFonts = testFonts();
    Planet planet = greyPlanet(1);
    drawSurfacePanel(screen, &planet);

    struct Pixel {
        const char* name;
        int x, y;
        uint32_t rgb;
    };
    const Pixel pixels[] = {
        {"lowest line", 405, 200, 0x000000},    {"second line", 425, 199, 0x010101},
        {"top line shows 253", 415, 21, 0xFDFDFD}, {"left of the bar", 404, 21, 0x000000},
        {"right of the bar", 426, 21, 0x000000}, {"above the bar", 415, 20, 0x000000},
        {"Lead dot", 25, 220, 0xF69679},         {"Aluminum dot", 105, 280, 0x005B7F},
        {"Titanium dot", 220, 220, 0x00BFF3},    {"Gold dot", 340, 250, 0xFECF2C},
        {"Shyneum dot", 430, 235, 0x202020},     {"Shyneum dot edge", 432, 235, 0x202020},
        {"beside the Shyneum dot", 433, 235, 0x000000},
    };
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(rgbAt(screen, p.x, p.y), p.rgb);
    }
    EXPECT_EQ(rgbAt(screen, 415, 110), 127u * 0x010101u) << "line 90 of the legend";
    // The selected font is state that outlasts the call, so a change in the panel's last font
    // selection would show up here.
    EXPECT_EQ(SelectedFont(), gameWindow.uiFonts->fonts[Font12White]);
}

TEST(Orbit, EnteringClearsTheViewsMakesTheMapAndResetsTheSite) {
    SDL_Surface* screen = testScreen();
    fillScreen(screen, 0xFFFFFF);
    // Values unlike the expected ones, so that a reset left out cannot pass unnoticed.
    gameWindow.globeRotation = 77;
    gameWindow.landingSiteX = 3;
    gameWindow.landingSiteY = 4;
    gameWindow.roverX = 5;
    gameWindow.roverY = 6;
    Planet planet = greyPlanet(4242);
    enterOrbit(screen, &planet);

    EXPECT_EQ(gameWindow.globeRotation, 0);
    EXPECT_EQ(gameWindow.landingSiteX, 180);
    EXPECT_EQ(gameWindow.landingSiteY, 90);
    // The rover's coordinates are ten times finer than the map's: 180 * 10 and 90 * 10.
    EXPECT_EQ(gameWindow.roverX, 1800);
    EXPECT_EQ(gameWindow.roverY, 900);

    auto expected = std::make_unique<TerrainMap>();
    // Entering orbit must generate from the planet's seed and then smooth once. The byte
    // comparison fails if either step is left out, repeated or swapped.
    generateTerrain(expected.get(), 4242);
    smoothTerrain(expected.get());
    EXPECT_EQ(memcmp(expected->cells, gameWindow.orbitTerrain.cells, sizeof expected->cells), 0);

    struct Pixel {
        int x, y;
        uint32_t rgb;
    };
    // The cleared areas run from 5, 5 to 505, 505 and from 515, 5 to 795, 250, corners included.
    // Pixels one step outside must keep the white fill.
    for (const Pixel p : {Pixel{5, 5, 0}, Pixel{505, 505, 0}, Pixel{515, 5, 0}, Pixel{795, 250, 0},
                          Pixel{4, 4, 0xFFFFFF}, Pixel{506, 506, 0xFFFFFF}, Pixel{514, 5, 0xFFFFFF},
                          Pixel{796, 250, 0xFFFFFF}, Pixel{515, 251, 0xFFFFFF}}) {
        EXPECT_EQ(rgbAt(screen, p.x, p.y), p.rgb) << p.x << "," << p.y;
    }
}

TEST(GameWindow, InitialisingStoresThePointersAndMakesTheRoverView) {
    // Made-up addresses that may only be stored and compared, since dereferencing them would be
    // invalid. gameWindow still holds them afterwards, so a later test that draws ships must set
    // its own pointers.
    ShipImages* images = reinterpret_cast<ShipImages*>(0x1000);
    PlayerShip* ship = reinterpret_cast<PlayerShip*>(0x2000);
    initGameWindow(images, testFonts(), ship);
    EXPECT_EQ(gameWindow.viewShipImages, images);
    EXPECT_EQ(gameWindow.gameShip, ship);
    EXPECT_EQ(gameWindow.uiFonts, testFonts());
    ASSERT_NE(gameWindow.roverView, nullptr);
    EXPECT_EQ(gameWindow.roverView->w, 300);
    EXPECT_EQ(gameWindow.roverView->h, 210);
    EXPECT_EQ(gameWindow.roverView->format->BitsPerPixel, 32);
    // The clip leaves a 10-pixel border on every side of the 300 by 210 view: 10 + 280 + 10 and 10
    // + 190 + 10.
    const SDL_Rect& clip = gameWindow.roverViewClip;
    EXPECT_EQ(clip.x, 10);
    EXPECT_EQ(clip.y, 10);
    EXPECT_EQ(clip.w, 280);
    EXPECT_EQ(clip.h, 190);
    EXPECT_EQ(gameWindow.roverViewPos.x, 10);
    EXPECT_EQ(gameWindow.roverViewPos.y, 310);
}

TEST(OrbitViews, AStandingMapAndGlobeAreDrawnAgainWhenTheTerrainChangesInPlace) {
    SDL_Surface* screen = testScreen();  // the window itself, where unchanged views stand
    gameWindow.landingSiteX = 180;
    gameWindow.landingSiteY = 90;
    // The first draw moves the rotation to 11, which is the same step as 10, so only the changed
    // terrain can give the second draw a reason to render a new globe.
    gameWindow.globeRotation = 10;  // 10 and 11 turn the globe alike
    Planet planet = greyPlanet(1);
    generateTerrain(&gameWindow.orbitTerrain, 31);
    drawSurfaceMap(screen, &planet);
    drawOrbitGlobe(screen, kGrey);

    auto raw = std::make_unique<TerrainMap>(gameWindow.orbitTerrain);
    // Smoothing rewrites the cells at the same address and no noteTerrainWritten follows here, so
    // the views must notice the change without the caller's help.
    smoothTerrain(&gameWindow.orbitTerrain);
    // If smoothing changed nothing, stale views would pass the checks below.
    ASSERT_NE(memcmp(raw->cells, gameWindow.orbitTerrain.cells, sizeof raw->cells), 0);
    drawSurfaceMap(screen, &planet);
    drawOrbitGlobe(screen, kGrey);

    int wrongMap = 0;  // left of the landing-site box and off the cross-hair row
    for (int x = 0; x < 150; x++)
        for (int y = 0; y < kMapRows; y++)
            if (y != 90 && rgbAt(screen, 25 + x, 20 + y) != gameWindow.orbitTerrain.at(x, y) * 0x010101u) wrongMap++;
    EXPECT_EQ(wrongMap, 0);
    // Rotation 11 is what the second draw used, and the field has since moved on to 12.
    SDL_Surface* expected = renderGlobe(&gameWindow.orbitTerrain, 11, kGrey);
    int wrongGlobe = 0;
    for (int y = 0; y < 180; y++)
        for (int x = 0; x < 180; x++)
            if (rgbAt(screen, 50 + x, 315 + y) != rgbAt(expected, x, y)) wrongGlobe++;
    EXPECT_EQ(wrongGlobe, 0);
    SDL_FreeSurface(expected);
}
