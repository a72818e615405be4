# run_editor([host arguments...]): opens BUNDLE's editor in the host with the
# arguments given (screenshots, drags, state files), fails the test when the
# host fails, and sets editor_output to what it printed, on one line.
function(run_editor)
  execute_process(COMMAND ${HOST} --editor ${BUNDLE} ${ARGN}
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  message(STATUS "${out}${err}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the editor run failed (${code})")
  endif()
  string(REPLACE "\n" " " flat "${out}")
  set(editor_output "${flat}" PARENT_SCOPE)
endfunction()

# render_levels(PREFIX RUN [host arguments...]): plays a low note through the
# host into PREFIX-RUN.wav (the extra arguments load or change the state) and
# sets levels_RUN to the render's "RMS: ... Pitch: ..." figures. Uses HOST,
# BUNDLE and WORK_DIR.
function(render_levels prefix run)
  execute_process(COMMAND ${HOST} ${BUNDLE} --out ${prefix}-${run}.wav --notes 48:0:1 ${ARGN}
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE render)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${run} render failed:\n${render}")
  endif()
  string(REGEX MATCH "RMS: [0-9.e-]+" rms "${render}")
  string(REGEX MATCH "Pitch: [0-9.e-]+" pitch "${render}")
  if(rms STREQUAL "")
    message(FATAL_ERROR "the ${run} render printed no level:\n${render}")
  endif()
  message(STATUS "${run}: ${rms} ${pitch}")
  set(levels_${run} "${rms} ${pitch}" PARENT_SCOPE)
endfunction()
