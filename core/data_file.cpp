#include "core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

char refusal[80] = "";  // why the last openDataFile refused its file

FILE* refuse(int descriptor, const char* why) {
    if (descriptor >= 0) close(descriptor);
    copyText(refusal, sizeof refusal, why);
    return nullptr;
}

// What fgets(line, kMaxLineLength + 1, file) does, without its per-call locking
// and set-up: the star map of a dense galaxy has millions of short lines.
// Returns the length strlen gives for what was read (a zero byte inside the
// line ends it, as it ends what fgets hands back), or -1 at the end of the file.
int readLineBytes(FILE* file, char* line) {
    constexpr int kRoom = kMaxLineLength;
    int length = 0;
    int firstZero = -1;
    for (;;) {
#ifdef __GLIBC__
        // glibc's FILE shows its read buffer, so the line is copied straight
        // out of it; lines are a few characters long, too short for memchr.
        const char* from = file->_IO_read_ptr;
        const char* const end = file->_IO_read_end;
        if (from < end) {
            const char* const stop = from + std::min<ptrdiff_t>(end - from, kRoom - length);
            bool ended = false;
            while (from < stop) {
                const char c = *from++;
                if (c == '\0' && firstZero < 0) firstZero = length;
                line[length++] = c;
                if (c == '\n') {
                    ended = true;
                    break;
                }
            }
            file->_IO_read_ptr = const_cast<char*>(from);
            if (ended || length == kRoom) break;
            continue;
        }
#endif
        const int c = getc_unlocked(file);  // refills the buffer
        if (c == EOF) {
            if (length == 0 || ferror(file)) return -1;
            break;
        }
        if (c == '\0' && firstZero < 0) firstZero = length;
        line[length++] = static_cast<char>(c);
        if (c == '\n' || length == kRoom) break;
    }
    line[length] = '\0';
    return firstZero < 0 ? length : firstZero;
}

}  // namespace

FILE* openDataFile(const char* path, long maxBytes) {
    // Not blocking: opening a FIFO would otherwise wait for a writer for ever.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return refuse(-1, "is missing or unreadable");
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) return refuse(descriptor, "is not a regular file");
    if (info.st_size > maxBytes) {
        char why[sizeof refusal];
        snprintf(why, sizeof why, "is larger than %ld bytes", maxBytes);
        return refuse(descriptor, why);
    }
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) return refuse(descriptor, "is unreadable");
    unsigned char mark[3];
    const bool marked = pread(descriptor, mark, sizeof mark, 0) == 3 && mark[0] == 0xEF && mark[1] == 0xBB &&
                        mark[2] == 0xBF;
    if (marked && lseek(descriptor, sizeof mark, SEEK_SET) != sizeof mark) return refuse(descriptor, "is unreadable");
    FILE* file = fdopen(descriptor, "r");
    if (!file) return refuse(descriptor, "is unreadable");
    refusal[0] = '\0';
    return file;
}

const char* dataFileRefusal() { return refusal; }

bool readDataFileBytes(const char* path, long maxBytes, std::vector<uint8_t>* bytes) {
    bytes->clear();
    FILE* file = openDataFile(path, maxBytes);
    if (!file) return false;
    uint8_t block[65536];
    for (size_t got; (got = fread(block, 1, sizeof block, file)) > 0;) {
        if (bytes->size() + got > static_cast<size_t>(maxBytes)) break;  // grew while being read
        bytes->insert(bytes->end(), block, block + got);
    }
    const bool failed = ferror(file) != 0;
    fclose(file);
    if (!failed) return true;
    bytes->clear();
    copyText(refusal, sizeof refusal, "could not be read");
    return false;
}

bool readDataLine(FILE* file, char* line) {
    for (;;) {
        const int read = readLineBytes(file, line);
        if (read < 0) return false;
        size_t length = static_cast<size_t>(read);
        bool complete = length > 0 && line[length - 1] == '\n';
        if (!complete && length == static_cast<size_t>(kMaxLineLength)) {
            int c;
            while ((c = getc_unlocked(file)) != EOF && c != '\n') {
            }
        }
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
        if (line[0] == '#') continue;
        return true;
    }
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
