// Bitmap fonts: every glyph side by side in one image, separated by marker
// pixels in the top row. One font is selected at a time; the Print and
// Measure operations without a font argument use it.
#pragma once
#include <SDL.h>

#include <cstdint>

struct BFont {
    int32_t lineHeight;    // height of the font image
    SDL_Surface* surface;  // the font image, owned
    SDL_Rect glyphs[256];  // by character code; w 0 = no glyph
};

// Makes a font from a separator-marked image and selects it; null for a null image.
BFont* NewFont(SDL_Surface* image);
void SelectFont(BFont* font);
BFont* SelectedFont();
int32_t LineHeight(BFont* font);
// Width of the glyph of a character code 0..255; 0 for a character without a glyph.
int32_t GlyphWidth(BFont* font, int code);
// Blits one glyph with its top-left at (x, y); returns the width actually drawn
// after clipping (a space draws nothing and returns the width of '!').
int32_t DrawGlyph(SDL_Surface* target, BFont* font, int x, int y, int code);
void DrawString(SDL_Surface* target, BFont* font, int x, int y, const char* text);
int32_t MeasureTextWith(BFont* font, const char* text);
int32_t MeasureText(const char* text);  // with the selected font; 0 when none is selected

// printf-style, with the selected font (nothing is drawn when none is selected);
// the formatted text is cut at 1023 characters. The aligned forms align to the
// width of the target surface.
void PrintAt(SDL_Surface* target, int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
void PrintCentred(SDL_Surface* target, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void PrintRight(SDL_Surface* target, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void PrintLeft(SDL_Surface* target, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Called with every text a Print operation draws, where it draws it; the tests
// use it to see where texts land. None by default.
using PrintWatcher = void (*)(SDL_Surface* target, BFont* font, int x, int y, const char* text);
void SetPrintWatcher(PrintWatcher watcher);

// Fills glyphs, lineHeight and the colour key from the font image; a font
// without an image ends the process with status 1.
void ScanGlyphs(BFont* font);
// The raw pixel value at (x, y) of a 1- to 4-byte surface; 0 outside the surface
// (an x outside is also reported on standard output).
uint32_t GetPixel(SDL_Surface* surface, int x, int y);
