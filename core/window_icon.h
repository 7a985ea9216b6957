// The game's icon in the window manager's title bar and task bar.
#pragma once

// Called by start-up after SDL_Init and before the video mode is set, which is
// when SDL hands an icon to the window manager. A video driver without icons
// (the tests' dummy driver) ignores it.
void setWindowIcon();
