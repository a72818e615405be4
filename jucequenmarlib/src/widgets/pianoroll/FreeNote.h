#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// One note of the free piano roll: free start and length in steps, the
/// shown (scale-quantised) pitch and the pitch the user placed.
struct FreeNote
{
    float start = 0.0f;
    float length = 0.0f;
    std::uint8_t pitch = 0;
    std::uint8_t velocity = 0;
    /// MIDI channel 1 to 16 of an imported note, 0 when none is known.
    std::uint8_t channel = 0;
    std::uint8_t flags = 0;
    /// In memory only: the pitch before quantisation.
    std::uint8_t rawPitch = 0;

    bool operator==(const FreeNote& other) const
    {
        return start == other.start && length == other.length && pitch == other.pitch &&
               velocity == other.velocity && channel == other.channel && flags == other.flags &&
               rawPitch == other.rawPitch;
    }
    bool operator!=(const FreeNote& other) const { return !(*this == other); }
};

namespace FreeNoteFlags
{
constexpr std::uint8_t kSelected = 0x01;
/// Set by the velocity lane while its pointer is over the note's stick.
constexpr std::uint8_t kHighlighted = 0x02;
constexpr std::uint8_t kHovered = 0x04;
} // namespace FreeNoteFlags

/// A fixed-capacity note list: entries below count are the live notes. It is
/// always copied whole.
template <std::size_t N> struct FreeNoteList
{
    static constexpr std::size_t kCapacity = N;

    std::uint32_t count = 0;
    std::array<FreeNote, N> notes{};

    bool IsFull() const { return count >= N; }
    FreeNote& operator[](std::size_t index) { return notes[index]; }
    const FreeNote& operator[](std::size_t index) const { return notes[index]; }
    bool operator==(const FreeNoteList& other) const { return count == other.count && notes == other.notes; }
    bool operator!=(const FreeNoteList& other) const { return !(*this == other); }
};

/// A selection range in steps; start = end is a cursor position.
struct FreeRange
{
    float start = 0.0f;
    float end = 0.0f;

    bool IsEmpty() const { return start == end; }
    bool operator==(const FreeRange& other) const { return start == other.start && end == other.end; }
};

/// The scales the roll quantises to, as twelve-bit pitch-class masks.
namespace FreeScale
{
constexpr int kScaleCount = 18;
constexpr int kModeCount = 4;
constexpr int kPitchClasses = 12;
constexpr int kMaxPitch = 127;

enum Mode : int
{
    kRoundDown = 0,
    kNearestTiesDown = 1,
    kNearestTiesUp = 2,
    kRoundUp = 3,
};

/// The mask of the scale; an index outside the table is the chromatic scale.
std::uint16_t Mask(int scale);
bool Contains(int scale, int pitch);
/// rawPitch moved to the scale by the mode (an unknown mode rounds to the nearest, ties down).
/// The result is always a pitch of the scale within 0 to 127: where the
/// search in one direction runs off the MIDI range, the other one is used.
std::uint8_t Quantize(std::uint8_t rawPitch, int scale, int mode);
} // namespace FreeScale

/// The stored form of a note list in the "Data" parameter: count, then every
/// entry as start, length, pitch, velocity, channel, flags (little-endian).
namespace FreeNoteBlock
{
constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kRecordBytes = 12;
constexpr std::size_t Bytes(std::size_t capacity)
{
    return kHeaderBytes + capacity * kRecordBytes;
}

/// Writes every entry (live or not) into block, which must hold Bytes(N).
template <std::size_t N> void Write(const FreeNoteList<N>& list, std::vector<std::uint8_t>& block);
/// Rebuilds list from a stored block of any size: the count is limited to
/// the capacity and to the records the block holds; rawPitch = pitch.
template <std::size_t N> void Read(const std::uint8_t* data, std::size_t size, FreeNoteList<N>& list);
} // namespace FreeNoteBlock

} // namespace Quenmar::JuceQuenmarLib
