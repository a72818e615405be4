// The lock counting behind CountingAllocator.h: the program's definitions of
// the POSIX lock, condition and semaphore calls come before the C library's
// (the dynamic linker binds every module to them), count the call when the
// calling thread has a no-lock scope open, and pass it on to the C library.
// Not under ThreadSanitizer, which defines these calls itself.

#include "CountingAllocator.h"

#if !defined(__SANITIZE_THREAD__)

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <time.h>

namespace
{
thread_local int tNoLockDepth = 0;
thread_local long tLocks = 0;
thread_local long tSemaphoreWaits = 0;
thread_local const char* tFirstLock = nullptr;

// The condition calls have an older version for old programs; the current
// one is asked for by name.
constexpr const char* kConditionVersion = "GLIBC_2.3.2";

void NoteLock(const char* call)
{
    if (tNoLockDepth == 0)
        return;
    ++tLocks;
    if (tFirstLock == nullptr)
        tFirstLock = call;
}

void NoteSemaphoreWait(const char* call)
{
    if (tNoLockDepth == 0)
        return;
    ++tSemaphoreWaits;
    if (tFirstLock == nullptr)
        tFirstLock = call;
}

template <class Function> Function Next(const char* name, const char* version = nullptr)
{
    void* symbol = version != nullptr ? ::dlvsym(RTLD_NEXT, name, version) : ::dlsym(RTLD_NEXT, name);
    return reinterpret_cast<Function>(symbol);
}

// The C library's calls, found once (a static local's initialisation takes
// no pthread mutex: it is guarded by the compiler's own atomic word).
#define TARVEX_NEXT(name, ...) static const auto real = Next<decltype(&::name)>(#name, ##__VA_ARGS__)

} // namespace

#define TARVEX_INTERPOSED extern "C" __attribute__((visibility("default")))

// One interposed call: notes it with `note`, then passes it on to the C
// library's own. `params` and `args` are parenthesised lists; a trailing
// version picks the symbol version of the C library's call.
#define TARVEX_INTERPOSE(note, name, params, args, ...)                                                      \
    TARVEX_INTERPOSED int name params                                                                        \
    {                                                                                                        \
        TARVEX_NEXT(name, ##__VA_ARGS__);                                                                    \
        note(#name);                                                                                         \
        return real args;                                                                                    \
    }

// clang-format off
TARVEX_INTERPOSE(NoteLock, pthread_mutex_lock, (pthread_mutex_t* mutex), (mutex))
TARVEX_INTERPOSE(NoteLock, pthread_mutex_trylock, (pthread_mutex_t* mutex), (mutex))
TARVEX_INTERPOSE(NoteLock, pthread_mutex_timedlock,
                 (pthread_mutex_t* mutex, const struct timespec* deadline), (mutex, deadline))
TARVEX_INTERPOSE(NoteLock, pthread_rwlock_rdlock, (pthread_rwlock_t* lock), (lock))
TARVEX_INTERPOSE(NoteLock, pthread_rwlock_wrlock, (pthread_rwlock_t* lock), (lock))
TARVEX_INTERPOSE(NoteLock, pthread_rwlock_tryrdlock, (pthread_rwlock_t* lock), (lock))
TARVEX_INTERPOSE(NoteLock, pthread_rwlock_trywrlock, (pthread_rwlock_t* lock), (lock))
TARVEX_INTERPOSE(NoteLock, pthread_cond_wait, (pthread_cond_t* condition, pthread_mutex_t* mutex),
                 (condition, mutex), kConditionVersion)
TARVEX_INTERPOSE(NoteLock, pthread_cond_timedwait,
                 (pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* deadline),
                 (condition, mutex, deadline), kConditionVersion)
TARVEX_INTERPOSE(NoteLock, pthread_cond_clockwait,
                 (pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock,
                  const struct timespec* deadline),
                 (condition, mutex, clock, deadline))
// Signalling a condition takes the condition's internal lock in the C library.
TARVEX_INTERPOSE(NoteLock, pthread_cond_signal, (pthread_cond_t* condition), (condition), kConditionVersion)
TARVEX_INTERPOSE(NoteLock, pthread_cond_broadcast, (pthread_cond_t* condition), (condition),
                 kConditionVersion)
TARVEX_INTERPOSE(NoteSemaphoreWait, sem_wait, (sem_t* semaphore), (semaphore))
TARVEX_INTERPOSE(NoteSemaphoreWait, sem_timedwait, (sem_t* semaphore, const struct timespec* deadline),
                 (semaphore, deadline))
TARVEX_INTERPOSE(NoteSemaphoreWait, sem_clockwait,
                 (sem_t* semaphore, clockid_t clock, const struct timespec* deadline),
                 (semaphore, clock, deadline))
// clang-format on

namespace Quenmar::Testing
{

bool LockCountingAvailable()
{
    return true;
}

NoLockScope::NoLockScope() : mStartLocks(tLocks), mStartWaits(tSemaphoreWaits)
{
    if (tNoLockDepth++ == 0)
        tFirstLock = nullptr;
}

NoLockScope::~NoLockScope()
{
    --tNoLockDepth;
}

long NoLockScope::Locks() const
{
    return tLocks - mStartLocks;
}

long NoLockScope::SemaphoreWaits() const
{
    return tSemaphoreWaits - mStartWaits;
}

const char* NoLockScope::FirstCall() const
{
    return tFirstLock != nullptr ? tFirstLock : "";
}

} // namespace Quenmar::Testing

#else

namespace Quenmar::Testing
{

bool LockCountingAvailable()
{
    return false;
}

NoLockScope::NoLockScope() : mStartLocks(0), mStartWaits(0) {}
NoLockScope::~NoLockScope() = default;
long NoLockScope::Locks() const
{
    return 0;
}
long NoLockScope::SemaphoreWaits() const
{
    return 0;
}
const char* NoLockScope::FirstCall() const
{
    return "";
}

} // namespace Quenmar::Testing

#endif
