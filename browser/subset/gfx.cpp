// The SDL_gfx functions the game calls, for the web build, drawing exactly as
// Debian's library draws on the game's 16- and 32-bit surfaces.
#include <SDL.h>
#include <SDL_framerate.h>
#include <SDL_gfxPrimitives.h>
#include <SDL_rotozoom.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Not M_PI: where the C library leaves it out, SDL_rotozoom.h puts in a shorter one.
constexpr double kPi = 3.14159265358979323846;

struct Paint {
    Uint8 r, g, b, a;
};

Paint fromColour(Uint32 colour) {
    return {Uint8(colour >> 24), Uint8(colour >> 16), Uint8(colour >> 8), Uint8(colour)};
}

// Locks the target while a primitive draws; false when it cannot be locked.
struct Lock {
    SDL_Surface* surface;
    bool held;
    explicit Lock(SDL_Surface* s) : surface(s), held(!SDL_MUSTLOCK(s) || SDL_LockSurface(s) == 0) {}
    ~Lock() {
        if (held && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
};

// One field of a packed pixel moved toward the paint by alpha/256, rounded down.
Uint32 blendField(Uint32 under, Uint32 over, Uint32 mask, int alpha) {
    const Sint64 from = under & mask, to = over & mask;
    const Sint64 moved = from + (((to - from) * alpha) >> 8);
    return Uint32(moved) & mask;
}

template <typename Pixel>
void paintPixels(Pixel* from, Pixel* to, const SDL_PixelFormat* f, Uint32 mapped, Uint8 alpha) {
    if (alpha == 255) {
        std::fill(from, to, Pixel(mapped));
        return;
    }
    for (Pixel* p = from; p != to; p++)
        *p = Pixel(blendField(*p, mapped, f->Rmask, alpha) | blendField(*p, mapped, f->Gmask, alpha) |
                   blendField(*p, mapped, f->Bmask, alpha) | (*p & f->Amask));
}

// Paints the pixels x1..x2 of row y, known to be inside the clip rectangle:
// opaque paint is written as it is, other paint blended field by field.
void paintRow(SDL_Surface* s, int x1, int x2, int y, Uint32 mapped, Uint8 alpha) {
    Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    if (s->format->BytesPerPixel == 2)
        paintPixels(reinterpret_cast<Uint16*>(row) + x1, reinterpret_cast<Uint16*>(row) + x2 + 1, s->format, mapped,
                    alpha);
    else if (s->format->BytesPerPixel == 4)
        paintPixels(reinterpret_cast<Uint32*>(row) + x1, reinterpret_cast<Uint32*>(row) + x2 + 1, s->format, mapped,
                    alpha);
}

void put(SDL_Surface* s, int x, int y, Uint32 mapped, Uint8 alpha) { paintRow(s, x, x, y, mapped, alpha); }

// The clip rectangle as inclusive bounds.
struct Clip {
    int left, top, right, bottom;
    explicit Clip(const SDL_Surface* s)
        : left(s->clip_rect.x), top(s->clip_rect.y), right(s->clip_rect.x + s->clip_rect.w - 1),
          bottom(s->clip_rect.y + s->clip_rect.h - 1) {}
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

Uint32 mapPaint(SDL_Surface* s, Paint p) { return SDL_MapRGBA(s->format, p.r, p.g, p.b, p.a); }

// A filled rectangle, corners in any order, clipped; the work of most primitives.
int fill(SDL_Surface* s, int x1, int y1, int x2, int y2, Paint p) {
    const Clip clip(s);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, clip.left);
    x2 = std::min(x2, clip.right);
    y1 = std::max(y1, clip.top);
    y2 = std::min(y2, clip.bottom);
    if (x1 > x2 || y1 > y2) return 0;
    Lock lock(s);
    if (!lock.held) return -1;
    const Uint32 mapped = mapPaint(s, p);
    for (int y = y1; y <= y2; y++) paintRow(s, x1, x2, y, mapped, p.a);
    return 0;
}

int dot(SDL_Surface* s, int x, int y, Paint p) {
    if (!Clip(s).holds(x, y)) return 0;
    Lock lock(s);
    if (!lock.held) return -1;
    put(s, x, y, mapPaint(s, p), p.a);
    return 0;
}

int rectangle(SDL_Surface* s, int x1, int y1, int x2, int y2, Paint p) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    int result = fill(s, x1, y1, x2, y1, p);
    if (y2 > y1) result |= fill(s, x1, y2, x2, y2, p);
    if (y2 - y1 > 1) {
        result |= fill(s, x1, y1 + 1, x1, y2 - 1, p);
        if (x2 > x1) result |= fill(s, x2, y1 + 1, x2, y2 - 1, p);
    }
    return result;
}

// Whether a circle is drawn at all: -1 for a negative radius, unless the clip
// rectangle is empty, and 0 when the circle's square misses the clip.
int circleCheck(SDL_Surface* s, int x, int y, int radius) {
    const Clip clip(s);
    if (s->clip_rect.w == 0 || s->clip_rect.h == 0) return 0;
    if (radius < 0) return -1;
    if (x + radius < clip.left || x - radius > clip.right || y + radius < clip.top || y - radius > clip.bottom) return 0;
    return 1;
}

int circle(SDL_Surface* s, int x, int y, int radius, Paint p) {
    const int check = circleCheck(s, x, y, radius);
    if (check != 1) return check;
    int result = 0;
    int cx = 0, cy = radius, df = 1 - radius, dE = 3, dSE = 5 - 2 * radius;
    do {
        const int xs[2] = {cx, cy}, ys[2] = {cy, cx};
        for (int k = 0; k < (cx == cy ? 1 : 2); k++) {
            const int a = xs[k], b = ys[k];
            result |= dot(s, x + a, y + b, p);
            if (b) result |= dot(s, x + a, y - b, p);
            if (a) result |= dot(s, x - a, y + b, p);
            if (a && b) result |= dot(s, x - a, y - b, p);
        }
        if (df < 0) {
            df += dE;
            dSE += 2;
        } else {
            df += dSE;
            dSE += 4;
            cy--;
        }
        dE += 2;
        cx++;
    } while (cx <= cy);
    return result;
}

int filledCircle(SDL_Surface* s, int x, int y, int radius, Paint p) {
    const int check = circleCheck(s, x, y, radius);
    if (check != 1) return check;
    int result = 0;
    int cx = 0, cy = radius, lastCy = -1, df = 1 - radius, dE = 3, dSE = 5 - 2 * radius;
    do {
        if (cy != lastCy) {
            result |= fill(s, x - cx, y + cy, x + cx, y + cy, p);
            if (cy) result |= fill(s, x - cx, y - cy, x + cx, y - cy, p);
            lastCy = cy;
        }
        if (cx != cy) {
            result |= fill(s, x - cy, y + cx, x + cy, y + cx, p);
            if (cx) result |= fill(s, x - cy, y - cx, x + cy, y - cx, p);
        }
        if (df < 0) {
            df += dE;
            dSE += 2;
        } else {
            df += dSE;
            dSE += 4;
            cy--;
        }
        dE += 2;
        cx++;
    } while (cx <= cy);
    return result;
}

// Cuts a line to the clip rectangle as SDL_gfx does: the end outside is moved
// first (the ends swap so that it is the first), by a slope in float, truncated.
bool clipLine(const Clip& clip, int& x1, int& y1, int& x2, int& y2) {
    auto code = [&](int x, int y) {
        return (x < clip.left ? 1 : 0) | (x > clip.right ? 2 : 0) | (y < clip.top ? 8 : 0) | (y > clip.bottom ? 4 : 0);
    };
    for (;;) {
        int c1 = code(x1, y1), c2 = code(x2, y2);
        if (!(c1 | c2)) return true;
        if (c1 & c2) return false;
        if (!c1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(c1, c2);
        }
        const float m = x2 != x1 ? float(y2 - y1) / float(x2 - x1) : 1.0f;
        if (c1 & 1) {
            y1 += int(float(clip.left - x1) * m);
            x1 = clip.left;
        } else if (c1 & 2) {
            y1 += int(float(clip.right - x1) * m);
            x1 = clip.right;
        } else if (c1 & 4) {
            if (x2 != x1) x1 += int(float(clip.bottom - y1) / m);
            y1 = clip.bottom;
        } else {
            if (x2 != x1) x1 += int(float(clip.top - y1) / m);
            y1 = clip.top;
        }
    }
}

int line(SDL_Surface* s, int x1, int y1, int x2, int y2, Paint p) {
    const Clip clip(s);
    if (clip.right < clip.left || clip.bottom < clip.top) return 0;
    if (!clipLine(clip, x1, y1, x2, y2)) return 0;
    if (x1 == x2 || y1 == y2) return fill(s, x1, y1, x2, y2, p);
    Lock lock(s);
    if (!lock.held) return -1;
    const Uint32 mapped = mapPaint(s, p);
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    // Translucent lines run from the end further along the long axis.
    if (p.a != 255 && (steep ? y1 < y2 : x1 < x2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    if (steep) std::swap(dx, dy);
    int x = x1, y = y1;
    if (p.a == 255) {
        // Opaque lines count one more step each way and start the error at zero.
        dx++;
        dy++;
        for (int i = 0, error = 0; i < dx; i++) {
            put(s, x, y, mapped, 255);
            error += dy;
            const bool side = error >= dx;
            if (side) error -= dx;
            if (steep) {
                y += sy;
                if (side) x += sx;
            } else {
                x += sx;
                if (side) y += sy;
            }
        }
        return 0;
    }
    for (int i = 0, error = dx / 2; i <= dx; i++) {
        put(s, x, y, mapped, p.a);
        error -= dy;
        const bool side = error < 0;
        if (side) error += dx;
        if (steep) {
            y += sy;
            if (side) x += sx;
        } else {
            x += sx;
            if (side) y += sy;
        }
    }
    return 0;
}

// One pixel of an anti-aliased circle's quarter, mirrored into the other three:
// its offset from the centre and its weight out of 255, or -1 for the plain colour.
struct Shade {
    int dx, dy, weight;
};

// A table of shades as a range.
struct Shades {
    const Shade *first, *last;
    template <size_t N>
    Shades(const Shade (&table)[N]) : first(table), last(table + N) {}
    const Shade* begin() const { return first; }
    const Shade* end() const { return last; }
};

// The shades of the small circles the game draws, in the order they are painted,
// as measured on the desktop library: a pixel painted twice compounds its alpha,
// and weight 0 paints nothing but still clears the unused byte of an xRGB pixel.
constexpr Shade kRadius1[] = {{-1, -3, 255}, {-2, -3, 0},  {-2, -2, 255}, {-1, -2, 255},
                              {-1, -1, 255}, {-2, -1, 0},  {0, -1, -1},   {-1, 0, 0}};
constexpr Shade kRadius2[] = {{0, -2, -1},  {-1, -2, 192}, {-1, -1, 63}, {-2, -1, 128}, {-2, 0, 127},
                              {-2, -1, 192}, {-1, -1, 63}, {-2, 0, 255}, {-1, 0, 0}};

int aaCircle(SDL_Surface* s, int x, int y, int radius, Paint p) {
    const int check = circleCheck(s, x, y, radius);
    if (check != 1) return check;
    if (radius == 0) return dot(s, x, y, p);
    Lock lock(s);
    if (!lock.held) return -1;
    const Clip clip(s);
    const Uint32 mapped = mapPaint(s, p);
    auto shade = [&](int px, int py, int weight) {
        if (clip.holds(px, py)) put(s, px, py, mapped, weight < 0 ? p.a : Uint8((p.a * weight) >> 8));
    };
    auto mirrored = [&](int dx, int dy, int weight) {
        shade(x + dx, y + dy, weight);
        shade(x - dx, y + dy, weight);
        shade(x + dx, y - dy, weight);
        shade(x - dx, y - dy, weight);
    };
    if (radius <= 2) {
        for (const Shade& d : radius == 1 ? Shades(kRadius1) : Shades(kRadius2)) mirrored(d.dx, d.dy, d.weight);
        return 0;
    }
    // Larger circles, which the game does not draw, the plain way: two pixels
    // across the true edge in each column of an octant, weighted by distance.
    for (int dx = 0; dx * dx * 2 <= radius * radius; dx++) {
        const double edge = std::sqrt(double(radius * radius - dx * dx));
        const int inner = int(edge);
        const int weight = int((edge - inner) * 255);
        for (int k = 0; k < (dx == inner ? 1 : 2); k++) {
            const int u = k ? inner : dx, v = k ? dx : inner, du = k ? 1 : 0, dv = k ? 0 : 1;
            mirrored(u, v, 255 - weight);
            mirrored(u + du, v + dv, weight);
        }
    }
    return 0;
}

// A 32-bit source for the turning and zooming: the surface itself, or a copy in
// RGBA for other depths.
SDL_Surface* as32(SDL_Surface* src) {
    if (src->format->BitsPerPixel == 32) return src;
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, src->w, src->h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                             0xFF000000);
    if (copy) SDL_BlitSurface(src, nullptr, copy, nullptr);
    return copy;
}

SDL_Surface* create32(SDL_Surface* like, int w, int h) {
    const SDL_PixelFormat* f = like->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, f->Rmask, f->Gmask, f->Bmask, f->Amask);
}

Uint32 pixel32(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Bilinear blend of four pixels by 16-bit fractions, byte by byte.
Uint32 interpolate(Uint32 c00, Uint32 c01, Uint32 c10, Uint32 c11, int ex, int ey) {
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int p00 = (c00 >> shift) & 255, p01 = (c01 >> shift) & 255, p10 = (c10 >> shift) & 255,
                  p11 = (c11 >> shift) & 255;
        const int t1 = ((((p01 - p00) * ex) >> 16) + p00) & 255;
        const int t2 = ((((p11 - p10) * ex) >> 16) + p10) & 255;
        out |= Uint32(((((t2 - t1) * ey) >> 16) + t1) & 255) << shift;
    }
    return out;
}

void zoomInto(SDL_Surface* src, SDL_Surface* dst, bool flipX, bool flipY, bool smooth) {
    // Smoothed, the first and last pixels meet the source's; a single pixel is the first.
    const int sx = !smooth ? int(65536.0 * src->w / dst->w) : dst->w > 1 ? int(65536.0 * (src->w - 1) / (dst->w - 1)) : 0;
    const int sy = !smooth ? int(65536.0 * src->h / dst->h) : dst->h > 1 ? int(65536.0 * (src->h - 1) / (dst->h - 1)) : 0;
    // A flipped picture is the zoom of the mirrored source.
    auto at = [&](int x, int y) { return pixel32(src, flipX ? src->w - 1 - x : x, flipY ? src->h - 1 - y : y); };
    for (int y = 0; y < dst->h; y++) {
        Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
        const int srcY = int((Sint64(y) * sy) >> 16), ey = int((Sint64(y) * sy) & 0xFFFF);
        const int nextY = std::min(srcY + 1, src->h - 1);
        for (int x = 0; x < dst->w; x++) {
            const int srcX = int((Sint64(x) * sx) >> 16), ex = int((Sint64(x) * sx) & 0xFFFF);
            const int nextX = std::min(srcX + 1, src->w - 1);
            out[x] = smooth ? interpolate(at(srcX, srcY), at(nextX, srcY), at(srcX, nextY), at(nextX, nextY), ex, ey)
                            : at(srcX, srcY);
        }
    }
}

SDL_Surface* zoom(SDL_Surface* source, double zoomX, double zoomY, int smooth, bool keyed) {
    if (!source) return nullptr;
    SDL_Surface* src = as32(source);
    if (!src) return nullptr;
    const bool flipX = zoomX < 0, flipY = zoomY < 0;
    const int w = std::max(1, int(std::floor(src->w * std::fabs(zoomX) + 0.5)));
    const int h = std::max(1, int(std::floor(src->h * std::fabs(zoomY) + 0.5)));
    SDL_Surface* dst = create32(src, w, h);
    if (dst) {
        SDL_LockSurface(src);
        zoomInto(src, dst, flipX, flipY, smooth == SMOOTHING_ON);
        SDL_UnlockSurface(src);
        SDL_SetAlpha(dst, SDL_SRCALPHA, 255);
        if (keyed) SDL_SetColorKey(dst, SDL_SRCCOLORKEY | SDL_RLEACCEL, src->format->colorkey);
    }
    if (src != source) SDL_FreeSurface(src);
    return dst;
}

void turnInto(SDL_Surface* src, SDL_Surface* dst, int cx, int cy, int isin, int icos, bool flip, bool smooth) {
    const int xd = (src->w - dst->w) * 32768, yd = (src->h - dst->h) * 32768;
    const int ax = cx * 65536 - icos * cx, ay = cy * 65536 - isin * cx;
    for (int y = 0; y < dst->h; y++) {
        const int dy = cy - y;
        int sdx = ax + isin * dy + xd, sdy = ay - icos * dy + yd;
        Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < dst->w; x++, sdx += icos, sdy += isin) {
            int px = sdx >> 16, py = sdy >> 16;
            if (smooth && flip) {
                // Smoothed, a flip samples the source point mirrored through its
                // centre, from the mirrored corner, so that the bounds fall a pixel over.
                const int fx = src->w - 1 - px, fy = src->h - 1 - py;
                if (fx >= 0 && fy >= 0 && fx < src->w - 1 && fy < src->h - 1)
                    out[x] = interpolate(pixel32(src, fx + 1, fy + 1), pixel32(src, fx, fy + 1),
                                         pixel32(src, fx + 1, fy), pixel32(src, fx, fy), sdx & 0xFFFF, sdy & 0xFFFF);
                continue;
            }
            if (!smooth) {
                if (flip) {
                    px = src->w - 1 - px;
                    py = src->h - 1 - py;
                }
                if (px >= 0 && py >= 0 && px < src->w && py < src->h) out[x] = pixel32(src, px, py);
                continue;
            }
            // Smoothed, only where all four neighbours are inside.
            if (px >= 0 && py >= 0 && px < src->w - 1 && py < src->h - 1)
                out[x] = interpolate(pixel32(src, px, py), pixel32(src, px + 1, py), pixel32(src, px, py + 1),
                                     pixel32(src, px + 1, py + 1), sdx & 0xFFFF, sdy & 0xFFFF);
        }
    }
}

}  // namespace

extern "C" {

SDL_Surface* rotozoomSurface(SDL_Surface* source, double angle, double zoomFactor, int smooth) {
    if (!source) return nullptr;
    if (std::fabs(angle) <= 0.001) return zoom(source, zoomFactor, zoomFactor, smooth, true);
    SDL_Surface* src = as32(source);
    if (!src) return nullptr;
    const bool flip = zoomFactor < 0;
    zoomFactor = std::max(std::fabs(zoomFactor), 0.001);  // a zoom of 0 turns to the smallest picture
    const double radians = angle * (kPi / 180.0);
    const double sine = std::sin(radians) * zoomFactor, cosine = std::cos(radians) * zoomFactor;
    const double halfW = src->w / 2, halfH = src->h / 2;
    const double cx = cosine * halfW, cy = cosine * halfH, sx = sine * halfW, sy = sine * halfH;
    const int halfWidth = std::max(1, int(std::ceil(std::max(std::fabs(cx + sy), std::fabs(cx - sy)))));
    const int halfHeight = std::max(1, int(std::ceil(std::max(std::fabs(sx + cy), std::fabs(sx - cy)))));
    SDL_Surface* dst = create32(src, 2 * halfWidth, 2 * halfHeight);
    if (dst) {
        // A keyed picture's corners take the key's colour, opaque.
        if (source->flags & SDL_SRCCOLORKEY) {
            Uint8 r, g, b;
            SDL_GetRGB(source->format->colorkey, source->format, &r, &g, &b);
            SDL_FillRect(dst, nullptr, SDL_MapRGBA(dst->format, r, g, b, 255));
        }
        const double inverse = 65536.0 / (zoomFactor * zoomFactor);
        SDL_LockSurface(src);
        turnInto(src, dst, halfWidth, halfHeight, int(sine * inverse), int(cosine * inverse), flip,
                 smooth == SMOOTHING_ON);
        SDL_UnlockSurface(src);
        SDL_SetAlpha(dst, SDL_SRCALPHA, 255);
        SDL_SetColorKey(dst, SDL_SRCCOLORKEY | SDL_RLEACCEL, src->format->colorkey);
    }
    if (src != source) SDL_FreeSurface(src);
    return dst;
}

SDL_Surface* zoomSurface(SDL_Surface* src, double zoomx, double zoomy, int smooth) {
    return zoom(src, zoomx, zoomy, smooth, false);
}


int pixelRGBA(SDL_Surface* dst, Sint16 x, Sint16 y, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return dot(dst, x, y, {r, g, b, a});
}

int hlineRGBA(SDL_Surface* dst, Sint16 x1, Sint16 x2, Sint16 y, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return fill(dst, x1, y, x2, y, {r, g, b, a});
}

int vlineRGBA(SDL_Surface* dst, Sint16 x, Sint16 y1, Sint16 y2, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return fill(dst, x, y1, x, y2, {r, g, b, a});
}

int rectangleRGBA(SDL_Surface* dst, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Uint8 r, Uint8 g, Uint8 b,
                  Uint8 a) {
    return rectangle(dst, x1, y1, x2, y2, {r, g, b, a});
}

int rectangleColor(SDL_Surface* dst, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Uint32 color) {
    return rectangle(dst, x1, y1, x2, y2, fromColour(color));
}

int boxRGBA(SDL_Surface* dst, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return fill(dst, x1, y1, x2, y2, {r, g, b, a});
}

int boxColor(SDL_Surface* dst, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Uint32 color) {
    return fill(dst, x1, y1, x2, y2, fromColour(color));
}

int lineColor(SDL_Surface* dst, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Uint32 color) {
    return line(dst, x1, y1, x2, y2, fromColour(color));
}

int circleRGBA(SDL_Surface* dst, Sint16 x, Sint16 y, Sint16 rad, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return circle(dst, x, y, rad, {r, g, b, a});
}

int circleColor(SDL_Surface* dst, Sint16 x, Sint16 y, Sint16 rad, Uint32 color) {
    return circle(dst, x, y, rad, fromColour(color));
}

int filledCircleRGBA(SDL_Surface* dst, Sint16 x, Sint16 y, Sint16 rad, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return filledCircle(dst, x, y, rad, {r, g, b, a});
}

int filledCircleColor(SDL_Surface* dst, Sint16 x, Sint16 y, Sint16 rad, Uint32 color) {
    return filledCircle(dst, x, y, rad, fromColour(color));
}

int aacircleRGBA(SDL_Surface* dst, Sint16 x, Sint16 y, Sint16 rad, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return aaCircle(dst, x, y, rad, {r, g, b, a});
}

void SDL_initFramerate(FPSmanager* manager) {
    manager->framecount = 0;
    manager->rate = FPS_DEFAULT;
    manager->rateticks = 1000.0f / float(FPS_DEFAULT);
    manager->baseticks = manager->lastticks = SDL_GetTicks();
}

int SDL_setFramerate(FPSmanager* manager, Uint32 rate) {
    if (rate < FPS_LOWER_LIMIT || rate > FPS_UPPER_LIMIT) return -1;
    manager->framecount = 0;
    manager->rate = rate;
    manager->rateticks = 1000.0f / float(rate);
    return 0;
}

// Sleeps until the next frame is due, counted from the first frame so that
// errors do not add up; a frame too late starts the count again. Returns the
// milliseconds since the previous call.
Uint32 SDL_framerateDelay(FPSmanager* manager) {
    if (manager->baseticks == 0) SDL_initFramerate(manager);
    manager->framecount++;
    const Uint32 now = SDL_GetTicks();
    const Uint32 passed = now - manager->lastticks;
    manager->lastticks = now;
    const Uint32 due = manager->baseticks + Uint32(float(manager->framecount) * manager->rateticks);
    if (now <= due) {
        SDL_Delay(due - now);
    } else {
        manager->framecount = 0;
        manager->baseticks = SDL_GetTicks();
    }
    return passed;
}

}  // extern "C"
