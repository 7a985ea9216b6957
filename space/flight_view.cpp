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

namespace {

constexpr int kViewSize = 500;       // pixels along each side of the view
constexpr int kCellPixels = 50;      // one cell, of the galaxy or of a system
constexpr int kViewLeft = 5, kViewTop = 5;     // where the view goes on the screen
constexpr int kShipImageLeft = 225, kShipImageTop = 225;
constexpr int kCellTextTop = 15;
constexpr int kPlanetFrameHalf = 25;  // the frame is 51 x 51 around the planet's centre

ScreenPart viewPart;  // the view's rectangle of the target, kept between frames

// A missing picture is simply not drawn.
void blitAt(SDL_Surface* image, SDL_Surface* target, int left, int top) {
    if (!image) return;
    SDL_Rect place{static_cast<Sint16>(left), static_cast<Sint16>(top), 0, 0};
    SDL_BlitSurface(image, nullptr, target, &place);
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
        rectangleRGBA(view, static_cast<Sint16>(centreX - kPlanetFrameHalf),
                      static_cast<Sint16>(centreY - kPlanetFrameHalf),
                      static_cast<Sint16>(centreX + kPlanetFrameHalf),
                      static_cast<Sint16>(centreY + kPlanetFrameHalf), 0, 255, 128, 255);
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
    SDL_Surface* view = beginScreenPart(&viewPart, target, kViewLeft, kViewTop, kViewSize, kViewSize);
    if (!view) return;
    drawStarfield(view, starSpeedX, starSpeedY);
    if (layout == 0) drawInterstellarStars(view, grid, galaxyOffsetX, galaxyOffsetY, starImage);
    else drawSystemPlanets(view, systemX, systemY, system, sinTable, cosTable);
    if (gameWindow.viewShipImages) {
        SDL_Surface* const* images = gameWindow.viewShipImages->images;
        blitTurnedAbout(images[shipImageIndex], images[0], view, kShipImageLeft, kShipImageTop);
    }
    PrintCentred(view, kCellTextTop, "X:%d  Y:%d", galaxyOffsetX / kCellPixels,
                 galaxyOffsetY / kCellPixels);
    endScreenPart(&viewPart);
}
