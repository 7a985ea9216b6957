#include "ui/screen_updates.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxWatches = 16;

SDL_Rect drawnRects[kMaxScreenUpdates];  // marked since the last present, none inside another
int drawnCount = 0;                      // how many of drawnRects are in use
bool wholeScreenDrawn = false;           // everything is presented, whatever drawnRects hold
ScreenWatch* watches[kMaxWatches] = {};  // the areas views keep between frames
int watchCount = 0;
PresentHook presentHook = nullptr;       // tests' observer of every present
bool shortcutsOn = true;                 // false: the plain reference, everything drawn and presented whole
const SDL_Surface* knownScreen = nullptr;  // the window surface the watches and the audit were made for
const void* knownPixels = nullptr;         // and its pixels, which a mode switch may move
AuditHook auditHook = nullptr;           // tests' judge of every present; null: no audit
std::vector<Uint32> presentedPixels;     // the window as it was last presented, row after row

long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect boundingBox(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
            static_cast<Uint16>(bottom - top)};
}

void forgetMarks() {
    drawnCount = 0;
    wholeScreenDrawn = false;
}

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
            static_cast<Uint16>(bottom - top)};
}

void takePresentedScreen(const SDL_Surface* screen) {
    presentedPixels.resize(static_cast<size_t>(screen->w) * screen->h);
    for (int y = 0; y < screen->h; y++)
        memcpy(&presentedPixels[static_cast<size_t>(y) * screen->w],
               static_cast<const Uint8*>(screen->pixels) + y * screen->pitch, screen->w * 4u);
}

// The one place that learns the window surface was replaced (start-up, the full
// screen switch): nothing a view left on the old one stands on the new.
void followWindowSurface() {
    const SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen == knownScreen && (!screen || screen->pixels == knownPixels)) return;
    knownScreen = screen;
    knownPixels = screen ? screen->pixels : nullptr;
    for (int i = 0; i < watchCount; i++) {
        watches[i]->touched = true;
        watches[i]->touchedBox = watches[i]->area;
    }
    drawnCount = 0;
    wholeScreenDrawn = true;
    if (auditHook && screen && screen->format->BytesPerPixel == 4) takePresentedScreen(screen);
}

// The first pixel of row `y` between `from` and `to` whose colour differs from the
// last present's, outside SDL's own software cursor (the dummy driver's, which SDL
// puts on and takes off by itself); -1 when none.
int strayPixel(const SDL_Surface* screen, int y, int from, int to, const SDL_Rect& cursor) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
    const Uint32* was = &presentedPixels[static_cast<size_t>(y) * screen->w];
    if (to <= from || memcmp(row + from, was + from, (to - from) * 4u) == 0) return -1;
    const Uint32 rgb = screen->format->Rmask | screen->format->Gmask | screen->format->Bmask;
    const bool cursorRow = y >= cursor.y && y < cursor.y + cursor.h;
    for (int x = from; x < to; x++) {
        if (((row[x] ^ was[x]) & rgb) == 0) continue;
        if (cursorRow && x >= cursor.x && x < cursor.x + cursor.w) continue;
        return x;
    }
    return -1;
}

// Every pixel that changed since the last present must be inside `rects`: each
// row is compared in the gaps the rectangles leave on it.
void auditPresent(const SDL_Surface* screen, const SDL_Rect* rects, int count) {
    if (!auditHook || screen != SDL_GetVideoSurface() || screen->format->BytesPerPixel != 4 || SDL_MUSTLOCK(screen))
        return;
    const size_t width = static_cast<size_t>(screen->w);
    if (presentedPixels.size() != width * screen->h) {
        takePresentedScreen(screen);
        return;
    }
    SDL_Rect cursor{0, 0, 0, 0};
    if (const SDL_Cursor* c = SDL_GetCursor()) cursor = c->area;
    for (int y = 0; y < screen->h; y++) {
        std::pair<int, int> spans[kMaxScreenUpdates];  // the rectangles' columns on this row, left to right
        int spanCount = 0;
        for (int i = 0; i < count; i++) {
            if (y >= rects[i].y && y < rects[i].y + rects[i].h) spans[spanCount++] = {rects[i].x, rects[i].x + rects[i].w};
        }
        std::sort(spans, spans + spanCount);
        int from = 0;
        for (int i = 0; i <= spanCount; i++) {
            const int to = i < spanCount ? spans[i].first : screen->w;
            const int x = strayPixel(screen, y, from, to, cursor);
            if (x >= 0) {
                auditHook(x, y);
                takePresentedScreen(screen);  // one report a present
                return;
            }
            if (i < spanCount) from = std::max(from, spans[i].second);
        }
    }
    for (int i = 0; i < count; i++) {
        const SDL_Rect& r = rects[i];
        for (int y = r.y; y < r.y + r.h; y++)
            memcpy(&presentedPixels[y * width + r.x],
                   static_cast<const Uint8*>(screen->pixels) + y * screen->pitch + r.x * 4, r.w * 4u);
    }
}

void touchWatches(const SDL_Rect& drawn, bool byOverlay) {
    for (int i = 0; i < watchCount; i++) {
        ScreenWatch* watch = watches[i];
        if ((byOverlay && !watch->overlay) || !overlaps(watch->area, drawn)) continue;
        const SDL_Rect inside = intersection(watch->area, drawn);
        watch->touchedBox = watch->touched ? boundingBox(watch->touchedBox, inside) : inside;
        watch->touched = true;
    }
}

// Adds a rectangle to the frame's list. Rectangles that overlap are joined when
// their box costs no more pixels than the two apart, so no pixel goes out twice
// for nothing; a frame with too many rectangles presents the whole screen.
void addRect(SDL_Rect rect, const SDL_Surface* screen) {
    for (int i = 0; i < drawnCount;) {
        const SDL_Rect& old = drawnRects[i];
        if (contains(old, rect)) return;
        const SDL_Rect joined = boundingBox(old, rect);
        if (contains(rect, old) || (overlaps(old, rect) && area(joined) <= area(old) + area(rect))) {
            rect = joined;
            drawnRects[i] = drawnRects[--drawnCount];
            i = 0;  // the larger rectangle may now take in others
            continue;
        }
        i++;
    }
    if (drawnCount == kMaxScreenUpdates || (rect.w == screen->w && rect.h == screen->h)) {
        wholeScreenDrawn = true;
        return;
    }
    drawnRects[drawnCount++] = rect;
}

void callHook(SDL_Surface* screen, const SDL_Rect* rects, int count) {
    if (presentHook) presentHook(screen, rects, count);
}

// Where `surface` lies on the window: at (0, 0) for the window itself, at its
// corner for a surface that shares the window's pixels (a ScreenPart); false for any other.
bool placeOnWindow(const SDL_Surface* surface, int* x, int* y) {
    const SDL_Surface* window = SDL_GetVideoSurface();
    if (!surface || !window) return false;
    if (surface == window) return true;
    const auto* start = static_cast<const Uint8*>(window->pixels);
    const auto* corner = static_cast<const Uint8*>(surface->pixels);
    if (!start || !corner || surface->pitch != window->pitch || corner < start ||
        corner >= start + static_cast<size_t>(window->pitch) * window->h) {
        return false;
    }
    const long offset = corner - start;
    *y += static_cast<int>(offset / window->pitch);
    *x += static_cast<int>(offset % window->pitch) / window->format->BytesPerPixel;
    return true;
}

void markDrawn(const SDL_Surface* drawnOn, int x, int y, int width, int height, bool byOverlay) {
    if (!placeOnWindow(drawnOn, &x, &y)) return;
    const SDL_Surface* surface = SDL_GetVideoSurface();
    followWindowSurface();
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, surface->w), bottom = std::min(y + height, surface->h);
    if (right <= left || bottom <= top) return;
    const SDL_Rect rect{static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
                        static_cast<Uint16>(bottom - top)};
    touchWatches(rect, byOverlay);
    if (!wholeScreenDrawn) addRect(rect, surface);
}

}  // namespace

void markScreenDrawn(const SDL_Surface* surface, int x, int y, int width, int height) {
    markDrawn(surface, x, y, width, height, false);
}

void markOverlayDrawn(const SDL_Surface* surface, int x, int y, int width, int height) {
    markDrawn(surface, x, y, width, height, true);
}

void markScreenDrawn(const SDL_Surface* surface) {
    if (surface) markScreenDrawn(surface, 0, 0, surface->w, surface->h);
}

void presentDrawnScreen(SDL_Surface* screen, int32_t fullScreen) {
    followWindowSurface();
    if (!shortcutsOn) wholeScreenDrawn = true;
    // A double-buffered screen shows the other buffer after a flip, so only whole flips keep it right.
    if (drawnCount > 0 && (screen->flags & SDL_DOUBLEBUF)) wholeScreenDrawn = true;
    if (wholeScreenDrawn) {
        presentWholeScreen(screen, fullScreen == 1);
        return;
    }
    auditPresent(screen, drawnRects, drawnCount);
    if (drawnCount == 0) return;
    SDL_UpdateRects(screen, drawnCount, drawnRects);
    callHook(screen, drawnRects, drawnCount);
    forgetMarks();
}

void presentWholeScreen(SDL_Surface* screen, bool flip) {
    if (auditHook && screen == SDL_GetVideoSurface() && screen->format->BytesPerPixel == 4) takePresentedScreen(screen);
    if (flip) SDL_Flip(screen);
    else SDL_UpdateRect(screen, 0, 0, 0, 0);
    const SDL_Rect whole{0, 0, static_cast<Uint16>(screen->w), static_cast<Uint16>(screen->h)};
    callHook(screen, &whole, 1);
    forgetMarks();
}

void watchScreenArea(ScreenWatch* watch, int x, int y, int width, int height) {
    watch->area = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                   static_cast<Uint16>(height)};
    watch->touched = true;
    watch->touchedBox = watch->area;
    if (watch->watching) return;
    if (watchCount == kMaxWatches) return;  // an unwatched area stays touched: its view draws it whole
    watches[watchCount++] = watch;
    watch->watching = true;
}

bool screenAreaKept(const ScreenWatch& watch) {
    followWindowSurface();
    return shortcutsOn && watch.watching && !watch.touched;
}

void setScreenShortcuts(bool on) { shortcutsOn = on; }

bool screenShortcuts() { return shortcutsOn; }

void setPresentAudit(AuditHook hook) {
    auditHook = hook;
    presentedPixels.clear();
    const SDL_Surface* screen = SDL_GetVideoSurface();
    if (hook && screen && screen->format->BytesPerPixel == 4) takePresentedScreen(screen);
}

void setPresentHook(PresentHook hook) { presentHook = hook; }
