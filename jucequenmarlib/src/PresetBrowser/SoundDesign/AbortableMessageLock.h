#pragma once

#include <functional>
#include <memory>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

/// Runs work on another thread while holding the JUCE message-manager lock,
/// with a wait for the lock that the message thread can end: a message thread
/// that is about to wait for the worker (a window closing) calls Stop first,
/// so the two never wait on each other.
///
/// One lock object serves every call: JUCE 7.0.5's message thread may still
/// touch a lock just after granting it, so the lock lives as long as this.
/// Threads: Run from one thread at a time; Stop from the message thread.
class AbortableMessageLock
{
public:
    AbortableMessageLock();
    ~AbortableMessageLock();
    AbortableMessageLock(const AbortableMessageLock&) = delete;
    AbortableMessageLock& operator=(const AbortableMessageLock&) = delete;

    /// Runs the work holding the lock (at once on the message thread). False,
    /// without running it, when there is no message manager or Stop was called.
    bool Run(const std::function<void()>& work);
    /// Ends a wait for the lock and refuses every later Run.
    void Stop();

private:
    struct State;
    std::unique_ptr<State> mState;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
