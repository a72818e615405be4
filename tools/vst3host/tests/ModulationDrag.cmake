# A modulation source dragged onto a destination in the host's editor window,
# heard: the drag (DRAG) from a source button onto a destination knob must
# take the pair's amount (PARAM_TITLE) from neutral, the state the drag left
# is saved, and a note played from that state must sound different from the
# same note played from a fresh instance. Pictures: modulation.png (before),
# modulation-drag1.png (after the drop) and modulation-drag2.png (the pop-up
# closed again by the second move).
include(${CMAKE_CURRENT_LIST_DIR}/RenderLevels.cmake)
run_editor(--screenshot modulation.png --drop ${DRAG} --drag ${AWAY} --save-state modulation.state)
set(flat "${editor_output}")
if(NOT flat MATCHES "Changed: ${PARAM_TITLE} 0.5 -> 0.[0-9]+ Drop from [0-9,]+ by [-0-9,]+: 1 parameter")
  message(FATAL_ERROR "the drop did not assign ${PARAM_TITLE} (and only it)")
endif()

render_levels(modulation fresh)
render_levels(modulation assigned --load-state modulation.state)
if(levels_fresh STREQUAL levels_assigned)
  message(FATAL_ERROR "the assigned modulation does not change the sound")
endif()
