#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/game_state.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    makeGameState();
    testing::InitGoogleTest(&argc, argv);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    int result = RUN_ALL_TESTS();
    SDL_Quit();
    return result;
}
