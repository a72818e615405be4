# ---- Plug-in front end (VST3) ------------------------------------------------------
# The front end's classes as a static library (linked by the plug-in and its
# tests), and the plug-in itself: tarvex_vst3, laid out as the bundle
# Tarvex3.vst3 with the engine library and the resources beside it.
if(NOT TARGET tarvex_vst3sdk OR NOT TARGET tarvex_juce_gui OR NOT TARGET wrapperlib_vstparam)
  return()
endif()
include(TarvexBundle)

file(GLOB WRAPPERLIB_VST3_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/VST3/*.cpp)
set(WRAPPERLIB_VST3_ENTRY ${CMAKE_CURRENT_SOURCE_DIR}/src/VST3/ModuleEntry.cpp)
# The interface ids the SDK subset uses but never defines: compiled into every
# program or module that links the front end, whether or not it names them.
set(WRAPPERLIB_VST3_IIDS ${CMAKE_CURRENT_SOURCE_DIR}/src/VST3/Vst3Iids.cpp)
list(REMOVE_ITEM WRAPPERLIB_VST3_SOURCES ${WRAPPERLIB_VST3_ENTRY} ${WRAPPERLIB_VST3_IIDS})

add_library(wrapperlib_vst3 STATIC ${WRAPPERLIB_VST3_SOURCES})
target_include_directories(wrapperlib_vst3 PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(wrapperlib_vst3 PUBLIC wrapperlib_vstparam wrapperlib_params tarvex_vst3sdk tarvex_juce_gui
  jucequenmarlib_utils jucequenmarlib_preset wrapperlib_actions)
if(TARGET wrapperlib_enginehost)
  target_link_libraries(wrapperlib_vst3 PUBLIC wrapperlib_enginehost)
endif()
# ALSA: its messages are kept off the host's error output while the MIDI devices are listed.
pkg_check_modules(TARVEX_ALSA REQUIRED IMPORTED_TARGET alsa)
target_link_libraries(wrapperlib_vst3 PRIVATE PkgConfig::TARVEX_ALSA)
target_sources(wrapperlib_vst3 INTERFACE ${WRAPPERLIB_VST3_IIDS})
target_compile_definitions(wrapperlib_vst3 PRIVATE
  TARVEX_PRODUCT_VERSION="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")

add_library(tarvex_vst3 MODULE ${WRAPPERLIB_VST3_ENTRY})
target_link_libraries(tarvex_vst3 PRIVATE wrapperlib_vst3)
set(TARVEX_VST3_RESOURCES "")
if(EXISTS ${PROJECT_SOURCE_DIR}/resources)
  list(APPEND TARVEX_VST3_RESOURCES ${PROJECT_SOURCE_DIR}/resources)
endif()
# The fonts (DejaVu and the icon font) are made at build time.
if(TARGET tarvex_fonts)
  get_target_property(TARVEX_FONT_RESOURCES tarvex_fonts TARVEX_RESOURCES_DIR)
  list(APPEND TARVEX_VST3_RESOURCES ${TARVEX_FONT_RESOURCES})
endif()
tarvex_add_plugin_bundle(tarvex_vst3 NAME Tarvex3
  RESOURCES ${TARVEX_VST3_RESOURCES}
  COMPANIONS tarvexProcessor)
if(TARGET tarvex_fonts)
  add_dependencies(tarvex_vst3 tarvex_fonts)
endif()
