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

#include "core/text_log.h"

namespace {

constexpr size_t kBlockBytes = 256 * 1024;  // one read(); a star map of 224 MB takes some 900
constexpr size_t kRefusalLength = 160;

char refusal[kRefusalLength] = "";  // why the last open, close or whole read refused its file

__attribute__((format(printf, 2, 3))) void describe(char* target, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(target, kRefusalLength, format, arguments);
    va_end(arguments);
}

void describeOverBound(char* target, long maxBytes) { describe(target, "is larger than %ld bytes", maxBytes); }

// Opens a regular file of at most maxBytes (by its size) for blocking reads; -1,
// with `refusal` set, otherwise. `size` gets the size the file reports.
int openBounded(const char* path, long maxBytes, long* size) {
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

// One read(), counted against the bound: the number of bytes, 0 at the end of
// the file, -1 (with `why` set) when the read fails or the count passes the
// bound. Each block also lets a long start-up answer Escape.
long readCounted(int descriptor, void* into, size_t room, long maxBytes, long* counted, char* why) {
    for (;;) {
        const ssize_t got = read(descriptor, into, room);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            describe(why, "could not be read: %s", strerror(errno));
            return -1;
        }
        *counted += got;
        if (*counted > maxBytes) {
            describeOverBound(why, maxBytes);
            return -1;
        }
        if (got > 0) keepLoadingResponsive();
        return got;
    }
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
    long maxBytes = 0;
    long counted = 0;                // bytes read so far, against maxBytes
    std::unique_ptr<char[]> buffer;  // kBlockBytes
    size_t from = 0, end = 0;        // the unread part of the buffer
    bool ended = false;              // the end of the file was read, or a read failed
    char failure[kRefusalLength] = "";  // why reading stopped early; empty while it goes well
};

namespace {

// Fills the buffer afresh; false at the end of the file or when reading failed.
bool refill(DataFile* file) {
    if (file->ended) return false;
    file->from = file->end = 0;
    const long got = readCounted(file->descriptor, file->buffer.get(), kBlockBytes, file->maxBytes, &file->counted,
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

}  // namespace

DataFile* openDataFile(const char* path, long maxBytes) {
    long size = 0;
    const int descriptor = openBounded(path, maxBytes, &size);
    if (descriptor < 0) return nullptr;
    // Memory running out here ends the game in the out-of-memory handler.
    DataFile* file = new DataFile;
    file->descriptor = descriptor;
    file->maxBytes = maxBytes;
    file->buffer.reset(new char[kBlockBytes]);
    // The first block shows how the text is written.
    refill(file);
    const auto* start = reinterpret_cast<const unsigned char*>(file->buffer.get());
    if (file->failure[0]) {
        copyText(refusal, sizeof refusal, file->failure);
        discard(file);
        return nullptr;
    }
    if (isUtf16(start, file->end)) {
        discard(file);
        copyText(refusal, sizeof refusal, "is UTF-16; save it as UTF-8 or ASCII");
        return nullptr;
    }
    if (file->end >= 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) file->from = 3;
    return file;
}

bool readDataLine(DataFile* file, char* line) {
    for (;;) {
        size_t length = 0;  // bytes kept, at most kMaxLineLength; the rest of a longer line is dropped
        bool begun = false;
        for (;;) {
            if (file->from == file->end && !refill(file)) {
                if (!begun || file->failure[0]) return false;
                break;  // the last line, without its end
            }
            begun = true;
            const char* const start = file->buffer.get() + file->from;
            const size_t available = file->end - file->from;
            const char* const newline = static_cast<const char*>(memchr(start, '\n', available));
            const size_t taken = newline ? static_cast<size_t>(newline - start) : available;
            const size_t kept = std::min(taken, static_cast<size_t>(kMaxLineLength) - length);
            memcpy(line + length, start, kept);
            length += kept;
            file->from += newline ? taken + 1 : taken;
            if (newline) break;
        }
        while (length > 0 && line[length - 1] == '\r') length--;
        line[length] = '\0';
        if (line[0] == '#') continue;
        return true;
    }
}

bool closeDataFile(DataFile* file) {
    if (!file) return false;
    const bool read = file->failure[0] == '\0';
    if (!read) copyText(refusal, sizeof refusal, file->failure);
    discard(file);
    return read;
}

const char* dataFileRefusal() { return refusal; }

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
    long counted = 0;
    for (;;) {
        // Room for all the file says it holds, and a block more to see its end
        // (a file under /proc says it holds nothing).
        const size_t used = bytes->size();
        bytes->resize(std::max(used + kRoomAtLeast, static_cast<size_t>(size) + 1));
        const long got = readCounted(descriptor, bytes->data() + used, bytes->size() - used, maxBytes, &counted,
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
