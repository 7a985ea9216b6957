/*
 * Draws the flight view into surfaces in memory and reads pixels back to check where stars,
 * planets, starfield and ship land. The pictures are plain blocks of colour, so a single pixel
 * tells what was drawn there. The fixture holds a small galaxy: placeSystem fills grid cells, and
 * buildLists has to run after the last placeSystem and before the drawing that should show them.
 * Screen, starfield, ship pictures and selected font are global state, which SetUp puts into a
 * known condition before each test. Checks made on the screen add 5 to view coordinates, while
 * those on a surface of their own do not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "galaxy/viewing_tree.h"
#include "planet/game_window.h"
#include "space/flight_view.h"
#include "space/starfield.h"
#include "tests/present_record.h"
#include "tests/test_support.h"
#include "ui/bfont.h"
#include "ui/pictures.h"
#include "ui/screen_updates.h"

namespace {

// The colour goes to SDL_FillRect as a raw pixel value, so it comes out right only on a surface
// whose pixels are laid out as 0xRRGGBB. The caller owns the returned surface.
SDL_Surface* filledPicture(int width, int height, uint32_t rgb) {
    SDL_Surface* picture = makeSurface(width, height);
    SDL_FillRect(picture, nullptr, rgb);
    return picture;
}

// 50 x 50 star pictures, one plain colour per class.
constexpr uint32_t kGiantColour = 0xFF2000, kDwarfColour = 0x20FF00, kOtherColour = 0x0020FF;
// The three surfaces are made on the first call and shared by the later ones, so a caller must not
// free or repaint them. A class other than "G" or "M" gets the third picture.
SDL_Surface* testStarPicture(const char* starClass) {
    static SDL_Surface* giant = filledPicture(50, 50, kGiantColour);
    static SDL_Surface* dwarf = filledPicture(50, 50, kDwarfColour);
    static SDL_Surface* other = filledPicture(50, 50, kOtherColour);
    if (strcmp(starClass, "G") == 0) return giant;
    if (strcmp(starClass, "M") == 0) return dwarf;
    return other;
}

// Must choose in the same way as testStarPicture, or the expected colours no longer match the
// drawn pictures.
uint32_t colourOfClass(const char* starClass) {
    if (strcmp(starClass, "G") == 0) return kGiantColour;
    if (strcmp(starClass, "M") == 0) return kDwarfColour;
    return kOtherColour;
}

// Counts pixels that are not black, so the total equals the drawn area only if the background is
// black and no picture uses black.
int countLit(SDL_Surface* surface) {
    int lit = 0;
    for (int y = 0; y < surface->h; y++)
        for (int x = 0; x < surface->w; x++) lit += rgbAt(surface, x, y) != 0;
    return lit;
}

// A galaxy with a few systems near the ship's cell and its viewing lists.
struct FlightViewTest : testing::Test {
    std::unique_ptr<StarGrid> grid = std::make_unique<StarGrid>();
    // Owns the systems, while the grid cells hold plain pointers to them. Systems of an earlier
    // grid stay here until the fixture goes, even after a test has replaced the grid.
    std::vector<std::unique_ptr<StarSystem>> systems;

    void SetUp() override {
        resetGame();
        game.screen = testScreen();
        SDL_FillRect(game.screen, nullptr, 0);
        clearStarfield();
        // With no ship pictures set, the middle of the view stays free for the pixels that the
        // planet tests check.
        gameWindow.viewShipImages = nullptr;
        SelectFont(nullptr);  // the cell text is left out unless a test selects a font
    }
    // The tests point viewShipImages at a ShipImages on their own stack. Clearing it here keeps
    // the next test from following a dead pointer, also when an ASSERT has left a test early.
    void TearDown() override {
        clearStarfield();
        gameWindow.viewShipImages = nullptr;
    }

    // Expects a cell inside the grid and a class text that fits the system's starClass array. The
    // viewing lists are not touched, so a system placed after buildLists needs another call of it.
    void placeSystem(int x, int y, const char* starClass) {
        systems.push_back(std::make_unique<StarSystem>());
        StarSystem* system = systems.back().get();
        system->x = x;
        system->y = y;
        strcpy(system->starClass, starClass);
        grid->atInside(x, y).system = system;
    }
    // The lists of the systems placed so far.
    void buildLists() {
        // Lists from an earlier call are released before new ones are built, so the function can
        // be called again after more systems are placed.
        freeViewingTree(*grid);
        buildViewingTree(*grid);
    }
};

}  // namespace

// The expected corners follow left = 250 + 50 * cellX - offsetX and top = 201 - 50 * cellY +
// offsetY. With offsetX 49, cell (1, 0) gives 250 + 50 - 49 = 251; with offsetY 30, cell (0, 1)
// gives 201 - 50 + 30 = 181. North is up, so a higher cellY means a smaller top.
TEST_F(FlightViewTest, PlacesNearbySystemsAroundTheShipsExactPosition) {
    struct Placement {
        int cellX, cellY;
        const char* starClass;
        int left, top;
    };
    struct PlaceCase {
        const char* name;
        int offsetX, offsetY;  // galaxy position - 300
        std::vector<Placement> stars;
    };
    const PlaceCase kCases[] = {
        {"ship at (300, 300)", 0, 0, {{0, 0, "G", 250, 201}, {1, 0, "M", 300, 201}, {0, 1, "K", 250, 151}}},
        {"49 units east: 49 pixels left", 49, 0, {{0, 0, "G", 201, 201}, {1, 0, "M", 251, 201}}},
        {"into the next cell, one more pixel", 50, 0, {{0, 0, "G", 200, 201}, {1, 0, "M", 250, 201}}},
        {"north inside the cell moves stars down", 0, 30, {{0, 1, "K", 250, 181}}},
        {"five cells west, rx 49: right part shows", 299, 0, {{0, 0, "G", -49, 201}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new grid drops the stars of the case before, which would otherwise add to the lit
        // pixel count.
        grid = std::make_unique<StarGrid>();
        for (const Placement& star : c.stars) {
            placeSystem(star.cellX, star.cellY, star.starClass);
        }
        buildLists();
        SDL_Surface* view = makeSurface(500, 500);
        drawInterstellarStars(view, *grid, c.offsetX, c.offsetY, testStarPicture);
        for (const Placement& star : c.stars) {
            SCOPED_TRACE(star.starClass);
            // A star cut off by the left edge is sampled at column 0. For left = -49 that is also
            // its last column, -49 + 49 = 0, the one column still in view.
            const int left = std::max(star.left, 0);
            EXPECT_EQ(rgbAt(view, left, star.top), colourOfClass(star.starClass));
            EXPECT_EQ(rgbAt(view, star.left + 49, star.top + 49), colourOfClass(star.starClass));
            // The pixel to the left may belong to a neighbouring star, so it is only required to
            // differ from this star's colour, not to be black.
            if (star.left > 0) {
                EXPECT_NE(rgbAt(view, star.left - 1, star.top), colourOfClass(star.starClass));
            }
            EXPECT_NE(rgbAt(view, left, star.top - 1), colourOfClass(star.starClass));
        }
        // The stars of a case do not overlap, so the lit area is 2500 pixels a star. Only the
        // first star of a case may be cut off: at left = -49 it loses 49 columns of 50 pixels, and
        // 2500 - 2450 = 50 remain.
        EXPECT_EQ(countLit(view), static_cast<int>(c.stars.size()) * 50 * 50 - (c.stars[0].left < 0 ? 49 * 50 : 0));
        SDL_FreeSurface(view);
    }
}

// The star's left edge would be 250 + 5 * 50 = 500, one past the last column of the 500-pixel
// view. The western counterpart with a remainder of 49 still shows one column.
TEST_F(FlightViewTest, SystemFiveCellsEastWithNoRemainderIsOutOfView) {
    placeSystem(5, 0, "G");
    buildLists();
    SDL_Surface* view = makeSurface(500, 500);
    drawInterstellarStars(view, *grid, 0, 0, testStarPicture);
    EXPECT_EQ(countLit(view), 0);
    SDL_FreeSurface(view);
}

TEST_F(FlightViewTest, DrawsStarfieldFirstAndTheShipImageOfTheHeading) {
    ShipImages images{};
    images.images[0] = filledPicture(10, 10, 0x112233);
    // Pictures are 5 degrees apart, so heading 355 uses picture 355 / 5 = 71. The pictures between
    // stay null, as the two headings drawn here do not use them.
    images.images[71] = filledPicture(10, 10, 0x445566);
    gameWindow.viewShipImages = &images;
    // Expected unchanged in colour on the screen at (15, 15): 200, 100, 50 is 0xC86432.
    addStar(10, 10, 128, 200, 100, 50);
    addStar(228, 228, 128, 9, 9, 9);  // under the ship
    placeSystem(0, 0, "G");
    buildLists();
    struct HeadingCase {
        const char* name;
        int heading;
        uint32_t want;
    };
    const HeadingCase kCases[] = {{"heading 355", 355, 0x445566}, {"heading 0", 0, 0x112233}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        drawFlightView(game.screen, 0, 0, c.heading / 5, 0, 0, *grid, 0, 0, nullptr, Interstellar,
                       game.sinTable, game.cosTable);
        // The view sits at (5, 5) of the screen.
        EXPECT_EQ(rgbAt(game.screen, 230, 230), c.want);
        // The 10 x 10 ship has its corner at (225, 225) of the view, so it covers 230 to 239 on
        // the screen and 240 is the first pixel past it. The sample at 233 is where the second
        // star lies; finding the ship's colour there proves that the ship is drawn over the
        // starfield.
        EXPECT_EQ(rgbAt(game.screen, 239, 239), c.want);
        EXPECT_EQ(rgbAt(game.screen, 233, 233), c.want);
        EXPECT_EQ(rgbAt(game.screen, 240, 240), 0u);
        EXPECT_EQ(rgbAt(game.screen, 15, 15), 0xC86432u);
        // The pixel just outside the view's corner must stay untouched.
        EXPECT_EQ(rgbAt(game.screen, 4, 4), 0u);
    }
    SDL_FreeSurface(images.images[0]);
    SDL_FreeSurface(images.images[71]);
}

// Twice the centre of the box around the pixels of `rgb` in the screen's
// rectangle [x0, x1) x [y0, y1); (-1, -1) when there are none.
std::pair<int, int> doubledCentreOf(uint32_t rgb, int x0, int y0, int x1, int y1) {
    // The box starts inside out, so the first matching pixel sets all four sides. A right side
    // still at -1 means that nothing matched.
    int left = x1, top = y1, right = -1, bottom = -1;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (rgbAt(game.screen, x, y) == rgb) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {-1, -1};
    // Adding the opposite sides instead of halving them keeps the result whole. A 50-pixel picture
    // from 230 to 279 gives 509, which stands for a centre of 254.5.
    return {left + right, top + bottom};
}

TEST_F(FlightViewTest, TheShipTurnsAboutItsCentre) {
    constexpr uint32_t kShip = 0x3366CC;
    SDL_Surface* ship = filledPicture(50, 50, kShip);
    ShipImages images{};
    // A turned square needs a wider box, about 71 pixels at 45 degrees, so its top-left corner has
    // to move for its centre to stay in place.
    for (int k = 0; k < kShipImageCount; k++) images.images[k] = turnedPicture(ship, k * 5.0, 1.0, 0);
    gameWindow.viewShipImages = &images;
    SelectFont(nullptr);
    // The unturned picture's centre, with its top-left at (225, 225) of the view at (5, 5).
    const std::pair<int, int> unturned = {2 * (5 + 225) + 49, 2 * (5 + 225) + 49};
    for (int heading : {0, 5, 45, 90, 135, 180, 215, 270, 355}) {
        SCOPED_TRACE("heading " + std::to_string(heading));
        // Without clearing, pixels left over from the previous heading could widen the box that is
        // measured.
        SDL_FillRect(game.screen, nullptr, 0);
        drawFlightView(game.screen, 0, 0, heading / 5, 0, 0, *grid, 0, 0, nullptr, Interstellar, game.sinTable,
                       game.cosTable);
        const std::pair<int, int> centre = doubledCentreOf(kShip, 5, 5, 505, 505);
        // Within a pixel: a turned square's corners fall on whole pixels either way.
        EXPECT_NEAR(centre.first, unturned.first, 2);
        EXPECT_NEAR(centre.second, unturned.second, 2);
    }
    for (SDL_Surface* image : images.images) SDL_FreeSurface(image);
    SDL_FreeSurface(ship);
}

TEST_F(FlightViewTest, FramesEachPlanetAroundItsCentreInTheSystemLayout) {
    // Exact tables, so the planet of lane 0 at angle 90 sits at system cell (160, 122).
    double sinTable[360] = {}, cosTable[360] = {};
    // The cosine entry stays exactly 0, so no rounding can move the planet off its cell.
    sinTable[90] = 1.0;
    Planet planet{};
    planet.angle = 90;
    planet.flightImage = filledPicture(20, 20, 0x336699);
    StarSystem system{};
    system.planets[0] = &planet;
    struct FrameCase {
        const char* name;
        int systemX, systemY;
        int centreX, centreY;  // in the view
    };
    // A cell of the system is 50 units wide, so cell (160, 122) starts at (8000, 6100). The centre
    // is then (250 + 8000 - systemX, 250 + systemY - 6100): a ship at (8013, 6107) sees the planet
    // at (237, 257).
    const FrameCase kCases[] = {
        {"ship on the planet's cell", 8000, 6100, 250, 250},
        {"ship inside the cell", 8013, 6107, 237, 257},
        {"one cell south of the planet", 8000, 6050, 250, 200},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SDL_FillRect(game.screen, nullptr, 0);
        drawFlightView(game.screen, 0, 0, 0, 6250, 12400, *grid, c.systemX, c.systemY, &system, InSystem,
                       sinTable, cosTable);
        const int x = c.centreX + 5, y = c.centreY + 5;  // on the screen
        // Three corners and the middle of the right side; the frame's lines run 25 pixels from the
        // centre.
        for (const auto& corner : {std::pair{x - 25, y - 25}, {x + 25, y + 25}, {x - 25, y + 25}, {x + 25, y}}) {
            EXPECT_EQ(rgbAt(game.screen, corner.first, corner.second), 0x00FF80u);
        }
        EXPECT_EQ(rgbAt(game.screen, x - 26, y - 26), 0u);
        // One pixel inside the corner is already black, so the frame's line is a single pixel
        // thick.
        EXPECT_EQ(rgbAt(game.screen, x - 24, y - 24), 0u);
        // The 20 x 20 picture reaches from 10 pixels before the centre to 9 after it, since an
        // even width has no middle pixel.
        EXPECT_EQ(rgbAt(game.screen, x - 10, y - 10), 0x336699u);
        EXPECT_EQ(rgbAt(game.screen, x + 9, y + 9), 0x336699u);
        EXPECT_EQ(rgbAt(game.screen, x + 10, y + 10), 0u);
        EXPECT_EQ(rgbAt(game.screen, x - 11, y - 11), 0u);
    }
    SDL_FreeSurface(planet.flightImage);
}

TEST_F(FlightViewTest, PlanetFarFromTheShipFallsOutsideTheView) {
    double sinTable[360] = {}, cosTable[360] = {};
    sinTable[90] = 1.0;
    Planet planet{};
    planet.angle = 90;
    StarSystem system{};
    system.planets[0] = &planet;
    // At the star's cell the lane-0 planet is centred at (1250, 250). No font is
    // selected, so the cell text draws nothing and only the planet could show.
    SelectFont(nullptr);
    drawFlightView(game.screen, 0, 0, 0, 0, 0, *grid, 7000, 6100, &system, InSystem, sinTable, cosTable);
    // ASSERT ends the test at the first lit pixel, where EXPECT could report up to 480,000 of
    // them.
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) ASSERT_EQ(rgbAt(game.screen, x, y), 0u) << x << "," << y;
}

// Turning on the spot changes only the ship: the frame presents the box of its
// old and new pictures alone, and the view comes out as a whole drawing does.
TEST_F(FlightViewTest, TurningOnTheSpotPresentsTheShipsBoxAndDrawsAsAWholeDrawing) {
    SDL_Surface* ship = filledPicture(50, 50, 0x3366CC);
    ShipImages images{};
    for (int k = 0; k < kShipImageCount; k++) images.images[k] = turnedPicture(ship, k * 5.0, 1.0, 0);
    gameWindow.viewShipImages = &images;
    placeSystem(0, 0, "G");  // at (250, 201) of the view: its picture, if any, lies under the ship
    buildLists();
    // Stars under the ship's pictures and around them, and far off.
    for (int i = 0; i < 60; i++) {
        addStar(static_cast<int16_t>(215 + i % 8 * 9), static_cast<int16_t>(212 + i / 8 * 10), 200,
                static_cast<uint8_t>(40 + i), 200, static_cast<uint8_t>(250 - i));
    }
    addStar(20, 480, 255, 255, 255, 255);
    PresentRecord record;
    // One frame as the game shows it: the view is drawn and then what was drawn is presented,
    // which the record counts.
    const auto draw = [&](int index) {
        drawFlightView(game.screen, 0, 0, index, 0, 0, *grid, 0, 0, nullptr, Interstellar, game.sinTable,
                       game.cosTable);
        presentDrawnScreen(game.screen, 0);
    };
    const auto view = [&] {
        std::vector<uint32_t> pixels;
        for (int y = 5; y < 505; y++)
            for (int x = 5; x < 505; x++) pixels.push_back(rgbAt(game.screen, x, y));
        return pixels;
    };
    // Gives the first turn of the loop an old picture to replace.
    draw(0);
    // Covers single steps, wide jumps and the wrap from the last picture back to the first.
    for (int index : {1, 2, 9, 18, 40, 71, 0}) {
        SCOPED_TRACE("picture " + std::to_string(index));
        // Discards the presents counted so far, among them that of the previous round's whole
        // drawing.
        record.takePresents();
        draw(index);
        ASSERT_EQ(record.takePresents(), 1);
        for (const SDL_Rect& r : record.lastRects()) {
            // The limits leave 50 pixels on each side of the view's centre at 250. A 50-pixel
            // square turned by 45 degrees needs about 36, so any picture fits, while the far star
            // at (20, 480) lies outside.
            EXPECT_GE(r.x, 5 + 200);
            EXPECT_GE(r.y, 5 + 200);
            EXPECT_LE(r.x + r.w, 5 + 300);
            EXPECT_LE(r.y + r.h, 5 + 300);
        }
        const std::vector<uint32_t> turned = view();
        // The same frame drawn whole, over a cleared screen.
        SDL_FillRect(game.screen, nullptr, 0);
        // The screen was cleared outside the drawing code, and the picture is the one just drawn.
        // The mark makes the next call paint everything instead of relying on what the last frame
        // left.
        markScreenDrawn(game.screen);
        draw(index);
        EXPECT_TRUE(view() == turned);
    }
    // The global pointer is dropped before the pictures it leads to are freed.
    gameWindow.viewShipImages = nullptr;
    for (SDL_Surface* image : images.images) SDL_FreeSurface(image);
    SDL_FreeSurface(ship);
}
