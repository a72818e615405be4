// One slot's run in a block: taking the slot's lock, setting up its process
// data, timing and events, routing slot 0's inputs, running it and fading or
// mixing its output back.

#include "wrapperlib/src/QuenmarProcessor/PlugInsMixer.h"

#include "wrapperlib/src/HostLog/HostLog.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInsManager.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessDataManager.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::WrapperLib
{

using Steinberg::Vst::ProcessContext;
using Steinberg::Vst::ProcessData;

namespace
{
void ApplyFade(float* samples, uint32_t frames, float level, float step)
{
    if (level <= 0.0f)
    {
        std::fill(samples, samples + frames, 0.0f);
        return;
    }
    for (uint32_t k = 0; k < frames; ++k)
        samples[k] *= std::min(1.0f, std::max(0.0f, level - static_cast<float>(k) * step));
}
} // namespace

bool PlugInsMixer::TryLock(MixerSlotRun& run, uint32_t slot, bool second, SlotTransitionState& transition)
{
    run.mActive = false;
    if (slot >= mManager->GetSlotCount())
    {
        HostLog::Log("process", LogLevel::Error, "invalid processor slot id");
        return false;
    }
    const bool taken = mManager->TryLockForAudio(slot, second);
    if (!second)
    {
        transition.mReady[slot] = taken ? 1 : 0;
        transition.mAsyncLoading[slot] = 0;
    }
    if (!taken)
        return false;
    run.mHeldLock = second ? &mManager->SecondLock(slot) : &mManager->CurrentLock(slot);
    run.mSlot = slot;
    run.mIsSecond = second;
    SlotEntry& entry = second ? mManager->GetSecond(slot) : mManager->GetCurrent(slot);
    run.mHandler = entry.mHandler.get();
    run.mActive = run.mHandler != nullptr && run.mHandler->IsInitialized();
    if (!second && run.mActive)
        transition.mAsyncLoading[slot] = run.mHandler->UpdateAsyncLoadState() ? 1 : 0;
    if (!run.mActive)
        ReleaseRun(run);
    return run.mActive;
}

void PlugInsMixer::ReleaseRun(MixerSlotRun& run)
{
    if (run.mHeldLock != nullptr)
    {
        int32_t expected = PlugInsManager::kLockAudio;
        run.mHeldLock->compare_exchange_strong(expected, PlugInsManager::kLockFree,
                                               std::memory_order_release);
        run.mHeldLock = nullptr;
    }
}

void PlugInsMixer::ForwardParametersOnly(uint32_t slot, ProcessData& host, SlotTransitionState& transition)
{
    if (slot >= mManager->GetSlotCount())
    {
        HostLog::Log("process", LogLevel::Error, "invalid processor slot id");
        return;
    }
    if (!mManager->TryLockForAudio(slot, false))
    {
        transition.mReady[slot] = 0;
        transition.mAsyncLoading[slot] = 0;
        return;
    }
    PlugInHandler* handler = mManager->GetCurrent(slot).mHandler.get();
    if (handler != nullptr && handler->IsInitialized())
    {
        if (host.inputParameterChanges != nullptr)
        {
            const int32_t forwarded = ForwardParameterChanges(host.inputParameterChanges, slot, *handler);
            transition.mTriggerResult = (transition.mTriggerResult == 1 || forwarded == 1) ? 1 : forwarded;
        }
        const bool loading = handler->UpdateAsyncLoadState();
        transition.mAsyncLoading[slot] = loading ? 1 : 0;
        if (loading)
            handler->AsyncLoadStep();
        transition.mReady[slot] = !(transition.mWaitForAsyncLoad != 0 && loading) ? 1 : 0;
    }
    mManager->UnlockForAudio(slot, false);
}

int32_t PlugInsMixer::ForwardParameterChanges(Steinberg::Vst::IParameterChanges* changes, uint32_t slot,
                                              PlugInHandler& handler)
{
    AssertAudioThread();
    ProcessDataWithBuffers& record = slot == 0 ? mRuns[0].mProcessData : mScratch;
    QuenmarProcessData& data = record.mData;
    data.mParameterPacketCount = 0;
    data.mDataPacketCount = 0;
    mProcessData->SetUpParams(changes, record, slot, handler);
    int32_t result = 0;
    for (uint32_t i = 0; i < data.mParameterPacketCount; ++i)
    {
        if (handler.SendParameterPacket(data.mParameterPackets[i]))
            result = 1;
    }
    for (uint32_t i = 0; i < data.mDataPacketCount; ++i)
    {
        const DataPacket& packet = data.mDataPackets[i];
        uint32_t size = static_cast<uint32_t>(packet.mSize);
        if (packet.mId >= 0)
            handler.SetParameterData(static_cast<uint32_t>(packet.mId), packet.mData, size);
    }
    data.mParameterPacketCount = 0;
    // The data blocks go back to the message thread to be freed.
    mProcessData->QueueDataRelease(record, slot);
    return result;
}

bool PlugInsMixer::AllSlotsReady(const SlotTransitionState& transition) const
{
    if (transition.mMode == 0)
        return true;
    const uint32_t slots = mManager->GetSlotCount();
    if (slots == 0)
    {
        HostLog::Log("process", LogLevel::Error, "invalid processor slot id");
        return false;
    }
    for (uint32_t slot = 0; slot < slots && slot < 3; ++slot)
    {
        if (transition.mReady[slot] == 0)
            return false;
    }
    return mManager->GetCurrent(0).mHandler != nullptr;
}

void PlugInsMixer::StartQuickFade(SlotTransitionState& transition, uint32_t slot)
{
    if (transition.mFadeDirection[slot] == SlotTransitionState::kFadeNone)
    {
        transition.mFadeLevel[slot] = 1.0f;
        transition.mFadeDirection[slot] = SlotTransitionState::kFadeQuick;
    }
    else if (transition.mFadeDirection[slot] == SlotTransitionState::kFadeRelease)
    {
        transition.mFadeDirection[slot] = SlotTransitionState::kFadeQuick;
    }
}

void PlugInsMixer::SetUpSlotRun(MixerSlotRun& run, ProcessData& host, SlotTransitionState& transition)
{
    PlugInHandler& handler = *run.mHandler;
    const Processor::Info_V6& info = handler.GetInfo();
    const int32_t version = info.mInterfaceVersion;
    QuenmarProcessData& data = run.mProcessData.mData;
    ProcessDataWithBuffers& record = run.mProcessData;
    data.mOutputs = record.mOutputPointers;
    data.mOutputCount = 2;
    data.mInputs = record.mInputPointers;
    data.mInputCount = static_cast<uint32_t>(std::clamp(info.mAudioInputNumber, 0, 4));
    if (version >= 4)
    {
        data.mAuxInputs = record.mAuxPointers;
        data.mAuxInputCount = static_cast<uint32_t>(std::clamp(info.mAuxInputNumber, 0, 2));
    }
    else
    {
        data.mAuxInputCount = 0;
    }
    if (version >= 5)
        data.mSlotMidiOutputCount = static_cast<uint32_t>(std::max(0, info.mCountV4));
    data.mFrameCount = static_cast<uint32_t>(std::max(0, host.numSamples));

    SetUpRunTiming(data, host, version);

    const uint32_t slot = run.mSlot;
    const int32_t state = transition.mState[slot];
    run.mTransitionCode = TransitionCodeOf(run, transition);

    if (run.mIsSecond && state == SlotTransitionState::kBothPlay)
    {
        data.mMidiEventCount = 0;
        data.mParameterPacketCount = 0;
        data.mDataPacketCount = 0;
        data.mOutputChangeCount = 0;
        data.mOutputMidiCount = 0;
        data.mOutputDataCount = 0;
        mProcessData->SetUpAudio(host, record, handler);
    }
    else
    {
        mProcessData->SetUpQuenmarProcessData(host, record, slot, handler, !run.mIsSecond);
    }

    const uint32_t runIndex = static_cast<uint32_t>(&run - mRuns.data());
    const bool toPartBuffers = runIndex == 1 || runIndex == 2 ||
                               (runIndex == 3 && transition.mState[0] == SlotTransitionState::kBothPlay);
    if (toPartBuffers)
    {
        const uint32_t base = runIndex == 3 ? 4 : (runIndex - 1) * 2;
        // Run 3 mixes into the host's outputs afterwards; it renders into its
        // own pair (the last part buffers of run 3).
        data.mOutputs[0] = mPartBuffers[base].data();
        data.mOutputs[1] = mPartBuffers[base + 1].data();
        data.mOutputCount = 2;
    }
    if (slot == 0 && mManager->GetSlotCount() > 1)
        RouteSlotZeroInputs(run, transition);
}

void PlugInsMixer::SetUpRunTiming(QuenmarProcessData& data, const ProcessData& host, int32_t version)
{
    const ProcessContext* context = host.processContext;
    const int32_t offline = IsOffline(host) ? 1 : 0;
    if (context == nullptr)
    {
        data.mTiming.mOffline = offline;
        data.mTimingV3.mOffline = offline;
        return;
    }
    const bool tempoValid = (context->state & ProcessContext::kTempoValid) != 0;
    const bool musicValid = (context->state & ProcessContext::kProjectTimeMusicValid) != 0;
    const bool playing = (context->state & ProcessContext::kPlaying) != 0;
    Processor::TimingInfo timing;
    timing.mOffline = offline;
    timing.mSampleRate = static_cast<float>(context->sampleRate);
    timing.mTempo = tempoValid ? static_cast<float>(context->tempo) : 120.0f;
    timing.mPlaying = playing;
    if (version < 3)
    {
        data.mTiming = timing;
        return;
    }
    data.mTimingV3 = timing;
    double position = context->projectTimeMusic;
    if (playing && (!tempoValid || !musicValid))
        position = context->sampleRate > 0.0 ? static_cast<double>(context->projectTimeSamples) /
                                                   context->sampleRate * timing.mTempo / 60.0
                                             : 0.0;
    data.mSongPosition = static_cast<float>(position);
    data.mTiming = data.mTimingV3;
}

int32_t PlugInsMixer::TransitionCodeOf(const MixerSlotRun& run, const SlotTransitionState& transition) const
{
    const uint32_t slot = run.mSlot;
    const int32_t mode = transition.mMode;
    const int32_t state = transition.mState[slot];
    if (!run.mIsSecond || mode == 0 ||
        (state == SlotTransitionState::kSecondPlays && !AllSlotsReady(transition)))
        return 0;
    if (mode == 1)
        return !AllSlotsReady(transition)
                   ? 0
                   : ((transition.mFadeDirection[0] != SlotTransitionState::kFadeNone ||
                       transition.mFadeDirection[slot] != SlotTransitionState::kFadeNone)
                          ? 2
                          : 1);
    if (mode == 2)
        return state == SlotTransitionState::kSecondPlays ? 1 : 3;
    return 0;
}

void PlugInsMixer::RouteSlotZeroInputs(MixerSlotRun& run, const SlotTransitionState& transition)
{
    QuenmarProcessData& data = run.mProcessData.mData;
    const uint32_t slots = mManager->GetSlotCount();
    data.mInputs = run.mProcessData.mInputPointers;
    data.mInputCount = 2 * (slots - 1);
    const float* silence = mSilence.data();
    auto pair = [&](uint32_t partRun) -> std::pair<float*, float*>
    {
        if (partRun == 0)
            return {const_cast<float*>(silence), const_cast<float*>(silence)};
        return {mPartBuffers[(partRun - 1) * 2].data(), mPartBuffers[(partRun - 1) * 2 + 1].data()};
    };
    const auto& state = transition.mState;
    const bool anyBoth = state[0] == SlotTransitionState::kBothPlay ||
                         state[1] == SlotTransitionState::kBothPlay ||
                         state[2] == SlotTransitionState::kBothPlay;
    uint32_t first = 1;
    uint32_t second = 2;
    if (transition.mMode != 0 && anyBoth)
    {
        const bool current = !run.mIsSecond;
        if (state[0] == SlotTransitionState::kBothPlay)
        {
            if (state[1] == SlotTransitionState::kBothPlay)
            {
                first = current ? 2 : 1;
                second = 0;
            }
            else if (state[1] == SlotTransitionState::kSecondPlays)
            {
                first = current ? 0 : 1;
                second = current ? 2 : 0;
            }
            else if (state[2] == SlotTransitionState::kBothPlay)
            {
                first = 0;
                second = current ? 1 : 2;
            }
            else
            {
                first = current ? 1 : 0;
                second = current ? 0 : 2;
            }
        }
        else if (state[1] == SlotTransitionState::kBothPlay)
        {
            first = 1;
            second = 0;
        }
        else
        {
            first = 0;
            second = 2;
        }
    }
    const auto [a, b] = pair(first);
    const auto [c, d] = pair(second);
    data.mInputs[0] = a;
    data.mInputs[1] = b;
    data.mInputs[2] = c;
    data.mInputs[3] = d;
}

void PlugInsMixer::SetUpSlotEvents(MixerSlotRun& run, ProcessData& host, SlotTransitionState& transition)
{
    const uint32_t slot = run.mSlot;
    const int32_t before = run.mTransitionCode;
    QuenmarProcessData& data = run.mProcessData.mData;
    if (run.mIsSecond && transition.mState[slot] == SlotTransitionState::kBothPlay)
    {
        data.mMidiEventCount = 0;
        if (slot == 0)
        {
            const QuenmarProcessData& current = mRuns[0].mProcessData.mData;
            for (uint32_t i = 0; i < current.mMidiEventCount; ++i)
            {
                const EngineMidiEvent& event = current.mMidiEvents[i];
                const uint8_t kind = event.mStatus & 0xF0;
                if (kind == 0x80 || (kind == 0x90 && event.mData2 == 0))
                {
                    run.mProcessData.AppendMidiEvent(event);
                    if (transition.mHeldNotes.test(event.mData1 & 0x7F))
                    {
                        transition.mHeldNotes.reset(event.mData1 & 0x7F);
                        --transition.mHeldNoteCount;
                    }
                }
            }
        }
        return;
    }
    int32_t code = before;
    mProcessData->SetUpMidi(host, run.mProcessData, slot, *run.mHandler, code);
    run.mTransitionCode = code;
    if (before == 1 && code == 2)
    {
        if (transition.mMode == 1)
        {
            StartQuickFade(transition, transition.mState[0] != SlotTransitionState::kCurrentOnly ? 0 : slot);
            transition.mTriggerResult = 0;
        }
        else if (transition.mMode == 2)
        {
            transition.mHandOverRequest = 1;
        }
    }
    if (transition.mMode == 2 && before == 3)
    {
        if (transition.mHeldNoteCount == 0 &&
            (slot == 0 || transition.mState[0] != SlotTransitionState::kBothPlay))
        {
            transition.mTriggerResult = 0;
            if (transition.mFadeDirection[slot] == SlotTransitionState::kFadeNone)
            {
                transition.mFadeLevel[slot] = 1.0f;
                transition.mFadeDirection[slot] = SlotTransitionState::kFadeRelease;
            }
        }
    }
}

void PlugInsMixer::ProcessSlotRun(MixerSlotRun& run)
{
    // Per-run times feed only the measurement table and the statistics.
    const bool timed = mCollecting || (mMeter && mMeter->IsEnabled());
    if (!timed)
    {
        run.mHandler->Process(run.mProcessData.mData);
        run.mSampleTime = 0;
        return;
    }
    const uint32_t column = run.mSlot + (run.mIsSecond ? 4 : 1);
    const uint64_t start = Now();
    run.mHandler->Process(run.mProcessData.mData);
    const int64_t elapsed = Nanoseconds(Now() - start);
    if (mMeter)
        mMeter->AddMeasure(column, elapsed);
    const int64_t samples = static_cast<int64_t>(run.mHandler->GetEngineBlocksThisCall()) *
                            std::max(0, run.mHandler->GetInfo().mBlockSize);
    run.mSampleTime = samples > 0 ? elapsed / samples : 0;
}

void PlugInsMixer::TearDownSlotRun(MixerSlotRun& run, ProcessData& host, SlotTransitionState& transition)
{
    if (run.mHandler != nullptr)
        mProcessData->TearDownQuenmarProcessData(run.mProcessData, host, run.mSlot, *run.mHandler,
                                                 !run.mIsSecond);
    const uint32_t slot = run.mSlot;
    if (transition.mMode != 0 && !run.mIsSecond)
        return;
    const int32_t direction = transition.mFadeDirection[slot];
    if (direction == SlotTransitionState::kFadeNone)
        return;
    const float step = direction == SlotTransitionState::kFadeQuick ? transition.mQuickFadeStep
                                                                    : transition.mReleaseFadeStep;
    const QuenmarProcessData& data = run.mProcessData.mData;
    for (uint32_t ch = 0; ch < data.mOutputCount; ++ch)
    {
        if (data.mOutputs[ch] != nullptr)
            ApplyFade(data.mOutputs[ch], data.mFrameCount, transition.mFadeLevel[slot], step);
    }
}

void PlugInsMixer::AddInto(float* destination, const float* source, uint32_t frames) const
{
    for (uint32_t i = 0; i < frames; ++i)
        destination[i] += source[i];
}

void PlugInsMixer::PreparePartRun(MixerSlotRun& run, uint32_t slot, bool second, ProcessData& host,
                                  SlotTransitionState& transition)
{
    if (!TryLock(run, slot, second, transition))
    {
        if (second && AllSlotsReady(transition))
        {
            transition.mFadeDirection[slot] = SlotTransitionState::kFadeQuick;
            transition.mFadeLevel[slot] = 0.0f;
        }
        run.mActive = false;
        return;
    }
    SetUpSlotRun(run, host, transition);
    mSlotCodes[slot] = run.mTransitionCode;
}

} // namespace Quenmar::WrapperLib
