# The registry of a description being read (SShared) and the child walker that
# expands "for", "if", "with" and "message" directives (UIBuilderUtils): no
# JUCE, so the parameter actions of the plug-in library can use them. The GUI
# builder's own target will take these sources over.
add_library(jucequenmarlib_declarative_walk STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/ComponentTemplate.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/SShared.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/UIBuilderUtils.cpp)
target_include_directories(jucequenmarlib_declarative_walk PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(jucequenmarlib_declarative_walk PUBLIC jucequenmarlib_utils basictools)
