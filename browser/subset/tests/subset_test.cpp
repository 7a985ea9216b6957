// The web build's own SDL_gfx, SDL_ttf and SDL_image against Debian's installed
// libraries: the same seeded random calls on the same surfaces, and every pixel,
// the palette, the flags and the colour key of the results compared.
#include <SDL.h>
#include <SDL_framerate.h>
#include <SDL_gfxPrimitives.h>
#include <SDL_image.h>
#include <SDL_rotozoom.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The subset, loaded apart so that its functions do not stand in for the real ones.
void* subsetLibrary() {
    static void* handle = dlopen(WEB_SUBSET_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <typename F>
F subsetFunction(F, const char* name) {
    void* library = subsetLibrary();
    return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

// The real function and the subset's of the same name.
template <typename F>
struct Pair {
    F real, own;
    const char* name;
};
#define BOTH(fn) Pair<decltype(&fn)>{&fn, subsetFunction(&fn, #fn), #fn}

class WebSubset : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(subsetLibrary(), nullptr) << dlerror();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
};

// The surface formats the game draws on: the window's and its layers' 32-bit
// xRGB, the debug console's 16-bit 565, and the 32-bit RGBA of turned pictures.
struct Format {
    const char* name;
    int depth;
    Uint32 r, g, b, a;
};
constexpr Format kFormats[] = {
    {"xRGB8888", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {"RGB565", 16, 0xF800, 0x07E0, 0x001F, 0},
};

SDL_Surface* makeSurface(const Format& f, int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f.depth, f.r, f.g, f.b, f.a);
}

SDL_Surface* copyOf(SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    SDL_Surface* copy = SDL_CreateRGBSurface(s->flags, s->w, s->h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                                             f->Amask);
    memcpy(copy->pixels, s->pixels, size_t(s->pitch) * s->h);
    if (f->palette) SDL_SetColors(copy, f->palette->colors, 0, f->palette->ncolors);
    SDL_SetClipRect(copy, &s->clip_rect);
    if (s->flags & SDL_SRCCOLORKEY) SDL_SetColorKey(copy, SDL_SRCCOLORKEY, f->colorkey);
    return copy;
}

// Random bytes, copied from a random place of one long run of noise.
void fillRandom(SDL_Surface* s, std::mt19937& rng) {
    static const std::vector<Uint8> noise = [] {
        std::mt19937 noiseRng(77);
        std::vector<Uint8> bytes(1 << 20);
        for (Uint8& b : bytes) b = Uint8(noiseRng());
        return bytes;
    }();
    const size_t size = size_t(s->pitch) * s->h;
    memcpy(s->pixels, noise.data() + rng() % (noise.size() - size), size);
}

// Empty when the two surfaces are the same in every respect the game can see.
std::string difference(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b) return a == b ? "" : std::string("only one is null: ") + (a ? "subset" : "real");
    const SDL_PixelFormat *fa = a->format, *fb = b->format;
    char text[200];
    if (a->w != b->w || a->h != b->h || a->flags != b->flags || fa->BitsPerPixel != fb->BitsPerPixel ||
        fa->Rmask != fb->Rmask || fa->Gmask != fb->Gmask || fa->Bmask != fb->Bmask || fa->Amask != fb->Amask ||
        fa->colorkey != fb->colorkey || fa->alpha != fb->alpha) {
        snprintf(text, sizeof text, "%dx%d flags %x bpp %d masks %x %x %x %x key %x alpha %d / %dx%d flags %x bpp %d "
                 "masks %x %x %x %x key %x alpha %d", a->w, a->h, a->flags, fa->BitsPerPixel, fa->Rmask, fa->Gmask,
                 fa->Bmask, fa->Amask, fa->colorkey, fa->alpha, b->w, b->h, b->flags, fb->BitsPerPixel, fb->Rmask,
                 fb->Gmask, fb->Bmask, fb->Amask, fb->colorkey, fb->alpha);
        return text;
    }
    if (!fa->palette != !fb->palette) return "only one has a palette";
    if (fa->palette) {
        if (fa->palette->ncolors != fb->palette->ncolors) return "palette sizes differ";
        for (int i = 0; i < fa->palette->ncolors; i++) {
            const SDL_Color ca = fa->palette->colors[i], cb = fb->palette->colors[i];
            if (ca.r != cb.r || ca.g != cb.g || ca.b != cb.b) {
                snprintf(text, sizeof text, "palette %d: %d %d %d / %d %d %d", i, ca.r, ca.g, ca.b, cb.r, cb.g, cb.b);
                return text;
            }
        }
    }
    const int bytes = fa->BytesPerPixel;
    for (int y = 0; y < a->h; y++) {
        if (memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                   static_cast<const Uint8*>(b->pixels) + y * b->pitch, size_t(a->w) * bytes) == 0)
            continue;
        for (int x = 0; x < a->w; x++) {
            const Uint8* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * bytes;
            const Uint8* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch + x * bytes;
            if (memcmp(pa, pb, bytes) != 0) {
                Uint32 va = 0, vb = 0;
                memcpy(&va, pa, bytes);
                memcpy(&vb, pb, bytes);
                snprintf(text, sizeof text, "pixel (%d, %d): %x / %x", x, y, va, vb);
                return text;
            }
        }
    }
    return "";
}

// A coordinate mostly near the surface, sometimes far out or at the ends of Sint16.
Sint16 coordinate(std::mt19937& rng, int size) {
    const int kind = int(rng() % 16);
    if (kind == 0) return Sint16(rng());
    if (kind == 1) return rng() % 2 ? 32767 : -32768;
    return Sint16(int(rng() % (size + 40)) - 20);
}

Uint8 alpha(std::mt19937& rng) {
    const int kind = int(rng() % 4);
    return kind == 0 ? 0 : kind == 1 ? 255 : Uint8(rng());
}

struct Call {
    Sint16 x1, y1, x2, y2, radius;
    Uint8 r, g, b, a;
    Uint32 colour() const { return Uint32(r) << 24 | Uint32(g) << 16 | Uint32(b) << 8 | a; }
};

std::string describe(const Call& c, const Format& f, const SDL_Surface* s) {
    char text[200];
    snprintf(text, sizeof text, "%s %dx%d clip %d,%d %dx%d; (%d, %d) (%d, %d) radius %d colour %d %d %d %d", f.name,
             s->w, s->h, s->clip_rect.x, s->clip_rect.y, s->clip_rect.w, s->clip_rect.h, c.x1, c.y1, c.x2, c.y2,
             c.radius, c.r, c.g, c.b, c.a);
    return text;
}

// Draws with the real function and with the subset's on copies of one random
// surface, `calls` times, and stops at the first call that differs.
template <typename F>
void compareDrawing(Pair<F> functions, const std::function<int(F, SDL_Surface*, const Call&)>& draw,
                    int calls, int maxRadius, unsigned seed) {
    ASSERT_NE(functions.own, nullptr) << functions.name;
    std::mt19937 rng(seed);
    for (int i = 0; i < calls; i++) {
        const Format& format = kFormats[rng() % std::size(kFormats)];
        SDL_Surface* real = makeSurface(format, 1 + int(rng() % 48), 1 + int(rng() % 40));
        fillRandom(real, rng);
        if (rng() % 2) {
            SDL_Rect clip = {Sint16(int(rng() % 60) - 10), Sint16(int(rng() % 50) - 10), Uint16(rng() % 50),
                             Uint16(rng() % 40)};
            SDL_SetClipRect(real, &clip);
        }
        SDL_Surface* own = copyOf(real);
        Call c;
        c.x1 = coordinate(rng, real->w);
        c.y1 = coordinate(rng, real->h);
        c.x2 = coordinate(rng, real->w);
        c.y2 = coordinate(rng, real->h);
        c.radius = Sint16(rng() % 8 == 0 ? int(rng() % (maxRadius + 4)) - 3 : int(rng() % 40));
        c.r = Uint8(rng());
        c.g = Uint8(rng());
        c.b = Uint8(rng());
        c.a = alpha(rng);
        const int realResult = draw(functions.real, real, c);
        const int ownResult = draw(functions.own, own, c);
        const std::string different = difference(real, own);
        const bool same = realResult == ownResult && different.empty();
        if (!same)
            ADD_FAILURE() << functions.name << " call " << i << ": " << describe(c, format, real) << "\n  returned " << realResult << " / "
                          << ownResult << "; " << different;
        SDL_FreeSurface(real);
        SDL_FreeSurface(own);
        if (!same) return;
    }
}

constexpr int kCalls = 20000;

TEST_F(WebSubset, PixelsLinesAndBoxes) {
    using Rgba4 = int (*)(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Uint8, Uint8, Uint8, Uint8);
    using Colour4 = int (*)(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Uint32);
    using Line3 = int (*)(SDL_Surface*, Sint16, Sint16, Sint16, Uint8, Uint8, Uint8, Uint8);
    using Pixel = int (*)(SDL_Surface*, Sint16, Sint16, Uint8, Uint8, Uint8, Uint8);
    compareDrawing<Pixel>(BOTH(pixelRGBA), [](Pixel f, SDL_Surface* s, const Call& c) {
        return f(s, c.x1, c.y1, c.r, c.g, c.b, c.a);
    }, kCalls, 0, 1);
    compareDrawing<Line3>(BOTH(hlineRGBA), [](Line3 f, SDL_Surface* s, const Call& c) {
        return f(s, c.x1, c.x2, c.y1, c.r, c.g, c.b, c.a);
    }, kCalls, 0, 2);
    compareDrawing<Line3>(BOTH(vlineRGBA), [](Line3 f, SDL_Surface* s, const Call& c) {
        return f(s, c.x1, c.y1, c.y2, c.r, c.g, c.b, c.a);
    }, kCalls, 0, 3);
    for (auto functions : {BOTH(rectangleRGBA), BOTH(boxRGBA)})
        compareDrawing<Rgba4>(functions, [](Rgba4 f, SDL_Surface* s, const Call& c) {
            return f(s, c.x1, c.y1, c.x2, c.y2, c.r, c.g, c.b, c.a);
        }, kCalls, 0, 4);
    for (auto functions : {BOTH(rectangleColor), BOTH(boxColor), BOTH(lineColor)})
        compareDrawing<Colour4>(functions, [](Colour4 f, SDL_Surface* s, const Call& c) {
            return f(s, c.x1, c.y1, c.x2, c.y2, c.colour());
        }, kCalls, 0, 5);
}

TEST_F(WebSubset, Circles) {
    using Rgba = int (*)(SDL_Surface*, Sint16, Sint16, Sint16, Uint8, Uint8, Uint8, Uint8);
    using Colour = int (*)(SDL_Surface*, Sint16, Sint16, Sint16, Uint32);
    for (auto functions : {BOTH(circleRGBA), BOTH(filledCircleRGBA)})
        compareDrawing<Rgba>(functions, [](Rgba f, SDL_Surface* s, const Call& c) {
            return f(s, c.x1, c.y1, c.radius, c.r, c.g, c.b, c.a);
        }, kCalls, 300, 6);
    // The anti-aliased circle at the radii the game draws (see LargerAntiAliasedCirclesDiffer).
    compareDrawing<Rgba>(BOTH(aacircleRGBA), [](Rgba f, SDL_Surface* s, const Call& c) {
        return f(s, c.x1, c.y1, Sint16(c.radius < 0 ? c.radius : c.radius % 3), c.r, c.g, c.b, c.a);
    }, kCalls, 300, 6);
    for (auto functions : {BOTH(circleColor), BOTH(filledCircleColor)})
        compareDrawing<Colour>(functions, [](Colour f, SDL_Surface* s, const Call& c) {
            return f(s, c.x1, c.y1, c.radius, c.colour());
        }, kCalls, 300, 7);
}

// The pictures the game turns and zooms: ship pictures copied to RGBA, globes
// drawn in xRGB, and 24-bit pictures as loaded, with or without a colour key.
constexpr Format kPictureFormats[] = {
    {"RGBA8888", 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {"xRGB8888", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {"RGB888", 24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
};

double gameOrRandom(std::mt19937& rng, const std::vector<double>& game, double low, double high) {
    if (rng() % 2) return game[rng() % game.size()];
    return low + (high - low) * (rng() % 100000) / 100000.0;
}

TEST_F(WebSubset, TurningAndZooming) {
    auto turn = BOTH(rotozoomSurface);
    auto zoom = BOTH(zoomSurface);
    ASSERT_NE(turn.own, nullptr);
    ASSERT_NE(zoom.own, nullptr);
    // The game's zooms, and the smallest.
    const std::vector<double> zooms = {0.06, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 0.0, 0.001};
    std::vector<double> angles = {0, 340};
    for (int k = 0; k < 72; k++) angles.push_back(5 * k);
    std::mt19937 rng(8);
    for (int i = 0; i < kCalls; i++) {
        const Format& format = kPictureFormats[rng() % std::size(kPictureFormats)];
        SDL_Surface* real = makeSurface(format, 1 + int(rng() % 40), 1 + int(rng() % 40));
        fillRandom(real, rng);
        if (rng() % 2) SDL_SetColorKey(real, SDL_SRCCOLORKEY, rng() % 2 ? 0 : Uint32(rng()) & 0xFFFFFF);
        SDL_Surface* own = copyOf(real);
        const bool zooming = rng() % 3 == 0;
        const double angle = gameOrRandom(rng, angles, -720, 720);
        const double zoomX = gameOrRandom(rng, zooms, rng() % 8 ? 0.02 : -2, 2.5);
        const double zoomY = zooming && rng() % 2 ? gameOrRandom(rng, zooms, 0.02, 2.5) : zoomX;
        const int smooth = int(rng() % 2);
        SDL_Surface* fromReal = zooming ? zoom.real(real, zoomX, zoomY, smooth) : turn.real(real, angle, zoomX, smooth);
        SDL_Surface* fromOwn = zooming ? zoom.own(own, zoomX, zoomY, smooth) : turn.own(own, angle, zoomX, smooth);
        std::string different = difference(fromReal, fromOwn);
        if (different.empty()) different = difference(real, own);
        if (!different.empty())
            ADD_FAILURE() << "call " << i << ": " << (zooming ? "zoomSurface " : "rotozoomSurface ") << format.name
                          << " " << real->w << "x" << real->h << " key " << (real->flags & SDL_SRCCOLORKEY ? 1 : 0)
                          << " angle " << angle << " zoom " << zoomX << ", " << zoomY << " smooth " << smooth << ": "
                          << different;
        SDL_FreeSurface(fromReal);
        SDL_FreeSurface(fromOwn);
        SDL_FreeSurface(real);
        SDL_FreeSurface(own);
        if (!different.empty()) break;
    }
}

// The game's own turns and zooms of its own pictures: each ship turned in steps
// of 5 degrees from its RGBA copy, each star halved smoothly with black keyed,
// and a globe-sized xRGB picture at the orbit's and the system's zooms.
TEST_F(WebSubset, GamePicturesTurnedAndZoomed) {
    auto turn = BOTH(rotozoomSurface);
    auto zoom = BOTH(zoomSurface);
    ASSERT_TRUE(turn.own && zoom.own);
    auto same = [](SDL_Surface* a, SDL_Surface* b, const std::string& what) {
        EXPECT_EQ(difference(a, b), "") << what;
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    };
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(WEB_SUBSET_DATA) + "/data")) {
        if (entry.path().extension() != ".bmp") continue;
        SDL_Surface* picture = SDL_LoadBMP(entry.path().c_str());
        ASSERT_NE(picture, nullptr) << entry.path();
        pictures++;
        const std::string name = entry.path().filename().string();
        if (entry.path().parent_path().filename() == "Stars") {
            SDL_SetColorKey(picture, SDL_SRCCOLORKEY, 0);
            same(zoom.real(picture, 0.5, 0.5, SMOOTHING_ON), zoom.own(picture, 0.5, 0.5, SMOOTHING_ON), name);
        } else {
            SDL_Surface* copy = makeSurface(kPictureFormats[0], picture->w, picture->h);
            SDL_BlitSurface(picture, nullptr, copy, nullptr);
            SDL_SetColorKey(copy, SDL_SRCCOLORKEY, SDL_MapRGBA(copy->format, 0, 0, 0, 255));
            for (int angle = 0; angle < 360; angle += 5)
                same(turn.real(copy, angle, 1.0, SMOOTHING_OFF), turn.own(copy, angle, 1.0, SMOOTHING_OFF),
                     name + " at " + std::to_string(angle));
            SDL_FreeSurface(copy);
        }
        SDL_FreeSurface(picture);
    }
    EXPECT_GT(pictures, 10);
    std::mt19937 rng(12);
    SDL_Surface* globe = makeSurface(kFormats[0], 180, 180);
    fillRandom(globe, rng);
    same(turn.real(globe, 340, 0.5, SMOOTHING_ON), turn.own(globe, 340, 0.5, SMOOTHING_ON), "globe at 340");
    for (double z : {0.06, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0})
        same(turn.real(globe, 0, z, SMOOTHING_OFF), turn.own(globe, 0, z, SMOOTHING_OFF), "globe at " + std::to_string(z));
    SDL_FreeSurface(globe);
}

std::vector<Uint8> fileBytes(const std::string& path) {
    std::vector<Uint8> bytes;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        Uint8 chunk[4096];
        for (size_t got; (got = fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
        fclose(file);
    }
    return bytes;
}

struct Ttf {
    decltype(&TTF_Init) init;
    decltype(&TTF_Quit) quit;
    decltype(&TTF_OpenFontRW) open;
    decltype(&TTF_CloseFont) close;
    decltype(&TTF_SetFontStyle) setStyle;
    decltype(&TTF_GlyphMetrics) metrics;
    decltype(&TTF_RenderText_Shaded) render;
    decltype(&TTF_FontHeight) height;
    decltype(&TTF_GlyphIsProvided) provided;
};
#define TTF_BOTH(fn) &fn, subsetFunction(&fn, #fn)

// Every printable ASCII character of one font, size and style, measured and
// rendered by both; false at the first difference.
bool sameFont(const Ttf& real, const Ttf& own, const std::vector<Uint8>& file, int size, int style,
              std::mt19937& rng, const std::string& what) {
    TTF_Font* realFont = real.open(SDL_RWFromConstMem(file.data(), int(file.size())), 1, size);
    TTF_Font* ownFont = own.open(SDL_RWFromConstMem(file.data(), int(file.size())), 1, size);
    EXPECT_EQ(realFont == nullptr, ownFont == nullptr) << what;
    if (!realFont || !ownFont) {
        if (realFont) real.close(realFont);
        if (ownFont) own.close(ownFont);
        return realFont == ownFont;
    }
    real.setStyle(realFont, style);
    own.setStyle(ownFont, style);
    EXPECT_EQ(real.height(realFont), own.height(ownFont)) << what;
    // Which characters the font has, within the game's range and around it.
    for (Uint16 code : {0, 1, 32, 33, 65, 97, 126, 127, 160, 233, 0x2603, 0xFFFF})
        EXPECT_EQ(real.provided(realFont, code), own.provided(ownFont, code)) << what << " character " << code;
    bool same = true;
    for (int code = 33; code < 127 && same; code++) {
        int a[5], b[5];
        const int ra = real.metrics(realFont, Uint16(code), &a[0], &a[1], &a[2], &a[3], &a[4]);
        const int rb = own.metrics(ownFont, Uint16(code), &b[0], &b[1], &b[2], &b[3], &b[4]);
        if (ra != rb || (ra == 0 && memcmp(a, b, sizeof a) != 0)) {
            ADD_FAILURE() << what << " '" << char(code) << "' metrics " << ra << ": " << a[0] << " " << a[1] << " "
                          << a[2] << " " << a[3] << " " << a[4] << " / " << rb << ": " << b[0] << " " << b[1] << " "
                          << b[2] << " " << b[3] << " " << b[4];
            same = false;
            break;
        }
        const SDL_Color fg = {Uint8(rng()), Uint8(rng()), Uint8(rng()), 0}, bg = {Uint8(rng()), Uint8(rng()), Uint8(rng()), 0};
        const char text[2] = {char(code), 0};
        SDL_Surface* fromReal = real.render(realFont, text, fg, bg);
        SDL_Surface* fromOwn = own.render(ownFont, text, fg, bg);
        const std::string different = difference(fromReal, fromOwn);
        if (!different.empty()) {
            ADD_FAILURE() << what << " '" << char(code) << "': " << different;
            same = false;
        }
        SDL_FreeSurface(fromReal);
        SDL_FreeSurface(fromOwn);
    }
    // A few words too, though the game renders a character at a time.
    for (const char* words : {"Deep Survey", "AV Wa", "jy|fi", "{[@]}"}) {
        if (!same) break;
        SDL_Surface* fromReal = real.render(realFont, words, SDL_Color{255, 200, 40, 0}, SDL_Color{0, 0, 30, 0});
        SDL_Surface* fromOwn = own.render(ownFont, words, SDL_Color{255, 200, 40, 0}, SDL_Color{0, 0, 30, 0});
        const std::string different = difference(fromReal, fromOwn);
        if (!different.empty()) {
            ADD_FAILURE() << what << " \"" << words << "\": " << different;
            same = false;
        }
        SDL_FreeSurface(fromReal);
        SDL_FreeSurface(fromOwn);
    }
    real.close(realFont);
    own.close(ownFont);
    return same;
}

// The game's font at the game's sizes and styles, a DejaVu font, and random sizes.
TEST_F(WebSubset, Glyphs) {
    const Ttf real = {&TTF_Init, &TTF_Quit, &TTF_OpenFontRW, &TTF_CloseFont, &TTF_SetFontStyle, &TTF_GlyphMetrics,
                      &TTF_RenderText_Shaded, &TTF_FontHeight, &TTF_GlyphIsProvided};
    const Ttf own = {subsetFunction(&TTF_Init, "TTF_Init"), subsetFunction(&TTF_Quit, "TTF_Quit"),
                     subsetFunction(&TTF_OpenFontRW, "TTF_OpenFontRW"), subsetFunction(&TTF_CloseFont, "TTF_CloseFont"),
                     subsetFunction(&TTF_SetFontStyle, "TTF_SetFontStyle"),
                     subsetFunction(&TTF_GlyphMetrics, "TTF_GlyphMetrics"),
                     subsetFunction(&TTF_RenderText_Shaded, "TTF_RenderText_Shaded"),
                     subsetFunction(&TTF_FontHeight, "TTF_FontHeight"),
                     subsetFunction(&TTF_GlyphIsProvided, "TTF_GlyphIsProvided")};
    ASSERT_TRUE(own.init && own.quit && own.open && own.close && own.setStyle && own.metrics && own.render &&
                own.height && own.provided);
    ASSERT_EQ(real.init(), 0);
    ASSERT_EQ(own.init(), 0);
    const std::string fonts[] = {std::string(WEB_SUBSET_DATA) + "/data/ATX_A.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    const int styles[] = {TTF_STYLE_NORMAL, TTF_STYLE_BOLD, TTF_STYLE_ITALIC, TTF_STYLE_BOLD | TTF_STYLE_ITALIC};
    std::mt19937 rng(9);
    for (const std::string& path : fonts) {
        const std::vector<Uint8> file = fileBytes(path);
        ASSERT_FALSE(file.empty()) << path;
        std::vector<int> sizes = {10, 12, 14, 16, 20};
        for (int k = 0; k < 12; k++) sizes.push_back(4 + int(rng() % 60));
        for (int size : sizes)
            for (int style : styles)
                if (!sameFont(real, own, file, size, style, rng,
                              path + " " + std::to_string(size) + " pt style " + std::to_string(style)))
                    break;
        // A font cut short opens, or not, alike, and its lost glyphs fail alike.
        const std::vector<Uint8> cut(file.begin(), file.begin() + file.size() / 2);
        sameFont(real, own, cut, 12, TTF_STYLE_NORMAL, rng, path + " cut short");
    }
    own.quit();
    real.quit();
}

// The one drawing difference: anti-aliased circles wider than the game's
// radius 2 are the subset's own, a ring of the same size but other weights.
TEST_F(WebSubset, LargerAntiAliasedCirclesDiffer) {
    auto circle = BOTH(aacircleRGBA);
    ASSERT_NE(circle.own, nullptr);
    for (Sint16 radius : {3, 8, 30}) {
        SDL_Surface* real = makeSurface(kFormats[0], 2 * radius + 5, 2 * radius + 5);
        SDL_Surface* own = copyOf(real);
        EXPECT_EQ(circle.real(real, radius + 2, radius + 2, radius, 255, 255, 255, 255), 0);
        EXPECT_EQ(circle.own(own, radius + 2, radius + 2, radius, 255, 255, 255, 255), 0);
        EXPECT_NE(difference(real, own), "") << radius;
        // Both paint the four ends of the ring fully and nothing at the centre or in the corners.
        for (SDL_Surface* s : {real, own}) {
            auto at = [s](int x, int y) { return static_cast<Uint32*>(s->pixels)[y * s->w + x] & 0xFFFFFF; };
            const int c = radius + 2;
            EXPECT_GE(at(c, c - radius) & 0xFF, 0xFEu) << radius;
            EXPECT_GE(at(c - radius, c) & 0xFF, 0xFEu) << radius;
            EXPECT_EQ(at(c, c), 0u) << radius;
            EXPECT_EQ(at(0, 0), 0u) << radius;
        }
        SDL_FreeSurface(real);
        SDL_FreeSurface(own);
    }
}

// BMP bytes of a surface, as SDL writes them.
std::vector<Uint8> bmpOf(SDL_Surface* s) {
    std::vector<Uint8> bytes(size_t(s->w) * s->h * 4 + 2048);
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), int(bytes.size()));
    SDL_SaveBMP_RW(s, out, 0);
    bytes.resize(size_t(SDL_RWtell(out)));
    SDL_RWclose(out);
    return bytes;
}

// Every shipped picture, pictures SDL writes at other depths, and the same cut
// short or not pictures at all.
TEST_F(WebSubset, Pictures) {
    auto load = BOTH(IMG_Load_RW);
    ASSERT_NE(load.own, nullptr);
    std::vector<std::vector<Uint8>> files;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(WEB_SUBSET_DATA) + "/data"))
        if (entry.path().extension() == ".bmp") {
            files.push_back(fileBytes(entry.path().string()));
            names.push_back(entry.path().string());
        }
    ASSERT_GT(files.size(), 10u);
    std::mt19937 rng(10);
    for (const Format& format : kPictureFormats) {
        SDL_Surface* s = makeSurface(format, 13, 7);
        fillRandom(s, rng);
        files.push_back(bmpOf(s));
        names.push_back(std::string("written from ") + format.name);
        SDL_FreeSurface(s);
    }
    SDL_Surface* paletted = SDL_CreateRGBSurface(SDL_SWSURFACE, 9, 5, 8, 0, 0, 0, 0);
    fillRandom(paletted, rng);
    files.push_back(bmpOf(paletted));
    names.push_back("written paletted");
    SDL_FreeSurface(paletted);
    files.push_back(std::vector<Uint8>{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0});
    names.push_back("a PNG signature");
    files.push_back(std::vector<Uint8>{'B', 'M'});
    names.push_back("BM alone");
    const size_t whole = files.size();
    for (size_t k = 0; k < whole; k++)
        for (int cut = 0; cut < 3; cut++) {
            std::vector<Uint8> shorter(files[k].begin(), files[k].begin() + rng() % (files[k].size() + 1));
            files.push_back(shorter);
            names.push_back(names[k] + " cut to " + std::to_string(shorter.size()));
        }
    for (size_t k = 0; k < files.size(); k++) {
        SDL_RWops* realSource = SDL_RWFromConstMem(files[k].data(), int(files[k].size()));
        SDL_RWops* ownSource = SDL_RWFromConstMem(files[k].data(), int(files[k].size()));
        SDL_Surface* fromReal = load.real(realSource, 0);
        SDL_Surface* fromOwn = load.own(ownSource, 0);
        if (fromReal && fromReal->format->BitsPerPixel == 0)
            EXPECT_EQ(fromOwn, nullptr) << names[k] << ": see HeaderCutShortIsRefused";
        else
            EXPECT_EQ(difference(fromReal, fromOwn), "") << names[k];
        SDL_FreeSurface(fromReal);
        SDL_FreeSurface(fromOwn);
        // SDL2's memory reader (under sdl12-compat) refuses an empty block, classic SDL's does not.
        if (realSource) SDL_RWclose(realSource);
        if (ownSource) SDL_RWclose(ownSource);
    }
}

// The one difference: a BMP cut short inside its header. Debian 12's library on
// classic SDL then reads past the end and returns a surface of 0 bits per pixel,
// sized from stale bytes (over sdl12-compat it refuses it); the subset refuses it
// as SDL does.
TEST_F(WebSubset, HeaderCutShortIsRefused) {
    auto load = BOTH(IMG_Load_RW);
    ASSERT_NE(load.own, nullptr);
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 13, 7, 24, 0, 0, 0, 0);
    const std::vector<Uint8> file = bmpOf(picture);
    SDL_FreeSurface(picture);
    for (int cut : {4, 12, 19, 26}) {
        SDL_Surface* fromReal = load.real(SDL_RWFromConstMem(file.data(), cut), 1);
        SDL_Surface* fromOwn = load.own(SDL_RWFromConstMem(file.data(), cut), 1);
        if (fromReal) {
            EXPECT_EQ(fromReal->format->BitsPerPixel, 0) << cut;
        }
        EXPECT_EQ(fromOwn, nullptr) << cut;
        SDL_FreeSurface(fromReal);
    }
}

// The frame limiter's state after each call, and its answers for rates in and
// out of range; times are compared against the clock read around the calls.
TEST_F(WebSubset, FrameLimiter) {
    auto init = BOTH(SDL_initFramerate);
    auto set = BOTH(SDL_setFramerate);
    auto delay = BOTH(SDL_framerateDelay);
    ASSERT_TRUE(init.own && set.own && delay.own);
    auto same = [](const FPSmanager& a, const FPSmanager& b, Uint32 from, Uint32 to, const char* what) {
        EXPECT_EQ(a.framecount, b.framecount) << what;
        EXPECT_EQ(a.rate, b.rate) << what;
        EXPECT_EQ(a.rateticks, b.rateticks) << what;
        for (const FPSmanager* m : {&a, &b}) {
            EXPECT_TRUE(m->baseticks >= from && m->baseticks <= to) << what;
            EXPECT_TRUE(m->lastticks >= from && m->lastticks <= to) << what;
        }
    };
    SDL_InitSubSystem(SDL_INIT_TIMER);
    // The limiter never takes a time of 0 (it reads 1 then), so the clock is let past it first.
    while (SDL_GetTicks() < 2) SDL_Delay(1);
    FPSmanager real, own;
    Uint32 from = SDL_GetTicks();
    init.real(&real);
    init.own(&own);
    same(real, own, from, SDL_GetTicks(), "initialised");
    for (Uint32 rate : {0u, 1u, 29u, 30u, 200u, 201u, 100000u}) {
        EXPECT_EQ(set.real(&real, rate), set.own(&own, rate)) << rate;
        same(real, own, from, SDL_GetTicks(), "rate set");
    }
    // A frame overdue (due 6 ms after the clock started, and the clock is past
    // that): no sleep, and the count starts again from now.
    while (SDL_GetTicks() < 20) SDL_Delay(1);
    for (FPSmanager* m : {&real, &own}) {
        ASSERT_EQ(set.real(m, 200), 0);
        m->baseticks = m->lastticks = 1;
    }
    from = SDL_GetTicks();
    const Uint32 realPassed = delay.real(&real), ownPassed = delay.own(&own);
    const Uint32 to = SDL_GetTicks();
    for (Uint32 passed : {realPassed, ownPassed}) EXPECT_TRUE(passed >= from - 1 && passed <= to - 1) << passed;
    same(real, own, from, to, "overdue");
    // A limiter never initialised is initialised by its first frame.
    FPSmanager realBlank = {}, ownBlank = {};
    from = SDL_GetTicks();
    EXPECT_EQ(delay.real(&realBlank), 0u);
    EXPECT_EQ(delay.own(&ownBlank), 0u);
    same(realBlank, ownBlank, from, SDL_GetTicks(), "never initialised");
}

}  // namespace
