#pragma once
// The 77 module input slots that patch cables reach: which cable parameter
// patches each and its normalled source (the connection the panel makes when
// no cable is plugged in).

#include <cstdint>

namespace Quenmar::Processor
{

/// The cable parameter of a slot, or -1 for the slots set by switches (5, 11, 17, 69).
int32_t SlotParameter(int32_t slot);

/// The normalled source of a slot, or -1 for none.
int32_t SlotNormalledSource(int32_t slot);

/// The slot a patch-input parameter addresses, or -1 when the id is not a patch input.
int32_t ParameterSlot(int32_t id);

/// The table of 77 normalled sources.
const int32_t* NormalledSources();

} // namespace Quenmar::Processor
