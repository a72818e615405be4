#pragma once

#include "wrapperlib/src/VST3/EngineSwapControl.h"

namespace Quenmar::JuceQuenmarLib
{
class PresetManager;
}

namespace Quenmar::WrapperLib
{

/// Each slot's poly limiter takes the slot's instrument in the mode (single or
/// multi) of that slot's part of the current preset; a slot without an
/// instrument stops its limiter. Called at the end of initialize and after
/// every preset load. Message thread.
void ApplySlotPolyLimiters(EngineSwapControl::SlotBank& slots, const JuceQuenmarLib::PresetManager* presets);

} // namespace Quenmar::WrapperLib
