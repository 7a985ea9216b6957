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
// and a file in UTF-16 or UTF-32. A UTF-8 byte-order mark at its start is
// skipped. dataFileRefusal() says why, for example "is not a regular file".
// The file is read up to the size it had when it was opened; one that says it
// holds nothing (under /proc) is read up to maxBytes.
DataFile* openDataFile(const char* path, long maxBytes);
// Reads the next data line (comments skipped, end of line removed) into `line`,
// which holds kMaxLineLength + 1 bytes. A line ends at a newline, a carriage
// return or the pair of them. A longer line is cut and its rest discarded, so it
// never spills into the next data line. False at the end of the file, when
// reading it failed or passed its bound, after a refusal, and at a line that
// holds a zero byte, which no text file does (the file is then refused for it).
bool readDataLine(DataFile* file, char* line);
// The number of the line readDataLine handed back last, from 1, comments counted,
// as an editor numbers it; at the end of the file, the number of its last line.
int dataLineNumber(const DataFile* file);
// A reader refuses the file for what it holds: line `lineNumber` (by default the
// last line read) held `found` where `expected` should stand, or the file ended
// where `missing` (a noun phrase, "the ship's hold") should follow. Reading stops;
// closeDataFile returns false and dataFault() says, for example,
// `Starmap.txt line 6: expected the system's planet count (0-10), found "Black Hole"`
// or `NewGame.sav ends after line 1: the ship's name is missing`. Always false.
bool refuseDataLine(DataFile* file, const char* expected, const char* found);
bool refuseDataLine(DataFile* file, int lineNumber, const char* expected, const char* found);
bool refuseDataEnd(DataFile* file, const char* missing);
// Reads the next data line, the one that holds `missing` (as refuseDataEnd
// names it); false, with the file refused for ending there unless its reading
// failed or a line refused it, when there is none.
bool readRequiredLine(DataFile* file, char* line, const char* missing);
// A number field that must hold a number within low..high (the int's whole
// range by default): true, or the file refused at the line as expecting
// "<what> (low-high)", "<what> (low or more)" or "<what> (a number)".
bool fitsNumberField(DataFile* file, const char* what, const char* line, int low = INT32_MIN, int high = INT32_MAX,
                     bool fraction = false);
// A line of numbers split at spaces, commas, tabs (the hold amounts, the point
// lists): true, or the file refused at the line as expecting `expected`.
bool fitsNumberList(DataFile* file, const char* expected, const char* line, bool fraction);
// Whether reading the file failed or passed its bound (closeDataFile will say
// so): a reader then does not blame the file for ending where it stopped.
bool dataFileReadFailed(const DataFile* file);
// Closes the file. False, with dataFileRefusal() saying why, when the bytes read
// passed its bound (a file that never ends while it is read, such as one under
// /proc), a read failed, or a reader refused what it holds: the caller refuses
// what it read.
bool closeDataFile(DataFile* file);
// Why the last openDataFile, closeDataFile or readDataFileBytes failed, as the
// end of a sentence after the path.
const char* dataFileRefusal();
// The sentence that names the file, the line and what was wrong in it, when the
// last file opened was refused for what it holds; empty otherwise.
const char* dataFault();
// Standard error's one line for a data file the game cannot start with:
// "Deep Survey cannot start: " and dataFault() when there is one, else `what`
// (for example "the saved game "), the path and dataFileRefusal(). Data in the
// path and the line are quoted safely (core/quoted_data.h).
void reportDataRefusal(const char* path, const char* what = "");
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
// A number field as the formats allow it: blank (it reads as 0), or a number
// after the blanks, whatever follows it ("5.97" in an integer field reads as 5).
// False for words, which in a number field mean the lines have shifted.
// `fraction` also allows a leading decimal point (".5").
bool isNumberField(const char* text, bool fraction = false);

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
