#pragma once

#include "perf/PerfLoggerConf.h"
#include "perf/PerfMeter.h"
#include "singleton/CRefCountedSingleton.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace Quenmar
{

/// Measures how long named pieces of real-time work take and prints statistics about them every
/// two seconds, optionally with a text histogram of one column. Off unless "PERF_LOGGER" is "1"
/// (a "PERF_" line of "log.conf" or an environment variable of that name, which wins).
///
/// Lives while someone holds a CRefCountedSingleton<PerfLogger>::Ref (every meter holds one); the
/// settings are read once, when it is made. The report thread "PerfLogger" starts with the first
/// meter when enabled and runs until the logger is destroyed.
///
/// Threads: CreateMeter and meter destruction from any thread (they take the logger's lock); the
/// measuring threads never take it.
class PerfLogger : public CRefCountedSingleton<PerfLogger>, public PerfLoggerConf
{
public:
    /// Reads "log.conf" (found in the resource folders, else beside the library or two folders up)
    /// and the environment.
    PerfLogger();
    ~PerfLogger() override;
    PerfLogger(const PerfLogger&) = delete;
    PerfLogger& operator=(const PerfLogger&) = delete;

    /// A meter with one time column per name, registered for the reports.
    std::unique_ptr<PerfMeter> CreateMeter(const std::vector<std::string>& names);

    /// Milliseconds between two reports (2000). Tools and tests may change it before the thread
    /// starts; 0 keeps the thread from starting.
    void SetReportPeriod(int32_t milliseconds) { mPeriod.store(milliseconds); }
    /// Where reports and configuration errors go (standard output unless replaced; not owned).
    void SetReportStream(std::ostream* out);

    bool IsThreadRunning() const;

    /// The report thread's steps, also for tests with the thread stopped: clear the buffers that do
    /// not receive measures and make them the receiving ones; print every meter's finished buffer.
    void SwapBuffers();
    bool ReportAll();

private:
    friend class PerfMeter;

    void ReadSettings();
    void StartThread();
    void ThreadLoop();
    void Unregister(PerfMeter* meter);

    std::atomic<int32_t> mPeriod{2000};
    std::thread mThread;
    std::atomic<int32_t> mStop{0};
    std::atomic<int32_t> mBufferIndex{0};
    std::mutex mMutex;
    std::condition_variable mWake;
    std::vector<PerfMeter*> mMeters;
    std::ostream* mOut;
};

/// Names the calling thread for debuggers and system tools (cut to what the system keeps).
void SetCurrentThreadName(const std::string& name);

} // namespace Quenmar
