#include "wrapperlib/src/VST2/Vst2Chunk.h"

#include <cstring>

namespace Quenmar::Vst2
{

namespace
{
constexpr int kLengthBytes = 8;

void PutLength(int64_t value, char* out)
{
    const uint64_t bits = static_cast<uint64_t>(value);
    for (int i = 0; i < kLengthBytes; ++i)
        out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

int64_t GetLength(const unsigned char* data, int64_t available)
{
    uint64_t bits = 0;
    for (int i = 0; i < kLengthBytes; ++i)
    {
        const uint64_t byte = i < available ? data[i] : 0;
        bits |= byte << (8 * i);
    }
    return static_cast<int64_t>(bits);
}
} // namespace

void Vst2Chunk::Build(const std::vector<char>& component, const std::vector<char>& controller,
                      std::vector<char>& out)
{
    out.assign(static_cast<size_t>(kHeaderSize), 0);
    PutLength(static_cast<int64_t>(component.size()), out.data());
    PutLength(static_cast<int64_t>(controller.size()), out.data() + kLengthBytes);
    out.insert(out.end(), component.begin(), component.end());
    out.insert(out.end(), controller.begin(), controller.end());
}

bool Vst2Chunk::Parse(const void* data, int64_t size, int64_t& componentOffset, int64_t& componentSize,
                      int64_t& controllerOffset, int64_t& controllerSize)
{
    if (size < 0 || (size > 0 && data == nullptr))
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    const int64_t a = size > 0 ? GetLength(bytes, size) : 0;
    const int64_t b = size > kLengthBytes ? GetLength(bytes + kLengthBytes, size - kLengthBytes) : 0;
    if (a < 0 || b < 0)
        return false;
    // 16 + A + B <= size, written so that no sum can overflow.
    const int64_t room = size - kHeaderSize;
    if (a > room || b > room - a)
    {
        // A short chunk with both lengths 0 holds nothing: an empty state.
        if (!(a == 0 && b == 0 && size < kHeaderSize))
            return false;
    }
    componentOffset = kHeaderSize;
    componentSize = a;
    controllerOffset = kHeaderSize + a;
    controllerSize = b;
    return true;
}

} // namespace Quenmar::Vst2
