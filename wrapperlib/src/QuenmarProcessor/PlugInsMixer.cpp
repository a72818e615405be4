// Longer than 600 lines: the audio-thread render, the worker's runs and the slot transitions (fades, swaps)
// share one run state.

#include "wrapperlib/src/QuenmarProcessor/PlugInsMixer.h"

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
constexpr int32_t kStateCurrentOnly = 0;
constexpr int32_t kStateSecondPlays = 1;
constexpr int32_t kStateBothPlay = 2;
constexpr int32_t kFadeNone = 0;
constexpr int32_t kFadeQuick = 1;
constexpr int32_t kFadeRelease = 2;
// Pauses the worker polls its wake-up for before it sleeps (some microseconds):
// the next block usually comes sooner than a sleep and a wake would take.
constexpr int kWorkerWakeSpins = 2000;

const std::vector<std::string> kColumnNames = {
    "process",    "slot0",    "slot1",      "slot2",      "slot0'",      "slot1'",     "slot2'",
    "audio wait", "callback", "slot1 wait", "slot2 wait", "slot1 sleep", "slot2 sleep"};

bool IsOffline(const ProcessData& host)
{
    return host.processMode == Steinberg::Vst::kOffline;
}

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
    char text[64];
    std::snprintf(text, sizeof(text), "%.6f", static_cast<double>(rate));
    HostLog::Log("init", LogLevel::Notice, "PlugInsMixer : set sample rate to ", text);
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
    if (transition.mFadeDirection[slot] == kFadeNone)
    {
        transition.mFadeLevel[slot] = 1.0f;
        transition.mFadeDirection[slot] = kFadeQuick;
    }
    else if (transition.mFadeDirection[slot] == kFadeRelease)
    {
        transition.mFadeDirection[slot] = kFadeQuick;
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

    if (run.mIsSecond && state == kStateBothPlay)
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
    const bool toPartBuffers =
        runIndex == 1 || runIndex == 2 || (runIndex == 3 && transition.mState[0] == kStateBothPlay);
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
    if (!run.mIsSecond || mode == 0 || (state == kStateSecondPlays && !AllSlotsReady(transition)))
        return 0;
    if (mode == 1)
        return !AllSlotsReady(transition) ? 0
                                          : ((transition.mFadeDirection[0] != kFadeNone ||
                                              transition.mFadeDirection[slot] != kFadeNone)
                                                 ? 2
                                                 : 1);
    if (mode == 2)
        return state == kStateSecondPlays ? 1 : 3;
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
    const bool anyBoth =
        state[0] == kStateBothPlay || state[1] == kStateBothPlay || state[2] == kStateBothPlay;
    uint32_t first = 1;
    uint32_t second = 2;
    if (transition.mMode != 0 && anyBoth)
    {
        const bool current = !run.mIsSecond;
        if (state[0] == kStateBothPlay)
        {
            if (state[1] == kStateBothPlay)
            {
                first = current ? 2 : 1;
                second = 0;
            }
            else if (state[1] == kStateSecondPlays)
            {
                first = current ? 0 : 1;
                second = current ? 2 : 0;
            }
            else if (state[2] == kStateBothPlay)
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
        else if (state[1] == kStateBothPlay)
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
    if (run.mIsSecond && transition.mState[slot] == kStateBothPlay)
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
            StartQuickFade(transition, transition.mState[0] != kStateCurrentOnly ? 0 : slot);
            transition.mTriggerResult = 0;
        }
        else if (transition.mMode == 2)
        {
            transition.mHandOverRequest = 1;
        }
    }
    if (transition.mMode == 2 && before == 3)
    {
        if (transition.mHeldNoteCount == 0 && (slot == 0 || transition.mState[0] != kStateBothPlay))
        {
            transition.mTriggerResult = 0;
            if (transition.mFadeDirection[slot] == kFadeNone)
            {
                transition.mFadeLevel[slot] = 1.0f;
                transition.mFadeDirection[slot] = kFadeRelease;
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
    if (direction == kFadeNone)
        return;
    const float step = direction == kFadeQuick ? transition.mQuickFadeStep : transition.mReleaseFadeStep;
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
            transition.mFadeDirection[slot] = kFadeQuick;
            transition.mFadeLevel[slot] = 0.0f;
        }
        run.mActive = false;
        return;
    }
    SetUpSlotRun(run, host, transition);
    mSlotCodes[slot] = run.mTransitionCode;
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
    if (state[0] == kStateSecondPlays)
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
        if (state[i] == kStateSecondPlays)
            ForwardParametersOnly(i, host, transition);
    }
}

bool PlugInsMixer::PrepareSlotZeroRuns(ProcessData& host, SlotTransitionState& transition)
{
    auto& state = transition.mState;
    MixerSlotRun& run0 = mRuns[0];
    MixerSlotRun& run3 = mRuns[3];
    run0.mActive = false;
    if (state[0] != kStateSecondPlays && TryLock(run0, 0, false, transition))
    {
        SetUpSlotRun(run0, host, transition);
        SetUpSlotEvents(run0, host, transition);
    }
    run3.mActive = false;
    if (state[0] != kStateCurrentOnly)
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
    if (state[0] == kStateCurrentOnly && !run0.mActive)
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
    if (state[1] == kStateBothPlay)
    {
        PreparePartRun(run2, 1, false, host, transition);
        PreparePartRun(run1, 1, true, host, transition);
    }
    else if (state[2] == kStateBothPlay)
    {
        PreparePartRun(run1, 2, false, host, transition);
        PreparePartRun(run2, 2, true, host, transition);
    }
    else
    {
        PreparePartRun(run1, 1, state[1] != kStateCurrentOnly, host, transition);
        PreparePartRun(run2, 2, state[2] != kStateCurrentOnly, host, transition);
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
    if (slots <= 1 || state[0] == kStateBothPlay)
        return;
    if (state[1] == kStateBothPlay)
    {
        AddInto(mPartBuffers[0].data(), mPartBuffers[2].data(), frames);
        AddInto(mPartBuffers[1].data(), mPartBuffers[3].data(), frames);
    }
    else if (state[2] == kStateBothPlay)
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
    if (transition.mState[0] == kStateBothPlay && host.numOutputs > 0 && host.outputs != nullptr)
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
            if (state[slot] == kStateSecondPlays)
                state[slot] = kStateBothPlay;
        }
        transition.mHandOverRequest = 0;
    }
    if (transition.mTriggerResult != 1 || !AllSlotsReady(transition))
        return;
    if (state[0] != kStateCurrentOnly)
    {
        transition.mTriggerResult = 0;
        StartQuickFade(transition, 0);
        return;
    }
    for (uint32_t slot = 1; slot < slots && slot < 3; ++slot)
    {
        if (state[slot] != kStateCurrentOnly)
        {
            StartQuickFade(transition, slot);
            transition.mTriggerResult = 0;
        }
    }
}

} // namespace Quenmar::WrapperLib
