// ATX_A.ttf: any bytes through the font set's construction. Either all 17 fonts
// are made, each with a glyph for every code of the charset and lines near its
// size, or the font is refused; never a read outside the bytes, a crash inside
// SDL_ttf or FreeType, or a glyph of thousands of pixels. Seeded with fonts of
// every kind (tools/make_test_fonts.py), which the fuzz scripts make afresh.
#include "fuzzing/fuzz_support.h"
#include "ui/font_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FontSet* set = makeFontSet(data, size, "ATX_A.ttf");
    if (!set) return 0;
    for (int i = 0; i < FontCount; i++) {
        fuzzCheck(set->fonts[i] != nullptr, "every font of a set is made");
        fuzzCheck(set->heights[i] == LineHeight(set->fonts[i]), "heights are the fonts' own");
        fuzzCheck(set->heights[i] >= 5 && set->heights[i] <= 80, "lines of 5..80 px, near the sizes 10..20 pt");
        for (int code = 33; code <= 126; code++)
            fuzzCheck(GlyphWidth(set->fonts[i], code) > 0, "a glyph for every code of the charset");
    }
    freeFontSet(set);
    return 0;
}
