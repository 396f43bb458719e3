# The long forms of tests whose plain run is a shortened one, on the label `long`: the presets'
# test runs leave them out, `make test-long` runs them.
if(TARGET tests_randominput)
  add_test(NAME randominput.long COMMAND tests_randominput)
  set_tests_properties(randominput.long PROPERTIES LABELS long TIMEOUT 3600
    ENVIRONMENT CELLFORGE_RANDOM_FRAMES=100000)
endif()
# An hour of game time at the fastest speed, played by the bot; the plain run plays five minutes.
if(TARGET tests_soak)
  add_test(NAME soak.hour COMMAND tests_soak --gtest_filter=Soak.AnHour*)
  set_tests_properties(soak.hour PROPERTIES LABELS "long;soak" TIMEOUT 3600
    ENVIRONMENT CELLFORGE_SOAK=1)
endif()
