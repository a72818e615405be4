// JUCE includes the VST2 SDK headers by these names; Debian's fst-dev declares
// the same ABI. fst declares the speaker list of VstSpeakerArrangement as a
// flexible array, while JUCE sizes its arrangement blocks for the SDK's record,
// which holds 8 speakers inline: the record is declared here with those 8, so
// that JUCE's blocks are as large as it believes (the layout of the first
// entries is the same either way).
#pragma once
#define speakers                                                                                             \
    speakers[8];                                                                                             \
    int fstShimUnusedSpeakers
#include <pluginterfaces/fst/aeffect.h>
#undef speakers
