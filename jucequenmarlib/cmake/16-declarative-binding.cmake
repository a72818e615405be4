# The binding of views to parameters: the controller interfaces, the view
# mix-in with its parameter signals and slots, and the parameter attributes
# of widget elements. No JUCE: the widgets add it.
add_library(jucequenmarlib_declarative_binding STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/IParameterController.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/IViewControlled.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/ParametersAttributes.cpp)
target_include_directories(jucequenmarlib_declarative_binding PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(jucequenmarlib_declarative_binding PUBLIC jucequenmarlib_declarative_core basictools)
