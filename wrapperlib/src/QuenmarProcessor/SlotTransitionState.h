#pragma once

// The record through which the front end and the slot mixer follow engine
// instance changes across blocks: the transition kind in force, each slot's
// state and fade, and what the mixer reports back. Kept by the front end and
// passed to the mixer every block; written on the audio thread only.

#include <array>
#include <bitset>
#include <cstdint>

namespace Quenmar::WrapperLib
{

/// The front end's transport table: two arrays of 2,080 entries reset to
/// {-1, -1, 0} when the transport starts playing or offline processing begins.
struct TransportTable
{
    struct Entry
    {
        float mA = -1.0f;
        float mB = -1.0f;
        int32_t mC = 0;
    };
    static constexpr size_t kEntries = 2080;
    std::array<Entry, kEntries> mFirst;
    std::array<Entry, kEntries> mSecond;
    uint8_t mResetDone = 0;
};

struct SlotTransitionState
{
    static constexpr int kSlotCount = 3;
    /// A slot's states.
    static constexpr int32_t kCurrentOnly = 0;
    static constexpr int32_t kSecondPlays = 1;
    static constexpr int32_t kBothPlay = 2;
    /// A slot's fade directions.
    static constexpr int32_t kFadeNone = 0;
    static constexpr int32_t kFadeQuick = 1;
    static constexpr int32_t kFadeRelease = 2;

    /// 0 none, 1 switch at the first note, 2 play both.
    int32_t mMode = 0;
    /// Per slot: 0 current instance only; 1 the second instance plays and the
    /// current one takes parameters only; 2 both play.
    std::array<int32_t, kSlotCount> mState{};
    /// Per slot: fade level at the start of the block, 1.0 down to 0.
    std::array<float, kSlotCount> mFadeLevel{1.0f, 1.0f, 1.0f};
    /// Per slot: 0 no fade, 1 quick fade, 2 release fade.
    std::array<int32_t, kSlotCount> mFadeDirection{};
    float mQuickFadeStep = 200.0f / 44100.0f;
    float mReleaseFadeStep = 0.5f / 44100.0f;
    uint8_t mParallel = 0;
    uint8_t mHandOverRequest = 0;
    uint8_t mWaitForAsyncLoad = 0;
    /// Written by the mixer: the current instance was reachable in this block.
    std::array<uint8_t, kSlotCount> mReady{};
    /// Written by the mixer: the current instance's engine is loading in the background.
    std::array<uint8_t, kSlotCount> mAsyncLoading{};
    /// Notes still held by slot 0's second instance.
    std::bitset<128> mHeldNotes;
    int32_t mHeldNoteCount = 0;
    /// 1 when a forwarded parameter was a transition trigger (sticky until cleared).
    int32_t mTriggerResult = 0;
    /// The front end's host code; 4 keeps the engine-output poll running offline.
    int32_t mHostCode = 0;
    /// The front end's transport table (absent: not reset).
    TransportTable* mTransportTable = nullptr;
};

} // namespace Quenmar::WrapperLib
