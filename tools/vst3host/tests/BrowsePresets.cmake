# The preset browser in the host's editor window, heard: the toolbar's browse
# button (BROWSE) opens the browser with the factory presets listed
# (browse-step1.png); a search typed into its field (SEARCH, then SEARCH_TEXT
# and Return) narrows the list (browse-step3.png) and loads the first preset
# found; a click on that first row (FIRST_ROW) keeps it; a click after the
# text and one BackSpace per letter empty the field, which brings the whole
# list back; and the toolbar's next and previous buttons (NEXT, PREVIOUS)
# step to the neighbouring presets (the last three step pictures).
# Each step's state is saved and a note is played from it: the loaded preset
# must sound different from the default patch and exactly as FOUND_PRESET
# loaded by name does; next as NEXT_PRESET, previous as the found preset
# again, and a second previous as BEFORE_PRESET (its neighbours in the list,
# which is sorted by name).
include(${CMAKE_CURRENT_LIST_DIR}/RenderLevels.cmake)
file(REMOVE_RECURSE ${WORK_DIR}/browse-user)
set(ENV{XDG_STATE_HOME} ${WORK_DIR}/browse-user/state)
set(ENV{XDG_DATA_HOME} ${WORK_DIR}/browse-user/data)
string(LENGTH "${SEARCH_TEXT}" letters)
set(erase "")
foreach(letter RANGE 1 ${letters})
  list(APPEND erase --key BackSpace)
endforeach()
# The steps after the erasing: next, previous, previous again.
math(EXPR next_step "5 + ${letters} + 1")
math(EXPR previous_step "${next_step} + 1")
math(EXPR second_previous_step "${next_step} + 2")
run_editor(--screenshot browse.png --click ${BROWSE} --click ${SEARCH} --type "${SEARCH_TEXT}\\n"
  --click ${FIRST_ROW} --click ${SEARCH} ${erase} --click ${NEXT} --click ${PREVIOUS} --click ${PREVIOUS}
  --step-states browse)
set(flat "${editor_output}")
# step: what the click or the typing must have changed (parameters or none).
function(expect_step number pattern why)
  if(NOT flat MATCHES "${pattern}")
    message(FATAL_ERROR "step ${number}: ${why}")
  endif()
endfunction()
expect_step(3 "Typed '${SEARCH_TEXT}<Return>': [1-9][0-9]* parameter" "Return in the search loaded nothing")
expect_step(4 "Click at ${FIRST_ROW}: 0 parameter" "the click on the preset Return loaded changed it")
expect_step(${next_step} "Click at ${NEXT}: [1-9][0-9]* parameter" "next loaded nothing")

render_levels(browse default)
render_levels(browse step3 --load-state browse-3.state)
render_levels(browse step4 --load-state browse-4.state)
render_levels(browse after_next --load-state browse-${next_step}.state)
render_levels(browse after_previous --load-state browse-${previous_step}.state)
render_levels(browse after_second_previous --load-state browse-${second_previous_step}.state)
render_levels(browse found --preset ${FOUND_PRESET})
render_levels(browse next --preset ${NEXT_PRESET})
render_levels(browse before --preset ${BEFORE_PRESET})
foreach(check "step3;found;the first preset found" "step4;found;the found preset" "after_next;next;next"
              "after_previous;found;previous after next" "after_second_previous;before;a second previous")
  list(GET check 0 step)
  list(GET check 1 named)
  list(GET check 2 what)
  if(NOT levels_${step} STREQUAL levels_${named})
    message(FATAL_ERROR "${what} does not sound like that factory preset loaded by name")
  endif()
endforeach()
if(levels_step4 STREQUAL levels_default)
  message(FATAL_ERROR "the preset loaded from the browser sounds like the default patch")
endif()
if(levels_after_next STREQUAL levels_step4)
  message(FATAL_ERROR "next sounds like the preset before it")
endif()
if(NOT levels_after_previous STREQUAL levels_step4)
  message(FATAL_ERROR "previous after next does not give back the found preset")
endif()
if(levels_after_second_previous STREQUAL levels_step4 OR levels_after_second_previous STREQUAL levels_after_next)
  message(FATAL_ERROR "a second previous did not move to the preset before the found one")
endif()
