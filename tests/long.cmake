# The long forms of tests whose plain run is a shortened one, on the label `long`: the presets'
# test runs leave them out, `make test-long` runs them.
if(TARGET tests_randominput)
  add_test(NAME randominput.long COMMAND tests_randominput)
  set_tests_properties(randominput.long PROPERTIES LABELS long TIMEOUT 3600
    ENVIRONMENT CELLFORGE_RANDOM_FRAMES=100000)
endif()
# Two hours of game time at the fastest speed on each of seeds 1 to 3, played by the bot; the
# plain run plays five minutes on seed 1.
if(TARGET tests_soak)
  foreach(seed 1 2 3)
    math(EXPR index "${seed} - 1")
    add_test(NAME soak.long.seed${seed}
             COMMAND tests_soak --gtest_filter=Seeds/LongSoak.*/${index})
    set_tests_properties(soak.long.seed${seed} PROPERTIES LABELS "long;soak" TIMEOUT 3600
      ENVIRONMENT CELLFORGE_SOAK=1)
  endforeach()
endif()
# The game killed after each of its first 2,000 acknowledged writes; the plain run kills it 40 times.
if(TARGET tests_store)
  add_test(NAME killtest.long COMMAND tests_store --gtest_filter=KillTest.*)
  set_tests_properties(killtest.long PROPERTIES LABELS long TIMEOUT 3600
    ENVIRONMENT CELLFORGE_KILLS=2000)
endif()
# The difficulty curve as players meet it: both bots play seeds 1-3 over every index and must meet
# the curve's targets, so a content change that breaks the curve fails here.
add_test(NAME balance.curve
         COMMAND ${CMAKE_SOURCE_DIR}/tools/balance ${CMAKE_BINARY_DIR}/balance-check
                 --binary $<TARGET_FILE:cellforge> --seeds 1-3 --check)
set_tests_properties(balance.curve PROPERTIES LABELS long TIMEOUT 3600)
# A steady fight against 2,000 enemies allocates nothing; the plain run stops at 1,000.
if(TARGET tests_crowd)
  add_test(NAME crowd.long COMMAND tests_crowd --gtest_filter=CrowdLong.*)
  set_tests_properties(crowd.long PROPERTIES LABELS long TIMEOUT 3600
    ENVIRONMENT CELLFORGE_LONG_CROWD=1)
endif()
