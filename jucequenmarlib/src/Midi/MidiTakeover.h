#pragma once

// Takeover: when a controller value may move its parameter. Two tables of
// per-slot state, one per receiving thread ("side"): side 0 for values
// applied on the message thread, side 1 for the audio thread. Each side's
// state is written only by its own thread; resets asked by the message thread
// reach both sides through counters that each side checks before it reads its
// state, so no side ever waits for the other.

#include "Midi/MidiAssignmentConfig.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Quenmar::JuceQuenmarLib
{

struct TakeoverState
{
    /// -1: none yet.
    float mLastIncoming = -1.0f;
    /// -1: none yet.
    float mLastWritten = -1.0f;
    int32_t mHooked = 0;
};

class MidiTakeoverTables
{
public:
    static constexpr int kSides = 2;
    static constexpr int32_t kSlots = MidiAssignmentConfig::kNbAssignableControllers;

    MidiTakeoverTables();

    /// Legacy relative controllers: the value v (0..1) as a 7-bit two's
    /// complement step around 64/127.
    static float ConvertLegacyRelative(float v);

    /// The decision for one value v of the slot (index 0..2079) on a side.
    /// mode must already have the global mode substituted. value holds the
    /// parameter's current value on entry and, when the answer is true, the
    /// value to apply. Called only by the side's own thread; never allocates,
    /// locks or logs.
    bool Apply(int side, int32_t index, TakeoverMode mode, float v, float& value);

    /// Any thread: asks both sides to forget the slot's state (or every slot's).
    void Reset(int32_t index);
    void ResetAll();

    /// The side's state of the slot as its next Apply would start from
    /// (pending resets applied). The side's own thread only.
    TakeoverState GetState(int side, int32_t index);

private:
    struct SideState
    {
        TakeoverState mState;
        uint32_t mSlotEpochSeen = 0;
        uint32_t mGlobalEpochSeen = 0;
    };

    TakeoverState& StateFor(int side, int32_t index);

    std::array<std::array<SideState, kSlots>, kSides> mSides{};
    std::array<std::atomic<uint32_t>, kSlots> mSlotEpochs{};
    std::atomic<uint32_t> mGlobalEpoch{0};
};

} // namespace Quenmar::JuceQuenmarLib
