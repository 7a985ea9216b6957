# Where an installed Deep Survey lives, and the Debian package made from it:
#   bin/deepsurvey                        the launcher, started from anywhere
#   lib/deepsurvey/deepsurvey             the game binary
#   share/deepsurvey/                     the data folder, the game's working directory
#   share/applications/deepsurvey.desktop the menu entry
#   share/icons/hicolor/<size>/apps/      the icon, drawn by tools/draw_icon.cpp
# The launcher finds the other two from its own place, so any prefix works.
set(DEEPSURVEY_GAME_DIR lib/deepsurvey)
set(DEEPSURVEY_DATA_DIR share/deepsurvey)
set(DEEPSURVEY_ICON_SIZES 32 48 64 128 256)

configure_file(packaging/deepsurvey.in ${CMAKE_BINARY_DIR}/launcher/deepsurvey @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/deepsurvey DESTINATION bin)
install(TARGETS deepsurvey RUNTIME DESTINATION ${DEEPSURVEY_GAME_DIR})
install(DIRECTORY data/ DESTINATION ${DEEPSURVEY_DATA_DIR})
install(FILES packaging/deepsurvey.desktop DESTINATION share/applications)
foreach(size ${DEEPSURVEY_ICON_SIZES})
  install(FILES packaging/icons/deepsurvey-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME deepsurvey.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME deepsurvey)
set(CPACK_PACKAGE_VENDOR "Deep Survey")
set(CPACK_PACKAGE_CONTACT "Deep Survey developers <deepsurvey@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D space exploration game")
set(CPACK_PACKAGE_DESCRIPTION "Fly a starship across a galaxy of star systems, orbit and scan \
planets, land a rover that collects minerals, and manage the cargo holds, all through the \
crew stations' menus of one 800 x 600 window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The SDL2-backed compatibility library runs the game unchanged, so it stands in
# for the classic SDL 1.2 library. Written out: dpkg-shlibdeps would name the
# classic library alone. The versions are what it finds for a Debian 12 build.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl1.2debian (>= 1.2.15) | libsdl1.2-compat, libsdl-image1.2 (>= 1.2.10), libsdl-ttf2.0-0, \
libsdl-gfx1.2-5 (>= 2.0.25), libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 5.2)")
include(CPack)
