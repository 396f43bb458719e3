# The long forms of tests whose plain run is a shortened one, on the label `long`: the presets'
# test runs leave them out, `make test-long` runs them.
if(TARGET tests_randominput)
  add_test(NAME randominput.long COMMAND tests_randominput)
  set_tests_properties(randominput.long PROPERTIES LABELS long TIMEOUT 3600
    ENVIRONMENT CELLFORGE_RANDOM_FRAMES=100000)
endif()
