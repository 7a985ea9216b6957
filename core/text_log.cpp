// Stub: replaced by the log consoles module.
#include "core/text_log.h"
void initDebugConsole(TextLog*, FontSet*, SDL_Surface*, int32_t) {}
void setDebugConsoleScreen(SDL_Surface*, int32_t) {}
void logDebug(const char*) {}
void showDebugConsole() {}
void hideDebugConsole() {}
void drawDebugConsole() {}
void initMessageLog(TextLog*, FontSet*, SDL_Surface*) {}
void logMessage(const char*) {}
void expandMessageLog() {}
void collapseMessageLog() {}
void drawMessageLog() {}
void scrollBack() {}
void scrollForward() {}
int32_t getConsoleScroll() { return 0; }
