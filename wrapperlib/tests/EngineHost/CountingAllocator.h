#pragma once

// Counts the heap allocations a thread makes while a scope is open: the
// global operator new of the test program is replaced by one that counts
// when the calling thread asked for it.

#include <cstddef>

namespace Quenmar::Testing
{

class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Allocations made by this thread since the scope opened.
    size_t Count() const;
    /// Bytes asked for by those allocations.
    size_t Bytes() const;

private:
    size_t mStartCount;
    size_t mStartBytes;
};

} // namespace Quenmar::Testing
