// ScanGlyphs on arbitrary 8-bit images: two bytes of width (1..1024, wide
// enough for more runs than there are character codes), one of height, then
// the pixels row by row, repeated to fill the image.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "fuzzing/fuzz_support.h"
#include "ui/bfont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const int width = 1 + (data[0] | data[1] << 8) % 1024;
    const int height = 1 + data[2] % 32;
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
    if (!image) return 0;
    const uint8_t* pixels = data + 3;
    const size_t count = size - 3;
    size_t next = 0;
    for (int y = 0; y < height; y++) {
        uint8_t* row = static_cast<uint8_t*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < width; x++) row[x] = pixels[next++ % count];
    }
    BFont* font = NewFont(image);
    fuzzCheck(font != nullptr, "an image gives a font");
    fuzzCheck(LineHeight(font) == height, "line height is the image height");
    char text[256];
    for (int i = 1; i < 256; i++) text[i - 1] = static_cast<char>(i);
    text[255] = '\0';
    int32_t width256 = MeasureTextWith(font, text);
    fuzzCheck(width256 >= 0, "text measures");
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 20, 32, 0, 0, 0, 0);
    DrawString(target, font, -5, 3, text);
    DrawString(target, font, 30, -8, "abc xyz ~!");
    SDL_FreeSurface(target);
    SelectFont(nullptr);
    SDL_FreeSurface(font->surface);
    delete font;
    return 0;
}
