# libFuzzer targets, one per fuzz/<name>.cpp, as fuzz_<name>. They are not GoogleTest suites, so
# they live outside tests/; `make test-fuzz` runs each for a short time over a copy of its seed
# corpus in fuzz/corpus/<name>/. Clang only: GCC has no libFuzzer.
if(CELLFORGE_FUZZ)
  # PUBLIC, so the runner and the targets themselves are instrumented alike; a finding in the
  # simulation stops the run at the faulty access instead of somewhere later.
  target_compile_options(cellforge_sim PUBLIC -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(cellforge_sim PUBLIC -fsanitize=address,undefined)
endif()

# What the targets share beside the game: fuzz/support/.
file(GLOB FUZZ_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/support/*.cpp)
add_library(cellforge_fuzz_support STATIC ${FUZZ_SUPPORT_SOURCES})
target_include_directories(cellforge_fuzz_support PUBLIC ${CMAKE_SOURCE_DIR}/fuzz)
target_link_libraries(cellforge_fuzz_support PUBLIC cellforge_runner)
# Still under the sanitizers, but out of the coverage: paths through the harness's own helpers are
# nothing new in the game.
set_source_files_properties(${FUZZ_SUPPORT_SOURCES} PROPERTIES COMPILE_OPTIONS
  -fno-sanitize=fuzzer-no-link)

file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
foreach(src ${FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(fuzz_${name} ${src})
  target_link_libraries(fuzz_${name} PRIVATE cellforge_fuzz_support)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endforeach()
