// The game must see SDL 1.2's own headers. Emscripten's sysroot has an SDL.h of
// its own whose surfaces are laid out otherwise: compiled against it, every
// drawing call would write where SDL 1.2 keeps something else.
#include <SDL.h>

#include <cstddef>

static_assert(SDL_MAJOR_VERSION == 1 && SDL_MINOR_VERSION == 2, "the page is built on SDL 1.2");
static_assert(sizeof(SDL_Surface::pitch) == 2 && offsetof(SDL_Surface, clip_rect) == 32,
              "SDL.h is not SDL 1.2's: put its include folder first");
