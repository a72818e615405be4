#include "PresetBrowser/SoundDesign/AbortableMessageLock.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
/// A wait the message thread's previous grant ended early is tried again after this.
constexpr int kRetryMs = 1;
} // namespace

struct AbortableMessageLock::State
{
    juce::MessageManager::Lock mLock;
    std::mutex mMutex;
    bool mWaiting = false;
    std::atomic<bool> mStopped{false};
};

AbortableMessageLock::AbortableMessageLock() : mState(std::make_unique<State>()) {}

AbortableMessageLock::~AbortableMessageLock() = default;

void AbortableMessageLock::Stop()
{
    const std::lock_guard<std::mutex> guard(mState->mMutex);
    mState->mStopped.store(true);
    if (mState->mWaiting)
        mState->mLock.abort();
}

bool AbortableMessageLock::Run(const std::function<void()>& work)
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return false;
    {
        const std::lock_guard<std::mutex> guard(mState->mMutex);
        if (mState->mStopped.load())
            return false;
        mState->mWaiting = true;
    }
    bool locked = false;
    while (!locked && !mState->mStopped.load())
    {
        locked = mState->mLock.tryEnter();
        if (!locked)
            std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
    {
        const std::lock_guard<std::mutex> guard(mState->mMutex);
        mState->mWaiting = false;
    }
    if (!locked)
        return false;
    try
    {
        work();
    }
    catch (...)
    {
        mState->mLock.exit();
        throw;
    }
    mState->mLock.exit();
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
