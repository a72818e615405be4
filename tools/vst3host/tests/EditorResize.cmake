# The host resizes the editor: tarvex-host opens the editor (at the largest
# zoom step that fits the SCREEN_W x SCREEN_H screen, from the GUI description
# GUI), then resizes its window to a size 9 pixels wider than the next step
# and as high as the screen allows. The editor must take that step's width,
# and the panel must be drawn over the whole new width: the strip the first
# size did not cover shows the panel's widgets, not an empty background.
find_program(CONVERT convert REQUIRED)
file(READ ${GUI} description)
string(REGEX MATCHALL "<resolution name=\"[0-9]+%\" w=\"[0-9]+\" h=\"[0-9]+\"" steps "${description}")
set(opening "")
set(next "")
foreach(step IN LISTS steps)
  string(REGEX REPLACE ".* w=\"([0-9]+)\" h=\"([0-9]+)\"" "\\1;\\2" size "${step}")
  list(GET size 0 w)
  list(GET size 1 h)
  if(opening STREQUAL "" OR (w LESS SCREEN_W AND h LESS SCREEN_H))
    set(opening ${w})
  elseif(next STREQUAL "")
    set(next ${w})
  endif()
endforeach()
if(next STREQUAL "")
  message(FATAL_ERROR "the GUI has no zoom step above the one it opens at (${opening} wide)")
endif()
math(EXPR wanted_w "${next} + 9")
math(EXPR wanted_h "${SCREEN_H} - 40")

execute_process(COMMAND ${HOST} --editor ${BUNDLE} --screenshot editor-resize.png --resize ${wanted_w},${wanted_h}
  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}\n${out}${err}")
endif()
if(NOT out MATCHES "Editor: ${opening}x")
  message(FATAL_ERROR "the editor did not open at its ${opening}-pixel step")
endif()
if(NOT out MATCHES "Resized to ${wanted_w}x${wanted_h}: editor ${next}x([0-9]+)")
  message(FATAL_ERROR "the host's resize did not give the editor the next step's width ${next}")
endif()

# The strip right of the first width, below the toolbar.
math(EXPR strip_x "${opening} + 4")
math(EXPR strip_w "${next} - ${opening} - 8")
set(strip "${strip_w}x300+${strip_x}+60")
execute_process(COMMAND ${CONVERT} ${WORK_DIR}/editor-resize-resized.png -crop ${strip} +repage -format "%k" info:
  RESULT_VARIABLE status OUTPUT_VARIABLE colours ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "measuring the resized editor: ${error}")
endif()
message(STATUS "The strip ${strip} of the resized editor shows ${colours} colours")
if(colours LESS 40)
  message(FATAL_ERROR "the panel is not drawn over the new width (${colours} colours in ${strip})")
endif()
