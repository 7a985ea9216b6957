/*
 * Checks the moving star background at three levels: the streak line as pixels, the linked list of
 * stars as pointers, and the random draws as a replayed sequence. Drawing goes to small surfaces
 * whose pixels are read back, while the list is walked from starfieldHead(). The list and the
 * random generator are shared by the whole process, so the fixture empties the list around its
 * tests, and tests that predict a star reseed the generator first. That makes the order in which a
 * new star takes its draws part of what is checked.
 */
#include <gtest/gtest.h>
#include <SDL_gfxPrimitives.h>

#include <ctime>
#include <vector>

#include "core/random.h"
#include "space/starfield.h"
#include "tests/test_support.h"

namespace {

// What pixelRGBA leaves on black when it blends white in with this alpha.
uint32_t whiteOverBlack(int alpha) {
    // The expected value comes from the library's own blend on a single pixel, so its rounding is
    // matched without being worked out here.
    SDL_Surface* reference = makeSurface(1, 1);
    pixelRGBA(reference, 0, 0, 255, 255, 255, static_cast<Uint8>(alpha));
    const uint32_t value = rgbAt(reference, 0, 0);
    SDL_FreeSurface(reference);
    return value;
}

// A pixel counts as lit when its colour is not zero, so a star drawn in black would not be
// counted.
int countLit(SDL_Surface* surface) {
    int lit = 0;
    for (int y = 0; y < surface->h; y++)
        for (int x = 0; x < surface->w; x++) lit += rgbAt(surface, x, y) != 0;
    return lit;
}

// Follows next from the head, so index 0 is the star added last. The pointers are borrowed: an
// entry must not be read once its star has been removed or the list cleared.
std::vector<BackgroundStar*> starsOf() {
    std::vector<BackgroundStar*> stars;
    for (BackgroundStar* star = starfieldHead(); star; star = star->next) stars.push_back(star);
    return stars;
}

// Leaves the process-wide list empty whatever the test did.
struct StarfieldTest : testing::Test {
    void SetUp() override { clearStarfield(); }
    void TearDown() override { clearStarfield(); }
};

}  // namespace

TEST(StreakLine, RampsTheAlphaBy25FromTheTailAndCapsAt255) {
    SDL_Surface* surface = makeSurface(20, 3);
    drawStreakLine(surface, 0, 1, 10, 1, 255, 255, 255);
    // Point i has alpha 50 + 25 * i: point 8 gets 250, point 9 would get 275 and is held at 255.
    // Both ends are drawn, hence 11 values for a line from 0 to 10.
    const int alphas[11] = {50, 75, 100, 125, 150, 175, 200, 225, 250, 255, 255};
    for (int i = 0; i <= 10; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rgbAt(surface, i, 1), whiteOverBlack(alphas[i]));
        // Stops before the cap: points 9 and 10 share alpha 255, so a strict rise would fail
        // between them.
        if (i > 0 && i < 9) {
            EXPECT_GT(rgbAt(surface, i, 1) & 0xFF, rgbAt(surface, i - 1, 1) & 0xFF);
        }
    }
    EXPECT_EQ(rgbAt(surface, 10, 1), 0xFFFFFFu);
    EXPECT_EQ(countLit(surface), 11);
    SDL_FreeSurface(surface);
}

// The short line's step of 25 is 255 / 10 truncated. Here 255 / 300 would truncate to 0, yet the
// alpha must still rise by one a point, reaching 255 at 50 + 205.
TEST(StreakLine, LongLineStepsTheAlphaByOneAndIsOpaqueFromPoint205) {
    SDL_Surface* surface = makeSurface(310, 110);
    drawStreakLine(surface, 0, 0, 300, 100, 255, 255, 255);
    // One point per column along the longer axis; find it and check its alpha.
    for (int x = 0; x <= 300; x++) {
        SCOPED_TRACE(x);
        int litRow = -1, litInColumn = 0;
        for (int y = 0; y < 110; y++) {
            if (rgbAt(surface, x, y) != 0) {
                litRow = y;
                litInColumn++;
            }
        }
        // Has to be an ASSERT: with nothing lit in the column, litRow is still -1 and would be
        // used as a row below.
        ASSERT_EQ(litInColumn, 1);
        EXPECT_EQ(rgbAt(surface, x, litRow), whiteOverBlack(x < 205 ? 50 + x : 255));
    }
    EXPECT_EQ(rgbAt(surface, 300, 100), 0xFFFFFFu);
    SDL_FreeSurface(surface);
}

TEST(StreakLine, RunsFromTheFirstPointInAnyDirection) {
    struct LineCase {
        const char* name;
        int x1, y1, x2, y2;
        int points;
    };
    // The point count is the longer axis distance plus one: from (5, 10) to (7, 0) that is 10 + 1,
    // whatever the direction.
    const LineCase kCases[] = {
        {"right to left", 10, 5, 0, 5, 11},
        {"upwards, steep", 5, 10, 7, 0, 11},
        {"diagonal", 0, 0, 6, 6, 7},
        {"one point", 4, 4, 4, 4, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* surface = makeSurface(12, 12);
        drawStreakLine(surface, c.x1, c.y1, c.x2, c.y2, 255, 255, 255);
        EXPECT_EQ(countLit(surface), c.points);
        // A single point is tail and end at once, and the opaque end wins over the tail's alpha of
        // 50.
        EXPECT_EQ(rgbAt(surface, c.x1, c.y1), whiteOverBlack(c.points == 1 ? 255 : 50));
        EXPECT_EQ(rgbAt(surface, c.x2, c.y2), 0xFFFFFFu);
        SDL_FreeSurface(surface);
    }
}

TEST_F(StarfieldTest, MovesEachStarByItsDepth) {
    struct MoveCase {
        const char* name;
        int speedX, speedY;
        int z;
        int wantDx, wantDy;
    };
    // The shift is the speed divided by d, truncated towards zero: 10 / 4 gives 2, 7 / 2 gives 3
    // and -3 / 4 gives 0, where rounding down would give -1. At z 255 the speed is doubled
    // instead.
    const MoveCase kCases[] = {
        {"far, d 10", 10, 0, 128, 1, 0},
        {"d 4", 10, 0, 200, 2, 0},
        {"d 1", 10, 0, 250, 10, 0},
        {"z 255 doubles", 10, 0, 255, 20, 0},
        {"d 4 too slow at -3", -3, 0, 200, 0, 0},
        {"d 1 at -3", -3, 0, 250, -3, 0},
        {"z 255 at -3", -3, 0, 255, -6, 0},
        {"z 236 has d 1", 0, 7, 236, 0, 7},
        {"z 235 has d 2", 0, 7, 235, 0, 3},
        {"d 9 going up", 0, -18, 140, 0, -2},
    };
    SDL_Surface* view = makeSurface(500, 500);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        clearStarfield();
        // Starts mid-field, so that no shift in the table reaches an edge and triggers a
        // replacement.
        addStar(300, 300, static_cast<int16_t>(c.z), 200, 200, 200);
        drawStarfield(view, c.speedX, c.speedY);
        ASSERT_NE(starfieldHead(), nullptr);
        EXPECT_EQ(starfieldHead()->x, 300 + c.wantDx);
        EXPECT_EQ(starfieldHead()->y, 300 + c.wantDy);
        EXPECT_EQ(starfieldHead()->next, nullptr);
    }
    SDL_FreeSurface(view);
}

TEST_F(StarfieldTest, StandingStillDrawsEveryStarAsOneOpaquePixelAndReplacesNone) {
    addStar(10, 20, 128, 10, 20, 30);
    addStar(0, 600, 255, 40, 50, 60);    // on the field's edge: still inside
    addStar(499, 499, 200, 70, 80, 90);
    // Holds the stars newest first, so before[2] is the one at (10, 20). Comparing pointers later
    // proves the same stars in the same order, not just equal ones.
    const std::vector<BackgroundStar*> before = starsOf();
    SDL_Surface* view = makeSurface(500, 500);
    drawStarfield(view, 0, 0);
    EXPECT_EQ(starsOf(), before);
    EXPECT_EQ(rgbAt(view, 10, 20), 0x0A141Eu);
    EXPECT_EQ(rgbAt(view, 499, 499), 0x46505Au);
    EXPECT_EQ(countLit(view), 2);  // (0, 600) lies outside the view
    EXPECT_EQ(before[2]->x, 10);
    EXPECT_EQ(before[2]->y, 20);
    SDL_FreeSurface(view);
}

TEST_F(StarfieldTest, MovingStarDrawsAStreakFromWhereItWas) {
    // At z 250 the divisor is 1, so speed 10 moves the star 10 pixels and the streak covers 11
    // points, from x 100 to 110. The bright end is the new position.
    addStar(100, 100, 250, 254, 254, 254);
    SDL_Surface* view = makeSurface(500, 500);
    drawStarfield(view, 10, 0);
    EXPECT_EQ(countLit(view), 11);
    EXPECT_LT(rgbAt(view, 100, 100) & 0xFF, rgbAt(view, 110, 100) & 0xFF);
    EXPECT_EQ(rgbAt(view, 110, 100), 0xFEFEFEu);
    SDL_FreeSurface(view);
}

TEST_F(StarfieldTest, StarLeavingTheFieldIsReplacedAtTheOppositeEdge) {
    struct EdgeCase {
        const char* name;
        int x, y, speedX, speedY;
        bool replaced;
        int wantX, wantY;  // -1: the coordinate drawn along the edge
    };
    // Coordinates 0 to 600 are inside, both ends included: 595 + 5 stays, 598 + 5 = 603 re-enters
    // at 0, and 2 - 5 = -3 re-enters at 600. Depth 250 makes the shift equal the speed.
    const EdgeCase kCases[] = {
        {"past the right edge", 598, 300, 5, 0, true, 0, -1},
        {"exactly on 600 stays", 595, 300, 5, 0, false, 600, 300},
        {"past the left edge", 2, 300, -5, 0, true, 600, -1},
        {"past the bottom", 300, 2, 0, -5, true, -1, 600},
        {"past the top", 300, 598, 0, 5, true, -1, 0},
        {"out on x and y: x decides", 2, 2, -5, -5, true, 600, -1},
    };
    SDL_Surface* view = makeSurface(500, 500);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        clearStarfield();
        addStar(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 250, 1, 2, 3);
        BackgroundStar* old = starfieldHead();
        // The new star's draws, in order: blue, green, red, depth, the coordinate along the edge.
        seedRandom(1234);
        // Declarators in one declaration are evaluated left to right, so these calls take the
        // draws in a fixed order. Merging them into function arguments would lose that guarantee.
        const int blue = drawRandom() % 255, green = drawRandom() % 255, red = drawRandom() % 255;
        const int z = drawRandom() % 128 + 128, along = drawRandom() % 600;
        // Rewinds to the same seed, so the replacement made inside drawStarfield takes exactly the
        // values predicted above.
        seedRandom(1234);
        drawStarfield(view, c.speedX, c.speedY);
        const std::vector<BackgroundStar*> stars = starsOf();
        ASSERT_EQ(stars.size(), 1u);
        const BackgroundStar& star = *stars[0];
        EXPECT_EQ(star.x, c.wantX == -1 ? along : c.wantX);
        EXPECT_EQ(star.y, c.wantY == -1 ? along : c.wantY);
        if (c.replaced) {
            EXPECT_EQ(star.blue, blue);
            EXPECT_EQ(star.green, green);
            EXPECT_EQ(star.red, red);
            EXPECT_EQ(star.z, z);
            EXPECT_EQ(star.prev, nullptr);
        } else {
            EXPECT_EQ(&star, old);
        }
    }
    SDL_FreeSurface(view);
}

TEST_F(StarfieldTest, ReplacedStarIsNotMovedInTheSameFrame) {
    addStar(300, 300, 128, 5, 5, 5);
    addStar(598, 300, 250, 5, 5, 5);  // the head, leaves first
    // The star added first is second in the list. With z 128 its divisor is 10, so speed 5 shifts
    // it by 0 and it cannot leave.
    BackgroundStar* stayer = starsOf()[1];
    SDL_Surface* view = makeSurface(500, 500);
    drawStarfield(view, 5, 0);
    const std::vector<BackgroundStar*> stars = starsOf();
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(stars[0]->x, 0);          // the newcomer, still where it entered
    EXPECT_EQ(stars[1], stayer);
    EXPECT_EQ(stars[1]->prev, stars[0]);
    SDL_FreeSurface(view);
}

TEST_F(StarfieldTest, RemoveStarRelinksTheNeighbours) {
    addStar(1, 0, 128, 0, 0, 0);
    addStar(2, 0, 128, 0, 0, 0);
    addStar(3, 0, 128, 0, 0, 0);
    // Keeps the three pointers while the links change, so the removals cover a middle star, then
    // the head, then the last one left.
    std::vector<BackgroundStar*> stars = starsOf();  // newest first: 3, 2, 1
    removeStar(stars[1]);
    ASSERT_EQ(starsOf().size(), 2u);
    EXPECT_EQ(stars[0]->next, stars[2]);
    EXPECT_EQ(stars[2]->prev, stars[0]);
    removeStar(stars[0]);
    EXPECT_EQ(starfieldHead(), stars[2]);
    EXPECT_EQ(stars[2]->prev, nullptr);
    removeStar(stars[2]);
    EXPECT_EQ(starfieldHead(), nullptr);
}

// Far more stars than the field holds, taken and given back out of order: each
// keeps what it was given, and the list stays whole (the sanitizers watch the rest).
TEST_F(StarfieldTest, ManyMoreStarsThanTheFieldComeAndGoWhole) {
    // Later rounds add stars after out-of-order removals and a full clear, so storage that was
    // given back is put to the test too.
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        // The position encodes the order of creation: star 2499 gets x 99 and y 4, which lets a
        // survivor be recognised later.
        for (int i = 0; i < 2500; i++) addStar(static_cast<int16_t>(i % 600), static_cast<int16_t>(i / 600), 128, 0, 0, 0);
        std::vector<BackgroundStar*> stars = starsOf();
        ASSERT_EQ(stars.size(), 2500u);
        for (size_t i = 0; i < stars.size(); i += 3) removeStar(stars[i]);  // newest first: every third goes
        int kept = 0;
        for (size_t i = 0; i < stars.size(); i++) {
            // These stars were removed above, so their pointers must not be read. Of the 2500, 834
            // go and 1666 stay.
            if (i % 3 == 0) continue;
            // Index 0 is the newest star, so index 1 was made as number 2498 and must still hold x
            // 98, y 4.
            const int made = 2499 - static_cast<int>(i);
            EXPECT_EQ(stars[i]->x, made % 600);
            EXPECT_EQ(stars[i]->y, made / 600);
            kept++;
        }
        EXPECT_EQ(static_cast<int>(starsOf().size()), kept);
        clearStarfield();
    }
}

TEST_F(StarfieldTest, InitMakes500StarsFromTheTimeSeed) {
    addStar(1, 1, 128, 0, 0, 0);  // thrown away by the init
    // The seed is the clock in whole seconds, which may tick during the init. Taking the time on
    // both sides gives two candidate seeds to try.
    const time_t before = time(nullptr);
    initStarfield();
    const time_t after = time(nullptr);
    const std::vector<BackgroundStar*> stars = starsOf();
    ASSERT_EQ(stars.size(), 500u);
    // The bounds follow from the remainders: a colour stops at 254, a depth runs from 128 to 255,
    // and a position stops at 599 although a moving star may stand on 600.
    for (const BackgroundStar* star : stars) {
        ASSERT_GE(star->x, 0);
        ASSERT_LT(star->x, 600);
        ASSERT_GE(star->y, 0);
        ASSERT_LT(star->y, 600);
        ASSERT_GE(star->z, 128);
        ASSERT_LE(star->z, 255);
        ASSERT_LT(star->red, 255);
        ASSERT_LT(star->green, 255);
        ASSERT_LT(star->blue, 255);
    }
    // The oldest star, at the tail, took the first draws: blue, green, red, depth, y, x.
    const BackgroundStar& first = *stars.back();
    bool matched = false;
    for (time_t seed : {before, after}) {
        seedRandom(static_cast<uint32_t>(seed));
        const int blue = drawRandom() % 255, green = drawRandom() % 255, red = drawRandom() % 255;
        const int z = drawRandom() % 128 + 128, y = drawRandom() % 600, x = drawRandom() % 600;
        // One seed has to explain all six values together. Note that y is drawn before x.
        matched = matched || (first.blue == blue && first.green == green && first.red == red &&
                              first.z == z && first.y == y && first.x == x);
    }
    EXPECT_TRUE(matched);
}

TEST_F(StarfieldTest, EmptyFieldDrawsNothing) {
    SDL_Surface* view = makeSurface(50, 50);
    // Drawing replaces stars that leave but does not top up the field, so an empty list stays
    // empty even with speed on both axes.
    drawStarfield(view, 10, 10);
    EXPECT_EQ(countLit(view), 0);
    EXPECT_EQ(starfieldHead(), nullptr);
    SDL_FreeSurface(view);
}
