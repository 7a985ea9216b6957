// The 17 fonts of the game, rendered once at start-up from ATX_A.ttf.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "ui/bfont.h"

enum FontIndex {
    Font10White, Font10Green, Font12White, Font12BoldWhite, Font12Green, Font12Red,
    Font12Blue, Font14White, Font14BoldWhite, Font16White, Font16BoldWhite,
    Font16BoldGreen, Font16BoldRed, Font20White, Font20Grey, Font20BoldItalicGreen,
    Font20BoldItalicBlue, FontCount
};

struct FontSet {
    BFont* fonts[FontCount];
    int32_t heights[FontCount];  // LineHeight of each font
};

// Start-up, once, after the video mode; exits with status 1 if a font cannot be
// made (a missing, oversized or unreadable file, a font FreeType cannot fully
// read, characters that render blank), the reason, naming the file, on standard
// error. Leaves Font20BoldItalicBlue selected.
FontSet* buildFontSet();
// The font set from the bytes of a TrueType file named `fileName` (for the
// messages); null, the reason on standard error, when an entry cannot be made.
FontSet* makeFontSet(const uint8_t* bytes, size_t size, const char* fileName);
// Frees a set of makeFontSet and its fonts; none of them may be drawn with after.
void freeFontSet(FontSet* set);
// An 8-bit separator-marked charset image of codes 33..126 (the grave accent
// drawn as an apostrophe), or null (the reason on standard error).
SDL_Surface* renderCharsetImage(const char* fileName, int style, int pointSize, int red, int green, int blue);
