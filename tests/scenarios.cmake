# Every script in tests/scenarios/ is one test: the headless game plays it with seed 1 and must
# meet each of its expectations (exit status 0).
file(GLOB SCENARIO_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.script)
foreach(script ${SCENARIO_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME scenario.${name}
           COMMAND cellforge --headless --seed 1 --script ${script})
  set_tests_properties(scenario.${name} PROPERTIES LABELS scenarios)
endforeach()
