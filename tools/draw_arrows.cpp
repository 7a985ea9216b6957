// Draws the six arrow buttons of the cargo window (Up and Down, each normal,
// under the mouse and held) into data/Buttons, or into the folder given as
// the first argument. The same pictures come out on every run.
#include <SDL.h>
#include <SDL_gfxPrimitives.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 14;
constexpr int kHeight = 16;

struct Rgb { uint8_t r, g, b; };

struct ArrowStyle {
    const char* suffix;  // file name after "Up_" or "Down_"
    Rgb face;            // the button's background
    Rgb rim;             // its outline
    Rgb arrow;           // the triangle
    int sink;            // pixels the triangle moves down when held
};

// The state a picture shows: suffix, face, rim, arrow, sink.
const ArrowStyle kStyles[] = {
    {"norm", {12, 12, 48}, {64, 64, 160}, {110, 110, 210}, 0},
    {"highlight", {28, 28, 96}, {140, 140, 255}, {190, 190, 255}, 0},
    {"select", {96, 96, 220}, {210, 210, 255}, {255, 255, 255}, 1},
};

void drawArrow(SDL_Surface* s, const ArrowStyle& style, bool up) {
    boxRGBA(s, 0, 0, kWidth - 1, kHeight - 1, 0, 0, 0, 255);
    boxRGBA(s, 1, 1, kWidth - 2, kHeight - 2, style.face.r, style.face.g, style.face.b, 255);
    rectangleRGBA(s, 0, 0, kWidth - 1, kHeight - 1, style.rim.r, style.rim.g, style.rim.b, 255);
    // A lit top-left edge and a shaded bottom-right one; held buttons swap them.
    const Rgb light = {static_cast<uint8_t>((style.rim.r + 255) / 2), static_cast<uint8_t>((style.rim.g + 255) / 2),
                       static_cast<uint8_t>((style.rim.b + 255) / 2)};
    const Rgb shade = {static_cast<uint8_t>(style.rim.r / 3), static_cast<uint8_t>(style.rim.g / 3),
                       static_cast<uint8_t>(style.rim.b / 3)};
    const Rgb& topLeft = style.sink ? shade : light;
    const Rgb& bottomRight = style.sink ? light : shade;
    hlineRGBA(s, 1, kWidth - 2, 1, topLeft.r, topLeft.g, topLeft.b, 255);
    vlineRGBA(s, 1, 1, kHeight - 2, topLeft.r, topLeft.g, topLeft.b, 255);
    hlineRGBA(s, 1, kWidth - 2, kHeight - 2, bottomRight.r, bottomRight.g, bottomRight.b, 255);
    vlineRGBA(s, kWidth - 2, 1, kHeight - 2, bottomRight.r, bottomRight.g, bottomRight.b, 255);

    const Sint16 tip = static_cast<Sint16>((up ? 4 : 11) + style.sink);
    const Sint16 base = static_cast<Sint16>((up ? 10 : 5) + style.sink);
    const Sint16 xs[] = {3, 10, 7, 6};
    const Sint16 ys[] = {base, base, tip, tip};
    filledPolygonRGBA(s, xs, ys, 4, style.arrow.r, style.arrow.g, style.arrow.b, 255);
    aapolygonRGBA(s, xs, ys, 4, style.arrow.r, style.arrow.g, style.arrow.b, 160);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "data/Buttons";
    std::filesystem::create_directories(folder);
    for (bool up : {true, false}) {
        for (const ArrowStyle& style : kStyles) {
            SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth, kHeight, 32, 0x00FF0000, 0x0000FF00,
                                                  0x000000FF, 0);
            if (!s) {
                fprintf(stderr, "Cannot make a surface: %s\n", SDL_GetError());
                return 1;
            }
            drawArrow(s, style, up);
            const std::string path = folder + "/" + (up ? "Up_" : "Down_") + style.suffix + ".bmp";
            if (SDL_SaveBMP(s, path.c_str()) != 0) {
                fprintf(stderr, "Cannot write %s: %s\n", path.c_str(), SDL_GetError());
                return 1;
            }
            SDL_FreeSurface(s);
        }
    }
    return 0;
}
