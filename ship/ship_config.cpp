#include "ship/ship_config.h"

#include <SDL_gfxPrimitives.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstring>

#include "core/data_file.h"
#include "core/game_state.h"
#include "core/quoted_data.h"
#include "core/text_log.h"
#include "ship/player_ship.h"
#include "ui/bfont.h"
#include "ui/button.h"
#include "ui/font_set.h"
#include "ui/frames.h"
#include "ui/pictures.h"
#include "ui/screen_draw.h"
#include "ui/screen_part.h"
#include "ui/screen_updates.h"

namespace {

constexpr int kPictureX = 10;           // where the large picture's corner sits on the screen
constexpr int kPictureY = 50;
constexpr int kReach = 10;              // pixels from a mark that still point at it
constexpr int kComponentCount = 4 + kMaxHardPoints;  // ship, engine, shield, power plant, mounts
constexpr int kFirstMountId = 4;
constexpr int kPanelX = 550;
constexpr int kPanelWidth = 240;
constexpr int kLeaderX = 525;
constexpr int kLeaderY = 60;
constexpr uint32_t kMarkDim = 0xFFFFFF90;
constexpr uint32_t kMarkLit = 0xFFFFFFFF;
constexpr uint32_t kSelectedFill = 0x0000FF90;
constexpr uint32_t kLeaderRed = 0xFF4040FF;

FontSet* uiFonts;                          // stored at init
PlayerShip* configShip;                    // the ship shown
SDL_Surface* largeShipImage;               // drawn opaque at the picture position
SDL_Rect largeShipImagePos;                // (10, 50)
Button closeButton;                        // " X ", shared with the cargo window
HotSpot* engineHover;                      // the point under the pointer, or null
HotSpot* shieldHover;
HotSpot* powerPlantHover;
HotSpot* mountHover[kMaxHardPoints];
int32_t lastPointerX, lastPointerY;        // latest mouse motion
int32_t selectedComponent;                 // 0..13, see getSelectedComponent
// The background, frame and picture, which never change: drawn once for the
// picture and the screen format in use, then copied.
SDL_Surface* configLayer;
bool layerCurrent;                         // the layer holds the picture loaded last

// The marks of component `id` (1..13); null for the ship or before a ship is loaded.
HotSpot* componentSpots(int id) {
    if (!configShip) return nullptr;
    if (id == 1) return configShip->engineHotSpots;
    if (id == 2) return configShip->shieldHotSpots;
    if (id == 3) return configShip->powerPlantHotSpots;
    if (id >= kFirstMountId && id < kComponentCount) return configShip->mounts[id - kFirstMountId].hotSpots;
    return nullptr;
}

HotSpot* componentHover(int id) {
    if (id == 1) return engineHover;
    if (id == 2) return shieldHover;
    if (id == 3) return powerPlantHover;
    return mountHover[id - kFirstMountId];
}

void selectFont(FontIndex index) { SelectFont(uiFonts->fonts[index]); }

void drawMarkOutlines(SDL_Surface* target, bool round, int16_t x, int16_t y, uint32_t colour) {
    for (int size = 10; size <= 12; size++) {
        if (round) {
            circleColor(target, x, y, static_cast<int16_t>(size), colour);
        } else {
            const int half = size - 2;  // squares of 8, 9 and 10 around the point
            rectangleColor(target, x - half, y - half, x + half, y + half, colour);
        }
    }
}

void drawComponentMarks(SDL_Surface* target, int id) {
    HotSpot* spots = componentSpots(id);
    if (!spots) return;
    const bool round = id < kFirstMountId;
    const uint32_t colour = componentHover(id) ? kMarkLit : kMarkDim;
    const bool selected = id == selectedComponent;
    for (HotSpot* p = spots; p; p = p->next) {
        const int16_t x = static_cast<int16_t>(p->x + kPictureX);
        const int16_t y = static_cast<int16_t>(p->y + kPictureY);
        drawMarkOutlines(target, round, x, y, colour);
        if (!selected) continue;
        if (round) filledCircleColor(target, x, y, 13, kSelectedFill);
        else boxColor(target, x - 7, y - 7, x + 7, y + 7, kSelectedFill);
        drawMarkOutlines(target, round, x, y, kMarkLit);
    }
    if (!selected) return;
    // Leaders go on top of every mark of the component, joining them to the panel.
    for (HotSpot* q = spots; q; q = q->next) {
        const int16_t x = static_cast<int16_t>(q->x + kPictureX);
        const int16_t y = static_cast<int16_t>(q->y + kPictureY);
        lineColor(target, x, y, kLeaderX, kLeaderY, kLeaderRed);
        filledCircleColor(target, x, y, 2, kLeaderRed);
    }
    lineColor(target, kLeaderX + 1, kLeaderY, kPanelX, kLeaderY, kLeaderRed);
}

// A white label with its value in blue right after it.
void drawField(SDL_Surface* target, int y, const char* label, const char* value) {
    selectFont(Font12White);
    PrintAt(target, kPanelX, y, "%s", label);
    selectFont(Font12Blue);
    PrintAt(target, kPanelX + MeasureText(label), y, "%s", value);
    selectFont(Font12White);
}

void drawNumberField(SDL_Surface* target, int y, const char* label, int32_t value) {
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    drawField(target, y, label, text);
}

// The engine, the shield generator and the power plant show the same three things.
void drawComponentFields(SDL_Surface* target, const char* name, int32_t componentClass, const char* description) {
    drawField(target, 80, "Name: ", name);
    drawNumberField(target, 100, "Class: ", componentClass);
    wrapText(target, description, kPanelWidth, kPanelX, 120);
}

void drawComponentPanel(SDL_Surface* target) {
    char title[32];
    const PlayerShip& ship = *configShip;
    switch (selectedComponent) {
    case 0:
        snprintf(title, sizeof title, "Ship");
        drawField(target, 80, "Class: ", ship.shipClass);
        drawField(target, 100, "Type: ", ship.shipType);
        wrapText(target, ship.description, kPanelWidth, kPanelX, 120);
        break;
    case 1:
        snprintf(title, sizeof title, "Engine");
        drawComponentFields(target, ship.engine.name, ship.engine.engineClass, ship.engine.description);
        break;
    case 2:
        snprintf(title, sizeof title, "Shields");
        drawComponentFields(target, ship.shield.name, ship.shield.shieldClass, ship.shield.description);
        break;
    case 3:
        snprintf(title, sizeof title, "Power Plant");
        drawComponentFields(target, ship.powerPlant.name, ship.powerPlant.powerClass, ship.powerPlant.description);
        break;
    default: {
        const HardPoint& mount = ship.mounts[selectedComponent - kFirstMountId];
        snprintf(title, sizeof title, "HardPoint %d", selectedComponent - 3);
        drawField(target, 80, "Name: ", mount.weaponName);
        drawField(target, 100, "Type: ", mount.weaponType);
        drawNumberField(target, 120, "Energy Output: ", mount.energyOutput);
        wrapText(target, mount.description, kPanelWidth, kPanelX, 140);
        break;
    }
    }
    selectFont(Font16BoldWhite);
    PrintAt(target, 672 - MeasureText(title) / 2, 51, "%s", title);
    selectFont(Font12White);
    rectangleColor(target, kPanelX, 50, 790, 70, kLeaderRed);
}

void drawLayer(SDL_Surface* target) {
    boxRGBA(target, 0, 0, 800, 600, 0, 0, 0, 255);
    drawFadeFrame(target, 0, 0, 799, 599, 128, 128, 255, 5);
    if (largeShipImage) {
        SDL_Rect at = largeShipImagePos;
        SDL_BlitSurface(largeShipImage, nullptr, target, &at);
    }
}

bool sameFormat(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BitsPerPixel == b->BitsPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask && a->Amask == b->Amask;
}

// The layer for this target: copied where it can be, else drawn as it always was.
void drawUnchangingLayer(SDL_Surface* target) {
    // The layer covers the whole of a screen-sized target; anything else is drawn on.
    if (target->w != kScreenWidth || target->h != kScreenHeight) {
        drawLayer(target);
        return;
    }
    if (!layerCurrent || !screenShortcuts() || !configLayer || !sameFormat(configLayer->format, target->format)) {
        if (configLayer) SDL_FreeSurface(configLayer);
        const SDL_PixelFormat* f = target->format;
        configLayer = SDL_CreateRGBSurface(SDL_SWSURFACE, kScreenWidth, kScreenHeight, f->BitsPerPixel, f->Rmask,
                                           f->Gmask, f->Bmask, f->Amask);
        if (!configLayer) {
            drawLayer(target);
            return;
        }
        drawLayer(configLayer);
        layerCurrent = true;
    }
    copySurface(configLayer, target, 0, 0);
}

ScreenWatch windowWatch;  // whether the window still shows it as last drawn

// What the window showed when last drawn whole: the pointer's marks, the selection,
// the ship. While it stays so, only a changed close button is drawn again.
struct ConfigLook {
    const PlayerShip* ship;
    const SDL_Surface* layer;
    int32_t selected;
    std::array<HotSpot*, 3 + kMaxHardPoints> hovers;
    auto tied() const { return std::tie(ship, layer, selected, hovers); }
};
ConfigLook windowShown{};
Button buttonShown{};

ConfigLook configLook() {
    ConfigLook look{configShip, layerCurrent ? configLayer : nullptr, selectedComponent, {}};
    look.hovers[0] = engineHover;
    look.hovers[1] = shieldHover;
    look.hovers[2] = powerPlantHover;
    for (int i = 0; i < kMaxHardPoints; i++) look.hovers[3 + i] = mountHover[i];
    return look;
}

}  // namespace

void initShipConfigWindow(FontSet* fonts) {
    uiFonts = fonts;
    initButton(&closeButton, 30, 20, 760, 10, " X ");
    largeShipImagePos.x = kPictureX;
    largeShipImagePos.y = kPictureY;
    layerCurrent = false;
    windowShown = ConfigLook{};
    // The window opens on the ship itself, with nothing under the pointer.
    selectedComponent = 0;
    engineHover = shieldHover = powerPlantHover = nullptr;
    for (HotSpot*& hover : mountHover) hover = nullptr;
    lastPointerX = lastPointerY = 0;
}

void loadLargeShipImage(PlayerShip* ship) {
    configShip = ship;
    largeShipImage = nullptr;
    layerCurrent = false;
    // The class comes from the ship file and becomes part of a path.
    if (ship->shipClass[0] != '\0' && !isSafeFileName(ship->shipClass)) {
        char quoted[kQuotedBytes];
        fprintf(stderr, "Deep Survey: the ship class %s is not a plain file name; no large picture loaded.\n",
                quoteData(quoted, ship->shipClass));
        return;
    }
    char path[160];
    dataPath(path, sizeof path, "Ships", ship->shipClass, "_large.bmp");
    char line[sizeof path + 40];  // the console cuts it to its own line length
    snprintf(line, sizeof line, "Loading large ship image: %s", path);
    logDebug(line);
    largeShipImage = loadPicture(path, kMaxPictureWidth, kMaxPictureHeight);
    if (!largeShipImage) {
        snprintf(line, sizeof line, "Missing picture: %s", path);
        logDebug(line);
        return;
    }
    // Kept in the screen's format: blitting the 24-bit picture as loaded
    // converts every pixel in every frame the window is open.
    if (SDL_GetVideoSurface()) {
        SDL_Surface* converted = SDL_DisplayFormat(largeShipImage);
        if (converted) {
            SDL_FreeSurface(largeShipImage);
            largeShipImage = converted;
        }
    }
}

void shipConfigMouseMotion(int pointerX, int pointerY) {
    updateButtonHover(pointerX, pointerY, &closeButton);
    engineHover = findHotSpot(componentSpots(1), pointerX, pointerY);
    shieldHover = findHotSpot(componentSpots(2), pointerX, pointerY);
    powerPlantHover = findHotSpot(componentSpots(3), pointerX, pointerY);
    for (int i = 0; i < kMaxHardPoints; i++) mountHover[i] = findHotSpot(componentSpots(kFirstMountId + i), pointerX, pointerY);
    lastPointerX = pointerX;
    lastPointerY = pointerY;
}

void shipConfigMouseDown() { pressButton(&closeButton); }

void shipConfigMouseUp() {
    releaseButton(&closeButton);
    selectedComponent = 0;
    for (int id = 1; id < kComponentCount; id++) {
        if (findHotSpot(componentSpots(id), lastPointerX, lastPointerY)) {
            selectedComponent = id;
            return;
        }
    }
}

HotSpot* findHotSpot(HotSpot* list, int x, int y) {
    for (HotSpot* p = list; p; p = p->next) {
        const int64_t dx = static_cast<int64_t>(x) - (p->x + kPictureX);
        const int64_t dy = static_cast<int64_t>(y) - (p->y + kPictureY);
        const int distance = static_cast<int>(sqrt(static_cast<double>(dx * dx + dy * dy)));
        if (distance <= kReach) return p;
    }
    return nullptr;
}

void drawShipConfigWindow(SDL_Surface* target) {
    const ConfigLook look = configLook();
    if (target == SDL_GetVideoSurface() && screenAreaKept(windowWatch) && look.layer && sameLook(look, windowShown)) {
        SDL_Rect box;
        if (redrawChangedButton(target, configLayer, &closeButton, &buttonShown, uiFonts, &box)) keptScreenArea(&windowWatch);
        if (takeButtonClick(&closeButton) == 1) game.shipConfigOpen = 0;
        return;
    }
    {
        ClippedDrawing whole(target, SDL_Rect{0, 0, static_cast<Uint16>(target->w), static_cast<Uint16>(target->h)});
        drawUnchangingLayer(target);
        if (configShip) {
            for (int id = 1; id < kComponentCount; id++) drawComponentMarks(target, id);
            drawComponentPanel(target);
        }
        selectFont(Font20BoldItalicBlue);
        PrintAt(target, 10, 10, "Ship Configuration");
        selectFont(Font12White);
        buttonShown = closeButton;
        drawButton(target, &closeButton, uiFonts);
    }
    if (!windowWatch.watching) watchScreenArea(&windowWatch, 0, 0, target->w, target->h);
    keptScreenArea(&windowWatch);
    windowShown = configLook();
    if (takeButtonClick(&closeButton) == 1) game.shipConfigOpen = 0;
}

int32_t getSelectedComponent() { return selectedComponent; }

SDL_Surface* getLargeShipImage() { return largeShipImage; }

Button* sharedCloseButton() { return &closeButton; }

std::vector<std::string> wrapLines(const char* text, int width, const std::function<int(const char*)>& measure) {
    std::vector<std::string> lines;
    if (!text) return lines;
    std::string line;
    const char* p = text;
    for (;;) {
        p += strspn(p, " \t\r\n");
        if (*p == '\0') break;
        const size_t length = strcspn(p, " \t\r\n");
        const std::string word(p, length);
        p += length;
        if (measure(line.c_str()) + measure(word.c_str()) <= width) {
            line += word + " ";
        } else {
            lines.push_back(line);
            line = word + " ";
        }
    }
    lines.push_back(line);
    return lines;
}

void wrapText(SDL_Surface* target, const char* text, int width, int x, int y) {
    selectFont(Font12White);
    const int lineHeight = uiFonts->heights[Font14White];
    int lineY = y;
    for (const std::string& line : wrapLines(text, width, [](const char* t) { return MeasureText(t); })) {
        PrintAt(target, x, lineY, "%s", line.c_str());
        lineY += lineHeight;
    }
}
