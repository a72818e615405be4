# The preset browser's controller (no JUCE): the views and modes the plug-in
# state keeps and preset loading through the preset manager.
if(NOT TARGET jucequenmarlib_preset)
  return()
endif()
file(GLOB JUCEQUENMARLIB_PRESETBROWSER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/PresetBrowser/*.cpp)
add_library(jucequenmarlib_presetbrowser STATIC ${JUCEQUENMARLIB_PRESETBROWSER_SOURCES})
target_include_directories(jucequenmarlib_presetbrowser PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(jucequenmarlib_presetbrowser PUBLIC jucequenmarlib_preset)
