#pragma once

namespace Quenmar::WrapperLib
{

/// The library's own JUCE message thread. A Linux host pumps no JUCE
/// messages, so the library runs the message loop on a thread of its own
/// while at least one plug-in instance exists: timers, posted messages and
/// the work that must happen "on the message thread" run there.
///
/// Host threads that call into an instance take the message manager's lock
/// (ScopedMessageThreadAccess) so that they never run beside the message
/// thread's work on the same objects.
///
/// Threads: Acquire and Release from any thread except the message thread;
/// calls are counted under a mutex.
class PluginMessageThread
{
public:
    /// The first call starts the thread and returns once its message manager exists.
    static void Acquire();
    /// The last call stops the loop, deletes JUCE's shutdown objects and the
    /// message manager on that thread, and joins it.
    static void Release();
    static int GetUserCount();

    /// True on the message thread itself, or on a thread that holds the
    /// message manager's lock; false when no message manager exists.
    static bool IsMessageThreadOrLocked();
    /// A message manager exists and the caller is neither its thread nor holds its lock.
    static bool IsOffMessageThread();
};

/// Holds the message manager's lock for the scope unless the calling thread
/// is the message thread (or already holds it). Used at the boundary of host
/// calls that touch what the message thread also touches. Never on the audio thread.
class ScopedMessageThreadAccess
{
public:
    ScopedMessageThreadAccess();
    ~ScopedMessageThreadAccess();
    ScopedMessageThreadAccess(const ScopedMessageThreadAccess&) = delete;
    ScopedMessageThreadAccess& operator=(const ScopedMessageThreadAccess&) = delete;

    /// False when the lock was needed but could not be taken (the loop is stopping).
    bool IsHeld() const { return mHeld; }

private:
    void* mLock = nullptr;
    bool mHeld = true;
};

} // namespace Quenmar::WrapperLib
