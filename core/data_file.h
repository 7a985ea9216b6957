// The line reader shared by every text data file of the game: lines of at most
// 999 characters, '#' comments, numbers read the way atoi and atof read them.
#pragma once
#include <cstddef>
#include <cstdio>

constexpr int kMaxLineLength = 999;

// Reads the next data line (comments skipped, end of line removed) into `line`,
// which holds kMaxLineLength + 1 bytes. A longer line is cut and its rest
// discarded, so it never spills into the next data line. False at end of file.
bool readDataLine(FILE* file, char* line);

// Leading decimal integer after blanks, else 0; saturates instead of overflowing.
int readInt(const char* text);
// Leading decimal fraction (point and exponent allowed), else 0.
double readDouble(const char* text);

// Copies at most size - 1 characters and always terminates.
void copyText(char* target, size_t size, const char* text);

// Splits `line` in place at runs of spaces, commas, tabs and newlines; returns
// how many tokens were stored (never more than maxTokens).
int splitTokens(char* line, char** tokens, int maxTokens);

// A name from a data file that becomes part of a path must stay in its folder:
// no separators, no "..", not empty.
bool isSafeFileName(const char* name);

// ".\<folder>\<name><suffix>" written with this platform's separator, e.g.
// dataPath(out, sizeof out, "Ships", "Explorer", ".txt") gives "./Ships/Explorer.txt".
void dataPath(char* out, size_t size, const char* folder, const char* name, const char* suffix);
