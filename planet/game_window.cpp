#include "planet/game_window.h"

#include <SDL_gfxPrimitives.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "core/data_file.h"
#include "core/text_log.h"
#include "galaxy/minerals.h"
#include "galaxy/planet_colour.h"
#include "space/starfield.h"
#include "ui/bfont.h"
#include "ui/font_set.h"
#include "ui/frames.h"
#include "ui/screen_draw.h"
#include "ui/screen_part.h"
#include "ui/screen_updates.h"

GameWindowState gameWindow;

namespace {

constexpr int kGlobeSize = 180;        // the globe image is square
constexpr int kGlobeRadius = 90;       // pixels; also its centre
constexpr int kMapLeft = 25;           // screen pixel of map cell (0, 0)
constexpr int kMapTop = 20;
constexpr int kGlobeLeft = 50;         // screen position of the orbit globe
constexpr int kGlobeTop = 315;
constexpr int kLegendLines = 180;      // one line per elevation step, bottom up
constexpr float kLegendStep = 1.4166666f;  // 255 / 180 elevations per line

// Landing-site marks: (0, 0, 255) at alpha 90, over the map.
constexpr uint8_t kMarkRed = 0, kMarkGreen = 0, kMarkBlue = 255, kMarkAlpha = 90;
constexpr int kBoxLeft = 14, kBoxRight = 14;  // box columns relative to the site
constexpr int kBoxTop = 9, kBoxBottom = 10;   // box rows relative to the site

ScreenWatch mapWatch;  // whether the window still shows the map as last drawn

// What the map showed when last drawn.
struct MapLook {
    const Planet* planet;
    uint32_t terrain;  // terrainGeneration
    int32_t siteX, siteY;
    uint32_t depositsTaken;
    auto tied() const { return std::tie(planet, terrain, siteX, siteY, depositsTaken); }
};
MapLook mapShown{};

ScreenWatch globeWatch;  // whether the window still shows the orbit's globe as last drawn

// What the orbit's globe showed when last drawn: the terrain, its colours, the turn.
struct GlobeLook {
    uint32_t terrain;  // terrainGeneration
    int shift;  // map columns turned, the only use renderGlobe makes of the rotation
    std::string scheme;
    auto tied() const { return std::tie(terrain, shift, scheme); }
};
GlobeLook globeShown{};

struct LegendEntry {
    uint8_t mineral;
    const char* text;
    int16_t textX, dotX, rowY;
    FontIndex font;
};

// mineral, text, text x, dot x, row y, font; the dot is drawn at row y + 5
constexpr LegendEntry kMineralLegend[] = {
    {0, "Lead", 35, 25, 215, Font12White},
    {1, "Iron", 35, 25, 230, Font12White},
    {2, "Cobalt", 35, 25, 245, Font12BoldWhite},
    {3, "Nickel", 35, 25, 260, Font12White},
    {4, "Copper", 35, 25, 275, Font12White},
    {5, "Zinc", 115, 105, 215, Font12White},
    {6, "Molybdenum", 115, 105, 230, Font12BoldWhite},
    {7, "Tin", 115, 105, 245, Font12White},
    {8, "Magnesium", 115, 105, 260, Font12White},
    {9, "Aluminum", 115, 105, 275, Font12BoldWhite},
    {10, "Titanium", 230, 220, 215, Font12BoldWhite},
    {11, "Chromium", 230, 220, 230, Font12White},
    {12, "Antimony", 230, 220, 245, Font12White},
    {13, "Promethium", 230, 220, 260, Font12BoldWhite},
    {14, "Mercury", 230, 220, 275, Font12White},
    {15, "Tungsten", 350, 340, 215, Font12White},
    {16, "Silver", 350, 340, 230, Font12White},
    {17, "Gold", 350, 340, 245, Font12White},
    {18, "Platinum", 350, 340, 260, Font12White},
    {19, "Silicon", 350, 340, 275, Font12White},
    {20, "Rodnium", 440, 430, 215, Font12White},
    {21, "Shyneum", 440, 430, 230, Font12White},
};
static_assert(std::size(kMineralLegend) == kMineralCount, "one legend entry per mineral");

struct Label {
    const char* text;
    int16_t x, y;
};

// The elevation legend's texts.
constexpr Label kElevationLabels[] = {{"High", 430, 20}, {"Elevation", 430, 105}, {"Low", 430, 185}};

// The landing readout's labels; the landing site fills in the values.
constexpr Label kReadoutLabels[] = {
    {"Scan coordinates: ", 300, 340}, {"Land coordinates: ", 300, 370}, {"Fuel left: ", 300, 400},
    {"Cargo space: ", 300, 430},      {"Damage: ", 300, 460},
};

void selectFont(FontIndex font) { SelectFont(gameWindow.uiFonts->fonts[font]); }

void printLabels(SDL_Surface* screen, const Label* labels, int count) {
    for (int i = 0; i < count; i++) PrintAt(screen, labels[i].x, labels[i].y, "%s", labels[i].text);
}

uint32_t* pixelRow(SDL_Surface* surface, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
}

int wrapInto(int value, int size) { return ((value % size) + size) % size; }

// The shape of the globe, the same in every picture: the half width of each
// row and, for each half width, where each pixel across the row falls on the
// turn. A pixel's map column comes from trunc(shift + angle x 90 + 180), the
// angle being an arc cosine; that is worked out once instead of once a pixel in
// every frame, as the whole part of angle x 90 + 180, to which the shift (a
// whole number) is then added. No such sum lies nearer than 1.2e-4 to a whole
// number, so adding the shift first or last truncates alike.
struct GlobeRows {
    int half[kGlobeSize];
    uint16_t turn[kGlobeRadius + 1][2 * kGlobeRadius];  // [half][k + half]: trunc(angle x 90 + 180)
};
// The whole turns a pixel can fall on: the angle runs from 0 to pi / 3.14, just above 1.
constexpr int kFirstTurn = 180, kTurnCount = 91;

const GlobeRows& globeRows() {
    static GlobeRows rows;  // too large for the stack
    static bool built = false;
    if (built) return rows;
    for (int r = 0; r < kGlobeSize; r++) {
        const double t = std::abs(kGlobeRadius - r) / static_cast<double>(kGlobeRadius);
        rows.half[r] = static_cast<int>(kGlobeRadius * std::sqrt(1.0 - t * t));
    }
    // An empty row (half 0, the top one) has no pixels and never reaches the division.
    for (int half = 1; half <= kGlobeRadius; half++) {
        for (int k = -half; k < half; k++) {
            // 3.14 rather than pi: the globe's pictures are defined with it.
            const double angle = std::acos(static_cast<double>(k) / half) / 3.14;
            rows.turn[half][k + half] = static_cast<uint16_t>(angle * 180 / 2 + 180);
        }
    }
    built = true;
    return rows;
}

void markMapCell(SDL_Surface* screen, int column, int row) {
    pixelRGBA(screen, static_cast<int16_t>(kMapLeft + column), static_cast<int16_t>(kMapTop + row), kMarkRed,
              kMarkGreen, kMarkBlue, kMarkAlpha);
}

}  // namespace

void initGameWindow(ShipImages* images, FontSet* fonts, PlayerShip* ship) {
    logDebug("Initializing Game Window");
    initStarfield();
    gameWindow.roverView = SDL_CreateRGBSurface(SDL_SWSURFACE, 300, 210, 32, 0, 0, 0, 0);
    gameWindow.roverViewPos = SDL_Rect{10, 310, 0, 0};
    gameWindow.roverViewClip = SDL_Rect{10, 10, 280, 190};
    gameWindow.viewShipImages = images;
    gameWindow.uiFonts = fonts;
    gameWindow.gameShip = ship;
    // The exhaust lines keep their drift from one landing to the next; the first
    // landing starts them all from the middle.
    gameWindow.landerAltitude = 0;
    for (size_t k = 0; k < std::size(gameWindow.flameLife); k++)
        gameWindow.flameLife[k] = gameWindow.flameOffset[k] = gameWindow.flameDrift[k] = 0;
}

void enterOrbit(SDL_Surface* screen, Planet* planet) {
    screenBox(screen, 5, 5, 505, 505, 0, 0, 0, 255);
    screenBox(screen, 515, 5, 795, 250, 0, 0, 0, 255);
    generateTerrain(&gameWindow.orbitTerrain, planet->seed);
    smoothTerrain(&gameWindow.orbitTerrain);
    gameWindow.globeRotation = 0;
    gameWindow.landingSiteX = kMapColumns / 2;
    gameWindow.landingSiteY = kMapRows / 2;
    gameWindow.roverX = kMapColumns / 2 * 10;
    gameWindow.roverY = kMapRows / 2 * 10;
}

namespace {

// The colours a globe's rows can show, for one map and scheme: entry j of row r
// is the colour of turn j, map column 359 - 2 (j mod 180) of map row r. A turned
// pixel reads entry shift + (its whole turn - 180), at most 179 + 90, so the
// entries past 179 repeat the first ones and no index needs wrapping.
constexpr int kTurnEntries = 180 + kTurnCount - 1;
struct GlobeColours {
    uint32_t row[kGlobeSize][kTurnEntries];
};

void fillGlobeColours(GlobeColours* colours, const TerrainMap* map, const uint32_t* ramp) {
    for (int j = 0; j < 180; j++) {
        const uint8_t* column = &map->cells[(kMapColumns - 1 - 2 * j) * kMapRows];  // read down, as it is stored
        for (int r = 0; r < kGlobeSize; r++) colours->row[r][j] = ramp[column[r]];
    }
    for (int r = 0; r < kGlobeSize; r++) {
        memcpy(colours->row[r] + 180, colours->row[r], sizeof colours->row[r][0] * (kTurnEntries - 180));
    }
}

// The globe's picture into the locked 180 x 180, 32-bit `surface` (default
// masks), turned by `rotation`: every pixel of it, black outside the disc, so
// that it may go straight over an older globe. Over a globe painted before and
// left alone since (`outsideBlack`), the black outside the disc stands.
void paintGlobe(SDL_Surface* surface, const GlobeColours& colours, int rotation, bool outsideBlack = false) {
    const GlobeRows& rows = globeRows();
    const int shift = rotation * 180 / 360;
    for (int r = 0; r < kGlobeSize; r++) {
        const int half = rows.half[r];
        uint32_t* row = pixelRow(surface, r);
        if (!outsideBlack) {
            memset(row, 0, sizeof *row * (kGlobeRadius - half));
            memset(row + kGlobeRadius + half, 0, sizeof *row * (kGlobeRadius - half));
        }
        const uint32_t* turned = colours.row[r] + shift - kFirstTurn;
        const uint16_t* turns = rows.turn[half];
        for (int k = -half; k < half; k++) row[kGlobeRadius + k] = turned[turns[k + half]];
    }
}

ScreenPart globePart;  // the orbit globe's square of the window, drawn into in place

// The orbit globe's colours, made again when the terrain or its colour ramp changes.
struct OrbitGlobeColours {
    GlobeColours colours;
    bool made;
    uint32_t terrain;  // terrainGeneration
    uint32_t ramp[kBankEntries];
};
OrbitGlobeColours orbitGlobeColours{};

}  // namespace

SDL_Surface* renderGlobe(const TerrainMap* map, int rotation, const char* scheme) {
    SDL_Surface* globe = SDL_CreateRGBSurface(SDL_SWSURFACE, kGlobeSize, kGlobeSize, 32, 0, 0, 0, 0);
    if (!globe) return nullptr;  // out of memory: that globe is not drawn
    uint32_t ramp[kBankEntries];
    planetColourRamp(scheme, ramp);
    auto colours = std::make_unique<GlobeColours>();  // too large for the stack
    fillGlobeColours(colours.get(), map, ramp);
    SDL_LockSurface(globe);
    paintGlobe(globe, *colours, rotation);
    SDL_UnlockSurface(globe);
    return globe;
}

void drawOrbitGlobe(SDL_Surface* screen, const char* scheme) {
    // The globe turns half a map column a frame, so every other frame shows what the last one did.
    const GlobeLook look{terrainGeneration(), gameWindow.globeRotation * 180 / 360, scheme ? scheme : ""};
    const bool kept = screen == SDL_GetVideoSurface() && screenAreaKept(globeWatch);
    const bool stands = kept && sameLook(look, globeShown);
    if (!stands) {
        // Painted into the window's own pixels where it can be (no fresh surface, no
        // copy); every pixel of the square is written, so nothing needs clearing.
        OrbitGlobeColours& made = orbitGlobeColours;
        uint32_t ramp[kBankEntries];
        planetColourRamp(scheme, ramp);
        if (!made.made || made.terrain != look.terrain || memcmp(made.ramp, ramp, sizeof ramp) != 0) {
            fillGlobeColours(&made.colours, &gameWindow.orbitTerrain, ramp);
            made.made = true;
            made.terrain = look.terrain;
            memcpy(made.ramp, ramp, sizeof ramp);
        }
        SDL_Surface* globe = beginScreenPart(&globePart, screen, kGlobeLeft, kGlobeTop, kGlobeSize, kGlobeSize, false);
        if (globe) {
            SDL_LockSurface(globe);
            // A fresh surface comes black; the window's own pixels are black outside the disc if a globe stands there.
            paintGlobe(globe, made.colours, gameWindow.globeRotation, kept || !globePart.shared);
            SDL_UnlockSurface(globe);
            endScreenPart(&globePart);
        }
        if (!globeWatch.watching) watchScreenArea(&globeWatch, kGlobeLeft, kGlobeTop, kGlobeSize, kGlobeSize);
        keptScreenArea(&globeWatch);
        globeShown = look;
    }
    gameWindow.globeRotation = (gameWindow.globeRotation + 1) % 360;
}

void drawSurfacePanel(SDL_Surface* screen, Planet* planet) {
    {
        ClippedDrawing glow(screen, SDL_Rect{5, 5, 501, 301});  // the frame glows five lines to either side
        drawGlowFrame(screen, 10, 10, 500, 300, 128, 255, 128, 5);
    }

    float elevation = 0.0f;
    for (int i = 0; i < kLegendLines; i++) {
        const uint32_t colour = planetColour(static_cast<uint8_t>(elevation), planet->hydrosphere);
        screenHline(screen, 405, 425, static_cast<int16_t>(200 - i), (colour >> 16) & 0xFF, (colour >> 8) & 0xFF,
                    colour & 0xFF, 255);
        elevation += kLegendStep;
    }

    selectFont(Font12White);
    printLabels(screen, kElevationLabels, static_cast<int>(std::size(kElevationLabels)));

    for (const LegendEntry& entry : kMineralLegend) {
        selectFont(entry.font);
        PrintAt(screen, entry.textX, entry.rowY, "%s", entry.text);
        filledCircleColor(screen, entry.dotX, static_cast<int16_t>(entry.rowY + 5), 2,
                          mineralColour(entry.mineral, 255));
    }

    selectFont(Font12White);
    printLabels(screen, kReadoutLabels, static_cast<int>(std::size(kReadoutLabels)));
}

bool surfaceMapStands(const SDL_Surface* screen) {
    return screen == SDL_GetVideoSurface() && screenAreaKept(mapWatch);
}

void keepSurfaceMapAsDrawn() {
    if (mapWatch.watching) keptScreenArea(&mapWatch);
}

namespace {

// The map's rows, written straight into the window, and the site's lines and box on it.
void paintSurfaceMap(SDL_Surface* screen, const Planet* planet) {
    uint32_t ramp[kBankEntries];
    planetColourRamp(planet->hydrosphere, ramp);
    SDL_LockSurface(screen);
    for (int y = 0; y < kMapRows; y++) {
        uint32_t* row = pixelRow(screen, kMapTop + y) + kMapLeft;
        for (int x = 0; x < kMapColumns; x++) row[x] = ramp[gameWindow.orbitTerrain.at(x, y)];
    }
    SDL_UnlockSurface(screen);

    const int siteX = gameWindow.landingSiteX, siteY = gameWindow.landingSiteY;
    hlineRGBA(screen, kMapLeft, kMapLeft + kMapColumns - 1, static_cast<int16_t>(kMapTop + siteY), kMarkRed,
              kMarkGreen, kMarkBlue, kMarkAlpha);
    vlineRGBA(screen, static_cast<int16_t>(kMapLeft + siteX), kMapTop, kMapTop + kMapRows - 1, kMarkRed, kMarkGreen,
              kMarkBlue, kMarkAlpha);

    const int topRow = wrapInto(siteY - kBoxTop, kMapRows);
    const int bottomRow = wrapInto(siteY + kBoxBottom, kMapRows);
    for (int column = siteX - kBoxLeft; column < siteX + kBoxRight; column++) {
        markMapCell(screen, wrapInto(column, kMapColumns), topRow);
        markMapCell(screen, wrapInto(column, kMapColumns), bottomRow);
    }
    const int leftColumn = wrapInto(siteX - kBoxLeft, kMapColumns);
    const int rightColumn = wrapInto(siteX + kBoxRight, kMapColumns);
    for (int row = siteY - kBoxTop; row <= siteY + kBoxTop; row++) {
        markMapCell(screen, leftColumn, wrapInto(row, kMapRows));
        markMapCell(screen, rightColumn, wrapInto(row, kMapRows));
    }
}

}  // namespace

void drawSurfaceMap(SDL_Surface* screen, Planet* planet) {
    const MapLook look{planet, terrainGeneration(), gameWindow.landingSiteX, gameWindow.landingSiteY,
                       gameWindow.depositsTaken};
    if (surfaceMapStands(screen) && sameLook(look, mapShown)) return;
    gameWindow.mapDraws++;
    {
        ClippedDrawing map(screen, SDL_Rect{kMapLeft, kMapTop, kMapColumns, kMapRows});
        paintSurfaceMap(screen, planet);
    }
    if (!mapWatch.watching) watchScreenArea(&mapWatch, kMapLeft, kMapTop, kMapColumns, kMapRows);
    keptScreenArea(&mapWatch);
    mapShown = look;
}
