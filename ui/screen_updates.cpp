#include "ui/screen_updates.h"

#include <algorithm>

namespace {

constexpr int kMaxWatches = 16;

SDL_Rect drawnRects[kMaxScreenUpdates];  // marked since the last present, none inside another
int drawnCount = 0;                      // how many of drawnRects are in use
bool wholeScreenDrawn = false;           // everything is presented, whatever drawnRects hold
ScreenWatch* watches[kMaxWatches] = {};  // the areas views keep between frames
int watchCount = 0;
PresentHook presentHook = nullptr;       // tests' observer of every present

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

void markDrawn(const SDL_Surface* surface, int x, int y, int width, int height, bool byOverlay) {
    if (!surface || surface != SDL_GetVideoSurface()) return;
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
    // A double-buffered screen shows the other buffer after a flip, so only whole flips keep it right.
    if (drawnCount > 0 && (screen->flags & SDL_DOUBLEBUF)) wholeScreenDrawn = true;
    if (wholeScreenDrawn) {
        presentWholeScreen(screen, fullScreen == 1);
        return;
    }
    if (drawnCount == 0) return;
    SDL_UpdateRects(screen, drawnCount, drawnRects);
    callHook(screen, drawnRects, drawnCount);
    forgetMarks();
}

void presentWholeScreen(SDL_Surface* screen, bool flip) {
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

void setPresentHook(PresentHook hook) { presentHook = hook; }
