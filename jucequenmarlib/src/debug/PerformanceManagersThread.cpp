#include "debug/PerformanceManagersThread.h"

#include "perf/IPerformanceManager.h"
#include "KeptAtExit.h"

#include <algorithm>
#include <chrono>

namespace Quenmar::JuceQuenmarLib::Performance
{

namespace
{
constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;

std::int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Taken when the library is loaded: the reference of the start-up figures.
const std::int64_t kLibraryLoadTime = SteadyNanoseconds();
} // namespace

std::int64_t NanosecondsSinceLibraryLoad()
{
    return SteadyNanoseconds() - kLibraryLoadTime;
}

PerformanceManagersThread& PerformanceManagersThread::GetInstance()
{
    // The audio path asks whether it runs: a host may end its process while
    // its audio thread still plays.
    static Platform::KeptAtExit<PerformanceManagersThread> thread;
    return thread.Get();
}

PerformanceManagersThread::PerformanceManagersThread() : juce::Thread("PerformanceManagers") {}

PerformanceManagersThread::~PerformanceManagersThread()
{
    // Only reached at unload with a manager never destroyed (the process's
    // exit leaves the thread as it is): do not leave the thread polling a
    // library that goes.
    stopThread(-1);
}

void PerformanceManagersThread::Register(IPerformanceManager& manager)
{
    const std::lock_guard<std::mutex> lock(mRegistryMutex);
    mManagers.push_back(&manager);
    if (mManagers.size() == 1)
        startThread();
}

void PerformanceManagersThread::Unregister(IPerformanceManager& manager)
{
    const std::lock_guard<std::mutex> lock(mRegistryMutex);
    mManagers.erase(std::remove(mManagers.begin(), mManagers.end(), &manager), mManagers.end());
    // The thread only tries the registry lock, so it can finish while we hold it.
    if (mManagers.empty())
        stopThread(-1);
}

void PerformanceManagersThread::run()
{
    mRunning.store(true, std::memory_order_release);
    while (!threadShouldExit())
    {
        PollOnce();
        wait(kPollMilliseconds);
    }
    mRunning.store(false, std::memory_order_release);
}

void PerformanceManagersThread::PollOnce()
{
    const std::unique_lock<std::mutex> lock(mRegistryMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    for (IPerformanceManager* manager : mManagers)
    {
        manager->DrainQueues();
        const std::int64_t now = SteadyNanoseconds();
        if (now >= mNextStatisticsTime)
        {
            mNextStatisticsTime = now + kStatisticsIntervalMilliseconds * kNanosecondsPerMillisecond;
            manager->UpdateStatistics();
        }
    }
}

} // namespace Quenmar::JuceQuenmarLib::Performance
