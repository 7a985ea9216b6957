// Stub: replaced by the font set module.
#include "ui/font_set.h"
FontSet* buildFontSet() { static FontSet set{}; return &set; }
SDL_Surface* renderCharsetImage(const char*, int, int, int, int, int) { return nullptr; }
