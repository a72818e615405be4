# The declarative UI's wiring core: named signals and slots, the connector
# that joins them by name, its argument adapters and the vocabulary tables.
# No JUCE, so it also runs in the core sanitizer builds.
find_package(Boost REQUIRED)
add_library(jucequenmarlib_declarative_core STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/BuilderConstants.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/ConstantAliases.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/DeclarativeConstants.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/SignatureType.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/Signals.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/Slots.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/SignalConnector.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/DeclarativeUI/SignalAdapters/SignalAdapter.cpp)
target_include_directories(jucequenmarlib_declarative_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(jucequenmarlib_declarative_core PUBLIC jucequenmarlib_declarative_walk basictools Boost::headers)
