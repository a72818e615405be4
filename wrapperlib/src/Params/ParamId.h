#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Quenmar::WrapperLib
{

/// A parameter id: bit 31 marks an internal parameter (one the host never
/// sees); bits 0-30 hold slot x 1,000,000 + the position in the slot's list.
using ParamId = uint32_t;

constexpr ParamId kInternalParamBit = 0x80000000u;
constexpr uint32_t kParamIdsPerSlot = 1000000u;
constexpr ParamId kInvalidParamId = 0xFFFFFFFFu;

/// The MIDI-controller helper block: 130 helpers (128 control changes,
/// channel pressure, pitch bend) for each of 16 channels.
constexpr uint32_t kMidiCCHelpersPerChannel = 130u;
constexpr uint32_t kMidiCCHelperChannels = 16u;
constexpr uint32_t kMidiCCHelperCount = kMidiCCHelpersPerChannel * kMidiCCHelperChannels;
constexpr uint32_t kMidiCCAfterTouch = 128u;
constexpr uint32_t kMidiCCPitchBend = 129u;

constexpr bool IsInternalParamId(ParamId id)
{
    return (id & kInternalParamBit) != 0;
}

constexpr uint32_t SlotOfParamId(ParamId id)
{
    return (id & ~kInternalParamBit) / kParamIdsPerSlot;
}

/// The in-slot index keeps the internal bit.
constexpr uint32_t GetInSlotParamIdx(ParamId id)
{
    return id - SlotOfParamId(id) * kParamIdsPerSlot;
}

/// The id of an in-slot index (bit 31 of the index is kept).
constexpr ParamId MakeParamId(uint32_t slot, uint32_t inSlotIndex)
{
    return inSlotIndex + slot * kParamIdsPerSlot;
}

/// The position inside the slot's list (VST or internal).
constexpr uint32_t GetParamPosition(uint32_t inSlotIndex)
{
    return inSlotIndex & ~kInternalParamBit;
}

constexpr bool IsMidiCCHelperIndex(uint32_t firstHelperIndex, uint32_t index)
{
    return index >= firstHelperIndex && index - firstHelperIndex < kMidiCCHelperCount;
}

constexpr uint32_t GetMidiCCHelperIndex(uint32_t firstHelperIndex, uint32_t channel, uint32_t controller)
{
    return firstHelperIndex + channel * kMidiCCHelpersPerChannel + controller;
}

/// Name prefix ("_Slot2_") and display prefix ("Part 2") of a slot; both empty for slot 0.
std::pair<std::string, std::string> GetSlotNamePrefixes(uint32_t slot);

/// Splits "_Slot<N>_<name>" into (N, name); any other text is (0, text).
std::pair<uint32_t, std::string> ParseSlotParamName(const std::string& name);

} // namespace Quenmar::WrapperLib
