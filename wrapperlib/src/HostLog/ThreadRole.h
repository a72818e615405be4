#pragma once

// The roles of the threads that run the plug-in, and the checks of the thread
// contracts that headers state in prose ("Threads: ...").
//
// The audio role is a thread-local mark: the thread that calls process()
// sets it for the call (ScopedThreadRole at the top of the front end's
// process() and of the engine host's Process), and the mixer's worker holds
// it for its life, as it renders slots of the same blocks. The message
// thread is known through a check the front end installs (its own message
// thread, or a thread holding that thread's access lock); without one, any
// thread but an audio one passes as the message thread.
//
// AssertAudioThread, AssertMessageThread and AssertNotAudioThread report a
// broken contract through the log's assertion (QUENMAR_ASSERT_NOTHROW: never
// throws, as they sit on entry points called by hosts). They are compiled
// where TARVEX_THREAD_CHECKS is set (debug and test builds) and cost nothing
// elsewhere.
//
// Threads: any.

#include "error/Assert.h"

#include <cstdint>

namespace Quenmar::WrapperLib
{

enum class ThreadRole : uint8_t
{
    kUnknown = 0,
    kAudio = 1,
};

/// The calling thread's role.
ThreadRole CurrentThreadRole();
inline bool IsAudioThread()
{
    return CurrentThreadRole() == ThreadRole::kAudio;
}

/// Gives the calling thread a role while it lives, then the one it had.
class ScopedThreadRole
{
public:
    explicit ScopedThreadRole(ThreadRole role);
    ~ScopedThreadRole();
    ScopedThreadRole(const ScopedThreadRole&) = delete;
    ScopedThreadRole& operator=(const ScopedThreadRole&) = delete;

private:
    ThreadRole mPrevious;
};

/// Installs the test of "the calling thread may act as the message thread"
/// (nullptr: none, any thread but an audio one may).
void SetMessageThreadCheck(bool (*isMessageThread)());
/// The calling thread is not an audio thread and passes the installed check.
bool IsMessageThread();

#if defined(TARVEX_THREAD_CHECKS) || !defined(NDEBUG)
inline void AssertAudioThread(const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!IsAudioThread())
        AssertFailedNoThrow("IsAudioThread()", line, file, "called off the audio thread");
}
inline void AssertMessageThread(const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!IsMessageThread())
        AssertFailedNoThrow("IsMessageThread()", line, file, "called off the message thread");
}
inline void AssertNotAudioThread(const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (IsAudioThread())
        AssertFailedNoThrow("!IsAudioThread()", line, file, "called on the audio thread");
}
#else
inline void AssertAudioThread() {}
inline void AssertMessageThread() {}
inline void AssertNotAudioThread() {}
#endif

} // namespace Quenmar::WrapperLib
