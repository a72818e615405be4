# The VST3 SDK subset that Debian ships inside JUCE's module sources, compiled
# once into the static library tarvex_vst3sdk. The SDK stays where the package
# put it; nothing is copied into the repository.
#
# Consumers include SDK headers from the SDK root, for example
#   #include "pluginterfaces/base/funknown.h"
#   #include "public.sdk/source/vst/vstcomponent.h"
#
# Not in this subset, so written by the project itself: the single-component
# effect base, the plug-in factory class, the module entry file, the
# compatibility class, a timer, the hosting helpers (process data, parameter
# changes, event list), and the definitions of the interface ids the subset
# declares but never defines (IPlugView, IPlugFrame,
# IPlugViewContentScaleSupport, Linux::IRunLoop, Linux::IEventHandler,
# Linux::ITimerHandler).
#
# Never link tarvex_vst3sdk together with tarvex_juce_host: JUCE's VST3 host
# compiles its own copy of these sources.

# tarvex_share_ccache(<target>): lets every build folder reuse the ccache
# entries of a target whose sources and flags do not depend on the folder
# (third-party sources under /usr). With debug information ccache otherwise
# keys on the build folder, and each folder would compile JUCE again; and
# juce_core uses __DATE__/__TIME__, which ccache would never cache.
function(tarvex_share_ccache target)
  if(CCACHE_PROGRAM)
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_NOHASHDIR=true CCACHE_SLOPPINESS=time_macros ${CCACHE_PROGRAM})
    set_target_properties(${target} PROPERTIES C_COMPILER_LAUNCHER "${launcher}" CXX_COMPILER_LAUNCHER "${launcher}")
  endif()
endfunction()

set(TARVEX_VST3_SDK_DIR "/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK"
  CACHE PATH "Root of the VST3 SDK subset shipped by juce-modules-source-data")

if(NOT EXISTS "${TARVEX_VST3_SDK_DIR}/pluginterfaces/base/funknown.h")
  message(FATAL_ERROR "No VST3 SDK at ${TARVEX_VST3_SDK_DIR}: run scripts/install-deps "
                      "(package juce-modules-source-data)")
endif()

set(TARVEX_VST3_SDK_SOURCES
  pluginterfaces/base/conststringtable.cpp
  pluginterfaces/base/coreiids.cpp
  pluginterfaces/base/funknown.cpp
  pluginterfaces/base/ustring.cpp
  base/source/baseiids.cpp
  base/source/fbuffer.cpp
  base/source/fdebug.cpp
  base/source/fobject.cpp
  base/source/fstreamer.cpp
  base/source/fstring.cpp
  base/source/updatehandler.cpp
  base/thread/source/flock.cpp
  public.sdk/source/common/memorystream.cpp
  public.sdk/source/common/pluginview.cpp
  public.sdk/source/vst/vstbus.cpp
  public.sdk/source/vst/vstcomponent.cpp
  public.sdk/source/vst/vstcomponentbase.cpp
  public.sdk/source/vst/vsteditcontroller.cpp
  public.sdk/source/vst/vstinitiids.cpp
  public.sdk/source/vst/vstparameters.cpp
  public.sdk/source/vst/vstpresetfile.cpp
  public.sdk/source/vst/hosting/hostclasses.cpp
  public.sdk/source/vst/hosting/pluginterfacesupport.cpp)
list(TRANSFORM TARVEX_VST3_SDK_SOURCES PREPEND "${TARVEX_VST3_SDK_DIR}/")

add_library(tarvex_vst3sdk STATIC ${TARVEX_VST3_SDK_SOURCES})
set_target_properties(tarvex_vst3sdk PROPERTIES POSITION_INDEPENDENT_CODE ON)
# Third-party code: its warnings would drown ours.
target_compile_options(tarvex_vst3sdk PRIVATE -w)
tarvex_share_ccache(tarvex_vst3sdk)
target_include_directories(tarvex_vst3sdk SYSTEM PUBLIC "${TARVEX_VST3_SDK_DIR}")
# The SDK's debug layer keys on these; they must match in every consumer.
target_compile_definitions(tarvex_vst3sdk PUBLIC $<IF:$<CONFIG:Debug>,DEVELOPMENT=1,RELEASE=1>)
target_link_libraries(tarvex_vst3sdk PUBLIC Threads::Threads)

# tarvex_add_vst3_bundle(<target> NAME <bundle name> [RESOURCES <folder>])
# Lays a MODULE library out as a VST3 bundle in the current binary folder:
#   <name>.vst3/Contents/x86_64-linux/<name>.so
#   <name>.vst3/Contents/Resources/          (a copy of RESOURCES, if given)
# The library exports only the module entry points listed in
# vst3-entry-points.map (the VST2 ones included) and must resolve every symbol
# at link time. The bundle folder is in the target property TARVEX_VST3_BUNDLE.
set(TARVEX_VST3_EXPORT_MAP "${CMAKE_CURRENT_LIST_DIR}/vst3-entry-points.map")

function(tarvex_add_vst3_bundle target)
  cmake_parse_arguments(ARG "" "NAME;RESOURCES" "" ${ARGN})
  if(NOT ARG_NAME)
    message(FATAL_ERROR "tarvex_add_vst3_bundle(${target}): NAME is required")
  endif()
  set(bundle "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.vst3")
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${ARG_NAME}"
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY "${bundle}/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux"
    TARVEX_VST3_BUNDLE "${bundle}"
    LINK_DEPENDS "${TARVEX_VST3_EXPORT_MAP}")
  target_link_options(${target} PRIVATE
    "-Wl,--version-script=${TARVEX_VST3_EXPORT_MAP}" "-Wl,--no-undefined")
  if(ARG_RESOURCES)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_directory "${ARG_RESOURCES}" "${bundle}/Contents/Resources"
      VERBATIM)
  else()
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory "${bundle}/Contents/Resources"
      VERBATIM)
  endif()
endfunction()
