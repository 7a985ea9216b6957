// Memory running out, named as such wherever it runs out: in the game's own
// allocations, or inside SDL, SDL_ttf or FreeType, whose failures are told
// apart from a fault of the data by the library's own words or by errno.
#pragma once

// Start-up, before anything of the game's size is allocated: operator new then
// ends the game with the message below instead of throwing.
void installOutOfMemoryHandler();
// What the game is doing, for the message: named after "while", as in "Deep
// Survey ran out of memory while reading the star map."
void beginStep(const char* step);
// The message on standard error and exit status 1.
[[noreturn]] void outOfMemory();
// Before a library call whose failure is to be told apart: forgets an ENOMEM
// left over from earlier calls.
void watchForMemoryFailure();
// After a library call failed with `libraryError` (SDL_GetError's text): ends
// the game as outOfMemory does when memory ran out; returns otherwise.
void endIfMemoryRanOut(const char* libraryError);
