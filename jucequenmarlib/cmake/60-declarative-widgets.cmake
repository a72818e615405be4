# The widget base of the declarative UI: SmartComponent with its looks, named
# children, layout, input, listeners, images and painting, its standard
# signals and slots, synthetic mouse events and keyboard navigation layers.
if(NOT TARGET jucequenmarlib_graphics_drawables OR NOT TARGET jucequenmarlib_declarative_core)
  return()
endif()
add_library(jucequenmarlib_declarative_widgets STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/AccessibilityLayer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/ISmartComponentListener.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/MouseEventSpec.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/SmartComponent.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/SmartComponentAttributes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/SmartComponentAttributeTable.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/SmartComponentInput.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/SmartComponentLayout.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/SmartComponentPaint.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/SmartComponentStandard.cpp)
target_include_directories(jucequenmarlib_declarative_widgets PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(jucequenmarlib_declarative_widgets PUBLIC jucequenmarlib_graphics_drawables
  jucequenmarlib_declarative_core)
