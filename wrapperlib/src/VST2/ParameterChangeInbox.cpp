#include "wrapperlib/src/VST2/ParameterChangeInbox.h"

namespace Quenmar::Vst2
{

namespace
{
thread_local bool tIsAudioThread = false;
}

void ParameterChangeInbox::SetCapacity(size_t capacity)
{
    std::lock_guard<std::mutex> lock(mOthersMutex);
    mFromAudio.SetCapacity(capacity);
    mFromOthers.SetCapacity(capacity);
    mDiscardPending.store(false);
}

void ParameterChangeInbox::MarkAudioThread()
{
    tIsAudioThread = true;
}

bool ParameterChangeInbox::IsAudioThread()
{
    return tIsAudioThread;
}

bool ParameterChangeInbox::Add(Steinberg::Vst::ParamID id, double value, int32_t offset)
{
    if (tIsAudioThread)
        return mFromAudio.Add(id, value, offset);
    std::lock_guard<std::mutex> lock(mOthersMutex);
    return mFromOthers.Add(id, value, offset);
}

void ParameterChangeInbox::RequestDiscard()
{
    mDiscardAudioUpTo.store(mFromAudio.GetWriteIndex(), std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(mOthersMutex);
        mDiscardOthersUpTo.store(mFromOthers.GetWriteIndex(), std::memory_order_relaxed);
    }
    mDiscardPending.store(true, std::memory_order_release);
}

void ParameterChangeInbox::ApplyDiscard()
{
    if (!mDiscardPending.exchange(false, std::memory_order_acquire))
        return;
    mFromAudio.DiscardUpTo(mDiscardAudioUpTo.load(std::memory_order_relaxed));
    mFromOthers.DiscardUpTo(mDiscardOthersUpTo.load(std::memory_order_relaxed));
}

bool ParameterChangeInbox::Get(ParameterChange& change)
{
    ApplyDiscard();
    return mFromAudio.Get(change) || mFromOthers.Get(change);
}

} // namespace Quenmar::Vst2
