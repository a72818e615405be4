# A knob turned in the host's editor window, heard: the drag (DRAG) must change
# the knob's parameter (PARAM_TITLE) and nothing else, the state the drag left
# is saved, and a note played from that state must sound different from the
# same note played from a fresh instance. Picture: knob.png.
include(${CMAKE_CURRENT_LIST_DIR}/RenderLevels.cmake)
run_editor(--screenshot knob.png --drag ${DRAG} --save-state knob.state)
set(flat "${editor_output}")
if(NOT flat MATCHES "Changed: ${PARAM_TITLE} [0-9.e-]+ -> [0-9.e-]+ Drag from [0-9,]+ by [-0-9,]+: 1 parameter")
  message(FATAL_ERROR "the drag did not turn ${PARAM_TITLE} (and only it)")
endif()
if(NOT flat MATCHES "Saved state: ")
  message(FATAL_ERROR "the state after the drag was not saved")
endif()

render_levels(knob fresh)
render_levels(knob turned --load-state knob.state)
if(levels_fresh STREQUAL levels_turned)
  message(FATAL_ERROR "the turned knob does not change the sound")
endif()
