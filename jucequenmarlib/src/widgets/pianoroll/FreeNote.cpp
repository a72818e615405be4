#include "widgets/pianoroll/FreeNote.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::uint16_t FreeScaleMasks[FreeScale::kScaleCount] = {
    0xFFF, // chromatic
    0xAB5, // major
    0x5AD, // natural minor
    0x9AD, // harmonic minor
    0xAAD, // melodic minor
    0xAD5, // Lydian
    0x6B5, // Mixolydian
    0x6AD, // Dorian
    0x5AB, // Phrygian
    0x56B, // Locrian
    0x295, // major pentatonic
    0x4A9, // minor pentatonic
    0x4E9, // blues
    0x081, // fifths
    0x18D, 0x9CD, 0x9B3, 0x5B3,
};

/// The nearest pitch of the scale from raw going by step (-1 or +1), or -1
/// when the MIDI range ends first.
int SearchScale(int raw, int scale, int step)
{
    for (int pitch = raw; pitch >= 0 && pitch <= FreeScale::kMaxPitch; pitch += step)
        if (FreeScale::Contains(scale, pitch))
            return pitch;
    return -1;
}

void PutU32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return value;
}

void PutFloat(std::uint8_t* at, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(at, bits);
}

float GetFloat(const std::uint8_t* at)
{
    const std::uint32_t bits = GetU32(at);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Field offsets inside one stored record.
constexpr std::size_t kStartOffset = 0;
constexpr std::size_t kLengthOffset = 4;
constexpr std::size_t kPitchOffset = 8;
constexpr std::size_t kVelocityOffset = 9;
constexpr std::size_t kChannelOffset = 10;
constexpr std::size_t kFlagsOffset = 11;

} // namespace

std::uint16_t FreeScale::Mask(int scale)
{
    return scale >= 0 && scale < kScaleCount ? FreeScaleMasks[scale] : FreeScaleMasks[0];
}

bool FreeScale::Contains(int scale, int pitch)
{
    return ((Mask(scale) >> (pitch % kPitchClasses)) & 1u) != 0;
}

std::uint8_t FreeScale::Quantize(std::uint8_t rawPitch, int scale, int mode)
{
    const int raw = std::min<int>(rawPitch, kMaxPitch);
    int down = SearchScale(raw, scale, -1);
    int up = SearchScale(raw, scale, +1);
    // Every scale holds a pitch class in each octave, so one search succeeds.
    if (down < 0)
        down = up;
    if (up < 0)
        up = down;
    int pitch = down;
    if (mode == kRoundUp)
        pitch = up;
    else if (mode != kRoundDown)
    {
        const int below = raw - down;
        const int above = up - raw;
        if (below == above)
            pitch = mode == kNearestTiesUp ? up : down;
        else
            pitch = below < above ? down : up;
    }
    return static_cast<std::uint8_t>(pitch);
}

template <std::size_t N>
void FreeNoteBlock::Write(const FreeNoteList<N>& list, std::vector<std::uint8_t>& block)
{
    block.resize(Bytes(N));
    PutU32(block.data(), list.count);
    for (std::size_t k = 0; k < N; ++k)
    {
        const FreeNote& note = list.notes[k];
        std::uint8_t* record = block.data() + kHeaderBytes + k * kRecordBytes;
        PutFloat(record + kStartOffset, note.start);
        PutFloat(record + kLengthOffset, note.length);
        record[kPitchOffset] = note.pitch;
        record[kVelocityOffset] = note.velocity;
        record[kChannelOffset] = note.channel;
        record[kFlagsOffset] = note.flags;
    }
}

template <std::size_t N>
void FreeNoteBlock::Read(const std::uint8_t* data, std::size_t size, FreeNoteList<N>& list)
{
    list.count = 0;
    if (data == nullptr || size < kHeaderBytes)
        return;
    const std::size_t held = (std::min(size, Bytes(N)) - kHeaderBytes) / kRecordBytes;
    const std::size_t count = std::min<std::size_t>(GetU32(data), held);
    for (std::size_t k = 0; k < count; ++k)
    {
        const std::uint8_t* record = data + kHeaderBytes + k * kRecordBytes;
        FreeNote& note = list.notes[k];
        note.start = GetFloat(record + kStartOffset);
        note.length = GetFloat(record + kLengthOffset);
        note.pitch = record[kPitchOffset];
        note.velocity = record[kVelocityOffset];
        note.channel = record[kChannelOffset];
        note.flags = record[kFlagsOffset];
        note.rawPitch = note.pitch;
    }
    list.count = static_cast<std::uint32_t>(count);
}

template void FreeNoteBlock::Write<1024>(const FreeNoteList<1024>&, std::vector<std::uint8_t>&);
template void FreeNoteBlock::Read<1024>(const std::uint8_t*, std::size_t, FreeNoteList<1024>&);

} // namespace Quenmar::JuceQuenmarLib
