#pragma once

// Allocation counts for tests that prove a path never allocates (the audio
// thread, mappings, meters, a silent log) or that a reader never asks for
// much more than its input. A test program gets them by linking the
// tarvex_counting_allocator target, which replaces the global allocation
// operators of that program: such a test is a program of its own.
//
// The same target counts the locks a thread takes while it has a NoLockScope
// open (CountingLocks.cpp): the program's own definitions of the POSIX mutex,
// read-write lock, condition and semaphore calls note the call and pass it on
// to the C library. Not in a ThreadSanitizer build, which defines those calls
// itself (LockCountingAvailable() is then false and nothing is counted).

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

/// False where the lock calls cannot be counted (ThreadSanitizer builds).
bool LockCountingAvailable();

/// Counts, while it lives, the lock calls of the calling thread: mutex and
/// read-write lock acquisitions (the try forms too), condition waits and
/// signals (signalling takes the condition's internal lock), and, apart,
/// semaphore waits. Scopes may nest; each counts from its own start.
class NoLockScope
{
public:
    NoLockScope();
    ~NoLockScope();
    NoLockScope(const NoLockScope&) = delete;
    NoLockScope& operator=(const NoLockScope&) = delete;

    /// Mutex, read-write lock and condition calls.
    long Locks() const;
    /// Semaphore waits (sem_wait and its timed forms).
    long SemaphoreWaits() const;
    /// The first counted call since the outermost scope opened ("" when none).
    const char* FirstCall() const;

private:
    long mStartLocks;
    long mStartWaits;
};

} // namespace Quenmar::Testing
