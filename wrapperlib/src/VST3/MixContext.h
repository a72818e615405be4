#pragma once

#include "wrapperlib/src/QuenmarProcessor/SlotTransitionState.h"

#include <array>
#include <cstdint>

namespace Quenmar::WrapperLib
{

/// The per-block record the front end hands to the slot mixer (the mixer's
/// transition record), with what the front end's own start-of-block and
/// end-of-block steps note beside it. Written on the audio thread only,
/// except the fade steps, which setupProcessing sets while no block runs.
///
/// Field roles: mMode 0 none, 1 switch at the first note, 2 play both;
/// mState per slot 0 idle, 1 switch accepted, 2 the mixer switches now;
/// mFadeLevel the fade gain; mFadeDirection 0 none, 1 fast, 2 slow;
/// mTriggerResult the mixer's transition request.
struct MixContext : SlotTransitionState
{
    /// Per slot: the incoming engine became active in this block.
    std::array<uint8_t, kSlotCount> mPromoted{};
    /// Slot 0's fade ended in this block and every slot was switched.
    uint8_t mAllSwitched = 0;
};

} // namespace Quenmar::WrapperLib
