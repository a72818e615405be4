#pragma once

#include "perf/PerfLoggerConf.h"
#include "singleton/CRefCountedSingleton.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace Quenmar
{

class PerfLogger;

/// The statistics of one column over one report period. Time columns keep nanoseconds, budget
/// columns fractions of their budget. Fields are atomics so that the measuring thread and the report
/// thread never race; one thread writes a record at a time.
struct PerfStatistics
{
    std::atomic<bool> mBudgetKind{false};
    std::atomic<int64_t> mTimeMin{INT64_MAX};
    std::atomic<int64_t> mTimeMax{0};
    std::atomic<int64_t> mTimeTotal{0};
    std::atomic<double> mLoadMin{0.0};
    std::atomic<double> mLoadMax{0.0};
    std::atomic<double> mLoadTotal{0.0};
    /// Time column: the number of measures. Budget column: the measures above the budget.
    std::atomic<int64_t> mCount{0};
    /// Budget column: the number of measures (0 for a time column).
    std::atomic<int64_t> mSecondCount{0};

    void Clear(bool budgetKind);
};

/// A table of named columns that one owner feeds with durations of its real-time work, for the
/// performance logger's reports. A time column reports durations; a column with a budget reports
/// loads (duration / budget). Made by PerfLogger::CreateMeter; destroying it unregisters it.
///
/// Threads: AddMeasure and SetBudget are called by the owner's one measuring thread at a time and
/// take no lock and allocate nothing; the report side runs on the logger's thread.
class PerfMeter
{
public:
    static constexpr int kHistogramBins = PerfHistogramSettings::kMaxBars;
    static constexpr int kAboveRange = kHistogramBins;     ///< counter of measures above the range
    static constexpr int kBelowRange = kHistogramBins + 1; ///< counter of measures below the range
    static constexpr int kCounters = kHistogramBins + 2;

    /// A column: its name, and a start tick and accumulated duration the owner may use to time it
    /// across several intervals (AddMeasure clears both).
    struct Column
    {
        std::string mName;
        uint64_t mStartTick = 0;
        int64_t mAccumulated = 0;
        std::atomic<int64_t> mBudget{0}; ///< nanoseconds; 0 or less = time column
    };

    ~PerfMeter();
    PerfMeter(const PerfMeter&) = delete;
    PerfMeter& operator=(const PerfMeter&) = delete;

    /// Adds one duration in nanoseconds to the column (ignored for an unknown column). Real-time safe.
    void AddMeasure(uint32_t column, int64_t nanoseconds);
    /// A budget above 0 makes the column a budget column, 0 or less a time column.
    void SetBudget(uint32_t column, int64_t budget);

    Column& GetColumn(uint32_t column) { return mColumns[column]; }
    uint32_t GetColumnCount() const { return static_cast<uint32_t>(mColumnCount); }
    bool IsEnabled() const { return mEnabled; }

    /// Nanoseconds of a time-stamp counter difference, with the calibration factor.
    int64_t TicksToNanoseconds(uint64_t ticks) const;

    /// Time-stamp-counter calibration, measured once per process, when the first meter is made.
    double mMicrosecondsPerTick = 0.0;

    // ---- Report side (the logger's thread, under the logger's lock) -------------------------------

    /// Clears a buffer that does not receive measures.
    void ClearBuffer(int buffer);
    /// Length of the longest column name.
    size_t GetLongestNameLength() const;
    /// Prints the buffer that no longer receives measures; true when something was printed.
    bool Report(std::ostream& out, bool colors, size_t nameWidth);
    /// Prints the histogram of the buffer's counters; true when it was printed.
    bool PrintHistogram(std::ostream& out, int buffer) const;
    /// Gives the column a histogram with those settings (ranges put in order, bars and height kept
    /// within what the counters can hold).
    void ConfigureHistogram(int32_t column, const PerfHistogramSettings& settings);

    /// "ns", "us" or "ms".
    static const char* GetUnitName(int unit);

    const PerfStatistics& GetStatistics(int buffer, uint32_t column) const
    {
        return mStatistics[buffer][column];
    }
    uint32_t GetHistogramCount(int buffer, int counter) const
    {
        return mHistogramCounts[buffer][counter].load(std::memory_order_relaxed);
    }

private:
    friend class PerfLogger;
    PerfMeter(const std::vector<std::string>& names, const std::atomic<int32_t>* bufferIndex, bool enabled);

    std::string DurationText(int64_t nanoseconds) const;
    int HistogramBin(int64_t nanoseconds, double load, bool budget) const;

    int mDisplayUnit = 1;
    const std::atomic<int32_t>* mBufferIndex;
    std::unique_ptr<PerfStatistics[]> mStatistics[2];
    std::unique_ptr<Column[]> mColumns;
    size_t mColumnCount = 0;
    mutable std::mutex mMutex;
    bool mEnabled = false;
    std::array<std::atomic<uint32_t>, kCounters> mHistogramCounts[2] = {};
    int32_t mHistogramColumn = -1;
    bool mHistogramOn = false;
    PerfHistogramSettings mHistogram;
    CRefCountedSingleton<PerfLogger>::Ref mLoggerRef;
};

} // namespace Quenmar
