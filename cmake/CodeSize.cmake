# What the plain build links. Each of the many test programs links most of the
# tree statically, so whatever a program carries that it never runs is paid
# for dozens of times over in the build folder:
# - every function and object in a section of its own, so that the linker
#   drops those nothing calls (--gc-sections);
# - test programs and tools built as ordinary executables rather than
#   position-independent ones: they are never loaded at another address, and
#   a position-independent program carries a relocation for every pointer in
#   its data (--no-pie). The libraries stay position-independent.
# Neither changes what the code computes. The sanitizer builds take their own
# choice (cmake/Sanitizers.cmake).
include_guard(GLOBAL)

if(NOT TARVEX_SANITIZE AND NOT TARVEX_TSAN)
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
endif()
