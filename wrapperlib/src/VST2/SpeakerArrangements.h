#pragma once

#include "pluginterfaces/vst/vstspeaker.h"

#include <cstdint>
#include <string>

namespace Quenmar::Vst2
{

/// The VST2 arrangement type of a VST3 arrangement; user-defined (-2) for one without a VST2 twin.
int32_t Vst2ArrangementType(Steinberg::Vst::SpeakerArrangement arrangement);
/// The VST3 arrangement of a VST2 type; false for a type outside the shared list.
bool Vst3Arrangement(int32_t vst2Type, Steinberg::Vst::SpeakerArrangement& arrangement);
/// The VST2 speaker type of one VST3 speaker bit (bits 0-18 give 1-19, mono gives 0); -1 for others.
int32_t Vst2SpeakerType(Steinberg::Vst::Speaker speaker);
/// The name of a VST2 speaker type 0-19, or the number as text for any other.
std::string Vst2SpeakerName(int32_t type);

constexpr int32_t kVst2ArrangementUserDefined = -2;

} // namespace Quenmar::Vst2
