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

void initDebugConsole(TextLog* log, FontSet* fonts, SDL_Surface* screen, int32_t fullScreen);
void setDebugConsoleScreen(SDL_Surface* screen, int32_t fullScreen);  // after a video mode change
void logDebug(const char* text);
void showDebugConsole();
void hideDebugConsole();
void drawDebugConsole();

void initMessageLog(TextLog* log, FontSet* fonts, SDL_Surface* screen);
void logMessage(const char* text);
void expandMessageLog();
void collapseMessageLog();
void drawMessageLog();

// One scroll position shared by both overlays.
void scrollBack();
void scrollForward();
int32_t getConsoleScroll();
