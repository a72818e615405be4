#pragma once

// A named worker thread that sleeps until work (or a stop) is signalled. The
// derived class supplies Execute, its loop body, which waits on mCondition
// under mMutex until mWorkPending is set and returns when mStop is set.
// Serves the engine's garbage collector and the preset loader.
//
// Threads: Start and Stop from the owner's thread (never from the worker
// itself: joining a thread from itself raises the thread library's error).

#include "ThreadName.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Quenmar::WrapperLib
{

template <class Derived> class WorkerThread
{
public:
    WorkerThread() = default;
    virtual ~WorkerThread() { Stop(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Stops a worker that may still run, then starts one that names itself
    /// and runs the derived class's Execute.
    void Start(const std::string& name)
    {
        Stop();
        mStop.store(false);
        mThread = std::thread(
            [this, name]
            {
                Platform::SetCurrentThreadName(name);
                static_cast<Derived*>(this)->Execute();
            });
    }

    /// Sets the stop flag, wakes the worker and joins it (nothing when none runs).
    void Stop()
    {
        if (!mThread.joinable())
            return;
        mStop.store(true);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mWorkPending.store(1);
            mCondition.notify_one();
        }
        mThread.join();
        mThread = std::thread();
    }

    bool IsRunning() const { return mThread.joinable(); }

protected:
    /// Signals work: the flag is set and the worker woken. The mutex is taken
    /// and released between the two, so a worker that has just found no work
    /// is already waiting when the signal comes; it is not held while signalling.
    /// Taking the mutex keeps this off the audio thread (its wakes are the
    /// mixer's and the MIDI output's semaphores).
    void SignalWork()
    {
        AssertNotAudioThread();
        mWorkPending.exchange(1);
        {
            std::lock_guard<std::mutex> lock(mMutex);
        }
        mCondition.notify_one();
    }

    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::condition_variable mCondition;
    std::atomic<int32_t> mWorkPending{0};
};

} // namespace Quenmar::WrapperLib
