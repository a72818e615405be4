#include "wrapperlib/src/VST3/EngineSwapControl.h"

#include "log/CLog.h"
#include "wrapperlib/src/VST3/IEnginePositions.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr uint32_t kSlots = MixContext::kSlotCount;
/// A slot's swap states while it changes over (see Slot::mSwapState).
constexpr int32_t kSwapRequested = 1;
constexpr int32_t kSwapAccepted = 2;

bool ElapsedBelow(std::chrono::steady_clock::time_point start, int64_t microseconds)
{
    return std::chrono::steady_clock::now() - start < std::chrono::microseconds(microseconds);
}
} // namespace

EngineSwapControl::EngineSwapControl(SlotBank& liveSlots, std::atomic<bool>& audioRunning,
                                     std::atomic<bool>& anySlotSounding)
    : mSlots(liveSlots), mAudioRunning(audioRunning), mAnySlotSounding(anySlotSounding)
{
}

void EngineSwapControl::SetWaitLimits(int64_t swapMicroseconds, int64_t muteMicroseconds)
{
    mSwapWaitMicroseconds = swapMicroseconds;
    mMuteWaitMicroseconds = muteMicroseconds;
}

uint32_t EngineSwapControl::SlotCount() const
{
    if (mPositions == nullptr)
        return kSlots;
    return std::min(kSlots, mPositions->GetSlotCount());
}

bool EngineSwapControl::IsSwapPending() const
{
    for (uint32_t i = 0; i < kSlots; ++i)
        if (mSlots[i].mSwapState.load() == 1)
            return true;
    return false;
}

bool EngineSwapControl::IsChangingOver(const Slot& slot)
{
    const int32_t state = slot.mSwapState.load();
    return state == kSwapRequested || state == kSwapAccepted;
}

// ---- Message thread -----------------------------------------------------------

void EngineSwapControl::SwitchAtOnce(uint32_t slot, int32_t id)
{
    if (mPositions != nullptr)
    {
        mPositions->SwapActiveAndRetiring(slot);
        mPositions->RaiseProcessWaitingFlag(slot);
        mPositions->SwapIncomingAndActive(slot);
    }
    mSlots[slot].mPreviousEngineInstrument = mSlots[slot].mEngineInstrument;
    mSlots[slot].mEngineInstrument = id;
}

void EngineSwapControl::RequestSlot(uint32_t slot, int32_t id)
{
    mSlots[slot].mRequestedEngineInstrument = id;
    mSlots[slot].mSwapState.exchange(1);
}

bool EngineSwapControl::WaitForAcceptance(int32_t onlySlot)
{
    const auto start = std::chrono::steady_clock::now();
    auto pending = [this, onlySlot]
    {
        if (onlySlot >= 0)
            return mSlots[static_cast<size_t>(onlySlot)].mSwapState.load() == 1;
        return IsSwapPending();
    };
    while (pending() && ElapsedBelow(start, mSwapWaitMicroseconds))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!pending())
        return true;
    CLog::GetInstance().Log("internal", LogLevel::Error, "Timeout before end of engine swap");
    return false;
}

void EngineSwapControl::RequestEngineSwaps(const std::array<int32_t, MixContext::kSlotCount>& ids,
                                           const SlotBank& changedFlags)
{
    const uint32_t count = SlotCount();
    if (!mAudioRunning.load())
    {
        for (uint32_t i = 0; i < count; ++i)
            if (changedFlags[i].mInstrumentChanged != 0)
                SwitchAtOnce(i, ids[i]);
        return;
    }

    bool any = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (changedFlags[i].mInstrumentChanged == 0)
            continue;
        any = true;
        if (mSwapRequestedHook)
            mSwapRequestedHook(i);
    }
    if (!any)
        return;
    for (uint32_t i = 0; i < count; ++i)
        if (changedFlags[i].mInstrumentChanged != 0)
            RequestSlot(i, ids[i]);
    if (mTimerSwitch)
        mTimerSwitch(true);
    WaitForAcceptance(-1);
    FinishEngineSwaps();
}

void EngineSwapControl::RequestEngineSwap(uint32_t slot, int32_t id, const SlotBank& changedFlags)
{
    if (slot >= SlotCount() || changedFlags[slot].mInstrumentChanged == 0)
        return;
    if (!mAudioRunning.load())
    {
        SwitchAtOnce(slot, id);
        return;
    }
    if (mSwapRequestedHook)
        mSwapRequestedHook(slot);
    RequestSlot(slot, id);
    if (mTimerSwitch)
        mTimerSwitch(true);
    WaitForAcceptance(static_cast<int32_t>(slot));
    FinishEngineSwaps();
}

void EngineSwapControl::MuteSlotAndWait(uint32_t slot, bool settingState)
{
    if (settingState || !mAudioRunning.load() || slot >= kSlots)
        return;
    std::atomic<int32_t>& mute = mSlots[slot].mMuteState;
    if (mute.load() == 0)
        mute.exchange(1);
    const auto start = std::chrono::steady_clock::now();
    while (true)
    {
        const int32_t state = mute.load();
        if ((state != 1 && state != 2) || !ElapsedBelow(start, mMuteWaitMicroseconds))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void EngineSwapControl::FinishEngineSwaps()
{
    for (uint32_t i = 0; i < kSlots; ++i)
    {
        if (mSlots[i].mSwapState.load() != 3)
            continue;
        if (mPositions != nullptr && i < mPositions->GetSlotCount())
        {
            mPositions->LockRetiring(i);
            mPositions->ReleaseRetiredEngine(i);
            mPositions->UnlockRetiring(i);
        }
        mSlots[i].mSwapState.exchange(0);
    }
    for (uint32_t i = 0; i < kSlots; ++i)
    {
        const int32_t state = mSlots[i].mSwapState.load();
        if (state != 0 && state != 3)
            return;
    }
    if (mTimerSwitch)
        mTimerSwitch(false);
}

// ---- Audio thread ---------------------------------------------------------------

void EngineSwapControl::Promote(MixContext& context, uint32_t slot)
{
    Slot& target = mSlots[slot];
    if (mPositions != nullptr)
    {
        const IEnginePositions::TryLockResult lock = mPositions->TryLockRetiring(slot);
        if (lock != IEnginePositions::TryLockResult::Busy)
        {
            mPositions->SwapActiveAndRetiring(slot);
            mPositions->RaiseProcessWaitingFlag(slot);
            target.mPreviousEngineInstrument = target.mEngineInstrument;
            if (lock == IEnginePositions::TryLockResult::Taken)
                mPositions->UnlockRetiring(slot);
            context.mPromoted[slot] = 1;
            if (mPromotedHook)
                mPromotedHook(slot);
        }
        mPositions->SwapIncomingAndActive(slot);
    }
    target.mEngineInstrument = target.mRequestedEngineInstrument;
}

void EngineSwapControl::StartOfBlock(MixContext& context, int32_t transitionKind)
{
    const uint32_t count = SlotCount();
    if (transitionKind != 3)
        context.mMode = transitionKind;
    context.mPromoted.fill(0);

    for (uint32_t i = 0; i < count; ++i)
    {
        if (mSlots[i].mSwapState.load() != 1)
            continue;
        context.mTriggerResult = 0;
        mAnySlotSounding.exchange(true);

        // A switch the mixer has just triggered is faded out first.
        for (uint32_t j = 0; j < count; ++j)
        {
            if (context.mState[j] != 2)
                continue;
            if (context.mFadeDirection[j] == 1)
                return;
            mSlots[j].mMuteState.exchange(2);
            context.mTriggerResult = 0;
            if (context.mFadeDirection[j] == 0)
                context.mFadeLevel[j] = 1.0f;
            context.mFadeDirection[j] = 1;
            return;
        }

        const bool allSlots = i == 0;
        if (context.mState[i] == 0)
        {
            for (uint32_t k = 0; k < count; ++k)
                if ((allSlots || k == i) && mSlots[k].mSwapState.load() == 1)
                    Promote(context, k);
        }
        else
        {
            for (uint32_t k = 0; k < count; ++k)
            {
                if ((allSlots || k == i) && mSlots[k].mSwapState.load() == 1)
                {
                    if (mPositions != nullptr)
                        mPositions->SwapIncomingAndActive(k);
                    mSlots[k].mEngineInstrument = mSlots[k].mRequestedEngineInstrument;
                }
            }
        }

        if (transitionKind == 3)
        {
            int previous = 0;
            int current = 0;
            for (uint32_t k = 0; k < kSlots; ++k)
            {
                previous += mSlots[k].mPreviousEngineInstrument != 0;
                current += mSlots[k].mEngineInstrument != 0;
            }
            context.mMode = (previous <= 2 && current <= 2) ? 2 : 1;
        }

        for (uint32_t k = 0; k < count; ++k)
        {
            if (allSlots || k == i)
            {
                mSlots[k].mSwapState.exchange(2);
                context.mState[k] = 1;
            }
        }

        if (context.mMode == 2 && mPositions != nullptr)
            mPositions->GetHeldNotes(context.mHeldNotes, context.mHeldNoteCount);
    }
}

void EngineSwapControl::MuteStep(MixContext& context)
{
    const uint32_t count = SlotCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::atomic<int32_t>& mute = mSlots[i].mMuteState;
        if (mute.load() == 1)
        {
            if (context.mMode != 0 && context.mState[i] == 1)
            {
                // A switch of this slot is under way: fading it would fade the new engine.
                mute.exchange(0);
                if (mPositions != nullptr)
                    mPositions->SwapIncomingAndActive(i);
                if (i == 0)
                {
                    for (uint32_t k = 1; k < count; ++k)
                    {
                        mSlots[k].mMuteState.exchange(0);
                        if (mPositions != nullptr)
                            mPositions->SwapIncomingAndActive(k);
                    }
                }
            }
            else
            {
                mute.exchange(2);
            }
        }

        const int32_t state = mute.load();
        if (state == 2 && context.mFadeDirection[i] == 0)
        {
            context.mTriggerResult = 0;
            context.mFadeLevel[i] = 1.0f;
            context.mFadeDirection[i] = 1;
        }
        else if (state == 0)
        {
            context.mFadeDirection[i] = 0;
        }
    }
}

void EngineSwapControl::EndOfBlock(MixContext& context, int32_t frames)
{
    const uint32_t count = SlotCount();
    context.mAllSwitched = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        std::atomic<int32_t>& mute = mSlots[i].mMuteState;
        if (mute.load() != 2 && context.mFadeDirection[i] != 0)
            mute.exchange(2);
        if (mute.load() != 2)
            continue;

        const float rate = context.mFadeDirection[i] == 1 ? context.mQuickFadeStep : context.mReleaseFadeStep;
        context.mFadeLevel[i] = std::max(0.0f, context.mFadeLevel[i] - static_cast<float>(frames) * rate);
        if (context.mFadeLevel[i] != 0.0f)
            continue;

        mute.exchange(3);
        if (context.mMode == 0)
            continue;
        if (i == 0)
        {
            if (mPositions != nullptr)
                mPositions->NotifySwitchEnded(0);
            context.mAllSwitched = 1;
            const bool newerRequest = mSlots[0].mSwapState.load() == 1;
            for (uint32_t k = 0; k < count; ++k)
            {
                context.mState[k] = 0;
                context.mFadeDirection[k] = 0;
                if (!newerRequest)
                    mSlots[k].mSwapState.exchange(3);
            }
        }
        else
        {
            context.mState[i] = 0;
            context.mFadeDirection[i] = 0;
            if (mSlots[i].mSwapState.load() != 1 && mSlots[0].mSwapState.load() != 1)
                mSlots[i].mSwapState.exchange(3);
        }
    }
}

void EngineSwapControl::ResetOnDeactivation(MixContext& context)
{
    const uint32_t count = SlotCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        context.mState[i] = 0;
        context.mFadeDirection[i] = 0;
        mSlots[i].mMuteState.exchange(0);
        mSlots[i].mSwapState.exchange(3);
    }
}

} // namespace Quenmar::WrapperLib
