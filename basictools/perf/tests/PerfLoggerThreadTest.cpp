// The "PerfLogger" report thread: when it runs, what it prints, that it stops with the logger, and
// measures taken on other threads while it swaps and reports (run under ThreadSanitizer by
// scripts/test-tsan).

#include "PerfTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <sstream>
#include <thread>

using namespace Quenmar;
using namespace Quenmar::Testing;

namespace
{

using Ref = CRefCountedSingleton<PerfLogger>::Ref;

class PerfLoggerThreadTest : public PerfLoggerTestBase
{
protected:
    /// Waits until the condition holds (or gives up after a few seconds).
    template <class Condition> static bool WaitFor(Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (condition())
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    bool WaitForText(const std::string& piece)
    {
        return WaitFor([&] { return mReports.Text().find(piece) != std::string::npos; });
    }

    /// The measure counts printed for a column, one per report that had measures for it.
    std::vector<int64_t> ReportedCounts(const std::string& column) const
    {
        std::vector<int64_t> counts;
        std::istringstream reports(mReports.Text());
        std::string line;
        while (std::getline(reports, line))
        {
            const size_t bar = line.find('|');
            const size_t n = line.rfind(", N: ");
            if (bar != std::string::npos && n != std::string::npos &&
                line.substr(0, line.find_last_not_of(' ', bar - 1) + 1) == column)
            {
                counts.push_back(std::stoll(line.substr(n + 5)));
            }
        }
        return counts;
    }

    SharedTextBuffer mReports;
    std::ostream mOut{&mReports};
};

TEST_F(PerfLoggerThreadTest, ThreadStartsWithTheFirstMeterAndStopsWithTheLogger)
{
    const ScopedEnv on("PERF_LOGGER", "1");
    const ScopedEnv noColours("PERF_LOGGER_COLOR", "0");
    const int before = CountThreadsNamed("PerfLogger");
    {
        const Ref logger;
        logger->SetReportPeriod(5);
        logger->SetReportStream(&mOut);
        EXPECT_FALSE(logger->IsThreadRunning()); // no meter yet
        std::unique_ptr<PerfMeter> meter = logger->CreateMeter({"block"});
        EXPECT_TRUE(logger->IsThreadRunning());
        EXPECT_TRUE(WaitFor([&] { return CountThreadsNamed("PerfLogger") == before + 1; })); // names itself
        meter->AddMeasure(0, 4000);
        EXPECT_TRUE(WaitForText("block| Avg: 4us, Min: 4us, Max: 4us, N: 1.\n\n"));
        meter.reset(); // the last meter goes: the thread keeps running while the logger lives
        EXPECT_TRUE(logger->IsThreadRunning());
    }
    // A joined thread can stay listed under /proc for a moment after it ended: wait for it to go.
    EXPECT_TRUE(WaitFor([&] { return CountThreadsNamed("PerfLogger") == before; }));
}

TEST_F(PerfLoggerThreadTest, DisabledLoggerStartsNoThread)
{
    const Ref logger;
    std::unique_ptr<PerfMeter> meter = logger->CreateMeter({"block"});
    EXPECT_FALSE(logger->IsThreadRunning());
    EXPECT_EQ(0, CountThreadsNamed("PerfLogger"));
}

// Two owners measure on their own threads as fast as they can while the report thread swaps and
// prints every millisecond and meters come and go on a third thread. Every measure lands in exactly
// one report period, so the counts printed add up to at most what was measured; under
// ThreadSanitizer the run must be free of data races.
TEST_F(PerfLoggerThreadTest, MeasuresRaceTheReportThreadSafely)
{
    const ScopedEnv on("PERF_LOGGER", "1");
    const ScopedEnv noColours("PERF_LOGGER_COLOR", "0");
    const ScopedEnv histogram("PERF_HISTO", "voices");
    const ScopedEnv low("PERF_HISTO_MIN", "0us");
    const ScopedEnv high("PERF_HISTO_MAX", "20us");
    const Ref logger;
    logger->SetReportPeriod(1);
    logger->SetReportStream(&mOut);

    std::unique_ptr<PerfMeter> mixer = logger->CreateMeter({"input", "voices", "effects"});
    std::unique_ptr<PerfMeter> engine = logger->CreateMeter({"render"});
    mixer->SetBudget(2, 30000);
    ASSERT_TRUE(logger->IsThreadRunning());

    std::atomic<bool> stop{false};
    std::atomic<int64_t> measured{0};
    auto measure = [&](PerfMeter& meter, uint32_t columns)
    {
        int64_t count = 0;
        for (int64_t i = 0; !stop.load(std::memory_order_relaxed); ++i)
        {
            const uint32_t column = static_cast<uint32_t>(i % columns);
            meter.GetColumn(column).mAccumulated += 1;
            meter.AddMeasure(column, 1000 + (i * 7919) % 40000);
            ++count;
            if (column == 1 && i % 64 == 0)
            {
                meter.SetBudget(1, (i / 64) % 2 == 0 ? 0 : 25000); // the owner changes a column's kind
            }
        }
        measured += count;
    };
    std::thread first(measure, std::ref(*mixer), 3u);
    std::thread second(measure, std::ref(*engine), 1u);
    std::thread churn(
        [&]
        {
            while (!stop.load(std::memory_order_relaxed))
            {
                std::unique_ptr<PerfMeter> passing = logger->CreateMeter({"passing"});
                passing->AddMeasure(0, 500);
            }
        });

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
    first.join();
    second.join();
    churn.join();
    EXPECT_TRUE(WaitFor([&] { return !ReportedCounts("render").empty(); }));
    mixer.reset();
    engine.reset();

    int64_t reported = 0;
    for (const int64_t count : ReportedCounts("render"))
    {
        reported += count;
    }
    EXPECT_GT(reported, 0);
    EXPECT_LE(reported, measured.load());
    EXPECT_FALSE(ReportedCounts("voices").empty());
}

} // namespace
