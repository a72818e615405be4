# One shared copy of the project's libraries for the test programs.
#
# Every test program built on JUCE used to link the plug-in's libraries
# statically: a hundred and fifty copies of the same tens of megabytes of code,
# most of each build folder. tarvex_test_runtime is one shared library holding
# each of those libraries whole; a test program links it ahead of its own
# libraries, so the linker finds every symbol there and takes nothing from the
# archives behind it. The programs still name their libraries as before, for
# their include folders, definitions and the system libraries they use.
#
# Left out of the runtime, and linked into the programs as before:
#   - the engine (processor/): its symbols are hidden, it is loaded as its own
#     library by the plug-in, and its code stays compiled as it ships;
#   - the hosting build of JUCE and what is built on it (other definitions of
#     the same modules);
#   - test support from the tests folders.
# The test programs on the hosting build of JUCE link statically, as before:
# that build carries its own copy of the VST3 SDK's interface ids, which would
# meet the project's copy in the runtime, and JUCE's inline statics (its leak
# counters) must be one copy in a program.

# Whether the runtime may hold <lib>: a static library of the project's own
# that neither the engine's folder nor a tests folder builds and that does
# not use the hosting build of JUCE.
function(_tarvex_runtime_may_hold lib out)
  set(${out} FALSE PARENT_SCOPE)
  get_target_property(type ${lib} TYPE)
  get_target_property(imported ${lib} IMPORTED)
  if(NOT type STREQUAL "STATIC_LIBRARY" OR imported)
    return()
  endif()
  get_target_property(dir ${lib} SOURCE_DIR)
  file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
  if(dir MATCHES "^processor(/|$)" OR dir MATCHES "(^|/)tests(/|$)")
    return()
  endif()
  if(lib STREQUAL "tarvex_juce_host")
    return()
  endif()
  _tarvex_link_closure(${lib} closure)
  if("tarvex_juce_host" IN_LIST closure)
    return()
  endif()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# tarvex_link_tests_to_runtime(): called once every test program exists.
function(tarvex_link_tests_to_runtime)
  get_property(tests GLOBAL PROPERTY TARVEX_GTESTS)
  set(users "")
  set(held "")
  foreach(test IN LISTS tests)
    _tarvex_link_closure(${test} closure)
    if(NOT "tarvex_juce_gui" IN_LIST closure OR "tarvex_juce_host" IN_LIST closure)
      continue()
    endif()
    list(APPEND users ${test})
    foreach(lib IN LISTS closure)
      if(lib IN_LIST held)
        continue()
      endif()
      _tarvex_runtime_may_hold(${lib} may_hold)
      if(may_hold)
        list(APPEND held ${lib})
      endif()
    endforeach()
  endforeach()
  if(NOT users)
    return()
  endif()

  add_library(tarvex_test_runtime SHARED ${PROJECT_SOURCE_DIR}/cmake/test_runtime.cpp)
  # A folder of its own: the resource look-up starts beside the module that
  # holds it, which is now this library, and the source tree's resources must
  # not be found from there.
  set_target_properties(tarvex_test_runtime PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-runtime/lib)
  # The archives whole, then the libraries again as targets for what they
  # link in turn. (CMake's WHOLE_ARCHIVE feature refuses a library that is
  # also linked plainly, as most of these are by one another.)
  set(whole "")
  foreach(lib IN LISTS held)
    list(APPEND whole "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_libraries(tarvex_test_runtime PRIVATE
    "-Wl,--whole-archive" ${whole} "-Wl,--no-whole-archive" ${held})
  foreach(test IN LISTS users)
    # Ahead of the program's own libraries: the archives after it then have
    # nothing left to give.
    get_target_property(links ${test} LINK_LIBRARIES)
    set_target_properties(${test} PROPERTIES
      LINK_LIBRARIES "tarvex_test_runtime;${links}"
      TARVEX_USES_TEST_RUNTIME ON)
  endforeach()
endfunction()
