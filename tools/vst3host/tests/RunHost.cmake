# Runs tarvex-host with ARGS (separated by "|") in WORK_DIR and checks its exit code and that
# its output (stdout and stderr) matches the regular expression EXPECTED_OUTPUT. With
# QUIET_STDERR set, anything on the error output fails the test.
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${HOST} ${args}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
string(REPLACE "\n" " " flat "${all}")
if(NOT code STREQUAL EXPECTED_CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED_CODE}\n${all}")
endif()
if(NOT flat MATCHES "${EXPECTED_OUTPUT}")
  message(FATAL_ERROR "output does not match '${EXPECTED_OUTPUT}':\n${all}")
endif()
# A debug build of JUCE announces its version on the error output (once for
# the host, once for the plug-in): that banner is JUCE's, not ours.
string(REGEX REPLACE "JUCE v[0-9.]+\n" "" own_err "${err}")
if(QUIET_STDERR AND NOT own_err STREQUAL "")
  message(FATAL_ERROR "the error output is not empty:\n${err}")
endif()
message(STATUS "${all}")
