# A knob turned in the host's editor window, heard: the drag (DRAG) must change
# the knob's parameter (PARAM_TITLE) and nothing else, the state the drag left
# is saved, and a note played from that state must sound different from the
# same note played from a fresh instance. Picture: knob.png.
execute_process(COMMAND ${HOST} --editor ${BUNDLE} --screenshot knob.png --drag ${DRAG} --save-state knob.state
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message(STATUS "${out}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the editor run failed (${code})")
endif()
string(REPLACE "\n" " " flat "${out}")
if(NOT flat MATCHES "Changed: ${PARAM_TITLE} [0-9.e-]+ -> [0-9.e-]+ Drag from [0-9,]+ by [-0-9,]+: 1 parameter")
  message(FATAL_ERROR "the drag did not turn ${PARAM_TITLE} (and only it)")
endif()
if(NOT flat MATCHES "Saved state: ")
  message(FATAL_ERROR "the state after the drag was not saved")
endif()

foreach(run fresh turned)
  set(extra)
  if(run STREQUAL turned)
    set(extra --load-state knob.state)
  endif()
  execute_process(COMMAND ${HOST} ${BUNDLE} --out knob-${run}.wav --notes 48:0:1 ${extra}
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE render_${run})
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${run} render failed:\n${render_${run}}")
  endif()
  string(REGEX MATCH "RMS: [0-9.e-]+" rms_${run} "${render_${run}}")
  string(REGEX MATCH "Pitch: [0-9.e-]+" pitch_${run} "${render_${run}}")
  message(STATUS "${run}: ${rms_${run}} ${pitch_${run}}")
endforeach()
if("${rms_fresh}" STREQUAL "")
  message(FATAL_ERROR "the render printed no level")
endif()
if("${rms_fresh} ${pitch_fresh}" STREQUAL "${rms_turned} ${pitch_turned}")
  message(FATAL_ERROR "the turned knob does not change the sound")
endif()
