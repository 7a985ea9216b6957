/*
 * Takes a landing from choosing the site to the lander's frames, working on the shared gameWindow
 * state. Pointer motion sets the scan site, and confirming copies it to the landing site, while
 * nudging moves the landing site directly. Both keep the rover at ten times the site's cell,
 * because drawSurfaceView derives the site back from the rover. The readout is skipped while the
 * same text still stands on the window. startLander sets the altitude that animateLander then
 * draws, steps and decorates with exhaust lines.
 */
#include "planet/landing.h"

#include <SDL_gfxPrimitives.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/data_file.h"
#include "core/random.h"
#include "planet/game_window.h"
#include "planet/rover.h"
#include "ship/player_ship.h"
#include "ui/bfont.h"
#include "ui/screen_draw.h"
#include "ui/screen_updates.h"

namespace {

constexpr int kMapLeft = 25;  // screen position of map cell (0, 0)
constexpr int kMapTop = 20;
constexpr int kFlameCount = 6;
constexpr int kFlameMaxLife = 15;
constexpr int kFlameX = 150;  // screen column of the exhaust's centre
constexpr int kAltitudeStep = 5;
constexpr float kRoverHoldCU = 50.0f;

// Lines that start left of centre get drift 1 and move right, the others move left, so each first
// heads for the centre. The new life is 0 to 14, which spreads out the next respawns.
void respawnFlame(int k) {
    gameWindow.flameLife[k] = static_cast<int8_t>(drawRandom() % kFlameMaxLife);
    gameWindow.flameOffset[k] = static_cast<int8_t>(drawRandom() % 7);
    if (drawRandom() % 10 < 5) {
        gameWindow.flameOffset[k] = static_cast<int8_t>(-gameWindow.flameOffset[k]);
        gameWindow.flameDrift[k] = 1;
    } else {
        gameWindow.flameDrift[k] = 0;
    }
}

ScreenWatch readoutWatch;      // whether the window still shows the readout as last drawn
// Must hold all of drawSiteReadout's 192-byte text: a truncated copy would never compare equal,
// and the readout would be redrawn every frame.
char readoutShown[200] = "";  // its four figures then
bool readoutValuesShown = false;  // drawn since the planet's panel was drawn fresh

// Life 10 gives alpha 5, nearly invisible; life 11 gives -20, which wraps to 236.
void drawFlame(SDL_Surface* screen, int k) {
    // The alpha wraps as an 8-bit value, so the oldest lines flare up again.
    const uint8_t alpha = static_cast<uint8_t>(255 - 25 * gameWindow.flameLife[k]);
    screenVline(screen, static_cast<Sint16>(kFlameX + gameWindow.flameOffset[k]), 380, 405, 128, 128, 255, alpha);
}

}  // namespace

// The map shows one cell per pixel, so pointer x 25 is column 0, and a pointer beyond the map
// picks the nearest edge cell.
void trackScanSite(int pointerX, int pointerY) {
    gameWindow.scanSiteX = std::clamp(pointerX - kMapLeft, 0, kMapColumns - 1);
    gameWindow.scanSiteY = std::clamp(pointerY - kMapTop, 0, kMapRows - 1);
}

void confirmLandingSite() {
    gameWindow.landingSiteX = gameWindow.scanSiteX;
    gameWindow.landingSiteY = gameWindow.scanSiteY;
    gameWindow.roverX = 10 * gameWindow.scanSiteX;
    gameWindow.roverY = 10 * gameWindow.scanSiteY;
}

void nudgeLandingSite(int direction) {
    switch (direction) {
    case 0: gameWindow.landingSiteX--; break;
    case 1: gameWindow.landingSiteY--; break;
    case 2: gameWindow.landingSiteX++; break;
    case 3: gameWindow.landingSiteY++; break;
    default: break;
    }
    gameWindow.landingSiteX = std::clamp(gameWindow.landingSiteX, 0, kMapColumns - 1);
    gameWindow.landingSiteY = std::clamp(gameWindow.landingSiteY, 0, kMapRows - 1);
    // The rover sets down where the cross-hair now stands, as after a click: the
    // first surface frame puts the site back on the rover's cell.
    gameWindow.roverX = 10 * gameWindow.landingSiteX;
    gameWindow.roverY = 10 * gameWindow.landingSiteY;
}

// The equator and the middle column count as south and east: cell (180, 90) prints "0'S 0'E", and
// (359, 179) prints "89'S 179'E".
void formatMapCoordinates(char* out, size_t size, int x, int y) {
    const bool north = y < 90;
    const bool west = x < 180;
    snprintf(out, size, "%d'%c %d'%c", north ? 90 - y : y - 90, north ? 'N' : 'S', west ? 180 - x : x - 180,
             west ? 'W' : 'E');
}

void formatRoverCargoSpace(char* out, size_t size, float roverFree) {
    snprintf(out, size, "%.2f%%", roverFree / kRoverHoldCU * 100.0f);
}

void drawSiteReadout(SDL_Surface* screen) {
    char scan[40], site[40], fuel[40], space[40];
    formatMapCoordinates(scan, sizeof scan, gameWindow.scanSiteX, gameWindow.scanSiteY);
    formatMapCoordinates(site, sizeof site, gameWindow.landingSiteX, gameWindow.landingSiteY);
    snprintf(fuel, sizeof fuel, "%.2f%%", gameWindow.gameShip->roverFuel);
    formatRoverCargoSpace(space, sizeof space, gameWindow.gameShip->roverFree);
    // The same four figures still standing on the window are left as they are.
    char shown[sizeof scan * 4 + 32];
    snprintf(shown, sizeof shown, "%s|%s|%s|%s", scan, site, fuel, space);
    if (screen == SDL_GetVideoSurface() && screenAreaKept(readoutWatch) && screenShortcuts() && strcmp(shown, readoutShown) == 0) return;

    screenBox(screen, 425, 340, 495, 350, 0, 0, 0, 255);
    PrintAt(screen, 425, 340, "%s", scan);

    screenBox(screen, 425, 370, 495, 380, 0, 0, 0, 255);
    PrintAt(screen, 425, 370, "%s", site);

    screenBox(screen, 370, 400, 425, 410, 0, 0, 0, 255);
    PrintAt(screen, 375, 400, "%s", fuel);

    screenBox(screen, 385, 430, 440, 440, 0, 0, 0, 255);
    PrintAt(screen, 390, 430, "%s", space);
    // The watched area, 370 to 495 by 340 to 440, just encloses the four boxes. It is marked as
    // kept after printing, so that the readout's own drawing belongs to the standing picture.
    if (!readoutWatch.watching) watchScreenArea(&readoutWatch, 370, 340, 126, 101);
    keptScreenArea(&readoutWatch);
    copyText(readoutShown, sizeof readoutShown, shown);
    readoutValuesShown = true;
}

bool siteReadoutShown() { return readoutValuesShown; }

void forgetSiteReadout() { readoutValuesShown = false; }

void startLander(int altitude) {
    gameWindow.landerAltitude = static_cast<uint8_t>(altitude);
    // From 250, lives reach 15 on the tenth frame, and all six lines respawn on the twelfth, at
    // altitude 190.
    for (int k = 0; k < kFlameCount; k++) gameWindow.flameLife[k] = 10;
}

uint8_t getLanderAltitude() { return gameWindow.landerAltitude; }

void animateLander(SDL_Surface* screen, Planet* planet, int descending, int roverImageIndex,
                   MineralDeposit* deposits) {
    // Drawn before the step, so the first frame shows the starting altitude. This call also
    // collects deposits under the rover, and its fresh view covers the previous frame's exhaust
    // lines.
    drawSurfaceView(screen, planet, gameWindow.landerAltitude, roverImageIndex, 0, 0, deposits);
    const int step = descending ? -kAltitudeStep : kAltitudeStep;
    gameWindow.landerAltitude = static_cast<uint8_t>(gameWindow.landerAltitude + step);

    // With steps of 5 from a multiple of 10, the lines age and drift every second frame.
    const bool updateFlames = gameWindow.landerAltitude % 10 == 0;
    for (int k = 0; k < kFlameCount; k++) {
        if (updateFlames) {
            if (gameWindow.flameLife[k] == kFlameMaxLife) {
                respawnFlame(k);  // a respawned line first shows in the next frame
                continue;
            }
            gameWindow.flameOffset[k] = static_cast<int8_t>(gameWindow.flameOffset[k] + (gameWindow.flameDrift[k] == 1 ? 1 : -1));
            gameWindow.flameLife[k]++;
        }
        drawFlame(screen, k);
    }
}
