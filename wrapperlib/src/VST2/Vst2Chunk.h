#pragma once

#include <cstdint>
#include <vector>

namespace Quenmar::Vst2
{

/// The chunk a VST2 host stores: two little-endian signed 64-bit lengths A and
/// B, then the component's state (A bytes) and the controller's state (B bytes).
struct Vst2Chunk
{
    static constexpr int64_t kHeaderSize = 16;

    /// Writes the layout into out (replacing its contents).
    static void Build(const std::vector<char>& component, const std::vector<char>& controller,
                      std::vector<char>& out);

    /// The two blocks of a chunk of size bytes, or false when the lengths do
    /// not fit it: a negative length, or 16 + A + B beyond size (computed
    /// without overflow). A chunk shorter than 16 bytes reads 0 for the
    /// missing length.
    static bool Parse(const void* data, int64_t size, int64_t& componentOffset, int64_t& componentSize,
                      int64_t& controllerOffset, int64_t& controllerSize);
};

} // namespace Quenmar::Vst2
