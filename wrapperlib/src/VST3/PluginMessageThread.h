#pragma once

namespace Quenmar::WrapperLib
{

/// The library's own JUCE message thread. A Linux host pumps no JUCE
/// messages, so the library runs the message loop on a thread of its own
/// while at least one plug-in instance exists: timers, posted messages and
/// the work that must happen "on the message thread" run there.
///
/// The thread runs each batch of JUCE's work (posted messages, timer
/// callbacks) while holding the library's access lock. Host threads that
/// call into an instance take the same lock (ScopedMessageThreadAccess), so
/// they never run beside the message thread's work on the same objects. The
/// lock is a plain mutex, not JUCE's message-manager lock: taking it never
/// posts anything to the message thread, and a thread holding it must never
/// wait for the message thread.
///
/// Threads: Acquire and Release from any thread, the message thread
/// included; calls are counted under a mutex.
///
/// While the thread runs, the library keeps itself loaded: a host may unload
/// it, or end its process, with instances it never released. At the
/// process's exit the loop stops dispatching and leaves JUCE as it is.
class PluginMessageThread
{
public:
    /// The first call starts the thread and returns once its message manager
    /// exists. When the previous loop is still on its way out, the call lets it
    /// run on if it has not left yet, or waits until it has deleted its message
    /// manager and then starts a new one.
    static void Acquire();
    /// The last call asks the loop to stop and, from any other thread, waits
    /// until the thread has deleted JUCE's shutdown objects and the message
    /// manager, and joins it. From the message thread itself, or while the
    /// caller holds the access lock, it returns at once: the loop ends after
    /// the running work, and the next Acquire (or the library's unloading)
    /// joins the thread. A message whose work may make the last release must
    /// be posted by a user that keeps its count until the post has returned:
    /// JUCE's queue is still used by post() after the message is queued.
    static void Release();
    static int GetUserCount();
    /// An instance holds the thread; still answered while the process's exit
    /// destroys the library's static objects.
    static bool IsInUse();
    /// The calling thread is ending the process and the thread runs no more
    /// work: nothing handed to it may be waited for.
    static bool IsExiting();

    /// Waits until the message thread has run everything posted before the
    /// call (a tool for tests). False, without waiting, where waiting could
    /// never end: on the message thread, with the access lock held, or when no
    /// message thread runs.
    static bool WaitForPostedWork();

    /// True on the message thread itself, or on a thread that holds the
    /// access lock; false when no message thread runs.
    static bool IsMessageThreadOrLocked();
    /// A message thread runs and the caller is neither that thread nor holds the access lock.
    static bool IsOffMessageThread();
};

/// Holds the access lock for the scope unless the calling thread is the
/// message thread (or already holds it) or no message thread runs. Used at
/// the boundary of host calls that touch what the message thread also
/// touches. Never on the audio thread; destroyed on the thread that made it.
class ScopedMessageThreadAccess
{
public:
    ScopedMessageThreadAccess();
    ~ScopedMessageThreadAccess();
    ScopedMessageThreadAccess(const ScopedMessageThreadAccess&) = delete;
    ScopedMessageThreadAccess& operator=(const ScopedMessageThreadAccess&) = delete;

    /// True when this scope took the lock (false where it was not needed).
    bool TookLock() const { return mLocked; }

private:
    bool mLocked = false;
};

} // namespace Quenmar::WrapperLib
