# The game as a web page, in Debian's headless Chromium: the page is built into
# build-web/ first (the wasm SDL 1.2 and FreeType are kept there between runs),
# then the golden journey compiled to WebAssembly must give the recorded hashes,
# and the page must show the desktop's screens and answer keys and clicks as it.
# tests/web/setup.sh installs what they need; ./check runs it before ctest.
set(WEB_BUILD ${CMAKE_SOURCE_DIR}/build-web)
set(WEB_ENVIRONMENT "NODE_PATH=${WEB_BUILD}/node/node_modules;PYTHONDONTWRITEBYTECODE=1")
add_test(NAME web.build COMMAND ${CMAKE_SOURCE_DIR}/web --build-only --tests)
set_tests_properties(web.build PROPERTIES FIXTURES_SETUP web_page TIMEOUT 1800)
find_program(NODE node)
add_test(NAME web.golden_journey COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tests/web/golden_test.js ${WEB_BUILD}/test-site)
set_tests_properties(web.golden_journey PROPERTIES FIXTURES_REQUIRED web_page ENVIRONMENT "${WEB_ENVIRONMENT}"
  TIMEOUT 900)
add_test(NAME web.page COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tests/web/page_test.py)
set_tests_properties(web.page PROPERTIES FIXTURES_REQUIRED web_page TIMEOUT 600
  ENVIRONMENT "${WEB_ENVIRONMENT};DEEPSURVEY_BINARY=$<TARGET_FILE:deepsurvey>;DEEPSURVEY_WEB_SITE=${WEB_BUILD}/site;DEEPSURVEY_TEST_OUTPUT=${CMAKE_BINARY_DIR}/screenshots")
