# The browser build played in headless Chromium with touch emulation (label `web`). Registered
# only where the browser toolchain is installed (`make test-web` installs it and builds the page);
# without a page in build/web the test reports itself skipped.
if(NOT EMSCRIPTEN)
  find_program(NODE_EXECUTABLE node)
  find_program(CHROMIUM_EXECUTABLE chromium)
  find_program(EMCC_EXECUTABLE emcc)
  if(NODE_EXECUTABLE AND CHROMIUM_EXECUTABLE AND EMCC_EXECUTABLE
     AND EXISTS ${CMAKE_SOURCE_DIR}/tests/web/node_modules/puppeteer-core)
    add_test(NAME web.browser
             COMMAND ${NODE_EXECUTABLE} --test ${CMAKE_SOURCE_DIR}/tests/web/page.test.js
                     ${CMAKE_SOURCE_DIR}/tests/web/same-seed.test.js
                     ${CMAKE_SOURCE_DIR}/tests/web/tabs.test.js
                     ${CMAKE_SOURCE_DIR}/tests/web/node-build.test.js)
    set_tests_properties(web.browser PROPERTIES LABELS web TIMEOUT 600
      SKIP_REGULAR_EXPRESSION "no web build in"
      ENVIRONMENT "CELLFORGE_NATIVE=$<TARGET_FILE:cellforge>;CHROMIUM=${CHROMIUM_EXECUTABLE};CELLFORGE_WEB_DIR=${CMAKE_SOURCE_DIR}/build/web;CELLFORGE_WEB_TEST_OUT=${CMAKE_SOURCE_DIR}/build/web-test")
  endif()
endif()
