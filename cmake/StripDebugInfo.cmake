# cmake -DINPUT=<library> -DOUTPUT=<stripped library> -DDEBUG_DIR=<folder>
#       -DOBJCOPY=<objcopy> -DREADELF=<readelf> -P StripDebugInfo.cmake
# Writes OUTPUT as INPUT without its debug information and local symbols, and
# keeps those in DEBUG_DIR/.build-id/<xx>/<rest>.debug (the layout of Debian's
# debug packages), where a debugger finds them by the library's build ID.
# OUTPUT may be INPUT itself (stripped in place, right after the link); a
# separate OUTPUT newer than INPUT is already the stripped copy and is kept.
# The debug file of what OUTPUT held before is removed.
foreach(var INPUT OUTPUT DEBUG_DIR OBJCOPY READELF)
  if(NOT ${var})
    message(FATAL_ERROR "StripDebugInfo.cmake: ${var} is required")
  endif()
endforeach()

get_filename_component(input "${INPUT}" ABSOLUTE)
get_filename_component(output "${OUTPUT}" ABSOLUTE)
if(NOT input STREQUAL output AND EXISTS "${output}" AND "${output}" IS_NEWER_THAN "${input}"
   AND NOT "${input}" IS_NEWER_THAN "${output}")
  return()
endif()

execute_process(COMMAND "${READELF}" --notes "${input}"
  OUTPUT_VARIABLE notes RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "StripDebugInfo.cmake: ${input} has no build ID (link with --build-id)")
endif()
set(debug_file "${DEBUG_DIR}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
get_filename_component(debug_folder "${debug_file}" DIRECTORY)
file(MAKE_DIRECTORY "${debug_folder}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "StripDebugInfo.cmake: failed: ${ARGN}")
  endif()
endfunction()

string(MAKE_C_IDENTIFIER "${output}" output_key)

# Temporary files first: a failed step never leaves half a library where a
# host or a test loads it. Two bundles strip the same engine library at once,
# so each writes the shared debug file through a temporary of its own.
set(debug_part "${debug_file}.${output_key}.part")
run("${OBJCOPY}" --only-keep-debug --compress-debug-sections=zlib "${input}" "${debug_part}")
file(RENAME "${debug_part}" "${debug_file}")
run("${OBJCOPY}" --strip-unneeded "--add-gnu-debuglink=${debug_file}" "${input}" "${output}.part")
file(RENAME "${output}.part" "${output}")

# Each link has a build ID of its own: the debug file of the library this
# output held before goes, or every rebuild would leave one more behind.
set(last_record "${DEBUG_DIR}/.last/${output_key}")
if(EXISTS "${last_record}")
  file(READ "${last_record}" last_debug_file)
  if(NOT last_debug_file STREQUAL debug_file)
    file(REMOVE "${last_debug_file}")
  endif()
endif()
file(WRITE "${last_record}" "${debug_file}")
