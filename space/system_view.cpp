#include "space/system_view.h"

#include <SDL_gfxPrimitives.h>
#include <SDL_rotozoom.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <memory>

#include "core/text_log.h"
#include "galaxy/star_images.h"
#include "planet/game_window.h"
#include "planet/terrain.h"
#include "ship/status_window.h"
#include "ui/pictures.h"
#include "ui/screen_draw.h"
#include "ui/screen_part.h"
#include "ui/screen_updates.h"

namespace {

constexpr int kAngleCount = 360;
constexpr int kMapWidth = 280, kMapHeight = 245;  // one pixel per system cell
constexpr int kStarX = 140, kStarY = 122;         // system cell of the star
constexpr int kPanelX = 515, kPanelY = 5;
constexpr double kIconZoom = 0.06;                // a globe of about 10 pixels
constexpr int kPulseStep = 10;
constexpr int kPulseHigh = 240, kPulseLow = 60;

int32_t angleCursor = 0;        // index into the angle deck; kept for the whole run
int32_t systemPulse = 0;        // alpha of the ship's dot
int32_t systemPulseRising = 0;  // 1 while the dot brightens
ScreenPart mapPart;             // the panel's rectangle of the screen, kept between frames
ScreenWatch panelWatch;         // whether the window still shows the panel as last drawn

// What the panel's unchanging layer shows: the star and each lane's icon at its angle.
struct LayerLook {
    const StarSystem* system = nullptr;
    const SDL_Surface* star = nullptr;
    std::array<const SDL_Surface*, kLaneCount> icons{};
    std::array<int32_t, kLaneCount> angles{};
    const double *sinTable = nullptr, *cosTable = nullptr;
    auto tied() const { return std::tie(system, star, icons, angles, sinTable, cosTable); }
};
SDL_Surface* panelLayer = nullptr;  // the star, the lanes and the icons on black; all but the ship's dot
LayerLook layerShown;               // what panelLayer shows; system null: nothing yet
int32_t dotX = 0, dotY = 0;         // the ship's dot as last drawn, in the panel

// Flight image zoom by gravity, highest band first; anything below, NaN included, gets 0.5.
struct ZoomBand {
    float minGravity;
    double zoom;
};
constexpr ZoomBand kZoomBands[] = {{10.0f, 1.0}, {8.0f, 0.9}, {6.0f, 0.8}, {4.0f, 0.7}, {2.0f, 0.6}};
constexpr double kLowestZoom = 0.5;

void freeImage(SDL_Surface** image) {
    if (*image) SDL_FreeSurface(*image);
    *image = nullptr;
}

void buildPlanetImages(Planet* planet, TerrainMap* map) {
    // A system entered again without being left (a saved game naming an empty
    // lane does that) still holds the pictures of the first entry.
    freeImage(&planet->systemIcon);
    freeImage(&planet->flightImage);
    generateTerrain(map, planet->seed);
    smoothTerrain(map);
    SDL_Surface* globe = renderGlobe(map, 0, planet->hydrosphere);
    planet->systemIcon = turnedPicture(globe, 0, kIconZoom, SMOOTHING_OFF);
    planet->flightImage = turnedPicture(globe, 0, flightImageZoom(planet->gravity), SMOOTHING_OFF);
    SDL_FreeSurface(globe);
}

void blitAt(SDL_Surface* image, SDL_Surface* target, int x, int y) {
    if (!image) return;
    SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(image, nullptr, target, &place);
}

void advancePulse() {
    if (systemPulseRising) {
        systemPulse += kPulseStep;
        if (systemPulse >= kPulseHigh) systemPulseRising = 0;
    } else {
        systemPulse -= kPulseStep;
        if (systemPulse <= kPulseLow) systemPulseRising = 1;
    }
}

}  // namespace

double flightImageZoom(float gravity) {
    for (const ZoomBand& band : kZoomBands) {
        if (gravity >= band.minGravity) return band.zoom;
    }
    return kLowestZoom;
}

int dealPlanetAngles(StarSystem* system, const int32_t* deck, int32_t* cursor, int lanes[kLaneCount]) {
    int found = 0;
    for (int lane = 0; lane < kLaneCount; lane++) {
        *cursor = (*cursor + 1) % kAngleCount;
        Planet* planet = system->planets[lane];
        if (!planet) continue;
        planet->angle = deck[*cursor];
        lanes[found++] = lane;
    }
    return found;
}

void enterSystem(StarSystem* system) {
    int lanes[kLaneCount];
    const int found = dealPlanetAngles(system, getAngleDeck(), &angleCursor, lanes);
    // One map, reused by every planet: it is too large for the stack.
    auto map = std::make_unique<TerrainMap>();
    char line[100];
    // Every line is drawn into the strip as it comes, but the screen is shown once.
    holdLogPresents();
    for (int n = 0; n < found; n++) {
        snprintf(line, sizeof line, "Planet detected at lane: %d", lanes[n]);
        logMessage(line);
        buildPlanetImages(system->planets[lanes[n]], map.get());
    }
    releaseLogPresents();
    systemPulse = 0;
    systemPulseRising = 1;
}

void leaveSystem(StarSystem* system) {
    for (Planet* planet : system->planets) {
        if (!planet) continue;
        freeImage(&planet->flightImage);
        freeImage(&planet->systemIcon);
    }
}

namespace {

void drawPanelLayer(SDL_Surface* map, const StarSystem* system, const double* sinTable, const double* cosTable) {
    blitAt(starImageSmall(system->starClass), map, 128, 111);
    for (int lane = 0; lane < kLaneCount; lane++) {
        const Planet* planet = system->planets[lane];
        if (!planet) continue;
        const int a = planet->angle;
        circleRGBA(map, kStarX, kStarY, 10 * lane + 20, 255, 255, 255, 255);
        // Truncated toward zero; a 10-pixel icon is then centred on the planet's row 245 - y.
        const double left = (10 * lane * sinTable[a] + 135) + 20 * sinTable[a];
        const double top = 240 - ((kStarY - 10 * lane * cosTable[a]) - 20 * cosTable[a]);
        blitAt(planet->systemIcon, map, static_cast<int>(left), static_cast<int>(top));
    }
}

LayerLook layerLook(StarSystem* system, const double* sinTable, const double* cosTable) {
    LayerLook look;
    look.system = system;
    look.star = starImageSmall(system->starClass);
    look.sinTable = sinTable;
    look.cosTable = cosTable;
    for (int lane = 0; lane < kLaneCount; lane++) {
        if (const Planet* planet = system->planets[lane]) {
            look.icons[lane] = planet->systemIcon;
            look.angles[lane] = planet->angle;
        }
    }
    return look;
}

// The layer for this look, drawn again when the system or its pictures changed; null without memory.
SDL_Surface* layerFor(const LayerLook& look, StarSystem* system, const double* sinTable, const double* cosTable) {
    if (!panelLayer) {
        panelLayer = SDL_CreateRGBSurface(SDL_SWSURFACE, kMapWidth, kMapHeight, 32, 0x00FF0000, 0x0000FF00,
                                          0x000000FF, 0);
        if (!panelLayer) return nullptr;
        layerShown = LayerLook{};
    }
    if (!sameLook(look, layerShown)) {
        SDL_FillRect(panelLayer, nullptr, 0);
        drawPanelLayer(panelLayer, system, sinTable, cosTable);
        layerShown = look;
    }
    return panelLayer;
}

void drawShipDot(SDL_Surface* map, int x, int y) {
    filledCircleRGBA(map, static_cast<Sint16>(x), static_cast<Sint16>(y), 2, 255, 255, 255, systemPulse & 0xFF);
}

// The dot's box of the panel (it reaches 2 pixels from its centre) put back from the layer, with the dot.
void mendDotBox(SDL_Surface* map, SDL_Surface* layer, int centreX, int centreY, int x, int y) {
    ClippedDrawing clipped(map, SDL_Rect{static_cast<Sint16>(centreX - 2), static_cast<Sint16>(centreY - 2), 5, 5});
    SDL_Rect from = clipped.box(), to = clipped.box();
    SDL_BlitSurface(layer, &from, map, &to);
    drawShipDot(map, x, y);
}

}  // namespace

void drawSystemView(SDL_Surface* target, StarSystem* system, const double* sinTable, const double* cosTable,
                    int shipCellX, int shipCellY) {
    const LayerLook look = layerLook(system, sinTable, cosTable);
    const int x = shipCellX, y = kMapHeight - shipCellY;
    // Standing as drawn: only the pulsing dot is drawn again, where it was and where it is.
    if (screenAreaKept(panelWatch) && panelLayer && sameLook(look, layerShown) && mapPart.shared &&
        mapPart.target == target) {
        mendDotBox(mapPart.surface, panelLayer, dotX, dotY, x, y);
        if (x != dotX || y != dotY) mendDotBox(mapPart.surface, panelLayer, x, y, x, y);
        dotX = x;
        dotY = y;
        advancePulse();
        keptScreenArea(&panelWatch);
        return;
    }
    // The plain reference keeps no layer: the panel is drawn straight into the window.
    SDL_Surface* layer = screenShortcuts() ? layerFor(look, system, sinTable, cosTable) : nullptr;
    SDL_Surface* map = beginScreenPart(&mapPart, target, kPanelX, kPanelY, kMapWidth, kMapHeight, !layer);
    if (!map) return;
    if (layer) copySurface(layer, map, 0, 0);
    else drawPanelLayer(map, system, sinTable, cosTable);
    drawShipDot(map, x, y);
    dotX = x;
    dotY = y;
    advancePulse();
    endScreenPart(&mapPart);
    if (!panelWatch.watching) watchScreenArea(&panelWatch, kPanelX, kPanelY, kMapWidth, kMapHeight);
    keptScreenArea(&panelWatch);
}

int32_t getAngleCursor() { return angleCursor; }

void setAngleCursor(int32_t cursor) { angleCursor = cursor; }

int32_t getSystemPulse() { return systemPulse; }
