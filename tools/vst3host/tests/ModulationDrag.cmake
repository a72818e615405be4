# A modulation source dragged onto a destination in the host's editor window,
# heard: the drop (DRAG) of a source button onto a destination knob patches a
# cable of the destination (CABLE_TITLE) to the source (CABLE_VALUE) and opens
# that input's amount (AMOUNT_TITLE) from 0, and nothing else; a second, short
# drag (AWAY) changes nothing. The state the drop left is saved, and a note
# played from it must sound different from the same note played from a fresh
# instance. Pictures: modulation.png (before), modulation-drag1.png (after the
# drop) and modulation-drag2.png (after the second move).
include(${CMAKE_CURRENT_LIST_DIR}/RenderLevels.cmake)
run_editor(--screenshot modulation.png --drop ${DRAG} --drag ${AWAY} --save-state modulation.state)
set(flat "${editor_output}")
string(REPLACE "." "\\." cable_value "${CABLE_VALUE}")
if(NOT flat MATCHES "Changed: ${CABLE_TITLE} [0-9.]+ -> ${cable_value}")
  message(FATAL_ERROR "the drop did not patch ${CABLE_TITLE} to ${CABLE_VALUE}")
endif()
if(NOT flat MATCHES "Changed: ${AMOUNT_TITLE} 0 -> 0\\.[0-9]+")
  message(FATAL_ERROR "the drop did not open ${AMOUNT_TITLE}")
endif()
if(NOT flat MATCHES "Drop from [0-9,]+ by [-0-9,]+: 2 parameter\\(s\\) changed")
  message(FATAL_ERROR "the drop changed more than the cable and its amount")
endif()
if(NOT flat MATCHES "Drag from [0-9,]+ by [-0-9,]+: 0 parameter\\(s\\) changed")
  message(FATAL_ERROR "the second drag changed a parameter")
endif()

render_levels(modulation fresh)
render_levels(modulation assigned --load-state modulation.state)
if(levels_fresh STREQUAL levels_assigned)
  message(FATAL_ERROR "the assigned modulation does not change the sound")
endif()
