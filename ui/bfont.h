// Bitmap fonts: every glyph side by side in one image, separated by marker
// pixels in the top row. One font is selected at a time.
#pragma once
#include <SDL.h>

#include <cstdint>

struct BFont {
    int32_t lineHeight;    // height of the font image
    SDL_Surface* surface;  // the font image, owned
    SDL_Rect glyphs[256];  // by character code; w 0 = no glyph
};

BFont* NewFont(SDL_Surface* image);
void SelectFont(BFont* font);
BFont* SelectedFont();
int32_t LineHeight(BFont* font);
int32_t GlyphWidth(BFont* font, int code);
int32_t DrawGlyph(SDL_Surface* target, BFont* font, int x, int y, int code);
void DrawString(SDL_Surface* target, BFont* font, int x, int y, const char* text);
int32_t MeasureTextWith(BFont* font, const char* text);
int32_t MeasureText(const char* text);
void PrintAt(SDL_Surface* target, int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
void PrintCentred(SDL_Surface* target, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void PrintRight(SDL_Surface* target, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void PrintLeft(SDL_Surface* target, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void ScanGlyphs(BFont* font);
uint32_t GetPixel(SDL_Surface* surface, int x, int y);
