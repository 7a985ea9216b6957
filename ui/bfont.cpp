/*
 * Draws and measures text with glyphs cut out of a single image. NewFont has ScanGlyphs turn the
 * marker row into one rectangle per character, and those rectangles then serve both as the source
 * of every blit and as the widths for measuring. The Print functions format into one shared
 * buffer, work out x from the measured width and pass on to drawWithSelected, which informs the
 * watcher and draws. The selected font, the buffer and the watcher are global, so a font has to be
 * selected before printing and the text lasts only until the next Print call.
 */
#include "ui/bfont.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "ui/screen_updates.h"

namespace {

constexpr int kPrintBufferSize = 1024;

BFont* selectedFont = nullptr;          // used by Print* and MeasureText; none until a font is made
char printBuffer[kPrintBufferSize];     // shared by every printf-style operation
PrintWatcher printWatcher = nullptr;    // told of every printed text; none in the game

void formatInto(const char* format, va_list arguments) {
    vsnprintf(printBuffer, sizeof printBuffer, format, arguments);
    // Keeps the buffer terminated even if vsnprintf fails part way.
    printBuffer[kPrintBufferSize - 1] = 0;
}

// The watcher runs before the text is drawn and receives the shared buffer itself, so a watcher
// that printed something would replace the text about to be drawn.
void drawWithSelected(SDL_Surface* target, int x, int y) {
    if (!selectedFont) return;
    if (printWatcher) printWatcher(target, selectedFont, x, y, printBuffer);
    DrawString(target, selectedFont, x, y, printBuffer);
}

}  // namespace

BFont* NewFont(SDL_Surface* image) {
    if (!image) return nullptr;
    // The braces set every glyph width to 0, which is how characters missing from the image are
    // recognised later.
    BFont* font = new BFont{};  // memory running out ends the game in the handler
    font->surface = image;
    // Reads font->surface, so the image has to be assigned first.
    ScanGlyphs(font);
    selectedFont = font;
    return font;
}

// Only the pointer is kept, so the font must outlive its selection. Null is allowed and makes the
// Print functions draw nothing.
void SelectFont(BFont* font) { selectedFont = font; }

void SetPrintWatcher(PrintWatcher watcher) { printWatcher = watcher; }

BFont* SelectedFont() { return selectedFont; }

int32_t LineHeight(BFont* font) { return font->lineHeight; }

int32_t GlyphWidth(BFont* font, int code) {
    if (code < 0 || code > 255) return 0;
    return font->glyphs[code].w;
}

int32_t DrawGlyph(SDL_Surface* target, BFont* font, int x, int y, int code) {
    if (code == ' ') return GlyphWidth(font, ' ');
    if (GlyphWidth(font, code) == 0) return 0;
    SDL_Rect source = font->glyphs[code];
    SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    // The blit leaves in place.w what survived the target's clip rectangle.
    SDL_UpperBlit(font->surface, &source, target, &place);
    return place.w;
}

// Bytes are read as unsigned, since a plain char above 127 could turn negative and GlyphWidth
// would reject it.
void DrawString(SDL_Surface* target, BFont* font, int x, int y, const char* text) {
    const int left = x;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
        x += DrawGlyph(target, font, x, y, *c);
    // A glyph clipped at the target's edge advances less than it is wide.
    if (target == SDL_GetVideoSurface())
        markScreenDrawn(target, left, y, std::max(x - left, MeasureTextWith(font, text)), font->lineHeight);
}

// Adds up full widths without regard to clipping. Characters without a glyph, line breaks
// included, add nothing.
int32_t MeasureTextWith(BFont* font, const char* text) {
    int32_t width = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
        width += GlyphWidth(font, *c);
    return width;
}

int32_t MeasureText(const char* text) { return selectedFont ? MeasureTextWith(selectedFont, text) : 0; }

void PrintAt(SDL_Surface* target, int x, int y, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    formatInto(format, arguments);
    va_end(arguments);
    drawWithSelected(target, x, y);
}

void PrintCentred(SDL_Surface* target, int y, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    formatInto(format, arguments);
    va_end(arguments);
    // The text is already formatted, so the buffer can be measured here. A text 101 wide on a
    // target of 640 starts at 320 - 50 = 270; one wider than the target starts at a negative x.
    drawWithSelected(target, target->w / 2 - MeasureText(printBuffer) / 2, y);
}

void PrintRight(SDL_Surface* target, int y, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    formatInto(format, arguments);
    va_end(arguments);
    // Leaves one free column at the right edge: a text 100 wide on a target of 640 starts at 539
    // and ends in column 638.
    drawWithSelected(target, target->w - MeasureText(printBuffer) - 1, y);
}

void PrintLeft(SDL_Surface* target, int y, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    formatInto(format, arguments);
    va_end(arguments);
    drawWithSelected(target, 0, y);
}

void ScanGlyphs(BFont* font) {
    SDL_Surface* image = font->surface;
    if (!image) {
        fprintf(stderr, "BFont: The font has not been loaded!\n");
        exit(1);
    }
    // The top-left pixel defines the marker colour, so column 0 can never belong to a glyph.
    const uint32_t separator = GetPixel(image, 0, 0);
    const bool locked = SDL_MUSTLOCK(image);
    if (locked) SDL_LockSurface(image);

    // Glyphs carry no labels: the first is '!' and each further one takes the next code, so their
    // order in the image matters.
    int code = '!';
    int x = 0;
    while (x < image->w - 1) {
        if (GetPixel(image, x, 0) == separator) {
            x++;
            continue;
        }
        const int start = x;
        // The bound comes first so the scan never reads past the last column.
        while (x < image->w && GetPixel(image, x, 0) != separator) x++;
        // Surplus glyphs are passed over, because the table ends at 255.
        if (code <= 255) {
            // With markers in columns 0 and 9 the glyph gets x 1 and width 8. It starts at y 1 to
            // leave out the marker row.
            font->glyphs[code] = {static_cast<Sint16>(start), 1, static_cast<Uint16>(x - start),
                                  static_cast<Uint16>(image->h)};
        }
        code++;
    }
    // A space is never blitted; its rectangle only carries the advance.
    font->glyphs[int{' '}] = {0, 0, font->glyphs[int{'!'}].w, static_cast<Uint16>(image->h)};
    font->lineHeight = image->h;

    if (locked) SDL_UnlockSurface(image);
    // The bottom-left pixel supplies the background colour, which blits then skip.
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, GetPixel(image, 0, image->h - 1));
}

uint32_t GetPixel(SDL_Surface* surface, int x, int y) {
    if (x < 0) {
        printf("x too small in GetPixel!\n");
        return 0;
    }
    if (x >= surface->w) {
        printf("x too big in GetPixel!\n");
        return 0;
    }
    if (y < 0 || y >= surface->h) return 0;

    const int bytes = surface->format->BytesPerPixel;
    // Rows are pitch bytes apart, which can be more than width times pixel size.
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * bytes;
    switch (bytes) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const uint16_t*>(p);
    case 3: {
        const SDL_PixelFormat* format = surface->format;
        // Each channel's shift divided by 8 serves as its byte offset. Packing the three again
        // gives a value that can be compared or used as a colour key.
        return SDL_MapRGB(surface->format, p[format->Rshift / 8], p[format->Gshift / 8], p[format->Bshift / 8]);
    }
    case 4: return *reinterpret_cast<const uint32_t*>(p);
    default: return 0xFFFFFFFF;
    }
}
