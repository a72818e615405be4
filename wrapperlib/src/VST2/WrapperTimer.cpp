#include "wrapperlib/src/VST2/WrapperTimer.h"

#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

namespace Quenmar::Vst2
{

class WrapperTimer::Impl : public juce::Timer
{
public:
    explicit Impl(std::function<void()> callback) : mCallback(std::move(callback)) {}
    ~Impl() override { stopTimer(); }
    void timerCallback() override
    {
        if (mCallback)
            mCallback();
    }

private:
    std::function<void()> mCallback;
};

WrapperTimer::WrapperTimer(int periodMs, std::function<void()> callback)
    : mImpl(std::make_unique<Impl>(std::move(callback)))
{
    WrapperLib::PluginMessageThread::Acquire();
    WrapperLib::ScopedMessageThreadAccess access;
    mImpl->startTimer(periodMs);
}

WrapperTimer::~WrapperTimer()
{
    Stop();
    {
        WrapperLib::ScopedMessageThreadAccess access;
        mImpl.reset();
    }
    WrapperLib::PluginMessageThread::Release();
}

void WrapperTimer::Stop()
{
    // The message thread runs timer callbacks holding the access lock: with
    // the lock held here no callback is running, and none starts after.
    WrapperLib::ScopedMessageThreadAccess access;
    if (mImpl)
        mImpl->stopTimer();
}

bool WrapperTimer::IsRunning() const
{
    return mImpl && mImpl->isTimerRunning();
}

} // namespace Quenmar::Vst2
