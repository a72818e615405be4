#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"

#include "log/CLog.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

namespace
{
void LogEscaped(const char* where, const char* what)
{
    CLog::GetInstance().Log("internal", LogLevel::Error, "Exception in the message thread's ", where, ": ",
                            what);
}
} // namespace

void BaseControllerMessageListener::handleMessage(const juce::Message& message)
{
    if (mWork == nullptr)
        return;
    const auto* posted = dynamic_cast<const PostMessageToMessageQueue*>(&message);
    if (posted == nullptr)
        return;
    try
    {
        mWork->HandlePostedMessage(posted->mKind, posted->mFirst, posted->mSecond, posted->mValue);
    }
    catch (const std::exception& e)
    {
        LogEscaped("message", e.what());
    }
    catch (...)
    {
        LogEscaped("message", "unknown exception");
    }
}

void BaseControllerMessageListener::SwitchTimer(int timerId, bool start, int periodMs)
{
    const auto running = std::find(mRunningTimers.begin(), mRunningTimers.end(), timerId);
    if (start)
    {
        startTimer(timerId, periodMs);
        if (running == mRunningTimers.end())
            mRunningTimers.push_back(timerId);
        return;
    }
    stopTimer(timerId);
    if (running != mRunningTimers.end())
        mRunningTimers.erase(running);
}

void BaseControllerMessageListener::StopTimers()
{
    for (int timerId : mRunningTimers)
        stopTimer(timerId);
    mRunningTimers.clear();
}

void BaseControllerMessageListener::timerCallback(int timerId)
{
    if (mWork == nullptr)
        return;
    try
    {
        mWork->HandleTimer(timerId);
    }
    catch (const std::exception& e)
    {
        LogEscaped("timer", e.what());
    }
    catch (...)
    {
        LogEscaped("timer", "unknown exception");
    }
}

} // namespace Quenmar::WrapperLib
