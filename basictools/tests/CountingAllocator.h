#pragma once

// Allocation counts for tests that prove a path never allocates (the audio
// thread, mappings, meters, a silent log) or that a reader never asks for
// much more than its input. A test program gets them by linking the
// tarvex_counting_allocator target, which replaces the global allocation
// operators of that program: such a test is a program of its own.

#include <cstddef>

namespace Quenmar::Testing
{

/// Allocations made by the whole program (every thread) so far.
long AllocationCount();

/// Allocations made by the calling thread so far.
long ThreadAllocationCount();

/// Counts the allocations made by the calling thread while it lives.
class ThreadAllocationCounter
{
public:
    ThreadAllocationCounter() : mStart(ThreadAllocationCount()) {}
    long Count() const { return ThreadAllocationCount() - mStart; }

private:
    long mStart;
};

/// Watches the largest single request of the whole program while it lives
/// (one watch at a time).
class LargestAllocationWatch
{
public:
    LargestAllocationWatch();
    ~LargestAllocationWatch();
    LargestAllocationWatch(const LargestAllocationWatch&) = delete;
    LargestAllocationWatch& operator=(const LargestAllocationWatch&) = delete;

    /// The largest request, in bytes, since the watch started.
    std::size_t Largest() const;
};

} // namespace Quenmar::Testing
