# ---- Parameter actions -----------------------------------------------------------
# The actions declared in a slot's actions file (linking, resetting, splitting,
# locking, limiting and routing parameters) and the reader of that file.
file(GLOB WRAPPERLIB_ACTIONS_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/actions/*.cpp)
add_library(wrapperlib_actions STATIC ${WRAPPERLIB_ACTIONS_SOURCES})
target_include_directories(wrapperlib_actions PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(wrapperlib_actions PUBLIC wrapperlib_params jucequenmarlib_declarative_walk basictools)
