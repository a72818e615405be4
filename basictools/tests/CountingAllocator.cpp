// The replaced global allocation operators behind CountingAllocator.h.

#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replaced operators below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace
{
std::atomic<long> gAllocations{0};
thread_local long tAllocations = 0;
std::atomic<bool> gWatchingLargest{false};
std::atomic<std::size_t> gLargestRequest{0};

void Note(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    ++tAllocations;
    if (gWatchingLargest.load(std::memory_order_relaxed))
    {
        std::size_t largest = gLargestRequest.load(std::memory_order_relaxed);
        while (size > largest && !gLargestRequest.compare_exchange_weak(largest, size))
        {
        }
    }
}

void* Allocate(std::size_t size)
{
    Note(size);
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateNoThrow(std::size_t size) noexcept
{
    Note(size);
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    Note(size);
    const std::size_t align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded))
    {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

namespace Quenmar::Testing
{

long AllocationCount()
{
    return gAllocations.load();
}

long ThreadAllocationCount()
{
    return tAllocations;
}

LargestAllocationWatch::LargestAllocationWatch()
{
    gLargestRequest = 0;
    gWatchingLargest = true;
}

LargestAllocationWatch::~LargestAllocationWatch()
{
    gWatchingLargest = false;
}

std::size_t LargestAllocationWatch::Largest() const
{
    return gLargestRequest.load();
}

} // namespace Quenmar::Testing

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
