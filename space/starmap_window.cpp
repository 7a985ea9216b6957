#include "space/starmap_window.h"

#include <SDL_gfxPrimitives.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/game_state.h"
#include "space/starfield.h"
#include "ui/bfont.h"
#include "ui/button.h"
#include "ui/font_set.h"
#include "ui/frames.h"
#include "ui/screen_draw.h"
#include "ui/screen_part.h"
#include "ui/screen_updates.h"

namespace {

constexpr int kWindowWidth = 630, kWindowHeight = 590;
constexpr int kWindowLeft = 85, kWindowTop = 5;      // on the screen
constexpr int kFrameThickness = 10;                  // the red frame's lines, inward from the edges
constexpr int kMapLeft = 111, kMapTop = 11;          // map position (0, 0) in the window
constexpr int kLastMapCell = kGalaxySize - 1;
constexpr int kScanLineTop = 550, kTargetLineTop = 565;
// Each info line: its caption up to the star class, then the class, ", Ecosphere:",
// the ecosphere, ", Planets:" and the count, values in blue (captionColumns).
constexpr const char* kScanCaption = "( Scanning) X:   , Y:   , Stellar Object:";
constexpr const char* kTargetCaption = "(Targeting) X:   , Y:   , Stellar Object:";
constexpr const char* kEcosphereCaption = ", Ecosphere:";
constexpr const char* kPlanetsCaption = ", Planets:";
constexpr const char* kEcosphereRoom = "Lanes 1-2";  // the longest ecosphere the galaxy is made with
constexpr int kPulseStep = 30;
constexpr double kFuelPerFrame = 0.05;               // CU burnt per frame of travel

int32_t scanX = 0, scanRow = 0;          // scanned map position; galaxy cell (scanX, 499 - scanRow)
int32_t targetX = 0, targetRow = 0;      // targeted map position, same convention
int32_t starmapPulse = 0;                // alpha of the ship and target markers
int32_t starmapPulseRising = 1;
Button starmapCloseButton;               // " X ", on the window's own surface
FontSet* uiFonts = nullptr;
SDL_Cursor* crosshairCursor = nullptr;   // over an empty cell
SDL_Cursor* boxCursor = nullptr;         // over a star system
std::vector<int> starCells;              // occupied cells of the map being drawn, reused from frame to frame
// What never changes while the game runs (the galaxy is read once at start-up):
// the background, frame, grid, labels, dots and the captions of the two info
// lines, drawn at the first draw after initStarmapWindow, or for another grid.
SDL_Surface* starmapLayer = nullptr;
const StarGrid* layerGrid = nullptr;     // the grid whose dots the layer shows; null: draw it again
ScreenPart windowPart;                   // the window's rectangle of the screen
ScreenWatch windowWatch;                 // whether the window still shows it as last drawn

// What the window showed when last drawn whole. While it stays so, a frame draws
// again only what pulses (the target marker and the ship's ring) and a changed button.
struct StarmapLook {
    const SDL_Surface* layer;
    const StarGrid* grid;  // the layer is drawn again in place for another grid
    int scanX, scanRow, targetX, targetRow, shipCellX, shipCellY, topSpeed;
    auto tied() const { return std::tie(layer, grid, scanX, scanRow, targetX, targetRow, shipCellX, shipCellY, topSpeed); }
};
StarmapLook windowShown{};
Button buttonShown{};                    // the close button as last drawn

// Rows of 8 bits, high bit leftmost; all data bits 0 so every mask bit is white.
Uint8 cursorData[8] = {0, 0, 0, 0, 0, 0, 0, 0};
Uint8 crosshairMask[8] = {0x00, 0x08, 0x08, 0x08, 0x77, 0x08, 0x08, 0x08};
Uint8 boxMask[8] = {0x00, 0x7F, 0x41, 0x41, 0x41, 0x41, 0x41, 0x7F};

// Class text, colour of its dot; tested in this order, other classes get no dot.
struct StarDotColour {
    const char* starClass;
    uint8_t red, green, blue;
};
constexpr StarDotColour kStarDotColours[] = {
    {"O", 0, 0, 255},          {"B", 128, 128, 255},     {"A", 255, 255, 255},
    {"F", 255, 128, 0},        {"G", 255, 255, 0},       {"K", 0, 255, 0},
    {"M", 255, 0, 0},          {"White Drawf", 255, 100, 255},
    {"Neutron Star", 155, 0, 155}, {"Black Hole", 96, 57, 19},
};
static_assert(sizeof(kStarDotColours) / sizeof(kStarDotColours[0]) == 10, "one colour per star class");

const StarDotColour* starDotColour(const char* starClass) {
    for (const StarDotColour& colour : kStarDotColours) {
        if (strcmp(colour.starClass, starClass) == 0) return &colour;
    }
    return nullptr;
}

int clampToMap(int value) { return std::clamp(value, 0, kLastMapCell); }

bool pointerOverMap(int pointerX, int pointerY) {
    return pointerX > 195 && pointerX < 695 && pointerY > 15 && pointerY < 515;
}

void showCursor(SDL_Cursor* cursor) {
    // Setting the cursor redraws it, so only a change is passed on.
    if (cursor && SDL_GetCursor() != cursor) SDL_SetCursor(cursor);
}

BFont* font(FontIndex index) { return uiFonts->fonts[index]; }

void drawGrid(SDL_Surface* window) {
    SelectFont(font(Font10White));
    for (int i = 0; i <= 10; i++) {
        vlineRGBA(window, static_cast<Sint16>(110 + 50 * i), 10, 511, 255, 255, 255, 64);
        hlineRGBA(window, 110, 611, static_cast<Sint16>(10 + 50 * i), 255, 255, 255, 64);
        PrintAt(window, 90, 5 + 50 * i, "%3d", 500 - 50 * i);
        PrintAt(window, 100 + 50 * i, 510, "%3d", 50 * i);
    }
}

void drawStarDots(SDL_Surface* window, const StarGrid& grid) {
    // The star records lie all over the heap: the walk over the grid first notes
    // the occupied cells and asks for their records, so that the memory fetches
    // overlap instead of the dots waiting for one record after another.
    // Most cells are empty, so they are looked at four at a time.
    constexpr int kCells = kGalaxySize * kGalaxySize;
    static_assert(kCells % 4 == 0, "whole groups of four cells");
    starCells.clear();
    const GridCell* cells = grid.cells.data();
    for (int group = 0; group < kCells; group += 4) {
        const GridCell* four = cells + group;
        if (!(four[0].system || four[1].system || four[2].system || four[3].system)) continue;
        for (int cell = group; cell < group + 4; cell++) {
            const StarSystem* system = cells[cell].system;
            if (!system) continue;
            __builtin_prefetch(system->starClass);
            starCells.push_back(cell);
        }
    }
    for (int cell : starCells) {
        const StarDotColour* colour = starDotColour(grid.cells[cell].system->starClass);
        if (!colour) continue;
        const int x = cell / kGalaxySize, y = cell % kGalaxySize;
        pixelRGBA(window, static_cast<Sint16>(kMapLeft + x), static_cast<Sint16>(510 - y), colour->red, colour->green,
                  colour->blue, 255);
    }
}

// Where the info lines' pieces start, in window pixels. The class column holds
// the longest class of the colour table and the ecosphere column the longest
// ecosphere the galaxy is made with; a longer ecosphere pushes ", Planets:" and
// the count along, as measured, so the texts never run into each other. The
// whole line of the longest of each (11 characters of ecosphere) still ends
// inside the window.
struct CaptionColumns {
    int starClass, ecosphereCaption, ecosphere, planetsRoom;
};

CaptionColumns captionColumns() {
    BFont* white = font(Font12White);
    BFont* blue = font(Font12Blue);
    int classRoom = 0;
    for (const StarDotColour& colour : kStarDotColours) {
        classRoom = std::max(classRoom, static_cast<int>(MeasureTextWith(blue, colour.starClass)));
    }
    CaptionColumns columns{};
    columns.starClass = 10 + MeasureTextWith(white, kScanCaption) + 1;
    columns.ecosphereCaption = columns.starClass + classRoom;
    columns.ecosphere = columns.ecosphereCaption + MeasureTextWith(white, kEcosphereCaption) + 1;
    columns.planetsRoom = columns.ecosphere + MeasureTextWith(blue, kEcosphereRoom);
    return columns;
}

void drawLayer(SDL_Surface* window, const StarGrid& grid) {
    boxRGBA(window, 10, 10, 620, 580, 0, 0, 0, 255);
    drawFadeFrame(window, 0, 0, kWindowWidth, kWindowHeight, 255, 0, 0, kFrameThickness);
    drawGrid(window);
    drawStarDots(window, grid);
    SelectFont(font(Font12White));
    const CaptionColumns columns = captionColumns();
    PrintAt(window, 10, kScanLineTop, "%s", kScanCaption);
    PrintAt(window, 10, kTargetLineTop, "%s", kTargetCaption);
    PrintAt(window, columns.ecosphereCaption, kScanLineTop, "%s", kEcosphereCaption);
    PrintAt(window, columns.ecosphereCaption, kTargetLineTop, "%s", kEcosphereCaption);
}

// The unchanging layer, drawn again only when it is missing or shows another grid.
SDL_Surface* layerFor(const StarGrid& grid) {
    if (starmapLayer && layerGrid == &grid && screenShortcuts()) return starmapLayer;
    if (!starmapLayer) {
        starmapLayer = SDL_CreateRGBSurface(SDL_SWSURFACE, kWindowWidth, kWindowHeight, 32, 0x00FF0000, 0x0000FF00,
                                            0x000000FF, 0);
        if (!starmapLayer) return nullptr;
    }
    SDL_FillRect(starmapLayer, nullptr, 0);
    drawLayer(starmapLayer, grid);
    layerGrid = &grid;
    return starmapLayer;
}

// The values of one of the two info lines, for the map position (column, row),
// over its caption; gives the cell's system.
const StarSystem* printCellLine(SDL_Surface* window, const StarGrid& grid, int top, int column, int row) {
    const int galaxyY = kLastMapCell - row;
    SelectFont(font(Font12Blue));
    PrintAt(window, 107, top, "%3d", column);
    PrintAt(window, 157, top, "%3d", galaxyY);
    const StarSystem* system = grid.at(column, galaxyY).system;
    const CaptionColumns columns = captionColumns();
    const char* ecosphere = system ? system->ecosphere : "---";
    PrintAt(window, columns.starClass, top, "%s", system ? system->starClass : "---");
    PrintAt(window, columns.ecosphere, top, "%s", ecosphere);
    const int planetsCaption = std::max(columns.planetsRoom, columns.ecosphere + MeasureText(ecosphere));
    SelectFont(font(Font12White));
    PrintAt(window, planetsCaption, top, "%s", kPlanetsCaption);
    SelectFont(font(Font12Blue));
    const int count = planetsCaption + MeasureTextWith(font(Font12White), kPlanetsCaption) + 2;
    if (system) {
        PrintAt(window, count, top, "%d", system->planetCount);
    } else {
        // An empty cell's dashes are wider than a count: kept off the frame's inner line (x 621).
        PrintAt(window, std::min(count, kWindowWidth - kFrameThickness + 1 - MeasureText("---")), top, "---");
    }
    return system;
}

void drawTargetMarker(SDL_Surface* window, int mx, int my, bool onSystem, Uint8 alpha) {
    if (onSystem) {
        rectangleRGBA(window, static_cast<Sint16>(mx - 3), static_cast<Sint16>(my - 3),
                      static_cast<Sint16>(mx + 3), static_cast<Sint16>(my + 3), 0, 255, 255, alpha);
        return;
    }
    // Four arms that leave the centre pixel free.
    hlineRGBA(window, static_cast<Sint16>(mx - 3), static_cast<Sint16>(mx - 1), static_cast<Sint16>(my),
              255, 255, 255, alpha);
    hlineRGBA(window, static_cast<Sint16>(mx + 1), static_cast<Sint16>(mx + 3), static_cast<Sint16>(my),
              255, 255, 255, alpha);
    vlineRGBA(window, static_cast<Sint16>(mx), static_cast<Sint16>(my - 3), static_cast<Sint16>(my - 1),
              255, 255, 255, alpha);
    vlineRGBA(window, static_cast<Sint16>(mx), static_cast<Sint16>(my + 1), static_cast<Sint16>(my + 3),
              255, 255, 255, alpha);
}

void drawShipColumn(SDL_Surface* window, int shipCellX, int shipCellY, const StarmapCourse& course) {
    const int h = uiFonts->heights[Font12White];
    SelectFont(font(Font12White));
    PrintAt(window, 10, 60, "Current");
    PrintAt(window, 10, h + 60, "Position");
    SelectFont(font(Font12Blue));
    PrintAt(window, 10, 2 * h + 60, "X:%3d", shipCellX);
    PrintAt(window, 10, 3 * h + 60, "Y:%3d", shipCellY);
    SelectFont(font(Font12White));
    PrintAt(window, 10, 140, "Distance");
    SelectFont(font(Font12Blue));
    PrintAt(window, 10, h + 140, "%s", course.distanceText);
    SelectFont(font(Font12White));
    PrintAt(window, 10, 190, "Fuel");
    SelectFont(font(Font12Blue));
    PrintAt(window, 10, h + 190, "%s", course.fuelText);
    SelectFont(font(Font12White));
}

void advancePulse() {
    starmapPulse += starmapPulseRising ? kPulseStep : -kPulseStep;
    if (starmapPulse >= 240) starmapPulseRising = 0;
    if (starmapPulse <= 0) starmapPulseRising = 1;
}

}  // namespace

StarmapCourse starmapCourse(int shipCellX, int shipCellY, int targetColumn, int targetRow, int topSpeed) {
    StarmapCourse course{};
    const int across = shipCellX - targetColumn;
    const int down = (kLastMapCell - shipCellY) - targetRow;
    course.distance = sqrt(static_cast<double>(across * across + down * down));
    snprintf(course.distanceText, sizeof course.distanceText, "%.2f SU", course.distance);
    if (topSpeed <= 0) {
        // An engine lowered to class 0 never arrives: no fuel figure rather than a division by zero.
        snprintf(course.fuelText, sizeof course.fuelText, "---");
        return course;
    }
    course.fuelKnown = 1;
    course.fuel = ((course.distance * kUnitsPerCell) / topSpeed) * kFuelPerFrame;
    snprintf(course.fuelText, sizeof course.fuelText, "%.2f CU", course.fuel);
    return course;
}

void initStarmapWindow(FontSet* fonts) {
    if (!crosshairCursor) crosshairCursor = SDL_CreateCursor(cursorData, crosshairMask, 8, 8, 4, 4);
    if (!boxCursor) boxCursor = SDL_CreateCursor(cursorData, boxMask, 8, 8, 4, 4);
    showCursor(crosshairCursor);
    initButton(&starmapCloseButton, 30, 20, 30, 15, " X ");
    uiFonts = fonts;
    targetX = 390;
    targetRow = 280;
    layerGrid = nullptr;
    windowShown = StarmapLook{};
    starmapPulse = 0;
    starmapPulseRising = 1;
}

int32_t isStarmapOpen() { return game.starmapOpen; }

void starmapMouseMotion(int pointerX, int pointerY) {
    if (pointerOverMap(pointerX, pointerY)) {
        scanX = clampToMap(pointerX - 196);
        scanRow = clampToMap(pointerY - 16);
    }
    updateButtonHover(pointerX - 84, pointerY - 5, &starmapCloseButton);
}

void starmapMouseDown() { pressButton(&starmapCloseButton); }

void starmapMouseUp(int pointerX, int pointerY) {
    releaseButton(&starmapCloseButton);
    if (pointerOverMap(pointerX, pointerY)) {
        targetX = clampToMap(pointerX - 196);
        targetRow = clampToMap(pointerY - 16);
    }
}

void moveTargetUp() { targetRow = clampToMap(targetRow - 1); }
void moveTargetDown() { targetRow = clampToMap(targetRow + 1); }
void moveTargetLeft() { targetX = clampToMap(targetX - 1); }
void moveTargetRight() { targetX = clampToMap(targetX + 1); }

namespace {

// The window's box `box` (window coordinates) drawn again over the layer, with
// what of the target's course and marker and of the ship's ring lies in it.
void redrawPulsingBox(SDL_Surface* window, SDL_Surface* layer, SDL_Rect box, int mx, int my, bool onSystem,
                      int shipX, int shipY, Uint8 alpha) {
    ClippedDrawing clipped(window, box);
    SDL_Rect from = clipped.box(), to = clipped.box();
    SDL_BlitSurface(layer, &from, window, &to);
    drawTargetMarker(window, mx, my, onSystem, alpha);
    aacircleRGBA(window, static_cast<Sint16>(shipX), static_cast<Sint16>(shipY), 2, 255, 255, 255, alpha);
    drawStreakLine(window, shipX, shipY, mx, my, 255, 255, 255);
}

// Whether only the pulse (and the button) changed since the window was last drawn whole,
// so that it can be mended in place.
bool windowStands(const SDL_Surface* target, const StarmapLook& look) {
    return screenAreaKept(windowWatch) && windowPart.shared && windowPart.target == target &&
           sameLook(look, windowShown);
}

}  // namespace

void drawStarmapWindow(SDL_Surface* target, StarGrid& grid, int shipCellX, int shipCellY, int topSpeed) {
    SDL_Surface* layer = layerFor(grid);
    if (!layer) return;
    const int mx = kMapLeft + targetX, my = kMapTop + targetRow;
    const int shipX = 110 + shipCellX, shipY = 509 - shipCellY;
    const Uint8 alpha = static_cast<Uint8>(starmapPulse & 0xFF);
    const StarmapLook look{layer, &grid, scanX, scanRow, targetX, targetRow, shipCellX, shipCellY, topSpeed};
    if (windowStands(target, look)) {
        SDL_Surface* window = windowPart.surface;
        const bool onSystem = grid.at(targetX, kLastMapCell - targetRow).system != nullptr;
        // The marker reaches 3 pixels from its centre, the ring 3 with its smoothing.
        redrawPulsingBox(window, layer, SDL_Rect{static_cast<Sint16>(mx - 3), static_cast<Sint16>(my - 3), 7, 7}, mx,
                         my, onSystem, shipX, shipY, alpha);
        redrawPulsingBox(window, layer, SDL_Rect{static_cast<Sint16>(shipX - 3), static_cast<Sint16>(shipY - 3), 7, 7},
                         mx, my, onSystem, shipX, shipY, alpha);
        SDL_Rect box;
        redrawChangedButton(window, layer, &starmapCloseButton, &buttonShown, uiFonts, &box);
        advancePulse();
        keptScreenArea(&windowWatch);
        if (takeButtonClick(&starmapCloseButton) == 1) game.starmapOpen = 0;
        return;
    }
    SDL_Surface* window = beginScreenPart(&windowPart, target, kWindowLeft, kWindowTop, kWindowWidth, kWindowHeight,
                                          false);
    if (!window) return;
    copySurface(layer, window, 0, 0);

    const StarSystem* scanned = printCellLine(window, grid, kScanLineTop, scanX, scanRow);
    showCursor(scanned ? boxCursor : crosshairCursor);
    const StarSystem* targeted = printCellLine(window, grid, kTargetLineTop, targetX, targetRow);
    drawTargetMarker(window, mx, my, targeted != nullptr, alpha);

    aacircleRGBA(window, static_cast<Sint16>(shipX), static_cast<Sint16>(shipY), 2, 255, 255, 255, alpha);
    drawStreakLine(window, shipX, shipY, mx, my, 255, 255, 255);
    drawShipColumn(window, shipCellX, shipCellY,
                   starmapCourse(shipCellX, shipCellY, targetX, targetRow, topSpeed));
    buttonShown = starmapCloseButton;
    drawButton(window, &starmapCloseButton, uiFonts);
    advancePulse();

    endScreenPart(&windowPart);
    if (!windowWatch.watching) watchScreenArea(&windowWatch, kWindowLeft, kWindowTop, kWindowWidth, kWindowHeight);
    keptScreenArea(&windowWatch);
    windowShown = look;
    if (takeButtonClick(&starmapCloseButton) == 1) game.starmapOpen = 0;
}

void getScanCell(int32_t* column, int32_t* row) {
    *column = scanX;
    *row = scanRow;
}

void getTargetCell(int32_t* column, int32_t* row) {
    *column = targetX;
    *row = targetRow;
}

void setTargetCell(int32_t column, int32_t row) {
    targetX = clampToMap(column);
    targetRow = clampToMap(row);
}
