#pragma once

// A counting semaphore of the process (POSIX sem_t). Post never locks and
// never allocates (an atomic increment, and a futex wake when a thread
// sleeps on it), so a real-time thread may wake another with it. Wait
// sleeps in the kernel until a post; it takes no mutex, so a thread waiting
// on it cannot be held up by a third thread that owns a lock.
//
// Threads: any; the semaphore outlives every thread that uses it.

namespace Quenmar::Platform
{

class Semaphore
{
public:
    explicit Semaphore(unsigned int initialCount = 0);
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    /// Adds one to the count, waking one waiter.
    void Post() noexcept;
    /// Takes one from the count, sleeping until it is positive.
    void Wait() noexcept;
    /// Takes one from the count when it is positive; never sleeps.
    bool TryWait() noexcept;
    /// Wait, giving up after the time (monotonic clock): false when it did.
    bool WaitFor(int milliseconds) noexcept;
    /// Polls TryWait `spins` times with a processor pause between, then
    /// sleeps as Wait. For a thread that expects the post very soon and may spin.
    void SpinThenWait(int spins) noexcept;

private:
    // Storage for sem_t (32 bytes on 64-bit glibc), kept opaque so callers
    // do not include the system header.
    alignas(8) unsigned char mStorage[32];
};

} // namespace Quenmar::Platform
