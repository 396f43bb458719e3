# Every script in tests/scenarios/ is one test: the headless game plays it with seed 1 and must
# meet each of its expectations (exit status 0). A script's line "# options: ..." adds command-line
# options to its run (a test language: "# options: --lang de").
file(GLOB SCENARIO_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.script)
foreach(script ${SCENARIO_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  file(STRINGS ${script} directive REGEX "^# options:" LIMIT_COUNT 1)
  string(REGEX REPLACE "^# options:[ ]*" "" options "${directive}")
  separate_arguments(options)
  add_test(NAME scenario.${name}
           COMMAND cellforge --headless --seed 1 ${options} --script ${script})
  set_tests_properties(scenario.${name} PROPERTIES LABELS scenarios)
endforeach()
