/*
 * Gives the tests one window surface and one font set, each built on first use and kept for the
 * whole run, plus a global game state that can be blanked again. initWindowsForTests stores the
 * surface and fonts in `game` before passing them to the modules, so it belongs after resetGame,
 * which overwrites those fields. Pixel readers, a scratch folder and a heap count then let a test
 * inspect what the code drew, wrote or kept.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/game_state.h"
#include "core/text_log.h"
#include "planet/game_window.h"
#include "ship/ship_config.h"
#include "ship/status_window.h"
#include "space/starmap_window.h"
#include "ui/cargo_window.h"
#include "ui/command_window.h"
#include "ui/font_set.h"
#include "ui/screen_updates.h"

SDL_Surface* makeSurface(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

uint32_t pixelAt(SDL_Surface* surface, int x, int y) {
    // The pitch is in bytes and may exceed width times four, so the row is found on a byte pointer
    // before the cast.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

uint32_t rgbAt(SDL_Surface* surface, int x, int y) {
    const int bpp = surface->format->BytesPerPixel;
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * bpp;
    uint32_t value = 0;
    switch (bpp) {
    case 1: value = *p; break;
    case 2: value = *reinterpret_cast<const uint16_t*>(p); break;
    case 4: value = *reinterpret_cast<const uint32_t*>(p); break;
    // Three-byte pixels are assembled lowest byte first: bytes 0x10, 0x20, 0x30 give 0x302010.
    default: value = p[0] | (p[1] << 8) | (p[2] << 16); break;
    }
    uint8_t r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return (r << 16) | (g << 8) | b;
}

std::string dataDir() { return std::string(DEEPSURVEY_SOURCE_DIR) + "/data"; }

SDL_Surface* testScreen() {
    // The static initialiser runs on the first call, which must therefore come after SDL_Init.
    static SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, 0);
    return screen;
}

namespace {
void reportUnpresentedPixel(int x, int y) {
    // ADD_FAILURE is not fatal, so the test runs on and further pixels can be reported.
    ADD_FAILURE() << "pixel (" << x << ", " << y
                  << ") of the window changed but was not presented: a drawing forgot its mark";
}
}  // namespace

void auditPresentsInTest() { setPresentAudit(reportUnpresentedPixel); }

FontSet* testFonts() {
    // Built from inside the data folder so that relative file names resolve there. The caller's
    // folder is put back afterwards, which matters when a ScratchDir is alive.
    static FontSet* fonts = [] {
        std::string previous = std::filesystem::current_path();
        std::filesystem::current_path(dataDir());
        FontSet* built = buildFontSet();
        std::filesystem::current_path(previous);
        return built;
    }();
    return fonts;
}

void resetGame() {
    static GameState* blank = new GameState();
    game = *blank;
    // On the grid, in cell (0, 0): a frame run from a blank state reads the ship's cell,
    // and position 0 lies before the first cell.
    game.galaxyX = game.galaxyY = kGalaxyOffset;
}

void discardQueuedEvents() {
    SDL_Event event;
    SDL_PumpEvents();
    // SDL_GETEVENT removes one event per call; an empty queue returns 0 and an error -1, and both
    // end the loop.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) == 1) {
    }
}

void initWindowsForTests() {
    game.screen = testScreen();
    game.fontSet = testFonts();
    initDebugConsole(&game.debugConsole, game.fontSet, game.screen, 0);
    initMessageLog(&game.messageLog, game.fontSet, game.screen);
    initGameWindow(&game.shipImages, game.fontSet, &game.playerShip);
    initStatusWindow(&game.shipImages, game.fontSet, &game.playerShip);
    initCommandWindow(game.fontSet);
    initStarmapWindow(game.fontSet);
    initCargoWindow(game.fontSet, &game.playerShip);
    initShipConfigWindow(game.fontSet);
}

void prepareGroundForTests(uint8_t height) {
    gameWindow = GameWindowState{};
    gameWindow.roverView = SDL_CreateRGBSurface(SDL_SWSURFACE, 300, 210, 32, 0, 0, 0, 0);
    gameWindow.roverViewClip = {10, 10, 280, 190};
    gameWindow.roverViewPos = {10, 310, 0, 0};
    memset(gameWindow.orbitTerrain.cells, height, sizeof gameWindow.orbitTerrain.cells);
    noteTerrainWritten();
    gameWindow.gameShip = &game.playerShip;
    game.playerShip.roverFree = 50;
    gameWindow.landingSiteX = 180;
    gameWindow.landingSiteY = 90;
    // Rover coordinates are ten times those of the site: 180 becomes 1800 and 90 becomes 900.
    gameWindow.roverX = 1800;
    gameWindow.roverY = 900;
}

ScratchDir::ScratchDir() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/deepsurvey-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
    // Leaves the folder before deleting it. The error_code overload keeps a failed removal from
    // throwing out of the destructor.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& contents) const {
    std::filesystem::path file = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete when write
    // returns.
    std::ofstream(file, std::ios::binary) << contents;
}

#if defined(__SANITIZE_ADDRESS__)
#define DEEPSURVEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DEEPSURVEY_ASAN 1
#endif
#endif
#ifdef DEEPSURVEY_ASAN
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC's AddressSanitizer has the call but ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

size_t heapInUse() {
#ifdef DEEPSURVEY_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}
