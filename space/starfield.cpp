#include "space/starfield.h"

#include <SDL_gfxPrimitives.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "core/random.h"
#include "core/text_log.h"
#include "ui/direct_pixels.h"

namespace {

BackgroundStar* starList = nullptr;  // head of the list: the newest star
uint32_t starChanges = 0;            // stars added and removed so far

// The stars live side by side in one block rather than all over the heap, so
// that a frame can fetch them all at once before it walks the list from star
// to star; stars past the block's size come from the heap.
constexpr int kPooledStars = 1024;
BackgroundStar starPool[kPooledStars];
BackgroundStar* freeStars = nullptr;  // unused stars of the pool, linked through next
int poolUsed = 0;                     // stars of the pool ever handed out: the rest were never touched

BackgroundStar* takeStar() {
    if (freeStars) {
        BackgroundStar* star = freeStars;
        freeStars = star->next;
        return star;
    }
    if (poolUsed < kPooledStars) return &starPool[poolUsed++];
    return new BackgroundStar;
}

void giveBackStar(BackgroundStar* star) {
    if (star >= starPool && star < starPool + kPooledStars) {
        star->next = freeStars;
        freeStars = star;
        return;
    }
    delete star;
}

constexpr int kNearestDepth = 255;   // these stars move twice the ship's speed
constexpr int kStreakTailAlpha = 50;

// The edge a star comes in from after leaving the field on the other side.
enum class EntryEdge { None, Right, Left, Bottom, Top };

int depthDivisor(int z) {
    const int divisor = 10 - (z - 128) / 12;
    return divisor == 0 ? 1 : divisor;
}

EntryEdge entryEdgeFor(const BackgroundStar& star) {
    if (star.x < 0) return EntryEdge::Right;
    if (star.x > kStarfieldSpan) return EntryEdge::Left;
    if (star.y < 0) return EntryEdge::Bottom;
    if (star.y > kStarfieldSpan) return EntryEdge::Top;
    return EntryEdge::None;
}

// The colour and depth of a new star, drawn in the order blue, green, red, depth.
struct StarLook {
    uint8_t red, green, blue;
    int16_t z;
};

StarLook drawStarLook() {
    StarLook look{};
    look.blue = static_cast<uint8_t>(drawRandom() % 255);
    look.green = static_cast<uint8_t>(drawRandom() % 255);
    look.red = static_cast<uint8_t>(drawRandom() % 255);
    look.z = static_cast<int16_t>(drawRandom() % 128 + 128);
    return look;
}

int16_t drawFieldCoordinate() { return static_cast<int16_t>(drawRandom() % kStarfieldSpan); }

// A star that left the field gives its place to a new one entering from the opposite edge.
void recycleStar(BackgroundStar* star) {
    const EntryEdge edge = entryEdgeFor(*star);
    if (edge == EntryEdge::None) return;
    removeStar(star);
    const StarLook look = drawStarLook();
    int16_t x = 0, y = 0;
    switch (edge) {
    case EntryEdge::Right: x = kStarfieldSpan; y = drawFieldCoordinate(); break;
    case EntryEdge::Left: x = 0; y = drawFieldCoordinate(); break;
    case EntryEdge::Bottom: x = drawFieldCoordinate(); y = kStarfieldSpan; break;
    case EntryEdge::Top: x = drawFieldCoordinate(); y = 0; break;
    case EntryEdge::None: break;
    }
    addStar(x, y, look.z, look.red, look.green, look.blue);
}

// The points of a streak from (x1, y1) to (x2, y2) with the alpha of each, in order.
template <typename Plot>
void walkStreak(int x1, int y1, int x2, int y2, Plot plot) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int stepX = x2 >= x1 ? 1 : -1, stepY = y2 >= y1 ? 1 : -1;
    const bool alongX = dx >= dy;
    const int run = alongX ? dx : dy, rise = alongX ? dy : dx;
    const int alphaStep = run == 0 ? 255 : std::max(255 / run, 1);
    int x = x1, y = y1, error = run / 2;
    for (int i = 0; i <= run; i++) {
        int alpha = i * alphaStep + kStreakTailAlpha;
        if (alpha > 255 || run == 0) alpha = 255;
        plot(x, y, alpha);
        error += rise;
        if (error >= run) {
            error -= run;
            if (alongX) y += stepY;
            else x += stepX;
        }
        if (alongX) x += stepX;
        else y += stepY;
    }
}

}  // namespace

void initStarfield() {
    logDebug("Initializing background stars");
    clearStarfield();
    seedRandom(static_cast<uint32_t>(time(nullptr)));
    for (int i = 0; i < kStarfieldStars; i++) {
        const StarLook look = drawStarLook();
        const int16_t y = drawFieldCoordinate();
        const int16_t x = drawFieldCoordinate();
        addStar(x, y, look.z, look.red, look.green, look.blue);
    }
}

void addStar(int16_t x, int16_t y, int16_t z, uint8_t red, uint8_t green, uint8_t blue) {
    starChanges++;
    BackgroundStar* star = takeStar();
    *star = BackgroundStar{x, y, z, red, green, blue, starList, nullptr};
    if (starList) starList->prev = star;
    starList = star;
}

void removeStar(BackgroundStar* star) {
    starChanges++;
    if (star->prev) star->prev->next = star->next;
    else starList = star->next;
    if (star->next) star->next->prev = star->prev;
    giveBackStar(star);
}

BackgroundStar* starfieldHead() { return starList; }

uint32_t starfieldChanges() { return starChanges; }

void clearStarfield() {
    while (starList) removeStar(starList);
}

void drawStarfield(SDL_Surface* target, int speedX, int speedY, std::vector<uint32_t*>* drawn) {
    if (!starList) {
        logDebug("nothing in starlist from drawStars");
        return;
    }
    const bool direct = takesDirectPixels(target);
    // Every star is fetched at once, instead of one by one as the list is walked.
    for (int i = 0; i < poolUsed; i += 64 / sizeof(BackgroundStar)) __builtin_prefetch(&starPool[i]);
    const SDL_Rect& clip = target->clip_rect;
    BackgroundStar* star = starList;
    while (star) {
        // Taken first: recycling frees this star, and its stand-in goes to the head.
        BackgroundStar* next = star->next;
        // The pixel the next star's streak starts on, fetched while this one is drawn.
        if (direct && next && next->x >= clip.x && next->y >= clip.y && next->x < clip.x + clip.w &&
            next->y < clip.y + clip.h) {
            __builtin_prefetch(static_cast<uint8_t*>(target->pixels) + next->y * target->pitch + next->x * 4, 1);
        }
        int dx, dy;
        if (star->z == kNearestDepth) {
            dx = 2 * speedX;
            dy = 2 * speedY;
        } else {
            const int divisor = depthDivisor(star->z);
            dx = speedX / divisor;
            dy = speedY / divisor;
        }
        const int16_t fromX = star->x, fromY = star->y;
        star->x = static_cast<int16_t>(star->x + dx);
        star->y = static_cast<int16_t>(star->y + dy);
        const uint8_t red = star->red, green = star->green, blue = star->blue;
        if (direct) {
            // A long streak's lines are all asked for before the first is blended.
            if (std::abs(dx) + std::abs(dy) > 8) {
                walkStreak(fromX, fromY, star->x, star->y, [&](int x, int y, int) {
                    if (x >= clip.x && y >= clip.y && x < clip.x + clip.w && y < clip.y + clip.h) {
                        __builtin_prefetch(static_cast<uint8_t*>(target->pixels) + y * target->pitch + x * 4, 1);
                    }
                });
            }
            walkStreak(fromX, fromY, star->x, star->y, [&](int x, int y, int alpha) {
                uint32_t* pixel = blendDirectPixel(target, static_cast<Sint16>(x), static_cast<Sint16>(y), red, green,
                                                   blue, static_cast<uint8_t>(alpha));
                if (pixel && drawn) drawn->push_back(pixel);
            });
        } else {
            drawStreakLine(target, fromX, fromY, star->x, star->y, red, green, blue);
        }
        recycleStar(star);
        star = next;
    }
}

void drawStreakLine(SDL_Surface* target, int x1, int y1, int x2, int y2,
                    uint8_t red, uint8_t green, uint8_t blue) {
    if (takesDirectPixels(target)) {
        walkStreak(x1, y1, x2, y2, [&](int x, int y, int alpha) {
            blendDirectPixel(target, static_cast<Sint16>(x), static_cast<Sint16>(y), red, green, blue,
                             static_cast<uint8_t>(alpha));
        });
        return;
    }
    walkStreak(x1, y1, x2, y2, [&](int x, int y, int alpha) {
        pixelRGBA(target, static_cast<Sint16>(x), static_cast<Sint16>(y), red, green, blue,
                  static_cast<Uint8>(alpha));
    });
}
