// Shared by the fuzz targets: a scratch working folder for the file readers,
// and the checks and clean-up that keep every run independent of the last.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct PlayerShip;

// Makes (once) and enters a scratch folder, removed again at exit; returns its
// path. The readers use paths relative to the working folder, so a fuzz target
// must be given absolute corpus and artifact paths.
const std::string& fuzzFolder();
// Writes the bytes to a file of the scratch folder, making its parent folders.
void writeFuzzFile(const std::string& name, const uint8_t* data, size_t size);
void writeFuzzFile(const std::string& name, const std::string& text);

// Stops the run (the fuzzer reports it as a crash) when `holds` is false: the
// readers promise bounds that the rest of the game indexes by.
void fuzzCheck(bool holds, const char* what);
// A text field that is zero-terminated inside its array.
bool terminatedField(const char* field, size_t size);
// Ships with no, three and ten hard points, and one asking for more than ten,
// so that every length of a saved game's weapon field is reached, and the
// component files the saved-game corpus names.
void writeFuzzShips();
// What loadSavedGame writes, as start-up has it before the saved game is read:
// the ship released and zero-filled, the positions, lane and mode 0.
void resetSavedGameState();

// Releases the heap texts and point lists of a loaded ship and zero-fills it,
// so that the next run starts from the record start-up starts from.
void releaseShip(PlayerShip& ship);
