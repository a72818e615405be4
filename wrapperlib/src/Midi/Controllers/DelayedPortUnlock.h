#pragma once

// Lets the controller's MIDI output port go a short while after the instance
// gave up the controller lock, so a lock taken again at once keeps the port.
// The owner's destructor stops it: it never fires for an instance that is
// gone. Message thread only.

#include <juce_events/juce_events.h>

#include <functional>
#include <utility>

namespace Quenmar::WrapperLib
{

class DelayedPortUnlock : private juce::Timer
{
public:
    static constexpr int kDelayMs = 50;

    explicit DelayedPortUnlock(std::function<void()> unlock) : mUnlock(std::move(unlock)) {}
    ~DelayedPortUnlock() override { stopTimer(); }

    /// (Re)starts the wait.
    void Start() { startTimer(kDelayMs); }
    /// A lock taken again before the wait ended keeps the port.
    void Cancel() { stopTimer(); }
    bool IsWaiting() const { return isTimerRunning(); }
    void timerCallback() override
    {
        stopTimer();
        if (mUnlock)
            mUnlock();
    }

private:
    std::function<void()> mUnlock;
};

} // namespace Quenmar::WrapperLib
