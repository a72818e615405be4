#include "Semaphore.h"

#include <cerrno>
#include <ctime>
#include <semaphore.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Quenmar::Platform
{

namespace
{
static_assert(sizeof(sem_t) <= 32 && alignof(sem_t) <= 8, "Semaphore storage too small for sem_t");

constexpr long kNanosecondsPerSecond = 1000000000L;
constexpr long kNanosecondsPerMillisecond = 1000000L;

sem_t* Native(unsigned char* storage)
{
    return reinterpret_cast<sem_t*>(storage);
}

void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}
} // namespace

Semaphore::Semaphore(unsigned int initialCount)
{
    ::sem_init(Native(mStorage), 0, initialCount);
}

Semaphore::~Semaphore()
{
    ::sem_destroy(Native(mStorage));
}

void Semaphore::Post() noexcept
{
    ::sem_post(Native(mStorage));
}

void Semaphore::Wait() noexcept
{
    while (::sem_wait(Native(mStorage)) != 0 && errno == EINTR)
    {
    }
}

bool Semaphore::TryWait() noexcept
{
    return ::sem_trywait(Native(mStorage)) == 0;
}

bool Semaphore::WaitFor(int milliseconds) noexcept
{
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    const long total = deadline.tv_nsec + static_cast<long>(milliseconds % 1000) * kNanosecondsPerMillisecond;
    deadline.tv_sec += milliseconds / 1000 + total / kNanosecondsPerSecond;
    deadline.tv_nsec = total % kNanosecondsPerSecond;
    for (;;)
    {
        if (::sem_clockwait(Native(mStorage), CLOCK_MONOTONIC, &deadline) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

void Semaphore::SpinThenWait(int spins) noexcept
{
    for (int i = 0; i < spins; ++i)
    {
        if (TryWait())
            return;
        Pause();
    }
    Wait();
}

} // namespace Quenmar::Platform
