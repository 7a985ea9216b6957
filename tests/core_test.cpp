/*
 * Checks the sine and cosine tables, the random generator and the data-file reader by what they
 * return. The generator keeps one shared state, so a test seeds it before relying on a sequence,
 * and a jump is checked against the same number of single draws. The reader is used in the order
 * open, read lines, close; a refused open gives null and leaves its reason in dataFileRefusal().
 * Files are written to a scratch folder and opened by relative name.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/data_file.h"
#include "core/game_state.h"
#include "core/main_loop.h"
#include "core/random.h"
#include "tests/test_support.h"

TEST(TrigTables, UseThreePointOneFourAndTheNudgedFirstCosine) {
    double sinTable[360], cosTable[360];
    buildTrigTables(sinTable, cosTable);
    // 90 degrees becomes 90 * 3.14 / 180 = 1.57, a little short of a right angle, so the sine is
    // about 0.9999997 instead of 1. Using a closer pi would change this entry and fail the exact
    // comparison.
    EXPECT_EQ(sinTable[90], sin(1.57));
    EXPECT_LT(sinTable[90], 1.0);
    EXPECT_EQ(cosTable[0], 0.999999999);
    EXPECT_EQ(cosTable[180], cos(3.14));
    EXPECT_EQ(sinTable[0], 0.0);
}

TEST(Random, IsTheSameSequenceForTheSameSeedAndReachesItsRange) {
    seedRandom(42);
    int first[5];
    for (int& value : first) value = drawRandom();
    seedRandom(42);
    for (int value : first) EXPECT_EQ(drawRandom(), value);
    // Each starts at the opposite end of the range so that draws pull it towards its goal. A draw
    // below 0 or above kRandomMax would also show, as the final values must match exactly.
    int highest = 0, lowest = kRandomMax;
    // Continues from the state seeded with 42, so the 200000 draws are the same in every run and
    // the outcome does not depend on luck.
    for (int i = 0; i < 200000; i++) {
        int value = drawRandom();
        highest = std::max(highest, value);
        lowest = std::min(lowest, value);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, kRandomMax);
}

TEST(Random, AJumpLeadsWhereThatManyDrawsLead) {
    struct JumpCase {
        const char* name;
        uint32_t seed;
        uint64_t steps;
    };
    // The counts differ in their binary digits: 4096 has a single bit set, while 262143 = 2^18 - 1
    // has all of its 18 bits set.
    const JumpCase kJumpCases[] = {
        {"no step", 7, 0},
        {"one step", 7, 1},
        {"an odd number", 12345, 1001},
        {"a power of two", 0xFFFFFFFFu, 4096},
        {"a whole terrain run", 4242, 262143},
    };
    for (const JumpCase& c : kJumpCases) {
        SCOPED_TRACE(c.name);
        seedRandom(c.seed);
        // Stays -1 when no step is taken; there is then no draw to compare, hence the guard on the
        // check below.
        int lastDraw = -1;
        for (uint64_t i = 0; i < c.steps; i++) lastDraw = drawRandom();
        const uint32_t reached = randomState();
        EXPECT_EQ(randomJump(c.steps).from(c.seed), reached);
        if (c.steps > 0) {
            EXPECT_EQ(randomDrawOf(reached), lastDraw) << "the state gives the draw that stepped to it";
        }
        // Two jumps one after the other are the jump of their sum.
        EXPECT_EQ(randomJump(3).from(randomJump(c.steps).from(c.seed)), randomJump(c.steps + 3).from(c.seed));
        // Takes the draw that follows the reached state, then replays the whole run from the first
        // seed to see that it arrives at the same draw.
        seedRandom(reached);
        const int next = drawRandom();
        seedRandom(c.seed);
        // The <= is meant: it makes one draw more than c.steps, which matches the jump of c.steps
        // + 1.
        for (uint64_t i = 0; i <= c.steps; i++) drawRandom();
        EXPECT_EQ(randomState(), randomJump(c.steps + 1).from(c.seed));
        EXPECT_EQ(randomDrawOf(randomState()), next) << "seeding with a reached state goes on from there";
    }
}

TEST(DataFile, SkipsCommentsKeepsEmptyLinesAndCutsLongOnes) {
    ScratchDir dir;
    std::string longLine(5000, 'x');
    // Six lines in the file give four reads: both lines starting with # are passed over, the empty
    // one counts as data, and the last needs no newline.
    dir.write("f.txt", "# comment\nfirst\r\n\n" + longLine + "\n#5\nlast");
    DataFile* file = openDataFile("f.txt", kMaxDataFileBytes);
    ASSERT_NE(file, nullptr);
    // One byte more than the longest line kept, for the terminating zero.
    char line[kMaxLineLength + 1];
    ASSERT_TRUE(readDataLine(file, line));
    EXPECT_STREQ(line, "first");
    ASSERT_TRUE(readDataLine(file, line));
    EXPECT_STREQ(line, "");
    ASSERT_TRUE(readDataLine(file, line));
    // The remaining bytes of the 5000 are dropped, not handed out as another line: the next read
    // gives "last".
    EXPECT_EQ(strlen(line), static_cast<size_t>(kMaxLineLength));
    ASSERT_TRUE(readDataLine(file, line));
    EXPECT_STREQ(line, "last");
    EXPECT_FALSE(readDataLine(file, line));
    EXPECT_TRUE(closeDataFile(file));
}

TEST(DataFile, OpensOnlyRegularFilesWithinTheirBoundAndSkipsAByteOrderMark) {
    ScratchDir dir;
    dir.write("plain.txt", "first\nsecond\n");
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit,
    // the f of "first" would become part of \xBF.
    dir.write("marked.txt", "\xEF\xBB\xBF" "first\nsecond\n");
    dir.write("mark only.txt", "\xEF\xBB\xBF");
    dir.write("half a mark.txt", "\xEF\xBB" "first\n");
    dir.write("folder/inside.txt", "");
    ASSERT_EQ(mkfifo("fifo.txt", 0600), 0);  // nobody ever writes it: opening must not wait
    struct Case { const char* name; const char* path; long maxBytes; const char* firstLine; const char* refusal; };
    // plain.txt holds 6 + 7 = 13 bytes, so a bound of 13 lets it through and 12 refuses it. A null
    // refusal means the file must open.
    const Case cases[] = {
        {"plain file", "plain.txt", 100, "first", nullptr},
        {"exactly at its bound", "plain.txt", 13, "first", nullptr},
        {"one byte over its bound", "plain.txt", 12, nullptr, "is larger than 12 bytes"},
        {"byte-order mark skipped", "marked.txt", 100, "first", nullptr},
        {"nothing but a byte-order mark", "mark only.txt", 100, "", nullptr},
        {"two bytes of a mark are data", "half a mark.txt", 100, "\xEF\xBB" "first", nullptr},
        {"missing", "absent.txt", 100, nullptr, "cannot be opened: No such file or directory"},
        {"a folder", "folder", 100, nullptr, "is not a regular file"},
        {"a FIFO", "fifo.txt", 100, nullptr, "is not a regular file"},
        {"a device that never ends", "/dev/zero", 100, nullptr, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFile* file = openDataFile(c.path, c.maxBytes);
        if (c.refusal) {
            EXPECT_EQ(file, nullptr);
            EXPECT_STREQ(dataFileRefusal(), c.refusal);
            // Reached with a file only when the expectation above has failed; it keeps that
            // failure from leaking the file as well.
            if (file) closeDataFile(file);
            continue;
        }
        ASSERT_NE(file, nullptr) << dataFileRefusal();
        char line[kMaxLineLength + 1];
        // An empty firstLine means that the file gives no line at all, not that it starts with an
        // empty one.
        if (c.firstLine[0] == '\0') {
            EXPECT_FALSE(readDataLine(file, line));
        } else {
            ASSERT_TRUE(readDataLine(file, line));
            EXPECT_STREQ(line, c.firstLine);
        }
        closeDataFile(file);
    }
}

TEST(DataFile, ReadsNumbersLikeAtoiWithoutOverflow) {
    struct Case { const char* text; int want; };
    // Reading stops at the first character that does not fit, so "5.97" gives 5, and no digits
    // give 0. Numbers too large for an int are held at its ends; the lowest is written as a
    // subtraction because 2147483648 itself does not fit an int.
    const Case cases[] = {{"42", 42}, {"  -7x", -7}, {"", 0}, {"abc", 0}, {"5.97", 5},
                          {"99999999999999", 2147483647}, {"-99999999999999", -2147483647 - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readInt(c.text), c.want);
    }
    EXPECT_DOUBLE_EQ(readDouble("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(readDouble("x"), 0.0);
}

TEST(DataFile, RefusesNamesThatLeaveTheirFolder) {
    struct Case { const char* name; bool safe; };
    // Spaces and digits are accepted, while either kind of slash, a colon, ".." and the empty name
    // are refused.
    const Case cases[] = {{"Explorer", true}, {"Ion Drive Mk2", true}, {"../etc/passwd", false},
                          {"/etc/passwd", false}, {"a\\b", false}, {"..", false}, {"", false},
                          {"C:evil", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSafeFileName(c.name), c.safe);
    }
}
