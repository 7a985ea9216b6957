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
// made, the reason, naming the file, on standard error: a missing, oversized or
// unreadable file; a font of another kind than a single TrueType font (its own
// headers tell, before a library sees it); characters that map to no glyph,
// draw nothing or mostly one picture; lines or glyphs far from the size asked
// for. Memory running out on the way is named as such. Leaves
// Font20BoldItalicBlue selected.
FontSet* buildFontSet();
// The font set from the bytes of a font file named `fileName` (for the
// messages); null, the reason on standard error, when an entry cannot be made.
FontSet* makeFontSet(const uint8_t* bytes, size_t size, const char* fileName);
// Frees a set of makeFontSet and its fonts; none of them may be drawn with after.
void freeFontSet(FontSet* set);
// An 8-bit separator-marked charset image of codes 33..126 (the grave accent
// drawn as an apostrophe), or null (the reason on standard error).
SDL_Surface* renderCharsetImage(const char* fileName, int style, int pointSize, int red, int green, int blue);
