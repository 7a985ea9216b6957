#include "ui/cargo_window.h"

#include <SDL_gfxPrimitives.h>

#include <cstdio>

#include "core/data_file.h"
#include "core/game_state.h"
#include "core/text_log.h"
#include "galaxy/minerals.h"
#include "ship/player_ship.h"
#include "ship/ship_config.h"
#include "ui/bfont.h"
#include "ui/button.h"
#include "ui/font_set.h"
#include "ui/frames.h"
#include "ui/pictures.h"
#include "ui/screen_draw.h"
#include "ui/screen_updates.h"

namespace {

enum ArrowPicture { UpNormal, UpHighlight, UpSelect, DownNormal, DownHighlight, DownSelect, ArrowPictureCount };

// File name in the Buttons folder, by ArrowPicture.
const char* const kArrowFiles[] = {"Up_norm", "Up_highlight", "Up_select", "Down_norm", "Down_highlight", "Down_select"};
static_assert(sizeof kArrowFiles / sizeof kArrowFiles[0] == ArrowPictureCount, "one file per arrow picture");

struct ArrowArea { int left, right; };  // inclusive screen columns
const ArrowArea kArrowAreas[] = {{121, 134}, {136, 149}, {321, 334}, {336, 349}};
static_assert(sizeof kArrowAreas / sizeof kArrowAreas[0] == CargoArrowCount, "one mouse area per arrow column");

constexpr int kFirstRowY = 70;
constexpr int kRowPixels = 20;
constexpr int kLastArrowY = 509;  // the rows end above the total line
constexpr int kTotalY = 520;
constexpr int kAmountColumn = 83;  // from the column's x: selection ends here, the hold begins
constexpr int kRepeatDelayFrames = 15;
constexpr float kRoverHoldCU = 50.0f;

FontSet* uiFonts;                                  // given at init
PlayerShip* cargoShip;                             // the holds shown and jettisoned from
SDL_Surface* arrowImages[ArrowPictureCount];       // null where a picture could not be loaded
int32_t arrowHover[CargoArrowCount][kHoldMinerals];   // the mouse is over that arrow
float selectedAmount[CargoColumnCount][kHoldMinerals];  // CU chosen for jettison
int32_t mouseHeld;                                 // a mouse button is down in the open window
int32_t repeatCounter;                             // frames an arrow was held since the last release; shared
Button shipJettisonButton;
Button roverJettisonButton;

// What differs between the two hold columns.
struct HoldColumn {
    CargoColumn column;
    int x;
    CargoArrow upArrow, downArrow;
    const char* title;
    Button* jettisonButton;
};

void selectFont(FontIndex font) { SelectFont(uiFonts->fonts[font]); }

float* holdOf(CargoColumn column) { return column == ShipColumn ? cargoShip->shipHold : cargoShip->roverHold; }

void blitArrow(SDL_Surface* screen, ArrowPicture picture, int x, int y) {
    if (!arrowImages[picture]) return;
    SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(arrowImages[picture], nullptr, screen, &place);
}

// One arrow of one row: its picture by state and, while held, the auto-repeated step.
ArrowPicture stepArrow(CargoArrow arrow, int row, float& selection, float hold) {
    const bool up = arrow == ShipUpArrow || arrow == RoverUpArrow;
    const ArrowPicture normal = up ? UpNormal : DownNormal;
    if (arrowHover[arrow][row] == 0) return normal;
    if (mouseHeld == 0) return static_cast<ArrowPicture>(normal + 1);
    if (repeatCounter == 0 || repeatCounter > kRepeatDelayFrames) {
        if (up) {
            selection += 1.0f;
            if (selection > hold) selection = hold;
        } else {
            selection -= 1.0f;
            if (selection < 0) selection = 0;
        }
    }
    repeatCounter++;
    return static_cast<ArrowPicture>(normal + 2);
}

// What a row of a hold column shows, so that a row that did not change is left standing.
struct RowLook {
    ArrowPicture up, down;
    float selection, hold;
    auto tied() const { return std::tie(up, down, selection, hold); }
};

// What each part of the window showed when last drawn; `drawn` false: draw it whole.
struct ColumnShown {
    bool drawn = false;
    RowLook rows[kHoldMinerals];
    float total = 0, capacity = 0;
    Button jettison{};
};
ColumnShown columnShown[CargoColumnCount];
bool listDrawn = false;   // the fixed parts stand on the screen
Button closeShown{};      // the close button as last drawn
ScreenWatch cargoWatch;   // whether anything else drew on the screen since the window did

// Whether the screen still shows the window as its parts last drew it.
bool cargoStands(const SDL_Surface* screen) {
    return screen == SDL_GetVideoSurface() && screenAreaKept(cargoWatch);
}

void cargoDrawn(const SDL_Surface* screen) {
    if (!cargoWatch.watching) watchScreenArea(&cargoWatch, 0, 0, screen->w, screen->h);
    keptScreenArea(&cargoWatch);
}

void clearBox(SDL_Surface* screen, SDL_Rect box) { screenFill(screen, &box, SDL_MapRGB(screen->format, 0, 0, 0)); }

void printRightAligned(SDL_Surface* screen, int right, int y, const char* text) {
    PrintAt(screen, right - MeasureText(text), y, "%s", text);
}

constexpr int kColumnWidth = 196;  // arrows, selection and hold, to the next column

// The column's arrows step the selection first; then only the rows, the total and
// the button that look different from the last frame are drawn again, on black.
void drawHoldColumn(SDL_Surface* screen, const HoldColumn& c) {
    ColumnShown& shown = columnShown[c.column];
    if (!cargoStands(screen)) shown.drawn = false;
    float* hold = holdOf(c.column);
    float* selection = selectedAmount[c.column];
    RowLook rows[kHoldMinerals];
    float total = 0;
    for (int i = 0; i < kHoldMinerals; i++) {
        rows[i].up = stepArrow(c.upArrow, i, selection[i], hold[i]);
        rows[i].down = stepArrow(c.downArrow, i, selection[i], hold[i]);
        rows[i].selection = selection[i];
        rows[i].hold = hold[i];
        total += selection[i];
    }
    char text[40];
    selectFont(Font12White);
    for (int i = 0; i < kHoldMinerals; i++) {
        if (shown.drawn && sameLook(rows[i], shown.rows[i])) continue;
        const int y = kFirstRowY + kRowPixels * i;
        if (shown.drawn) clearBox(screen, SDL_Rect{static_cast<Sint16>(c.x), static_cast<Sint16>(y), kColumnWidth, kRowPixels});
        blitArrow(screen, rows[i].up, c.x, y);
        blitArrow(screen, rows[i].down, c.x + 15, y);
        snprintf(text, sizeof text, "%.2f", selection[i]);
        printRightAligned(screen, c.x + kAmountColumn, y, text);
        formatHoldAmount(text, sizeof text, hold[i]);
        PrintAt(screen, c.x + kAmountColumn, y, "%s", text);
        shown.rows[i] = rows[i];
    }
    const float capacity = c.column == ShipColumn ? cargoShip->cargoCapacity : kRoverHoldCU;
    if (!shown.drawn || total != shown.total || capacity != shown.capacity) {
        // The total line stands between the last row and the button's glow.
        if (shown.drawn) clearBox(screen, SDL_Rect{static_cast<Sint16>(c.x), kTotalY, kColumnWidth, 15});
        snprintf(text, sizeof text, "%.2f", total);
        printRightAligned(screen, c.x + kAmountColumn, kTotalY, text);
        if (c.column == ShipColumn) {
            formatHoldAmount(text, sizeof text, cargoShip->cargoCapacity);
            PrintAt(screen, c.x + kAmountColumn, kTotalY, "%s", text);
        } else {
            PrintAt(screen, c.x + kAmountColumn, kTotalY, "/ 50.00 CU");
        }
        shown.total = total;
        shown.capacity = capacity;
    }
    if (!shown.drawn) {
        selectFont(Font16BoldGreen);
        PrintAt(screen, c.x, 45, "%s", c.title);
        selectFont(Font12White);
    }
    if (!shown.drawn || !buttonLooksSame(*c.jettisonButton, shown.jettison)) {
        if (shown.drawn) clearBox(screen, buttonArea(c.jettisonButton));
        shown.jettison = *c.jettisonButton;
        drawButton(screen, c.jettisonButton, uiFonts);
    }
    shown.drawn = true;
    cargoDrawn(screen);
    if (takeButtonClick(c.jettisonButton)) jettisonSelection(c.column);
}

void drawFixedParts(SDL_Surface* screen) {
    drawFadeFrame(screen, 0, 0, 799, 599, 0, 255, 0, 5);
    selectFont(Font20BoldItalicGreen);
    PrintAt(screen, 10, 10, "Cargo List");
    selectFont(Font14White);
    for (int i = 0; i < kHoldMinerals; i++) {
        PrintAt(screen, 10, kFirstRowY + kRowPixels * i, "%10s", mineralName(static_cast<uint8_t>(i)));
    }
    PrintAt(screen, 10, kTotalY, "     Total");
    selectFont(Font12White);
}

}  // namespace

void initCargoWindow(FontSet* fonts, PlayerShip* ship) {
    uiFonts = fonts;
    listDrawn = false;
    for (ColumnShown& column : columnShown) column.drawn = false;
    cargoShip = ship;
    for (int k = 0; k < ArrowPictureCount; k++) {
        char path[100];
        dataPath(path, sizeof path, "Buttons", kArrowFiles[k], ".bmp");
        arrowImages[k] = loadPicture(path, kMaxPictureWidth, kMaxPictureHeight);
        if (!arrowImages[k]) {
            char note[kLogLineLength + 20];
            snprintf(note, sizeof note, "Cannot load %s", path);
            logDebug(note);
        }
    }
    mouseHeld = 0;
    repeatCounter = 0;
    clearArrowHover();
    clearCargoSelection();
    initButton(sharedCloseButton(), 30, 20, 760, 10, " X ");
    initButton(&shipJettisonButton, 155, 20, 120, 540, "Jettison");
    initButton(&roverJettisonButton, 155, 20, 320, 540, "Jettison");
}

void clearCargoSelection() {
    for (auto& column : selectedAmount)
        for (float& amount : column) amount = 0;
}

void clearArrowHover() {
    for (auto& arrow : arrowHover)
        for (int32_t& flag : arrow) flag = 0;
}

void hoverCargoWindow(int mouseX, int mouseY) {
    updateButtonHover(mouseX, mouseY, sharedCloseButton());
    updateButtonHover(mouseX, mouseY, &shipJettisonButton);
    updateButtonHover(mouseX, mouseY, &roverJettisonButton);
    clearArrowHover();
    if (mouseY < kFirstRowY || mouseY > kLastArrowY) return;
    const int row = (mouseY - kFirstRowY) / kRowPixels;
    for (int arrow = 0; arrow < CargoArrowCount; arrow++) {
        if (mouseX >= kArrowAreas[arrow].left && mouseX <= kArrowAreas[arrow].right) arrowHover[arrow][row] = 1;
    }
}

void pressCargoWindow() {
    mouseHeld = 1;
    pressButton(sharedCloseButton());
    pressButton(&shipJettisonButton);
    pressButton(&roverJettisonButton);
}

void releaseCargoWindow() {
    mouseHeld = 0;
    repeatCounter = 0;
    releaseButton(sharedCloseButton());
    releaseButton(&shipJettisonButton);
    releaseButton(&roverJettisonButton);
}

void drawCargoList(SDL_Surface* screen) {
    if (!listDrawn || !cargoStands(screen)) {
        screenBox(screen, 0, 0, 800, 600, 0, 0, 0, 255);
        drawFixedParts(screen);
        for (ColumnShown& column : columnShown) column.drawn = false;
        closeShown = *sharedCloseButton();
        drawButton(screen, sharedCloseButton(), uiFonts);
    } else if (!buttonLooksSame(*sharedCloseButton(), closeShown)) {
        // The button's glow reaches the window's frame, which is drawn again beneath it.
        const SDL_Rect box = buttonArea(sharedCloseButton());
        SDL_Rect clip = box;
        SDL_SetClipRect(screen, &clip);
        clearBox(screen, box);
        drawFixedParts(screen);
        closeShown = *sharedCloseButton();
        drawButton(screen, sharedCloseButton(), uiFonts);
        SDL_SetClipRect(screen, nullptr);
    }
    listDrawn = true;
    cargoDrawn(screen);
    if (takeButtonClick(sharedCloseButton())) closeCargoWindow();
}

void drawShipHoldColumn(SDL_Surface* screen) {
    drawHoldColumn(screen, {ShipColumn, 120, ShipUpArrow, ShipDownArrow, "Ship's hold", &shipJettisonButton});
}

void drawRoverHoldColumn(SDL_Surface* screen) {
    drawHoldColumn(screen, {RoverColumn, 320, RoverUpArrow, RoverDownArrow, "Rover's hold", &roverJettisonButton});
}

void closeCargoWindow() {
    clearCargoSelection();
    game.cargoWindowOpen = 0;
}

void jettisonSelection(CargoColumn column) {
    float* hold = holdOf(column);
    float* selection = selectedAmount[column];
    float held = 0;
    for (int i = 0; i < kHoldMinerals; i++) {
        // A hold can shrink under a kept selection (the rover unloads on board): never below empty.
        hold[i] -= selection[i] < hold[i] ? selection[i] : hold[i];
        selection[i] = 0;
        held += hold[i];
    }
    if (column == ShipColumn) {
        cargoShip->cargoFree = cargoShip->cargoCapacity - held;
    } else {
        cargoShip->roverFree = kRoverHoldCU - held;
    }
}

float getSelectedAmount(CargoColumn column, int mineral) { return selectedAmount[column][mineral]; }

int32_t isArrowHovered(CargoArrow arrow, int mineral) { return arrowHover[arrow][mineral]; }

void formatHoldAmount(char* out, size_t size, float amount) {
    if (amount >= 100) {
        snprintf(out, size, "/%.2f CU", amount);
    } else if (amount >= 10) {
        snprintf(out, size, "/ %.2f CU", amount);
    } else {
        snprintf(out, size, "/  %.2f CU", amount);
    }
}
