# The generator refuses a macro table that does not match the mapping
# configuration's default macros. Each case copies the tables into WORK_DIR,
# changes the macro table, and expects the generator to fail with its message.
#   cmake -DGENERATOR=... -DTABLES=<tools folder> -DWORK_DIR=... -P MacroTableErrors.cmake
set(cases
  "swapped|Motion\tMotion\t8\t4\nBrightness\tBright\t8\t4\nSpace\tSpace\t8\t4\nDrive\tDrive\t8\t4\n|macro 1 is Motion, the mapping table's default macro Brightness"
  "missing|Brightness\tBright\t8\t4\nMotion\tMotion\t8\t4\nSpace\tSpace\t8\t4\n|the macro table has 3 macros, the mapping table 4 default macros"
  "too few entries|Brightness\tBright\t1\t4\nMotion\tMotion\t8\t4\nSpace\tSpace\t8\t4\nDrive\tDrive\t8\t4\n|macro Brightness has 1 entries for 2 default destinations"
  "one point|Brightness\tBright\t8\t1\nMotion\tMotion\t8\t4\nSpace\tSpace\t8\t4\nDrive\tDrive\t8\t4\n|macro Brightness: an envelope needs at least two points"
  "too many entries|Brightness\tBright\t37\t4\nMotion\tMotion\t8\t4\nSpace\tSpace\t8\t4\nDrive\tDrive\t8\t4\n|macro Brightness: entries must be a whole number from 1 to 36, not '37'")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 table)
  list(GET parts 2 expected)
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}/gen-description" "${root}/gen-mapping")
  file(GLOB tables "${TABLES}/gen-description/*.tsv")
  file(COPY ${tables} DESTINATION "${root}/gen-description")
  file(COPY "${TABLES}/gen-mapping/Tarvex3Mapping.tsv" DESTINATION "${root}/gen-mapping")
  string(REPLACE "\\t" "\t" table "${table}")
  string(REPLACE "\\n" "\n" table "${table}")
  file(WRITE "${root}/gen-description/Tarvex3Macros.tsv" "${table}")
  execute_process(COMMAND ${GENERATOR} "${root}/gen-description" "${root}/Tarvex3.xml"
    RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
  if(code EQUAL 0)
    message(FATAL_ERROR "${name}: the generator accepted the table")
  endif()
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: expected '${expected}', the generator said: ${err}")
  endif()
  if(EXISTS "${root}/Tarvex3.xml")
    message(FATAL_ERROR "${name}: a refused table still wrote the description")
  endif()
endforeach()
