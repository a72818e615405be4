# A note played on the panel's keyboard shows in the panel's oscilloscope:
# runs tarvex-host with a press held at PRESS ("X,Y") in WORK_DIR, then measures
# the share of the scope's trace area (TRACE, "WxH+X+Y" of the screenshot) drawn
# in the trace's blue, before the press (scope.png) and while it is held
# (scope.png.held.png). The scope shows the instrument's own output, after its
# master volume: silence draws only the zero line, the held note a band around
# it at the output's level.
find_program(CONVERT convert REQUIRED)
execute_process(COMMAND ${HOST} --editor ${BUNDLE} --screenshot scope.png --press ${PRESS}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}\n${out}${err}")
endif()
message(STATUS "${out}")

# The share of the area's pixels within FUZZ of COLOUR, 0..1.
function(colour_share picture colour fuzz result)
  execute_process(COMMAND ${CONVERT} ${WORK_DIR}/${picture} -crop ${TRACE} +repage -fuzz ${fuzz}
                    -fill white -opaque ${colour} -fill black +opaque white -format "%[fx:mean]" info:
    RESULT_VARIABLE status OUTPUT_VARIABLE share ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "measuring ${picture}: ${error}")
  endif()
  set(${result} ${share} PARENT_SCOPE)
endfunction()

colour_share(scope.png "#3C8CE0" 20% silent)
colour_share(scope.png.held.png "#3C8CE0" 20% held)
message(STATUS "Output drawn over ${silent} of the trace before the press, ${held} while held")
if(silent GREATER 0.01)
  message(FATAL_ERROR "the scope draws a waveform before any note: ${silent}")
endif()
if(NOT held GREATER 0.003)
  message(FATAL_ERROR "the held note does not show in the scope: ${held}")
endif()
