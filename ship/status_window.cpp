#include "ship/status_window.h"

#include <SDL_gfxPrimitives.h>
#include <SDL_rotozoom.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>

#include "core/data_file.h"
#include "core/random.h"
#include "core/text_log.h"
#include "planet/game_window.h"
#include "planet/terrain.h"
#include "ship/player_ship.h"
#include "ui/bfont.h"
#include "ui/font_set.h"
#include "ui/frames.h"
#include "ui/pictures.h"
#include "ui/screen_draw.h"
#include "ui/screen_part.h"
#include "ui/screen_updates.h"

namespace {

constexpr int kGlobeFrames = 20;
constexpr int kAngleCount = 360;
constexpr int kDeckSwaps = 36000;
constexpr int kScanEnd = 120;      // scanProgress at which the values appear
constexpr int kScanStep = 4;       // pixels the sweep moves per call
constexpr int kSweepLines = 15;    // leading line and its fading tail
constexpr int kPanelX = 515, kPanelY = 5;
constexpr int kPageWidth = 280, kPageHeight = 245;
constexpr int kBarStart = 50;
constexpr int kBarLength = 100;
constexpr int kShieldStep = 10;

PlayerShip* statusShip = nullptr;              // the ship shown on the status page
FontSet* uiFonts = nullptr;                    // the fonts of the status window
SDL_Surface* statusFrames[kGlobeFrames] = {};  // the turning wire-frame globe, built once
int32_t statusFrame = 0;                       // next frame to show, 0..19
int32_t shownShield = 0;                       // shield strength the bar shows
int32_t scanProgress = 0;                      // 0..116 in steps of 4; 0 = no scan running
int32_t angleDeck[kAngleCount];                // a permutation of 0..359
ScreenPart pagePart;                           // the status page's rectangle of the screen
ScreenWatch globeWatch;                        // whether the screen still shows the last globe frame
SDL_Rect globeTurning{};                       // the part of the frames that differs between any two
bool globeFramesAlike = false;                 // all 20 made, of one size and 32 bits: globeTurning holds
ScreenWatch pageWatch;                         // whether the screen still shows the page as last drawn
char pageShown[1200] = "";                     // every value the page showed, as text; empty: not drawn

BFont* font(FontIndex index) { return uiFonts->fonts[index]; }

void shuffleAngleDeck() {
    for (int i = 0; i < kAngleCount; i++) angleDeck[i] = i;
    seedRandom(static_cast<uint32_t>(time(nullptr)));
    for (int n = 0; n < kDeckSwaps; n++) {
        const int i = drawRandom() % kAngleCount;
        const int j = drawRandom() % kAngleCount;
        const int32_t kept = angleDeck[i];
        angleDeck[i] = angleDeck[j];
        angleDeck[j] = kept;
    }
}

void buildGlobeFrames() {
    auto wire = std::make_unique<TerrainMap>();
    buildWireFrameMap(wire.get());
    for (int k = 0; k < kGlobeFrames; k++) {
        SDL_Surface* globe = renderGlobe(wire.get(), k, "Green");
        if (globe) circleRGBA(globe, 89, 89, 89, 0, 255, 0, 255);  // null when memory ran out
        if (statusFrames[k]) SDL_FreeSurface(statusFrames[k]);
        // Opaque, so each frame also wipes the trail of the last scan sweep.
        statusFrames[k] = turnedPicture(globe, 340, 0.5, SMOOTHING_ON, Black::Opaque);
        SDL_FreeSurface(globe);
        // In the window's own format, as each blit would convert it pixel by pixel.
        if (statusFrames[k] && SDL_GetVideoSurface()) {
            if (SDL_Surface* converted = SDL_DisplayFormat(statusFrames[k])) {
                SDL_FreeSurface(statusFrames[k]);
                statusFrames[k] = converted;
            }
        }
    }
}

// The box of the pixels in which some globe frame differs from the first: outside
// it every frame is the same, so over a frame still shown only the box changes.
// Frames that are not alike are always drawn whole.
void findTurningPart() {
    SDL_Surface* first = statusFrames[0];
    globeTurning = SDL_Rect{0, 0, 0, 0};
    globeFramesAlike = false;
    if (!first) return;
    int left = first->w, top = first->h, right = -1, bottom = -1;
    for (SDL_Surface* frame : statusFrames) {
        if (!frame || frame->w != first->w || frame->h != first->h || frame->format->BitsPerPixel != 32) return;
        for (int y = 0; y < frame->h; y++) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame->pixels) + y * frame->pitch);
            const Uint32* firstRow =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(first->pixels) + y * first->pitch);
            for (int x = 0; x < frame->w; x++) {
                if (row[x] == firstRow[x]) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    globeFramesAlike = true;
    if (right >= left) {
        globeTurning = SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top),
                                static_cast<Uint16>(right - left + 1), static_cast<Uint16>(bottom - top + 1)};
    }
}

// Moves the shown strength 10 towards the real one, or onto it once within 10.
void followShield(int32_t strength) {
    if (shownShield > strength - kShieldStep && shownShield < strength + kShieldStep) {
        shownShield = strength;
    } else if (shownShield < strength) {
        shownShield += kShieldStep;
    } else {
        shownShield -= kShieldStep;
    }
}

void printStatusWord(SDL_Surface* page, int y, int32_t online) {
    if (online) {
        SelectFont(font(Font12Red));
        PrintAt(page, 105, y, "ONLINE");
    } else {
        SelectFont(font(Font12Green));
        PrintAt(page, 105, y, "OFFLINE");
    }
    SelectFont(font(Font12White));
}

void printShipLines(SDL_Surface* page, const PlayerShip& ship) {
    SelectFont(font(Font16BoldGreen));
    PrintCentred(page, 0, "%s", ship.shipName);
    SelectFont(font(Font12White));
    const int h = uiFonts->heights[Font12White];
    int y = 20;
    PrintLeft(page, y, "Ship Class   : %s", ship.shipClass);
    y += h;
    PrintLeft(page, y, "Ship Type    : %s", ship.shipType);
    y += h;
    PrintLeft(page, y, "Engine Class : %d", ship.engine.engineClass);
    y += h;
    PrintLeft(page, y, "Shield Class : %d", ship.shield.shieldClass);
    y += h;
    PrintLeft(page, y, "Armor Class  : %d", ship.armorClass);
    y += h;
    PrintLeft(page, y, "Fuel Remain  : %d", ship.fuel);
    y += h;
    PrintLeft(page, y, "Cargo Holds  : %.2f / %d", ship.cargoHolds * 50 - ship.cargoFree, ship.cargoHolds * 50);
    y += h;
    PrintLeft(page, y, "HardPoints   : %d", ship.hardPoints);
    y += h;
    PrintLeft(page, y, "Warp Speed   : %d / %d", ship.engine.warp, ship.engine.engineClass);
    y += h;
    PrintLeft(page, y, "Shield Status:");
    printStatusWord(page, y, ship.shieldsOnline);
    y += h;
    PrintLeft(page, y, "Weapon Status:");
    printStatusWord(page, y, ship.weaponsOnline);
}

struct StrengthBar {
    int textY, barY;
    int32_t shownValue, value, maximum;
    const char* label;
    uint8_t red, green, blue;
};

void drawStrengthBar(SDL_Surface* page, const StrengthBar& bar) {
    PrintLeft(page, bar.textY, "%.3d/%.3d", bar.value, bar.maximum);
    PrintRight(page, bar.textY, "%s", bar.label);
    drawGlowLine(page, kBarStart, bar.barY, statusBarEnd(bar.shownValue, bar.maximum), bar.barY, bar.red,
                 bar.green, bar.blue, 5);
}

// Under the ticks 25 pixels apart the 12-point labels would run together, so they
// are 10-point, each centred on its tick unless that brings it nearer than a blank
// to the label before; then it moves right.
constexpr const char* kScaleLabels[] = {"0%", "25%", "50%", "75%", "100%"};
constexpr int kScaleTick = 25;

void drawScale(SDL_Surface* page) {
    for (int x = kBarStart; x <= kBarStart + kBarLength; x += kScaleTick) {
        vlineRGBA(page, static_cast<Sint16>(x), 190, 235, 255, 255, 255, 255);
    }
    SelectFont(font(Font10White));
    const int blank = MeasureText(" ");
    int previousRight = 0;
    for (int i = 0; i < static_cast<int>(std::size(kScaleLabels)); i++) {
        const int width = MeasureText(kScaleLabels[i]);
        int left = kBarStart + kScaleTick * i - width / 2;
        if (i > 0) left = std::max(left, previousRight + blank);
        PrintAt(page, left, 235, "%s", kScaleLabels[i]);
        previousRight = left + width;
    }
    SelectFont(font(Font12White));
}

void blitAt(SDL_Surface* image, SDL_Surface* target, int x, int y) {
    if (!image) return;
    SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    screenBlit(image, nullptr, target, &place);
}

void printScanValues(SDL_Surface* screen, int lane, const Planet& planet) {
    BFont* green = font(Font12Green);
    SelectFont(green);
    PrintAt(screen, 520 + MeasureTextWith(green, "Orbital Lane: "), 15, "%d", lane);
    PrintAt(screen, 520 + MeasureTextWith(green, "Mass: "), 35, "%.2f x 10", planet.massMantissa);
    // The exponent sits as a superscript after a mantissa of four characters.
    SelectFont(font(Font10Green));
    PrintAt(screen, 522 + MeasureTextWith(green, "Mass: 1.22 x 10"), 33, "%d", planet.massExponent);
    SelectFont(green);
    PrintAt(screen, 520 + MeasureTextWith(green, "Gravity: "), 55, "%.2fg", planet.gravity);
    PrintAt(screen, 520 + MeasureTextWith(green, "Temperature: "), 75, "%dc to %dc", planet.minTemp,
            planet.maxTemp);
    PrintAt(screen, 520 + MeasureTextWith(green, "Mineral Density: "), 95, "%d", planet.mineralDensity);
    SelectFont(font(Font12White));
}

}  // namespace

void buildWireFrameMap(TerrainMap* map) {
    for (int x = 0; x < kMapColumns; x++) {
        for (int y = 0; y < kMapRows; y++) map->at(x, y) = ((x + 1) % 20 == 0 || y % 15 == 0) ? 255 : 0;
    }
    noteTerrainWritten();
}

int32_t statusBarEnd(int32_t value, int32_t maximum) {
    if (maximum == 0) return kBarStart;
    return static_cast<int32_t>(static_cast<double>(value) / maximum * kBarLength + kBarStart);
}

void initStatusWindow(ShipImages* images, FontSet* fonts, PlayerShip* ship) {
    logDebug("Initializing Status Window");
    gameWindow.viewShipImages = images;
    uiFonts = fonts;
    statusShip = ship;
    shownShield = 0;
    buildGlobeFrames();
    findTurningPart();
    globeWatch.touched = true;
    statusFrame = 0;
    scanProgress = 0;
    shuffleAngleDeck();
}

void drawStatusGlobe(SDL_Surface* screen) {
    // Row by row with memcpy, as the frames are opaque and in the window's format.
    // Over a frame the window still shows, only the part where frames differ.
    if (SDL_Surface* frame = statusFrames[statusFrame]) {
        const bool stands = globeFramesAlike && !(frame->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) && screen == SDL_GetVideoSurface() &&
                            screenAreaKept(globeWatch) && globeWatch.area.w == frame->w &&
                            globeWatch.area.h == frame->h;
        const SDL_Rect part = stands ? globeTurning : SDL_Rect{0, 0, static_cast<Uint16>(frame->w),
                                                               static_cast<Uint16>(frame->h)};
        screenCopy(frame, part, screen, 595 + part.x, 120 + part.y);
        watchScreenArea(&globeWatch, 595, 120, frame->w, frame->h);
        keptScreenArea(&globeWatch);
    }
    statusFrame = (statusFrame + 1) % kGlobeFrames;
}

void drawPlanetLabels(SDL_Surface* screen) {
    SelectFont(font(Font12White));
    PrintAt(screen, 520, 15, "Orbital Lane:");
    PrintAt(screen, 520, 35, "Mass:");
    PrintAt(screen, 520, 55, "Gravity:");
    PrintAt(screen, 520, 75, "Temperature:");
    PrintAt(screen, 520, 95, "Mineral Density:");
}

void drawPlanetScan(SDL_Surface* screen, int lane, Planet* planet) {
    {
        ClippedDrawing sweep(screen, SDL_Rect{static_cast<Sint16>(scanProgress + 605 - kSweepLines), 125,
                                              kSweepLines + 1, 106});
        for (int k = 0; k < kSweepLines; k++) {
            const int x = scanProgress - k + 605;
            if (x > 600 && x < 705) vlineRGBA(screen, x, 125, 230, 128, 128, 255, 255 - 15 * k);
        }
    }
    scanProgress += kScanStep;
    if (scanProgress >= kScanEnd) {
        printScanValues(screen, lane, *planet);
        scanProgress = 0;
    }
}

void drawPlanetValues(SDL_Surface* screen, int lane, const Planet* planet) { printScanValues(screen, lane, *planet); }

void setScanProgress(int32_t value) { scanProgress = value; }

int32_t getScanProgress() { return scanProgress; }

const int32_t* getAngleDeck() { return angleDeck; }

int32_t getShownShield() { return shownShield; }


namespace {

// Everything the page shows, so that an unchanged page is left as it stands.
void describePage(char* out, size_t size, const PlayerShip& ship, const SDL_Surface* screen) {
    snprintf(out, size, "%p %p %p|%s|%s|%s|%d %d %d %d %d %.2f %d %d %d %d %d|%d %d %d %d %d %d %d",
             static_cast<const void*>(screen),
             static_cast<const void*>(gameWindow.viewShipImages->images[0]), static_cast<const void*>(uiFonts),
             ship.shipName, ship.shipClass,
             ship.shipType, ship.engine.engineClass, ship.shield.shieldClass, ship.armorClass, ship.fuel,
             ship.cargoHolds, static_cast<double>(ship.cargoHolds * 50 - ship.cargoFree), ship.hardPoints,
             ship.engine.warp, ship.shieldsOnline, ship.weaponsOnline, shownShield, ship.hull, ship.hullMax,
             ship.armor, ship.armorMax, ship.shield.strength, ship.shield.maxStrength, kPageWidth);
}

}  // namespace

void drawShipStatus(SDL_Surface* screen) {
    const PlayerShip& ship = *statusShip;
    followShield(ship.shield.strength);
    if (!pageWatch.watching) watchScreenArea(&pageWatch, kPanelX, kPanelY, kPageWidth, kPageHeight);
    char shown[sizeof pageShown];
    describePage(shown, sizeof shown, ship, screen);
    if (screenAreaKept(pageWatch) && strcmp(shown, pageShown) == 0) return;
    SDL_Surface* page = beginScreenPart(&pagePart, screen, kPanelX, kPanelY, kPageWidth, kPageHeight);
    if (!page) return;
    printShipLines(page, ship);
    const StrengthBar bars[] = {
        {220, 225, ship.hull, ship.hull, ship.hullMax, "Hull Integraty", 255, 0, 0},
        {205, 210, ship.armor, ship.armor, ship.armorMax, "Armor Strength", 255, 255, 0},
        {190, 195, shownShield, ship.shield.strength, ship.shield.maxStrength, "Shield Strength", 0, 255, 0},
    };
    for (const StrengthBar& bar : bars) drawStrengthBar(page, bar);
    drawScale(page);
    blitAt(gameWindow.viewShipImages->images[0], page, 200, 60);
    endScreenPart(&pagePart);
    keptScreenArea(&pageWatch);
    copyText(pageShown, sizeof pageShown, shown);
}
