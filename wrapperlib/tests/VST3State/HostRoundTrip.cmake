# Through the headless host, in separate processes: set parameters and save
# the state; load it in a new process and save it again; load that one; play
# without either. Every restored render equals the one with the parameters
# set, and the parameters change the sound. A state saved by an earlier
# build (OLD_STATE: Filter Cutoff at 0.2, saved before the editor had
# parameters of its own) still loads, and keeps its sound through a save.
#   cmake -DHOST=<tarvex-host> -DBUNDLE=<Tarvex3.vst3> -DWORK_DIR=<folder> [-DOLD_STATE=<file>] -P HostRoundTrip.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# The plug-in's user folders stay inside the test's own folder.
set(ENV{XDG_STATE_HOME} ${WORK_DIR}/state)
set(ENV{XDG_DATA_HOME} ${WORK_DIR}/data)
set(ENV{TARVEX_APPDATA_ROOT} ${WORK_DIR}/data)

function(run_host)
  execute_process(COMMAND ${HOST} ${BUNDLE} ${ARGN}
    WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "tarvex-host ${ARGN} failed (${code}):\n${out}${err}")
  endif()
  message(STATUS "${out}")
endfunction()

function(same a b expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${a} ${WORK_DIR}/${b} RESULT_VARIABLE differ)
  if(expected AND differ)
    message(FATAL_ERROR "${a} and ${b} differ")
  elseif(NOT expected AND NOT differ)
    message(FATAL_ERROR "${a} and ${b} are the same")
  endif()
endfunction()

set(notes --notes 48:0:0.5,55:0.5:0.5,60:1:1 --tail 0.3)
run_host(--out set.wav ${notes} --param "Filter Cutoff=0.2" --param "Osc 1 Pulse Width (fixed)=0.1"
  --param "Osc 1 Range=0.6" --save-state state.bin)
run_host(--out restored.wav ${notes} --load-state state.bin --save-state again.bin)
run_host(--out again.wav ${notes} --load-state again.bin)
run_host(--out plain.wav ${notes})
same(set.wav restored.wav TRUE)
same(restored.wav again.wav TRUE)
same(set.wav plain.wav FALSE)

# The old state holds every parameter as that build saved it, so it plays its
# own sound, not today's defaults with its cutoff: saved again and reloaded it
# plays the same, and unlike a new instance.
if(OLD_STATE)
  run_host(--out old-restored.wav ${notes} --load-state ${OLD_STATE} --save-state old-again.bin)
  run_host(--out old-again.wav ${notes} --load-state old-again.bin)
  same(old-restored.wav old-again.wav TRUE)
  same(old-restored.wav plain.wav FALSE)
endif()
