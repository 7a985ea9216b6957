#include "ui/font_set.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "core/data_file.h"
#include "core/text_log.h"

namespace {

constexpr const char* kFontFile = "ATX_A.ttf";
constexpr int kFirstCode = 33;   // '!'
constexpr int kLastCode = 126;   // '~'
constexpr int kCharsetSize = kLastCode - kFirstCode + 1;
constexpr Uint8 kBackgroundIndex = 0;
constexpr Uint8 kSeparatorIndex = 2;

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

// True when every character of the charset is a glyph FreeType can read: a
// font cut short loads, but the glyphs past the cut cannot be read and would
// render blank.
bool readsEveryGlyph(TTF_Font* font, const char* fileName) {
    for (int i = 0; i < kCharsetSize; i++) {
        const char code = charsetCode(i);
        int minX, maxX, minY, maxY, advance;
        if (TTF_GlyphMetrics(font, static_cast<Uint8>(code), &minX, &maxX, &minY, &maxY, &advance) != 0) {
            char why[80];
            snprintf(why, sizeof why, "the glyph of '%c' cannot be read", code);
            reportCharsetFailure(fileName, why);
            return false;
        }
    }
    return true;
}

// Whether any glyph pixel is lit: the row below the separator marks on.
bool hasInk(SDL_Surface* image) {
    for (int y = 1; y < image->h; y++) {
        const Uint8* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < image->w; x++)
            if (row[x] != kBackgroundIndex) return true;
    }
    return false;
}

// The charset image of one entry, with the font read from `fileBytes`, the
// whole font file in memory: FreeType reads a font from a file in small seeks
// and reads, thousands of system calls per entry, and the file is read (and
// bounded) once for the 17 entries.
SDL_Surface* renderCharsetFrom(const uint8_t* fileBytes, size_t size, const char* fileName, int style,
                               int pointSize, int red, int green, int blue) {
    if (TTF_Init() < 0) {
        fprintf(stderr, "Error: couldn't initialize TTF: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(fileBytes, static_cast<int>(size));
    TTF_Font* font = source ? TTF_OpenFontRW(source, 1, pointSize) : nullptr;
    if (!font) {
        fprintf(stderr, "Error: couldn't load %d pt font from %s: %s\n", pointSize, fileName, SDL_GetError());
        return nullptr;
    }
    TTF_SetFontStyle(font, style);
    if (!readsEveryGlyph(font, fileName)) {
        TTF_CloseFont(font);
        TTF_Quit();
        return nullptr;
    }

    const SDL_Color foreground = {static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue), 0};
    const SDL_Color background = {0, 0, 0, 0};
    SDL_Surface* glyphs[kCharsetSize];
    int widths[kCharsetSize];
    for (int i = 0; i < kCharsetSize; i++) {
        const char text[2] = {charsetCode(i), 0};
        glyphs[i] = TTF_RenderText_Shaded(font, text, foreground, background);
        if (!glyphs[i]) {
            freeGlyphs(glyphs, i);
            TTF_CloseFont(font);
            TTF_Quit();
            reportCharsetFailure(fileName, SDL_GetError());
            return nullptr;
        }
        widths[i] = glyphColumns(glyphs[i], style);
    }
    TTF_CloseFont(font);
    TTF_Quit();

    int width = 1;
    for (int columns : widths) width += columns + 1;
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width, glyphs[0]->h, 8, 0, 0, 0, 0);
    if (!image) {
        reportCharsetFailure(fileName, SDL_GetError());
        freeGlyphs(glyphs, kCharsetSize);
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
    if (!hasInk(image)) {
        SDL_FreeSurface(image);
        char why[80];
        snprintf(why, sizeof why, "its %d pt characters render blank", pointSize);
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
        if (image && !font) {
            SDL_FreeSurface(image);
            fprintf(stderr, "Error: out of memory for the fonts of %s\n", fileName);
        }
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
