#pragma once

// The message loop a host would run, for tests that wait on JUCE's timers,
// async calls or the window system: nothing else of the GUI fixtures is
// needed to include it.

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own message pump step (no header declares it; modal loops are off).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{

/// Delivers the window system's and JUCE's pending messages for a while, as
/// the message loop of a host would.
inline void PumpMessages(int milliseconds)
{
    const juce::uint32 end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(5);
}

/// Delivers messages until `done` holds or `limitMilliseconds` have passed (a
/// loaded machine or a sanitizer build may need far longer than the timer's
/// period); true when `done` held.
template <class Predicate> bool PumpMessagesUntil(Predicate done, int limitMilliseconds = 5000)
{
    const juce::uint32 end =
        juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(limitMilliseconds);
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(5);
    }
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
