# The web build's own SDL_gfx, SDL_ttf and SDL_image: the sources, and a folder
# holding Debian's five public headers and nothing else, so that their
# `#include "SDL.h"` finds the SDL of the build rather than the desktop's.
set(WEB_SUBSET_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/gfx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ttf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image.cpp)
set(WEB_SUBSET_HEADERS SDL_gfxPrimitives.h SDL_rotozoom.h SDL_framerate.h SDL_ttf.h SDL_image.h)

function(web_subset_headers folder)
  foreach(header ${WEB_SUBSET_HEADERS})
    find_file(WEB_SUBSET_HEADER_${header} ${header} PATHS /usr/include/SDL NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(COPY ${WEB_SUBSET_HEADER_${header}} DESTINATION ${folder})
  endforeach()
endfunction()
