#include "core/text_log.h"

#include <SDL_gfxPrimitives.h>

#include <cstring>

#include "core/data_file.h"
#include "ui/bfont.h"
#include "ui/font_set.h"
#include "ui/frames.h"
#include "ui/screen_part.h"
#include "ui/screen_updates.h"

namespace {

constexpr int kOverlayWidth = 650;
constexpr int kOverlayHeight = 500;
constexpr int kOverlayX = 75;
constexpr int kOverlayY = 50;
constexpr int kOverlayMargin = 10;  // text inset and frame thickness
constexpr int kStripWidth = 790;
constexpr int kStripHeight = 80;
constexpr int kStripX = 5;
constexpr int kStripY = 515;

TextLog* debugLog = nullptr;          // the debug console's record, kept from its init
TextLog* messageLog = nullptr;        // the message log's record, kept from its init
int32_t consoleScroll = 0;            // lines back from the newest, shared by both overlays
SDL_Surface* consoleScreen = nullptr; // the window surface both logs draw onto
int32_t consoleFullScreen = 0;        // 1: present with SDL_Flip
FontSet* uiFonts = nullptr;             // the shared fonts, kept from either init
int presentsHeld = 0;                  // holds not yet released: log presents wait while above 0
bool presentOwed = false;              // a log drew while presents were held
bool flipOwed = false;                 // ... and it was the debug console presenting with SDL_Flip

// Presents the screen (flip: with SDL_Flip), or owes the present to the release
// while presents are held.
void presentLog(bool flip) {
    if (presentsHeld == 0) {
        presentWholeScreen(consoleScreen, flip);
        return;
    }
    presentOwed = true;
    flipOwed = flipOwed || flip;
}

constexpr Uint32 kLoadingPresentMs = 50;  // loading progress is presented at most this often
void (*loadingEvents)() = nullptr;      // start-up's event check while loading; null otherwise
bool loadingLineWaiting = false;        // a line logged while loading and not yet presented
Uint32 (*loadingClock)() = SDL_GetTicks;  // the time while loading, in ms
bool (*loadingQuitWaiting)() = nullptr;    // a quit was noted that readEvents answers; null: not asked
Uint32 lastLoadingPresent = 0;          // loadingClock of the latest loading present

// The lines an overlay's surface shows, so that it is drawn again only when they change.
struct OverlayText {
    const SDL_Surface* surface = nullptr;  // null: nothing drawn yet
    const FontSet* fonts = nullptr;
    int count = 0;
    char lines[kOverlayLines][kLogLineLength];
};
OverlayText debugOverlayText;           // what consoleSurface shows
OverlayText messageOverlayText;         // what messageOverlay shows
SDL_Surface* messageOverlay = nullptr;  // the expanded message log, kept between draws
SDL_Surface* consoleWide = nullptr;     // consoleSurface widened to 32 bits
bool consoleWideCurrent = false;        // consoleWide shows what consoleSurface shows
ScreenWatch overlayWatch;               // whether the screen still shows the overlay last put there
const SDL_Surface* overlayOnScreen = nullptr;  // which overlay that was: consoleSurface or messageOverlay
const void* overlayScreenPixels = nullptr;     // ... on which screen's pixels

// The overlay has just been put on the screen, in `box` of it.
void overlayPut(const SDL_Surface* overlay, const SDL_Rect& box) {
    markOverlayDrawn(consoleScreen, box.x, box.y, box.w, box.h);
    if (!overlayWatch.watching) {
        overlayWatch.overlay = true;
        watchScreenArea(&overlayWatch, kOverlayX, kOverlayY, kOverlayWidth, kOverlayHeight);
    }
    keptScreenArea(&overlayWatch);
    overlayOnScreen = overlay;
    overlayScreenPixels = consoleScreen->pixels;
}

constexpr SDL_Rect kOverlayBox{kOverlayX, kOverlayY, kOverlayWidth, kOverlayHeight};

// An unchanged overlay that something drew into since: only that part is copied
// again from `image`, the overlay as last shown at 32 bits. False when the whole
// overlay must be put there.
bool mendOverlay(const SDL_Surface* overlay, SDL_Surface* image) {
    if (!image || !overlayWatch.watching || overlayOnScreen != overlay ||
        overlayScreenPixels != consoleScreen->pixels) {
        return false;
    }
    if (!overlayWatch.touched) return true;
    const SDL_Rect box = overlayWatch.touchedBox;
    const SDL_Rect from{static_cast<Sint16>(box.x - kOverlayX), static_cast<Sint16>(box.y - kOverlayY), box.w, box.h};
    copySurfaceRect(image, from, consoleScreen, box.x, box.y);
    overlayPut(overlay, box);
    return true;
}
void clearLog(TextLog* log) {
    for (auto& line : log->lines) line[0] = 0;
    log->nextLine = 0;
}

void appendLine(TextLog* log, const char* text) {
    copyText(log->lines[log->nextLine], kLogLineLength, text);
    log->nextLine = (log->nextLine + 1) % kLogLines;
}

// Lists the walk's lines upward from firstY, newest lowest. The font is chosen
// again for every line because the strip's echo may redraw the debug console,
// which selects its own font.
void printLines(SDL_Surface* surface, const TextLog* log, int scroll, int maxLines, int x, int firstY, int step,
                FontIndex font, bool echoToDebug) {
    int shown[kLogLines];
    const int count = walkFromNewest(log, scroll, maxLines, shown);
    for (int n = 0; n < count; n++) {
        const char* line = log->lines[shown[n]];
        if (echoToDebug) logDebug(line);
        // A line that would start above the view would show only its lower sliver,
        // so it is left out; it is still echoed like the lines shown.
        const int y = firstY - n * step;
        if (y < 0) continue;
        SelectFont(uiFonts->fonts[font]);
        PrintAt(surface, x, y, "%s", line);
    }
}

// Whether `surface` already shows the overlay's lines of `log`; if not, notes them
// as shown, for the caller draws them now. The overlays' drawing leaves
// Font12White selected whenever it prints a line, and so does a skipped one.
bool overlayShows(OverlayText* shown, const SDL_Surface* surface, const TextLog* log) {
    int lines[kOverlayLines];
    const int count = walkFromNewest(log, consoleScroll, kOverlayLines, lines);
    bool same = shown->surface == surface && shown->fonts == uiFonts && shown->count == count;
    for (int n = 0; n < count && same; n++) same = strcmp(shown->lines[n], log->lines[lines[n]]) == 0;
    if (same) {
        if (count > 0) SelectFont(uiFonts->fonts[Font12White]);
        return true;
    }
    shown->surface = surface;
    shown->fonts = uiFonts;
    shown->count = count;
    for (int n = 0; n < count; n++) copyText(shown->lines[n], kLogLineLength, log->lines[lines[n]]);
    return false;
}

void printOverlay(SDL_Surface* surface, const TextLog* log) {
    const int height = uiFonts->heights[Font12White];
    printLines(surface, log, consoleScroll, kOverlayLines, kOverlayMargin, kOverlayHeight - kOverlayMargin - height,
               height, Font12White, false);
}

void blitAt(SDL_Surface* surface, int x, int y) {
    SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(surface, nullptr, consoleScreen, &place);
}

bool hasMasks(const SDL_PixelFormat* format, int bits, Uint32 red, Uint32 green, Uint32 blue) {
    return format->BitsPerPixel == bits && format->Rmask == red && format->Gmask == green && format->Bmask == blue &&
           format->Amask == 0;
}

// One row of 5-6-5 pixels as 8-8-8. Kept apart (and marked hot) so that the
// compiler vectorises it: inside its caller it guesses the loop is cold.
[[gnu::hot]] [[gnu::noinline]] void widenRow(const Uint16* __restrict from, Uint32* __restrict to, int width) {
    for (int column = 0; column < width; column++) {
        const Uint32 pixel = from[column];
        to[column] = ((pixel & 0xF800) << 8) | ((pixel & 0x07E0) << 5) | ((pixel & 0x001F) << 3);
    }
}

// The 16-bit console onto a 32-bit RGB screen, pixel for pixel what SDL's
// general blit makes of it (each channel shifted up, no alpha). SDL takes a
// slow path for this pair of formats that costs more than a whole frame's work.
// Other screens, or a console that does not fit, go through SDL_BlitSurface.
void blitConsoleAt(SDL_Surface* surface, SDL_Surface* screen, int x, int y) {
    const bool fits = x >= 0 && y >= 0 && x + surface->w <= screen->w && y + surface->h <= screen->h;
    if (!fits || (screen->flags & SDL_HWSURFACE) || !hasMasks(surface->format, 16, 0xF800, 0x07E0, 0x001F) ||
        !hasMasks(screen->format, 32, 0x00FF0000, 0x0000FF00, 0x000000FF) || (surface->flags & SDL_SRCCOLORKEY) ||
        (surface->flags & SDL_SRCALPHA) || SDL_LockSurface(screen) != 0) {
        SDL_Rect place = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(surface, nullptr, screen, &place);
        return;
    }
    SDL_LockSurface(surface);
    const Uint8* source = static_cast<const Uint8*>(surface->pixels);
    Uint8* target = static_cast<Uint8*>(screen->pixels);
    for (int row = 0; row < surface->h; row++) {
        widenRow(reinterpret_cast<const Uint16*>(source + row * surface->pitch),
                 reinterpret_cast<Uint32*>(target + (y + row) * screen->pitch) + x, surface->w);
    }
    SDL_UnlockSurface(surface);
    SDL_UnlockSurface(screen);
}

// The console widened to 32 bits is kept as well, and copied while the screen
// is a plain 32-bit one; any other screen gets the console blitted as it is.
void showConsole(SDL_Surface* surface, bool redrawn) {
    if (redrawn) consoleWideCurrent = false;
    const bool plainScreen = hasMasks(consoleScreen->format, 32, 0x00FF0000, 0x0000FF00, 0x000000FF) &&
                             !(consoleScreen->flags & SDL_HWSURFACE);
    if (plainScreen && !consoleWide) {
        consoleWide = SDL_CreateRGBSurface(SDL_SWSURFACE, kOverlayWidth, kOverlayHeight, 32, 0x00FF0000, 0x0000FF00,
                                           0x000000FF, 0);
    }
    if (!plainScreen || !consoleWide) {
        blitConsoleAt(surface, consoleScreen, kOverlayX, kOverlayY);
        return;
    }
    if (!consoleWideCurrent) blitConsoleAt(surface, consoleWide, 0, 0);
    consoleWideCurrent = true;
    copySurface(consoleWide, consoleScreen, kOverlayX, kOverlayY);
}

// The expanded message log: its surface is kept and drawn again only when its lines change.
void drawMessageOverlay() {
    if (!messageOverlay) {
        messageOverlay = SDL_CreateRGBSurface(SDL_SWSURFACE, kOverlayWidth, kOverlayHeight, 32, 0, 0, 0, 0);
        if (!messageOverlay) return;
    }
    if (!overlayShows(&messageOverlayText, messageOverlay, messageLog)) {
        SDL_FillRect(messageOverlay, nullptr, 0);
        drawFadeFrame(messageOverlay, 0, 0, kOverlayWidth, kOverlayHeight, 255, 255, 0, kOverlayMargin);
        printOverlay(messageOverlay, messageLog);
    } else if (mendOverlay(messageOverlay, messageOverlay)) {
        return;
    }
    copySurface(messageOverlay, consoleScreen, kOverlayX, kOverlayY);
    overlayPut(messageOverlay, kOverlayBox);
    presentLog(false);
}

}  // namespace

int walkFromNewest(const TextLog* log, int scroll, int maxLines, int* shown) {
    if (maxLines > kLogLines) maxLines = kLogLines;  // a full ring lists each line once
    int idx = ((log->nextLine - 1 - scroll) % kLogLines + kLogLines) % kLogLines;
    int n = 0;
    while (n < maxLines && log->lines[idx][0] != 0) {
        shown[n++] = idx;
        idx = idx == 0 ? kLogLines - 1 : idx - 1;
    }
    return n;
}

void initDebugConsole(TextLog* log, FontSet* fonts, SDL_Surface* screen, int32_t fullScreen) {
    debugLog = log;
    consoleScreen = screen;
    consoleFullScreen = fullScreen;
    uiFonts = fonts;
    consoleScroll = 0;
    clearLog(log);
    debugOverlayText.surface = nullptr;
    log->consoleSurface = SDL_CreateRGBSurface(SDL_SWSURFACE, kOverlayWidth, kOverlayHeight, 16, 0, 0, 0, 0);
}

void setDebugConsoleScreen(SDL_Surface* screen, int32_t fullScreen) {
    consoleScreen = screen;
    consoleFullScreen = fullScreen;
}

void logDebug(const char* text) {
    if (!debugLog) return;
    appendLine(debugLog, text);
    if (!debugLog->visible) return;
    if (!loadingEvents) {
        drawDebugConsole();
        return;
    }
    loadingLineWaiting = true;
    keepLoadingResponsive();
}

void beginLoadingPresents(void (*readEvents)(), Uint32 (*clockMs)(), bool (*quitWaiting)()) {
    loadingEvents = readEvents;
    loadingClock = clockMs;
    loadingQuitWaiting = quitWaiting;
    loadingLineWaiting = false;
    lastLoadingPresent = loadingClock() - kLoadingPresentMs;  // the first line shows at once
}

void endLoadingPresents() {
    loadingEvents = nullptr;
    loadingLineWaiting = false;
}

void keepLoadingResponsive() {
    if (!loadingEvents) return;
    const Uint32 now = loadingClock();
    if (loadingQuitWaiting && loadingQuitWaiting()) loadingEvents();
    if (now - lastLoadingPresent < kLoadingPresentMs) return;
    lastLoadingPresent = now;
    loadingEvents();
    if (loadingLineWaiting && debugLog && debugLog->visible) {
        loadingLineWaiting = false;
        drawDebugConsole();
    }
}

void showDebugConsole() {
    if (debugLog) debugLog->visible = 1;
}

void hideDebugConsole() {
    if (debugLog) debugLog->visible = 0;
}

void drawDebugConsole() {
    if (!debugLog) return;
    SDL_Surface* surface = debugLog->consoleSurface;
    if (!surface) return;  // memory ran out when it was made: the console is not drawn
    const bool redrawn = !overlayShows(&debugOverlayText, surface, debugLog);
    if (redrawn) {
        boxRGBA(surface, 0, 0, kOverlayWidth, kOverlayHeight, 0, 0, 0, 255);
        drawFadeFrame(surface, 0, 0, kOverlayWidth, kOverlayHeight, 255, 255, 255, kOverlayMargin);
        printOverlay(surface, debugLog);
    }
    if (!redrawn && consoleWideCurrent && mendOverlay(surface, consoleWide)) return;
    showConsole(surface, redrawn);
    overlayPut(surface, kOverlayBox);
    presentLog(consoleFullScreen == 1);
}

void initMessageLog(TextLog* log, FontSet* fonts, SDL_Surface* screen) {
    messageLog = log;
    consoleScreen = screen;
    uiFonts = fonts;
    consoleScroll = 0;
    clearLog(log);
}

void logMessage(const char* text) {
    if (!messageLog) return;
    appendLine(messageLog, text);
    drawMessageLog();
}

void expandMessageLog() {
    if (messageLog) messageLog->visible = 1;
}

void collapseMessageLog() {
    if (messageLog) messageLog->visible = 0;
}

void drawMessageLog() {
    if (!messageLog) return;
    if (messageLog->visible) {
        drawMessageOverlay();
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, kStripWidth, kStripHeight, 32, 0, 0, 0, 0);
    if (!surface) return;  // out of memory: the strip is not drawn this time
    // Strip lines are spaced like the overlays' although drawn smaller.
    printLines(surface, messageLog, 0, kStripLines, 0, kStripHeight - uiFonts->heights[Font10White],
               uiFonts->heights[Font12White], Font10White, true);
    SelectFont(uiFonts->fonts[Font12White]);
    blitAt(surface, kStripX, kStripY);
    markScreenDrawn(consoleScreen, kStripX, kStripY, kStripWidth, kStripHeight);
    presentLog(false);
    SDL_FreeSurface(surface);
}

void holdLogPresents() { presentsHeld++; }

void releaseLogPresents() {
    if (presentsHeld > 0) presentsHeld--;
    if (presentsHeld > 0) return;
    if (presentOwed && consoleScreen) presentWholeScreen(consoleScreen, flipOwed);
    presentOwed = flipOwed = false;
}

void dropHeldPresents() {
    if (presentsHeld > 0) presentsHeld--;
    if (presentsHeld == 0) presentOwed = flipOwed = false;
}

void scrollBack() {
    consoleScroll++;
    if (consoleScroll > kMaxConsoleScroll) consoleScroll = kMaxConsoleScroll;
}

void scrollForward() {
    consoleScroll--;
    if (consoleScroll < 0) consoleScroll = 0;
}

int32_t getConsoleScroll() { return consoleScroll; }
