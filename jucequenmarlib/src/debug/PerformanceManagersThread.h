#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Quenmar::Platform
{
template <class T> class KeptAtExit;
}

namespace Quenmar::JuceQuenmarLib::Performance
{

class IPerformanceManager;

/// The process-wide polling thread of the performance managers: every
/// millisecond it drains each registered manager's queues and recomputes its
/// summaries. It runs while at least one manager is registered.
class PerformanceManagersThread : public juce::Thread
{
public:
    static constexpr int kPollMilliseconds = 1;
    /// Time between two recomputations of a manager's summaries (0: every pass).
    static constexpr std::int64_t kStatisticsIntervalMilliseconds = 0;

    /// The one thread of this library.
    static PerformanceManagersThread& GetInstance();

    /// Adds a manager; the first one starts the thread.
    void Register(IPerformanceManager& manager);
    /// Removes every entry of the manager; the last one stops the thread,
    /// waiting for it. After this returns the manager is never drained again.
    void Unregister(IPerformanceManager& manager);
    bool IsRunning() const { return mRunning.load(std::memory_order_acquire); }

    /// The lock held for a whole pass. While a caller holds it, no manager
    /// is drained by the thread (tests drain by hand under it).
    std::mutex& GetRegistryMutex() { return mRegistryMutex; }

private:
    friend class Platform::KeptAtExit<PerformanceManagersThread>;
    PerformanceManagersThread();
    ~PerformanceManagersThread() override;
    void run() override;
    void PollOnce();

    std::atomic<bool> mRunning{false};
    std::mutex mRegistryMutex;
    std::vector<IPerformanceManager*> mManagers;
    std::int64_t mNextStatisticsTime = 0;
};

/// Steady-clock nanoseconds since the library was loaded.
std::int64_t NanosecondsSinceLibraryLoad();

} // namespace Quenmar::JuceQuenmarLib::Performance
