# The differential test of the web build's subset: the subset is built as a
# module of its own and loaded apart, so that the test binary holds it and
# Debian's real libraries side by side. -Bsymbolic keeps the subset's calls
# among its own functions inside it.
include(${CMAKE_CURRENT_LIST_DIR}/../subset.cmake)
pkg_check_modules(WEB_SUBSET_DEPS REQUIRED IMPORTED_TARGET sdl freetype2)
add_library(web_subset MODULE ${WEB_SUBSET_SOURCES})
target_link_libraries(web_subset PRIVATE PkgConfig::WEB_SUBSET_DEPS)
target_link_options(web_subset PRIVATE LINKER:-Bsymbolic)
# Optimised, the tens of thousands of calls take seconds in the sanitizer build.
target_compile_options(web_subset PRIVATE -O2)

add_executable(web_subset_tests ${CMAKE_CURRENT_LIST_DIR}/subset_test.cpp)
target_link_libraries(web_subset_tests PRIVATE PkgConfig::SDL GTest::gtest_main ${CMAKE_DL_LIBS})
target_compile_options(web_subset_tests PRIVATE -O2)
target_compile_definitions(web_subset_tests PRIVATE
  WEB_SUBSET_LIBRARY="$<TARGET_FILE:web_subset>"
  WEB_SUBSET_DATA="${CMAKE_SOURCE_DIR}")
add_dependencies(web_subset_tests web_subset)
gtest_discover_tests(web_subset_tests
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy"
  DISCOVERY_TIMEOUT 60)
