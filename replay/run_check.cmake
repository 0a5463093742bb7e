# Runs "drovana-replay --check" on one example directory (read only) and
# compares its output with expected-check.txt byte for byte; the exit status
# must be 0 when that file is empty and 1 otherwise.
execute_process(COMMAND ${REPLAY} --check ${EXAMPLE}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
file(READ ${EXAMPLE}/expected-check.txt expected)
if(expected STREQUAL "")
  set(expectedResult 0)
else()
  set(expectedResult 1)
endif()
if(NOT output STREQUAL expected OR NOT errors STREQUAL "" OR NOT result EQUAL expectedResult)
  message(FATAL_ERROR "drovana-replay --check ${EXAMPLE}: exit status ${result} (expected ${expectedResult})\n"
                      "output:\n${output}\nexpected (${EXAMPLE}/expected-check.txt):\n${expected}\nerrors: ${errors}")
endif()
