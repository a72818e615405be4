#include "perf/PerfMeter.h"

#include "perf/PerfLogger.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iomanip>

namespace Quenmar
{

namespace
{

// low + (high - low) * j / bars, exact and without overflow for any int64 range.
int64_t Interpolate(int64_t low, int64_t high, int64_t j, int64_t bars)
{
    const __int128 span = static_cast<__int128>(high) - low;
    return static_cast<int64_t>(low + span * j / bars);
}

template <class T> void StoreMin(std::atomic<T>& field, T value)
{
    if (value < field.load(std::memory_order_relaxed))
    {
        field.store(value, std::memory_order_relaxed);
    }
}

template <class T> void StoreMax(std::atomic<T>& field, T value)
{
    if (value > field.load(std::memory_order_relaxed))
    {
        field.store(value, std::memory_order_relaxed);
    }
}

template <class T> void Add(std::atomic<T>& field, T value)
{
    field.store(field.load(std::memory_order_relaxed) + value, std::memory_order_relaxed);
}

const char* const kRed = "\033[1;31m";
const char* const kYellow = "\033[1;33m";
const char* const kGreen = "\033[1;32m";
const char* const kReset = "\033[0m";

const std::vector<std::string>& Glyphs(PerfGlyphSet set)
{
    static const std::vector<std::string> kFillBlock = {" ",
                                                        "\xE2\x96\x81",
                                                        "\xE2\x96\x82",
                                                        "\xE2\x96\x83",
                                                        "\xE2\x96\x84",
                                                        "\xE2\x96\x85",
                                                        "\xE2\x96\x86",
                                                        "\xE2\x96\x87",
                                                        "\xE2\x96\x88"};
    static const std::vector<std::string> kShaded = {" ", "\xE2\x96\x91", "\xE2\x96\x92", "\xE2\x96\x93",
                                                     "\xE2\x96\x88"};
    static const std::vector<std::string> kAscii = {" ", "_", ".", ":", "!", "|"};
    switch (set)
    {
    case PerfGlyphSet::Shaded:
        return kShaded;
    case PerfGlyphSet::Ascii:
        return kAscii;
    default:
        return kFillBlock;
    }
}

std::string Centered(const std::string& label, size_t width)
{
    if (label.size() >= width)
    {
        return label;
    }
    const size_t pad = width - label.size();
    return std::string(pad - pad / 2, ' ') + label + std::string(pad / 2, ' ');
}

} // namespace

void PerfStatistics::Clear(bool budgetKind)
{
    mBudgetKind.store(budgetKind, std::memory_order_relaxed);
    mTimeMin.store(INT64_MAX, std::memory_order_relaxed);
    mTimeMax.store(0, std::memory_order_relaxed);
    mTimeTotal.store(0, std::memory_order_relaxed);
    mLoadMin.store(DBL_MAX, std::memory_order_relaxed);
    mLoadMax.store(0.0, std::memory_order_relaxed);
    mLoadTotal.store(0.0, std::memory_order_relaxed);
    mCount.store(0, std::memory_order_relaxed);
    mSecondCount.store(0, std::memory_order_relaxed);
}

PerfMeter::PerfMeter(const std::vector<std::string>& names, const std::atomic<int32_t>* bufferIndex,
                     bool enabled)
    : mBufferIndex(bufferIndex), mColumnCount(names.size()), mEnabled(enabled)
{
    mColumns = std::make_unique<Column[]>(mColumnCount);
    for (size_t i = 0; i < mColumnCount; ++i)
    {
        mColumns[i].mName = names[i];
    }
    for (auto& statistics : mStatistics)
    {
        statistics = std::make_unique<PerfStatistics[]>(mColumnCount);
        for (size_t i = 0; i < mColumnCount; ++i)
        {
            statistics[i].Clear(false);
        }
    }
}

PerfMeter::~PerfMeter()
{
    mLoggerRef->Unregister(this);
}

int64_t PerfMeter::TicksToNanoseconds(uint64_t ticks) const
{
    return static_cast<int64_t>(static_cast<double>(ticks) * mMicrosecondsPerTick * 1000.0);
}

int PerfMeter::HistogramBin(int64_t nanoseconds, double load, bool budget) const
{
    const int64_t bars = mHistogram.mBarCount;
    int64_t bin = 0;
    if (budget)
    {
        const double low = mHistogram.mBudgetMin;
        const double high = mHistogram.mBudgetMax;
        if (load < low)
        {
            return kBelowRange;
        }
        if (load >= high)
        {
            return kAboveRange;
        }
        bin = static_cast<int64_t>((load - low) * static_cast<double>(bars) / (high - low));
    }
    else
    {
        if (nanoseconds < mHistogram.mTimeMin)
        {
            return kBelowRange;
        }
        if (nanoseconds >= mHistogram.mTimeMax)
        {
            return kAboveRange;
        }
        const __int128 offset = static_cast<__int128>(nanoseconds) - mHistogram.mTimeMin;
        const __int128 span = static_cast<__int128>(mHistogram.mTimeMax) - mHistogram.mTimeMin;
        bin = static_cast<int64_t>(offset * bars / span);
    }
    // Rounding must never reach past the configured bars.
    return static_cast<int>(std::clamp<int64_t>(bin, 0, bars - 1));
}

void PerfMeter::AddMeasure(uint32_t column, int64_t nanoseconds)
{
    if (column >= mColumnCount)
    {
        return;
    }
    Column& c = mColumns[column];
    if (mEnabled)
    {
        const int buffer = mBufferIndex->load(std::memory_order_acquire);
        PerfStatistics& r = mStatistics[buffer][column];
        const int64_t budget = c.mBudget.load(std::memory_order_relaxed);
        const bool isBudget = budget > 0;
        double load = 0.0;
        if (isBudget)
        {
            if (nanoseconds > budget)
            {
                Add<int64_t>(r.mCount, 1);
            }
            load = static_cast<double>(nanoseconds) / static_cast<double>(budget);
            Add(r.mLoadTotal, load);
            StoreMin(r.mLoadMin, load);
            StoreMax(r.mLoadMax, load);
            Add<int64_t>(r.mSecondCount, 1);
        }
        else
        {
            StoreMin(r.mTimeMin, nanoseconds);
            StoreMax(r.mTimeMax, nanoseconds);
            Add(r.mTimeTotal, nanoseconds);
            Add<int64_t>(r.mCount, 1);
        }
        if (mHistogramOn && static_cast<int32_t>(column) == mHistogramColumn)
        {
            std::atomic<uint32_t>& counter =
                mHistogramCounts[buffer][HistogramBin(nanoseconds, load, isBudget)];
            counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        }
    }
    c.mStartTick = 0;
    c.mAccumulated = 0;
}

void PerfMeter::SetBudget(uint32_t column, int64_t budget)
{
    if (column >= mColumnCount)
    {
        return;
    }
    Column& c = mColumns[column];
    const bool wasBudget = c.mBudget.load(std::memory_order_relaxed) > 0;
    if (wasBudget != (budget > 0))
    {
        mStatistics[mBufferIndex->load(std::memory_order_acquire)][column].Clear(budget > 0);
    }
    c.mBudget.store(budget, std::memory_order_relaxed);
}

void PerfMeter::ClearBuffer(int buffer)
{
    for (size_t i = 0; i < mColumnCount; ++i)
    {
        mStatistics[buffer][i].Clear(mColumns[i].mBudget.load(std::memory_order_relaxed) > 0);
    }
    for (std::atomic<uint32_t>& counter : mHistogramCounts[buffer])
    {
        counter.store(0, std::memory_order_relaxed);
    }
}

size_t PerfMeter::GetLongestNameLength() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    size_t longest = 0;
    for (size_t i = 0; i < mColumnCount; ++i)
    {
        longest = std::max(longest, mColumns[i].mName.size());
    }
    return longest;
}

const char* PerfMeter::GetUnitName(int unit)
{
    static const char* const kUnits[] = {"ns", "us", "ms"};
    return unit >= 0 && unit < 3 ? kUnits[unit] : "";
}

std::string PerfMeter::DurationText(int64_t nanoseconds) const
{
    int64_t value = nanoseconds;
    for (int step = 0; step < mDisplayUnit; ++step)
    {
        value /= 1000;
    }
    return std::to_string(value) + GetUnitName(mDisplayUnit);
}

bool PerfMeter::Report(std::ostream& out, bool colors, size_t nameWidth)
{
    const int buffer = 1 - mBufferIndex->load(std::memory_order_acquire);
    std::lock_guard<std::mutex> lock(mMutex);
    bool printed = false;
    const std::ios_base::fmtflags savedFlags = out.flags();
    const std::streamsize savedPrecision = out.precision();
    for (size_t i = 0; i < mColumnCount; ++i)
    {
        const PerfStatistics& r = mStatistics[buffer][i];
        const std::string& name = mColumns[i].mName;
        if (r.mBudgetKind.load(std::memory_order_relaxed))
        {
            const int64_t measures = r.mSecondCount.load(std::memory_order_relaxed);
            if (measures <= 0)
            {
                continue;
            }
            const double maximum = r.mLoadMax.load(std::memory_order_relaxed) * 100.0;
            const char* colour = "";
            if (colors)
            {
                colour = maximum >= 100.0 ? kRed : maximum >= 40.0 ? kYellow : maximum >= 10.0 ? kGreen : "";
            }
            const char* reset = colors ? kReset : "";
            out << std::fixed << std::setprecision(1) << std::setfill(' ');
            out << colour << std::left << std::setw(static_cast<int>(nameWidth)) << name << reset
                << std::right << "| Avg: " << std::setw(4)
                << r.mLoadTotal.load(std::memory_order_relaxed) / measures * 100.0
                << "%, Min: " << std::setw(4) << r.mLoadMin.load(std::memory_order_relaxed) * 100.0
                << "%, Max: " << colour << std::setw(4) << maximum << reset
                << "%. >100%: " << r.mCount.load(std::memory_order_relaxed) << ", N: " << measures << ".\n";
            printed = true;
        }
        else
        {
            const int64_t count = r.mCount.load(std::memory_order_relaxed);
            if (count <= 0)
            {
                continue;
            }
            out << std::left << std::setfill(' ') << std::setw(static_cast<int>(nameWidth)) << name
                << std::right
                << "| Avg: " << DurationText(r.mTimeTotal.load(std::memory_order_relaxed) / count)
                << ", Min: " << DurationText(r.mTimeMin.load(std::memory_order_relaxed))
                << ", Max: " << DurationText(r.mTimeMax.load(std::memory_order_relaxed)) << ", N: " << count
                << ".\n";
            printed = true;
        }
    }
    out.flags(savedFlags);
    out.precision(savedPrecision);
    if (mHistogramOn && PrintHistogram(out, buffer))
    {
        printed = true;
    }
    return printed;
}

bool PerfMeter::PrintHistogram(std::ostream& out, int buffer) const
{
    const std::vector<std::string>& glyphs = Glyphs(mHistogram.mGlyphSet);
    const int64_t glyphCount = static_cast<int64_t>(glyphs.size());
    int64_t counters[kCounters];
    int64_t top = 0;
    for (int i = 0; i < kCounters; ++i)
    {
        counters[i] = mHistogramCounts[buffer][i].load(std::memory_order_relaxed);
        top = std::max(top, counters[i]);
    }
    if (top == 0 || mHistogramColumn < 0 || static_cast<size_t>(mHistogramColumn) >= mColumnCount)
    {
        return false;
    }
    const Column& column = mColumns[mHistogramColumn];
    if (!column.mName.empty())
    {
        out << column.mName << ":\n";
    }
    const bool budget = column.mBudget.load(std::memory_order_relaxed) > 0;
    const int64_t bars = mHistogram.mBarCount;
    const int64_t rows = std::min<int64_t>(top, mHistogram.mHeight);
    const int64_t step = top / rows;

    const std::string unit = budget ? "%" : GetUnitName(mDisplayUnit);
    auto label = [&](int64_t j) -> std::string
    {
        if (budget)
        {
            const double low = mHistogram.mBudgetMin;
            const double high = mHistogram.mBudgetMax;
            return std::to_string(std::lround(((high - low) * static_cast<double>(j) / bars + low) * 100.0));
        }
        return std::to_string(Interpolate(mHistogram.mTimeMin, mHistogram.mTimeMax, j, bars) / 1000);
    };
    const std::string lowLabel = label(0);
    const std::string highLabel = label(bars);
    const size_t labelWidth = std::max(lowLabel.size(), highLabel.size());
    const size_t margin = std::max(std::to_string(top).size() + 1, unit.size() + 2);

    auto cell = [&](int64_t count, int64_t row)
    {
        const int64_t d = count - row * step;
        int64_t glyph = 0;
        if (d >= step)
        {
            glyph = glyphCount - 1;
        }
        else if (d > 0)
        {
            glyph = std::max<int64_t>(glyphCount * d / step, row == 0 ? 1 : 0);
        }
        for (size_t k = 0; k < labelWidth; ++k)
        {
            out << glyphs[glyph];
        }
    };

    for (int64_t row = rows - 1; row >= 0; --row)
    {
        out << std::right << std::setfill(' ') << std::setw(static_cast<int>(margin))
            << (row == rows - 1 ? std::to_string(top) + "|" : std::string("|"));
        cell(counters[kBelowRange], row);
        for (int64_t j = 0; j < bars; ++j)
        {
            out << ' ';
            cell(counters[j], row);
        }
        out << ' ';
        cell(counters[kAboveRange], row);
        out << "|\n";
    }

    const size_t halfLabel = (labelWidth + 1) / 2;
    out << std::right << std::setw(static_cast<int>(margin)) << (unit + " |")
        << std::string(halfLabel + (labelWidth % 2 == 0 ? 1 : 0), ' ');
    for (int64_t j = 0; j < bars; ++j)
    {
        out << Centered(label(j), labelWidth) << ' ';
    }
    out << Centered(highLabel, labelWidth) << std::string(halfLabel, ' ') << "|\n";
    out << std::left;
    return true;
}

void PerfMeter::ConfigureHistogram(int32_t column, const PerfHistogramSettings& settings)
{
    mHistogramColumn = column;
    mHistogramOn = true;
    mHistogram = settings;
    // Counters exist for kMaxBars bars, and the rows divide the bars' scale.
    mHistogram.mBarCount = std::clamp(mHistogram.mBarCount, 1, PerfHistogramSettings::kMaxBars);
    mHistogram.mHeight = std::max(mHistogram.mHeight, 1);
    if (mHistogram.mBudgetMin > mHistogram.mBudgetMax)
    {
        std::swap(mHistogram.mBudgetMin, mHistogram.mBudgetMax);
    }
    else if (mHistogram.mBudgetMin == mHistogram.mBudgetMax)
    {
        mHistogram.mBudgetMax = mHistogram.mBudgetMin + 1.0f;
    }
    if (mHistogram.mTimeMax < mHistogram.mTimeMin)
    {
        std::swap(mHistogram.mTimeMin, mHistogram.mTimeMax);
    }
    for (std::atomic<uint32_t>& counter : mHistogramCounts[mBufferIndex->load(std::memory_order_acquire)])
    {
        counter.store(0, std::memory_order_relaxed);
    }
    // The console shows the glyphs in UTF-8: nothing to switch on this system.
}

} // namespace Quenmar
