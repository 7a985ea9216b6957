/*
 * Checks the debug console and the message log, two rings of text lines in the global `game`, from
 * the stored lines through to the pixels on the window. Each test starts with both rings empty and
 * the window painted red, logs some lines, then compares slots, walked lines or screen areas. The
 * two logs are not independent: drawing the message strip writes the lines it walks into the debug
 * console. Several tests therefore initialise the console again just before the draw they measure.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/text_log.h"
#include "tests/test_support.h"
#include "ui/bfont.h"
#include "ui/font_set.h"
#include "ui/screen_updates.h"

namespace {

// A pixel still of this colour was not drawn on. It serves both as a raw fill value and as a
// result of rgbAt, which agree because the window keeps red in bits 16 to 23.
constexpr uint32_t kRed = 0xFF0000;

std::vector<std::string> shownLines(const TextLog& log, int scroll, int maxLines) {
    // Room for the whole ring, so a maxLines beyond it, such as 5000, still yields no more indices
    // than fit.
    int shown[kLogLines];
    const int count = walkFromNewest(&log, scroll, maxLines, shown);
    std::vector<std::string> lines;
    for (int n = 0; n < count; n++) lines.push_back(log.lines[shown[n]]);
    return lines;
}

// Reads the slots from 0 up to nextLine, oldest first. This holds just until the ring wraps: after
// 1001 lines nextLine is 1 and a single line would come back.
std::vector<std::string> ringLines(const TextLog& log) {
    std::vector<std::string> lines;
    for (int i = 0; i < log.nextLine; i++) lines.push_back(log.lines[i]);
    return lines;
}

void logNumbered(void (*log)(const char*), const char* prefix, int count) {
    for (int i = 0; i < count; i++) log((prefix + std::to_string(i)).c_str());
}

// Whether any pixel of the screen rows [top, bottom) between columns left and right is not red.
bool anyLit(int left, int right, int top, int bottom) {
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            if (rgbAt(testScreen(), x, y) != kRed) return true;
    return false;
}

// Whether any pixel there is neither red (the screen) nor black (a view's background).
bool textIn(int left, int right, int top, int bottom) {
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) {
            const uint32_t rgb = rgbAt(testScreen(), x, y);
            if (rgb != kRed && rgb != 0) return true;
        }
    return false;
}

class TextLogTest : public testing::Test {
protected:
    // resetGame comes first because it overwrites both logs, including their surfaces. The red
    // fill comes last, so that anything drawn before it is covered and the test sees its own
    // drawing alone.
    void SetUp() override {
        resetGame();
        initDebugConsole(&game.debugConsole, testFonts(), testScreen(), 0);
        initMessageLog(&game.messageLog, testFonts(), testScreen());
        SDL_FillRect(testScreen(), nullptr, kRed);
    }
    void TearDown() override {
        hideDebugConsole();
        collapseMessageLog();
    }
    // These references stay valid across resetGame, which assigns into the global object and does
    // not replace it.
    TextLog& debug = game.debugConsole;
    TextLog& messages = game.messageLog;
};

}  // namespace

TEST_F(TextLogTest, InitialisationEmptiesTheRingAndResetsTheScroll) {
    logDebug("old");
    scrollBack();
    // Set by hand to show that initialisation clears the ring and the scroll but leaves this field
    // alone.
    debug.visible = 1;
    initDebugConsole(&debug, testFonts(), testScreen(), 0);
    EXPECT_EQ(debug.nextLine, 0);
    EXPECT_EQ(debug.lines[0][0], 0);
    EXPECT_EQ(debug.visible, 1) << "visibility is the caller's";
    EXPECT_EQ(getConsoleScroll(), 0);
    ASSERT_NE(debug.consoleSurface, nullptr);
    EXPECT_EQ(debug.consoleSurface->w, 650);
    EXPECT_EQ(debug.consoleSurface->h, 500);
    EXPECT_EQ(debug.consoleSurface->format->BitsPerPixel, 16);
}

TEST_F(TextLogTest, RingWrapsAfterAThousandLinesAndStillShowsTheNewest) {
    logNumbered(logDebug, "line ", 1001);
    EXPECT_EQ(debug.nextLine, 1);
    EXPECT_STREQ(debug.lines[0], "line 1000");
    EXPECT_STREQ(debug.lines[1], "line 1");

    const auto newest = shownLines(debug, 0, kOverlayLines);
    ASSERT_EQ(newest.size(), 34u);
    EXPECT_EQ(newest[0], "line 1000");
    EXPECT_EQ(newest[1], "line 999");
    EXPECT_EQ(newest[33], "line 967");

    const auto oldest = shownLines(debug, kMaxConsoleScroll, kOverlayLines);
    ASSERT_EQ(oldest.size(), 34u);
    EXPECT_EQ(oldest[0], "line 34");
    EXPECT_EQ(oldest[33], "line 1");
    EXPECT_EQ(shownLines(debug, 0, 5000).size(), 1000u) << "a full ring lists each line once";
}

TEST_F(TextLogTest, ScrollStopsAt966BackAndAtZero) {
    // 1200 calls overshoot the limit in both directions. The single step forward in between shows
    // that surplus calls are not saved up: it leads straight to 965.
    for (int i = 0; i < 1200; i++) scrollBack();
    EXPECT_EQ(getConsoleScroll(), 966);
    scrollForward();
    EXPECT_EQ(getConsoleScroll(), 965);
    for (int i = 0; i < 1200; i++) scrollForward();
    EXPECT_EQ(getConsoleScroll(), 0);
}

TEST_F(TextLogTest, WalkStartsScrollLinesBackAndStopsAtTheFirstEmptyLine) {
    logNumbered(logDebug, "line ", 10);
    for (int i = 0; i < 5; i++) scrollBack();
    EXPECT_EQ(shownLines(debug, getConsoleScroll(), kOverlayLines),
              (std::vector<std::string>{"line 4", "line 3", "line 2", "line 1", "line 0"}));
    EXPECT_EQ(shownLines(debug, 0, kStripLines).size(), 7u);

    initDebugConsole(&debug, testFonts(), testScreen(), 0);
    // The empty text takes slot 2 between "b" and "c" and ends a walk just as an unused slot does.
    // A scroll of 3 starts at slot 1 and gives "b", "a"; a scroll of 10 goes back past slot 0 to
    // slot 994, which was never written.
    for (const char* text : {"a", "b", "", "c", "d"}) logDebug(text);
    struct WalkCase { const char* name; int scroll; std::vector<std::string> want; };
    const WalkCase cases[] = {
        {"newest down to the empty line", 0, {"d", "c"}},
        {"starting on the empty line", 2, {}},
        {"scrolled past it", 3, {"b", "a"}},
        {"scrolled into the never-used lines", 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownLines(debug, c.scroll, kOverlayLines), c.want);
    }
}

TEST_F(TextLogTest, LongTextIsCutAtItsLine) {
    // Fills slots 0 to 998, so the long text goes into the last slot, where an overrun would leave
    // the array of lines. A slot keeps 99 characters and the terminating zero.
    logNumbered(logDebug, "", 999);
    const std::string longText(150, 'x');
    logDebug(longText.c_str());
    EXPECT_EQ(std::string(debug.lines[999]), std::string(99, 'x'));
    EXPECT_EQ(debug.nextLine, 0);
    // Has to be checked before the logMessage call below, whose strip echoes into the debug
    // console and so writes over slot 0.
    EXPECT_STREQ(debug.lines[0], "0");
    logMessage(longText.c_str());
    EXPECT_EQ(std::string(messages.lines[0]), std::string(99, 'x'));
    EXPECT_EQ(messages.lines[1][0], 0);
}

TEST_F(TextLogTest, BottomStripEchoesTheLinesItShowsIntoTheDebugConsole) {
    // Each logMessage redraws the strip, which echoes what it shows from the newest down: "a",
    // then "b", "a", then "c", "b", "a".
    for (const char* text : {"a", "b", "c"}) logMessage(text);
    EXPECT_EQ(ringLines(debug), (std::vector<std::string>{"a", "b", "a", "c", "b", "a"}));

    logNumbered(logMessage, "m", 10);
    // Empties the console so that it holds the echo of the next draw alone. Thirteen messages are
    // in the log by now, but the strip walks seven, "m9" to "m3".
    initDebugConsole(&debug, testFonts(), testScreen(), 0);
    drawMessageLog();
    EXPECT_EQ(ringLines(debug), (std::vector<std::string>{"m9", "m8", "m7", "m6", "m5", "m4", "m3"}));

    initDebugConsole(&debug, testFonts(), testScreen(), 0);
    expandMessageLog();
    drawMessageLog();
    EXPECT_EQ(debug.nextLine, 0) << "the expanded overlay echoes nothing";
}

TEST_F(TextLogTest, OverlaysAndStripCoverTheirPlaces) {
    struct PlaceCase { const char* name; void (*draw)(); int left, top, right, bottom; };
    // Right and bottom are the first column and row outside. The overlays are 650 by 500 at (75,
    // 50), which gives 725 and 550; the strip is 790 by 80 at (5, 515), which gives 795 and 595.
    const PlaceCase cases[] = {
        {"debug console", [] { drawDebugConsole(); }, 75, 50, 725, 550},
        {"message overlay", [] { expandMessageLog(); drawMessageLog(); }, 75, 50, 725, 550},
        {"bottom strip", [] { collapseMessageLog(); drawMessageLog(); }, 5, 515, 795, 595},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_FillRect(testScreen(), nullptr, kRed);
        c.draw();
        // Away from the frame and with nothing logged, the inside is plain black.
        EXPECT_EQ(rgbAt(testScreen(), c.left + 12, c.top + 12), 0u);
        EXPECT_EQ(rgbAt(testScreen(), (c.left + c.right) / 2, (c.top + c.bottom) / 2), 0u);
        EXPECT_EQ(rgbAt(testScreen(), c.right - 13, c.bottom - 13), 0u);
        // These four pixels touch the rectangle from outside, one per side, so a place that is off
        // by one pixel outwards shows up.
        EXPECT_EQ(rgbAt(testScreen(), c.left - 1, c.top), kRed);
        EXPECT_EQ(rgbAt(testScreen(), c.right, c.top), kRed);
        EXPECT_EQ(rgbAt(testScreen(), c.left, c.top - 1), kRed);
        EXPECT_EQ(rgbAt(testScreen(), c.left, c.bottom), kRed);
    }
}

// The 16-bit console reaches the 32-bit screen as classic SDL 1.2 blits it, each
// channel shifted up with zeros below, on every library. The SDL2-backed ones
// fill the low bits with the high ones instead: where their own blit differs, it
// is by less than one step of the console's colours, which no player can see.
TEST_F(TextLogTest, DebugConsoleReachesTheScreenAsSdlWouldBlitIt) {
    // Forty lines are more than the 34 the console shows, so its text area is filled.
    for (int i = 0; i < 40; i++) logDebug(("Line " + std::to_string(i) + " of the console, with some text").c_str());
    showDebugConsole();
    drawDebugConsole();
    SDL_Surface* screen = testScreen();
    SDL_Surface* console = debug.consoleSurface;
    ASSERT_EQ(console->format->BitsPerPixel, 16);
    // The console's own surface, blitted by this SDL onto a red copy of the screen.
    SDL_Surface* blitted = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, 32, screen->format->Rmask,
                                                screen->format->Gmask, screen->format->Bmask, 0);
    SDL_FillRect(blitted, nullptr, kRed);
    SDL_Rect place{75, 50, 0, 0};
    SDL_BlitSurface(console, nullptr, blitted, &place);
    int differing = 0, unlikeThisSdl = 0, visiblyUnlike = 0;
    for (int y = 0; y < screen->h; y++) {
        for (int x = 0; x < screen->w; x++) {
            const bool inside = x >= 75 && y >= 50 && x < 75 + console->w && y < 50 + console->h;
            Uint32 want = kRed;
            if (inside) {
                const Uint8* row = static_cast<const Uint8*>(console->pixels) + (y - 50) * console->pitch;
                const Uint32 pixel = reinterpret_cast<const Uint16*>(row)[x - 75];
                // Moves the 5, 6 and 5 bits of a 16-bit pixel to the top of their 8-bit channels.
                // White, 0xFFFF, becomes 0xF8FCF8; filling the low bits as well would give
                // 0xFFFFFF, which is 7, 3 and 7 higher and so within the limits below.
                want = ((pixel & 0xF800) << 8) | ((pixel & 0x07E0) << 5) | ((pixel & 0x001F) << 3);
            }
            differing += rgbAt(screen, x, y) != want;
            const Uint32 sdl = rgbAt(blitted, x, y);
            // The differences below are unsigned: a channel darker than wanted wraps to a huge
            // number and counts as visible, so the tolerance covers brighter values alone.
            unlikeThisSdl += sdl != want;
            // Within a step of the console: 8 levels of red and blue, 4 of green.
            visiblyUnlike += (sdl >> 16) - (want >> 16) >= 8 || ((sdl >> 8) & 0xFF) - ((want >> 8) & 0xFF) >= 4 ||
                             (sdl & 0xFF) - (want & 0xFF) >= 8;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(visiblyUnlike, 0);
    // SDL 1.2 libraries that run on top of SDL2 report patch levels from 50 up, so the exact match
    // is asked of the classic ones.
    if (SDL_Linked_Version()->patch < 50) {
        EXPECT_EQ(unlikeThisSdl, 0) << "classic SDL 1.2 blits it so";
    }
    // Two blank consoles would match as well, so this makes sure there was text to compare.
    EXPECT_TRUE(textIn(85, 715, 60, 540));
    SDL_FreeSurface(blitted);
}

TEST_F(TextLogTest, DebugConsoleDrawsOnlyWhileShownWithTheNewestLineAtTheBottom) {
    logDebug("MMMMMMMM");
    EXPECT_FALSE(anyLit(0, 800, 0, 600)) << "hidden: nothing drawn";

    showDebugConsole();
    logDebug("MMMMMMMM");  // two lines now, drawn by the log call itself
    const int height = testFonts()->heights[Font12White];
    // The top of the newest line, whose bottom is at row 490 of the console, 540 on the screen.
    // With a font height of 14 it would cover rows 526 to 539, and the line before it 512 to 525.
    const int baseline = 50 + 490 - height;
    EXPECT_TRUE(textIn(85, 200, baseline, baseline + height));
    EXPECT_TRUE(textIn(85, 200, baseline - height, baseline));
    EXPECT_FALSE(textIn(85, 715, 60, baseline - height));

    // Skips the newest line, so the older one moves down into the bottom row and the row above it
    // must be empty.
    scrollBack();
    drawDebugConsole();
    EXPECT_TRUE(textIn(85, 200, baseline, baseline + height));
    EXPECT_FALSE(textIn(85, 715, 60, baseline)) << "scrolled back by one, only the older line is left";

    hideDebugConsole();
    SDL_FillRect(testScreen(), nullptr, kRed);
    logDebug("MMMMMMMM");
    EXPECT_FALSE(anyLit(0, 800, 0, 600)) << "hiding does not draw either";
}

TEST_F(TextLogTest, StripListsTheNewestMessagesUpwardFromItsBottom) {
    logNumbered(logMessage, "MMMMMMMM ", 9);
    const int lineStep = testFonts()->heights[Font12White];
    // The bottom line is placed by the height of the 10 font, while the step up to the next line
    // is the height of the 12 font.
    const int firstTop = 515 + 80 - testFonts()->heights[Font10White];
    EXPECT_TRUE(textIn(5, 200, firstTop, 595));
    EXPECT_TRUE(textIn(5, 200, firstTop - lineStep, firstTop));
    EXPECT_FALSE(textIn(200, 795, 515, 595)) << "short lines stay at the left";
    EXPECT_FALSE(anyLit(0, 800, 0, 515)) << "nothing above the strip";
    // Starts beyond the searched columns, so a strip without text fails the upper limit below. The
    // strip begins at column 5, and up to three empty columns before the first letter are
    // accepted.
    int leftmost = 800;
    for (int y = 515; y < 595; y++)
        for (int x = 0; x < 200; x++)
            if (textIn(x, x + 1, y, y + 1) && x < leftmost) leftmost = x;
    EXPECT_GE(leftmost, 5);
    EXPECT_LE(leftmost, 8);
}

namespace {

// At file scope because the plain functions passed to beginLoadingPresents cannot capture a test's
// locals. The test sets both variables before it starts.
int loadingEventReads = 0;  // calls of the loading event check, counted by the test below
void countEventRead() { loadingEventReads++; }
Uint32 loadingNowMs = 0;  // the loading clock of the test below
Uint32 testLoadingClock() { return loadingNowMs; }

}  // namespace

TEST_F(TextLogTest, WhileLoadingLinesAreKeptAtOnceButPresentedAtMostEvery50Ms) {
    showDebugConsole();
    loadingEventReads = 0;
    loadingNowMs = 0xFFFFFFFFu - 20;  // the clock wraps to 0 on the way
    // Loading mode would outlast this test if endLoadingPresents were not reached, so the checks
    // in between are EXPECTs, which carry on after a failure.
    beginLoadingPresents(countEventRead, testLoadingClock);
    logDebug("MMMMMMMM");
    EXPECT_EQ(loadingEventReads, 1) << "the first line is presented at once";
    EXPECT_TRUE(anyLit(75, 725, 50, 550));

    // Lines logged within 50 ms of that present are kept, however many, but wait.
    SDL_FillRect(testScreen(), nullptr, kRed);
    // The clock goes from 0xFFFFFFEB past zero to 28. Unsigned subtraction still gives 49 ms,
    // whereas comparing the two times directly would put the present in the future.
    loadingNowMs += 49;
    logNumbered(logDebug, "line ", 3000);
    keepLoadingResponsive();
    // Adding kLogLines before the remainder keeps the index from going negative when nextLine is
    // 0. Here 3001 lines leave nextLine at 1, so the newest is in slot 0.
    EXPECT_EQ(std::string(debug.lines[(debug.nextLine + kLogLines - 1) % kLogLines]), "line 2999");
    EXPECT_EQ(loadingEventReads, 1);
    EXPECT_FALSE(anyLit(0, 800, 0, 600)) << "kept, not yet presented";

    // At 50 ms the next call reads the events, then presents the waiting lines.
    loadingNowMs += 1;
    keepLoadingResponsive();
    EXPECT_EQ(loadingEventReads, 2);
    EXPECT_TRUE(anyLit(75, 725, 50, 550));

    // With no line waiting the events are still read every 50 ms, and nothing is drawn.
    SDL_FillRect(testScreen(), nullptr, kRed);
    loadingNowMs += 50;
    keepLoadingResponsive();
    EXPECT_EQ(loadingEventReads, 3);
    EXPECT_FALSE(anyLit(0, 800, 0, 600));

    // A line logged 50 ms or more after the last present shows at once.
    loadingNowMs += 80;
    logDebug("MMMMMMMM");
    EXPECT_EQ(loadingEventReads, 4);
    EXPECT_TRUE(anyLit(75, 725, 50, 550));

    // After loading every line is drawn by the log call again.
    endLoadingPresents();
    SDL_FillRect(testScreen(), nullptr, kRed);
    logDebug("MMMMMMMM");
    EXPECT_TRUE(anyLit(75, 725, 50, 550));
    // Far more than 50 ms pass, so an unchanged count shows that the interval no longer matters
    // once loading has ended.
    loadingNowMs += 1000;
    keepLoadingResponsive();
    EXPECT_EQ(loadingEventReads, 4) << "no event check outside loading";
}

namespace {
std::vector<int> stripLineTops;  // y of every text printed on the strip's surface
// Tells the strip from other targets by its size, 790 by 80, so text printed on the console's own
// surface is not counted.
void watchStrip(SDL_Surface* target, BFont*, int, int y, const char*) {
    if (target->w == 790 && target->h == 80) stripLineTops.push_back(y);
}
}  // namespace

TEST_F(TextLogTest, StripLeavesOutALineThatWouldStartAboveItsTopEdge) {
    logNumbered(logMessage, "m", 7);
    const int step = testFonts()->heights[Font12White];
    std::vector<int> wanted;
    // Works out the tops from the bottom upward. If the two heights were 12 and 14, they would be
    // 68, 54, 40, 26 and 12; the next, -2, is above the edge and is left out, though its line is
    // still echoed.
    for (int y = 80 - testFonts()->heights[Font10White]; y >= 0 && wanted.size() < 7; y -= step) wanted.push_back(y);
    stripLineTops.clear();
    SetPrintWatcher(watchStrip);
    initDebugConsole(&debug, testFonts(), testScreen(), 0);
    drawMessageLog();
    SetPrintWatcher(nullptr);
    EXPECT_EQ(stripLineTops, wanted);
    EXPECT_EQ(debug.nextLine, 7) << "every line walked is still echoed";
}

TEST_F(TextLogTest, AnOverlayDrawnAgainShowsTheLinesAsTheyAreNow) {
    // More lines than an overlay shows, so scrolling by one changes each row. Both overlays follow
    // the same scroll, which is why the loop can use scrollBack for either.
    logNumbered(logDebug, "debug line ", 40);
    logNumbered(logMessage, "message line ", 40);
    struct Case {
        const char* name;
        void (*show)();
        void (*draw)();
        TextLog* log;
    };
    const Case kCases[] = {
        {"debug console", showDebugConsole, drawDebugConsole, &game.debugConsole},
        {"message log overlay", expandMessageLog, drawMessageLog, &game.messageLog},
    };
    auto screenRows = [] {
        std::vector<uint32_t> pixels;
        for (int y = 50; y < 550; y++)
            for (int x = 75; x < 725; x++) pixels.push_back(rgbAt(testScreen(), x, y));
        return pixels;
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Puts both overlays away so that the case's own is the one showing. The scroll is back at
        // zero by the end of each round.
        hideDebugConsole();
        collapseMessageLog();
        c.show();
        c.draw();
        const std::vector<uint32_t> first = screenRows();
        scrollBack();
        c.draw();
        EXPECT_NE(screenRows(), first) << "scrolled back";
        scrollForward();
        c.draw();
        EXPECT_EQ(screenRows(), first) << "scrolled forward again";
        TextLog* log = c.log;
        const int newest = (log->nextLine + kLogLines - 1) % kLogLines;
        // Written straight into the slot, with no log call and no change of nextLine, so the
        // overlay has to notice the text itself.
        snprintf(log->lines[newest], kLogLineLength, "%s", "a line written over in place");
        c.draw();
        EXPECT_NE(screenRows(), first) << "the newest line changed";
        // The lines are unchanged since the last draw, so an overlay that skipped drawing for that
        // reason would leave the window red.
        SDL_FillRect(testScreen(), nullptr, kRed);
        markScreenDrawn(testScreen());  // as every drawing on the window marks itself
        c.draw();
        EXPECT_FALSE(anyLit(0, 75, 0, 600)) << "nothing beside the overlay";
        EXPECT_TRUE(textIn(85, 715, 60, 540)) << "drawn again over a repainted screen";
    }
}
