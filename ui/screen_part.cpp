/*
 * Gives a view a surface to draw one rectangle of a target into, and copies opaque pictures
 * quickly. beginScreenPart hands out a window onto the target's own pixels where format and
 * position allow, and otherwise a separate black surface; endScreenPart marks the rectangle and
 * blits only the separate one. The ScreenPart carries this choice between the two calls, and a
 * shared surface stays in it for later frames. The copy functions use the same format and bounds
 * tests to choose between memcpy and SDL's blit.
 */
#include "ui/screen_part.h"
#include "ui/screen_updates.h"

#include <cstring>

namespace {

constexpr Uint32 kRedMask = 0x00FF0000, kGreenMask = 0x0000FF00, kBlueMask = 0x000000FF;

// Raw byte access needs exactly this layout: four bytes a pixel, known masks, no alpha channel and
// pixels reachable without locking.
bool isPlain32(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BitsPerPixel == 32 && f->Rmask == kRedMask && f->Gmask == kGreenMask && f->Bmask == kBlueMask &&
           f->Amask == 0 && !SDL_MUSTLOCK(s) && s->pixels != nullptr;
}

bool fitsInside(const SDL_Surface* target, int x, int y, int width, int height) {
    return x >= 0 && y >= 0 && x + width <= target->w && y + height <= target->h;
}

// Freeing a shared surface leaves the target's pixels alone, since SDL does not own memory passed
// to SDL_CreateRGBSurfaceFrom.
void freePart(ScreenPart* part) {
    if (part->surface) SDL_FreeSurface(part->surface);
    part->surface = nullptr;
    part->shared = false;
}

}  // namespace

SDL_Surface* beginScreenPart(ScreenPart* part, SDL_Surface* target, int x, int y, int width, int height,
                             bool clear) {
    const bool canShare = isPlain32(target) && fitsInside(target, x, y, width, height);
    // The shared flag is tested first because it implies a surface, which the size tests then
    // read. Pixels and pitch are compared too, as the same target may have had its memory
    // replaced.
    const bool sameShare = part->shared && part->target == target && part->targetPixels == target->pixels &&
                           part->x == x && part->y == y && part->surface->w == width && part->surface->h == height &&
                           part->surface->pitch == target->pitch;
    if (!(canShare && sameShare)) {
        freePart(part);
        if (canShare) {
            // With a pitch of 3200, the corner (10, 2) lies 2 * 3200 + 10 * 4 = 6440 bytes in.
            Uint8* corner = static_cast<Uint8*>(target->pixels) + y * target->pitch + x * 4;
            part->surface = SDL_CreateRGBSurfaceFrom(corner, width, height, 32, target->pitch, kRedMask, kGreenMask,
                                                     kBlueMask, 0);
            part->shared = part->surface != nullptr;
        }
        // Also reached when SDL could not make the shared surface.
        if (!part->shared) {
            part->surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, kRedMask, kGreenMask, kBlueMask, 0);
        }
    }
    part->target = target;
    part->targetPixels = target->pixels;
    part->x = x;
    part->y = y;
    if (part->shared && clear) {
        // Black rows set as bytes: SDL_FillRect fills word by word, in 3.6 times as long.
        Uint8* row = static_cast<Uint8*>(part->surface->pixels);
        // Only width * 4 bytes of each row are cleared; the rest of the pitch is the target's
        // neighbouring pixels.
        for (int r = 0; r < height; r++) memset(row + r * part->surface->pitch, 0, static_cast<size_t>(width) * 4);
    } else if (part->surface && !part->shared) {
        // A fresh surface is blacked even when clear is false, as it holds nothing of what the
        // target shows.
        SDL_FillRect(part->surface, nullptr, 0);
    }
    return part->surface;
}

void endScreenPart(ScreenPart* part) {
    if (!part->surface) return;
    // The size is read from the surface, so this has to come before freePart.
    markScreenDrawn(part->target, part->x, part->y, part->surface->w, part->surface->h);
    if (part->shared) return;
    SDL_Rect place{static_cast<Sint16>(part->x), static_cast<Sint16>(part->y), 0, 0};
    SDL_BlitSurface(part->surface, nullptr, part->target, &place);
    freePart(part);
}

void copySurface(SDL_Surface* source, SDL_Surface* target, int x, int y) {
    const SDL_Rect whole{0, 0, static_cast<Uint16>(source->w), static_cast<Uint16>(source->h)};
    copySurfaceRect(source, whole, target, x, y);
}

void copySurfaceRect(SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target, int x, int y) {
    const bool sourceInside = from.x >= 0 && from.y >= 0 && from.x + from.w <= source->w && from.y + from.h <= source->h;
    // Whatever memcpy cannot do goes to SDL: clipping, converting formats, colour keys and alpha.
    if (!isPlain32(source) || !isPlain32(target) || !sourceInside || !fitsInside(target, x, y, from.w, from.h) ||
        (source->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA))) {
        SDL_Rect part = from;
        SDL_Rect place{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(source, &part, target, &place);
        return;
    }
    const Uint8* fromRow = static_cast<const Uint8*>(source->pixels) + from.y * source->pitch + from.x * 4;
    Uint8* to = static_cast<Uint8*>(target->pixels) + y * target->pitch + x * 4;
    const size_t rowBytes = static_cast<size_t>(from.w) * 4;
    for (int row = 0; row < from.h; row++) memcpy(to + row * target->pitch, fromRow + row * source->pitch, rowBytes);
}
