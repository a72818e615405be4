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

  foreach(item IN LISTS ARG_RESOURCES)
    if(IS_DIRECTORY "${item}")
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${item}" "${resources}" VERBATIM)
    else()
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${item}" "${resources}/" VERBATIM)
    endif()
  endforeach()

  foreach(companion IN LISTS ARG_COMPANIONS)
    if(TARGET ${companion})
      add_dependencies(${target} ${companion})
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${companion}>" "${binaries}/"
        VERBATIM)
    endif()
  endforeach()
endfunction()
