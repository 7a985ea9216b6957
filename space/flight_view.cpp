#include "space/flight_view.h"

#include <SDL_gfxPrimitives.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "galaxy/star_images.h"
#include "galaxy/viewing_tree.h"
#include "planet/game_window.h"
#include "ship/player_ship.h"
#include "space/starfield.h"
#include "ui/bfont.h"
#include "ui/direct_pixels.h"
#include "ui/pictures.h"
#include "ui/screen_draw.h"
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
    std::vector<uint32_t*> streakPixels;  // the window's pixels the starfield's lines wrote
    std::vector<SDL_Rect> boxes;      // pictures, planet frames, the ship, the cell line
    FlightLook look;
};
DrawnView drawnView;

void eraseDrawnView(SDL_Surface* view) {
    // Each pixel's line is fetched a few pixels ahead, so that the writes do not wait on one another.
    const std::vector<uint32_t*>& pixels = drawnView.streakPixels;
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < pixels.size(); i++) {
        if (i + kAhead < pixels.size()) __builtin_prefetch(pixels[i + kAhead], 1);
        *pixels[i] = 0;
    }
    for (SDL_Rect box : drawnView.boxes) SDL_FillRect(view, &box, 0);
}

// A missing picture is simply not drawn. Where it goes is kept for the erasing,
// whole: the same whether or not a clip rectangle cut the blit.
void blitAt(SDL_Surface* image, SDL_Surface* target, int left, int top) {
    if (!image) return;
    SDL_Rect place{static_cast<Sint16>(left), static_cast<Sint16>(top), 0, 0};
    SDL_BlitSurface(image, nullptr, target, &place);
    drawnView.boxes.push_back(SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top),
                                       static_cast<Uint16>(image->w), static_cast<Uint16>(image->h)});
}

// Where blitTurnedAbout puts ship picture `index` in the view.
SDL_Rect shipBox(int index) {
    if (!gameWindow.viewShipImages) return SDL_Rect{0, 0, 0, 0};
    SDL_Surface* const* images = gameWindow.viewShipImages->images;
    if (!images[index] || !images[0]) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{static_cast<Sint16>(kShipImageLeft + images[0]->w / 2 - images[index]->w / 2),
                    static_cast<Sint16>(kShipImageTop + images[0]->h / 2 - images[index]->h / 2),
                    static_cast<Uint16>(images[index]->w), static_cast<Uint16>(images[index]->h)};
}

SDL_Rect unionBox(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w == 0 || a.h == 0) return b;
    if (b.w == 0 || b.h == 0) return a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
                    static_cast<Uint16>(bottom - top)};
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
    // Turning on the spot changes only the ship's picture: its old and new boxes
    // are cleared and everything drawn again clipped to them, in the same order,
    // which leaves the rest of the view as it stands and presents only that box.
    FlightLook turnedFrom = look;
    turnedFrom.shipImageIndex = drawnView.look.shipImageIndex;
    const bool onlyTurned = kept && starSpeedX == 0 && starSpeedY == 0 && starfieldHead() &&
                            sameLook(turnedFrom, drawnView.look);
    SDL_Surface* view = beginScreenPart(&viewPart, target, kViewLeft, kViewTop, kViewSize, kViewSize, !kept);
    if (!view) return;
    std::optional<ClippedDrawing> turnedDrawing;
    if (onlyTurned) {
        SDL_Rect turned = unionBox(shipBox(drawnView.look.shipImageIndex), shipBox(shipImageIndex));
        turnedDrawing.emplace(view, turned);
        SDL_FillRect(view, &turned, 0);
    } else if (kept) {
        eraseDrawnView(view);
    }
    drawnView.valid = viewPart.shared && takesDirectPixels(view);
    drawnView.boxes.clear();
    // Standing still, the stars' pixels stay where they were, and so does their list.
    if (!onlyTurned) drawnView.streakPixels.clear();
    drawStarfield(view, starSpeedX, starSpeedY, onlyTurned ? nullptr : &drawnView.streakPixels);
    if (layout == 0) drawInterstellarStars(view, grid, galaxyOffsetX, galaxyOffsetY, starImage);
    else drawSystemPlanets(view, systemX, systemY, system, sinTable, cosTable);
    if (gameWindow.viewShipImages) {
        SDL_Surface* const* images = gameWindow.viewShipImages->images;
        blitTurnedAbout(images[shipImageIndex], images[0], view, kShipImageLeft, kShipImageTop);
        drawnView.boxes.push_back(shipBox(shipImageIndex));
    }
    char cellText[40];
    snprintf(cellText, sizeof cellText, "X:%d  Y:%d", galaxyOffsetX / kCellPixels, galaxyOffsetY / kCellPixels);
    PrintCentred(view, kCellTextTop, "%s", cellText);
    if (SelectedFont()) {
        // Where PrintCentred put the text: only that much of its rows is erased again.
        const int width = MeasureText(cellText);
        drawnView.boxes.push_back(SDL_Rect{static_cast<Sint16>(view->w / 2 - width / 2), kCellTextTop,
                                           static_cast<Uint16>(width), static_cast<Uint16>(SelectedFont()->lineHeight)});
    }
    drawnView.look = look;
    // The ship's box alone is presented, in place of the whole view.
    if (onlyTurned) turnedDrawing.reset();
    else endScreenPart(&viewPart);
    keptScreenArea(&viewWatch);
}
