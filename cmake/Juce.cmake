# JUCE from the Debian packages, compiled once per set of definitions.
#
# JUCE modules are CMake INTERFACE libraries: every target that links one would
# compile the whole module again (juce_gui_basics alone takes most of a
# minute). Here each set of definitions is compiled into one static,
# position-independent library, and every consumer links that library instead
# of a module. ccache keeps the objects across build folders.
#
# Targets:
#   tarvex_juce_gui   the modules the plug-in, its views and tests use.
#   tarvex_juce_host  tarvex_juce_gui plus juce_audio_processors with VST3 and
#                     VST2 hosting (VST2 through Debian's fst-dev header, which
#                     cmake/fst-shim/ presents under the VST2 SDK's include
#                     names), for the project's test hosts. Never link it into
#                     the plug-in: it carries its own copy of the VST3 SDK.

find_package(JUCE 7.0.5 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)

# Debian's JUCE uses the system codec libraries instead of its bundled copies.
pkg_check_modules(TARVEX_JUCE_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)

# Definitions that every consumer must see exactly as the library was built
# with: some of them change class layouts.
set(TARVEX_JUCE_DEFINITIONS JUCE_WEB_BROWSER=0 JUCE_USE_CURL=0 JUCE_DISPLAY_SPLASH_SCREEN=0)

function(_tarvex_juce_library_properties target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  # Third-party code: its warnings would drown ours.
  target_compile_options(${target} PRIVATE -w)
  if(TARVEX_SANITIZE)
    # JUCE's GIF decoder indexes its code table at -2 while decoding the
    # drag cursors it embeds (juce_GIFLoader.cpp, getCode): a read inside its
    # own object that the bounds check would stop every drag with a copying
    # cursor on. Every other check stays on for JUCE.
    target_compile_options(${target} PRIVATE -fno-sanitize=bounds)
  endif()
  tarvex_share_ccache(${target})
endfunction()

# tarvex_add_juce_library(<name> MODULES <module...> [DEFINITIONS <definition...>])
# Compiles the named JUCE modules (and the modules they depend on) into one
# static library. Consumers get the modules' include folders (as system
# folders), all definitions and the system libraries the modules need.
function(tarvex_add_juce_library name)
  cmake_parse_arguments(ARG "" "" "MODULES;DEFINITIONS" ${ARGN})
  list(TRANSFORM ARG_MODULES PREPEND "juce::" OUTPUT_VARIABLE modules)

  add_library(${name} STATIC)
  _tarvex_juce_library_properties(${name})
  # PRIVATE: the module sources are compiled here only. A static library still
  # passes the modules' link dependencies (zlib, freetype, alsa, GL...) on.
  target_link_libraries(${name}
    PRIVATE ${modules}
    PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS PkgConfig::TARVEX_JUCE_CODECS)
  target_compile_definitions(${name}
    PUBLIC ${TARVEX_JUCE_DEFINITIONS} ${ARG_DEFINITIONS}
    INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
  target_include_directories(${name} SYSTEM INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
endfunction()

# tarvex_add_juce_extension(<name> BASE <juce library> MODULE <module> [DEFINITIONS <definition...>])
# Compiles one more module on top of an existing JUCE library, reusing the
# base's objects for every module it depends on. Only valid when no module of
# the base changes with the definitions given here.
function(tarvex_add_juce_extension name)
  cmake_parse_arguments(ARG "" "BASE;MODULE" "DEFINITIONS;LINK" ${ARGN})
  get_target_property(sources ${ARG_MODULE} INTERFACE_JUCE_MODULE_SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")

  add_library(${name} STATIC ${sources})
  _tarvex_juce_library_properties(${name})
  target_link_libraries(${name} PUBLIC ${ARG_BASE} PRIVATE ${ARG_LINK})
  target_compile_definitions(${name} PUBLIC JUCE_MODULE_AVAILABLE_${ARG_MODULE}=1 ${ARG_DEFINITIONS})
endfunction()

tarvex_add_juce_library(tarvex_juce_gui
  MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_opengl juce_audio_basics juce_audio_formats juce_audio_devices)

tarvex_add_juce_extension(tarvex_juce_host
  BASE tarvex_juce_gui
  MODULE juce_audio_processors
  LINK juce::juce_vst3_headers
  DEFINITIONS JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_VST=1)
target_include_directories(tarvex_juce_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fst-shim)
