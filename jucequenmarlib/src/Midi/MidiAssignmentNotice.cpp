#include "Midi/MidiAssignmentNotice.h"

#include <cstring>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::size_t kControllerOffset = 4;
constexpr std::size_t kChannelOffset = 8;
constexpr std::size_t kMinOffset = 12;
constexpr std::size_t kMaxOffset = 16;
constexpr std::size_t kRelativeOffset = 20;
constexpr std::size_t kFallbackOffset = 21;

void PutWord(MidiAssignmentNotice::Bytes& bytes, std::size_t offset, uint32_t word)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(word >> (8 * i));
}

uint32_t GetWord(const MidiAssignmentNotice::Bytes& bytes, std::size_t offset)
{
    uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i)
        word |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return word;
}

template <class T> uint32_t ToWord(T value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

template <class T> T FromWord(uint32_t word)
{
    T value{};
    std::memcpy(&value, &word, sizeof(word));
    return value;
}

} // namespace

MidiAssignmentNotice MidiAssignmentNotice::Removal(int32_t paramId)
{
    MidiAssignmentNotice notice;
    notice.mParamId = paramId;
    return notice;
}

MidiAssignmentNotice::Bytes MidiAssignmentNotice::Encode() const
{
    Bytes bytes{};
    PutWord(bytes, 0, ToWord(mParamId));
    PutWord(bytes, kControllerOffset, ToWord(mController));
    PutWord(bytes, kChannelOffset, ToWord(mChannel));
    PutWord(bytes, kMinOffset, ToWord(mMin));
    PutWord(bytes, kMaxOffset, ToWord(mMax));
    bytes[kRelativeOffset] = mRelative ? 1 : 0;
    bytes[kFallbackOffset] = mFallback ? 1 : 0;
    return bytes;
}

MidiAssignmentNotice MidiAssignmentNotice::Decode(const Bytes& bytes)
{
    MidiAssignmentNotice notice;
    notice.mParamId = FromWord<int32_t>(GetWord(bytes, 0));
    notice.mController = FromWord<int32_t>(GetWord(bytes, kControllerOffset));
    notice.mChannel = FromWord<int32_t>(GetWord(bytes, kChannelOffset));
    notice.mMin = FromWord<float>(GetWord(bytes, kMinOffset));
    notice.mMax = FromWord<float>(GetWord(bytes, kMaxOffset));
    notice.mRelative = bytes[kRelativeOffset] != 0;
    notice.mFallback = bytes[kFallbackOffset] != 0;
    return notice;
}

} // namespace Quenmar::JuceQuenmarLib
