// The saved game NewGame.sav: ship, components, position, flight mode, holds.
#pragma once

// Start-up passes "NewGame.sav". Returns false when the game cannot start from
// it, the reason then written to standard error: a missing, irregular or
// oversized file; a file that ends before its rover's hold, named by what is
// missing ("NewGame.sav ends after line 1: the ship's name is missing"); a line
// that does not fit its field, named by its number (words in a number, a galaxy
// cell outside 0..499, a lane outside 0..9, a flight mode outside 0..3, a ship,
// component or weapon name that would leave its folder, words among the hold
// amounts); or a ship file that is refused.
bool loadSavedGame(const char* fileName);
