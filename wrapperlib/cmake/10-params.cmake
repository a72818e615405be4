# ---- Parameters and content description ---------------------------------------
# Parameter values, ids, objects, listeners, descriptors, preferences, and the
# reader of the processor and parameter description file.
file(GLOB WRAPPERLIB_PARAMS_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/Params/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/QuenmarProcessor/ContentLoader*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/QuenmarProcessor/ContentParseContext.cpp)
# The host-visible parameter needs the VST3 SDK.
list(FILTER WRAPPERLIB_PARAMS_SOURCES EXCLUDE REGEX "/VstParam\\.cpp$")
# The widgets' parameter controllers need the declarative UI's binding.
list(FILTER WRAPPERLIB_PARAMS_SOURCES EXCLUDE REGEX "/(JucedGuiParamController|GuiParamControllerGenerator)\\.cpp$")
add_library(wrapperlib_params STATIC ${WRAPPERLIB_PARAMS_SOURCES})
target_include_directories(wrapperlib_params PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(wrapperlib_params PUBLIC basictools)

if(TARGET tarvex_vst3sdk)
  add_library(wrapperlib_vstparam STATIC ${CMAKE_CURRENT_SOURCE_DIR}/src/Params/VstParam.cpp)
  target_include_directories(wrapperlib_vstparam PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(wrapperlib_vstparam PUBLIC wrapperlib_params tarvex_vst3sdk)
endif()
