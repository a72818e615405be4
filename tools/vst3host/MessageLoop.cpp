#include "MessageLoop.h"

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own step of its message loop (declared in its sources, not its headers).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Quenmar::Vst3Host
{

namespace
{
constexpr int kIdleSleepMs = 5;
constexpr juce::uint32 kMostIdleWaitMs = 1000;
} // namespace

void Pump(int milliseconds)
{
    const juce::uint32 end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(kIdleSleepMs);
}

void PumpUntilIdle()
{
    const juce::uint32 end = juce::Time::getMillisecondCounter() + kMostIdleWaitMs;
    while (juce::Time::getMillisecondCounter() < end && juce::dispatchNextMessageOnSystemQueue(true))
    {
    }
}

} // namespace Quenmar::Vst3Host
