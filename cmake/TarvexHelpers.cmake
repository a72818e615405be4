# tarvex_add_gtest(<name> [SERIAL] [X_POINTER] [OWN_USER_FOLDERS] [SCREEN <WxHxD>] [COST <seconds>]
#                  SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable and registers its cases with CTest, each in
# a process of its own, and, in the plain build, the whole program once more as
# <name>.whole: all its cases in one process in a shuffled order (the seed is
# in the output, for --gtest_random_seed), so a case that depends on what
# another leaves behind fails. Tests run from their own binary folder;
# fixtures are found through TARVEX_SOURCE_DIR.
# SERIAL: the cases take screenshots of the whole screen, hold keyboard focus
# or walk the display's window tree.
# X_POINTER: the cases move the X pointer.
# OWN_USER_FOLDERS: the cases open the editor, which keeps the zoom a case
# picks in the per-user preferences; each case's process (and the whole
# program's) gets fresh per-user folders of its own
# (scripts/with-own-user-folders), so no other test opens at that zoom.
# SCREEN: the screen of the display of its own (SERIAL, X_POINTER), when the
# cases need another than the usual 1280x800.
# COST: about how long a case takes under a sanitizer, for programs whose
# cases take tens of seconds there.
# LOADS_SHIPPED_LIBRARIES: the cases load the shipped libraries (the plug-in,
# the engine, the shim), whose static initialisers then run inside a case:
# under AddressSanitizer every case checks their initialisation order.
# Every other program's order is checked once, by <name>.init_order, which
# starts it without running a case: its initialisers all run before main,
# and the check costs each process of a large program over a second.
# Either way each case runs on a virtual X server of its own
# (scripts/with-own-display), so such cases still run side by side with all
# the others; every other test shares the one display of the test scripts.
set(TARVEX_OWN_DISPLAY ${PROJECT_SOURCE_DIR}/scripts/with-own-display)
# Above every case's COST, so that a parallel run starts the whole programs first.
set(TARVEX_WHOLE_PROGRAM_COST 1000)
set(TARVEX_OWN_USER_FOLDERS ${PROJECT_SOURCE_DIR}/scripts/with-own-user-folders)
# A window manager on that display, for tests of what a desktop does to a host's windows.
set(TARVEX_WITH_WINDOW_MANAGER ${PROJECT_SOURCE_DIR}/scripts/with-window-manager)

function(tarvex_add_gtest name)
  cmake_parse_arguments(ARG "SERIAL;X_POINTER;OWN_USER_FOLDERS;LOADS_SHIPPED_LIBRARIES;ONE_PROCESS_UNDER_SANITIZERS"
    "COST;SCREEN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY TARVEX_GTESTS ${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE TARVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # A test program's own sources are mostly GoogleTest's macros and fixtures,
  # where -O2 only costs compile time (a sixth of each GUI test's); the code
  # under test is the libraries', built as the plug-in ships it. Their full
  # debug information cost another quarter of a GUI test's compile time
  # (29 s of processor time for the largest, 21 s with line tables only);
  # line tables still give a crashed case's stack its files and lines, and
  # the libraries keep theirs whole.
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(${name} PRIVATE -O1 -g1)
  endif()
  tarvex_drop_debug_name_index(${name})
  # Sanitizer builds leave out the cases of TARVEX_SANITIZER_PENDING_TESTS (cmake/Sanitizers.cmake).
  set(filter "")
  if(TARVEX_GTEST_PENDING_FILTER)
    set(filter TEST_FILTER "${TARVEX_GTEST_PENDING_FILTER}")
  endif()
  # GoogleTest's discovery runs the program, and each case, through the
  # target's emulator: here the launchers of a display and of per-user
  # folders of its own.
  set(launchers "")
  if(ARG_SERIAL OR ARG_X_POINTER)
    list(APPEND launchers ${TARVEX_OWN_DISPLAY})
    if(ARG_SCREEN)
      list(APPEND launchers --screen ${ARG_SCREEN})
    endif()
  endif()
  if(ARG_OWN_USER_FOLDERS)
    list(APPEND launchers ${TARVEX_OWN_USER_FOLDERS})
  endif()
  if(launchers)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launchers}")
  endif()
  # COST: a parallel run starts the costlier tests first, so that a long case
  # does not begin near the end and keep the run waiting alone (CTest has no
  # times of earlier runs in a fresh build folder).
  set(cost "")
  if(ARG_COST)
    set(cost COST ${ARG_COST})
  endif()
  # scripts/test-asan runs the cases without the initialisation-order check.
  set(init_order "ASAN_OPTIONS=string_append::check_initialization_order=1:strict_init_order=1")
  # The editors in the tests draw through Mesa's software OpenGL, as they
  # draw through a hardware one (a user's editor paints without it); the
  # cases about the painted editor clear it. GoogleTest's discovery passes
  # one value per property: where the initialisation-order check takes the
  # modification, editors paint as a user's do.
  set(editor_opengl "TARVEX_EDITOR_OPENGL=always")
  set(case_environment ENVIRONMENT_MODIFICATION "TARVEX_EDITOR_OPENGL=set:always")
  if(TARVEX_SANITIZE AND ARG_LOADS_SHIPPED_LIBRARIES)
    set(case_environment ENVIRONMENT_MODIFICATION "${init_order}")
  endif()
  # ONE_PROCESS_UNDER_SANITIZERS: cases that share one costly fixture per
  # process (a whole bank rendered once) run together in one process in the
  # sanitizer builds, where a process of each, side by side, would hold that
  # fixture's instrumented memory once per case.
  if(ARG_ONE_PROCESS_UNDER_SANITIZERS AND (TARVEX_SANITIZE OR TARVEX_TSAN))
    set(one_process_filter "")
    if(TARVEX_GTEST_PENDING_FILTER)
      set(one_process_filter "--gtest_filter=${TARVEX_GTEST_PENDING_FILTER}")
    endif()
    add_test(NAME ${name}.all COMMAND ${name} ${one_process_filter})
    set_tests_properties(${name}.all PROPERTIES ENVIRONMENT "TARVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${cost})
    if(case_environment)
      set_tests_properties(${name}.all PROPERTIES ENVIRONMENT_MODIFICATION "${init_order}")
    endif()
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${filter}
      PROPERTIES ENVIRONMENT "TARVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${cost} ${case_environment})
  endif()
  if(TARVEX_SANITIZE)
    add_test(NAME ${name}.init_order COMMAND ${name} --gtest_list_tests)
    set_tests_properties(${name}.init_order PROPERTIES
      ENVIRONMENT "TARVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ENVIRONMENT_MODIFICATION "${init_order}")
  endif()
  # Only in the plain build, where a whole program takes seconds: instrumented,
  # the GUI programs run whole would come near the tests' time-out. The
  # target's emulator (its launchers) runs this one too.
  # It runs in a folder of its own: its cases run at the same time as their
  # one-case processes, and what a case writes beside it (screenshots,
  # pictures, scratch files) must not be the file another process is writing.
  if(NOT TARVEX_SANITIZE AND NOT TARVEX_TSAN)
    set(whole_folder ${CMAKE_CURRENT_BINARY_DIR}/${name}.whole.d)
    file(MAKE_DIRECTORY ${whole_folder})
    add_test(NAME ${name}.whole COMMAND ${name} --gtest_shuffle WORKING_DIRECTORY ${whole_folder})
    # A whole GUI program runs for up to two minutes, far longer than any one
    # case: started among the cases it began late and kept the run waiting on
    # it alone, so every whole program starts before the cases.
    set_tests_properties(${name}.whole PROPERTIES ENVIRONMENT "TARVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR};${editor_opengl}"
      COST ${TARVEX_WHOLE_PROGRAM_COST})
  endif()
endfunction()

# The targets <target> links, directly or through other targets, in the
# order first met.
function(_tarvex_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # Links made from another folder carry a directory marker; the ones
      # made PRIVATE in a static library show as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT link MATCHES "^::@" AND TARGET ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_AT seen 0)
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
