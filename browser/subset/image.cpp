// The SDL_image functions the game calls, for the web build: the game's pictures
// are all BMP, which SDL itself reads.
#include <SDL.h>
#include <SDL_image.h>

extern "C" {

SDL_Surface* IMG_Load_RW(SDL_RWops* src, int freesrc) {
    if (!src) {
        SDL_SetError("Passed a NULL data source");
        return nullptr;
    }
    const int start = SDL_RWtell(src);
    char magic[2] = {0, 0};
    const bool bmp = SDL_RWread(src, magic, 1, 2) == 2 && magic[0] == 'B' && magic[1] == 'M';
    SDL_RWseek(src, start, RW_SEEK_SET);
    if (!bmp) {
        if (freesrc) SDL_RWclose(src);
        SDL_SetError("Unsupported image format");
        return nullptr;
    }
    return SDL_LoadBMP_RW(src, freesrc);
}

SDL_Surface* IMG_Load(const char* file) {
    SDL_RWops* src = SDL_RWFromFile(file, "rb");
    return src ? IMG_Load_RW(src, 1) : nullptr;
}

}  // extern "C"
