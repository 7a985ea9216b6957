#include "core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/quoted_data.h"
#include "core/text_log.h"

namespace {

constexpr size_t kBlockBytes = 256 * 1024;  // one read(); a star map of 224 MB takes some 900
constexpr size_t kRefusalLength = 160;
constexpr size_t kPathLength = kMaxLineLength + 64;  // "./<folder>/<name from a data line>.txt"
constexpr size_t kFaultLength = kQuotedBytes * 2 + 200;  // a quoted path and line with the words around them

char refusal[kRefusalLength] = "";  // why the last open, close or whole read refused its file
char fault[kFaultLength] = "";      // what was wrong inside the last file refused for its contents

__attribute__((format(printf, 2, 3))) void describe(char* target, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(target, kRefusalLength, format, arguments);
    va_end(arguments);
}

void describeOverBound(char* target, long maxBytes) { describe(target, "is larger than %ld bytes", maxBytes); }

// Opens a regular file of at most maxBytes (by its size) for blocking reads; -1,
// with `refusal` set, otherwise. `size` gets the size the file reports. `fault`
// is cleared: what an earlier file held is no longer the question.
int openBounded(const char* path, long maxBytes, long* size) {
    fault[0] = '\0';
    // Not blocking: opening a FIFO would otherwise wait for a writer for ever.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        describe(refusal, "cannot be opened: %s", strerror(errno));
        return -1;
    }
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        copyText(refusal, sizeof refusal, "is not a regular file");
    } else if (info.st_size > maxBytes) {
        describeOverBound(refusal, maxBytes);
    } else {
        const int flags = fcntl(descriptor, F_GETFL);
        if (flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0) {
            *size = static_cast<long>(info.st_size);
            refusal[0] = '\0';
            return descriptor;
        }
        describe(refusal, "is unreadable: %s", strerror(errno));
    }
    close(descriptor);
    return -1;
}

// How far a file is read: the size it had when it was opened, so that bytes
// written to it meanwhile are not read; a file that says it holds nothing (one
// under /proc, which may never end) is read up to its bound and refused past it.
struct ReadBound {
    long size;      // as opened; 0 when the file did not say
    long maxBytes;  // the bound of a file that did not say
};

// One read(), counted against the bound: the number of bytes, 0 at the end of
// the file (or of the size it was opened with), -1 (with `why` set) when the
// read fails or the count passes the bound. Each block also lets a long
// start-up answer Escape.
long readCounted(int descriptor, void* into, size_t room, ReadBound bound, long* counted, char* why) {
    if (bound.size > 0) room = std::min(room, static_cast<size_t>(bound.size - *counted));
    if (room == 0) return 0;
    for (;;) {
        const ssize_t got = read(descriptor, into, room);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            describe(why, "could not be read: %s", strerror(errno));
            return -1;
        }
        *counted += got;
        if (*counted > bound.maxBytes) {
            describeOverBound(why, bound.maxBytes);
            return -1;
        }
        if (got > 0) keepLoadingResponsive();
        return got;
    }
}

// UTF-32 as editors save it: a byte-order mark of either order, or text whose
// first characters all hold a code point of at most U+10FFFF with its zero bytes
// in the same places (in ASCII text, three in every four).
bool isUtf32(const unsigned char* bytes, size_t size) {
    if (size >= 4 && ((bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0) ||
                      (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF))) {
        return true;
    }
    const size_t units = std::min<size_t>(size / 4, 16);
    if (units < 2) return false;
    bool littleEndian = true, bigEndian = true;
    for (size_t i = 0; i < units; i++) {
        const unsigned char* unit = bytes + 4 * i;
        const bool some = unit[0] | unit[1] | unit[2] | unit[3];
        littleEndian = littleEndian && some && unit[3] == 0 && unit[2] <= 0x10 && unit[1] == 0;
        bigEndian = bigEndian && some && unit[0] == 0 && unit[1] <= 0x10 && unit[2] == 0;
    }
    return littleEndian || bigEndian;
}

// UTF-16 as editors save it: a byte-order mark of either order, or text whose
// first characters all have a zero byte in the same place of their two.
bool isUtf16(const unsigned char* bytes, size_t size) {
    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) return true;
    const size_t pairs = std::min<size_t>(size / 2, 32);
    if (pairs < 2) return false;
    bool littleEndian = true, bigEndian = true;
    for (size_t i = 0; i < pairs; i++) {
        const unsigned char first = bytes[2 * i], second = bytes[2 * i + 1];
        littleEndian = littleEndian && first != 0 && second == 0;
        bigEndian = bigEndian && first == 0 && second != 0;
    }
    return littleEndian || bigEndian;
}

}  // namespace

struct DataFile {
    int descriptor = -1;
    ReadBound bound{};
    long counted = 0;                // bytes read so far, against the bound
    std::unique_ptr<char[]> buffer;  // `capacity` bytes
    size_t capacity = 0;             // kBlockBytes, or less for a file that says it is smaller
    size_t from = 0, end = 0;        // the unread part of the buffer
    bool ended = false;              // the end of the file was read, or a read failed
    bool afterReturn = false;        // the last line ended in a carriage return: a newline next is its end too
    bool refused = false;            // a reader refused what the file holds; `fault` says why
    int lineNumber = 0;              // lines read so far, comments counted: the number of the last one
    char failure[kRefusalLength] = "";  // why reading stopped early; empty while it goes well
    char path[kPathLength] = "";     // as opened, for the messages that name a line
};

namespace {

// Fills the buffer afresh; false at the end of the file or when reading failed.
bool refill(DataFile* file) {
    if (file->ended) return false;
    file->from = file->end = 0;
    const long got = readCounted(file->descriptor, file->buffer.get(), file->capacity, file->bound, &file->counted,
                                 file->failure);
    if (got <= 0) {
        file->ended = true;
        return false;
    }
    file->end = static_cast<size_t>(got);
    return true;
}

void discard(DataFile* file) {
    close(file->descriptor);
    delete file;
}

// Refuses the file for line `lineNumber`, which held `found` (quoted already)
// where `expected` should stand.
void describeFault(DataFile* file, int lineNumber, const char* expected, const char* found) {
    if (file->refused) return;  // the first fault is the one to name
    char path[kQuotedBytes];
    quoteData(path, file->path, false);
    file->refused = true;
    snprintf(fault, sizeof fault, "%s line %d: expected %s, found %s", path, lineNumber, expected, found);
    copyText(refusal, sizeof refusal, "holds a line that does not fit its format");
}

}  // namespace

DataFile* openDataFile(const char* path, long maxBytes) {
    long size = 0;
    const int descriptor = openBounded(path, maxBytes, &size);
    if (descriptor < 0) return nullptr;
    // Memory running out here ends the game in the out-of-memory handler.
    DataFile* file = new DataFile;
    file->descriptor = descriptor;
    file->bound = ReadBound{size, maxBytes};
    copyText(file->path, sizeof file->path, path);
    file->capacity = size > 0 ? std::min(kBlockBytes, static_cast<size_t>(size)) : kBlockBytes;
    file->buffer.reset(new char[file->capacity]);
    // The first block shows how the text is written.
    refill(file);
    const auto* start = reinterpret_cast<const unsigned char*>(file->buffer.get());
    if (file->failure[0]) {
        copyText(refusal, sizeof refusal, file->failure);
        discard(file);
        return nullptr;
    }
    // UTF-32 first: its little-endian mark begins as UTF-16's does.
    const char* const encoding = isUtf32(start, file->end) ? "UTF-32" : isUtf16(start, file->end) ? "UTF-16" : nullptr;
    if (encoding) {
        discard(file);
        describe(refusal, "is %s; save it as UTF-8 or ASCII", encoding);
        return nullptr;
    }
    if (file->end >= 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) file->from = 3;
    return file;
}

namespace {

// Where the line at `start` ends: its first newline or carriage return, or null.
const char* lineEnd(const char* start, size_t available) {
    const char* newline = static_cast<const char*>(memchr(start, '\n', available));
    const size_t before = newline ? static_cast<size_t>(newline - start) : available;
    const char* carriageReturn = static_cast<const char*>(memchr(start, '\r', before));
    return carriageReturn ? carriageReturn : newline;
}

}  // namespace

bool readDataLine(DataFile* file, char* line) {
    if (file->refused) return false;
    for (;;) {
        size_t length = 0;  // bytes kept, at most kMaxLineLength; the rest of a longer line is dropped
        bool begun = false;
        bool zeroByte = false;
        for (;;) {
            if (file->from == file->end && !refill(file)) {
                if (!begun || file->failure[0]) return false;
                break;  // the last line, without its end
            }
            if (file->afterReturn) {  // a carriage return and a newline end one line
                file->afterReturn = false;
                if (file->buffer[file->from] == '\n' && ++file->from == file->end) continue;
            }
            begun = true;
            const char* const start = file->buffer.get() + file->from;
            const size_t available = file->end - file->from;
            const char* const end = lineEnd(start, available);
            const size_t taken = end ? static_cast<size_t>(end - start) : available;
            const size_t kept = std::min(taken, static_cast<size_t>(kMaxLineLength) - length);
            memcpy(line + length, start, kept);
            length += kept;
            file->from += end ? taken + 1 : taken;
            // No need to read the rest of such a line (a binary file may have no line end for ever).
            zeroByte = memchr(start, '\0', taken) != nullptr;
            if (zeroByte) break;
            if (end) {
                file->afterReturn = *end == '\r';
                break;
            }
        }
        file->lineNumber++;
        line[length] = '\0';
        // A text file holds no zero byte: this one is something else, or damaged.
        if (zeroByte) {
            char found[kQuotedBytes];
            quoteData(found, line, length, true);
            describeFault(file, file->lineNumber, "a line of text", found);
            return false;
        }
        if (line[0] == '#') continue;
        return true;
    }
}

int dataLineNumber(const DataFile* file) { return file->lineNumber; }

bool dataFileReadFailed(const DataFile* file) { return file->failure[0] != '\0'; }

bool readRequiredLine(DataFile* file, char* line, const char* missing) {
    if (readDataLine(file, line)) return true;
    if (!dataFileReadFailed(file)) refuseDataEnd(file, missing);
    return false;
}

bool fitsNumberField(DataFile* file, const char* what, const char* line, int low, int high, bool fraction) {
    if (isNumberField(line, fraction)) {
        const int value = readInt(line);
        if (value >= low && value <= high) return true;
    }
    char expected[kRefusalLength];
    if (high != INT32_MAX) describe(expected, "%s (%d-%d)", what, low, high);
    else if (low != INT32_MIN) describe(expected, "%s (%d or more)", what, low);
    else describe(expected, "%s (a number)", what);
    return refuseDataLine(file, expected, line);
}

bool fitsNumberList(DataFile* file, const char* expected, const char* line, bool fraction) {
    char work[kMaxLineLength + 1];
    copyText(work, sizeof work, line);
    char* save = nullptr;
    for (char* token = strtok_r(work, " ,\t\n", &save); token; token = strtok_r(nullptr, " ,\t\n", &save)) {
        if (!isNumberField(token, fraction)) return refuseDataLine(file, expected, line);
    }
    return true;
}

bool refuseDataLine(DataFile* file, int lineNumber, const char* expected, const char* found) {
    char quoted[kQuotedBytes];
    describeFault(file, lineNumber, expected, quoteData(quoted, found));
    return false;
}

bool refuseDataLine(DataFile* file, const char* expected, const char* found) {
    return refuseDataLine(file, file->lineNumber, expected, found);
}

bool refuseDataEnd(DataFile* file, const char* missing) {
    if (file->refused) return false;  // a line refused it already
    char path[kQuotedBytes];
    quoteData(path, file->path, false);
    file->refused = true;
    if (file->lineNumber == 0) snprintf(fault, sizeof fault, "%s is empty: %s is missing", path, missing);
    else snprintf(fault, sizeof fault, "%s ends after line %d: %s is missing", path, file->lineNumber, missing);
    copyText(refusal, sizeof refusal, "holds too few lines");
    return false;
}

bool closeDataFile(DataFile* file) {
    if (!file) return false;
    const bool read = file->failure[0] == '\0' && !file->refused;
    if (file->failure[0]) copyText(refusal, sizeof refusal, file->failure);
    discard(file);
    return read;
}

const char* dataFileRefusal() { return refusal; }

const char* dataFault() { return fault; }

void reportDataRefusal(const char* path, const char* what) {
    if (fault[0]) {
        fprintf(stderr, "Deep Survey cannot start: %s\n", fault);
        return;
    }
    char quoted[kQuotedBytes];
    fprintf(stderr, "Deep Survey cannot start: %s%s %s.\n", what, quoteData(quoted, path, false), refusal);
}

bool probeDataFile(const char* path, long maxBytes) {
    long size = 0;
    const int descriptor = openBounded(path, maxBytes, &size);
    if (descriptor < 0) return false;
    close(descriptor);
    return true;
}

bool readDataFileBytes(const char* path, long maxBytes, std::vector<uint8_t>* bytes) {
    bytes->clear();
    long size = 0;
    const int descriptor = openBounded(path, maxBytes, &size);
    if (descriptor < 0) return false;
    constexpr size_t kRoomAtLeast = 64 * 1024;
    const ReadBound bound{size, maxBytes};
    long counted = 0;
    for (;;) {
        // Room for all the file says it holds, and a block more to see its end
        // (a file under /proc says it holds nothing).
        const size_t used = bytes->size();
        bytes->resize(std::max(used + kRoomAtLeast, static_cast<size_t>(size) + 1));
        const long got = readCounted(descriptor, bytes->data() + used, bytes->size() - used, bound, &counted,
                                     refusal);
        bytes->resize(used + static_cast<size_t>(std::max(got, 0L)));
        if (got == 0) break;
        if (got < 0) {
            close(descriptor);
            bytes->clear();
            return false;
        }
    }
    close(descriptor);
    return true;
}

int readInt(const char* text) {
    // Most numbers of the data files are a few bare digits; those are read here
    // directly, anything else (blanks, a plus sign, ten digits or more) by strtol.
    const bool negative = text[0] == '-';
    const char* digit = text + (negative ? 1 : 0);
    if (*digit >= '0' && *digit <= '9') {
        int bare = 0;
        int count = 0;
        for (; count < 9 && digit[count] >= '0' && digit[count] <= '9'; count++) bare = bare * 10 + (digit[count] - '0');
        if (count < 9 || digit[count] < '0' || digit[count] > '9') return negative ? -bare : bare;
    }
    long value = strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double readDouble(const char* text) { return strtod(text, nullptr); }

bool isNumberField(const char* text, bool fraction) {
    while (*text == ' ' || *text == '\t') text++;
    if (*text == '\0') return true;
    if (*text == '+' || *text == '-') text++;
    if (fraction && *text == '.') text++;
    return *text >= '0' && *text <= '9';
}

void copyText(char* target, size_t size, const char* text) {
    if (size == 0) return;
    size_t length = strnlen(text, size - 1);
    memcpy(target, text, length);
    target[length] = '\0';
}

int splitTokens(char* line, char** tokens, int maxTokens) {
    int count = 0;
    char* save = nullptr;
    for (char* token = strtok_r(line, " ,\t\n", &save); token && count < maxTokens;
         token = strtok_r(nullptr, " ,\t\n", &save)) {
        tokens[count++] = token;
    }
    return count;
}

bool isSafeFileName(const char* name) {
    if (!name || name[0] == '\0') return false;
    if (strchr(name, '/') || strchr(name, '\\') || strchr(name, ':')) return false;
    if (strstr(name, "..")) return false;
    return true;
}

void dataPath(char* out, size_t size, const char* folder, const char* name, const char* suffix) {
    snprintf(out, size, "./%s/%s%s", folder, name, suffix);
}
