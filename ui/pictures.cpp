#include "ui/pictures.h"

#include <SDL_image.h>
#include <SDL_rotozoom.h>

#include <cstdio>
#include <vector>

#include "core/data_file.h"
#include "core/out_of_memory.h"
#include "core/text_log.h"

namespace {

void refusePicture(const char* name, const char* why) {
    char line[2 * kLogLineLength];  // the log cuts it to its line length
    snprintf(line, sizeof line, "Picture %.60s %s", name, why);
    logDebug(line);
}

uint32_t littleEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; i--) value = value << 8 | bytes[i];
    return value;
}

// Width, height and depth from a BMP's headers: the 12-byte core header holds
// them in 16 bits, every later one in 32 (a negative height is a top-down picture).
bool bmpHeader(const uint8_t* bytes, size_t size, int64_t* width, int64_t* height, int* bits) {
    constexpr size_t kFileHeader = 14;
    if (size < kFileHeader + 12 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const uint32_t infoSize = littleEndian(bytes + kFileHeader, 4);
    if (infoSize == 12) {
        *width = static_cast<int16_t>(littleEndian(bytes + 18, 2));
        *height = static_cast<int16_t>(littleEndian(bytes + 20, 2));
        *bits = static_cast<int>(littleEndian(bytes + 24, 2));
        return true;
    }
    if (infoSize < 40 || size < kFileHeader + 40) return false;
    *width = static_cast<int32_t>(littleEndian(bytes + 18, 4));
    *height = static_cast<int32_t>(littleEndian(bytes + 22, 4));
    if (*height < 0) *height = -*height;
    *bits = static_cast<int>(littleEndian(bytes + 28, 2));
    return true;
}

// The depths a BMP can have; SDL_image makes a surface of any other depth it
// is told, which no blit can read.
bool isBmpDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// A surface SDL can blit: a depth it knows, and colours for every palette index.
bool isBlittable(const SDL_Surface* picture) {
    const SDL_PixelFormat* format = picture->format;
    const int bits = format->BitsPerPixel;
    if (bits > 8) return bits == 15 || bits == 16 || bits == 24 || bits == 32;
    return bits >= 1 && format->palette && format->palette->colors && format->palette->ncolors > 0;
}

}  // namespace

SDL_Surface* loadPictureBytes(const uint8_t* bytes, size_t size, const char* name, int maxWidth, int maxHeight) {
    int64_t width, height;
    int bits;
    if (!bmpHeader(bytes, size, &width, &height, &bits)) {
        refusePicture(name, "is not a BMP picture");
        return nullptr;
    }
    if (!isBmpDepth(bits)) {
        char why[kLogLineLength];
        snprintf(why, sizeof why, "has %d bits a pixel, not 1, 4, 8, 16, 24 or 32", bits);
        refusePicture(name, why);
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > maxWidth || height > maxHeight) {
        char why[kLogLineLength];
        snprintf(why, sizeof why, "is %lld x %lld, outside 1..%d x 1..%d", static_cast<long long>(width),
                 static_cast<long long>(height), maxWidth, maxHeight);
        refusePicture(name, why);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!source) {
        refusePicture(name, "could not be read");
        return nullptr;
    }
    watchForMemoryFailure();
    SDL_Surface* picture = IMG_Load_RW(source, 1);
    if (!picture) {
        endIfMemoryRanOut(SDL_GetError());
        refusePicture(name, "could not be decoded");
        return nullptr;
    }
    if (picture->w > maxWidth || picture->h > maxHeight || !isBlittable(picture)) {  // the decoder's own idea
        SDL_FreeSurface(picture);
        refusePicture(name, "decodes other than its header says");
        return nullptr;
    }
    return picture;
}

SDL_Surface* loadPicture(const char* path, int maxWidth, int maxHeight) {
    std::vector<uint8_t> bytes;
    if (!readDataFileBytes(path, kMaxPictureBytes, &bytes)) {
        refusePicture(path, dataFileRefusal());
        return nullptr;
    }
    return loadPictureBytes(bytes.data(), bytes.size(), path, maxWidth, maxHeight);
}

SDL_Surface* turningCopy(SDL_Surface* source) {
    if (!source) return nullptr;
    // SDL_gfx's own masks for the copy, on either byte order.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, source->w, source->h, 32, 0x000000FF, 0x0000FF00,
                                             0x00FF0000, 0xFF000000);
#else
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, source->w, source->h, 32, 0xFF000000, 0x00FF0000,
                                             0x0000FF00, 0x000000FF);
#endif
    if (!copy) return nullptr;
    // SDL_gfx copies every pixel, keyed black included (opaque in the copy).
    const Uint32 keyFlags = source->flags & (SDL_SRCCOLORKEY | SDL_RLEACCEL);
    const Uint32 key = source->format->colorkey;
    SDL_SetColorKey(source, 0, 0);
    const bool copied = SDL_BlitSurface(source, nullptr, copy, nullptr) == 0;
    SDL_SetColorKey(source, keyFlags, key);
    if (!copied) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    // The key goes along, opaque: SDL_gfx fills the corners of a turned copy with it.
    if (keyFlags & SDL_SRCCOLORKEY) {
        Uint8 red, green, blue;
        SDL_GetRGB(key, source->format, &red, &green, &blue);
        SDL_SetColorKey(copy, SDL_SRCCOLORKEY, SDL_MapRGBA(copy->format, red, green, blue, SDL_ALPHA_OPAQUE));
    }
    return copy;
}

SDL_Surface* turnedPicture(SDL_Surface* source, double angle, double zoom, int smooth, Black black) {
    if (!source) return nullptr;
    SDL_Surface* turned = rotozoomSurface(source, angle, zoom, smooth);
    if (!turned) return nullptr;
    // The turned pixels go into a surface with no alpha channel, where black is 0
    // and nothing else: the libraries differ in whether the alpha bits of a pixel
    // count against a colour key, and in the flags a rotation leaves.
    const SDL_PixelFormat* format = turned->format;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, turned->w, turned->h, 32, format->Rmask,
                                                format->Gmask, format->Bmask, 0);
    SDL_SetAlpha(turned, 0, SDL_ALPHA_OPAQUE);
    SDL_SetColorKey(turned, 0, 0);
    if (picture && SDL_BlitSurface(turned, nullptr, picture, nullptr) != 0) {
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
    SDL_FreeSurface(turned);
    if (!picture) return nullptr;
    SDL_SetColorKey(picture, black == Black::Transparent ? SDL_SRCCOLORKEY : 0, 0);
    return picture;
}

SDL_Surface* flattenedOnBlack(SDL_Surface* picture) {
    if (!picture) return nullptr;
    const SDL_PixelFormat* from = picture->format;
    SDL_Surface* flat = from->BitsPerPixel == 32 && from->Amask
                            ? SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h, 32, from->Rmask,
                                                   from->Gmask, from->Bmask, 0)
                            : nullptr;
    if (flat) {
        SDL_LockSurface(picture);
        SDL_LockSurface(flat);
        for (int y = 0; y < picture->h; y++) {
            const Uint32* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                               y * picture->pitch);
            Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(flat->pixels) + y * flat->pitch);
            for (int x = 0; x < picture->w; x++) {
                Uint8 red, green, blue, alpha;
                SDL_GetRGBA(in[x], from, &red, &green, &blue, &alpha);
                auto blended = [alpha](Uint8 colour) { return static_cast<Uint8>((colour * alpha + 255) >> 8); };
                out[x] = SDL_MapRGB(flat->format, blended(red), blended(green), blended(blue));
            }
        }
        SDL_UnlockSurface(flat);
        SDL_UnlockSurface(picture);
        SDL_SetColorKey(flat, SDL_SRCCOLORKEY, 0);
    }
    SDL_FreeSurface(picture);
    return flat;
}

SDL_Rect blitTurnedAbout(SDL_Surface* turned, const SDL_Surface* unturned, SDL_Surface* target, int left, int top) {
    if (!turned || !unturned) return SDL_Rect{0, 0, 0, 0};
    SDL_Rect place = {static_cast<Sint16>(left + unturned->w / 2 - turned->w / 2),
                      static_cast<Sint16>(top + unturned->h / 2 - turned->h / 2), 0, 0};
    SDL_BlitSurface(turned, nullptr, target, &place);
    return place;
}
