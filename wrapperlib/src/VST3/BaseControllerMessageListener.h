#pragma once

#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/IMessageThreadWork.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The instance's hop to the library's message thread: messages posted from
/// other threads and the instance's timers arrive here and are handed to the
/// instance's message-thread work. An exception thrown by that work stops
/// here, is logged, and never reaches the message loop or the host. Message
/// thread.
class BaseControllerMessageListener : public juce::MessageListener, public juce::MultiTimer
{
public:
    /// Message kinds.
    enum Kind : int32_t
    {
        kSetParamValue = 0,
        kSetParamValueIfChanged = 1,
        kApplyRestoredState = 2,
        kRenotifySlots = 3,
        kUnsupportedSampleRate = 4,
        eLoadMonoStereoDefaultPreset = 5,
        kHideSlotTooltips = 6,
    };

    /// Timer ids.
    enum Timer : int
    {
        kEngineSwapTimer = 0,
        kValidateLongPressTimer = 1,
        kEditorFocusTimer = 2,
        kPartButtonTimer = 3,
        kUrlStreamTimer = 4,
        /// Drains the engines' outputs every 20 ms.
        kDrainTimer = 5,
    };

    /// A kind, two integers and a value (a float or a data block).
    class PostMessageToMessageQueue : public juce::Message
    {
    public:
        PostMessageToMessageQueue(int32_t kind, int32_t first, int32_t second, ParamValue value)
            : mKind(kind), mFirst(first), mSecond(second), mValue(std::move(value))
        {
        }

        int32_t mKind;
        int32_t mFirst;
        int32_t mSecond;
        ParamValue mValue;
    };

    explicit BaseControllerMessageListener(IMessageThreadWork* work) : mWork(work) {}
    /// Stops the timers first: JUCE asserts when a running timer is destroyed
    /// off the message thread, and it cannot see the library's own access lock.
    ~BaseControllerMessageListener() override { StopTimers(); }

    /// Forgets the work it hands on and stops its timers: later messages and timer calls do nothing
    /// (the instance going, or replacing this listener, still has messages queued for it).
    void DetachOwner()
    {
        mWork = nullptr;
        StopTimers();
    }

    /// Starts or stops one timer and remembers which ones run. Message thread,
    /// or a thread holding ScopedMessageThreadAccess.
    void SwitchTimer(int timerId, bool start, int periodMs);
    /// Stops every timer started through SwitchTimer. Same threads as SwitchTimer.
    void StopTimers();

    void handleMessage(const juce::Message& message) override;
    void timerCallback(int timerId) override;

private:
    IMessageThreadWork* mWork;
    std::vector<int> mRunningTimers;
};

} // namespace Quenmar::WrapperLib
