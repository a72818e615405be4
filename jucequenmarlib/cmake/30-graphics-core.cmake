# The widget foundations' core: attribute values and tables (every drawable
# and widget exposes its settings through them), colours and colour
# expressions, gradients and state colours. Links the project's static JUCE
# library for juce::Colour and the gradient and component types.
set(JUCEQUENMARLIB_GRAPHICS_CORE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/AttributeValue.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/AttributeDesc.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/AttributeTable.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/AttributesHolder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/AColour.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/Gradient.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/StateColours.cpp)
add_library(jucequenmarlib_graphics_core STATIC ${JUCEQUENMARLIB_GRAPHICS_CORE_SOURCES})
target_include_directories(jucequenmarlib_graphics_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(jucequenmarlib_graphics_core PUBLIC jucequenmarlib_declarative_walk jucequenmarlib_utils
  basictools tarvex_juce_gui)
