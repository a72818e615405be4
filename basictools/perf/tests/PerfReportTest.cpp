// What the performance logger prints: the statistics lines of time and budget columns and the text
// histogram. The report thread is kept from starting; the tests take its two steps themselves.

#include "PerfTestSupport.h"

#include "basictools/tests/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Quenmar;
using namespace Quenmar::Testing;

namespace
{

const std::string kRed = "\033[1;31m";
const std::string kYellow = "\033[1;33m";
const std::string kGreen = "\033[1;32m";
const std::string kReset = "\033[0m";

class PerfReportTest : public PerfLoggerTestBase
{
protected:
    /// A logger enabled by the environment (plus the given variables), whose report thread does not
    /// run, reporting into mOut.
    std::unique_ptr<CRefCountedSingleton<PerfLogger>::Ref>
    MakeLogger(std::vector<std::pair<const char*, const char*>> environment = {})
    {
        mEnv.push_back(std::make_unique<ScopedEnv>("PERF_LOGGER", "1"));
        for (const auto& [key, value] : environment)
        {
            mEnv.push_back(std::make_unique<ScopedEnv>(key, value));
        }
        auto logger = std::make_unique<CRefCountedSingleton<PerfLogger>::Ref>();
        (*logger)->SetReportPeriod(0);
        (*logger)->SetReportStream(&mOut);
        return logger;
    }

    /// One report step: the buffers are swapped and the finished one printed.
    std::string Report(PerfLogger& logger)
    {
        mOut.str("");
        logger.SwapBuffers();
        logger.ReportAll();
        return mOut.str();
    }

    std::ostringstream mOut;
    std::vector<std::unique_ptr<ScopedEnv>> mEnv;
};

TEST_F(PerfReportTest, BudgetColumnReportsLoadsAndTimeColumnWholeMicroseconds)
{
    auto logger = MakeLogger();
    std::unique_ptr<PerfMeter> meter = (*logger)->CreateMeter({"mixer", "voice"});
    ASSERT_TRUE(meter->IsEnabled());
    EXPECT_FALSE((*logger)->IsThreadRunning());
    meter->SetBudget(0, 1000000);
    meter->AddMeasure(0, 500000);
    meter->AddMeasure(0, 1500000);
    meter->AddMeasure(1, 1500);
    meter->AddMeasure(1, 2600);
    EXPECT_EQ(kRed + "mixer" + kReset + "| Avg: 100.0%, Min: 50.0%, Max: " + kRed + "150.0" + kReset +
                  "%. >100%: 1, N: 2.\n"
                  "voice| Avg: 2us, Min: 1us, Max: 2us, N: 2.\n"
                  "\n",
              Report(**logger));
    // The finished buffer is cleared before it receives measures again: nothing new, nothing printed.
    EXPECT_EQ("", Report(**logger));
    EXPECT_EQ("", Report(**logger));
    meter->AddMeasure(1, 999);
    EXPECT_EQ("voice| Avg: 0us, Min: 0us, Max: 0us, N: 1.\n\n", Report(**logger));
}

TEST_F(PerfReportTest, MaximumLoadChoosesTheColour)
{
    struct ColourCase
    {
        int64_t measure;
        std::string colour;
        const char* numbers;
    };
    const ColourCase cases[] = {
        {99999, "", "| Avg: 10.0%, Min: 10.0%, Max: %s10.0%s%. >100%: 0, N: 1.\n"},
        {100000, kGreen, "| Avg: 10.0%, Min: 10.0%, Max: %s10.0%s%. >100%: 0, N: 1.\n"},
        {400000, kYellow, "| Avg: 40.0%, Min: 40.0%, Max: %s40.0%s%. >100%: 0, N: 1.\n"},
        {1000000, kRed, "| Avg: 100.0%, Min: 100.0%, Max: %s100.0%s%. >100%: 0, N: 1.\n"},
        {1000001, kRed, "| Avg: 100.0%, Min: 100.0%, Max: %s100.0%s%. >100%: 1, N: 1.\n"},
    };
    auto logger = MakeLogger();
    std::unique_ptr<PerfMeter> meter = (*logger)->CreateMeter({"dsp"});
    meter->SetBudget(0, 1000000);
    for (const ColourCase& c : cases)
    {
        SCOPED_TRACE(c.measure);
        meter->AddMeasure(0, c.measure);
        std::string numbers = c.numbers;
        numbers.replace(numbers.find("%s"), 2, c.colour);
        numbers.replace(numbers.find("%s"), 2, kReset);
        EXPECT_EQ(c.colour + "dsp" + kReset + numbers + "\n", Report(**logger));
    }
}

TEST_F(PerfReportTest, WithoutColoursNamesShareTheLongestWidth)
{
    auto logger = MakeLogger({{"PERF_LOGGER_COLOR", "0"}});
    std::unique_ptr<PerfMeter> first = (*logger)->CreateMeter({"in", "unused"});
    std::unique_ptr<PerfMeter> second = (*logger)->CreateMeter({"render stage"});
    first->SetBudget(0, 2000);
    first->AddMeasure(0, 3000);
    second->AddMeasure(0, 1234567);
    EXPECT_EQ("in          | Avg: 150.0%, Min: 150.0%, Max: 150.0%. >100%: 1, N: 1.\n"
              "render stage| Avg: 1234us, Min: 1234us, Max: 1234us, N: 1.\n"
              "\n",
              Report(**logger));
}

TEST_F(PerfReportTest, ChangingAColumnsKindStartsItsStatisticsAgain)
{
    auto logger = MakeLogger({{"PERF_LOGGER_COLOR", "0"}});
    std::unique_ptr<PerfMeter> meter = (*logger)->CreateMeter({"x"});
    meter->AddMeasure(0, 5000);
    meter->SetBudget(0, 10000); // time -> budget: the time measures are dropped
    meter->AddMeasure(0, 2500);
    meter->SetBudget(0, 20000); // same kind: kept
    meter->AddMeasure(0, 5000);
    EXPECT_EQ("x| Avg: 25.0%, Min: 25.0%, Max: 25.0%. >100%: 0, N: 2.\n\n", Report(**logger));
    meter->SetBudget(0, 0);
    meter->AddMeasure(0, 7000);
    EXPECT_EQ("x| Avg: 7us, Min: 7us, Max: 7us, N: 1.\n\n", Report(**logger));
}

TEST_F(PerfReportTest, DisabledLoggerCountsNothingAndStartsNoThread)
{
    const CRefCountedSingleton<PerfLogger>::Ref logger;
    logger->SetReportStream(&mOut);
    std::unique_ptr<PerfMeter> meter = logger->CreateMeter({"a"});
    EXPECT_FALSE(meter->IsEnabled());
    EXPECT_FALSE(logger->IsThreadRunning());
    meter->GetColumn(0).mAccumulated = 77;
    meter->AddMeasure(0, 1000);
    EXPECT_EQ(0, meter->GetColumn(0).mAccumulated); // the owner's timing state is still cleared
    EXPECT_EQ(0, meter->GetStatistics(0, 0).mCount.load());
    EXPECT_EQ("", Report(*logger));
    EXPECT_EQ(0, CountThreadsNamed("PerfLogger"));
}

// Time histogram from 2 us to 12 us in 5 bars of 2 us, printed with the ASCII glyphs:
// below the range 1, bar 0 one, bar 1 two, above the range 2 (13 us, and 12 us at the very top).
TEST_F(PerfReportTest, TimeHistogramWithOutOfRangeCounters)
{
    auto logger = MakeLogger({{"PERF_LOGGER_COLOR", "0"},
                              {"PERF_HISTO", "voice"},
                              {"PERF_HISTO_MIN", "2us"},
                              {"PERF_HISTO_MAX", "12us"},
                              {"PERF_HISTO_NB_BARS", "5"},
                              {"PERF_HISTO_HEIGHT", "4"},
                              {"PERF_HISTO_CHARSET", "Ascii"}});
    std::unique_ptr<PerfMeter> meter = (*logger)->CreateMeter({"mixer", "voice"});
    for (const int64_t measure : {1000, 2000, 4500, 4600, 13000, 12000})
    {
        meter->AddMeasure(1, measure);
    }
    meter->AddMeasure(0, 50000); // another column: not in the histogram
    // Top 2 with height 4 takes 2 rows of step 1; each cell is as wide as the widest label ("12").
    EXPECT_EQ("mixer| Avg: 50us, Min: 50us, Max: 50us, N: 1.\n"
              "voice| Avg: 6us, Min: 1us, Max: 13us, N: 6.\n"
              "voice:\n"
              "  2|      ||          |||\n"
              "   ||| || ||          |||\n"
              "us |   2  4  6  8 10 12 |\n"
              "\n",
              Report(**logger));
}

// Budget histogram from 0 % to 200 % in 4 bars, with the block glyphs: top 3 with height 2 gives
// 2 rows of step 1 (integer division), so 3 measures fill both rows of their bar.
TEST_F(PerfReportTest, BudgetHistogramWithBlockGlyphs)
{
    auto logger = MakeLogger({{"PERF_LOGGER_COLOR", "0"},
                              {"PERF_HISTO", "load"},
                              {"PERF_HISTO_MIN", "0%"},
                              {"PERF_HISTO_MAX", "200%"},
                              {"PERF_HISTO_NB_BARS", "4"},
                              {"PERF_HISTO_HEIGHT", "2"}});
    std::unique_ptr<PerfMeter> meter = (*logger)->CreateMeter({"load"});
    meter->SetBudget(0, 1000);
    for (const int64_t measure : {100, 200, 300, 600})
    {
        meter->AddMeasure(0, measure);
    }
    const std::string full = "\xE2\x96\x88";
    const std::string cell = full + full + full; // label width 3 ("200")
    EXPECT_EQ("load| Avg: 30.0%, Min: 10.0%, Max: 60.0%. >100%: 0, N: 4.\n"
              "load:\n"
              " 3|    " +
                  cell +
                  "                |\n"
                  "  |    " +
                  cell + " " + cell +
                  "            |\n"
                  "% |   0   50 100 150 200  |\n"
                  "\n",
              Report(**logger));
}

// A host may set a locale with a decimal comma and digit grouping, even on the report stream.
TEST_F(PerfReportTest, ReportKeepsTheCFormInAnyLocale)
{
    auto logger = MakeLogger({{"PERF_LOGGER_COLOR", "0"}});
    std::unique_ptr<PerfMeter> meter = (*logger)->CreateMeter({"mixer", "voice"});
    const ScopedCommaLocale comma;
    mOut.imbue(std::locale());
    meter->SetBudget(0, 1000000);
    meter->AddMeasure(0, 1500000);
    meter->AddMeasure(1, 1234567890);
    EXPECT_EQ("mixer| Avg: 150.0%, Min: 150.0%, Max: 150.0%. >100%: 1, N: 1.\n"
              "voice| Avg: 1234567us, Min: 1234567us, Max: 1234567us, N: 1.\n"
              "\n",
              Report(**logger));
}

TEST_F(PerfReportTest, HistogramOfAColumnThatNoMeterHasIsNeverPrinted)
{
    auto logger = MakeLogger({{"PERF_LOGGER_COLOR", "0"},
                              {"PERF_HISTO", "absent"},
                              {"PERF_HISTO_MIN", "0us"},
                              {"PERF_HISTO_MAX", "10us"}});
    std::unique_ptr<PerfMeter> meter = (*logger)->CreateMeter({"present"});
    meter->AddMeasure(0, 3000);
    EXPECT_EQ("present| Avg: 3us, Min: 3us, Max: 3us, N: 1.\n\n", Report(**logger));
}

} // namespace
