#include "wrapperlib/src/GUI/HostCallBridge.h"

#include <utility>

namespace Quenmar::WrapperLib
{

using namespace Steinberg;

void HostCallBridge::SetHostHandler(Vst::IComponentHandler* handler)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mHost = handler;
}

Vst::IComponentHandler* HostCallBridge::GetHostHandler() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mHost.get();
}

void HostCallBridge::BeginDeferring()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDeferring = true;
    mHostUiThread = std::this_thread::get_id();
}

void HostCallBridge::EndDeferring()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mDeferring = false;
    }
    Flush();
}

bool HostCallBridge::IsDeferring() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDeferring;
}

bool HostCallBridge::MustQueue() const
{
    return mDeferring && std::this_thread::get_id() != mHostUiThread;
}

void HostCallBridge::Post(std::function<void()> call, const void* tag)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (MustQueue())
        {
            mQueue.push_back(Call{std::move(call), tag});
            return;
        }
    }
    call();
}

void HostCallBridge::Drop(const void* tag)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::deque<Call> kept;
    for (Call& call : mQueue)
        if (call.mTag != tag)
            kept.push_back(std::move(call));
    mQueue.swap(kept);
}

void HostCallBridge::Flush()
{
    // One call at a time, without the lock: the host may call back into the
    // plug-in (and queue more) from inside a delivery.
    for (;;)
    {
        Call call;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mQueue.empty())
                return;
            call = std::move(mQueue.front());
            mQueue.pop_front();
        }
        call.mRun();
    }
}

std::size_t HostCallBridge::GetQueuedCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mQueue.size();
}

template <class Function> tresult HostCallBridge::Deliver(Function function)
{
    IPtr<Vst::IComponentHandler> host;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        host = mHost;
        if (!host)
            return kResultFalse;
        if (MustQueue())
        {
            mQueue.push_back(Call{[host, function] { function(*host); }, nullptr});
            return kResultOk;
        }
    }
    return function(*host);
}

tresult PLUGIN_API HostCallBridge::beginEdit(Vst::ParamID id)
{
    return Deliver([id](Vst::IComponentHandler& host) { return host.beginEdit(id); });
}

tresult PLUGIN_API HostCallBridge::performEdit(Vst::ParamID id, Vst::ParamValue valueNormalized)
{
    return Deliver([id, valueNormalized](Vst::IComponentHandler& host)
                   { return host.performEdit(id, valueNormalized); });
}

tresult PLUGIN_API HostCallBridge::endEdit(Vst::ParamID id)
{
    return Deliver([id](Vst::IComponentHandler& host) { return host.endEdit(id); });
}

tresult PLUGIN_API HostCallBridge::restartComponent(int32 flags)
{
    return Deliver([flags](Vst::IComponentHandler& host) { return host.restartComponent(flags); });
}

tresult PLUGIN_API HostCallBridge::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(iid, Vst::IComponentHandler::iid))
    {
        addRef();
        *obj = static_cast<Vst::IComponentHandler*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, Linux::ITimerHandler::iid))
    {
        addRef();
        *obj = static_cast<Linux::ITimerHandler*>(this);
        return kResultOk;
    }
    IPtr<Vst::IComponentHandler> host;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        host = mHost;
    }
    if (host)
        return host->queryInterface(iid, obj);
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API HostCallBridge::addRef()
{
    return ++mRefCount;
}

uint32 PLUGIN_API HostCallBridge::release()
{
    const uint32 count = --mRefCount;
    if (count == 0)
        delete this;
    return count;
}

} // namespace Quenmar::WrapperLib
