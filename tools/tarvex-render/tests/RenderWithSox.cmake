# Renders the A440 tone and a held note with tarvex-render and checks that sox
# reads both files as 2-channel 44100 Hz audio of the expected length.
function(render name)
  execute_process(COMMAND ${RENDER} --quiet --output ${OUT}/${name}.wav ${ARGN}
    RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "tarvex-render ${name} failed (${result}): ${errors}")
  endif()
endfunction()

function(check name seconds)
  execute_process(COMMAND ${SOX} --i ${OUT}/${name}.wav RESULT_VARIABLE result OUTPUT_VARIABLE info ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "sox cannot read ${name}.wav: ${errors}")
  endif()
  if(NOT info MATCHES "Channels *: 2" OR NOT info MATCHES "Sample Rate *: 44100" OR NOT info MATCHES "Duration *: 00:00:0${seconds}")
    message(FATAL_ERROR "unexpected ${name}.wav:\n${info}")
  endif()
  execute_process(COMMAND ${SOX} ${OUT}/${name}.wav -n stat RESULT_VARIABLE result ERROR_VARIABLE stat)
  string(REGEX MATCH "Maximum amplitude: *([0-9.]+)" peak "${stat}")
  if(NOT result EQUAL 0 OR CMAKE_MATCH_1 LESS 0.01)
    message(FATAL_ERROR "${name}.wav is silent:\n${stat}")
  endif()
endfunction()

render(a440 --a440 --param VOLUME_GENERAL=0.7 --param AMOUNT_AUDIO2_MIXER=0 --length 2)
check(a440 2)
render(held --param CHOIX_TRIGG_ENVELOPPES=1 --param VOLUME_GENERAL=0.7 --note 0.1:57:100:2.5 --length 3)
check(held 3)
