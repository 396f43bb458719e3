# The balance report's judging of the curve's targets, on made-up campaigns (no game is played).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME balance.judging COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/balance/judging_test.py)
set_tests_properties(balance.judging PROPERTIES LABELS tools TIMEOUT 60)
# The tool driving the real game: campaigns that do not depend on how fast their lines are read,
# and the limit of a try.
add_test(NAME balance.campaign
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/balance/campaign_test.py
                 $<TARGET_FILE:cellforge>)
set_tests_properties(balance.campaign PROPERTIES LABELS tools TIMEOUT 300)
