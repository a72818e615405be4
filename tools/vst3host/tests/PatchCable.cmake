# A patch cable played in the host: in the editor, a cable is dragged from an
# output jack (DRAG_PATCH) and its input's patch parameter must take the
# output's step (PATCHED_VALUE); dragging the cable's plugged end away
# (DRAG_UNPATCH) gives the input back its panel routing (PANEL_VALUE).
# Pictures: patch.png, patch-drag1.png (cable in), patch-drag2.png (cable out).
# Then the same parameter value, set in a render, must change the sound, and
# the patch must survive the plug-in's state saved and restored.
include(${CMAKE_CURRENT_LIST_DIR}/RenderLevels.cmake)
run_editor(--screenshot patch.png --drag ${DRAG_PATCH} --drag ${DRAG_UNPATCH})
set(flat "${editor_output}")
if(NOT flat MATCHES "Changed: ${PARAM_TITLE} [0-9.e-]+ -> ${PATCHED_VALUE} Drag from [0-9,]+ by [-0-9,]+: 1 parameter")
  message(FATAL_ERROR "the cable did not patch ${PARAM_TITLE} to ${PATCHED_VALUE}")
endif()
if(NOT flat MATCHES "Changed: ${PARAM_TITLE} ${PATCHED_VALUE} -> ${PANEL_VALUE} Drag from")
  message(FATAL_ERROR "removing the cable did not give ${PARAM_TITLE} back its panel routing")
endif()

render_levels(patch normalled)
render_levels(patch patched --param ${PARAM}=${PATCHED_VALUE} --save-state patch.state)
render_levels(patch restored --load-state patch.state)
if(levels_normalled STREQUAL levels_patched)
  message(FATAL_ERROR "the patched cable does not change the sound")
endif()
if(NOT levels_restored STREQUAL levels_patched)
  message(FATAL_ERROR "the patch did not survive the state saved and restored")
endif()
