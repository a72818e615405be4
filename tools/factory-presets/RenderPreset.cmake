# Plays factory preset INDEX of TABLE through tarvex-host and checks that it
# sounds: the host succeeds, and the peak level is audible and below clipping.
execute_process(COMMAND ${GENERATOR} host-args ${TABLE} ${DESCRIPTION} ${INDEX}
  RESULT_VARIABLE code OUTPUT_VARIABLE lines ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "generator failed: ${err}")
endif()
string(REGEX REPLACE "\n$" "" lines "${lines}")
string(REPLACE ";" "\\;" lines "${lines}")
string(REPLACE "\n" ";" args "${lines}")
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${HOST} ${BUNDLE} --out ${WORK_DIR}/preset_${INDEX}.wav --tail 1 ${args}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "tarvex-host failed (${code}): ${out}${err}")
endif()
if(NOT out MATCHES "Peak: ([0-9.e+-]+)")
  message(FATAL_ERROR "no peak level in the host's output: ${out}")
endif()
set(peak ${CMAKE_MATCH_1})
if(peak LESS 0.005 OR peak GREATER 1.0)
  message(FATAL_ERROR "preset ${INDEX} peak ${peak} is silent or clipping:\n${out}")
endif()
message(STATUS "${out}")
