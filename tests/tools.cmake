# The balance report's judging of the curve's targets, on made-up campaigns (no game is played).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME balance.judging COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/balance/judging_test.py)
set_tests_properties(balance.judging PROPERTIES LABELS tools TIMEOUT 60)
