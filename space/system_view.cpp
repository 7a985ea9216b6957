#include "space/system_view.h"

#include <SDL_gfxPrimitives.h>
#include <SDL_rotozoom.h>

#include <cstdio>
#include <memory>

#include "core/text_log.h"
#include "galaxy/star_images.h"
#include "planet/game_window.h"
#include "planet/terrain.h"
#include "ship/status_window.h"
#include "ui/pictures.h"
#include "ui/screen_part.h"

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

void drawSystemView(SDL_Surface* target, StarSystem* system, const double* sinTable, const double* cosTable,
                    int shipCellX, int shipCellY) {
    SDL_Surface* map = beginScreenPart(&mapPart, target, kPanelX, kPanelY, kMapWidth, kMapHeight);
    if (!map) return;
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
    filledCircleRGBA(map, shipCellX, kMapHeight - shipCellY, 2, 255, 255, 255, systemPulse & 0xFF);
    advancePulse();
    endScreenPart(&mapPart);
}

int32_t getAngleCursor() { return angleCursor; }

void setAngleCursor(int32_t cursor) { angleCursor = cursor; }

int32_t getSystemPulse() { return systemPulse; }
