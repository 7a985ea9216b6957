// The two text logs: the debug console (loading notes, Ctrl+D) and the message
// log (what the player is told, the bottom strip; Ctrl+Z expands it).
#pragma once
#include <SDL.h>

#include <cstdint>

struct FontSet;

constexpr int kLogLines = 1000;
constexpr int kLogLineLength = 100;  // 99 characters and the terminator
constexpr int kOverlayLines = 34;
constexpr int kStripLines = 7;
constexpr int kMaxConsoleScroll = kLogLines - kOverlayLines;

struct TextLog {
    char lines[kLogLines][kLogLineLength];  // ring; a line starting with 0 is empty
    int32_t nextLine;                       // the line the next log call overwrites
    int32_t visible;                        // debug: overlay shown; messages: expanded
    SDL_Surface* consoleSurface;            // debug console only: 650 x 500 x 16
};

// Start-up, once each. Until its initialisation a log ignores what it is given.
void initDebugConsole(TextLog* log, FontSet* fonts, SDL_Surface* screen, int32_t fullScreen);
void setDebugConsoleScreen(SDL_Surface* screen, int32_t fullScreen);  // after a video mode change
// Appends a line (cut at 99 characters); redraws the overlay when it is shown.
void logDebug(const char* text);
void showDebugConsole();
// Start-up's loading, from beginLoadingPresents to endLoadingPresents: a line
// logged into the shown debug console is kept at once but presented at most
// every 50 ms, and `readEvents` runs before each present, so that thousands of
// lines cost no more than their text and the player can quit a long load.
// `clockMs` tells the time in milliseconds (a test gives its own). `quitWaiting`,
// when given, is asked at every call of keepLoadingResponsive: while it says
// yes, `readEvents` runs at once, so that a quit noted meanwhile is answered.
void beginLoadingPresents(void (*readEvents)(), Uint32 (*clockMs)() = SDL_GetTicks,
                          bool (*quitWaiting)() = nullptr);
void endLoadingPresents();
// Long loading work calls this now and then: at most every 50 ms, reads the
// events and presents a logged line that is still waiting. Nothing otherwise.
void keepLoadingResponsive();
void hideDebugConsole();  // does not repaint what the overlay covered
void drawDebugConsole();  // draws the overlay and presents the screen

void initMessageLog(TextLog* log, FontSet* fonts, SDL_Surface* screen);
// Appends a line (cut at 99 characters) and redraws the strip or the overlay.
void logMessage(const char* text);
void expandMessageLog();
void collapseMessageLog();
// The overlay when expanded, else the bottom strip, whose lines are also
// copied into the debug console; presents the screen.
void drawMessageLog();

// While held, both logs go on storing and drawing their lines but leave the
// screen unpresented; the last release presents it once, if anything was drawn
// meanwhile. Holds nest: the frame loop holds for the whole frame, and a burst of
// lines inside it (a system's planets) holds again without presenting early.
void holdLogPresents();
void releaseLogPresents();
// Ends a hold without presenting, for a caller that presents the screen next.
void dropHeldPresents();

// One scroll position shared by both overlays, 0..kMaxConsoleScroll lines back.
void scrollBack();
void scrollForward();
int32_t getConsoleScroll();

// The walk every view lists its lines by: the ring indices it shows, newest
// first, starting `scroll` lines back from the newest and stopping at the first
// empty line or after maxLines. Stores them in `shown`; returns how many.
int walkFromNewest(const TextLog* log, int scroll, int maxLines, int* shown);
