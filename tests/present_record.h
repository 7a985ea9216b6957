// What the player is shown: every present the game makes, seen through the
// present hook, and the picture a real window holds after them, built only from
// the presented rectangles of each present.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ui/screen_updates.h"

class PresentRecord {
public:
    // Records from now until the object goes.
    PresentRecord() {
        current() = this;
        setPresentHook(&PresentRecord::onPresent);
    }
    ~PresentRecord() {
        setPresentHook(nullptr);
        current() = nullptr;
    }
    PresentRecord(const PresentRecord&) = delete;
    PresentRecord& operator=(const PresentRecord&) = delete;

    // Presents since the last call.
    int takePresents() {
        const int n = presents_;
        presents_ = 0;
        return n;
    }
    // Whether a whole-screen present has been seen, so that the window's picture is whole.
    bool seenWhole() const { return seenWhole_; }
    // Whether the window's picture is the screen's, pixel for pixel (colours only).
    // The box of SDL's own software cursor (the dummy driver's) is left out: SDL
    // puts it on the screen and takes it off again by itself, and updates it itself.
    bool seenEquals(SDL_Surface* screen) const {
        if (!seenWhole_ || seen_.size() != static_cast<size_t>(screen->w) * screen->h) return false;
        SDL_Rect cursor{0, 0, 0, 0};
        if (const SDL_Cursor* c = SDL_GetCursor()) cursor = c->area;
        for (int y = 0; y < screen->h; y++) {
            const uint32_t* row = rowOf(screen, y);
            const uint32_t* seenRow = &seen_[static_cast<size_t>(y) * screen->w];
            if (memcmp(row, seenRow, screen->w * 4u) == 0) continue;
            for (int x = 0; x < screen->w; x++) {
                const bool underCursor = x >= cursor.x && x < cursor.x + cursor.w && y >= cursor.y &&
                                         y < cursor.y + cursor.h;
                if (!underCursor && (row[x] & rgbOf(screen)) != (seenRow[x] & rgbOf(screen))) return false;
            }
        }
        return true;
    }
    // Lit pixels of the main view (0, 0)-(510, 510) in the window's picture after
    // each present since the last call.
    std::vector<int> takeLitViews() {
        std::vector<int> lit;
        for (const auto& view : views_) lit.push_back(litInView(view.data(), kViewSide));
        views_.clear();
        return lit;
    }
    const std::vector<SDL_Rect>& lastRects() const { return lastRects_; }

    static constexpr int kViewSide = 511;
    // Lit pixels of the main view of `screen`, or of a picture `width` pixels wide.
    static int litInView(SDL_Surface* screen) {
        int lit = 0;
        for (int y = 0; y < kViewSide; y++)
            for (int x = 0; x < kViewSide; x++) lit += (rowOf(screen, y)[x] & rgbOf(screen)) != 0;
        return lit;
    }
    static int litInView(const uint32_t* pixels, int width) {
        int lit = 0;
        for (int y = 0; y < kViewSide; y++)
            for (int x = 0; x < kViewSide; x++) lit += (pixels[y * width + x] & 0xFFFFFF) != 0;
        return lit;
    }

private:
    static PresentRecord*& current() {
        static PresentRecord* record = nullptr;
        return record;
    }
    static const uint32_t* rowOf(SDL_Surface* screen, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch);
    }
    static uint32_t rgbOf(SDL_Surface* screen) {
        return screen->format->Rmask | screen->format->Gmask | screen->format->Bmask;
    }
    static void onPresent(SDL_Surface* screen, const SDL_Rect* rects, int count) {
        PresentRecord* self = current();
        if (!self || screen->format->BitsPerPixel != 32) return;
        self->presents_++;
        self->lastRects_.assign(rects, rects + count);
        const size_t size = static_cast<size_t>(screen->w) * screen->h;
        if (self->seen_.size() != size) self->seen_.assign(size, 0);
        for (int i = 0; i < count; i++) {
            const SDL_Rect& r = rects[i];
            if (r.x == 0 && r.y == 0 && r.w == screen->w && r.h == screen->h) self->seenWhole_ = true;
            for (int y = r.y; y < r.y + r.h; y++)
                memcpy(&self->seen_[static_cast<size_t>(y) * screen->w + r.x], rowOf(screen, y) + r.x, r.w * 4u);
        }
        if (!self->seenWhole_ || screen->w < kViewSide || screen->h < kViewSide) return;
        std::vector<uint32_t> view(static_cast<size_t>(kViewSide) * kViewSide);
        for (int y = 0; y < kViewSide; y++)
            memcpy(&view[static_cast<size_t>(y) * kViewSide], &self->seen_[static_cast<size_t>(y) * screen->w],
                   kViewSide * 4u);
        self->views_.push_back(std::move(view));
    }

    int presents_ = 0;
    bool seenWhole_ = false;
    std::vector<uint32_t> seen_;                // the window's picture, row after row
    std::vector<std::vector<uint32_t>> views_;  // its main view after each present not yet taken
    std::vector<SDL_Rect> lastRects_;
};
