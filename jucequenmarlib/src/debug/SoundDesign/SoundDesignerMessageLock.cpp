// Work of a task that must hold the JUCE message-manager lock (it reaches the
// running instrument or the browser), given up when the window closes.
#include "debug/SoundDesign/SoundDesignerModeController.h"

#include "Preset/PresetLog.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <thread>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
/// How long a task sleeps between two tries for the message-manager lock.
constexpr int kLockRetryMs = 1;
} // namespace

bool SoundDesignerModeController::RunWithMessageLock(const std::function<void()>& work)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr)
    {
        PresetLog::Log("preset", LogLevel::Error, "No message thread to run the sound designer's work on");
        return false;
    }
    if (manager->isThisTheMessageThread())
    {
        work();
        return true;
    }
    juce::MessageManager::Lock lock;
    {
        const std::lock_guard<std::mutex> guard(mLockWaitMutex);
        if (mStopping.load())
        {
            return false;
        }
        mAbortLockWait = [&lock] { lock.abort(); };
    }
    bool locked = false;
    while (!locked && !mStopping.load())
    {
        locked = lock.tryEnter();
        if (!locked)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(kLockRetryMs));
        }
    }
    {
        const std::lock_guard<std::mutex> guard(mLockWaitMutex);
        mAbortLockWait = nullptr;
    }
    if (!locked)
    {
        PresetLog::Log("preset", LogLevel::Error,
                       "The sound designer's work was given up: the window closed");
        return false;
    }
    try
    {
        work();
    }
    catch (...)
    {
        lock.exit();
        throw;
    }
    lock.exit();
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
