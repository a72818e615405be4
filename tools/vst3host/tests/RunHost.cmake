# Runs tarvex-host with ARGS (separated by "|") in WORK_DIR and checks its exit code and that
# its output (stdout and stderr) matches the regular expression EXPECTED_OUTPUT.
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
message(STATUS "${all}")
