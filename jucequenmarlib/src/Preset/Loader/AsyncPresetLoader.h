#pragma once

#include "Preset/Loader/IPresetLoadTarget.h"
#include "Preset/Loader/PresetLoadRequest.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace Quenmar::JuceQuenmarLib
{

/// Loads preset files for the instrument: synchronously on the caller's
/// thread, or queued and read on the worker thread "AsyncPresetLoader" so
/// that the browser stays responsive while a file is read and its values are
/// written into the preload slot set.
///
/// Requests are numbered: a request for the whole preset supersedes every
/// load that is queued or running, a request for a part supersedes those of
/// that part, and a synchronous request supersedes them all (a cancel). A
/// superseded load stops at its next step and reports nothing. A queued
/// request whose stage 1 needs the current preset (a part to empty) is loaded
/// whole on the message thread, as a synchronous one, in place of its step 2.
///
/// Threads: RequestLoad and Stop from any thread (the message thread in
/// practice; Stop never from the worker). The queue and the numbers are kept
/// under one mutex that is held only for a few instructions; the worker is
/// the queue's only consumer. The worker waits for the message thread's
/// step 2 of its load, but that wait ends on cancel and on stop, and the
/// message thread never waits for the worker: step 1 of a synchronous load
/// only shares the apply mutex, which the worker holds while it writes
/// values and never while it waits.
class AsyncPresetLoader
{
public:
    /// Most requests that wait in the queue.
    static constexpr std::size_t kMaxWaitingRequests = 10;
    static constexpr unsigned kPartCount = 3;

    /// Starts the worker. The target outlives the loader.
    explicit AsyncPresetLoader(IPresetLoadTarget& target);
    ~AsyncPresetLoader();
    AsyncPresetLoader(const AsyncPresetLoader&) = delete;
    AsyncPresetLoader& operator=(const AsyncPresetLoader&) = delete;

    /// Asynchronous request: queued; false when the part is not 0 to 2 or
    /// the loader stopped. A full queue drops the superseded requests first. Synchronous request: read and
    /// applied now; true only when the values were applied (step 2 then ran
    /// at once on the message thread, or has been posted there).
    bool RequestLoad(const PresetLoadRequest& request);

    /// Ends the worker (terminate of the instance). Later requests are refused.
    void Stop();
    /// A queued request is being read or applied on the worker.
    bool IsLoading() const { return mIsLoading.load(); }
    /// Nothing is queued and the worker is between passes (what it posted may still be pending).
    bool IsIdle() const;
    /// True on the worker thread of any loader.
    static bool IsOnLoaderThread();

private:
    struct Queued
    {
        PresetLoadRequest mRequest;
        std::uint64_t mNumber = 0;
    };

    void Run();
    void ExecutePass();
    void LoadQueued(const Queued& queued);
    /// Step 1 of a queued load: its result code; an exception is a failure.
    int PrepareQueued(const Queued& queued, PresetData& preset);
    /// Step 2: whether the values were applied; an exception is a failure.
    bool CompleteOnMessageThread(PresetData& preset, const PresetLoadRequest& request);
    /// Stage 1 and step 1 on this thread (exceptions pass): the result code.
    int PrepareNow(const PresetLoadRequest& request, PresetData& preset);
    /// A queued request that stage 1 left to the message thread, loaded there
    /// whole as a synchronous one: the result code; an exception is a failure.
    int LoadOnMessageThread(const PresetLoadRequest& queued);
    /// Gives the request its number and makes older loads of its part (all
    /// parts for part 0) superseded. Call with mMutex held.
    std::uint64_t NumberRequest(unsigned part);
    bool IsSuperseded(unsigned part, std::uint64_t number) const;
    /// Frees the queue's cells of superseded requests. Call with mMutex held.
    void DropSupersededRequests();
    void PostReport(const PresetLoadRequest& request, int code);

    IPresetLoadTarget& mTarget;

    mutable std::mutex mMutex; ///< the queue, the numbers, the work flag and the step-2 hand-shake
    std::condition_variable mCondition;
    std::array<Queued, kMaxWaitingRequests> mQueue;
    std::size_t mQueueHead = 0;
    std::size_t mQueueCount = 0;
    bool mWork = false;
    bool mPassRunning = false; ///< the worker is in a pass
    std::uint64_t mLastNumber = 0;
    std::array<std::uint64_t, kPartCount> mValidFrom{}; ///< loads numbered below are superseded
    std::uint64_t mCompletedNumber = 0;                 ///< step 2 of this load has run (or was dropped)

    std::mutex mApplyMutex; ///< step 1 of the worker and of synchronous callers, one at a time
    std::atomic<bool> mStop{false};
    std::atomic<bool> mIsLoading{false};
    /// Posted callbacks hold a weak reference: they do nothing once the loader is gone.
    std::shared_ptr<AsyncPresetLoader*> mAlive;
    std::thread mThread;
};

} // namespace Quenmar::JuceQuenmarLib
