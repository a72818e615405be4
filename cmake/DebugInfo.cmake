# Where the debug information of a plain build goes. Every test program links
# most of the tree, so a copy of the full debug information in each one made
# the build folder tens of gigabytes. Instead each object keeps its debug
# information in a .dwo file beside it (the programs only hold the line tables
# and an index that names the .dwo files, which gdb reads from there), and the
# debug sections are compressed. Neither changes the code the compiler emits.
# The sanitizer builds take their own, smaller, choice (cmake/Sanitizers.cmake).
include_guard(GLOBAL)

if(NOT TARVEX_SANITIZE AND NOT TARVEX_TSAN)
  set(with_debug_info "$<CONFIG:Debug,RelWithDebInfo>")
  add_compile_options("$<${with_debug_info}:-gsplit-dwarf;-gz>")
  add_link_options("$<${with_debug_info}:-gz>")
endif()
