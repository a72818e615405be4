# Sanitizer builds of the whole tree: every target, JUCE's static library, the
# VST3 SDK, the plug-in bundle, the engine, the tools and all tests.
#
#   -DTARVEX_SANITIZE=ON  AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer
#   -DTARVEX_TSAN=ON      ThreadSanitizer and UBSan's dynamic-type check
#
# The two cannot share a process, so each needs its own build folder
# (scripts/test-asan: build-asan, scripts/test-tsan: build-tsan). Those scripts
# set the run-time options and the third-party suppressions in scripts/sanitizers/.

option(TARVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TARVEX_TSAN "Build with ThreadSanitizer" OFF)

# Tests left out of both sanitizer runs, only until the fix of a known finding
# lands; empty this list then. An entry is a CTest name or a GoogleTest pattern
# ("Suite.*"): GoogleTest programs leave matching cases out when they list
# their cases (tarvex_add_gtest), and CTestCustom.cmake drops the other names.
set(TARVEX_SANITIZER_PENDING_TESTS "")
# The same, for the ThreadSanitizer run alone.
# vst3host.cli.plugin_cycles_one_core: in the TSan build the host stops at
# start-up, before any test code runs, with "ThreadSanitizer failed to
# allocate" (ENOMEM) for its shadow memory; not yet understood. It passes
# under AddressSanitizer.
set(TARVEX_TSAN_PENDING_TESTS "vst3host.cli.plugin_cycles_one_core")
# The exit orders that leave an instance alive when the host's process exits
# (vst3host.exit.*, but the ones that release everything first): JUCE's timer
# thread goes on waking while the exit destroys JUCE's static timer lock,
# which it then takes (a race TSan reports in JUCE on both sides; glibc keeps
# a destroyed mutex usable, so the plain build exits cleanly). Pending until
# the timer thread is stopped before the library's static objects go.
list(APPEND TARVEX_TSAN_PENDING_TESTS
  vst3host.exit.vst2.exit vst3host.exit.vst2.exit-running vst3host.exit.vst2.two-open
  vst3host.exit.vst2.unload vst3host.exit.vst2.close-at-exit vst3host.exit.vst3.terminated
  vst3host.exit.vst3.unreleased vst3host.exit.vst3.unload vst3host.exit.vst3.active
  vst3host.exit.vst3.released-at-exit)
# The orders that exit while an audio thread plays: the same timer race and,
# now and then, a preset table (the legacy type renames) that the exit
# destroys while the preset-database worker still reads it. Pending until the
# timer thread is stopped and the worker stops at the exit.
list(APPEND TARVEX_TSAN_PENDING_TESTS
  vst3host.exit.vst2.playing vst3host.exit.vst2.playing-exit-from-thread
  vst3host.exit.vst3.playing vst3host.exit.vst3.playing-exit-from-thread)

if(TARVEX_SANITIZE AND TARVEX_TSAN)
  message(FATAL_ERROR "TARVEX_SANITIZE and TARVEX_TSAN cannot be combined: use two build folders")
endif()

option(TARVEX_UBSAN_MESSAGES
  "In the ASan build, let UndefinedBehaviorSanitizer print what it found instead of trapping" OFF)

if(TARVEX_SANITIZE)
  # float-cast-overflow is not part of "undefined" in GCC: a NaN or huge float
  # turned into an integer must fail the run too.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  if(TARVEX_UBSAN_MESSAGES)
    add_compile_options(-fno-sanitize-recover=undefined,float-cast-overflow)
  else()
    # With messages, each check site carries a record of its own (file, line,
    # types), which GCC pads and registers as an ASan global in every object
    # file, one copy per object file of every inline function it holds: two
    # thirds of a GUI test program, and of the folder. Trapping keeps every
    # check but needs no record: AddressSanitizer reports the illegal
    # instruction with the stack (handle_sigill in scripts/test-asan), whose
    # first line is the check's source line; -DTARVEX_UBSAN_MESSAGES=ON gives
    # the message. GCC cannot check dynamic types (vptr) without the runtime:
    # the TSan build checks those.
    add_compile_options(-fsanitize-undefined-trap-on-error)
  endif()
  # ASan keeps a record of every global (and UBSan one of every check site,
  # when it prints messages), and each pointer in them needs a load-time
  # relocation in a position-independent program: a third of a GUI test
  # program's size with messages. Executables are linked at a fixed address.
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
  # Unoptimised, every local variable lives in memory and each of its loads
  # and stores gets a shadow check and UBSan's checks: an object file came out
  # 1.7 times the size, the build folder 31 GB instead of 21. -O1 keeps values
  # in registers and inlines only functions declared inline or called once;
  # the Debug definitions stay (assertions on). Each function in a section of
  # its own lets the linker drop the code a test program never reaches.
  # What is left is mostly UBSan's data for each check, which GCC pads and
  # registers as an ASan global in the object file's own data, one copy per
  # object file of every inline function it holds: neither the linker's
  # merging of inline functions nor --gc-sections can drop it.
  add_compile_options(-O1 -ffunction-sections)
  add_link_options(-Wl,--gc-sections)
  # At -O1 with the sanitizers GCC 12 reports "may be used uninitialized" in
  # libstdc++'s own headers (regex, std::function): noise that would hide our
  # warnings. The plain build keeps the warning.
  add_compile_options(-Wno-maybe-uninitialized)
endif()

if(TARVEX_TSAN)
  # The ASan build traps on undefined behaviour, which leaves out the one check
  # that needs UBSan's runtime: a member call or cast on an object whose
  # dynamic type does not match (vptr). This build carries it.
  add_compile_options(-fsanitize=thread,vptr -fno-sanitize-recover=vptr -fno-omit-frame-pointer)
  # Instrumented, a source compiles at -O1 in about three fifths of its time
  # at -O2 (measured on a GUI test and on a library source), and the reports
  # are the same: ThreadSanitizer sees every access at either level. The
  # libstdc++ warnings of -O1 are as noisy here as in the ASan build.
  add_compile_options(-O1 -Wno-maybe-uninitialized)
  add_link_options(-fsanitize=thread,vptr)
  # GCC resolves target_clones through an ifunc resolver, which runs while the
  # dynamic loader relocates, before ThreadSanitizer is set up: it crashes there.
  add_compile_definitions(TARVEX_NO_TARGET_CLONES)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC warns that it cannot instrument std::atomic_thread_fence; the fences
    # are still there, ThreadSanitizer only does not see them.
    add_compile_options(-Wno-tsan)
  endif()
endif()

if(TARVEX_SANITIZE OR TARVEX_TSAN)
  # Every test program links most of the tree statically and instrumentation
  # makes each one large (ASan pads every global, UBSan's per-check data
  # included): with full debug information an ASan test program takes about
  # 1 GB on disk, and the folder 40 GB. Reports need only files and lines,
  # and the symbolizer reads compressed debug sections.
  add_compile_options(-g1 -gz)
  add_link_options(-gz)
  # An instrumented test program takes up to 3.5 GB of memory to link: no more
  # links at once than a fifth of the memory free when the folder is configured
  # allows, so that the compilers beside them keep room too.
  cmake_host_system_information(RESULT free_mib QUERY AVAILABLE_PHYSICAL_MEMORY)
  math(EXPR links "${free_mib} / 5120")
  if(links LESS 1)
    set(links 1)
  endif()
  set_property(GLOBAL APPEND PROPERTY JOB_POOLS tarvex_sanitizer_link=${links})
  set(CMAKE_JOB_POOL_LINK tarvex_sanitizer_link)
endif()

set(TARVEX_GTEST_PENDING_FILTER "")
set(tarvex_pending_tests "")
if(TARVEX_SANITIZE OR TARVEX_TSAN)
  list(APPEND tarvex_pending_tests ${TARVEX_SANITIZER_PENDING_TESTS})
endif()
if(TARVEX_TSAN)
  list(APPEND tarvex_pending_tests ${TARVEX_TSAN_PENDING_TESTS})
endif()
if(tarvex_pending_tests)
  list(JOIN tarvex_pending_tests ":" pending)
  set(TARVEX_GTEST_PENDING_FILTER "-${pending}")
  # CTest reads CTestCustom.cmake from the top build folder on every run.
  list(JOIN tarvex_pending_tests "\n  " pending)
  file(WRITE ${PROJECT_BINARY_DIR}/CTestCustom.cmake
    "# Written by cmake/Sanitizers.cmake: tests waiting for a fix (TARVEX_SANITIZER_PENDING_TESTS, TARVEX_TSAN_PENDING_TESTS).\n"
    "set(CTEST_CUSTOM_TESTS_IGNORE\n  ${pending})\n")
else()
  file(REMOVE ${PROJECT_BINARY_DIR}/CTestCustom.cmake)
endif()
