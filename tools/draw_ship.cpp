// Draws the player's ship pictures into data/Ships (or the folder given):
//   Explorer.bmp        the ship from above, pointing up, black transparent
//   Rover.bmp           the six-wheeled rover from above, pointing up, black transparent
//   Explorer_large.bmp  the same ship large, on a blueprint background, for the
//                       configuration window; the marks of Explorer.txt sit on its parts
// Deterministic: the same program always draws the same pixels.
#include <SDL.h>
#include <SDL_gfxPrimitives.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Colour { uint8_t r, g, b; };

constexpr Colour kHull{168, 176, 192};
constexpr Colour kHullLight{206, 212, 224};
constexpr Colour kHullDark{104, 112, 132};
constexpr Colour kSeam{40, 44, 58};          // never pure black: that would be transparent
constexpr Colour kWing{132, 142, 164};
constexpr Colour kCockpit{90, 170, 255};
constexpr Colour kEngineHousing{88, 92, 108};
constexpr Colour kThrust{255, 150, 50};
constexpr Colour kThrustCore{255, 238, 170};
constexpr Colour kShield{70, 220, 230};
constexpr Colour kReactor{255, 196, 60};
constexpr Colour kTurret{120, 60, 60};
constexpr Colour kBarrel{70, 74, 86};
constexpr Colour kStripe{200, 70, 60};

// The ship is designed in the coordinates of the large picture (500 x 480, the
// centre line at x = 250) and drawn at any scale around any centre line.
struct Pen {
    SDL_Surface* target;
    double scale;
    double originX, originY;  // where design point (250, 0) lands

    int16_t x(double designX) const { return static_cast<int16_t>(originX + (designX - 250) * scale + 0.5); }
    int16_t y(double designY) const { return static_cast<int16_t>(originY + designY * scale + 0.5); }
    int16_t len(double designLength) const {
        const double scaled = designLength * scale + 0.5;
        return static_cast<int16_t>(scaled < 1 ? 1 : scaled);
    }

    void polygon(const std::vector<std::pair<double, double>>& points, Colour fill, Colour edge) const {
        std::vector<int16_t> xs, ys;
        for (const auto& p : points) {
            xs.push_back(x(p.first));
            ys.push_back(y(p.second));
        }
        filledPolygonRGBA(target, xs.data(), ys.data(), static_cast<int>(xs.size()), fill.r, fill.g, fill.b, 255);
        polygonRGBA(target, xs.data(), ys.data(), static_cast<int>(xs.size()), edge.r, edge.g, edge.b, 255);
    }
    // Mirrored about the centre line as well.
    void mirroredPolygon(const std::vector<std::pair<double, double>>& points, Colour fill, Colour edge) const {
        polygon(points, fill, edge);
        std::vector<std::pair<double, double>> mirrored;
        for (const auto& p : points) mirrored.emplace_back(500 - p.first, p.second);
        polygon(mirrored, fill, edge);
    }
    void box(double x1, double y1, double x2, double y2, Colour c) const {
        boxRGBA(target, x(x1), y(y1), x(x2), y(y2), c.r, c.g, c.b, 255);
    }
    void frame(double x1, double y1, double x2, double y2, Colour c) const {
        rectangleRGBA(target, x(x1), y(y1), x(x2), y(y2), c.r, c.g, c.b, 255);
    }
    void disc(double cx, double cy, double radius, Colour c) const {
        filledCircleRGBA(target, x(cx), y(cy), len(radius), c.r, c.g, c.b, 255);
    }
    void ring(double cx, double cy, double radius, Colour c) const {
        circleRGBA(target, x(cx), y(cy), len(radius), c.r, c.g, c.b, 255);
    }
    void oval(double cx, double cy, double rx, double ry, Colour c) const {
        filledEllipseRGBA(target, x(cx), y(cy), len(rx), len(ry), c.r, c.g, c.b, 255);
    }
    void line(double x1, double y1, double x2, double y2, Colour c) const {
        lineRGBA(target, x(x1), y(y1), x(x2), y(y2), c.r, c.g, c.b, 255);
    }
};

// A weapon turret at (cx, cy): a armoured base with two barrels pointing ahead.
void drawTurret(const Pen& pen, double cx, double cy, bool detailed) {
    pen.box(cx - 18, cy - 16, cx + 18, cy + 16, kTurret);
    pen.frame(cx - 18, cy - 16, cx + 18, cy + 16, kSeam);
    pen.disc(cx, cy, 11, kHullDark);
    pen.box(cx - 7, cy - 46, cx - 3, cy - 8, kBarrel);
    pen.box(cx + 3, cy - 46, cx + 7, cy - 8, kBarrel);
    if (detailed) {
        pen.ring(cx, cy, 11, kSeam);
        pen.box(cx - 8, cy - 50, cx - 2, cy - 46, kHullLight);
        pen.box(cx + 2, cy - 50, cx + 8, cy - 46, kHullLight);
        pen.disc(cx, cy, 4, kStripe);
    }
}

// An engine nacelle centred on x = cx, its nozzle at the ship's stern.
void drawEngine(const Pen& pen, double cx, bool detailed) {
    pen.oval(cx, 462, 20, 14, kThrust);
    pen.oval(cx, 460, 11, 8, kThrustCore);
    pen.box(cx - 26, 360, cx + 26, 452, kEngineHousing);
    pen.frame(cx - 26, 360, cx + 26, 452, kSeam);
    if (detailed) {
        for (double ry = 372; ry < 446; ry += 12) pen.line(cx - 22, ry, cx + 22, ry, kSeam);
        pen.box(cx - 20, 446, cx + 20, 452, kHullLight);
        pen.disc(cx, 406, 8, kThrust);
        pen.ring(cx, 406, 12, kHullLight);
    }
}

void drawShip(const Pen& pen, bool detailed) {
    // Wings first, so the hull overlaps their roots.
    pen.mirroredPolygon({{200, 210}, {52, 330}, {44, 380}, {72, 392}, {200, 352}}, kWing, kSeam);
    // Wing-tip stripes.
    pen.mirroredPolygon({{62, 322}, {44, 380}, {56, 385}, {74, 330}}, kStripe, kSeam);

    drawEngine(pen, 210, detailed);
    drawEngine(pen, 290, detailed);

    // The hull: a long arrowhead with a rounded stern.
    pen.polygon({{250, 14}, {278, 70}, {298, 150}, {306, 250}, {308, 340}, {296, 392}, {270, 412}, {230, 412},
                 {204, 392}, {192, 340}, {194, 250}, {202, 150}, {222, 70}},
                kHull, kSeam);
    // A lighter spine down the middle.
    pen.polygon({{250, 40}, {262, 90}, {266, 200}, {264, 380}, {236, 380}, {234, 200}, {238, 90}}, kHullLight,
                kHullLight);

    // Cockpit canopy near the nose.
    pen.oval(250, 96, 11, 26, kCockpit);
    if (detailed) {
        pen.oval(247, 88, 4, 12, kHullLight);
        // Hull plating seams.
        for (double sy : {130.0, 200.0, 250.0, 340.0}) {
            const double half = sy < 150 ? 44 : sy < 260 ? 54 : 56;
            pen.line(250 - half, sy, 236, sy, kSeam);
            pen.line(264, sy, 250 + half, sy, kSeam);
        }
        pen.line(236, 120, 236, 380, kHullDark);
        pen.line(264, 120, 264, 380, kHullDark);
        // Vents beside the reactor.
        for (double vy = 272; vy <= 328; vy += 8) {
            pen.line(200, vy, 214, vy, kHullDark);
            pen.line(286, vy, 300, vy, kHullDark);
        }
    }

    // Shield generator: an emitter dome with its field rings.
    pen.disc(250, 168, 24, kHullDark);
    pen.disc(250, 168, 16, kShield);
    if (detailed) {
        pen.ring(250, 168, 24, kSeam);
        pen.ring(250, 168, 30, kShield);
        pen.ring(250, 168, 36, kShield);
        pen.disc(250, 168, 6, kHullLight);
    }

    // Power plant: the reactor core amidships.
    pen.disc(250, 300, 30, kHullDark);
    pen.disc(250, 300, 20, kReactor);
    if (detailed) {
        pen.ring(250, 300, 30, kSeam);
        pen.disc(250, 300, 10, kThrustCore);
        for (int spoke = 0; spoke < 8; spoke++) {
            static const double kDx[8] = {0, 0.71, 1, 0.71, 0, -0.71, -1, -0.71};
            static const double kDy[8] = {-1, -0.71, 0, 0.71, 1, 0.71, 0, -0.71};
            pen.line(250 + kDx[spoke] * 21, 300 + kDy[spoke] * 21, 250 + kDx[spoke] * 29, 300 + kDy[spoke] * 29,
                     kReactor);
        }
    }

    // Weapon mounts: one on each wing, one under the nose.
    drawTurret(pen, 112, 352, detailed);
    drawTurret(pen, 388, 352, detailed);
    if (detailed) drawTurret(pen, 250, 224, detailed);
}

void drawBlueprintBackground(SDL_Surface* target) {
    boxRGBA(target, 0, 0, static_cast<int16_t>(target->w - 1), static_cast<int16_t>(target->h - 1), 6, 10, 28, 255);
    for (int gx = 0; gx < target->w; gx += 25) vlineRGBA(target, static_cast<int16_t>(gx), 0, 479, 16, 26, 60, 255);
    for (int gy = 0; gy < target->h; gy += 25) hlineRGBA(target, 0, 499, static_cast<int16_t>(gy), 16, 26, 60, 255);
    uint32_t seed = 20240611u;  // fixed: the picture never changes between runs
    for (int star = 0; star < 90; star++) {
        seed = seed * 1103515245u + 12345u;
        const int16_t sx = static_cast<int16_t>((seed >> 8) % target->w);
        seed = seed * 1103515245u + 12345u;
        const int16_t sy = static_cast<int16_t>((seed >> 8) % target->h);
        const uint8_t bright = static_cast<uint8_t>(120 + (seed >> 4) % 120);
        pixelRGBA(target, sx, sy, bright, bright, bright, 255);
    }
}

void drawRover(SDL_Surface* target) {
    // Six wheels, three a side.
    for (int axle = 0; axle < 3; axle++) {
        const int16_t wy = static_cast<int16_t>(5 + axle * 8);
        boxRGBA(target, 3, wy, 7, static_cast<int16_t>(wy + 5), 70, 70, 76, 255);
        boxRGBA(target, 22, wy, 26, static_cast<int16_t>(wy + 5), 70, 70, 76, 255);
        for (int tread = 1; tread < 6; tread += 2) {  // tyre treads
            hlineRGBA(target, 3, 7, static_cast<int16_t>(wy + tread), 110, 110, 118, 255);
            hlineRGBA(target, 22, 26, static_cast<int16_t>(wy + tread), 110, 110, 118, 255);
        }
        hlineRGBA(target, 8, 21, static_cast<int16_t>(wy + 2), 90, 90, 96, 255);  // axle
    }
    // Body with a solar deck and a cab at the front, a bumper ahead of it.
    boxRGBA(target, 10, 2, 19, 3, 150, 150, 160, 255);
    boxRGBA(target, 9, 4, 20, 26, 214, 160, 54, 255);
    rectangleRGBA(target, 9, 4, 20, 26, 120, 80, 30, 255);
    boxRGBA(target, 11, 13, 18, 24, 50, 80, 160, 255);
    for (int16_t ly = 15; ly < 24; ly += 3) hlineRGBA(target, 11, 18, ly, 90, 130, 210, 255);
    boxRGBA(target, 11, 5, 18, 9, 100, 180, 240, 255);
    // Sensor mast and antenna.
    filledCircleRGBA(target, 14, 11, 1, 230, 230, 230, 255);
    lineRGBA(target, 18, 11, 22, 1, 200, 200, 200, 255);
    pixelRGBA(target, 22, 1, 255, 80, 60, 255);
}

SDL_Surface* newPicture(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

bool save(SDL_Surface* picture, const std::string& path) {
    if (SDL_SaveBMP(picture, path.c_str()) != 0) {
        fprintf(stderr, "draw_ship: cannot write %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    printf("wrote %s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "data/Ships";
    if (SDL_Init(0) < 0) return 1;
    bool ok = true;

    SDL_Surface* small = newPicture(50, 50);
    drawShip(Pen{small, 0.1, 25, 1}, false);
    ok = save(small, folder + "/Explorer.bmp") && ok;

    SDL_Surface* rover = newPicture(30, 30);
    drawRover(rover);
    ok = save(rover, folder + "/Rover.bmp") && ok;

    SDL_Surface* large = newPicture(500, 480);
    drawBlueprintBackground(large);
    drawShip(Pen{large, 1.0, 250, 0}, true);
    ok = save(large, folder + "/Explorer_large.bmp") && ok;

    SDL_Quit();
    return ok ? 0 : 1;
}
