// Draws the desktop icon from the large ship picture, at every size the install
// puts into the hicolor theme:
//   draw_icon [picture [folder]]   defaults: data/Ships/Explorer_large.bmp, packaging/icons
// writes folder/deepsurvey-<size>.png: the ship on its blueprint, with a margin, shrunk
// by area averaging, on a tile with rounded, transparent corners and a frame in the
// colour of the game's screen frames; and folder/window_icon.inc, the smallest icon as
// the 0xAARRGGBB words the game gives the window manager (core/window_icon.cpp).
// Deterministic: the same picture always gives the same files.
#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kIconSizes[] = {32, 48, 64, 128, 256};
constexpr int kMargin = 40;    // picture pixels of blueprint added on every side
constexpr int kGridStep = 25;  // the blueprint's grid spacing, in picture pixels
constexpr uint8_t kFrameRed = 164, kFrameGreen = 164, kFrameBlue = 255;

// A picture as floating-point RGBA, row by row; channels 0..255.
struct Picture {
    int width = 0, height = 0;
    std::vector<float> rgba;
    float* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The picture centred on an opaque square with a margin all round, so that the
// ship keeps clear of the tile's frame. The margin continues the blueprint: its
// grid repeats every kGridStep pixels from the top-left corner (tools/draw_ship.cpp).
bool readPadded(const char* path, Picture* square) {
    SDL_Surface* loaded = SDL_LoadBMP(path);
    if (!loaded) {
        fprintf(stderr, "draw_icon: cannot read %s: %s\n", path, SDL_GetError());
        return false;
    }
    SDL_PixelFormat format{};
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rmask = 0x00FF0000;
    format.Gmask = 0x0000FF00;
    format.Bmask = 0x000000FF;
    format.Rshift = 16;
    format.Gshift = 8;
    format.Bshift = 0;
    SDL_Surface* image = SDL_ConvertSurface(loaded, &format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    if (!image) {
        fprintf(stderr, "draw_icon: cannot convert %s: %s\n", path, SDL_GetError());
        return false;
    }
    const int side = std::max(image->w, image->h) + 2 * kMargin;
    const int left = (side - image->w) / 2, top = (side - image->h) / 2;
    auto wrap = [](int v) { return ((v % kGridStep) + kGridStep) % kGridStep; };
    square->width = square->height = side;
    square->rgba.assign(static_cast<size_t>(side) * side * 4, 255.0f);
    SDL_LockSurface(image);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int sx = x - left, sy = y - top;
            if (sx < 0 || sy < 0 || sx >= image->w || sy >= image->h) {
                sx = wrap(sx);
                sy = wrap(sy);
            }
            const uint32_t pixel = static_cast<const uint32_t*>(image->pixels)[sy * (image->pitch / 4) + sx];
            float* p = square->at(x, y);
            p[0] = static_cast<float>((pixel >> 16) & 0xFF);
            p[1] = static_cast<float>((pixel >> 8) & 0xFF);
            p[2] = static_cast<float>(pixel & 0xFF);
        }
    }
    SDL_UnlockSurface(image);
    SDL_FreeSurface(image);
    return true;
}

// Each output pixel is the mean of the source area it covers, fractional edges
// weighted by their share: plain sampling would lose the picture's thin lines.
Picture shrink(Picture& source, int size) {
    const double step = static_cast<double>(source.width) / size;
    Picture rows;  // shrunk across, full height
    rows.width = size;
    rows.height = source.height;
    rows.rgba.assign(static_cast<size_t>(size) * source.height * 4, 0.0f);
    Picture result;
    result.width = result.height = size;
    result.rgba.assign(static_cast<size_t>(size) * size * 4, 0.0f);
    auto average = [step](int out, auto&& add) {
        const double from = out * step, to = (out + 1) * step;
        for (int in = static_cast<int>(from); in < to; ++in) {
            const double weight = (std::min<double>(in + 1, to) - std::max<double>(in, from)) / step;
            add(in, static_cast<float>(weight));
        }
    };
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < size; ++x)
            average(x, [&](int in, float weight) {
                for (int c = 0; c < 4; ++c) rows.at(x, y)[c] += weight * source.at(in, y)[c];
            });
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            average(y, [&](int in, float weight) {
                for (int c = 0; c < 4; ++c) result.at(x, y)[c] += weight * rows.at(x, in)[c];
            });
    return result;
}

// The share (0..1) of pixel (x, y) inside a square of the given side whose corners
// are rounded with the given radius, from 4 x 4 samples for a smooth edge.
float insideRoundedSquare(int x, int y, int side, double radius) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
            const double cx = std::clamp(px, radius, side - radius), cy = std::clamp(py, radius, side - radius);
            if (std::hypot(px - cx, py - cy) <= radius) ++inside;
        }
    }
    return inside / 16.0f;
}

// The tile: rounded corners cut away, a frame along the rounded edge.
void cutTile(Picture* icon) {
    const int side = icon->width;
    const double radius = side * 0.14;
    const double frame = std::max(1.0, side / 40.0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            float* p = icon->at(x, y);
            const float outer = insideRoundedSquare(x, y, side, radius);
            // The same shape shrunk by the frame's width, in the tile's coordinates.
            const int ix = static_cast<int>(x - frame), iy = static_cast<int>(y - frame);
            const int innerSide = static_cast<int>(side - 2 * frame);
            const float inner = (ix < 0 || iy < 0 || ix >= innerSide || iy >= innerSide)
                                    ? 0.0f
                                    : insideRoundedSquare(ix, iy, innerSide, radius - frame);
            const float edge = outer - std::min(outer, inner);
            p[0] = p[0] * (1 - edge) + kFrameRed * edge;
            p[1] = p[1] * (1 - edge) + kFrameGreen * edge;
            p[2] = p[2] * (1 - edge) + kFrameBlue * edge;
            p[3] = 255.0f * outer;
        }
    }
}

uint8_t channelByte(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

void putBigEndian(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    putBigEndian(out, static_cast<uint32_t>(crc32(0, out->data() + start, static_cast<uInt>(out->size() - start))));
}

// An 8-bit RGBA PNG, every row unfiltered.
bool writePng(Picture& icon, const std::string& path) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < icon.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < icon.width; ++x)
            for (int c = 0; c < 4; ++c)
                raw.push_back(channelByte(icon.at(x, y)[c]));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    putBigEndian(&header, static_cast<uint32_t>(icon.width));
    putBigEndian(&header, static_cast<uint32_t>(icon.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(&file, "IHDR", header);
    putChunk(&file, "IDAT", packed);
    putChunk(&file, "IEND", {});

    FILE* out = fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = fwrite(file.data(), 1, file.size(), out) == file.size();
    return fclose(out) == 0 && written;
}

// The pixels as a C++ initializer list, eight words a line, rows top to bottom.
bool writeWords(Picture& icon, const std::string& path) {
    FILE* out = fopen(path.c_str(), "w");
    if (!out) return false;
    fprintf(out, "// %d x %d, drawn by tools/draw_icon.cpp from the large ship picture; do not edit.\n", icon.width,
            icon.height);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            uint32_t word = 0;
            for (int c : {3, 0, 1, 2})
                word = word << 8 | channelByte(icon.at(x, y)[c]);
            fprintf(out, "0x%08X,%s", word, x % 8 == 7 ? "\n" : " ");
        }
    }
    return fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* picture = argc > 1 ? argv[1] : "data/Ships/Explorer_large.bmp";
    const std::string folder = argc > 2 ? argv[2] : "packaging/icons";
    Picture square;
    if (!readPadded(picture, &square)) return 1;
    for (int size : kIconSizes) {
        Picture icon = shrink(square, size);
        cutTile(&icon);
        const std::string path = folder + "/deepsurvey-" + std::to_string(size) + ".png";
        if (!writePng(icon, path)) {
            fprintf(stderr, "draw_icon: cannot write %s\n", path.c_str());
            return 1;
        }
        printf("%s\n", path.c_str());
        if (size != kIconSizes[0]) continue;
        const std::string words = folder + "/window_icon.inc";
        if (!writeWords(icon, words)) {
            fprintf(stderr, "draw_icon: cannot write %s\n", words.c_str());
            return 1;
        }
        printf("%s\n", words.c_str());
    }
    return 0;
}
