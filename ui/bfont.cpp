// Stub: replaced by the bitmap font module.
#include "ui/bfont.h"
BFont* NewFont(SDL_Surface*) { return nullptr; }
void SelectFont(BFont*) {}
BFont* SelectedFont() { return nullptr; }
int32_t LineHeight(BFont* font) { return font ? font->lineHeight : 0; }
int32_t GlyphWidth(BFont*, int) { return 0; }
int32_t DrawGlyph(SDL_Surface*, BFont*, int, int, int) { return 0; }
void DrawString(SDL_Surface*, BFont*, int, int, const char*) {}
int32_t MeasureTextWith(BFont*, const char*) { return 0; }
int32_t MeasureText(const char*) { return 0; }
void PrintAt(SDL_Surface*, int, int, const char*, ...) {}
void PrintCentred(SDL_Surface*, int, const char*, ...) {}
void PrintRight(SDL_Surface*, int, const char*, ...) {}
void PrintLeft(SDL_Surface*, int, const char*, ...) {}
void ScanGlyphs(BFont*) {}
uint32_t GetPixel(SDL_Surface*, int, int) { return 0; }
