// Draws the ten star class pictures into data/Stars (or the folder given as the
// first argument): 48 x 48, black background, which the game keys transparent.
#include <SDL.h>
#include <SDL_gfxPrimitives.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kSize = 48;
constexpr int kCentre = kSize / 2;

struct Rgb { int r, g, b; };

Rgb mix(Rgb a, Rgb b, double t) {
    return {static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
            static_cast<int>(a.b + (b.b - a.b) * t)};
}

// A soft halo: faint circles stacked from the outside in, so it brightens towards the body.
void drawGlow(SDL_Surface* s, int x, int y, int inner, int outer, Rgb colour, int strength) {
    for (int radius = outer; radius > inner; radius--) {
        double t = static_cast<double>(outer - radius) / (outer - inner);
        filledCircleRGBA(s, x, y, radius, colour.r, colour.g, colour.b, static_cast<Uint8>(strength * t * t + 2));
    }
}

// The disc of the star, darker at the limb and white-hot in the middle.
void drawBody(SDL_Surface* s, int x, int y, int radius, Rgb limb, Rgb core) {
    for (int r = radius; r >= 1; r--) {
        double t = std::pow(1.0 - static_cast<double>(r - 1) / radius, 0.8);
        Rgb c = mix(limb, core, t);
        filledCircleRGBA(s, x, y, r, c.r, c.g, c.b, 255);
    }
    aacircleRGBA(s, x, y, radius, limb.r, limb.g, limb.b, 160);
}

// Diffraction spikes, fading outwards; `diagonal` adds the fainter four.
void drawSpikes(SDL_Surface* s, int from, int length, Rgb colour, int strength, bool diagonal) {
    for (int d = from; d < from + length; d++) {
        auto alpha = static_cast<Uint8>(strength * (1.0 - static_cast<double>(d - from) / length));
        pixelRGBA(s, kCentre + d, kCentre, colour.r, colour.g, colour.b, alpha);
        pixelRGBA(s, kCentre - d, kCentre, colour.r, colour.g, colour.b, alpha);
        pixelRGBA(s, kCentre, kCentre + d, colour.r, colour.g, colour.b, alpha);
        pixelRGBA(s, kCentre, kCentre - d, colour.r, colour.g, colour.b, alpha);
        if (diagonal && d < from + length * 2 / 3) {
            int k = static_cast<int>(d * 0.7071);
            auto faint = static_cast<Uint8>(alpha / 2);
            pixelRGBA(s, kCentre + k, kCentre + k, colour.r, colour.g, colour.b, faint);
            pixelRGBA(s, kCentre - k, kCentre + k, colour.r, colour.g, colour.b, faint);
            pixelRGBA(s, kCentre + k, kCentre - k, colour.r, colour.g, colour.b, faint);
            pixelRGBA(s, kCentre - k, kCentre - k, colour.r, colour.g, colour.b, faint);
        }
    }
}

// The faint outer fringe of a glow would show as a dark square against the
// starfield; anything this close to black becomes the transparent black.
void clearNearBlack(SDL_Surface* s) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; x++) {
            uint8_t r, g, b;
            SDL_GetRGB(row[x], s->format, &r, &g, &b);
            if (r < 12 && g < 12 && b < 12) row[x] = 0;
        }
    }
    SDL_UnlockSurface(s);
}

void drawMainSequence(SDL_Surface* s, int radius, int glow, Rgb limb, Rgb core, Rgb halo, int spikes) {
    drawGlow(s, kCentre, kCentre, radius, glow, halo, 70);
    drawBody(s, kCentre, kCentre, radius, limb, core);
    if (spikes > 0) drawSpikes(s, radius, spikes, mix(core, halo, 0.3), 200, radius >= 17);
}

void drawRedDwarf(SDL_Surface* s) {
    drawGlow(s, kCentre, kCentre, 9, 16, {200, 30, 10}, 60);
    drawBody(s, kCentre, kCentre, 9, {140, 20, 8}, {255, 130, 60});
    filledCircleRGBA(s, kCentre - 3, kCentre + 2, 2, 150, 30, 10, 200);  // star spots
    filledCircleRGBA(s, kCentre + 3, kCentre - 3, 1, 160, 40, 15, 200);
}

void drawYellowSun(SDL_Surface* s) {
    drawMainSequence(s, 13, 21, {220, 140, 20}, {255, 252, 210}, {255, 200, 60}, 0);
    for (int ray = 0; ray < 12; ray++) {  // a thin corona of short rays
        double a = ray * 3.14159265 / 6 + 0.2;
        int x1 = kCentre + static_cast<int>(14 * std::cos(a)), y1 = kCentre + static_cast<int>(14 * std::sin(a));
        int x2 = kCentre + static_cast<int>(19 * std::cos(a)), y2 = kCentre + static_cast<int>(19 * std::sin(a));
        aalineRGBA(s, x1, y1, x2, y2, 255, 220, 110, 90);
    }
}

void drawWhiteDwarf(SDL_Surface* s) {
    drawGlow(s, kCentre, kCentre, 3, 9, {150, 190, 255}, 70);
    drawBody(s, kCentre, kCentre, 3, {200, 220, 255}, {255, 255, 255});
    drawSpikes(s, 4, 6, {210, 225, 255}, 150, false);
}

void drawNeutronStar(SDL_Surface* s) {
    // Two jets along a slightly tilted magnetic axis, then field loops, then the tiny star.
    const double tilt = 0.35;
    for (int side = -1; side <= 1; side += 2) {
        for (int d = 3; d < 23; d++) {
            double t = (d - 3) / 20.0;
            int x = kCentre + static_cast<int>(side * d * std::sin(tilt));
            int y = kCentre - static_cast<int>(side * d * std::cos(tilt));
            int width = 1 + static_cast<int>(t * 3);
            auto alpha = static_cast<Uint8>(230 * (1.0 - t));
            filledCircleRGBA(s, x, y, width, 120, 140, 255, static_cast<Uint8>(alpha / 3));
            pixelRGBA(s, x, y, 200, 230, 255, alpha);
        }
    }
    aaellipseRGBA(s, kCentre - 7, kCentre + 2, 7, 4, 90, 120, 220, 90);
    aaellipseRGBA(s, kCentre + 7, kCentre - 2, 7, 4, 90, 120, 220, 90);
    drawGlow(s, kCentre, kCentre, 2, 8, {120, 220, 255}, 110);
    drawBody(s, kCentre, kCentre, 2, {160, 230, 255}, {255, 255, 255});
}

// The accretion disc seen nearly edge-on, hot and white towards its inner rim.
void drawDisc(SDL_Surface* s) {
    for (int ring = 23; ring >= 10; ring--) {
        double t = static_cast<double>(23 - ring) / 13;
        Rgb c = mix({150, 30, 0}, {255, 235, 170}, t * t);
        filledEllipseRGBA(s, kCentre, kCentre, ring, ring / 6 + 1, c.r, c.g, c.b, static_cast<Uint8>(90 + 120 * t));
    }
}

constexpr Rgb kShadow = {14, 12, 12};  // not quite black, so it hides the stars behind it

void drawBlackHole(SDL_Surface* s) {
    drawGlow(s, kCentre, kCentre, 9, 18, {200, 80, 20}, 35);
    drawDisc(s);
    clearNearBlack(s);
    filledCircleRGBA(s, kCentre, kCentre, 8, kShadow.r, kShadow.g, kShadow.b, 255);
    // The far side of the disc, its light bent over the top of the shadow.
    arcRGBA(s, kCentre, kCentre, 9, 185, 355, 255, 225, 160, 255);
    arcRGBA(s, kCentre, kCentre, 10, 190, 350, 255, 170, 80, 200);
    arcRGBA(s, kCentre, kCentre, 11, 200, 340, 220, 100, 30, 120);
    // The near side passes in front of the shadow, with the gap at its inner rim.
    SDL_Rect front = {0, kCentre, kSize, kSize};
    SDL_SetClipRect(s, &front);
    drawDisc(s);
    filledEllipseRGBA(s, kCentre, kCentre, 9, 1, kShadow.r, kShadow.g, kShadow.b, 255);
    SDL_SetClipRect(s, nullptr);
    arcRGBA(s, kCentre, kCentre, 9, 20, 160, 255, 200, 130, 180);  // the thin ring under the disc
}

struct Picture { const char* fileName; void (*draw)(SDL_Surface*); };
const Picture kPictures[] = {
    {"M", drawRedDwarf},
    {"K", [](SDL_Surface* s) { drawMainSequence(s, 11, 18, {200, 80, 10}, {255, 205, 130}, {255, 120, 30}, 0); }},
    {"G", drawYellowSun},
    {"F", [](SDL_Surface* s) { drawMainSequence(s, 14, 22, {230, 215, 140}, {255, 255, 240}, {255, 240, 170}, 4); }},
    {"A", [](SDL_Surface* s) { drawMainSequence(s, 15, 22, {185, 205, 255}, {255, 255, 255}, {200, 215, 255}, 7); }},
    {"B", [](SDL_Surface* s) { drawMainSequence(s, 17, 23, {110, 150, 255}, {235, 245, 255}, {120, 160, 255}, 6); }},
    {"O", [](SDL_Surface* s) { drawMainSequence(s, 19, 24, {80, 95, 250}, {220, 230, 255}, {110, 90, 255}, 5); }},
    {"WhiteDrawf", drawWhiteDwarf},
    {"NeutronStar", drawNeutronStar},
    {"BlackHole", drawBlackHole},
};

}  // namespace

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : "data/Stars";
    for (const Picture& picture : kPictures) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, kSize, kSize, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
        if (!s) return 1;
        picture.draw(s);
        if (picture.draw != drawBlackHole) clearNearBlack(s);
        char path[512];
        snprintf(path, sizeof path, "%s/%s.bmp", folder, picture.fileName);
        if (SDL_SaveBMP(s, path) != 0) {
            fprintf(stderr, "Cannot write %s: %s\n", path, SDL_GetError());
            return 1;
        }
        SDL_FreeSurface(s);
    }
    return 0;
}
