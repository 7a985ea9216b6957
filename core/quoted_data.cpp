#include "core/quoted_data.h"

#include <cstdio>
#include <cstring>

namespace {

// The length of the valid UTF-8 sequence at `at` (2..4 bytes), or 0 when it is
// not one: a stray continuation byte, an overlong form, a surrogate, a code point
// past U+10FFFF or a sequence cut short.
size_t utf8Sequence(const unsigned char* at, size_t available) {
    const unsigned char lead = at[0];
    size_t length;
    unsigned lowest, highest;  // the bounds of the second byte, which rule out overlongs and surrogates
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80, highest = 0xBF;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = lead == 0xE0 ? 0xA0 : 0x80;
        highest = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = lead == 0xF0 ? 0x90 : 0x80;
        highest = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (available < length || at[1] < lowest || at[1] > highest) return 0;
    for (size_t i = 2; i < length; i++) {
        if (at[i] < 0x80 || at[i] > 0xBF) return 0;
    }
    // U+0080..U+009F, the C1 controls, act on some terminals as escape sequences do.
    if (lead == 0xC2 && at[1] <= 0x9F) return 0;
    return length;
}

}  // namespace

const char* quoteData(char* out, const char* text, bool marks) { return quoteData(out, text, strlen(text), marks); }

const char* quoteData(char* out, const char* text, size_t length, bool marks) {
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    const auto* const end = at + length;
    char* write = out;
    if (marks) *write++ = '"';
    for (size_t characters = 0; at < end && characters < kQuotedCharacters; characters++) {
        const size_t sequence = *at >= 0x80 ? utf8Sequence(at, static_cast<size_t>(end - at)) : 0;
        if (sequence > 0) {
            memcpy(write, at, sequence);
            write += sequence;
            at += sequence;
        } else if (*at < 0x20 || *at >= 0x7F) {
            write += snprintf(write, 5, "\\x%02x", *at);
            at++;
        } else {
            if (*at == '\\' || (marks && *at == '"')) *write++ = '\\';
            *write++ = static_cast<char>(*at++);
        }
    }
    if (marks) *write++ = '"';
    if (at < end) {
        memcpy(write, "...", 3);
        write += 3;
    }
    *write = '\0';
    return out;
}
