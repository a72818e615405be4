#pragma once

namespace Quenmar::Platform
{

/// A gate that a thread of the library passes around each batch of its work,
/// and that the process's exit closes before any static object is destroyed:
/// the work under way ends first, and none starts after it. One per library.
///
/// A process's exit runs the exiting thread's thread-local destructors first,
/// then every static destructor of every library in the reverse order of
/// their making; a thread that went on working meanwhile would use objects
/// already gone. The gate is closed by the main thread's own exit (the first
/// thing exit() does) and, where the exit comes from another thread, by a
/// static destructor of the library (Close) or, earlier, by the exit's call
/// that DestroyAtUnload registers. Once closed it never opens: a thread
/// waiting at it waits until the process ends.
///
/// Its lock is never freed: the main thread's exit takes it even after the
/// library is unloaded.
class ExitGate
{
public:
    /// Waits while the gate is closed; then the batch holds it.
    static void Enter();
    static void Leave();
    /// Has the main thread's exit close the gate. Once per library load; a
    /// call from any other thread does nothing (that thread's end is not
    /// the process's).
    static void CloseAtMainThreadExit();
    /// Closes the gate for good, after the batch under way; the calling
    /// thread must not be in one.
    static void Close();
    /// Has the library's unloading call destroy(object), as it destroys a
    /// static object, but not the process's exit: from another thread than
    /// the main one, exit() destroys static objects while the host's other
    /// threads still run and may still be in the library (an audio thread, a
    /// worker of an instance never released). The exit closes the gate
    /// first, which destroy finds closed on its thread (IsClosedByThisThread),
    /// and leaves the object.
    static void DestroyAtUnload(void (*destroy)(void*), void* object);
    /// True on the thread that closed the gate, the exiting one: work it
    /// hands to the gated thread never runs, and it must not wait for any.
    /// Never waits.
    static bool IsClosedByThisThread();

    class Scope
    {
    public:
        Scope() { Enter(); }
        ~Scope() { Leave(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

} // namespace Quenmar::Platform
