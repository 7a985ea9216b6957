// The record of what was drawn on the window: the frame presents the union of
// the marked rectangles, once, and nothing when nothing was marked.
#include <gtest/gtest.h>

#include <vector>

#include "tests/present_record.h"
#include "tests/test_support.h"
#include "ui/screen_updates.h"

namespace {

// Plain ints, so a case can start left of or above the screen, as the one at y -5 does.
struct Mark {
    int x, y, w, h;
};
struct UpdateCase {
    const char* name;
    std::vector<Mark> marks;
    std::vector<SDL_Rect> presented;  // empty: no present at all
};

}  // namespace

// Each case marks, presents once and compares the rectangles handed over. Clipping in numbers: a
// mark at (790, -5) of 20 by 10 keeps x 790 to 799 and y 0 to 4, hence (790, 0) of 10 by 5.
TEST(ScreenUpdates, TheFramePresentsTheUnionOfItsMarksOrNothing) {
    std::vector<Mark> many;
    // Marks are 10 wide and 30 apart, so no two touch and joining neighbours can't bring the
    // number down.
    for (int i = 0; i < kMaxScreenUpdates + 1; i++) many.push_back({i * 30, 0, 10, 10});
    const UpdateCase cases[] = {
        {"nothing drawn presents nothing", {}, {}},
        {"one rectangle", {{10, 20, 30, 40}}, {{10, 20, 30, 40}}},
        {"clipped to the screen", {{790, -5, 20, 10}}, {{790, 0, 10, 5}}},
        {"wholly outside is nothing", {{800, 0, 10, 10}, {0, 600, 5, 5}}, {}},
        {"a rectangle inside another goes once", {{0, 0, 100, 100}, {10, 10, 5, 5}}, {{0, 0, 100, 100}}},
        {"a larger one takes in a smaller", {{10, 10, 5, 5}, {0, 0, 100, 100}}, {{0, 0, 100, 100}}},
        {"overlapping halves join", {{0, 0, 60, 10}, {40, 0, 60, 10}}, {{0, 0, 100, 10}}},
        {"far apart stay apart", {{0, 0, 10, 10}, {500, 500, 10, 10}}, {{0, 0, 10, 10}, {500, 500, 10, 10}}},
        {"too many make the whole screen", many, {{0, 0, 800, 600}}},
        {"the whole screen", {{5, 5, 5, 5}, {0, 0, 800, 600}}, {{0, 0, 800, 600}}},
    };
    SDL_Surface* screen = testScreen();
    presentDrawnScreen(screen, 0);  // whatever earlier tests left marked
    PresentRecord record;
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Mark& m : c.marks) markScreenDrawn(screen, m.x, m.y, m.w, m.h);
        // Throws away the count so far, so the next one covers this case's present alone.
        record.takePresents();
        presentDrawnScreen(screen, 0);
        const int presents = record.takePresents();
        if (c.presented.empty()) {
            EXPECT_EQ(presents, 0);
            continue;
        }
        ASSERT_EQ(presents, 1);
        std::vector<SDL_Rect> got = record.lastRects();
        ASSERT_EQ(got.size(), c.presented.size());
        for (const SDL_Rect& want : c.presented) {
            bool found = false;
            // The order of the rectangles is left open. Equal sizes were asserted above, so
            // finding each wanted one is enough for these distinct rectangles.
            for (const SDL_Rect& r : got) found = found || (r.x == want.x && r.y == want.y && r.w == want.w && r.h == want.h);
            EXPECT_TRUE(found) << want.x << "," << want.y << " " << want.w << "x" << want.h;
        }
    }
}

// A watch answers whether its area is still as it was when last declared kept. Marks on other
// surfaces must affect neither the present nor the watch.
TEST(ScreenUpdates, OnlyTheWindowIsRecordedAndAWatchSeesEveryMarkOverItsArea) {
    SDL_Surface* screen = testScreen();
    SDL_Surface* other = makeSurface(800, 600);
    presentDrawnScreen(screen, 0);
    PresentRecord record;
    markScreenDrawn(other, 0, 0, 100, 100);
    presentDrawnScreen(screen, 0);
    EXPECT_EQ(record.takePresents(), 0) << "a surface that is not the window is not presented";

    // Marks reach the watch without it being passed to them, so it is static and stays valid after
    // the test returns.
    static ScreenWatch watch;
    watchScreenArea(&watch, 100, 100, 50, 50);
    // A new watch counts as not kept until the owner says it has drawn the area.
    EXPECT_FALSE(screenAreaKept(watch));
    keptScreenArea(&watch);
    EXPECT_TRUE(screenAreaKept(watch));
    // This mark ends at pixel 99 and the area begins at 100, so they share no pixel.
    markScreenDrawn(screen, 0, 0, 100, 100);  // beside the area, touching its corner only
    markScreenDrawn(other, 100, 100, 50, 50);
    EXPECT_TRUE(screenAreaKept(watch));
    // Pixel (149, 149) is the last one of the area, so the overlap is a single pixel.
    markScreenDrawn(screen, 149, 149, 10, 10);
    EXPECT_FALSE(screenAreaKept(watch));
    // Leaves no mark behind for the tests that follow.
    presentDrawnScreen(screen, 0);
    SDL_FreeSurface(other);
}

namespace {
// At file scope because the audit takes a plain function, which can't carry a pointer to a test's
// local.
std::vector<std::pair<int, int>> strays;  // what the audit reported, (x, y)
void noteStray(int x, int y) { strays.push_back({x, y}); }
}  // namespace

// Pixels are set straight on the window and marked separately, so the two can disagree. In the
// case one pixel short, columns 100 to 109 are drawn but only 100 to 108 marked, and column 109 is
// the stray.
TEST(ScreenUpdates, TheAuditCatchesAPixelDrawnOutsideWhatIsPresented) {
    struct AuditCase {
        const char* name;
        Mark drawn;                // pixels set on the window
        std::vector<Mark> marked;  // what the drawing marked
        bool stray;
    };
    const AuditCase cases[] = {
        {"marked where drawn", {100, 100, 10, 10}, {{100, 100, 10, 10}}, false},
        {"not marked at all", {100, 100, 10, 10}, {}, true},
        {"marked one pixel short", {100, 100, 10, 10}, {{100, 100, 9, 10}}, true},
        {"a mark elsewhere", {300, 300, 4, 4}, {{0, 0, 50, 50}}, true},
        {"two marks that cover it between them", {200, 200, 20, 4}, {{200, 200, 10, 4}, {210, 200, 10, 4}}, false},
    };
    SDL_Surface* screen = testScreen();
    // Clears earlier marks before the callback is set, so strays of other tests aren't counted
    // here.
    presentDrawnScreen(screen, 0);
    setPresentAudit(noteStray);
    // Goes up by one per case. Several cases fill the same box, and with an unchanged colour the
    // later fills would alter no pixel.
    Uint32 colour = 0x123456;
    for (const AuditCase& c : cases) {
        SCOPED_TRACE(c.name);
        strays.clear();
        SDL_Rect box{static_cast<Sint16>(c.drawn.x), static_cast<Sint16>(c.drawn.y), static_cast<Uint16>(c.drawn.w),
                     static_cast<Uint16>(c.drawn.h)};
        SDL_FillRect(screen, &box, colour++);
        for (const Mark& m : c.marked) markScreenDrawn(screen, m.x, m.y, m.w, m.h);
        presentDrawnScreen(screen, 0);
        EXPECT_EQ(!strays.empty(), c.stray);
        // Nothing was drawn since the last present, so the count must stay at one for a stray and
        // at zero otherwise.
        presentDrawnScreen(screen, 0);
        EXPECT_EQ(strays.size(), c.stray ? 1u : 0u) << "a stray pixel is reported once";
    }
    auditPresentsInTest();
}
