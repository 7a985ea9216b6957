// The least a frame of the game can cost in a real window: a program that opens
// the game's 800 x 600 x 32 window, paces itself to 30 frames a second with the
// same SDL_gfx limiter, reads its events and presents the whole screen every
// frame, and does nothing else. benchmarks/real_frames.py times it and the X
// server beside it, and states every mode of the game as a multiple of it.
// Given a rectangle, it presents only that each frame: the view floor of a mode
// whose whole view changes every frame (the flight view, the rover's view).
//
//     present_floor [SECONDS [X Y WIDTH HEIGHT]]    (SECONDS 0: until closed)
#include <SDL.h>
#include <SDL_framerate.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? atof(argv[1]) : 0;
    // The rectangle presented each frame; 0 x 0 is the whole screen to SDL_UpdateRect.
    Sint32 x = 0, y = 0;
    Uint32 width = 0, height = 0;
    if (argc > 5) {
        x = atoi(argv[2]);
        y = atoi(argv[3]);
        width = static_cast<Uint32>(atoi(argv[4]));
        height = static_cast<Uint32>(atoi(argv[5]));
    }
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
        return 1;
    }
    atexit(SDL_Quit);
    SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, 0);
    if (!screen) {
        fprintf(stderr, "Couldn't set the video mode: %s\n", SDL_GetError());
        return 1;
    }
    SDL_WM_SetCaption("Present floor", "Present floor");
    // Something other than black, so that no step can pass for a no-op.
    for (int y = 0; y < screen->h; y++) {
        SDL_Rect row = {0, static_cast<Sint16>(y), static_cast<Uint16>(screen->w), 1};
        SDL_FillRect(screen, &row, SDL_MapRGB(screen->format, y % 256, 64, 255 - y % 256));
    }
    FPSmanager limiter;
    SDL_initFramerate(&limiter);
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return 0;
        }
        SDL_UpdateRect(screen, x, y, width, height);
        if (seconds > 0 && SDL_GetTicks() - start >= seconds * 1000) return 0;
        SDL_framerateDelay(&limiter);
    }
}
