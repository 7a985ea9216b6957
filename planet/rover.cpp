#include "planet/rover.h"

#include <SDL_gfxPrimitives.h>

#include <cstdio>

#include "core/text_log.h"
#include "galaxy/planet_colour.h"
#include "planet/game_window.h"
#include "ship/player_ship.h"
#include "ui/direct_pixels.h"
#include "ui/pictures.h"
#include "ui/screen_draw.h"
#include "ui/screen_updates.h"

namespace {

constexpr int kMaxRoverX = 3590;  // tenths of a cell: the last map column
constexpr int kMaxRoverY = 1790;
constexpr int kCellPixels = 10;
constexpr int kViewColumns = 30;  // tiles drawn; the shown clip covers 28 x 19 of them
constexpr int kViewRows = 21;
constexpr int kRoverCellColumn = 15;  // the rover's tile within the view
constexpr int kRoverCellRow = 10;
constexpr int kRoverImageX = 140;
constexpr int kRoverImageY = 87;

void drawRoverImage(int roverImageIndex) {
    if (!gameWindow.viewShipImages) return;
    SDL_Surface* const* rover = gameWindow.viewShipImages->images + kShipImageCount;
    blitTurnedAbout(rover[roverImageIndex], rover[0], gameWindow.roverView, kRoverImageX, kRoverImageY);
}

ScreenWatch viewWatch;  // whether the window still shows the rover's view as last put there

// What the rover's view and the deposit markers showed when last drawn.
struct SurfaceLook {
    const Planet* planet;
    const MineralDeposit* deposits;
    uint32_t terrain;  // terrainGeneration
    int32_t roverX, roverY, altitude, roverImageIndex;
    uint32_t depositsTaken;
    auto tied() const {
        return std::tie(planet, deposits, terrain, roverX, roverY, altitude, roverImageIndex, depositsTaken);
    }
};
SurfaceLook viewShown{};

struct MarkersLook {
    const MineralDeposit* deposits;
    uint32_t depositsTaken, mapDraws;
    auto tied() const { return std::tie(deposits, depositsTaken, mapDraws); }
};
MarkersLook markersShown{};

int wrapInto(int value, int count) {
    if (value < 0) return value + count;
    if (value >= count) return value - count;
    return value;
}

// The view tile (column or row) that shows map cell `cell`, or -1 for a cell
// off the map; tiles past the view are the caller's to skip.
int viewTile(int cell, int roverCell, int roverTile, int mapCells) {
    if (cell < 0 || cell >= mapCells) return -1;
    return wrapInto(cell - roverCell + roverTile, mapCells);
}

void drawDepositRing(Sint16 x, Sint16 y, uint8_t mineral) {
    SDL_Surface* view = gameWindow.roverView;
    filledCircleColor(view, x, y, 4, mineralColour(mineral, 128));
    circleRGBA(view, x, y, 4, 128, 128, 128, 128);
    circleColor(view, x, y, 3, mineralColour(mineral, 255));
}

}  // namespace

void moveRover(int moveX, int moveY) {
    gameWindow.roverX -= moveX;
    gameWindow.roverY -= moveY;
    // Wrapping jumps to the far edge itself, not past it: -1 becomes 3590, not 3589.
    if (gameWindow.roverX < 0) gameWindow.roverX = kMaxRoverX;
    else if (gameWindow.roverX > kMaxRoverX) gameWindow.roverX = 0;
    if (gameWindow.roverY < 0) gameWindow.roverY = kMaxRoverY;
    else if (gameWindow.roverY > kMaxRoverY) gameWindow.roverY = 0;
}

float collectDeposit(MineralDeposit* deposit, PlayerShip* ship) {
    if (deposit->amount == 0 || ship->roverFree == 0) return 0;
    float taken;
    if (ship->roverFree >= deposit->amount) {
        taken = deposit->amount;
        ship->roverHold[deposit->mineral] += taken;
        ship->roverFree -= taken;
        deposit->amount = 0;
    } else {
        taken = ship->roverFree;
        ship->roverHold[deposit->mineral] += taken;
        deposit->amount -= taken;
        ship->roverFree = 0;
    }
    gameWindow.depositsTaken++;
    char message[kLogLineLength];
    snprintf(message, sizeof message, "Collected %.2fcu of %s", taken, mineralName(deposit->mineral));
    logMessage(message);
    return taken;
}

void drawSurfaceView(SDL_Surface* screen, Planet* planet, int altitude, int roverImageIndex,
                     int moveX, int moveY, MineralDeposit* deposits) {
    // Without its picture (memory ran out when it was made) the rover still
    // drives and collects; only the view is not drawn.
    SDL_Surface* const view = gameWindow.roverView;
    moveRover(moveX, moveY);
    const int roverCellX = gameWindow.roverX / 10;
    const int roverCellY = gameWindow.roverY / 10;
    gameWindow.landingSiteX = roverCellX;
    gameWindow.landingSiteY = roverCellY;
    const int fx = gameWindow.roverX % 10;
    const int fy = gameWindow.roverY % 10;
    const uint8_t alpha = static_cast<uint8_t>(altitude);

    // The rover takes what lies under it before anything is drawn (a deposit it
    // empties shows no ring), in list order, as a player sees it on arrival.
    for (MineralDeposit* d = deposits; d; d = d->next) {
        if (d->amount != 0 && d->longitude == roverCellX && d->latitude == roverCellY) {
            collectDeposit(d, gameWindow.gameShip);
        }
    }

    if (!view) return;
    // The view is drawn again only when the rover moved, a deposit was taken or the site changed.
    const SurfaceLook look{planet, deposits, terrainGeneration(), gameWindow.roverX, gameWindow.roverY,
                           altitude, roverImageIndex, gameWindow.depositsTaken};
    if (screen == SDL_GetVideoSurface() && screenAreaKept(viewWatch) && sameLook(look, viewShown)) return;

    // Below the ground the lander is drawn first, so that the terrain veils it by altitude.
    if (altitude < 255) drawRoverImage(roverImageIndex);
    uint32_t ramp[kBankEntries];
    planetColourRamp(planet->hydrosphere, ramp);
    const auto tileColour = [&](int a, int b) {
        const int mx = wrapInto(roverCellX + a - kRoverCellColumn, kMapColumns);
        const int my = wrapInto(roverCellY + b - kRoverCellRow, kMapRows);
        return ramp[gameWindow.orbitTerrain.at(mx, my)];
    };
    // Opaque tiles (the rover on the ground) go straight into the view's pixels.
    if (alpha == 255 && takesDirectPixels(view)) {
        fillDirectGrid(view, -fx, -fy, kCellPixels, kViewColumns, kViewRows, tileColour);
    } else {
        for (int a = 0; a < kViewColumns; a++) {
            for (int b = 0; b < kViewRows; b++) {
                const uint32_t colour = tileColour(a, b);
                const Sint16 left = static_cast<Sint16>(kCellPixels * a - fx);
                const Sint16 top = static_cast<Sint16>(kCellPixels * b - fy);
                boxRGBA(view, left, top, static_cast<Sint16>(left + kCellPixels), static_cast<Sint16>(top + kCellPixels),
                        static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                        static_cast<uint8_t>(colour), alpha);
            }
        }
    }
    // A ring lies inside its own tile, clear of the tiles around it, so the rings
    // go on after all the tiles: one walk of the list instead of one a tile.
    for (MineralDeposit* d = deposits; d; d = d->next) {
        if (d->amount == 0) continue;
        const int a = viewTile(d->longitude, roverCellX, kRoverCellColumn, kMapColumns);
        const int b = viewTile(d->latitude, roverCellY, kRoverCellRow, kMapRows);
        if (a < 0 || a >= kViewColumns || b < 0 || b >= kViewRows) continue;
        drawDepositRing(static_cast<Sint16>(kCellPixels * a - fx + 5), static_cast<Sint16>(kCellPixels * b - fy + 5),
                        d->mineral);
    }

    if (altitude == 255) drawRoverImage(roverImageIndex);

    SDL_Rect clip = gameWindow.roverViewClip;
    SDL_Rect place = gameWindow.roverViewPos;
    screenCopy(gameWindow.roverView, clip, screen, place.x, place.y);
    place.w = clip.w;
    place.h = clip.h;
    if (!viewWatch.watching) watchScreenArea(&viewWatch, place.x, place.y, place.w, place.h);
    keptScreenArea(&viewWatch);
    viewShown = look;
}

void drawDepositMarkers(SDL_Surface* screen, MineralDeposit* deposits) {
    // Markers standing on a map that was not drawn again since stay as they are.
    const MarkersLook look{deposits, gameWindow.depositsTaken, gameWindow.mapDraws};
    const bool mapStands = surfaceMapStands(screen);
    if (mapStands && sameLook(look, markersShown)) return;
    for (MineralDeposit* d = deposits; d; d = d->next) {
        if (d->amount == 0) continue;
        screenFilledCircle(screen, static_cast<Sint16>(25 + d->longitude), static_cast<Sint16>(20 + d->latitude), 1,
                           mineralColour(d->mineral, 255));
    }
    // Over a map that stood as drawn, the markers become part of its picture.
    if (mapStands) keepSurfaceMapAsDrawn();
    markersShown = look;
}
