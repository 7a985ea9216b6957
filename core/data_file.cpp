#include "core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool readDataLine(FILE* file, char* line) {
    for (;;) {
        if (!fgets(line, kMaxLineLength + 1, file)) return false;
        size_t length = strlen(line);
        bool complete = length > 0 && line[length - 1] == '\n';
        if (!complete && length == static_cast<size_t>(kMaxLineLength)) {
            int c;
            while ((c = fgetc(file)) != EOF && c != '\n') {
            }
        }
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
        if (line[0] == '#') continue;
        return true;
    }
}

int readInt(const char* text) {
    errno = 0;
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
