#pragma once

// Runs the processor slots of one plug-in instance for every host block: it
// decides which engine instance of which slot runs, takes the slots' lock
// words without ever waiting for them, has ProcessDataManager fill each run's
// record, has the instance's handler process it, routes the part slots into
// slot 0's inputs, fades out instances that are being replaced, measures the
// processing time and reports the load. The second part slot may run on the
// worker thread "Slot B".
//
// The worker and the audio thread meet through two semaphores per run, never
// a mutex or a condition variable: the audio thread posts "wake" (sem_post:
// an atomic increment and, when the worker sleeps, a futex wake; no lock),
// runs the other part slot itself, then waits on "done" until the worker has
// finished the same block. That wait is part of the design: the block cannot
// be mixed before both part slots are rendered. It sleeps in the kernel on
// the semaphore's word instead of spinning, so a worker that shares the core
// is not starved, and no third thread's lock can hold it up. The worker spins
// briefly on "wake" before it sleeps, as blocks follow each other closely.
//
// Threads: Process and ForwardParameterChanges on the host's audio thread
// (never allocate, lock or wait, except the semaphore wait for the worker's
// run of the same block); SetActive and SetSampleRate on the host thread
// while no block runs.

#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessDataWithBuffers.h"
#include "wrapperlib/src/QuenmarProcessor/SlotTransitionState.h"

#include "perf/PerfLogger.h"
#include "Semaphore.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace Quenmar::WrapperLib
{

class PlugInsManager;
class ProcessDataManager;

/// One run of a block: a slot position and its process record.
struct MixerSlotRun
{
    uint32_t mSlot = 0;
    bool mIsSecond = false;
    /// Posted by the audio thread when the worker has a block to run (or must stop).
    Platform::Semaphore mWorkerWake;
    /// Posted by the worker when it has run the block it was woken for.
    Platform::Semaphore mWorkerDone;
    bool mActive = false;
    ProcessDataWithBuffers mProcessData;
    PlugInHandler* mHandler = nullptr;
    int64_t mSampleTime = 0;
    float mLoad = 0.0f;
    /// The lock word this run took in this block (released at its end).
    std::atomic<int32_t>* mHeldLock = nullptr;
    int32_t mTransitionCode = 0;
};

class PlugInsMixer
{
public:
    static constexpr uint32_t kMaxFrames = 4096;
    static constexpr uint32_t kRunCount = 4;

    PlugInsMixer(PlugInsManager& manager, ProcessDataManager& processData);
    ~PlugInsMixer();
    PlugInsMixer(const PlugInsMixer&) = delete;
    PlugInsMixer& operator=(const PlugInsMixer&) = delete;

    bool Process(Steinberg::Vst::ProcessData& host, SlotTransitionState& transition);
    /// Forwards the host's parameter changes of one slot to an instance
    /// without audio; 1 when a delivered parameter is a transition trigger.
    int32_t ForwardParameterChanges(Steinberg::Vst::IParameterChanges* changes, uint32_t slot,
                                    PlugInHandler& handler);
    void SetActive(bool active);
    void SetSampleRate(float rate, std::optional<uint32_t> blockSize);

    void SetCpuLoadParamId(uint32_t id) { mCpuLoadPacket.mId = id; }
    void SetPerformanceManager(IPerformanceManager* manager) { mPerformanceManager = manager; }
    float GetSampleRate() const { return mSampleRate; }
    float GetSmoothedLoad() const { return mSmoothedLoad; }
    int32_t GetPollPeriod() const { return mPollPeriod; }
    bool IsActive() const { return mActive != 0; }
    bool IsWorkerRunning() const { return mWorkerThreads[1].joinable(); }
    const MixerSlotRun& GetRun(uint32_t index) const { return mRuns[index]; }
    const float* GetPartBuffer(uint32_t run, uint32_t channel) const
    {
        return mPartBuffers[(run - 1) * 2 + channel].data();
    }

private:
    /// The host renders faster than real time (an export).
    static bool IsOffline(const Steinberg::Vst::ProcessData& host);
    enum Column : uint32_t
    {
        kColumnProcess = 0,
        kColumnAudioWait = 7,
        kColumnCallback = 8,
    };

    /// The meter's budgets for a new block length, and the interval since the last call.
    void StartMeasures(uint32_t frames);
    /// The transport table is cleared once when the host starts playing (or renders offline).
    static void FollowTransportTable(const Steinberg::Vst::ProcessData& host, SlotTransitionState& transition,
                                     bool offline);
    /// Every poll period the engines' outputs are read once.
    void AdvancePollCounter(uint32_t frames);
    /// The smoothed load, sent to the front end twice a second.
    void ReportLoad(uint32_t frames, int64_t processNs);
    void PushPerformanceFrame(const Steinberg::Vst::ProcessData& host, uint32_t frames, int64_t processNs);
    bool RunSlots(Steinberg::Vst::ProcessData& host, SlotTransitionState& transition);
    /// Clears the part buffers and locks and sets up the runs of the block; false when none plays.
    bool StartRuns(Steinberg::Vst::ProcessData& host, SlotTransitionState& transition, uint32_t slots,
                   uint32_t frames);
    /// Slots that do not render this block still pass their parameter changes on.
    void ForwardIdleSlotParameters(Steinberg::Vst::ProcessData& host, SlotTransitionState& transition,
                                   uint32_t slots);
    /// The current and the incoming engine of slot 0; false when neither plays.
    bool PrepareSlotZeroRuns(Steinberg::Vst::ProcessData& host, SlotTransitionState& transition);
    void PreparePartRuns(Steinberg::Vst::ProcessData& host, SlotTransitionState& transition);
    /// The part runs, the second one on the worker when the block runs in parallel.
    void RunPartRuns(Steinberg::Vst::ProcessData& host, SlotTransitionState& transition);
    /// A part whose two engines both play sums them into one pair of buffers.
    void MixPartPairs(const SlotTransitionState& transition, uint32_t slots, uint32_t frames);
    void RunSlotZeroRuns(Steinberg::Vst::ProcessData& host, SlotTransitionState& transition, uint32_t frames);
    void ReadPolledEngineOutputs();
    /// Hand-over requests and finished triggers move the slots' transition on.
    void AdvanceTransition(SlotTransitionState& transition, uint32_t slots);
    bool TryLock(MixerSlotRun& run, uint32_t slot, bool second, SlotTransitionState& transition);
    void ReleaseRun(MixerSlotRun& run);
    void ForwardParametersOnly(uint32_t slot, Steinberg::Vst::ProcessData& host,
                               SlotTransitionState& transition);
    bool AllSlotsReady(const SlotTransitionState& transition) const;
    void SetUpSlotRun(MixerSlotRun& run, Steinberg::Vst::ProcessData& host, SlotTransitionState& transition);
    void SetUpSlotEvents(MixerSlotRun& run, Steinberg::Vst::ProcessData& host,
                         SlotTransitionState& transition);
    void ProcessSlotRun(MixerSlotRun& run);
    void TearDownSlotRun(MixerSlotRun& run, Steinberg::Vst::ProcessData& host,
                         SlotTransitionState& transition);
    /// The host's tempo, play state and song position in the run's record, as the engine's version reads
    /// them.
    static void SetUpRunTiming(QuenmarProcessData& data, const Steinberg::Vst::ProcessData& host,
                               int32_t version);
    /// How the run's engine enters or leaves this block (0: plays as it is).
    int32_t TransitionCodeOf(const MixerSlotRun& run, const SlotTransitionState& transition) const;
    void RouteSlotZeroInputs(MixerSlotRun& run, const SlotTransitionState& transition);
    void PreparePartRun(MixerSlotRun& run, uint32_t slot, bool second, Steinberg::Vst::ProcessData& host,
                        SlotTransitionState& transition);
    static void StartQuickFade(SlotTransitionState& transition, uint32_t slot);
    void AddInto(float* destination, const float* source, uint32_t frames) const;
    void WorkerLoop(uint32_t runIndex);
    void StartWorker(uint32_t runIndex);
    void StopWorker(uint32_t runIndex);
    uint64_t Now() const;
    int64_t Nanoseconds(uint64_t ticks) const;

    ProcessDataWithBuffers mScratch;
    ProcessDataManager* mProcessData;
    PlugInsManager* mManager;
    std::array<std::vector<float>, 6> mPartBuffers;
    std::vector<float> mSilence;
    float mSmoothedLoad = 0.0f;
    float mLoadSampleCount = 0.0f;
    float mWorkerLoad = 0.0f;
    std::unique_ptr<PerfMeter> mMeter;
    IPerformanceManager* mPerformanceManager = nullptr;
    /// Whether the statistics collect this block's times: asked of the manager once a block.
    bool mCollecting = false;
    float mSampleRate = 44100.0f;
    ParameterPacket mCpuLoadPacket{0xFFFFFFFFu, 0, 0.0f};
    int32_t mPollPeriod = 1320;
    int32_t mPollCounter = 0;
    std::array<uint8_t, 3> mPollFlags{};
    uint8_t mActive = 0;
    std::array<std::atomic<bool>, 2> mWorkerStop{};
    std::array<std::thread, 2> mWorkerThreads;
    std::array<MixerSlotRun, kRunCount> mRuns;
    uint64_t mIntervalStart = 0;
    uint64_t mProcessStart = 0;
    uint32_t mLastFrames = 0;
    bool mWorkerTookRun2 = false;
    std::array<int32_t, 3> mSlotCodes{};
};

} // namespace Quenmar::WrapperLib
