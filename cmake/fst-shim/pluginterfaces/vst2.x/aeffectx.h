// JUCE includes the VST2 SDK headers by these names; Debian's fst-dev declares
// the same ABI (see aeffect.h beside this file for the speaker record).
#pragma once
#include "aeffect.h"
#include <pluginterfaces/fst/aeffectx.h>
