// The program's entry: opens the window, initialises every module, loads the
// world and the saved game, then runs the frame loop for ever.
#pragma once

[[noreturn]] void startUp();
// Steps up to the frame loop (everything but the loop itself), for tests.
void prepareGame();
// Start-up steps 20 to 22: NewGame.sav, the component files it names and the
// galaxy cell of the position it gives. False (the reason on standard error)
// when the saved game is refused.
bool loadSavedShip();
// Start-up step 24: the set-up of the flight mode the saved game names.
void setUpFlightMode();
// A file the game cannot run without: if it cannot be opened, is not a regular
// file or is over maxBytes, says why on standard error with the working
// directory and exits with status 1. What is wrong inside it is found when it is read.
void requireDataFile(const char* fileName, long maxBytes);
