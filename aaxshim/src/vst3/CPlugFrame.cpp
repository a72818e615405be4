#include "vst3/CPlugFrame.h"

#include "AAXShim_Log.h"
#include "aax/AAX_Effect.h"

#include <algorithm>

namespace Quenmar::AAXShim
{

using namespace Steinberg;

CPlugFrame::CPlugFrame(AAX_IViewContainer* container) : mContainer(container) {}

tresult PLUGIN_API CPlugFrame::resizeView(IPlugView*, ViewRect* newSize)
{
    if (newSize == nullptr)
    {
        return kInvalidArgument;
    }
    const int32 width = newSize->right - newSize->left;
    const int32 height = newSize->bottom - newSize->top;
    Log().Log("gui", LogLevel::Info, "Plugin ask to resize width=", width, " height=", height);
    if (mContainer != nullptr)
    {
        AAX_Point size;
        size.vert = static_cast<float>(height);
        size.horz = static_cast<float>(width);
        mContainer->SetViewSize(size);
    }
    return kResultOk;
}

void CPlugFrame::FireTimers()
{
    const auto now = std::chrono::steady_clock::now();
    // A handler may register or remove timers from inside its callback: work on a copy
    // and call only those still registered.
    const std::vector<Timer> due = mTimers;
    for (const Timer& timer : due)
    {
        if (timer.mDue > now)
        {
            continue;
        }
        const auto registered =
            std::find_if(mTimers.begin(), mTimers.end(),
                         [&timer](const Timer& t) { return t.mHandler == timer.mHandler; });
        if (registered == mTimers.end())
        {
            continue;
        }
        registered->mDue = now + registered->mInterval;
        timer.mHandler->onTimer();
    }
}

tresult PLUGIN_API CPlugFrame::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor)
{
    if (handler == nullptr)
    {
        return kInvalidArgument;
    }
    mEventHandlers.push_back(handler);
    return kResultOk;
}

tresult PLUGIN_API CPlugFrame::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto end = std::remove(mEventHandlers.begin(), mEventHandlers.end(), handler);
    const bool found = end != mEventHandlers.end();
    mEventHandlers.erase(end, mEventHandlers.end());
    return found ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API CPlugFrame::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (handler == nullptr)
    {
        return kInvalidArgument;
    }
    const std::chrono::milliseconds interval(milliseconds);
    mTimers.push_back(Timer{handler, interval, std::chrono::steady_clock::now() + interval});
    return kResultOk;
}

tresult PLUGIN_API CPlugFrame::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto end = std::remove_if(mTimers.begin(), mTimers.end(),
                                    [handler](const Timer& t) { return t.mHandler == handler; });
    const bool found = end != mTimers.end();
    mTimers.erase(end, mTimers.end());
    return found ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API CPlugFrame::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
    {
        return kInvalidArgument;
    }
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPlugFrame::iid))
    {
        *obj = static_cast<IPlugFrame*>(this);
    }
    else if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
    {
        *obj = static_cast<Linux::IRunLoop*>(this);
    }
    else
    {
        *obj = nullptr;
        return kNoInterface;
    }
    addRef();
    return kResultOk;
}

uint32 PLUGIN_API CPlugFrame::addRef()
{
    return ++mRefCount;
}

uint32 PLUGIN_API CPlugFrame::release()
{
    const uint32 count = --mRefCount;
    if (count == 0)
    {
        delete this;
    }
    return count;
}

} // namespace Quenmar::AAXShim
