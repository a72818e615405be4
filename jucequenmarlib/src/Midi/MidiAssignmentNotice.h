#pragma once

// The 24-byte value of the data parameter that announces MIDI assignments:
// who is assigned where, with the range and the relative flag. Written for
// every assignment when a configuration becomes current, for every removal
// when it stops being current, and closed by a notice without parameter.

#include <array>
#include <cstdint>

namespace Quenmar::JuceQuenmarLib
{

struct MidiAssignmentNotice
{
    static constexpr std::size_t kSize = 24;
    using Bytes = std::array<std::uint8_t, kSize>;

    int32_t mParamId = -1;
    int32_t mController = -1;
    int32_t mChannel = -1;
    float mMin = 0.0f;
    float mMax = 1.0f;
    bool mRelative = false;
    bool mFallback = false;

    /// The parameter loses its assignment.
    static MidiAssignmentNotice Removal(int32_t paramId);
    /// Ends a series of removals.
    static MidiAssignmentNotice Closing() { return {}; }

    /// Little-endian fields at offsets 0, 4, 8, 12, 16; flags at 20 and 21; two zero bytes.
    Bytes Encode() const;
    static MidiAssignmentNotice Decode(const Bytes& bytes);
};

} // namespace Quenmar::JuceQuenmarLib
