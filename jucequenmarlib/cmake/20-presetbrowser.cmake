# The preset database (SQLite, linked) and the preset browser's controller
# (no JUCE). Sources are listed one by one.
if(NOT TARGET jucequenmarlib_preset)
  return()
endif()

find_package(SQLite3 REQUIRED)

set(PRESETBROWSER_DIR ${CMAKE_CURRENT_SOURCE_DIR}/src/PresetBrowser)

# The database, its layout, the model's statements and the constant tables
# of the presets (taxonomy, checks, catalogue companions, tutorial words).
add_library(jucequenmarlib_presetdb STATIC
  ${PRESETBROWSER_DIR}/Database.cpp
  ${PRESETBROWSER_DIR}/ScopedTransaction.cpp
  ${PRESETBROWSER_DIR}/PresetDatabaseSchema.cpp
  ${PRESETBROWSER_DIR}/PresetBrowserModel.cpp
  ${PRESETBROWSER_DIR}/PresetBrowserModelStatus.cpp
  ${PRESETBROWSER_DIR}/PresetBrowserModelCatalogue.cpp
  ${PRESETBROWSER_DIR}/PresetBrowserModelPresets.cpp
  ${PRESETBROWSER_DIR}/PresetBrowserModelTags.cpp
  ${PRESETBROWSER_DIR}/PresetBrowserModelFeatured.cpp
  ${PRESETBROWSER_DIR}/PresetListSql.cpp
  ${PRESETBROWSER_DIR}/SqlListBuilders.cpp
  ${PRESETBROWSER_DIR}/DefaultTags.cpp
  ${PRESETBROWSER_DIR}/PresetTaxonomy.cpp
  ${PRESETBROWSER_DIR}/PresetLintRules.cpp
  ${PRESETBROWSER_DIR}/PresetContentLists.cpp
  ${PRESETBROWSER_DIR}/InstrumentCatalogueCompanions.cpp
  ${PRESETBROWSER_DIR}/TutorialVocabulary.cpp)
target_include_directories(jucequenmarlib_presetdb PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(jucequenmarlib_presetdb PUBLIC jucequenmarlib_preset basictools PRIVATE SQLite::SQLite3)

add_library(jucequenmarlib_presetbrowser STATIC
  ${PRESETBROWSER_DIR}/PresetBrowserController.cpp)
target_include_directories(jucequenmarlib_presetbrowser PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(jucequenmarlib_presetbrowser PUBLIC jucequenmarlib_preset jucequenmarlib_presetdb)

# The preset database benchmark (a tool printing figures, not a test).
add_executable(presetdb_bench ${CMAKE_CURRENT_SOURCE_DIR}/bench/PresetDatabaseBench.cpp)
target_include_directories(presetdb_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(presetdb_bench PRIVATE jucequenmarlib_presetdb)
