# The window's smoke test: the real executable opens a window on SDL's offscreen driver (no X
# server needed; Mesa's software GL), plays 120 frames and saves a screenshot that the checker
# then inspects. GL errors make a debug build's run fail, and under the sanitizer build the run
# checks for leaks too (the window keeps the GL driver loaded to the end so its memory is not
# mistaken for a leak).
add_executable(window_smoke tests/window_smoke.cpp)
target_link_libraries(window_smoke PRIVATE PkgConfig::STB)
target_compile_definitions(window_smoke PRIVATE CELLFORGE_BINARY="$<TARGET_FILE:cellforge>")
add_dependencies(window_smoke cellforge)
add_test(NAME window_smoke COMMAND window_smoke ${CMAKE_CURRENT_BINARY_DIR}/window_smoke)
set_tests_properties(window_smoke PROPERTIES LABELS "window" TIMEOUT 240 ENVIRONMENT
  "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1")

# The renderer's own tests and benchmark link the window library; the simulation's never do.
if(TARGET tests_render)
  target_link_libraries(tests_render PRIVATE cellforge_window)
endif()
if(TARGET render_bench)
  target_link_libraries(render_bench PRIVATE cellforge_window)
endif()
if(TARGET tests_window)
  target_link_libraries(tests_window PRIVATE cellforge_window)
endif()

# The window resized under a real X server (Xvfb), the mouse drawing in it.
find_program(XVFB_RUN xvfb-run)
if(TARGET tests_window AND XVFB_RUN)
  add_test(NAME window.resized COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24"
           $<TARGET_FILE:tests_window> --gtest_filter=ResizedWindow.*)
  set_tests_properties(window.resized PROPERTIES LABELS "window" TIMEOUT 120 ENVIRONMENT
    "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/window/x11-leaks.supp")
endif()
