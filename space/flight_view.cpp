#include "space/flight_view.h"

#include <SDL_gfxPrimitives.h>

#include "galaxy/star_images.h"
#include "galaxy/viewing_tree.h"
#include "planet/game_window.h"
#include "ship/player_ship.h"
#include "space/starfield.h"
#include "ui/bfont.h"
#include "ui/pictures.h"
#include "ui/screen_part.h"
#include "ui/screen_updates.h"

namespace {

constexpr int kViewSize = 500;       // pixels along each side of the view
constexpr int kCellPixels = 50;      // one cell, of the galaxy or of a system
constexpr int kViewLeft = 5, kViewTop = 5;     // where the view goes on the screen
constexpr int kShipImageLeft = 225, kShipImageTop = 225;
constexpr int kCellTextTop = 15;
constexpr int kPlanetFrameHalf = 25;  // the frame is 51 x 51 around the planet's centre

ScreenPart viewPart;    // the view's rectangle of the target, kept between frames
ScreenWatch viewWatch;  // whether the screen still shows the view as last drawn

// What the view's drawing reads, besides the stars themselves.
struct FlightLook {
    int starSpeedX = 0, starSpeedY = 0, shipImageIndex = 0, galaxyOffsetX = 0, galaxyOffsetY = 0;
    int systemX = 0, systemY = 0, layout = 0;
    const StarSystem* system = nullptr;
    uint32_t starfieldChanges = 0;
    auto tied() const {
        return std::tie(starSpeedX, starSpeedY, shipImageIndex, galaxyOffsetX, galaxyOffsetY, systemX, systemY, layout,
                        system, starfieldChanges);
    }
};

// What the view drew last, on black: the next frame erases just that instead of
// clearing the whole view, and a frame whose drawing would be the same draws nothing.
struct DrawnView {
    bool valid = false;
    std::vector<StreakSpan> streaks;  // the starfield's lines
    std::vector<SDL_Rect> boxes;      // pictures, planet frames, the ship, the cell line
    FlightLook look;
};
DrawnView drawnView;

void eraseDrawnView(SDL_Surface* view) {
    for (const StreakSpan& s : drawnView.streaks) eraseStreakLine(view, s.x1, s.y1, s.x2, s.y2);
    for (SDL_Rect box : drawnView.boxes) SDL_FillRect(view, &box, 0);
}

// A missing picture is simply not drawn. Where it landed is kept for the erasing.
void blitAt(SDL_Surface* image, SDL_Surface* target, int left, int top) {
    if (!image) return;
    SDL_Rect place{static_cast<Sint16>(left), static_cast<Sint16>(top), 0, 0};
    SDL_BlitSurface(image, nullptr, target, &place);
    drawnView.boxes.push_back(place);
}

void drawSystemPlanets(SDL_Surface* view, int systemX, int systemY, const StarSystem* system,
                       const double* sinTable, const double* cosTable) {
    if (!system) return;
    const int cx = systemX / kCellPixels, cy = systemY / kCellPixels;
    const int rx = systemX - kCellPixels * cx, ry = systemY - kCellPixels * cy;
    for (int lane = 0; lane < kLaneCount; lane++) {
        const Planet* planet = system->planets[lane];
        if (!planet) continue;
        double px = 0, py = 0;
        planetPosition(lane, planet->angle, sinTable, cosTable, &px, &py);
        const double centreX = (px - cx + 5) * kCellPixels - rx;
        const double centreY = kViewSize - (py - cy + 5) * kCellPixels + ry;
        if (SDL_Surface* image = planet->flightImage) {
            blitAt(image, view, static_cast<int>(centreX - image->w / 2),
                   static_cast<int>(centreY - image->h / 2));
        }
        const auto frameLeft = static_cast<Sint16>(centreX - kPlanetFrameHalf);
        const auto frameTop = static_cast<Sint16>(centreY - kPlanetFrameHalf);
        rectangleRGBA(view, frameLeft, frameTop, static_cast<Sint16>(centreX + kPlanetFrameHalf),
                      static_cast<Sint16>(centreY + kPlanetFrameHalf), 0, 255, 128, 255);
        drawnView.boxes.push_back(SDL_Rect{frameLeft, frameTop, 2 * kPlanetFrameHalf + 1, 2 * kPlanetFrameHalf + 1});
    }
}

}  // namespace

void drawInterstellarStars(SDL_Surface* view, StarGrid& grid, int galaxyOffsetX, int galaxyOffsetY,
                           StarImageSource imageOf) {
    const int cx = galaxyOffsetX / kCellPixels, cy = galaxyOffsetY / kCellPixels;
    const int rx = galaxyOffsetX % kCellPixels, ry = galaxyOffsetY % kCellPixels;
    for (const ViewNode node : viewList(grid, cx, cy)) {
        const StarSystem* system = grid.at(node.x, node.y).system;
        if (!system) continue;
        const int left = (node.x - cx + 5) * kCellPixels - rx;
        const int top = 501 - (node.y - cy + 6) * kCellPixels + ry;
        blitAt(imageOf(system->starClass), view, left, top);
    }
}

void drawFlightView(SDL_Surface* target, int starSpeedX, int starSpeedY, int shipImageIndex,
                    int galaxyOffsetX, int galaxyOffsetY, StarGrid& grid, int systemX, int systemY,
                    StarSystem* system, int layout, const double* sinTable, const double* cosTable) {
    if (!viewWatch.watching) watchScreenArea(&viewWatch, kViewLeft, kViewTop, kViewSize, kViewSize);
    // The screen still shows the last drawing, on black, in the same shared pixels.
    const bool kept = drawnView.valid && screenAreaKept(viewWatch) && viewPart.shared && viewPart.target == target;
    // The system's position matters only to a system's layout.
    const FlightLook look{starSpeedX, starSpeedY, shipImageIndex, galaxyOffsetX, galaxyOffsetY,
                          layout ? systemX : 0, layout ? systemY : 0, layout, layout ? system : nullptr,
                          starfieldChanges()};
    // Standing still, the stars do not move and the view would come out the same
    // (an empty starfield is left to the drawing, which says so in the debug console).
    if (kept && starSpeedX == 0 && starSpeedY == 0 && starfieldHead() && sameLook(look, drawnView.look)) return;
    SDL_Surface* view = beginScreenPart(&viewPart, target, kViewLeft, kViewTop, kViewSize, kViewSize, !kept);
    if (!view) return;
    if (kept) eraseDrawnView(view);
    drawnView.valid = viewPart.shared;
    drawnView.streaks.clear();
    drawnView.boxes.clear();
    drawStarfield(view, starSpeedX, starSpeedY, &drawnView.streaks);
    if (layout == 0) drawInterstellarStars(view, grid, galaxyOffsetX, galaxyOffsetY, starImage);
    else drawSystemPlanets(view, systemX, systemY, system, sinTable, cosTable);
    if (gameWindow.viewShipImages) {
        SDL_Surface* const* images = gameWindow.viewShipImages->images;
        drawnView.boxes.push_back(blitTurnedAbout(images[shipImageIndex], images[0], view, kShipImageLeft, kShipImageTop));
    }
    PrintCentred(view, kCellTextTop, "X:%d  Y:%d", galaxyOffsetX / kCellPixels,
                 galaxyOffsetY / kCellPixels);
    if (SelectedFont()) {
        drawnView.boxes.push_back(SDL_Rect{0, kCellTextTop, kViewSize, static_cast<Uint16>(SelectedFont()->lineHeight)});
    }
    drawnView.look = look;
    endScreenPart(&viewPart);
    keptScreenArea(&viewWatch);
}
