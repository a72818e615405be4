# Fonts, images, image strips and component effects of the widgets: the font
# cache, the image manager, the resource path case check and the shadow
# effects.
set(JUCEQUENMARLIB_GRAPHICS_MEDIA_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/AFont.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/CaseChecker.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/ComponentFX.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/ComponentFXStack.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/EffectColour.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/FontDataCheck.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/ImageHeader.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/ImageStripFile.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/ImageTransparency.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/QuenmarImageManager.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/ResourcePathConfinement.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/graphics/ShadowSettings.cpp)
# FreeType itself checks font files before JUCE opens them (JUCE crashes on
# data that is no font).
pkg_check_modules(TARVEX_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
add_library(jucequenmarlib_graphics_media STATIC ${JUCEQUENMARLIB_GRAPHICS_MEDIA_SOURCES})
target_include_directories(jucequenmarlib_graphics_media PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(jucequenmarlib_graphics_media PUBLIC jucequenmarlib_graphics_core jucequenmarlib_declarative_walk basictools
  tarvex_juce_gui
  PRIVATE PkgConfig::TARVEX_FREETYPE)

# The fonts the bundle ships in Contents/Resources/fonts/: Debian's DejaVu
# family (fonts-dejavu-core) and the GUI's icon font "Quenmar.ttf", built from
# the checked-in glyph table with Debian's fontTools (python3-fonttools). The
# target's TARVEX_RESOURCES_DIR property names the folder that holds fonts/.
set(TARVEX_DEJAVU_DIR /usr/share/fonts/truetype/dejavu)
set(TARVEX_DEJAVU_FONTS DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf
                        DejaVuSerif.ttf DejaVuSerif-Bold.ttf)
# Debian's interpreter: the one its python3-fonttools package serves.
find_program(TARVEX_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
execute_process(COMMAND ${TARVEX_FONT_PYTHON} -c "import fontTools"
  RESULT_VARIABLE TARVEX_FONTTOOLS_MISSING OUTPUT_QUIET ERROR_QUIET)
if(NOT TARVEX_FONT_PYTHON OR TARVEX_FONTTOOLS_MISSING)
  message(FATAL_ERROR "The icon font needs /usr/bin/python3 with fontTools: run scripts/install-deps (python3-fonttools)")
endif()
set(TARVEX_GENERATED_RESOURCES ${CMAKE_BINARY_DIR}/generated-resources)
set(TARVEX_ICON_TABLE ${PROJECT_SOURCE_DIR}/tools/iconfont/QuenmarIconGlyphs.json)
set(TARVEX_ICON_BUILDER ${PROJECT_SOURCE_DIR}/tools/iconfont/build_icon_font.py)
add_custom_command(OUTPUT ${TARVEX_GENERATED_RESOURCES}/fonts/Quenmar.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVEX_GENERATED_RESOURCES}/fonts
  COMMAND ${TARVEX_FONT_PYTHON} ${TARVEX_ICON_BUILDER} ${TARVEX_ICON_TABLE} ${TARVEX_GENERATED_RESOURCES}/fonts/Quenmar.ttf
  DEPENDS ${TARVEX_ICON_TABLE} ${TARVEX_ICON_BUILDER}
  COMMENT "Building the icon font Quenmar.ttf" VERBATIM)
set(TARVEX_FONT_FILES ${TARVEX_GENERATED_RESOURCES}/fonts/Quenmar.ttf)
foreach(font IN LISTS TARVEX_DEJAVU_FONTS)
  if(NOT EXISTS ${TARVEX_DEJAVU_DIR}/${font})
    message(FATAL_ERROR "${TARVEX_DEJAVU_DIR}/${font} is missing: run scripts/install-deps (fonts-dejavu-core)")
  endif()
  add_custom_command(OUTPUT ${TARVEX_GENERATED_RESOURCES}/fonts/${font}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TARVEX_DEJAVU_DIR}/${font} ${TARVEX_GENERATED_RESOURCES}/fonts/${font}
    DEPENDS ${TARVEX_DEJAVU_DIR}/${font} VERBATIM)
  list(APPEND TARVEX_FONT_FILES ${TARVEX_GENERATED_RESOURCES}/fonts/${font})
endforeach()
add_custom_target(tarvex_fonts ALL DEPENDS ${TARVEX_FONT_FILES})
set_target_properties(tarvex_fonts PROPERTIES TARVEX_RESOURCES_DIR ${TARVEX_GENERATED_RESOURCES})
