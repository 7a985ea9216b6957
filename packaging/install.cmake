# Where an installed Deep Survey lives, and the Debian package made from it.
# Every folder is a cache variable relative to the prefix, in the GNUInstallDirs
# style, so that a packager sets them and patches nothing:
#   DEEPSURVEY_INSTALL_LAUNCHERDIR  the launcher, started from anywhere    bin
#   DEEPSURVEY_INSTALL_GAMEDIR      the game binary                        lib/deepsurvey
#   DEEPSURVEY_INSTALL_DATADIR      the data folder, the working directory share/deepsurvey
#   DEEPSURVEY_INSTALL_DOCDIR       the licence, the copyright and changes share/doc/deepsurvey
#   DEEPSURVEY_INSTALL_APPLICATIONSDIR, _ICONSDIR, _MANDIR, _METAINFODIR: the menu entry,
#     the hicolor icons (drawn by tools/draw_icon.cpp), man6 and the AppStream data.
# With DEEPSURVEY_DEBIAN_PACKAGE=ON, for the .deb, the first three default to Debian's
# games layout (games, lib/games/deepsurvey, share/games/deepsurvey), and the Debian
# copyright file, change log and lintian overrides take the place of LICENSE.
# The launcher finds the binary and the data from its own place, so any prefix works.
include(GNUInstallDirs)

option(DEEPSURVEY_DEBIAN_PACKAGE "Install as the Debian package has it, in Debian's games layout" OFF)
if(DEEPSURVEY_DEBIAN_PACKAGE)
  set(launcher_default games)
  set(game_default lib/games/deepsurvey)
  set(data_default share/games/deepsurvey)
else()
  set(launcher_default ${CMAKE_INSTALL_BINDIR})
  set(game_default lib/deepsurvey)
  set(data_default ${CMAKE_INSTALL_DATAROOTDIR}/deepsurvey)
endif()
set(DEEPSURVEY_INSTALL_LAUNCHERDIR ${launcher_default} CACHE STRING "Folder of the launcher, under the prefix")
set(DEEPSURVEY_INSTALL_GAMEDIR ${game_default} CACHE STRING "Folder of the game binary, under the prefix")
set(DEEPSURVEY_INSTALL_DATADIR ${data_default} CACHE STRING "Data folder, the game's working directory, under the prefix")
set(DEEPSURVEY_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/deepsurvey CACHE STRING
  "Folder of the licence (or the Debian copyright file and change log), under the prefix")
set(DEEPSURVEY_INSTALL_APPLICATIONSDIR ${CMAKE_INSTALL_DATAROOTDIR}/applications CACHE STRING
  "Folder of the desktop entry, under the prefix")
set(DEEPSURVEY_INSTALL_ICONSDIR ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor CACHE STRING
  "Icon theme folder that gets <size>x<size>/apps/deepsurvey.png, under the prefix")
set(DEEPSURVEY_INSTALL_MANDIR ${CMAKE_INSTALL_MANDIR}/man6 CACHE STRING "Folder of the manual page, under the prefix")
set(DEEPSURVEY_INSTALL_METAINFODIR ${CMAKE_INSTALL_DATAROOTDIR}/metainfo CACHE STRING
  "Folder of the AppStream metainfo, under the prefix")
set(DEEPSURVEY_MAINTAINER "Deep Survey developers <deepsurvey@packages.example.org>" CACHE STRING
  "Maintainer of the Debian package and signer of its change log: name <address>")
# The game's web home and its full-size screenshots as the software centres fetch
# them; none is published yet, so the defaults name the reserved example domain.
set(DEEPSURVEY_HOMEPAGE_URL "https://deepsurvey.example.org" CACHE STRING
  "The game's web home, for the AppStream data")
set(DEEPSURVEY_SCREENSHOT_URL "https://deepsurvey.example.org/screenshots" CACHE STRING
  "Web folder that serves the 800 x 600 screenshots named in the AppStream data")
set(DEEPSURVEY_ICON_SIZES 32 48 64 128 256)
set(DEEPSURVEY_RELEASE_DATE 2026-12-18)               # of this version, for the change log and AppStream
set(DEEPSURVEY_RELEASE_TIME "Fri, 18 Dec 2026 12:00:00 +0000")

# The launcher's way from its own folder back to the prefix: one ".." a level.
string(REGEX REPLACE "[^/]+" ".." DEEPSURVEY_LAUNCHER_TO_PREFIX "${DEEPSURVEY_INSTALL_LAUNCHERDIR}")
configure_file(packaging/deepsurvey.in ${CMAKE_BINARY_DIR}/packaging/deepsurvey @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
configure_file(packaging/deepsurvey.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/deepsurvey.metainfo.xml @ONLY)
configure_file(packaging/changelog.Debian.in ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
configure_file(packaging/deepsurvey.6 ${CMAKE_BINARY_DIR}/packaging/deepsurvey.6 @ONLY)

# Compressed as Debian wants them: the greatest compression, no name or time in the header.
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(page deepsurvey.6 changelog.Debian)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${page}.gz
    COMMAND ${GZIP} -9nf -k ${CMAKE_BINARY_DIR}/packaging/${page}
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/${page}
    COMMENT "Compressing ${page}")
  list(APPEND compressed ${CMAKE_BINARY_DIR}/packaging/${page}.gz)
endforeach()
add_custom_target(deepsurvey_compressed_docs ALL DEPENDS ${compressed})
add_dependencies(deepsurvey deepsurvey_compressed_docs)

install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/deepsurvey DESTINATION ${DEEPSURVEY_INSTALL_LAUNCHERDIR})
install(TARGETS deepsurvey RUNTIME DESTINATION ${DEEPSURVEY_INSTALL_GAMEDIR})
if(DEEPSURVEY_DEBIAN_PACKAGE)
  # Stripped as Debian strips: the compilers' version notes go as well.
  install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${DEEPSURVEY_INSTALL_GAMEDIR}/deepsurvey\" COMMAND_ERROR_IS_FATAL ANY)")
endif()
install(DIRECTORY data/ DESTINATION ${DEEPSURVEY_INSTALL_DATADIR})
install(FILES packaging/deepsurvey.desktop DESTINATION ${DEEPSURVEY_INSTALL_APPLICATIONSDIR})
foreach(size ${DEEPSURVEY_ICON_SIZES})
  install(FILES packaging/icons/deepsurvey-${size}.png
    DESTINATION ${DEEPSURVEY_INSTALL_ICONSDIR}/${size}x${size}/apps RENAME deepsurvey.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/deepsurvey.6.gz DESTINATION ${DEEPSURVEY_INSTALL_MANDIR})
install(FILES ${CMAKE_BINARY_DIR}/packaging/deepsurvey.metainfo.xml DESTINATION ${DEEPSURVEY_INSTALL_METAINFODIR}
  RENAME org.example.deepsurvey.metainfo.xml)
if(DEEPSURVEY_DEBIAN_PACKAGE)
  install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
    DESTINATION ${DEEPSURVEY_INSTALL_DOCDIR})
  install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
    RENAME deepsurvey)
else()
  install(FILES LICENSE DESTINATION ${DEEPSURVEY_INSTALL_DOCDIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME deepsurvey)
set(CPACK_PACKAGE_VENDOR "Deep Survey")
set(CPACK_PACKAGE_CONTACT "${DEEPSURVEY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DEEPSURVEY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D space exploration game")
# CPack puts each line under the summary as it stands, so the text is wrapped here under 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Fly a starship across a galaxy of 500 x 500 cells, enter star systems,
orbit planets and scan them for minerals, land a rover that drives over
the generated terrain and collects the deposits, and manage the cargo
holds, all through the crew stations' menus of one 800 x 600 window.")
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
