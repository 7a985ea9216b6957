// The font file's own headers, read before FreeType and SDL_ttf see a byte of
// it: they render only a single TrueType font safely, and a font of another
// kind (CFF outlines, bitmaps, a collection, a web font) can crash them.
#pragma once
#include <cstddef>
#include <cstdint>

// Why the bytes are no font the game can hand to SDL_ttf ("it is a WOFF web
// font; ..."), or null when they are a single TrueType font whose tables lie
// inside the file, with TrueType outlines and a Unicode character map.
// The text stays valid until the next call.
const char* fontFileFault(const uint8_t* bytes, size_t size);
