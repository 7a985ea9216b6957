// readDataLine and readInt against the plain fgets and strtol readings they
// stand for, on the lines that test their edges: cut lines, line ends, zero
// bytes, lines across stdio's buffer, numbers of every length.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "tests/test_support.h"

namespace {

// The data lines of `file` as fgets hands them over, cut and cleaned as the game reads them.
std::vector<std::string> linesByFgets(FILE* file) {
    std::vector<std::string> lines;
    char line[kMaxLineLength + 1];
    while (fgets(line, sizeof line, file)) {
        size_t length = strlen(line);
        const bool complete = length > 0 && line[length - 1] == '\n';
        if (!complete && length == static_cast<size_t>(kMaxLineLength)) {
            int c;
            while ((c = fgetc(file)) != EOF && c != '\n') {
            }
        }
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
        if (line[0] != '#') lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> linesByReader(FILE* file) {
    std::vector<std::string> lines;
    char line[kMaxLineLength + 1];
    while (readDataLine(file, line)) lines.push_back(line);
    return lines;
}

std::string repeated(char c, size_t count) { return std::string(count, c); }

}  // namespace

TEST(DataLine, ReadsWhatFgetsReads) {
    std::string mixed;  // many lines of every kind, so they cross the edges of stdio's buffer
    for (int i = 0; i < 3000; i++) {
        mixed += std::to_string(i * 7919 % 1000);
        mixed += i % 7 == 0 ? "\r\n" : "\n";
        if (i % 97 == 0) mixed += repeated('x', 990 + i % 20) + "\n";
        if (i % 131 == 0) mixed += "# comment\n\n";
        if (i % 173 == 0) mixed += std::string("a\0b", 3) + "\n";
    }
    struct Case {
        const char* name;
        std::string contents;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"only line ends", "\n\n\r\n"},
        {"last line without its end", "one\ntwo"},
        {"runs of carriage returns", "a\r\r\nb\r\n\r"},
        {"998, 999, 1000 and 2500 characters", repeated('a', 998) + "\n" + repeated('b', 999) + "\n" +
                                                   repeated('c', 1000) + "\n" + repeated('d', 2500) + "\nend\n"},
        {"a cut line ending the file", repeated('e', 1500)},
        {"a long comment", "#" + repeated('f', 1500) + "\nafter\n"},
        {"a cut line whose rest starts with #", repeated('g', 999) + "#rest\nnext\n"},
        {"zero bytes", std::string("ab\0cd\n\0\nx\n", 10)},
        {"a zero byte in a full line", repeated('h', 500) + std::string(1, '\0') + repeated('i', 600) + "\nz\n"},
        {"thousands of mixed lines", mixed},
    };
    ScratchDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("lines.txt", c.contents);
        FILE* reference = fopen("lines.txt", "r");
        FILE* file = fopen("lines.txt", "r");
        ASSERT_TRUE(reference && file);
        EXPECT_EQ(linesByReader(file), linesByFgets(reference));
        fclose(reference);
        fclose(file);
    }
}

TEST(DataLine, PicksUpAfterCharactersReadOtherwise) {
    // A reader may take characters with stdio's own calls between two lines.
    ScratchDir folder;
    folder.write("lines.txt", "first\nxsecond\nthird\n");
    FILE* file = fopen("lines.txt", "r");
    ASSERT_NE(file, nullptr);
    char line[kMaxLineLength + 1];
    ASSERT_TRUE(readDataLine(file, line));
    EXPECT_STREQ(line, "first");
    EXPECT_EQ(fgetc(file), 'x');
    ASSERT_TRUE(readDataLine(file, line));
    EXPECT_STREQ(line, "second");
    ungetc('y', file);
    ASSERT_TRUE(readDataLine(file, line));
    EXPECT_STREQ(line, "ythird");
    EXPECT_FALSE(readDataLine(file, line));
    fclose(file);
}

TEST(DataNumbers, ReadsEveryIntegerAsStrtolDoes) {
    const char* const cases[] = {"7",          "-7",          "0",           "-0",          "007",
                                 "-0012",      "123456789",   "-123456789",  "999999999",   "1234567890",
                                 "2147483647", "2147483648",  "-2147483648", "-2147483649", "99999999999",
                                 "12ab",       "12 34",       "-",           "-x",          "+5",
                                 " 5",         "\t-5",        "--5",         "5.97",        ""};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const long wide = strtol(text, nullptr, 10);
        const int want = wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : static_cast<int>(wide);
        EXPECT_EQ(readInt(text), want);
    }
}
