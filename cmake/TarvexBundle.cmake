# tarvex_add_plugin_bundle(<target> NAME <bundle name>
#                          [RESOURCES <folder or file>...] [COMPANIONS <shared library target>...])
# Lays a plug-in MODULE library out as a VST3 bundle in the current binary folder:
#   <name>.vst3/Contents/x86_64-linux/<name>.so     the plug-in (entry points only exported)
#   <name>.vst3/Contents/x86_64-linux/<companion>   the shared libraries it loads at run time
#   <name>.vst3/Contents/Resources/                 the resource folders' contents and files
# The resource lookup searches Contents/Resources and the library's own folder.
# The bundle folder is in the target property TARVEX_VST3_BUNDLE.
include_guard(GLOBAL)

function(tarvex_add_plugin_bundle target)
  cmake_parse_arguments(ARG "" "NAME" "RESOURCES;COMPANIONS" ${ARGN})
  if(NOT ARG_NAME)
    message(FATAL_ERROR "tarvex_add_plugin_bundle(${target}): NAME is required")
  endif()
  tarvex_add_vst3_bundle(${target} NAME ${ARG_NAME})
  get_target_property(bundle ${target} TARVEX_VST3_BUNDLE)
  set(binaries "${bundle}/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux")
  set(resources "${bundle}/Contents/Resources")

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
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${companion}>" "${binaries}/")
    endif()
  endforeach()
  if(copies)
    add_custom_target(${target}_bundle_contents ALL
      COMMAND ${CMAKE_COMMAND} -E make_directory "${binaries}" "${resources}" ${copies} VERBATIM)
    if(companions)
      add_dependencies(${target}_bundle_contents ${companions})
    endif()
    add_dependencies(${target} ${target}_bundle_contents)
  endif()
endfunction()
