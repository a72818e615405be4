#pragma once
// A stored function block as presets hold it: a 32-bit point count, then
// the points' values, in a block of the given size (zero-filled past the
// values, and the values cut where the block ends).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "widgets/functions/FunctionRecord.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

inline std::vector<std::uint8_t> StoredFunctionBlock(std::uint32_t count, const std::vector<float>& values,
                                                     std::size_t size = FunctionRecord::kBytes)
{
    constexpr std::size_t kCountBytes = sizeof(std::uint32_t);
    std::vector<std::uint8_t> block(std::max(size, kCountBytes), 0);
    std::memcpy(block.data(), &count, kCountBytes);
    const std::size_t valueBytes = std::min(values.size() * sizeof(float), block.size() - kCountBytes);
    // memcpy from an empty vector's data() is undefined even for zero bytes.
    if (valueBytes > 0)
        std::memcpy(block.data() + kCountBytes, values.data(), valueBytes);
    block.resize(size);
    return block;
}

} // namespace Quenmar::JuceQuenmarLib::Testing
