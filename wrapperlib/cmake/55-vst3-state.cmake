# ---- Plug-in state, presets and undo of the front end ----------------------------
# Their sources sit in src/VST3 beside the rest of the front end (wrapperlib_vst3
# takes them in); they need the preset record and archive and the preset
# browser's controller.
if(NOT TARGET wrapperlib_vst3)
  return()
endif()
target_link_libraries(wrapperlib_vst3 PUBLIC jucequenmarlib_preset jucequenmarlib_presetbrowser)
