#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "widgets/functions/FunctionPoints.h"

namespace Quenmar::JuceQuenmarLib
{

/// The stored form of a function in its data parameter (little-endian): a
/// 32-bit point count, then (x, y, curve) float triples in x order, then
/// zeros. At most 72 points: 868 bytes. Message thread only.
struct FunctionRecord
{
    static constexpr std::size_t kMaxPoints = 72;
    static constexpr std::size_t kCountBytes = 4;
    static constexpr std::size_t kEntryBytes = 12;
    static constexpr std::size_t kBytes = kCountBytes + kEntryBytes * kMaxPoints;
    /// A fresh record's entries: straight segments at the origin.
    static constexpr FunctionPointEntry kEmptyEntry{0.0f, 0.0f, 0.5f};

    FunctionRecord();

    /// How many points a block of this size holds.
    static std::size_t CapacityOf(std::size_t size);

    /// Reads a stored block. The count is clamped to 72 and to the entries
    /// the block holds; the entries past it are zeroed. A block too short to
    /// hold the count is refused (false), the record then unchanged. Values
    /// are read as stored, except that a NaN or infinity is replaced by a
    /// number of 0..1 (NaN: 0, and 0.5 for a curve).
    bool Read(const std::uint8_t* data, std::size_t size);

    /// The block of exactly `size` bytes the parameter stores: the count
    /// (clamped to the entries that fit), the entries, zeros to the end.
    /// Empty when the size cannot hold the count.
    std::vector<std::uint8_t> Write(std::size_t size) const;

    std::uint32_t count = 0;
    std::array<FunctionPointEntry, kMaxPoints> entries;
};

} // namespace Quenmar::JuceQuenmarLib
