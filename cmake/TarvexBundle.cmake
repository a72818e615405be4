# tarvex_add_plugin_bundle(<target> NAME <bundle name>
#                          [RESOURCES <folder or file>...] [COMPANIONS <shared library target>...])
# Lays a plug-in MODULE library out as a VST3 bundle in the current binary folder:
#   <name>.vst3/Contents/x86_64-linux/<name>.so     the plug-in (entry points only exported)
#   <name>.vst3/Contents/x86_64-linux/.engine/<companion without ".so">
#                                                   the shared libraries it loads at run time
#   <name>.vst3/Contents/Resources/                 the resource folders' contents and files
# The resource lookup searches Contents/Resources and the library's own folder.
# The companions sit in a folder of their own, where the plug-in looks first
# (PlugInsManager), under names without the ".so": a VST2 host loads every
# ".so" of the folders it scans (sub-folders and hidden ones included) as a
# plug-in and reports one without the VST2 entry points as a broken plug-in.
# The bundle folder is in the target property TARVEX_VST3_BUNDLE.
#
# A user copies the whole bundle, so outside the sanitizer builds its libraries
# are stripped and their debug information goes to TARVEX_DEBUG_INFO_DIR
# (<build>/debug/.build-id/, the layout of Debian's debug packages):
#   gdb -iex "set debug-file-directory build/debug:/usr/lib/debug" ...
# The sanitizers' symbolizer does not search there, so those bundles keep theirs.
include_guard(GLOBAL)

set(TARVEX_DEBUG_INFO_DIR "${PROJECT_BINARY_DIR}/debug")
set(TARVEX_BUNDLE_COMPANION_FOLDER ".engine")
set(TARVEX_STRIP_DEBUG_INFO "${CMAKE_CURRENT_LIST_DIR}/StripDebugInfo.cmake")

# The command that writes <output> as <input> stripped, its debug information
# kept in TARVEX_DEBUG_INFO_DIR; a plain copy in the sanitizer builds.
function(tarvex_bundle_copy_command out_var input output)
  if(TARVEX_SANITIZE OR TARVEX_TSAN)
    if(input STREQUAL output)
      set(${out_var} "" PARENT_SCOPE)
    else()
      set(${out_var} COMMAND ${CMAKE_COMMAND} -E copy_if_different "${input}" "${output}" PARENT_SCOPE)
    endif()
    return()
  endif()
  set(${out_var} COMMAND ${CMAKE_COMMAND} "-DINPUT=${input}" "-DOUTPUT=${output}"
    "-DDEBUG_DIR=${TARVEX_DEBUG_INFO_DIR}" "-DOBJCOPY=${CMAKE_OBJCOPY}" "-DREADELF=${CMAKE_READELF}"
    -P "${TARVEX_STRIP_DEBUG_INFO}" PARENT_SCOPE)
endfunction()

function(tarvex_add_plugin_bundle target)
  cmake_parse_arguments(ARG "" "NAME" "RESOURCES;COMPANIONS" ${ARGN})
  if(NOT ARG_NAME)
    message(FATAL_ERROR "tarvex_add_plugin_bundle(${target}): NAME is required")
  endif()
  tarvex_add_vst3_bundle(${target} NAME ${ARG_NAME})
  get_target_property(bundle ${target} TARVEX_VST3_BUNDLE)
  set(binaries "${bundle}/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux")
  set(companion_folder "${binaries}/${TARVEX_BUNDLE_COMPANION_FOLDER}")
  set(resources "${bundle}/Contents/Resources")
  tarvex_bundle_copy_command(strip "$<TARGET_FILE:${target}>" "$<TARGET_FILE:${target}>")
  if(strip)
    add_custom_command(TARGET ${target} POST_BUILD ${strip} VERBATIM)
  endif()

  # The contents are copied on every build, not only when the plug-in relinks: a changed
  # companion library or resource file reaches the bundle on its own.
  set(copies)
  foreach(item IN LISTS ARG_RESOURCES)
    # A folder the build makes (the fonts) does not exist yet when a fresh build
    # folder is configured: copied as a file, its contents never reached the bundle.
    if(IS_DIRECTORY "${item}" OR NOT EXISTS "${item}")
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_directory "${item}" "${resources}")
    else()
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "${item}" "${resources}/")
    endif()
  endforeach()
  set(companions)
  foreach(companion IN LISTS ARG_COMPANIONS)
    if(TARGET ${companion})
      list(APPEND companions ${companion})
      set(bundled_name "$<TARGET_FILE_PREFIX:${companion}>$<TARGET_FILE_BASE_NAME:${companion}>")
      tarvex_bundle_copy_command(copy "$<TARGET_FILE:${companion}>" "${companion_folder}/${bundled_name}")
      # A build folder laid out before the companions had their folder.
      list(APPEND copies ${copy} COMMAND ${CMAKE_COMMAND} -E rm -f "${binaries}/$<TARGET_FILE_NAME:${companion}>")
    endif()
  endforeach()
  if(copies)
    add_custom_target(${target}_bundle_contents ALL
      COMMAND ${CMAKE_COMMAND} -E make_directory "${binaries}" "${companion_folder}" "${resources}" ${copies} VERBATIM)
    if(companions)
      add_dependencies(${target}_bundle_contents ${companions})
    endif()
    add_dependencies(${target} ${target}_bundle_contents)
  endif()
endfunction()
