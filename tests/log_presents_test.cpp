// Holding the logs' presents changes when the screen is shown, never what is drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/game_state.h"
#include "core/text_log.h"
#include "tests/present_record.h"
#include "tests/test_support.h"

namespace {

std::vector<uint32_t> screenPixels() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < testScreen()->h; y++)
        for (int x = 0; x < testScreen()->w; x++) pixels.push_back(rgbAt(testScreen(), x, y));
    return pixels;
}

struct Outcome {
    std::vector<uint32_t> screen;
    std::vector<char> debugLines, messageLines;
};

// A few messages and debug lines from a fresh start, with or without the
// presents held around them, with the debug console open or not.
Outcome logABurst(bool held, bool consoleShown) {
    resetGame();
    initDebugConsole(&game.debugConsole, testFonts(), testScreen(), 0);
    initMessageLog(&game.messageLog, testFonts(), testScreen());
    SDL_FillRect(testScreen(), nullptr, 0x336699);
    if (consoleShown) showDebugConsole();
    if (held) holdLogPresents();
    logMessage("Planet detected at lane: 2");
    logDebug("a note");
    logMessage("Planet detected at lane: 5");
    if (held) releaseLogPresents();
    logMessage("after the burst");
    hideDebugConsole();
    Outcome outcome{screenPixels(), {}, {}};
    const auto* debug = reinterpret_cast<const char*>(game.debugConsole.lines);
    const auto* messages = reinterpret_cast<const char*>(game.messageLog.lines);
    outcome.debugLines.assign(debug, debug + sizeof game.debugConsole.lines);
    outcome.messageLines.assign(messages, messages + sizeof game.messageLog.lines);
    return outcome;
}

}  // namespace

TEST(LogPresents, HeldLinesAreStoredAndDrawnAsEver) {
    for (bool consoleShown : {false, true}) {
        SCOPED_TRACE(consoleShown ? "debug console shown" : "bottom strip only");
        const Outcome plain = logABurst(false, consoleShown);
        const Outcome held = logABurst(true, consoleShown);
        EXPECT_TRUE(held.screen == plain.screen);
        EXPECT_TRUE(held.debugLines == plain.debugLines);
        EXPECT_TRUE(held.messageLines == plain.messageLines);
    }
}

// Steps: H hold, R release, D drop, M a message line, C a debug line into the shown
// console; `presents` is the count of presents made so far after each step.
struct HoldCase {
    const char* name;
    const char* steps;
    const char* presents;
};
const HoldCase kHoldCases[] = {
    {"nothing held presents every line", "MCM", "123"},
    {"a held burst shows once, at the release", "HMCMR", "00001"},
    {"a release with nothing drawn presents nothing", "HR", "00"},
    {"an inner release waits for the outer one", "HHMRMR", "000001"},
    {"a drop ends the hold unpresented", "HMMDM", "00001"},
    {"an inner drop leaves the outer hold owing", "HHMDR", "00001"},
    {"a release too many is no hold at all", "RM", "01"},
};

TEST(LogPresents, HeldPresentsWaitForTheLastReleaseAndComeOnce) {
    for (const HoldCase& c : kHoldCases) {
        SCOPED_TRACE(c.name);
        resetGame();
        initDebugConsole(&game.debugConsole, testFonts(), testScreen(), 0);
        initMessageLog(&game.messageLog, testFonts(), testScreen());
        PresentRecord record;
        int presents = 0;
        for (int i = 0; c.steps[i]; i++) {
            switch (c.steps[i]) {
            case 'H': holdLogPresents(); break;
            case 'R': releaseLogPresents(); break;
            case 'D': dropHeldPresents(); break;
            case 'M': logMessage("Planet detected at lane: 3"); break;
            case 'C':
                // Shown only for its own line: the strip echoes its lines into the debug console.
                showDebugConsole();
                logDebug("a note");
                hideDebugConsole();
                break;
            }
            presents += record.takePresents();
            EXPECT_EQ(presents, c.presents[i] - '0') << "after step " << i << " (" << c.steps[i] << ")";
        }
    }
}
