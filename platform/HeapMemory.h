#pragma once

#include <cstdint>

namespace Quenmar::Platform
{

/// The bytes the process's allocator has handed out and not been given back,
/// over all its arenas and the blocks it mapped on their own. Unlike the
/// resident size, it does not move when an arena grows its top or keeps the
/// pages of freed blocks: memory that is kept shows here, memory that the
/// allocator merely holds on to does not. 0 where the allocator cannot tell.
std::uint64_t HeapBytesInUse();

} // namespace Quenmar::Platform
