// The answers every command gives: --help, --version, and a refusal of anything
// else. The game itself has no settings; these come before it starts anything.
#pragma once

// Called by main before start-up: prints what the arguments ask for and returns
// the exit status (0 for --help and --version, 2 for an unknown option), or -1
// when there are no arguments and the game is to start. Opens no window and
// reads no file.
int answerCommandLine(int argc, const char* const* argv, const char* version);
