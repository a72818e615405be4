#pragma once

// The MIDI-controller parameter table of the processor slots: for each of the
// 14 controller kinds (pitch bend, aftertouch and twelve control changes,
// named as in ReservedParams::kControllerKindNames), the parameter that
// serves every MIDI channel and the ones that serve a single channel, looked
// up by name once when a slot's id tables are set up.

#include "wrapperlib/src/VST3/IParametersModifier.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Quenmar::WrapperLib
{

/// One block per slot; entry kind x 17 + variant (0 = every channel, n = channel n).
using MidiControllerParamTable =
    std::array<std::array<std::optional<int32_t>, IParametersModifier::kControllerEntries>,
               IParametersModifier::kSlotCount>;

/// Overwrites the slot's whole block: each entry is the parameter id (slot x
/// 1,000,000 + index) of the instrument's parameter of that name, or no id.
/// An instrument the descriptions do not know fills the block with no id; a
/// slot out of range changes nothing. Any thread that may read the descriptions.
void FillMidiControllerParamIds(int32_t instrumentId, int32_t slot, MidiControllerParamTable& table);

} // namespace Quenmar::WrapperLib
