#include "ExitGate.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <new>

// glibc's registration of a thread-local destructor (what a thread_local
// object's construction calls). The third argument names the library whose
// unloading the pending destructor holds up.
extern "C" int __cxa_thread_atexit_impl(void (*destructor)(void*), void* object, void* dsoSymbol);
// The registration of a static object's destructor: run at the unloading of
// the library whose handle the third argument is, or at the process's exit,
// in the reverse order of the registrations.
extern "C" int __cxa_atexit(void (*destructor)(void*), void* object, void* dsoHandle);
// This library's own handle for those registrations.
extern "C" void* __dso_handle;

namespace Quenmar::Platform
{

namespace
{
using LockFunction = int (*)(pthread_mutex_t*);

/// The gate's lock, made on first use and never freed. An error-checking
/// lock: the thread that closed the gate is told so when it tries again.
/// It lies in memory mapped for it alone, never unmapped: the process's exit
/// takes it even after the library is unloaded, and, no heap block, it is
/// not counted as lost once the exit has dropped the last pointer to it.
pthread_mutex_t& GateLock()
{
    static pthread_mutex_t* lock = []
    {
        void* memory = ::mmap(nullptr, sizeof(pthread_mutex_t), PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        auto* made = new (memory) pthread_mutex_t;
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
        pthread_mutex_init(made, &attributes);
        pthread_mutexattr_destroy(&attributes);
        return made;
    }();
    return *lock;
}

bool OnMainThread()
{
    return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid();
}
} // namespace

void ExitGate::Enter()
{
    pthread_mutex_lock(&GateLock());
}

void ExitGate::Leave()
{
    pthread_mutex_unlock(&GateLock());
}

void ExitGate::CloseAtMainThreadExit()
{
    static std::atomic<bool> registered{false};
    if (!OnMainThread() || registered.exchange(true))
        return;
    // The destructor is the C library's own lock call on the never-freed
    // lock, and it is charged to the C library: the pending call neither
    // keeps this library loaded nor calls into it once it is gone.
    const LockFunction lock = &pthread_mutex_lock;
    __cxa_thread_atexit_impl(reinterpret_cast<void (*)(void*)>(lock), &GateLock(),
                             reinterpret_cast<void*>(lock));
}

void ExitGate::Close()
{
    // EDEADLK: the exit has closed it already on this thread.
    pthread_mutex_lock(&GateLock());
}

void ExitGate::DestroyAtUnload(void (*destroy)(void*), void* object)
{
    __cxa_atexit(destroy, object, &__dso_handle);
    // Registered after it, so that the exit runs it before: the C library's
    // own lock call on the never-freed lock, which the exit makes even after
    // this library is unloaded. It names the lock itself as its library, the
    // handle of none, so that no unloading runs it (a null handle would do
    // the same, but ThreadSanitizer's wrapper then drops the argument).
    const LockFunction lock = &pthread_mutex_lock;
    __cxa_atexit(reinterpret_cast<void (*)(void*)>(lock), &GateLock(), &GateLock());
}

bool ExitGate::IsClosedByThisThread()
{
    // The lock's owner, as glibc records it: only this thread sets or clears
    // its own id there, so the answer for this thread is exact, and asking
    // never waits for the batch under way.
    const int owner = __atomic_load_n(&GateLock().__data.__owner, __ATOMIC_ACQUIRE);
    return owner == static_cast<int>(::syscall(SYS_gettid));
}

} // namespace Quenmar::Platform
