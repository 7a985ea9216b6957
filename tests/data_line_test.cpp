// readDataLine and readInt against plain readings of what they stand for, on
// the lines that test their edges: cut lines, line ends, zero bytes, lines
// across the reader's blocks, numbers of every length; and the bounds and
// encodings the reader refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "tests/test_support.h"

namespace {

// The data lines of `contents` as the format defines them: a line ends at a
// newline, a carriage return or the pair of them; its first 999 bytes are kept
// and the rest dropped.
std::vector<std::string> linesByTheFormat(const std::string& contents) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < contents.size();) {
        const size_t lineEnd = contents.find_first_of("\r\n", at);
        const size_t end = lineEnd == std::string::npos ? contents.size() : lineEnd;
        std::string line = contents.substr(at, std::min(end - at, static_cast<size_t>(kMaxLineLength)));
        at = end + 1;
        if (end < contents.size() && contents[end] == '\r' && at < contents.size() && contents[at] == '\n') at++;
        if (line.empty() || line[0] != '#') lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> linesByReader(const char* path, bool* read) {
    std::vector<std::string> lines;
    DataFile* file = openDataFile(path, kMaxStarMapBytes);
    if (!file) {
        *read = false;
        return lines;
    }
    char line[kMaxLineLength + 1];
    while (readDataLine(file, line)) lines.push_back(line);
    *read = closeDataFile(file);
    return lines;
}

std::string repeated(char c, size_t count) { return std::string(count, c); }

// Text saved as UTF-16 by an editor: every character in two bytes.
std::string utf16(const std::string& text, bool bigEndian, bool marked) {
    std::string out = marked ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : text) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

// Text saved as UTF-32: every character in four bytes.
std::string utf32(const std::string& text, bool bigEndian, bool marked) {
    std::string out = marked ? (bigEndian ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4)) : "";
    for (char c : text) out += bigEndian ? std::string(3, '\0') + c : c + std::string(3, '\0');
    return out;
}

}  // namespace

TEST(DataLine, ReadsTheLinesTheFormatDefines) {
    std::string mixed;  // many lines of every kind, so that they cross the edges of the reader's blocks
    for (int i = 0; i < 30000; i++) {
        mixed += std::to_string(i * 7919 % 1000);
        mixed += i % 7 == 0 ? "\r\n" : "\n";
        if (i % 97 == 0) mixed += repeated('x', 990 + i % 20) + "\n";
        if (i % 131 == 0) mixed += "# comment\n\n";
        if (i % 173 == 0) mixed += "old\rMac\r";
        if (i % 1009 == 0) mixed += repeated('y', 70000 + i) + "\n";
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
        {"carriage returns alone", "1\r2\r\r# note\r3"},
        {"a carriage return at the cut", repeated('a', 999) + "\r\n" + repeated('b', 1200) + "\r\nc\r"},
        {"998, 999, 1000 and 2500 characters", repeated('a', 998) + "\n" + repeated('b', 999) + "\n" +
                                                   repeated('c', 1000) + "\n" + repeated('d', 2500) + "\nend\n"},
        {"998 and 999 characters before a carriage return", repeated('a', 998) + "\r\n" + repeated('b', 999) +
                                                                "\r\nend\n"},
        {"a cut line ending the file", repeated('e', 1500)},
        {"a long comment", "#" + repeated('f', 1500) + "\nafter\n"},
        {"a cut line whose rest starts with #", repeated('g', 999) + "#rest\nnext\n"},
        {"a line of a megabyte", repeated('j', 1 << 20) + "\nafter\n"},
        {"thousands of mixed lines", mixed},
    };
    ScratchDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("lines.txt", c.contents);
        bool read = false;
        EXPECT_EQ(linesByReader("lines.txt", &read), linesByTheFormat(c.contents));
        EXPECT_TRUE(read) << dataFileRefusal();
    }
}

// A text file holds no zero byte: the reader hands back the lines before it
// and refuses the file at the line that holds one, a comment too, wherever it
// stands, past the 999 bytes kept as well.
TEST(DataLine, AZeroByteRefusesTheFileAtItsLine) {
    struct Case { const char* name; std::string contents; std::vector<std::string> before; const char* fault; };
    const Case cases[] = {
        {"first byte", std::string("\0# comment\n1\n", 13), {}, "line 1: expected a line of text, found \"\\x00# comment\""},
        {"inside a line", std::string("1\r\nab\0cd\n", 10), {"1"}, "line 2: expected a line of text, found \"ab\\x00cd\""},
        {"in a comment", std::string("1\n#\0\n", 6), {"1"}, "line 2: expected a line of text, found \"#\\x00\""},
        {"past the kept bytes", "1\n" + repeated('h', 1000) + std::string(1, '\0') + "\nz\n", {"1"},
         "line 2: expected a line of text, found \"hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh\"..."},
    };
    ScratchDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("nul.txt", c.contents);
        bool read = true;
        EXPECT_EQ(linesByReader("nul.txt", &read), c.before);
        EXPECT_FALSE(read);
        EXPECT_EQ(std::string(dataFault()), std::string("nul.txt ") + c.fault);
    }
}

TEST(DataLine, CountsTheBytesReadAgainstTheBoundAndRefusesUtf16AndUtf32) {
    ScratchDir folder;
    const std::string save = "Explorer\nNova\n120\n";
    folder.write("ascii.txt", save);
    folder.write("utf-16le.txt", utf16(save, false, true));
    folder.write("utf-16be.txt", utf16(save, true, true));
    folder.write("utf-16le unmarked.txt", utf16(save, false, false));
    folder.write("utf-16be unmarked.txt", utf16(save, true, false));
    folder.write("utf-32le.txt", utf32(save, false, true));
    folder.write("utf-32be.txt", utf32(save, true, true));
    folder.write("utf-32le unmarked.txt", utf32(save, false, false));
    folder.write("utf-32be unmarked.txt", utf32(save, true, false));
    folder.write("a zero byte.txt", std::string("12\0\n34\n", 7));
    folder.write("zeros.txt", std::string(64, '\0'));
    struct Case { const char* name; const char* path; long maxBytes; const char* refusal; };
    const Case cases[] = {
        {"plain text", "ascii.txt", 100, nullptr},
        {"exactly at its bound", "ascii.txt", static_cast<long>(save.size()), nullptr},
        {"UTF-16, little-endian mark", "utf-16le.txt", 100, "is UTF-16; save it as UTF-8 or ASCII"},
        {"UTF-16, big-endian mark", "utf-16be.txt", 100, "is UTF-16; save it as UTF-8 or ASCII"},
        {"UTF-16 little-endian, no mark", "utf-16le unmarked.txt", 100, "is UTF-16; save it as UTF-8 or ASCII"},
        {"UTF-16 big-endian, no mark", "utf-16be unmarked.txt", 100, "is UTF-16; save it as UTF-8 or ASCII"},
        {"a zero byte is not UTF-16", "a zero byte.txt", 100, "holds a line that does not fit its format"},
        {"nothing but zero bytes is not UTF-16 nor UTF-32", "zeros.txt", 100, "holds a line that does not fit its format"},
        {"UTF-32, little-endian mark", "utf-32le.txt", 100, "is UTF-32; save it as UTF-8 or ASCII"},
        {"UTF-32, big-endian mark", "utf-32be.txt", 100, "is UTF-32; save it as UTF-8 or ASCII"},
        {"UTF-32 little-endian, no mark", "utf-32le unmarked.txt", 100, "is UTF-32; save it as UTF-8 or ASCII"},
        {"UTF-32 big-endian, no mark", "utf-32be unmarked.txt", 100, "is UTF-32; save it as UTF-8 or ASCII"},
        // Its size reads 0, and it holds a binary word for every page a process could map.
        {"a /proc file that never ends", "/proc/self/pagemap", 1 << 20, "holds a line that does not fit its format"},
        {"a /proc file under its bound", "/proc/self/stat", 1 << 20, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFile* file = openDataFile(c.path, c.maxBytes);
        bool read = file != nullptr;
        if (file) {
            char line[kMaxLineLength + 1];
            while (readDataLine(file, line)) {
            }
            read = closeDataFile(file);
        }
        EXPECT_EQ(read, c.refusal == nullptr) << dataFileRefusal();
        if (c.refusal) {
            EXPECT_STREQ(dataFileRefusal(), c.refusal);
        }

        std::vector<uint8_t> bytes;  // the whole-file reader counts alike, and reads any bytes
        const bool binary = readDataFileBytes(c.path, c.maxBytes, &bytes);
        const bool overBound = c.refusal && (strstr(c.refusal, "larger") || strstr(c.name, "never ends"));
        EXPECT_EQ(binary, !overBound) << dataFileRefusal();
        EXPECT_EQ(bytes.empty(), overBound);
    }
}

// Lines written to a file while it is read are not read: it is read as it was
// when opened, and so is not refused for growing.
TEST(DataLine, AFileIsReadUpToTheSizeItHadWhenOpened) {
    ScratchDir folder;
    folder.write("growing.txt", "1\n2\n");
    DataFile* file = openDataFile("growing.txt", 100);
    ASSERT_NE(file, nullptr);
    FILE* writer = fopen("growing.txt", "a");
    ASSERT_NE(writer, nullptr);
    fputs(std::string(200, 'x').c_str(), writer);
    fclose(writer);
    std::vector<std::string> lines;
    char line[kMaxLineLength + 1];
    while (readDataLine(file, line)) lines.push_back(line);
    EXPECT_TRUE(closeDataFile(file)) << dataFileRefusal();
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "2"}));
}

TEST(DataLine, ARefusalSaysWhatTheSystemSaid) {
    ScratchDir folder;
    folder.write("here.txt", "1\n");
    EXPECT_EQ(openDataFile("here.txt/inside.txt", 100), nullptr);
    EXPECT_STREQ(dataFileRefusal(), "cannot be opened: Not a directory");
    EXPECT_FALSE(probeDataFile("absent.txt", 100));
    EXPECT_STREQ(dataFileRefusal(), "cannot be opened: No such file or directory");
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
