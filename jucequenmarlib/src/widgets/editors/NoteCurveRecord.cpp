#include "widgets/editors/NoteCurveRecord.h"

#include "widgets/editors/EnvelopeCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr std::size_t kCountOffset = 0;
constexpr std::size_t kXOffset = 4;
constexpr std::size_t kYOffset = kXOffset + 4 * NoteCurveRecord::kMaxPoints;
constexpr std::size_t kTensionOffset = kYOffset + 4 * NoteCurveRecord::kMaxPoints;
static_assert(kTensionOffset + 4 * (NoteCurveRecord::kMaxPoints - 1) == NoteCurveRecord::kByteSize);
static_assert(NoteCurveRecord::kByteSize == 384);

std::uint32_t ReadU32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void WriteU32(std::uint8_t* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

float ReadFloat(const std::uint8_t* bytes)
{
    const std::uint32_t bits = ReadU32(bytes);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void WriteFloat(std::uint8_t* bytes, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    WriteU32(bytes, bits);
}
} // namespace

NoteCurveRecord::Status NoteCurveRecord::Parse(const std::uint8_t* bytes, std::size_t size,
                                               NoteCurveRecord& record)
{
    if (bytes == nullptr || size < kByteSize)
        return Status::Refused;
    const std::uint32_t count = ReadU32(bytes + kCountOffset);
    if (count > kMaxPoints)
        return Status::Refused;
    NoteCurveRecord read;
    for (std::size_t i = 0; i < kMaxPoints; ++i)
    {
        read.x[i] = ReadFloat(bytes + kXOffset + 4 * i);
        read.y[i] = ReadFloat(bytes + kYOffset + 4 * i);
    }
    for (std::size_t i = 0; i + 1 < kMaxPoints; ++i)
        read.tension[i] = ReadFloat(bytes + kTensionOffset + 4 * i);
    read.count = std::max<std::uint32_t>(count, kMinPoints);
    record = read;
    return count < kMinPoints ? Status::RepairedCount : Status::Valid;
}

std::vector<std::uint8_t> NoteCurveRecord::Serialize() const
{
    std::vector<std::uint8_t> bytes(kByteSize, 0);
    WriteU32(bytes.data() + kCountOffset, count);
    for (std::size_t i = 0; i < kMaxPoints; ++i)
    {
        WriteFloat(bytes.data() + kXOffset + 4 * i, x[i]);
        WriteFloat(bytes.data() + kYOffset + 4 * i, y[i]);
    }
    for (std::size_t i = 0; i + 1 < kMaxPoints; ++i)
        WriteFloat(bytes.data() + kTensionOffset + 4 * i, tension[i]);
    return bytes;
}

std::array<float, NoteCurveRecord::kNoteCount> NoteCurveRecord::SampleTable(float maxTension) const
{
    std::array<float, kNoteCount> table{};
    const std::size_t points = std::min<std::size_t>(count, kMaxPoints);
    std::size_t segment = 0;
    for (std::size_t note = 0; note < kNoteCount; ++note)
    {
        const float at = static_cast<float>(note) / static_cast<float>(kNoteCount - 1);
        while (segment + 2 < points && x[segment + 1] <= at)
            ++segment;
        const float x0 = x[segment], x1 = x[segment + 1];
        const float y0 = y[segment], y1 = y[segment + 1];
        float height;
        if (at <= x0)
            height = y0;
        else if (at >= x1 || x1 <= x0)
            height = y1;
        else
        {
            // The stored tension runs from -max to +max; 0 is a straight segment.
            const float bend = maxTension > 0.0f ? tension[segment] : 0.0f;
            height = EnvelopeCurve::Value(x0, y0, x1, y1, at, bend);
        }
        table[note] = std::clamp(1.0f - height, 0.0f, 1.0f);
    }
    return table;
}

} // namespace Quenmar::JuceQuenmarLib
