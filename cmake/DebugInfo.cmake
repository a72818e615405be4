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

# tarvex_drop_debug_name_index(<executable target>)
# Split debug information comes with an index of names (.debug_gnu_pubnames,
# .debug_gnu_pubtypes) that only speeds a debugger's first look-up: in a test
# program it is a third of the file. gdb finds names and lines without it.
function(tarvex_drop_debug_name_index target)
  if(NOT TARVEX_SANITIZE AND NOT TARVEX_TSAN AND CMAKE_OBJCOPY
     AND CMAKE_BUILD_TYPE MATCHES "^(Debug|RelWithDebInfo)$")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --remove-section=.debug_gnu_pubnames --remove-section=.debug_gnu_pubtypes
              $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()
