# Fuzz drivers of the readers that take outside input (archives, states, XML,
# expressions, zip files). Each driver is one LLVMFuzzerTestOneInput entry and
# is built twice:
#
#   fuzz_<name>_replay  always: feeds every file of the driver's seed corpus,
#                       then a fixed number of deterministic mutations of them
#                       (fixed seed), to the entry. Registered with CTest as
#                       fuzz.<name>, so the normal and the sanitizer builds run
#                       it. Any compiler.
#   fuzz_<name>         with clang and -DTARVEX_FUZZ=ON: a libFuzzer program
#                       (-fsanitize=fuzzer,address,undefined). The whole tree
#                       is then compiled with coverage instrumentation.
#
# scripts/test-fuzz builds them in build-fuzz (a core build of only them and
# what they link) and runs them all at once on scratch copies of their seed
# corpora; scripts/test runs it. Each libFuzzer program leaves
# fuzzers/<name> in the build folder: the program's path, then its seed
# corpus folder, one a line, so that the script needs no list of its own.
#
# Running one by hand (clang and its runtime: scripts/install-deps):
#
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
#         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTARVEX_FUZZ=ON -DTARVEX_CORE_ONLY=ON
#   cmake --build build-fuzz --target fuzz_zip
#   mkdir -p /tmp/zip-corpus
#   build-fuzz/ziptool/tests/fuzz/fuzz_zip -max_total_time=300 -timeout=10 -rss_limit_mb=2048 \
#         /tmp/zip-corpus ziptool/tests/fuzz/corpus
#
# The first folder collects what libFuzzer finds (keep it out of the tree);
# the seed corpus is only read. A finding is written as crash-<hash> in the
# current folder; `fuzz_zip crash-<hash>` or `fuzz_zip_replay crash-<hash>`
# runs it again. A small input that shows a fault joins the seed corpus, so
# that the replay test keeps checking it.
#
# The replay program takes files or folders, and --mutations N, --seed S;
# a failing mutation is written as <name>-failure-<index>.bin in the current
# folder before the program dies.

option(TARVEX_FUZZ "Build the libFuzzer programs of the fuzz drivers (clang only)" OFF)

if(TARVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TARVEX_FUZZ needs clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for the fuzzer in every library it reaches, and the sanitizers
  # that turn a quiet memory fault into a finding.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

set(TARVEX_FUZZ_REPLAY_MAIN ${PROJECT_SOURCE_DIR}/basictools/tests/fuzz/FuzzReplayMain.cpp)

# tarvex_add_fuzzer(<name> SOURCES <files...> LIBS <targets...> CORPUS <dir> [MUTATIONS <n>])
# MUTATIONS: how many mutated inputs the replay test runs after the corpus
# (default 2000); keep a run at a few seconds in the sanitizer build.
function(tarvex_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;MUTATIONS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_CORPUS OR NOT IS_DIRECTORY ${ARG_CORPUS})
    message(FATAL_ERROR "tarvex_add_fuzzer(${name}): CORPUS must name the seed corpus folder")
  endif()
  if(NOT ARG_MUTATIONS)
    set(ARG_MUTATIONS 2000)
  endif()

  if(NOT TARGET tarvex_fuzz_replay_main)
    add_library(tarvex_fuzz_replay_main OBJECT ${TARVEX_FUZZ_REPLAY_MAIN})
    target_include_directories(tarvex_fuzz_replay_main PRIVATE ${PROJECT_SOURCE_DIR})
  endif()

  add_executable(fuzz_${name}_replay ${ARG_SOURCES} $<TARGET_OBJECTS:tarvex_fuzz_replay_main>)
  target_link_libraries(fuzz_${name}_replay PRIVATE ${ARG_LIBS} Threads::Threads)
  target_include_directories(fuzz_${name}_replay PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME fuzz.${name}
    COMMAND fuzz_${name}_replay --mutations ${ARG_MUTATIONS} --seed 1 ${ARG_CORPUS})
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 300 LABELS fuzz)

  if(TARVEX_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS} Threads::Threads)
    target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers/${name}
      CONTENT "$<TARGET_FILE:fuzz_${name}>\n${ARG_CORPUS}\n")
  endif()
endfunction()
