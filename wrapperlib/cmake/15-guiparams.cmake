# The parameter controllers of the GUI's widgets: a widget's view edits and
# watches plug-in parameters through them.
add_library(wrapperlib_guiparams STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/src/Params/JucedGuiParamController.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/Params/GuiParamControllerGenerator.cpp)
target_include_directories(wrapperlib_guiparams PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(wrapperlib_guiparams PUBLIC wrapperlib_params jucequenmarlib_declarative_binding basictools)
