# The drawables that paint every widget's look from its XML: fills, strokes,
# lines, text and the composite drawable with its image variant. A target of
# its own because it needs both the colours and gradients of graphics_core
# and the fonts, images and effects of graphics_media.
set(JUCEQUENMARLIB_GRAPHICS_DRAWABLES_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/ADrawable.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/ADrawableGeometry.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/ColourFromHexString.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/DrawableImage.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/DrawableLine.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/DrawableShape.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/DrawableXml.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/FilledDrawable.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/IDrawable.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/StrokeDrawable.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/TextDrawable.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/TextDrawableLayout.cpp)
add_library(jucequenmarlib_graphics_drawables STATIC ${JUCEQUENMARLIB_GRAPHICS_DRAWABLES_SOURCES})
target_include_directories(jucequenmarlib_graphics_drawables PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(jucequenmarlib_graphics_drawables PUBLIC jucequenmarlib_graphics_media
  jucequenmarlib_graphics_core)
