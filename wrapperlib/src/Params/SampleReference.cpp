#include "wrapperlib/src/Params/SampleReference.h"

namespace Quenmar::WrapperLib
{

namespace
{
void PutUint32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetUint32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
           (uint32_t(bytes[3]) << 24);
}
} // namespace

std::vector<uint8_t> SampleReference::Serialize() const
{
    const size_t length = std::min(mPath.size(), kMaxPathBytes);
    std::vector<uint8_t> out;
    out.reserve(12 + length);
    PutUint32(out, static_cast<uint32_t>(length));
    out.insert(out.end(), mPath.begin(), mPath.begin() + static_cast<long>(length));
    PutUint32(out, static_cast<uint32_t>(mFirstIndex));
    PutUint32(out, static_cast<uint32_t>(mSecondIndex));
    return out;
}

bool SampleReference::Deserialize(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr || length < 12)
        return false;
    const uint32_t pathLength = GetUint32(bytes);
    if (pathLength > kMaxPathBytes || length != 12 + static_cast<size_t>(pathLength))
        return false;
    mPath.assign(reinterpret_cast<const char*>(bytes + 4), pathLength);
    mFirstIndex = static_cast<int32_t>(GetUint32(bytes + 4 + pathLength));
    mSecondIndex = static_cast<int32_t>(GetUint32(bytes + 8 + pathLength));
    return true;
}

} // namespace Quenmar::WrapperLib
