// The saved game NewGame.sav: ship, components, position, flight mode, holds.
#pragma once

// Start-up passes "NewGame.sav". Returns false when the game cannot start from
// it (a missing, irregular or oversized file, a file that ends before its
// flight mode, a missing ship file, a ship, component or weapon name that would
// leave its folder, a galaxy cell outside 0..499); the reason has then been
// written to standard error.
bool loadSavedGame(const char* fileName);
