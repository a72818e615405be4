#include "Midi/MidiTakeover.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// A controller within this distance of the parameter catches it at once.
constexpr float kCatchDistance = 1.0f / 128.0f;
/// Smallest step of the scale mode while it has room to spare.
constexpr float kMinScaleStep = 1.0f / 64.0f;
/// The scale mode slows down by this factor once the parameter has less room than the controller.
constexpr float kScaleSlowdown = 0.8f;
} // namespace

MidiTakeoverTables::MidiTakeoverTables()
{
    for (auto& epoch : mSlotEpochs)
        epoch.store(0, std::memory_order_relaxed);
}

float MidiTakeoverTables::ConvertLegacyRelative(float v)
{
    const int m = std::clamp(static_cast<int>(v * 128.0f), 0, 127);
    if (m < 64)
        return static_cast<float>(m + 64) / 127.0f;
    if (m > 64)
        return static_cast<float>(128 - m) / 127.0f;
    return 64.0f / 127.0f;
}

TakeoverState& MidiTakeoverTables::StateFor(int side, int32_t index)
{
    SideState& slot = mSides[static_cast<std::size_t>(side)][static_cast<std::size_t>(index)];
    const uint32_t slotEpoch = mSlotEpochs[static_cast<std::size_t>(index)].load(std::memory_order_acquire);
    const uint32_t globalEpoch = mGlobalEpoch.load(std::memory_order_acquire);
    if (slot.mSlotEpochSeen != slotEpoch || slot.mGlobalEpochSeen != globalEpoch)
    {
        slot.mState = TakeoverState{};
        slot.mSlotEpochSeen = slotEpoch;
        slot.mGlobalEpochSeen = globalEpoch;
    }
    return slot.mState;
}

TakeoverState MidiTakeoverTables::GetState(int side, int32_t index)
{
    if (side < 0 || side >= kSides || index < 0 || index >= kSlots)
        return TakeoverState{};
    return StateFor(side, index);
}

void MidiTakeoverTables::Reset(int32_t index)
{
    if (index >= 0 && index < kSlots)
        mSlotEpochs[static_cast<std::size_t>(index)].fetch_add(1, std::memory_order_acq_rel);
}

void MidiTakeoverTables::ResetAll()
{
    mGlobalEpoch.fetch_add(1, std::memory_order_acq_rel);
}

bool MidiTakeoverTables::Apply(int side, int32_t index, TakeoverMode mode, float v, float& value)
{
    if (mode == TakeoverMode::LegacyRelative)
    {
        value = ConvertLegacyRelative(v);
        return true;
    }
    if (side < 0 || side >= kSides || index < 0 || index >= kSlots)
        return false;

    TakeoverState& state = StateFor(side, index);
    const float current = value;
    // Something else moved the parameter since this controller last wrote it:
    // the controller has to catch it again.
    if (state.mHooked != 0 && state.mLastWritten != current)
        state = TakeoverState{};

    bool apply = false;
    if (mode == TakeoverMode::None || mode == TakeoverMode::Knob)
    {
        value = v;
        apply = true;
    }
    else if (state.mHooked != 0)
    {
        value = v;
        apply = true;
    }
    else if (std::fabs(v - current) <= kCatchDistance)
    {
        state.mHooked = 1;
        value = v;
        apply = true;
    }
    else if (v == state.mLastIncoming)
    {
        apply = false;
    }
    else if (mode == TakeoverMode::Hook)
    {
        const float last = state.mLastIncoming;
        if (last >= 0.0f && (last - current) * (v - current) <= 0.0f)
        {
            state.mHooked = 1;
            value = v;
            apply = true;
        }
    }
    else if (mode == TakeoverMode::Scale)
    {
        const float last = state.mLastIncoming;
        if (last >= 0.0f)
        {
            const float d = v - last;
            const float room = d > 0.0f ? 1.0f - current : current;
            const float travel = d > 0.0f ? 1.0f - v : v;
            float step = 0.0f;
            if (travel != 0.0f)
            {
                if (room > travel)
                    step = std::copysign(std::max(std::fabs(d) * room / travel, kMinScaleStep), d);
                else
                    step = d * room / travel * kScaleSlowdown;
            }
            const float moved = std::clamp(current + step, 0.0f, 1.0f);
            value = moved;
            apply = true;
            if ((v - moved) * (v - current) <= 0.0f)
            {
                state.mHooked = 1;
                value = v;
            }
        }
    }

    state.mLastWritten = apply ? value : current;
    state.mLastIncoming = v;
    return apply;
}

} // namespace Quenmar::JuceQuenmarLib
