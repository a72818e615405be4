# Factory presets through tarvex-host, as a musician meets them.
#   MODE=by_name     the factory preset PRESET, loaded by name, sounds different
#                    from the default patch (and is audible);
#   MODE=round_trip  PRESET loaded by name and saved as a preset file, exported
#                    to an archive, imported into a fresh user presets folder
#                    and loaded from there renders exactly as it did at first.
# Needs HOST, GENERATOR, BUNDLE, WORK_DIR, PRESET and MODE.
set(phrase --notes 45:0:0.6:110,52:0.3:0.6:100 --tail 0.4 --rate 48000 --block 256)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run_host out_var)
  execute_process(COMMAND ${HOST} ${BUNDLE} ${phrase} ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "tarvex-host ${ARGN} failed (${code}): ${out}${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

function(expect_audible out)
  if(NOT out MATCHES "Peak: ([0-9.e+-]+)")
    message(FATAL_ERROR "no peak level in the host's output: ${out}")
  endif()
  if(CMAKE_MATCH_1 LESS 0.005)
    message(FATAL_ERROR "silent render (peak ${CMAKE_MATCH_1}):\n${out}")
  endif()
endfunction()

if(MODE STREQUAL "by_name")
  run_host(default --out default.wav)
  run_host(loaded --out preset.wav --preset "${PRESET}")
  if(NOT loaded MATCHES "Loaded preset: [^\n]*/preset/[^\n]*/Factory/[^\n]*${PRESET}")
    message(FATAL_ERROR "the factory preset was not loaded from the bundle:\n${loaded}")
  endif()
  expect_audible("${loaded}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/default.wav ${WORK_DIR}/preset.wav
    RESULT_VARIABLE same)
  if(same EQUAL 0)
    message(FATAL_ERROR "the factory preset '${PRESET}' renders exactly like the default patch")
  endif()
  # A name the bundle does not have is refused, not played as something else.
  execute_process(COMMAND ${HOST} ${BUNDLE} --out none.wav --preset "No Such Preset" WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 1 OR NOT err MATCHES "no factory preset 'No Such Preset'")
    message(FATAL_ERROR "an unknown preset name gave ${code}: ${out}${err}")
  endif()
elseif(MODE STREQUAL "round_trip")
  # A preset file's folder is its pack and its file name its name.
  run_host(first --out first.wav --preset "${PRESET}" --save-preset "Saved/${PRESET}")
  expect_audible("${first}")
  execute_process(COMMAND ${GENERATOR} export ${WORK_DIR}/export.zip "${WORK_DIR}/Saved/${PRESET}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "export failed (${code}): ${out}${err}")
  endif()
  execute_process(COMMAND ${GENERATOR} import ${WORK_DIR}/export.zip ${WORK_DIR}/fresh-user
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0 OR NOT out MATCHES "Imported ([^\n]+)")
    message(FATAL_ERROR "import failed (${code}): ${out}${err}")
  endif()
  set(imported "${CMAKE_MATCH_1}")
  if(NOT imported MATCHES "/fresh-user/[^/]+/User/Saved/${PRESET}$")
    message(FATAL_ERROR "the preset was not filed as a user preset of the fresh folder: ${imported}")
  endif()
  run_host(second --out second.wav --load-preset "${imported}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/first.wav ${WORK_DIR}/second.wav
    RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "the imported preset renders differently:\n${first}\n---\n${second}")
  endif()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
