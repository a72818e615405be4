#pragma once

#include <array>
#include <cstdint>

namespace Quenmar::WrapperLib
{

/// The per-block record the front end hands to the slot mixer: how engine
/// switches and slot fades stand. Written by the audio thread only (the
/// start-of-block, mute and end-of-block steps and the mixer), except the
/// fade rates, which setupProcessing sets while no block runs.
struct MixContext
{
    static constexpr int kSlotCount = 3;

    /// 0 none, 1 switch at the first note, 2 play both (3, automatic, is
    /// resolved to 1 or 2 at the start of a block).
    int32_t mode = 0;
    /// Per slot: 0 idle, 1 switch accepted for this transition, 2 set by the
    /// mixer when the switch is to happen now.
    std::array<int32_t, kSlotCount> direction{};
    /// Per slot: the incoming engine became active in this block.
    std::array<uint8_t, kSlotCount> promoted{};
    /// Slot 0's fade ended in this block and every slot was switched.
    uint8_t allSwitched = 0;
    /// Per slot: fade gain, 1.0 when a fade starts, down to 0.
    std::array<float, kSlotCount> gain{1.0f, 1.0f, 1.0f};
    /// Per slot: 0 no fade, 1 fast fade, 2 slow fade.
    std::array<int32_t, kSlotCount> fadePhase{};
    /// Gain decrease per sample: 200 / rate (5 ms) and 0.5 / rate (2 s).
    float fastRate = 200.0f / 44100.0f;
    float slowRate = 0.5f / 44100.0f;
    uint8_t multiCore = 0;
    uint8_t waitForAsyncLoad = 0;
    /// Per slot, set by the mixer: the slot produced output in this block.
    std::array<uint8_t, kSlotCount> slotSounding{};
    /// In play-both mode: the notes held on slot 0 when the switch was accepted.
    std::array<uint64_t, 2> heldNotes{};
    int32_t heldNoteCount = 0;
    /// Raised by the mixer from the slots' parameter handling; cleared
    /// whenever a switch or a fade starts.
    int32_t transitionRequest = 0;
    int32_t hostKind = 0;
};

} // namespace Quenmar::WrapperLib
