// The slot mixer's threads and its block: the host thread's set-up, the
// worker's loop and the audio thread's render over the slots; one slot's run
// (its lock, set-up, events, fades and tear-down) is in PlugInsMixerSlotRun.cpp.

#include "wrapperlib/src/QuenmarProcessor/PlugInsMixer.h"
#include "stlutils/NumberText.h"

#include "wrapperlib/src/HostLog/HostLog.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInsManager.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessDataManager.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"

#include "perf/IPerformanceManager.h"
#include "ThreadName.h"
#include "TimeStampCounter.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <pthread.h>
#include <sched.h>

namespace Quenmar::WrapperLib
{

using Steinberg::Vst::ProcessContext;
using Steinberg::Vst::ProcessData;

namespace
{
// Pauses the worker polls its wake-up for before it sleeps (some microseconds):
// the next block usually comes sooner than a sleep and a wake would take.
constexpr int kWorkerWakeSpins = 2000;

const std::vector<std::string> kColumnNames = {
    "process",    "slot0",    "slot1",      "slot2",      "slot0'",      "slot1'",     "slot2'",
    "audio wait", "callback", "slot1 wait", "slot2 wait", "slot1 sleep", "slot2 sleep"};
} // namespace

bool PlugInsMixer::IsOffline(const ProcessData& host)
{
    return host.processMode == Steinberg::Vst::kOffline;
}

PlugInsMixer::PlugInsMixer(PlugInsManager& manager, ProcessDataManager& processData)
    : mProcessData(&processData), mManager(&manager), mSilence(kMaxFrames, 0.0f)
{
    for (auto& buffer : mPartBuffers)
        buffer.assign(kMaxFrames, 0.0f);
    for (auto& stop : mWorkerStop)
        stop.store(false);
    try
    {
        CRefCountedSingleton<PerfLogger>::Ref logger;
        mMeter = PerfLogger::GetInstance().CreateMeter(kColumnNames);
    }
    catch (...)
    {
        mMeter.reset();
    }
}

PlugInsMixer::~PlugInsMixer()
{
    SetActive(false);
}

uint64_t PlugInsMixer::Now() const
{
    return Platform::ReadTimeStampCounter();
}

int64_t PlugInsMixer::Nanoseconds(uint64_t ticks) const
{
    if (mMeter)
        return mMeter->TicksToNanoseconds(ticks);
    return static_cast<int64_t>(ticks);
}

// ------------------------------------------------------------------ host thread

void PlugInsMixer::SetSampleRate(float rate, std::optional<uint32_t> blockSize)
{
    AssertNotAudioThread();
    HostLog::Log("init", LogLevel::Notice, "PlugInsMixer : set sample rate to ",
                 FormatFixed(static_cast<double>(rate), kFixedDecimals));
    mSampleRate = rate;
    mManager->SetSampleRate(rate, blockSize);
    const uint32_t slots = mManager->GetSlotCount();
    for (uint32_t slot = 0; slot < slots; ++slot)
    {
        for (SlotEntry* entry :
             {&mManager->GetCurrent(slot), &mManager->GetSecond(slot), &mManager->GetStaging(slot)})
            mManager->SetUpPluginSlot(*entry);
    }
    for (uint32_t slot = 0; slot < slots; ++slot)
    {
        for (SlotEntry* entry :
             {&mManager->GetCurrent(slot), &mManager->GetSecond(slot), &mManager->GetStaging(slot)})
        {
            if (entry->mHandler)
                entry->mHandler->Reset();
        }
    }
    mPollPeriod = static_cast<int32_t>(rate * 0.03f);
    mPollCounter = 0;
}

void PlugInsMixer::StartWorker(uint32_t runIndex)
{
    mWorkerStop[runIndex - 1].store(false);
    mWorkerThreads[runIndex - 1] = std::thread([this, runIndex] { WorkerLoop(runIndex); });
}

void PlugInsMixer::StopWorker(uint32_t runIndex)
{
    std::thread& worker = mWorkerThreads[runIndex - 1];
    if (!worker.joinable())
        return;
    mWorkerStop[runIndex - 1].store(true);
    mRuns[runIndex].mWorkerWake.Post();
    worker.join();
    worker = std::thread();
}

void PlugInsMixer::SetActive(bool active)
{
    AssertNotAudioThread();
    const uint32_t slots = mManager->GetSlotCount();
    if (active)
    {
        if (mActive == 0 && slots > 1 && !mWorkerThreads[1].joinable())
            StartWorker(2);
        mActive = 1;
        return;
    }
    if (mActive == 0 && !mWorkerThreads[1].joinable())
        return;
    ReleaseRun(mRuns[0]);
    mRuns[0].mActive = false;
    mRuns[0].mProcessData.mData.mFrameCount = 0;
    mIntervalStart = 0;
    StopWorker(2);
    if (slots > 1)
    {
        for (uint32_t slot = 1; slot < slots; ++slot)
        {
            int32_t expected = PlugInsManager::kLockAudio;
            mManager->CurrentLock(slot).compare_exchange_strong(expected, PlugInsManager::kLockFree);
        }
        for (uint32_t slot = 0; slot < slots; ++slot)
        {
            int32_t expected = PlugInsManager::kLockAudio;
            mManager->SecondLock(slot).compare_exchange_strong(expected, PlugInsManager::kLockFree);
        }
    }
    for (MixerSlotRun& run : mRuns)
    {
        ReleaseRun(run);
        run.mActive = false;
    }
    mActive = 0;
}

void PlugInsMixer::WorkerLoop(uint32_t runIndex)
{
    sched_param parameters{};
    parameters.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &parameters);
    Platform::SetCurrentThreadName(runIndex == 2 ? "Slot B" : "Slot A");
    // The worker renders slots of the audio thread's blocks: the same rules hold.
    const ScopedThreadRole audioThread(ThreadRole::kAudio);
    AudioPathScope audioPath;
    MixerSlotRun& run = mRuns[runIndex];
    std::atomic<bool>& stop = mWorkerStop[runIndex - 1];
    for (;;)
    {
        run.mWorkerWake.SpinThenWait(kWorkerWakeSpins);
        if (stop.load())
            break;
        if (run.mActive && run.mHandler != nullptr)
        {
            const uint64_t start = Now();
            ProcessSlotRun(run);
            const double microseconds = static_cast<double>(Nanoseconds(Now() - start)) / 1000.0;
            const double frames = run.mProcessData.mData.mFrameCount;
            run.mLoad = frames > 0.0
                            ? static_cast<float>(microseconds * run.mProcessData.mData.mTiming.mSampleRate /
                                                 (frames * 1000000.0))
                            : 0.0f;
        }
        run.mWorkerDone.Post();
    }
}

// ------------------------------------------------------------------ audio thread

bool PlugInsMixer::Process(ProcessData& host, SlotTransitionState& transition)
{
    AssertAudioThread();
    AudioPathScope audioPath;
    const uint32_t frames = static_cast<uint32_t>(std::max(0, host.numSamples));
    StartMeasures(frames);
    if (frames > kMaxFrames)
    {
        HostLog::Log("process", LogLevel::Error,
                     "PlugInsMixer : the requested buffer period is too high : ", frames);
        return false;
    }
    const bool offline = IsOffline(host);
    FollowTransportTable(host, transition, offline);
    if (!(offline && transition.mHostCode != 4))
        AdvancePollCounter(frames);

    mWorkerLoad = 0.0f;
    mCollecting = mPerformanceManager != nullptr && mPerformanceManager->IsCollecting();
    const bool result = RunSlots(host, transition);

    const int64_t processNs = Nanoseconds(Now() - mProcessStart);
    if (mMeter && mMeter->IsEnabled())
        mMeter->AddMeasure(kColumnProcess, processNs);
    ReportLoad(frames, processNs);
    if (mCollecting)
        PushPerformanceFrame(host, frames, processNs);
    return result;
}

void PlugInsMixer::StartMeasures(uint32_t frames)
{
    if (frames != mRuns[0].mProcessData.mData.mFrameCount && mMeter)
    {
        const int64_t budget =
            static_cast<int64_t>(static_cast<double>(frames) * 1000000.0 / static_cast<double>(mSampleRate)) *
            1000;
        for (uint32_t column = 0; column <= kColumnAudioWait; ++column)
            mMeter->SetBudget(column, budget);
    }
    const uint64_t now = Now();
    if (mIntervalStart != 0 && mMeter && mMeter->IsEnabled())
        mMeter->AddMeasure(kColumnCallback, Nanoseconds(now - mIntervalStart));
    mIntervalStart = now;
    mProcessStart = now;
}

void PlugInsMixer::FollowTransportTable(const ProcessData& host, SlotTransitionState& transition,
                                        bool offline)
{
    const ProcessContext* context = host.processContext;
    if (context == nullptr || transition.mTransportTable == nullptr)
        return;
    TransportTable& table = *transition.mTransportTable;
    const bool playing = (context->state & ProcessContext::kPlaying) != 0;
    if (table.mResetDone == 0 && (offline || playing))
    {
        table.mFirst.fill(TransportTable::Entry{});
        table.mSecond.fill(TransportTable::Entry{});
        table.mResetDone = 1;
    }
    else if (!playing && !offline)
    {
        table.mResetDone = 0;
    }
}

void PlugInsMixer::AdvancePollCounter(uint32_t frames)
{
    mPollCounter += static_cast<int32_t>(frames);
    if (mPollCounter > mPollPeriod && mPollPeriod > 0)
    {
        mPollFlags.fill(1);
        while (mPollCounter > mPollPeriod)
            mPollCounter -= mPollPeriod;
    }
}

void PlugInsMixer::ReportLoad(uint32_t frames, int64_t processNs)
{
    const double seconds = frames > 0 ? static_cast<double>(frames) / mSampleRate : 0.0;
    const float load =
        std::max(seconds > 0.0 ? static_cast<float>(processNs * 1e-9 / seconds) : 0.0f, mWorkerLoad);
    mSmoothedLoad = 0.1f * load + 0.9f * mSmoothedLoad;
    mLoadSampleCount += static_cast<float>(frames);
    if (mLoadSampleCount < mSampleRate * 0.5f)
        return;
    mLoadSampleCount = 0.0f;
    if (mCpuLoadPacket.mId != 0xFFFFFFFFu)
    {
        mCpuLoadPacket.mValue = mSmoothedLoad;
        mProcessData->AddParameterPacketOnOutputQueue(mCpuLoadPacket, 0);
    }
}

void PlugInsMixer::PushPerformanceFrame(const ProcessData& host, uint32_t frames, int64_t processNs)
{
    JuceQuenmarLib::Performance::AudioFrame record;
    record.mProcessMilliseconds = static_cast<float>(processNs * 1e-6);
    for (uint32_t i = 0; i < kRunCount; ++i)
        record.mSlotTimes[i] = mRuns[i].mActive ? static_cast<float>(mRuns[i].mSampleTime) * 0.001f : 0.0f;
    record.mNumSamples = static_cast<uint16_t>(frames);
    record.mNumInputs = static_cast<int16_t>(host.numInputs);
    record.mSampleRate = mSampleRate;
    // One warning for the whole process: every instance shares the statistics queue's reader.
    static std::atomic<bool> sStatisticsWarned{false};
    if (!mPerformanceManager->PushAudioFrame(record) && !sStatisticsWarned.exchange(true))
    {
        HostLog::Log("process", LogLevel::Warning, "PlugInsMixer: Statistics queue is full.");
    }
}

bool PlugInsMixer::RunSlots(ProcessData& host, SlotTransitionState& transition)
{
    const uint32_t slots = mManager->GetSlotCount();
    const uint32_t frames = static_cast<uint32_t>(std::max(0, host.numSamples));
    const bool started = StartRuns(host, transition, slots, frames);
    if (started)
    {
        RunPartRuns(host, transition);
        MixPartPairs(transition, slots, frames);
        RunSlotZeroRuns(host, transition, frames);
        ReadPolledEngineOutputs();
        AdvanceTransition(transition, slots);
    }
    for (MixerSlotRun& run : mRuns)
        ReleaseRun(run);
    return started;
}

bool PlugInsMixer::StartRuns(ProcessData& host, SlotTransitionState& transition, uint32_t slots,
                             uint32_t frames)
{
    if (slots > 1)
    {
        for (uint32_t i = 0; i < 4; ++i)
            std::fill(mPartBuffers[i].begin(), mPartBuffers[i].begin() + frames, 0.0f);
    }
    ForwardIdleSlotParameters(host, transition, slots);
    if (!PrepareSlotZeroRuns(host, transition))
        return false;
    mRuns[1].mActive = mRuns[2].mActive = false;
    if (slots > 1)
        PreparePartRuns(host, transition);
    return true;
}

void PlugInsMixer::ForwardIdleSlotParameters(ProcessData& host, SlotTransitionState& transition,
                                             uint32_t slots)
{
    auto& state = transition.mState;
    MixerSlotRun& run0 = mRuns[0];
    if (state[0] == SlotTransitionState::kSecondPlays)
    {
        run0.mActive = false;
        ForwardParametersOnly(0, host, transition);
    }
    else if (run0.mActive)
    {
        transition.mReady[0] = 1;
    }
    else
    {
        ForwardParametersOnly(0, host, transition);
    }
    for (uint32_t i = 1; i < slots; ++i)
    {
        transition.mReady[i] = 1;
        if (state[i] == SlotTransitionState::kSecondPlays)
            ForwardParametersOnly(i, host, transition);
    }
}

bool PlugInsMixer::PrepareSlotZeroRuns(ProcessData& host, SlotTransitionState& transition)
{
    auto& state = transition.mState;
    MixerSlotRun& run0 = mRuns[0];
    MixerSlotRun& run3 = mRuns[3];
    run0.mActive = false;
    if (state[0] != SlotTransitionState::kSecondPlays && TryLock(run0, 0, false, transition))
    {
        SetUpSlotRun(run0, host, transition);
        SetUpSlotEvents(run0, host, transition);
    }
    run3.mActive = false;
    if (state[0] != SlotTransitionState::kCurrentOnly)
    {
        if (TryLock(run3, 0, true, transition))
        {
            SetUpSlotRun(run3, host, transition);
            SetUpSlotEvents(run3, host, transition);
        }
        else
        {
            transition.mTriggerResult = 0;
            StartQuickFade(transition, 0);
        }
    }
    if (state[0] == SlotTransitionState::kCurrentOnly && !run0.mActive)
    {
        mRuns[1].mActive = mRuns[2].mActive = run3.mActive = false;
        return false;
    }
    return run0.mActive || run3.mActive;
}

void PlugInsMixer::PreparePartRuns(ProcessData& host, SlotTransitionState& transition)
{
    const auto& state = transition.mState;
    MixerSlotRun& run1 = mRuns[1];
    MixerSlotRun& run2 = mRuns[2];
    if (state[1] == SlotTransitionState::kBothPlay)
    {
        PreparePartRun(run2, 1, false, host, transition);
        PreparePartRun(run1, 1, true, host, transition);
    }
    else if (state[2] == SlotTransitionState::kBothPlay)
    {
        PreparePartRun(run1, 2, false, host, transition);
        PreparePartRun(run2, 2, true, host, transition);
    }
    else
    {
        PreparePartRun(run1, 1, state[1] != SlotTransitionState::kCurrentOnly, host, transition);
        PreparePartRun(run2, 2, state[2] != SlotTransitionState::kCurrentOnly, host, transition);
    }
}

void PlugInsMixer::RunPartRuns(ProcessData& host, SlotTransitionState& transition)
{
    MixerSlotRun& run1 = mRuns[1];
    MixerSlotRun& run2 = mRuns[2];
    mWorkerTookRun2 =
        transition.mParallel != 0 && run1.mActive && run2.mActive && mWorkerThreads[1].joinable();
    for (MixerSlotRun* run : {&run1, &run2})
    {
        if (!run->mActive)
            continue;
        SetUpSlotEvents(*run, host, transition);
        if (run == &run2 && mWorkerTookRun2)
        {
            run2.mWorkerWake.Post();
        }
        else
        {
            ProcessSlotRun(*run);
            TearDownSlotRun(*run, host, transition);
        }
    }
    if (!mWorkerTookRun2)
        return;
    const uint64_t waitStart = Now();
    run2.mWorkerDone.Wait();
    if (mMeter)
        mMeter->AddMeasure(kColumnAudioWait, Nanoseconds(Now() - waitStart));
    TearDownSlotRun(run2, host, transition);
    mWorkerLoad = std::max(mWorkerLoad, run2.mLoad);
}

void PlugInsMixer::MixPartPairs(const SlotTransitionState& transition, uint32_t slots, uint32_t frames)
{
    const auto& state = transition.mState;
    if (slots <= 1 || state[0] == SlotTransitionState::kBothPlay)
        return;
    if (state[1] == SlotTransitionState::kBothPlay)
    {
        AddInto(mPartBuffers[0].data(), mPartBuffers[2].data(), frames);
        AddInto(mPartBuffers[1].data(), mPartBuffers[3].data(), frames);
    }
    else if (state[2] == SlotTransitionState::kBothPlay)
    {
        AddInto(mPartBuffers[2].data(), mPartBuffers[0].data(), frames);
        AddInto(mPartBuffers[3].data(), mPartBuffers[1].data(), frames);
    }
}

void PlugInsMixer::RunSlotZeroRuns(ProcessData& host, SlotTransitionState& transition, uint32_t frames)
{
    MixerSlotRun& run0 = mRuns[0];
    MixerSlotRun& run3 = mRuns[3];
    if (run0.mActive)
    {
        ProcessSlotRun(run0);
        TearDownSlotRun(run0, host, transition);
    }
    if (!run3.mActive)
        return;
    ProcessSlotRun(run3);
    TearDownSlotRun(run3, host, transition);
    if (transition.mState[0] == SlotTransitionState::kBothPlay && host.numOutputs > 0 &&
        host.outputs != nullptr)
    {
        Steinberg::Vst::AudioBusBuffers& bus = host.outputs[0];
        for (int32_t ch = 0; ch < bus.numChannels && ch < 2; ++ch)
        {
            if (bus.channelBuffers32 != nullptr && bus.channelBuffers32[ch] != nullptr)
                AddInto(bus.channelBuffers32[ch], mPartBuffers[4 + static_cast<uint32_t>(ch)].data(), frames);
        }
    }
}

void PlugInsMixer::ReadPolledEngineOutputs()
{
    for (MixerSlotRun* run : {&mRuns[0], &mRuns[1], &mRuns[2]})
    {
        if (run->mActive && !run->mIsSecond && run->mSlot < 3 && mPollFlags[run->mSlot] != 0)
        {
            if (mManager->ReadEngineOutputs(run->mSlot))
                mPollFlags[run->mSlot] = 0;
        }
    }
}

void PlugInsMixer::AdvanceTransition(SlotTransitionState& transition, uint32_t slots)
{
    auto& state = transition.mState;
    if (transition.mHandOverRequest != 0)
    {
        for (uint32_t slot = 0; slot < slots && slot < 3; ++slot)
        {
            if (state[slot] == SlotTransitionState::kSecondPlays)
                state[slot] = SlotTransitionState::kBothPlay;
        }
        transition.mHandOverRequest = 0;
    }
    if (transition.mTriggerResult != 1 || !AllSlotsReady(transition))
        return;
    if (state[0] != SlotTransitionState::kCurrentOnly)
    {
        transition.mTriggerResult = 0;
        StartQuickFade(transition, 0);
        return;
    }
    for (uint32_t slot = 1; slot < slots && slot < 3; ++slot)
    {
        if (state[slot] != SlotTransitionState::kCurrentOnly)
        {
            StartQuickFade(transition, slot);
            transition.mTriggerResult = 0;
        }
    }
}

} // namespace Quenmar::WrapperLib
