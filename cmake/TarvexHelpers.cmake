# tarvex_add_gtest(<name> [SERIAL] [X_POINTER] SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable and registers its cases with CTest. Tests
# run from their own binary folder; fixtures are found through TARVEX_SOURCE_DIR.
# SERIAL runs the cases one at a time (tests that share the X server's screen
# with OpenGL windows and screenshots).
# X_POINTER: the cases move the one X pointer of the virtual display that all
# GUI tests share; no two such cases run at the same time.
function(tarvex_add_gtest name)
  cmake_parse_arguments(ARG "SERIAL;X_POINTER" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE TARVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Sanitizer builds leave out the cases of TARVEX_SANITIZER_PENDING_TESTS (cmake/Sanitizers.cmake).
  set(filter "")
  if(TARVEX_GTEST_PENDING_FILTER)
    set(filter TEST_FILTER "${TARVEX_GTEST_PENDING_FILTER}")
  endif()
  set(pointer "")
  if(ARG_SERIAL)
    set(pointer RUN_SERIAL TRUE)
  elseif(ARG_X_POINTER)
    set(pointer RESOURCE_LOCK x_pointer)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${filter}
    PROPERTIES ENVIRONMENT "TARVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${pointer})
endfunction()
