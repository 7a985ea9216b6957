// The SDL_ttf functions the game calls, for the web build, on top of FreeType:
// glyphs rendered one character at a time, exactly as Debian's library renders them.
#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <vector>

// Opens fonts from memory, measures characters and draws a line of text into an 8-bit palettized
// surface. An initialisation must come before opening, since each face is created from the shared
// FreeType library handle. Opening works out the line metrics once, and loadGlyph combines them
// with the current style, either for measurements alone or with a pixmap too. Text rendering first
// loads the glyphs and places them along a pen, then sizes the surface to the span they cover and
// merges their pixels into it.
struct _TTF_Font {
    FT_Face face;
    std::vector<Uint8> file;  // FreeType reads the face from here while it is open
    int style;
    int ascent, height;
    int overhang;  // how far bold smears a glyph to the right
    float italics; // how far the slant moves the top of a line
};

namespace {

FT_Library library;
// Counts successful TTF_Init calls not yet matched by TTF_Quit; the library handle is live only
// while this is above zero.
int initCount;

// 26.6 fixed point to whole pixels.
int floor26(FT_Pos v) { return int((v & -64) / 64); }
int ceil26(FT_Pos v) { return int(((v + 63) & -64) / 64); }

// A glyph as rendered: its metrics and its grey pixmap (0..255).
struct Glyph {
    FT_UInt index;
    int minX, maxX, minY, maxY, yOffset, advance;
    int width = 0, rows = 0;
    std::vector<Uint8> pixels;
};

// Fills the metrics, and the pixmap too when render is true. A character the font lacks has index
// 0, which loads the font's missing-glyph shape, so absence alone is not a failure.
bool loadGlyph(TTF_Font* font, Uint16 ch, Glyph* glyph, bool render) {
    FT_Face face = font->face;
    glyph->index = FT_Get_Char_Index(face, ch);
    if (FT_Load_Glyph(face, glyph->index, FT_LOAD_DEFAULT) != 0) return false;
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    glyph->minX = floor26(m.horiBearingX);
    glyph->maxX = glyph->minX + ceil26(m.width);
    glyph->maxY = floor26(m.horiBearingY);
    glyph->minY = glyph->maxY - ceil26(m.height);
    // Rows from the top of the line down to the glyph's top: ascent 15 and maxY 11 give 4. It is
    // negative for a glyph taller than the ascent.
    glyph->yOffset = font->ascent - glyph->maxY;
    glyph->advance = ceil26(m.horiAdvance);
    const bool bold = font->style & TTF_STYLE_BOLD, italic = font->style & TTF_STYLE_ITALIC;
    if (bold) {
        // The reported box grows by twice the smear, the advance by once.
        glyph->maxX += 2 * font->overhang;
        glyph->advance += font->overhang;
    }
    if (italic) glyph->maxX += int(std::ceil(font->italics));
    if (!render) return true;

    if (italic && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // In 16.16 fixed point, x moves right by y times italics/height, about 0.207. Points on
        // the baseline stay put and those below it move left.
        FT_Matrix shear = {1 << 16, FT_Fixed(font->italics * (1 << 16) / font->height), 0, 1 << 16};
        FT_Outline_Transform(&face->glyph->outline, &shear);
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    glyph->rows = int(bitmap.rows);
    glyph->width = int(bitmap.width) + (bold ? font->overhang : 0) + (italic ? int(std::ceil(font->italics)) : 0);
    // The face's glyph slot is reused by the next load, so the pixels are copied out. The extra
    // columns start at zero, leaving bold room to smear into.
    glyph->pixels.assign(size_t(glyph->width) * glyph->rows, 0);
    for (int y = 0; y < glyph->rows; y++)
        for (unsigned x = 0; x < bitmap.width; x++)
            glyph->pixels[size_t(y) * glyph->width + x] = bitmap.buffer[y * bitmap.pitch + int(x)];
    // Bold smears each row rightward, adding and saturating, one column per pass.
    if (bold)
        for (int y = 0; y < glyph->rows; y++) {
            Uint8* row = &glyph->pixels[size_t(y) * glyph->width];
            for (int pass = 0; pass < font->overhang; pass++)
                for (int x = glyph->width - 1; x > 0; x--) row[x] = Uint8(std::min(255, row[x] + row[x - 1]));
        }
    return true;
}

}  // namespace

extern "C" {

int TTF_Init(void) {
    if (initCount == 0 && FT_Init_FreeType(&library) != 0) {
        SDL_SetError("Couldn't init FreeType engine");
        return -1;
    }
    initCount++;
    return 0;
}

void TTF_Quit(void) {
    // Only the quit that matches the first init releases the library; surplus calls do nothing.
    if (initCount > 0 && --initCount == 0) FT_Done_FreeType(library);
}

// With freesrc set, a non-null src is closed on failure as well as on success.
TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize) {
    if (!initCount) {
        SDL_SetError("Library not initialized");
        if (src && freesrc) SDL_RWclose(src);
        return nullptr;
    }
    if (!src) {
        SDL_SetError("Passed a NULL font source");
        return nullptr;
    }
    TTF_Font* font = new TTF_Font();
    Uint8 chunk[4096];
    for (int got; (got = SDL_RWread(src, chunk, 1, sizeof chunk)) > 0;) font->file.insert(font->file.end(), chunk, chunk + got);
    if (freesrc) SDL_RWclose(src);
    if (FT_New_Memory_Face(library, font->file.data(), FT_Long(font->file.size()), 0, &font->face) != 0) {
        SDL_SetError("Couldn't load font file");
        delete font;
        return nullptr;
    }
    FT_Face face = font->face;
    // Zero width means the same as the height, and zero resolution means 72 dpi, so one point
    // equals one pixel.
    if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, ptsize * 64, 0, 0) != 0) {
        SDL_SetError("Couldn't set font size");
        FT_Done_Face(face);
        delete font;
        return nullptr;
    }
    const FT_Fixed scale = face->size->metrics.y_scale;
    font->ascent = ceil26(FT_MulFix(face->ascender, scale));
    const int descent = ceil26(FT_MulFix(face->descender, scale));
    // The descender is normally negative, so subtracting it adds to the height: ascent 15 and
    // descent -4 give 20.
    font->height = font->ascent - descent + 1;
    // Integer division: 16 pixels per em smears by 1, and sizes under 10 give 0, leaving bold
    // without effect.
    font->overhang = face->size->metrics.y_ppem / 10;
    font->italics = 0.207f * font->height;
    return font;
}

TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
    SDL_RWops* src = SDL_RWFromFile(file, "rb");
    if (!src) return nullptr;
    return TTF_OpenFontRW(src, 1, ptsize);
}

void TTF_CloseFont(TTF_Font* font) {
    if (!font) return;
    // The face goes first, because it still refers to the bytes that deleting the font frees.
    FT_Done_Face(font->face);
    delete font;
}

void TTF_SetFontStyle(TTF_Font* font, int style) { font->style = style; }

int TTF_FontHeight(const TTF_Font* font) { return font->height; }

// Returns the glyph index, so zero means absent and any other value present, not necessarily 1.
int TTF_GlyphIsProvided(const TTF_Font* font, Uint16 ch) { return int(FT_Get_Char_Index(font->face, ch)); }

int TTF_GlyphMetrics(TTF_Font* font, Uint16 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance) {
    Glyph glyph;
    if (!loadGlyph(font, ch, &glyph, false)) {
        SDL_SetError("Couldn't find glyph");
        return -1;
    }
    if (minx) *minx = glyph.minX;
    if (maxx) *maxx = glyph.maxX;
    if (miny) *miny = glyph.minY;
    if (maxy) *maxy = glyph.maxY;
    if (advance) *advance = glyph.advance;
    return 0;
}

SDL_Surface* TTF_RenderText_Shaded(TTF_Font* font, const char* text, SDL_Color fg, SDL_Color bg) {
    // Latin-1 text, a glyph per byte, drawn along the pen.
    std::vector<Glyph> glyphs;
    std::vector<int> places;
    int left = 0, right = 0, pen = 0;
    for (const char* c = text; *c; c++) {
        Glyph glyph;
        // The Uint8 cast keeps bytes above 127 from being sign-extended where char is signed: 0xE9
        // must not become 0xFFE9.
        if (!loadGlyph(font, Uint8(*c), &glyph, true)) {
            SDL_SetError("Couldn't find glyph");
            return nullptr;
        }
        // A kerned pair moves by the font's kerning, in whole pixels.
        FT_Vector kern;
        if (!glyphs.empty() && FT_HAS_KERNING(font->face) &&
            FT_Get_Kerning(font->face, glyphs.back().index, glyph.index, FT_KERNING_DEFAULT, &kern) == 0)
            pen += int(kern.x >> 6);
        places.push_back(pen);
        // left starts at 0 and can only fall. If the first glyph has minX -2, left becomes -2 and
        // that glyph is later drawn at column 0 - (-2) + (-2) = 0, not cut off.
        left = std::min(left, pen + glyph.minX);
        right = std::max(right, std::max(pen + glyph.maxX, pen + glyph.advance));
        pen += glyph.advance;
        glyphs.push_back(std::move(glyph));
    }
    const int width = right - left;
    // Empty text ends up here too, as left and right both stay 0.
    if (width == 0) {
        SDL_SetError("Text has zero width");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, font->height, 8, 0, 0, 0, 0);
    if (!surface) return nullptr;
    SDL_Palette* palette = surface->format->palette;
    for (int i = 0; i < 256; i++) {
        // Each pixel is a coverage value used as a palette index, from bg at 0 to fg at 255. With
        // bg 200 and fg 0, index 128 gives 200 - 100 = 100.
        palette->colors[i].r = Uint8(bg.r + i * (fg.r - bg.r) / 255);
        palette->colors[i].g = Uint8(bg.g + i * (fg.g - bg.g) / 255);
        palette->colors[i].b = Uint8(bg.b + i * (fg.b - bg.b) / 255);
    }
    for (size_t i = 0; i < glyphs.size(); i++) {
        const Glyph& glyph = glyphs[i];
        const int x0 = places[i] - left + glyph.minX;
        for (int y = 0; y < glyph.rows; y++) {
            const int row = y + glyph.yOffset;
            // Rows falling outside the line height are dropped, which keeps the write inside the
            // surface.
            if (row < 0 || row >= surface->h) continue;
            Uint8* to = static_cast<Uint8*>(surface->pixels) + row * surface->pitch;
            for (int x = 0; x < glyph.width; x++)
                if (x0 + x >= 0 && x0 + x < surface->w) to[x0 + x] |= glyph.pixels[size_t(y) * glyph.width + x];
        }
    }
    return surface;
}

}  // extern "C"
