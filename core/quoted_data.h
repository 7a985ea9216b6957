// Text from a data file made safe to print on a terminal or in a log: nothing
// a file holds can send the terminal a control sequence or flood a message.
#pragma once
#include <cstddef>

// Characters of data a message quotes before it cuts the rest.
constexpr size_t kQuotedCharacters = 60;
// Room for the longest quote: every character four bytes (\xNN or UTF-8), the marks and the cut.
constexpr size_t kQuotedBytes = kQuotedCharacters * 4 + 8;

// Writes `text` into `out` (kQuotedBytes) so that it prints as it reads: control
// bytes (C0, DEL), C1 controls and bytes that are not UTF-8 as \xNN, a backslash
// as \\; valid UTF-8 letters stay. With `marks`, the text stands in double quotes
// (one inside as \") and a cut text ends in "..." after the closing mark; without,
// a cut text ends in "...". Texts longer than kQuotedCharacters characters are cut.
// Returns `out`, for use as a printf argument.
const char* quoteData(char* out, const char* text, bool marks = true);
// The same for `length` bytes, zero bytes among them (shown as \x00).
const char* quoteData(char* out, const char* text, size_t length, bool marks);
