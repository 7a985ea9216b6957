// The line reader shared by every text data file of the game: lines of at most
// 999 characters, '#' comments, numbers read the way atoi and atof read them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kMaxLineLength = 999;

// Size bounds of the data files, counted on the bytes actually read (a file
// under /proc reports a size of 0 and may never end). The star map's bound fits
// the format's densest galaxy, every cell a system of ten planets (about 224 MB
// at the shipped line lengths); what it costs in memory is bounded by the grid,
// not by the file. Every other text file of the game uses a few kilobytes (the
// saved game at most 35 lines of 1000 characters).
constexpr long kMaxStarMapBytes = 1L << 30;
constexpr long kMaxDataFileBytes = 1L << 20;
// The TrueType font: the usual fonts of a Debian font package are under 1 MB.
constexpr long kMaxFontBytes = 16L << 20;

// A text data file open for reading, read through a buffer of our own.
struct DataFile;

// Opens a data file for reading as text. Refuses (null) a name that cannot be
// opened (dataFileRefusal() then gives what the system said), anything but a
// regular file (a directory, a FIFO, which is never waited on, or a device such
// as /dev/zero), a file whose size is over maxBytes, which is not read at all,
// and a file in UTF-16. A UTF-8 byte-order mark at its start is skipped.
// dataFileRefusal() says why, for example "is not a regular file".
DataFile* openDataFile(const char* path, long maxBytes);
// Reads the next data line (comments skipped, end of line removed) into `line`,
// which holds kMaxLineLength + 1 bytes. A longer line is cut and its rest
// discarded, so it never spills into the next data line; the bytes read decide
// that, so a zero byte inside a line only ends the text handed back. False at
// the end of the file, and when reading it failed or passed its bound.
bool readDataLine(DataFile* file, char* line);
// Closes the file. False, with dataFileRefusal() saying why, when the bytes read
// passed its bound (a file that grows or never ends while it is read, such as
// one under /proc) or a read failed: the caller refuses what it read.
bool closeDataFile(DataFile* file);
// Why the last openDataFile, closeDataFile or readDataFileBytes failed, as the
// end of a sentence after the path.
const char* dataFileRefusal();
// Opens and closes a file as readDataFileBytes would, reading nothing: whether a
// file is there to be read. False with dataFileRefusal() saying why.
bool probeDataFile(const char* path, long maxBytes);
// The whole of a data file, opened as openDataFile opens it but as bytes (no
// text checks), for readers that want it in memory (pictures, the font). False,
// with `bytes` empty and dataFileRefusal() saying why, when the file is refused,
// a read fails or the bytes read pass maxBytes.
bool readDataFileBytes(const char* path, long maxBytes, std::vector<uint8_t>* bytes);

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
