# ---- Engine hosting -------------------------------------------------------------
# Loading the sound-engine library and driving its processors: handlers,
# re-buffering, the per-block exchange with the engine, the slots, the engine
# cache and its garbage collector, and the slot mixer. No JUCE here: the 20 ms
# drain is started by the front end's message-thread timer.
file(GLOB WRAPPERLIB_ENGINEHOST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/QuenmarProcessor/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/Midi/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/Macros/*.cpp)
# The description reader and its parse context belong to the parameters area.
list(FILTER WRAPPERLIB_ENGINEHOST_SOURCES EXCLUDE REGEX "/ContentLoader[^/]*\\.cpp$")
list(FILTER WRAPPERLIB_ENGINEHOST_SOURCES EXCLUDE REGEX "/ContentParseContext\\.cpp$")
find_package(Boost REQUIRED)
add_library(wrapperlib_enginehost STATIC ${WRAPPERLIB_ENGINEHOST_SOURCES})
target_include_directories(wrapperlib_enginehost PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(wrapperlib_enginehost PUBLIC wrapperlib_params basictools tarvex_platform tarvex_vst3sdk
  Boost::headers Threads::Threads)

# The checks of the thread contracts (src/QuenmarProcessor/ThreadRole.h): on in
# debug and test builds, off in release builds, where they cost nothing.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
  set(TARVEX_THREAD_CHECKS_DEFAULT OFF)
else()
  set(TARVEX_THREAD_CHECKS_DEFAULT ON)
endif()
option(TARVEX_THREAD_CHECKS "Check which thread calls the plug-in's entry points" ${TARVEX_THREAD_CHECKS_DEFAULT})
if(TARVEX_THREAD_CHECKS)
  target_compile_definitions(wrapperlib_enginehost PUBLIC TARVEX_THREAD_CHECKS=1)
endif()

# The hosting-overhead benchmark (a tool printing figures, not a test).
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/bench/EngineHostBench.cpp AND TARGET tarvexProcessor)
  add_executable(enginehost_bench ${CMAKE_CURRENT_SOURCE_DIR}/bench/EngineHostBench.cpp)
  target_link_libraries(enginehost_bench PRIVATE wrapperlib_enginehost)
  add_dependencies(enginehost_bench tarvexProcessor)
  target_compile_definitions(enginehost_bench PRIVATE TARVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TARVEX_ENGINE_LIBRARY="$<TARGET_FILE:tarvexProcessor>")
endif()
