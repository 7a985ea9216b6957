// The line reader shared by every text data file of the game: lines of at most
// 999 characters, '#' comments, numbers read the way atoi and atof read them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

constexpr int kMaxLineLength = 999;

// Size bounds of the data files, checked before a byte is read. The star map
// holds the whole 500 x 500 grid at the shipped galaxy's 400 bytes or so a
// system (100 MB), with room to spare; every other text file of the game uses
// a few kilobytes (the saved game at most 35 lines of 1000 characters).
constexpr long kMaxStarMapBytes = 128L << 20;
constexpr long kMaxDataFileBytes = 1L << 20;
// The TrueType font: the usual fonts of a Debian font package are under 1 MB.
constexpr long kMaxFontBytes = 16L << 20;

// Opens a data file for reading as text. Refuses (null) a name that is missing
// or unreadable, anything but a regular file (a directory, a FIFO, which is
// never waited on, or a device such as /dev/zero), and a file of more than
// maxBytes, which is not read at all. A UTF-8 byte-order mark at its start is
// skipped. dataFileRefusal() then says why, for example "is not a regular file".
FILE* openDataFile(const char* path, long maxBytes);
// Why the last openDataFile gave null, as the end of a sentence after the path.
const char* dataFileRefusal();
// The whole of a data file, opened as openDataFile opens it, for readers that
// want it in memory (pictures, the font). A file that grows while it is read
// is cut at maxBytes. False, with `bytes` empty and dataFileRefusal() saying
// why, when the file is refused or a read fails.
bool readDataFileBytes(const char* path, long maxBytes, std::vector<uint8_t>* bytes);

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
