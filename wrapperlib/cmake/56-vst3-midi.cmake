# ---- MIDI controllers of the front end ----------------------------------------------
# The instance is the MIDI assignment model (jucequenmarlib_midi), and the
# engine host reads the assignments through an adapter over it (src/Midi).
if(TARGET wrapperlib_enginehost)
  target_link_libraries(wrapperlib_enginehost PUBLIC jucequenmarlib_midi)
endif()
if(TARGET wrapperlib_vst3)
  target_link_libraries(wrapperlib_vst3 PUBLIC jucequenmarlib_midi)
endif()
