#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The curve over the 128 MIDI notes as a data parameter stores it (and
/// presets and the host's state with it): 384 bytes, little-endian, the
/// point count, then 32 x, 32 y (screen orientation, 0 = top) and 31 segment
/// tensions. The bytes come from files and hosts, so a record is only taken
/// once its length and count have been checked.
struct NoteCurveRecord
{
    static constexpr std::size_t kMaxPoints = 32;
    static constexpr std::size_t kMinPoints = 2;
    static constexpr std::size_t kByteSize = 4 + 4 * kMaxPoints * 2 + 4 * (kMaxPoints - 1);
    static constexpr std::size_t kNoteCount = 128;

    std::uint32_t count = kMinPoints;
    std::array<float, kMaxPoints> x{};
    std::array<float, kMaxPoints> y{};
    std::array<float, kMaxPoints - 1> tension{};

    enum class Status
    {
        Valid,
        /// Too few points (0 or 1): the first two points are shown.
        RepairedCount,
        /// Shorter than a record, or more points than it can hold: refused.
        Refused,
    };

    /// Reads a record from received bytes. A record with fewer than two
    /// points is repaired to two; one that is too short or counts more than
    /// 32 points is refused (nothing is read past the given bytes).
    static Status Parse(const std::uint8_t* bytes, std::size_t size, NoteCurveRecord& record);
    std::vector<std::uint8_t> Serialize() const;

    /// The curve's height (0 bottom, 1 top) at each note, from straight or
    /// bent segments between the points; notes left of the first point take
    /// its height, notes right of the last point the last one's.
    std::array<float, kNoteCount> SampleTable(float maxTension) const;
};

} // namespace Quenmar::JuceQuenmarLib
