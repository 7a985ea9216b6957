#include "ui/font_set.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/data_file.h"
#include "core/out_of_memory.h"
#include "core/text_log.h"
#include "ui/font_file.h"

namespace {

constexpr const char* kFontFile = "ATX_A.ttf";
constexpr int kFirstCode = 33;   // '!'
constexpr int kLastCode = 126;   // '~'
constexpr int kCharsetSize = kLastCode - kFirstCode + 1;
constexpr Uint8 kBackgroundIndex = 0;
constexpr Uint8 kSeparatorIndex = 2;
// A font's line height and glyphs may reach this many times the point size:
// ample for any text face, and it bounds what one glyph can cost to render.
constexpr int kMaxSizeFactor = 4;
// More characters than this drawing one picture are the box or symbol a font
// shows for what it lacks (the apostrophe and the grave accent already match).
constexpr int kMaxSamePictures = 4;
constexpr size_t kWhyLength = 160;  // a cause in the messages

struct FontEntry {
    FontIndex index;
    int pointSize;
    int style;  // TTF_STYLE_* flags
    int red, green, blue;
};

constexpr int kBoldItalic = TTF_STYLE_BOLD | TTF_STYLE_ITALIC;

// index, point size, style, foreground colour (the background is always black)
constexpr FontEntry kFontEntries[] = {
    {Font10White, 10, TTF_STYLE_NORMAL, 255, 255, 255},
    {Font10Green, 10, TTF_STYLE_NORMAL, 0, 255, 0},
    {Font12White, 12, TTF_STYLE_NORMAL, 255, 255, 255},
    {Font12BoldWhite, 12, TTF_STYLE_BOLD, 255, 255, 255},
    {Font12Green, 12, TTF_STYLE_NORMAL, 0, 255, 0},
    {Font12Red, 12, TTF_STYLE_NORMAL, 255, 0, 0},
    {Font12Blue, 12, TTF_STYLE_NORMAL, 128, 128, 255},
    {Font14White, 14, TTF_STYLE_NORMAL, 255, 255, 255},
    {Font14BoldWhite, 14, TTF_STYLE_BOLD, 255, 255, 255},
    {Font16White, 16, TTF_STYLE_NORMAL, 255, 255, 255},
    {Font16BoldWhite, 16, TTF_STYLE_BOLD, 255, 255, 255},
    {Font16BoldGreen, 16, TTF_STYLE_BOLD, 0, 255, 0},
    {Font16BoldRed, 16, TTF_STYLE_BOLD, 255, 0, 0},
    {Font20White, 20, TTF_STYLE_NORMAL, 255, 255, 255},
    {Font20Grey, 20, TTF_STYLE_NORMAL, 128, 128, 128},
    {Font20BoldItalicGreen, 20, kBoldItalic, 0, 255, 0},
    {Font20BoldItalicBlue, 20, kBoldItalic, 196, 196, 255},
};
static_assert(std::size(kFontEntries) == FontCount, "one entry per font index");

constexpr bool entriesInIndexOrder() {
    for (int i = 0; i < FontCount; i++)
        if (kFontEntries[i].index != i) return false;
    return true;
}
static_assert(entriesInIndexOrder(), "entries listed in font index order");

// The 94 printable codes, except that the grave accent is drawn as an apostrophe.
char charsetCode(int position) {
    const int code = kFirstCode + position;
    return static_cast<char>(code == '`' ? '\'' : code);
}

void freeGlyphs(SDL_Surface** glyphs, int count) {
    for (int i = 0; i < count; i++) SDL_FreeSurface(glyphs[i]);
}

void setPixel8(SDL_Surface* image, int x, int y, Uint8 index) {
    static_cast<Uint8*>(image->pixels)[y * image->pitch + x] = index;
}

// Copies an 8-bit glyph into the 8-bit charset image at column x, each glyph
// colour turned into the image's nearest entry (never the magenta separator),
// as SDL's blit between two palettes does. SDL works that table out afresh for
// every glyph, 256 searches of 256 colours each; here it is worked out again
// only when a glyph's palette differs from the last one's.
void copyGlyph(SDL_Surface* glyph, int width, SDL_Surface* image, int x, Uint8 nearest[256],
               const SDL_Palette** mapped) {
    const SDL_Palette* palette = glyph->format->palette;
    if (glyph->format->BitsPerPixel != 8 || !palette || (glyph->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA)) ||
        x + width > image->w || glyph->h > image->h) {
        SDL_Rect from = {0, 0, static_cast<Uint16>(width), static_cast<Uint16>(glyph->h)};
        SDL_Rect place = {static_cast<Sint16>(x), 0, 0, 0};
        SDL_BlitSurface(glyph, &from, image, &place);
        *mapped = nullptr;
        return;
    }
    const bool sameColours = *mapped && (*mapped)->ncolors == palette->ncolors &&
                             memcmp((*mapped)->colors, palette->colors, palette->ncolors * sizeof(SDL_Color)) == 0;
    if (!sameColours) {
        for (int i = 0; i < palette->ncolors && i < 256; i++) {
            const SDL_Color& colour = palette->colors[i];
            nearest[i] = static_cast<Uint8>(SDL_MapRGB(image->format, colour.r, colour.g, colour.b));
        }
        *mapped = palette;
    }
    SDL_LockSurface(glyph);
    for (int y = 0; y < glyph->h; y++) {
        const Uint8* from = static_cast<const Uint8*>(glyph->pixels) + y * glyph->pitch;
        Uint8* to = static_cast<Uint8*>(image->pixels) + y * image->pitch + x;
        for (int column = 0; column < width; column++) to[column] = nearest[from[column]];
    }
    SDL_UnlockSurface(glyph);
}

// The columns of a rendered glyph that its character occupies. SDL_ttf widens a
// slanted glyph by a fifth of the line height for the slant, so in a slanted
// font most of that room is blank on the right, and a word drawn glyph by glyph
// reads as spaced letters; it keeps one blank column after the last lit one.
int glyphColumns(SDL_Surface* glyph, int style) {
    if (!(style & TTF_STYLE_ITALIC) || glyph->format->BitsPerPixel != 8) return glyph->w;
    int lastLit = -1;
    SDL_LockSurface(glyph);
    for (int y = 0; y < glyph->h; y++) {
        const Uint8* row = static_cast<const Uint8*>(glyph->pixels) + y * glyph->pitch;
        for (int column = glyph->w - 1; column > lastLit; column--)
            if (row[column] != kBackgroundIndex) lastLit = column;
    }
    SDL_UnlockSurface(glyph);
    return lastLit + 2 < glyph->w ? lastLit + 2 : glyph->w;
}

void reportCharsetFailure(const char* fileName, const char* why) {
    fprintf(stderr, "Error: couldn't render the charset from %s: %s\n", fileName, why);
}

// A library call of the font path failed: memory running out is named as such
// (the game ends there); anything else is the font's fault, named with `why`.
void reportLibraryFailure(const char* fileName, const char* why) {
    endIfMemoryRanOut(SDL_GetError());
    reportCharsetFailure(fileName, why);
}

// What SDL_ttf says of a character's glyph at one size, read from its outline
// before anything is rendered.
struct GlyphBox {
    int minX, maxX, minY, maxY, advance;
};

// A text for the messages that name a character.
const char* quotedCode(char code, char* out, size_t size) {
    snprintf(out, size, "'%c'", code);
    return out;
}

// Why the font cannot be rendered at this size and style, checked from the
// line height and the glyph metrics before any glyph is rendered, or null.
// SDL_ttf renders a glyph into a surface of its line height, so that a font of
// 0 px lines gives an image without pixels and one of thousands of pixels
// takes minutes and gigabytes to render.
const char* sizeFault(TTF_Font* font, int pointSize, char* why, size_t size) {
    const int height = TTF_FontHeight(font);
    const int most = kMaxSizeFactor * pointSize;
    if (height < pointSize / 2 || height > most) {
        snprintf(why, size, "its %d pt lines are %d px high, far from that size", pointSize, height);
        return why;
    }
    int unmapped = 0;
    char first = 0;
    for (int i = 0; i < kCharsetSize; i++) {
        const char code = charsetCode(i);
        if (TTF_GlyphIsProvided(font, static_cast<Uint8>(code))) continue;
        if (unmapped++ == 0) first = code;
    }
    char name[8];
    if (unmapped > 0) {
        snprintf(why, size, "%d of the game's %d characters map to no glyph (.notdef), the first %s", unmapped,
                 kCharsetSize, quotedCode(first, name, sizeof name));
        return why;
    }
    for (int i = 0; i < kCharsetSize; i++) {
        const char code = charsetCode(i);
        GlyphBox box;
        watchForMemoryFailure();
        if (TTF_GlyphMetrics(font, static_cast<Uint8>(code), &box.minX, &box.maxX, &box.minY, &box.maxY,
                             &box.advance) != 0) {
            endIfMemoryRanOut(SDL_GetError());
            snprintf(why, size, "the glyph of %s cannot be read", quotedCode(code, name, sizeof name));
            return why;
        }
        const bool far = box.maxX - box.minX > most || box.maxY - box.minY > most || box.advance > most ||
                         box.advance < 0 || box.minX < -most || box.maxX > most || box.minY < -most ||
                         box.maxY > most;
        if (far) {
            snprintf(why, size, "its %d pt glyph of %s reaches %d..%d x %d..%d px, far outside that size",
                     pointSize, quotedCode(code, name, sizeof name), box.minX, box.maxX, box.minY, box.maxY);
            return why;
        }
    }
    return nullptr;
}

// Whether a glyph's columns of the charset image hold any lit pixel below the marker row.
bool glyphHasInk(SDL_Surface* image, int x, int width) {
    for (int y = 1; y < image->h; y++) {
        const Uint8* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x;
        for (int column = 0; column < width; column++)
            if (row[column] != kBackgroundIndex) return true;
    }
    return false;
}

// A 64-bit FNV-1a hash of a glyph's picture in the charset image, its width included.
uint64_t pictureHash(SDL_Surface* image, int x, int width) {
    uint64_t hash = 14695981039346656037ull ^ static_cast<uint64_t>(width);
    for (int y = 1; y < image->h; y++) {
        const Uint8* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x;
        for (int column = 0; column < width; column++) hash = (hash ^ row[column]) * 1099511628211ull;
    }
    return hash;
}

// Why the rendered characters are no text to read, or null: one draws nothing,
// or many draw one picture (the box or symbol a font shows for what it lacks).
// The grave accent is drawn as the apostrophe, so two of them always match.
const char* pictureFault(SDL_Surface* image, const int* widths, int pointSize, char* why, size_t size) {
    int starts[kCharsetSize];
    int x = 1;
    for (int i = 0; i < kCharsetSize; i++) {
        starts[i] = x;
        x += widths[i] + 1;
    }
    char name[8];
    for (int i = 0; i < kCharsetSize; i++) {
        if (glyphHasInk(image, starts[i], widths[i])) continue;
        snprintf(why, size, "its %d pt %s draws nothing", pointSize, quotedCode(charsetCode(i), name, sizeof name));
        return why;
    }
    uint64_t hashes[kCharsetSize], sorted[kCharsetSize];
    for (int i = 0; i < kCharsetSize; i++) sorted[i] = hashes[i] = pictureHash(image, starts[i], widths[i]);
    std::sort(sorted, sorted + kCharsetSize);
    int same = 1, most = 1;
    uint64_t mostDrawn = sorted[0];
    for (int i = 1; i < kCharsetSize; i++) {
        same = sorted[i] == sorted[i - 1] ? same + 1 : 1;
        if (same > most) {
            most = same;
            mostDrawn = sorted[i];
        }
    }
    if (most <= kMaxSamePictures) return nullptr;
    const int first = static_cast<int>(std::find(hashes, hashes + kCharsetSize, mostDrawn) - hashes);
    snprintf(why, size, "%d of its %d pt characters draw the same picture as %s", most, pointSize,
             quotedCode(charsetCode(first), name, sizeof name));
    return why;
}

// The charset image of one entry, with the font read from `fileBytes`, the
// whole font file in memory: FreeType reads a font from a file in small seeks
// and reads, thousands of system calls per entry, and the file is read (and
// bounded) once for the 17 entries.
SDL_Surface* renderCharsetFrom(const uint8_t* fileBytes, size_t size, const char* fileName, int style,
                               int pointSize, int red, int green, int blue) {
    if (const char* fault = fontFileFault(fileBytes, size)) {
        reportCharsetFailure(fileName, fault);
        return nullptr;
    }
    watchForMemoryFailure();
    if (TTF_Init() < 0) {
        endIfMemoryRanOut(SDL_GetError());
        fprintf(stderr, "Error: couldn't initialize TTF: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(fileBytes, static_cast<int>(size));
    TTF_Font* font = source ? TTF_OpenFontRW(source, 1, pointSize) : nullptr;
    if (!font) {
        TTF_Quit();
        endIfMemoryRanOut(SDL_GetError());
        fprintf(stderr, "Error: couldn't load %d pt font from %s: %s\n", pointSize, fileName, SDL_GetError());
        return nullptr;
    }
    TTF_SetFontStyle(font, style);
    char why[kWhyLength], name[8];
    if (sizeFault(font, pointSize, why, sizeof why)) {
        TTF_CloseFont(font);
        TTF_Quit();
        reportCharsetFailure(fileName, why);
        return nullptr;
    }

    const SDL_Color foreground = {static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue), 0};
    const SDL_Color background = {0, 0, 0, 0};
    SDL_Surface* glyphs[kCharsetSize];
    int widths[kCharsetSize];
    for (int i = 0; i < kCharsetSize; i++) {
        const char text[2] = {charsetCode(i), 0};
        watchForMemoryFailure();
        glyphs[i] = TTF_RenderText_Shaded(font, text, foreground, background);
        if (!glyphs[i]) {
            freeGlyphs(glyphs, i);
            TTF_CloseFont(font);
            TTF_Quit();
            reportLibraryFailure(fileName, SDL_GetError());
            return nullptr;
        }
        if (!glyphs[i]->pixels || glyphs[i]->format->BitsPerPixel != 8) {  // a glyph of 0 px
            freeGlyphs(glyphs, i + 1);
            TTF_CloseFont(font);
            TTF_Quit();
            snprintf(why, sizeof why, "its %d pt %s renders as an empty picture", pointSize,
                     quotedCode(text[0], name, sizeof name));
            reportCharsetFailure(fileName, why);
            return nullptr;
        }
        widths[i] = glyphColumns(glyphs[i], style);
    }
    TTF_CloseFont(font);
    TTF_Quit();

    int width = 1;
    for (int columns : widths) width += columns + 1;
    watchForMemoryFailure();
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width, glyphs[0]->h, 8, 0, 0, 0, 0);
    if (!image) {
        freeGlyphs(glyphs, kCharsetSize);
        reportLibraryFailure(fileName, SDL_GetError());
        return nullptr;
    }

    // The glyphs' own palette with two fixed entries: black background, magenta separator.
    const SDL_Palette* palette = glyphs[0]->format->palette;
    SDL_SetColors(image, palette->colors, 0, palette->ncolors < 256 ? palette->ncolors : 256);
    SDL_Color black = {0, 0, 0, 0};
    SDL_Color magenta = {255, 0, 255, 0};
    SDL_SetColors(image, &black, kBackgroundIndex, 1);
    SDL_SetColors(image, &magenta, kSeparatorIndex, 1);

    int x = 0;
    Uint8 nearest[256] = {};
    const SDL_Palette* mapped = nullptr;
    for (int i = 0; i < kCharsetSize; i++) {
        setPixel8(image, x, 0, kSeparatorIndex);
        x++;
        copyGlyph(glyphs[i], widths[i], image, x, nearest, &mapped);
        x += widths[i];
    }
    setPixel8(image, x, 0, kSeparatorIndex);

    freeGlyphs(glyphs, kCharsetSize);
    if (pictureFault(image, widths, pointSize, why, sizeof why)) {
        SDL_FreeSurface(image);
        reportCharsetFailure(fileName, why);
        return nullptr;
    }
    return image;
}

// The font file's bytes, through the bounded reader; false (the reason on
// standard error) when it is refused.
bool readFontFile(const char* fileName, int pointSize, std::vector<uint8_t>* bytes) {
    if (readDataFileBytes(fileName, kMaxFontBytes, bytes)) return true;
    fprintf(stderr, "Error: couldn't load %d pt font from %s: the file %s\n", pointSize, fileName, dataFileRefusal());
    return false;
}

}  // namespace

SDL_Surface* renderCharsetImage(const char* fileName, int style, int pointSize, int red, int green, int blue) {
    std::vector<uint8_t> bytes;
    if (!readFontFile(fileName, pointSize, &bytes)) return nullptr;
    return renderCharsetFrom(bytes.data(), bytes.size(), fileName, style, pointSize, red, green, blue);
}

FontSet* makeFontSet(const uint8_t* bytes, size_t size, const char* fileName) {
    FontSet* set = new FontSet{};
    for (const FontEntry& entry : kFontEntries) {
        SDL_Surface* image = renderCharsetFrom(bytes, size, fileName, entry.style, entry.pointSize, entry.red,
                                               entry.green, entry.blue);
        BFont* font = NewFont(image);
        if (!font) {
            freeFontSet(set);
            return nullptr;
        }
        set->fonts[entry.index] = font;
        set->heights[entry.index] = LineHeight(font);
        keepLoadingResponsive();  // 17 entries take a while: Escape is answered meanwhile
    }
    return set;
}

void freeFontSet(FontSet* set) {
    if (!set) return;
    for (BFont* font : set->fonts) {
        if (!font) continue;
        if (SelectedFont() == font) SelectFont(nullptr);
        SDL_FreeSurface(font->surface);
        delete font;
    }
    delete set;
}

FontSet* buildFontSet() {
    std::vector<uint8_t> bytes;
    // Without its fonts the game cannot show a single word; the reason is printed.
    if (!readFontFile(kFontFile, kFontEntries[0].pointSize, &bytes)) exit(1);
    FontSet* set = makeFontSet(bytes.data(), bytes.size(), kFontFile);
    if (!set) exit(1);
    return set;
}
