#include "widgets/functions/FunctionRecord.h"

#include <algorithm>
#include <cstring>

#include "DeclarativeCore/StoredFloat.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr std::size_t kFloatBytes = 4;

std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void WriteU32(std::uint8_t* p, std::uint32_t v)
{
    for (std::size_t i = 0; i < kFloatBytes; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

float ReadFloat(const std::uint8_t* p)
{
    const std::uint32_t bits = ReadU32(p);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void WriteFloat(std::uint8_t* p, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteU32(p, bits);
}
} // namespace

FunctionRecord::FunctionRecord()
{
    entries.fill(kEmptyEntry);
}

std::size_t FunctionRecord::CapacityOf(std::size_t size)
{
    if (size < kCountBytes)
        return 0;
    return std::min(kMaxPoints, (size - kCountBytes) / kEntryBytes);
}

bool FunctionRecord::Read(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr || size < kCountBytes)
        return false;
    const std::size_t stored = ReadU32(data);
    count = static_cast<std::uint32_t>(std::min(stored, CapacityOf(size)));
    for (std::size_t i = 0; i < kMaxPoints; ++i)
    {
        if (i >= count)
        {
            entries[i] = {0.0f, 0.0f, 0.0f};
            continue;
        }
        const std::uint8_t* e = data + kCountBytes + kEntryBytes * i;
        // Coordinates and curves are taken as stored, only kept numbers: NaN
        // is the origin and a straight segment, an infinity the edge it
        // points to.
        using DeclarativeUI::FiniteStoredFloat;
        entries[i] = {FiniteStoredFloat(ReadFloat(e), 0.0f, 1.0f, 0.0f),
                      FiniteStoredFloat(ReadFloat(e + kFloatBytes), 0.0f, 1.0f, 0.0f),
                      FiniteStoredFloat(ReadFloat(e + 2 * kFloatBytes), 0.0f, 1.0f, kEmptyEntry.curve)};
    }
    return true;
}

std::vector<std::uint8_t> FunctionRecord::Write(std::size_t size) const
{
    if (size < kCountBytes)
        return {};
    std::vector<std::uint8_t> block(size, 0);
    const std::size_t written = std::min<std::size_t>(count, CapacityOf(size));
    WriteU32(block.data(), static_cast<std::uint32_t>(written));
    for (std::size_t i = 0; i < written; ++i)
    {
        std::uint8_t* e = block.data() + kCountBytes + kEntryBytes * i;
        WriteFloat(e, entries[i].x);
        WriteFloat(e + kFloatBytes, entries[i].y);
        WriteFloat(e + 2 * kFloatBytes, entries[i].curve);
    }
    return block;
}

} // namespace Quenmar::JuceQuenmarLib
