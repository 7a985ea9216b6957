#include "core/out_of_memory.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const char* currentStep = "starting";  // what start-up or the game is doing, for the message

// SDL's own words for its out-of-memory code, and FreeType's as SDL_ttf passes them on.
bool saysOutOfMemory(const char* text) {
    constexpr const char* kWords = "out of memory";
    for (const char* at = text; at && *at; at++)
        if (strncasecmp(at, kWords, strlen(kWords)) == 0) return true;
    return false;
}

}  // namespace

void installOutOfMemoryHandler() { std::set_new_handler(outOfMemory); }

void beginStep(const char* step) { currentStep = step; }

void outOfMemory() {
    static bool reported = false;
    if (reported) _exit(1);  // an exit handler ran out as well
    reported = true;
    fprintf(stderr, "Deep Survey ran out of memory while %s.\n", currentStep);
    exit(1);
}

void watchForMemoryFailure() { errno = 0; }

void endIfMemoryRanOut(const char* libraryError) {
    // A failed malloc leaves ENOMEM, though the library reports its own consequence.
    if (errno == ENOMEM || saysOutOfMemory(libraryError)) outOfMemory();
}
