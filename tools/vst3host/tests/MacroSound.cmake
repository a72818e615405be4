# A macro knob turned in the host's editor window, heard: the drag (DRAG) must
# change the macro (MACRO_TITLE) and, as far as the host can tell, nothing
# else (the macro's targets follow inside the plug-in without host gestures,
# so that automation of the macro is not recorded twice), the state the drag
# left is saved, and a note played from that state must sound different from
# the same note played from a fresh instance. Picture: macro.png.
include(${CMAKE_CURRENT_LIST_DIR}/RenderLevels.cmake)
run_editor(--screenshot macro.png --drag ${DRAG} --save-state macro.state)
set(flat "${editor_output}")
if(NOT flat MATCHES "Changed: ${MACRO_TITLE} 0 -> [0-9.e-]+ Drag from [0-9,]+ by [-0-9,]+: 1 parameter")
  message(FATAL_ERROR "the drag did not turn ${MACRO_TITLE} up from rest (and only it)")
endif()
if(NOT flat MATCHES "Saved state: ")
  message(FATAL_ERROR "the state after the drag was not saved")
endif()

render_levels(macro fresh)
render_levels(macro turned --load-state macro.state)
if(levels_fresh STREQUAL levels_turned)
  message(FATAL_ERROR "the turned macro does not change the sound")
endif()
