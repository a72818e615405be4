# One precompiled header for every target built on JUCE's GUI library.
#
# Parsing JUCE's GUI headers and Boost.Signals2 is most of the time of a
# compiler run on the plug-in's and the views' sources (about seven of every
# eight seconds). The header is compiled once per build folder, in
# tarvex_precompiled, and every JUCE-based target reuses it: a header per
# target would cost hundreds of megabytes each.
#
# GCC uses a precompiled header only when the user's options match its own
# (a mismatch falls back to reading the headers, which gives the same result,
# and CMake's -Winvalid-pch names it). So:
#   - executables compile with -fPIC, as the libraries do, instead of -fPIE
#     (they still link as position-independent executables);
#   - targets on the hosting build of JUCE (other definitions) keep reading
#     the headers;
#   - a source that defines a JUCE switch before including JUCE says so with
#     SKIP_PRECOMPILE_HEADERS in its folder's CMakeLists.txt.
#
#   -DTARVEX_PRECOMPILED_HEADERS=OFF builds without it.

option(TARVEX_PRECOMPILED_HEADERS "Precompile JUCE's GUI headers once for all its users" ON)

set(TARVEX_PRECOMPILED_HEADER_LIST
  <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <filesystem> <functional>
  <map> <memory> <mutex> <optional> <set> <string> <string_view> <unordered_map>
  <utility> <vector>
  <boost/signals2/signal.hpp>
  <juce_gui_basics/juce_gui_basics.h>
  <juce_gui_extra/juce_gui_extra.h>
  <juce_opengl/juce_opengl.h>)

# Whether <target> links <wanted>, directly or through other targets.
function(_tarvex_links_target target wanted out)
  _tarvex_link_closure(${target} closure)
  if(wanted IN_LIST closure)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(_tarvex_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _tarvex_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# tarvex_precompile_juce_users(<folder>...): called once every target of the
# folders exists.
function(tarvex_precompile_juce_users)
  if(NOT TARVEX_PRECOMPILED_HEADERS OR NOT TARGET tarvex_juce_gui)
    return()
  endif()
  add_library(tarvex_precompiled STATIC ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
  target_link_libraries(tarvex_precompiled PRIVATE tarvex_juce_gui)
  target_precompile_headers(tarvex_precompiled PRIVATE ${TARVEX_PRECOMPILED_HEADER_LIST})
  foreach(dir IN LISTS ARGN)
    _tarvex_targets_under(${dir} targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      _tarvex_links_target(${target} tarvex_juce_gui uses_gui)
      _tarvex_links_target(${target} tarvex_juce_host uses_host)
      if(NOT uses_gui OR uses_host)
        continue()
      endif()
      target_precompile_headers(${target} REUSE_FROM tarvex_precompiled)
      if(type STREQUAL "EXECUTABLE")
        target_compile_options(${target} PRIVATE -fPIC)
      endif()
    endforeach()
  endforeach()
endfunction()
