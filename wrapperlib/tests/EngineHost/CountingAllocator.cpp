#include "CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local int tCountingDepth = 0;
thread_local size_t tCount = 0;
thread_local size_t tBytes = 0;

void* Allocate(size_t size, size_t alignment)
{
    if (tCountingDepth > 0)
    {
        ++tCount;
        tBytes += size;
    }
    void* block = nullptr;
    if (alignment <= alignof(std::max_align_t))
        block = std::malloc(size == 0 ? 1 : size);
    else if (posix_memalign(&block, alignment, size == 0 ? alignment : size) != 0)
        block = nullptr;
    return block;
}
} // namespace

namespace Quenmar::Testing
{
AllocationCounter::AllocationCounter() : mStartCount(tCount), mStartBytes(tBytes)
{
    ++tCountingDepth;
}
AllocationCounter::~AllocationCounter()
{
    --tCountingDepth;
}
size_t AllocationCounter::Count() const
{
    return tCount - mStartCount;
}
size_t AllocationCounter::Bytes() const
{
    return tBytes - mStartBytes;
}
} // namespace Quenmar::Testing

// Exported, so that the libraries the program loads allocate through them too.
#define VISIBLE __attribute__((visibility("default")))

VISIBLE void* operator new(size_t size)
{
    if (void* block = Allocate(size, 0))
        return block;
    throw std::bad_alloc();
}
VISIBLE void* operator new[](size_t size)
{
    if (void* block = Allocate(size, 0))
        return block;
    throw std::bad_alloc();
}
VISIBLE void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0);
}
VISIBLE void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0);
}
VISIBLE void* operator new(size_t size, std::align_val_t alignment)
{
    if (void* block = Allocate(size, static_cast<size_t>(alignment)))
        return block;
    throw std::bad_alloc();
}
VISIBLE void* operator new[](size_t size, std::align_val_t alignment)
{
    if (void* block = Allocate(size, static_cast<size_t>(alignment)))
        return block;
    throw std::bad_alloc();
}
VISIBLE void operator delete(void* block) noexcept
{
    std::free(block);
}
VISIBLE void operator delete[](void* block) noexcept
{
    std::free(block);
}
VISIBLE void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}
VISIBLE void operator delete[](void* block, size_t) noexcept
{
    std::free(block);
}
VISIBLE void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}
VISIBLE void operator delete[](void* block, std::align_val_t) noexcept
{
    std::free(block);
}
VISIBLE void operator delete(void* block, size_t, std::align_val_t) noexcept
{
    std::free(block);
}
VISIBLE void operator delete[](void* block, size_t, std::align_val_t) noexcept
{
    std::free(block);
}
