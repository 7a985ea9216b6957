// Shared helpers of the test suite: real SDL surfaces under the dummy video
// driver, pixel reads, fixture files in a scratch folder, the game's fonts.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct FontSet;

// A 32-bit surface with masks 0x00FF0000, 0x0000FF00, 0x000000FF (no alpha), all black.
SDL_Surface* makeSurface(int width, int height);
// The raw 32-bit pixel value at (x, y) of a 32-bit surface.
uint32_t pixelAt(SDL_Surface* surface, int x, int y);
// (red << 16) | (green << 8) | blue of the pixel at (x, y), any format.
uint32_t rgbAt(SDL_Surface* surface, int x, int y);

// Bytes the process holds on the heap now (the sanitizer's count under
// AddressSanitizer, malloc's otherwise), for tests that look for leaks.
size_t heapInUse();

// The game's data folder in the source tree.
std::string dataDir();
// The 800 x 600 x 32 window surface of the test run (dummy driver).
SDL_Surface* testScreen();
// Every present of the test from now on audited: a changed pixel of the window
// outside the presented rectangles fails the test (test_main turns it on for all).
void auditPresentsInTest();
// The font set built from data/ATX_A.ttf, once per test run.
FontSet* testFonts();
// Puts the global game state back to its initial values, the ship at galaxy cell (0, 0).
void resetGame();
// Empties SDL's event queue of what earlier tests pushed.
void discardQueuedEvents();
// Initialises the logs and every window module on testScreen() with testFonts(),
// as start-up does, so that frames and full redraws can run.
void initWindowsForTests();

// The game window as initGameWindow and enterOrbit leave it, without the
// starfield: the rover's view surface and rectangles, a flat planet of `height`,
// the site (180, 90) and the rover on it, and the game's ship with an empty rover hold.
void prepareGroundForTests(uint8_t height);

// A fresh scratch folder that is the working directory while the object lives.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    // Writes a file relative to the folder, making its parent folders.
    void write(const std::string& name, const std::string& contents) const;

private:
    std::string path_;
    std::string previous_;
};
