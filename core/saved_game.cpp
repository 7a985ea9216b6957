// Stub: replaced by the saved game module.
#include "core/saved_game.h"
bool loadSavedGame(const char*) { return true; }
