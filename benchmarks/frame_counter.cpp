// Preloaded into the game and the floor programs by benchmarks/real_frames.py
// (LD_PRELOAD), so that a figure a frame divides by the frames the program
// really ran and presented, not by its wall time times 30. Counts every call of
// SDL_framerateDelay (one a frame of the paced loop) and every present
// (SDL_UpdateRects, SDL_UpdateRect, SDL_Flip; a present made inside another
// counts once) into two 64-bit counters at the start of the file named by
// DEEPSURVEY_FRAME_COUNTS, which the benchmark reads while the program runs.
// Without that variable the calls pass straight through. With
// DEEPSURVEY_PRESENT_LOG set to a file name, every present's rectangles are also
// written there, a line a present, for looking into what a mode presents.
#include <SDL.h>
#include <SDL_framerate.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

enum { kFrames, kPresents };

volatile uint64_t* counters = nullptr;  // the shared file's counters; null until mapped, or without a file
bool mapped = false;                    // the mapping was tried
int presenting = 0;                     // depth of the presents under way

volatile uint64_t* sharedCounters() {
    if (mapped) return counters;
    mapped = true;
    const char* path = getenv("DEEPSURVEY_FRAME_COUNTS");
    if (!path) return nullptr;
    int fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, 4096) == 0) {
        void* shared = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (shared != MAP_FAILED) counters = static_cast<volatile uint64_t*>(shared);
    }
    close(fd);
    return counters;
}

void count(int which) {
    volatile uint64_t* c = sharedCounters();
    if (c) __atomic_add_fetch(&c[which], 1, __ATOMIC_RELAXED);
}

// The present log, opened on the first present; null without one.
FILE* presentLog() {
    static FILE* log = [] {
        const char* path = getenv("DEEPSURVEY_PRESENT_LOG");
        return path ? fopen(path, "w") : nullptr;
    }();
    return log;
}

void logPresent(int rectCount, const SDL_Rect* rects) {
    FILE* log = presentLog();
    if (!log) return;
    for (int i = 0; i < rectCount; i++) fprintf(log, "%d,%d %dx%d ", rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    fprintf(log, "\n");
    fflush(log);
}

template <typename Function>
Function* next(Function*, const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

Uint32 SDL_framerateDelay(FPSmanager* manager) {
    static auto* real = next(SDL_framerateDelay, "SDL_framerateDelay");
    count(kFrames);
    return real(manager);
}

void SDL_UpdateRects(SDL_Surface* screen, int rectCount, SDL_Rect* rects) {
    static auto* real = next(SDL_UpdateRects, "SDL_UpdateRects");
    if (!presenting++) {
        count(kPresents);
        logPresent(rectCount, rects);
    }
    real(screen, rectCount, rects);
    presenting--;
}

void SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
    static auto* real = next(SDL_UpdateRect, "SDL_UpdateRect");
    if (!presenting++) {
        count(kPresents);
        const SDL_Rect rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
        logPresent(1, &rect);
    }
    real(screen, x, y, w, h);
    presenting--;
}

int SDL_Flip(SDL_Surface* screen) {
    static auto* real = next(SDL_Flip, "SDL_Flip");
    if (!presenting++) {
        count(kPresents);
        const SDL_Rect whole{0, 0, static_cast<Uint16>(screen->w), static_cast<Uint16>(screen->h)};
        logPresent(1, &whole);
    }
    const int result = real(screen);
    presenting--;
    return result;
}

}  // extern "C"
