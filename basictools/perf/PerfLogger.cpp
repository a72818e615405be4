#include "perf/PerfLogger.h"

#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "ThreadName.h"
#include "TimeStampCounter.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>

namespace Quenmar
{

namespace
{

constexpr const char* kConfFileName = "log.conf";

// How long the calibration watches both clocks. Both are read together at
// each end, so the ratio's error is the few tens of nanoseconds between two
// reads over this window (below 0.01 %), whatever the sleep overshoots; a
// longer window would only delay the first plug-in instance.
constexpr std::chrono::milliseconds kCalibrationWindow{1};

// Microseconds of the system clock per time-stamp-counter tick.
double CalibrateTicks()
{
    using Clock = std::chrono::steady_clock;
    const uint64_t firstTick = Platform::ReadTimeStampCounter();
    const Clock::time_point firstTime = Clock::now();
    std::this_thread::sleep_for(kCalibrationWindow);
    const uint64_t lastTick = Platform::ReadTimeStampCounter();
    const Clock::time_point lastTime = Clock::now();
    const double microseconds = std::chrono::duration<double, std::micro>(lastTime - firstTime).count();
    const uint64_t ticks = lastTick - firstTick;
    return ticks == 0 ? 0.0 : microseconds / static_cast<double>(ticks);
}

// The counter's rate is the processor's, the same for every meter of the
// process: measured once, by the first meter made, instead of once for each
// (each plug-in instance makes one as it is created).
double MicrosecondsPerTick()
{
    static const double calibration = CalibrateTicks();
    return calibration;
}

} // namespace

void SetCurrentThreadName(const std::string& name)
{
    Platform::SetCurrentThreadName(name);
}

PerfLogger::PerfLogger() : mOut(&std::cout)
{
    ReadSettings();
}

PerfLogger::~PerfLogger()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop.store(1);
    }
    mWake.notify_all();
    if (mThread.joinable())
    {
        mThread.join();
    }
}

void PerfLogger::ReadSettings()
{
    std::ifstream file;
    Resources& resources = Resources::GetInstance();
    resources.EnsureInitialized();
    std::string folder;
    if (resources.FindFile(kConfFileName, folder, false))
    {
        file.open(folder + kConfFileName);
    }
    else
    {
        const std::string libraryFolder = GetFolderFromPath(GetDyLibFullPath());
        file.open(libraryFolder + "/" + kConfFileName);
        if (!file.is_open())
        {
            file.clear();
            file.open(GetFolderFromPath(GetFolderFromPath(libraryFolder)) + "/" + kConfFileName);
        }
    }
    PerfSettingsTable table;
    if (file.is_open())
    {
        file.imbue(std::locale::classic());
        ReadConfFile(file, table);
    }
    ApplySettings(table, *mOut);
}

void PerfLogger::SetReportStream(std::ostream* out)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mOut = out != nullptr ? out : &std::cout;
}

bool PerfLogger::IsThreadRunning() const
{
    return mThread.joinable() && mStop.load() == 0;
}

std::unique_ptr<PerfMeter> PerfLogger::CreateMeter(const std::vector<std::string>& names)
{
    const CRefCountedSingleton<PerfLogger>::Ref self; // keeps the logger alive during the call
    int32_t histogramColumn = -1;
    if (!mHistogramName.empty())
    {
        for (size_t i = 0; i < names.size(); ++i)
        {
            if (names[i] == mHistogramName)
            {
                histogramColumn = static_cast<int32_t>(i);
                break;
            }
        }
    }

    std::unique_ptr<PerfMeter> meter(new PerfMeter(names, &mBufferIndex, mEnabled));
    meter->mMicrosecondsPerTick = MicrosecondsPerTick();

    std::lock_guard<std::mutex> lock(mMutex);
    mMeters.push_back(meter.get());
    if (mMeters.size() == 1)
    {
        StartThread();
    }
    if (histogramColumn >= 0)
    {
        meter->ConfigureHistogram(histogramColumn, *this);
    }
    return meter;
}

void PerfLogger::Unregister(PerfMeter* meter)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mMeters.erase(std::remove(mMeters.begin(), mMeters.end(), meter), mMeters.end());
}

void PerfLogger::StartThread()
{
    if (mThread.joinable())
    {
        if (mStop.load() == 0)
        {
            return;
        }
        mThread.join();
    }
    if (mEnabled && mPeriod.load() != 0)
    {
        mStop.store(0);
        mThread = std::thread(&PerfLogger::ThreadLoop, this);
    }
}

void PerfLogger::SwapBuffers()
{
    std::lock_guard<std::mutex> lock(mMutex);
    const int32_t receiving = mBufferIndex.load();
    for (PerfMeter* meter : mMeters)
    {
        meter->ClearBuffer(1 - receiving);
    }
    mBufferIndex.store(1 - receiving, std::memory_order_release);
}

bool PerfLogger::ReportAll()
{
    std::lock_guard<std::mutex> lock(mMutex);
    size_t width = 0;
    for (const PerfMeter* meter : mMeters)
    {
        width = std::max(width, meter->GetLongestNameLength());
    }
    // The report is formatted in the C locale whatever the output stream's own
    // locale is, then written in one piece.
    std::ostringstream report;
    report.imbue(std::locale::classic());
    bool printed = false;
    for (PerfMeter* meter : mMeters)
    {
        printed = meter->Report(report, mColors, width) || printed;
    }
    if (printed)
    {
        report << '\n';
        *mOut << report.str() << std::flush;
    }
    return printed;
}

void PerfLogger::ThreadLoop()
{
    SetCurrentThreadName("PerfLogger");
    while (mStop.load() == 0)
    {
        SwapBuffers();
        // Measures that began under the old index finish meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ReportAll();
        std::unique_lock<std::mutex> lock(mMutex);
        mWake.wait_for(lock, std::chrono::milliseconds(std::max(mPeriod.load(), 1)),
                       [this] { return mStop.load() != 0; });
    }
}

} // namespace Quenmar
