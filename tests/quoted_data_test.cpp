// quoteData: whatever bytes a data file holds, the quote prints as it reads.
#include <gtest/gtest.h>

#include <string>

#include "core/quoted_data.h"

// Each row pairs a raw text with the exact quote expected, so escapes, kept letters and the cut
// are compared byte for byte.
TEST(QuotedData, EscapesControlBytesAndBadUtf8AndCutsLongTexts) {
    struct Case { const char* name; std::string text; bool marks; std::string quoted; };
    // Sixty characters is the longest text that stays whole: the rows below add one or three more
    // letters and expect the same sixty followed by three dots.
    const std::string sixty(60, 'a');
    const Case cases[] = {
        {"plain words", "Black Hole", true, "\"Black Hole\""},
        {"empty", "", true, "\"\""},
        {"a terminal's escape sequences", "x\x1b]0;owned\x07\x1b[2J", true, "\"x\\x1b]0;owned\\x07\\x1b[2J\""},
        {"line ends, tab and delete", "a\r\n\t\x7f", true, "\"a\\x0d\\x0a\\x09\\x7f\""},
        {"quote marks and backslashes", "say \"hi\" \\ there", true, "\"say \\\"hi\\\" \\\\ there\""},
        {"without marks a quote mark stays", "say \"hi\" \\", false, "say \"hi\" \\\\"},
        {"UTF-8 letters stay", "Ærø 水 \xf0\x9f\x9a\x80", true, "\"Ærø 水 \xf0\x9f\x9a\x80\""},
        {"a byte that is no UTF-8", "a\xff" "b", true, "\"a\\xffb\""},
        {"a lone continuation byte", "\x80", true, "\"\\x80\""},
        {"an overlong slash", "\xc0\xaf", true, "\"\\xc0\\xaf\""},
        {"a surrogate", "\xed\xa0\x80", true, "\"\\xed\\xa0\\x80\""},
        {"past U+10FFFF", "\xf4\x90\x80\x80", true, "\"\\xf4\\x90\\x80\\x80\""},
        {"a sequence cut short", "\xe2\x82", true, "\"\\xe2\\x82\""},
        {"a C1 control, the terminal's CSI", "\xc2\x9b" "2J", true, "\"\\xc2\\x9b2J\""},
        {"sixty characters stay whole", sixty, true, "\"" + sixty + "\""},
        {"more are cut", sixty + "bbb", true, "\"" + sixty + "\"..."},
        {"cut without marks", sixty + "b", false, sixty + "..."},
        {"a cut counts characters, not bytes", std::string(70, '\x01'), true, ""},
    };
    // An empty expected quote marks the row whose result is built by hand below; the row with
    // empty text still expects its two quote marks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char out[kQuotedBytes];
        quoteData(out, c.text.c_str(), c.marks);
        if (!c.quoted.empty()) {
            EXPECT_EQ(std::string(out), c.quoted);
        } else {
            // Seventy control bytes go in and sixty come out, each as the four characters \x01, so
            // the quote is 240 characters between its marks. A cut that counted output characters
            // would stop after fifteen.
            std::string want = "\"";
            for (int i = 0; i < 60; i++) want += "\\x01";
            EXPECT_EQ(std::string(out), want + "\"...");
        }
    }
    // The length 5 carries the text past its zero byte; read as a C string it would end after ab.
    char out[kQuotedBytes];
    EXPECT_STREQ(quoteData(out, "ab\0cd", 5, true), "\"ab\\x00cd\"") << "a zero byte in a counted text";
}
