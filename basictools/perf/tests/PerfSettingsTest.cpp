// The performance logger's settings: the "PERF_" lines of "log.conf", the environment that overrides
// them, and the checks of the histogram settings.

#include "PerfTestSupport.h"

#include "perf/PerfLoggerConf.h"
#include "basictools/tests/LocaleTestSupport.h"
#include "basictools/tests/SingletonLogCapture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using namespace Quenmar;
using namespace Quenmar::Testing;

namespace
{

class PerfSettingsTest : public PerfLoggerTestBase
{
};

TEST_F(PerfSettingsTest, ConfFileGivesOnlyPerfKeysAndTheirValues)
{
    std::istringstream conf("# PERF_LOGGER 1 in a comment\n"
                            "// PERF_HISTO comment\n"
                            "LogInRelease 1\n"
                            "gui debug\n"
                            "PERF_LOGGER 1\n"
                            "PERF_HISTO \"process\"\n"
                            "PERF_HISTO_MIN   \t10%   # ten percent\n"
                            "PERF_HISTO_MAX 150%/x\r\n"
                            "PERF_HISTO_CHARSET Ascii\r\n"
                            "PERF_HISTO_HEIGHT \"2 rows\n"
                            "PERF_HISTO_NB_BARS process#x\n"
                            "PERF 3\n"
                            "PERF_LOGGER 0\n"
                            "PERF_LOGGER_COLOR\n");
    PerfSettingsTable table;
    PerfLoggerConf::ReadConfFile(conf, table);
    const PerfSettingsTable expected = {
        {"PERF_LOGGER", "0"}, // a later line replaces the earlier value
        {"PERF_HISTO", "process"},
        {"PERF_HISTO_MIN", "10%"},
        {"PERF_HISTO_MAX", "150%"},
        {"PERF_HISTO_CHARSET", "Ascii"},
        {"PERF_HISTO_HEIGHT", "2 rows"}, // an unclosed quote runs to the end of the line
        {"PERF_HISTO_NB_BARS", "process"},
        {"PERF_LOGGER_COLOR", ""},
    };
    EXPECT_EQ(expected, table);
}

struct SettingsCase
{
    const char* label;
    PerfSettingsTable table;
    std::vector<std::pair<const char*, const char*>> environment;
    bool enabled;
    bool colors;
    std::string histogram;
};

TEST_F(PerfSettingsTest, EnvironmentWinsOverTheFileEvenWhenEmpty)
{
    const SettingsCase cases[] = {
        {"nothing anywhere", {}, {}, false, true, ""},
        {"file enables", {{"PERF_LOGGER", "1"}}, {}, true, true, ""},
        {"only exactly 1 enables", {{"PERF_LOGGER", "true"}}, {}, false, true, ""},
        {"environment alone enables", {}, {{"PERF_LOGGER", "1"}}, true, true, ""},
        {"environment true does not", {}, {{"PERF_LOGGER", "true"}}, false, true, ""},
        {"environment beats file", {{"PERF_LOGGER", "0"}}, {{"PERF_LOGGER", "1"}}, true, true, ""},
        {"empty variable still wins", {{"PERF_LOGGER", "1"}}, {{"PERF_LOGGER", ""}}, false, true, ""},
        {"colours off only with 0", {{"PERF_LOGGER_COLOR", "0"}}, {}, false, false, ""},
        {"colours stay on otherwise", {{"PERF_LOGGER_COLOR", "no"}}, {}, false, true, ""},
        {"histogram column from the environment",
         {{"PERF_HISTO", "a"}},
         {{"PERF_HISTO", "mix"}},
         false,
         true,
         "mix"},
    };
    for (const SettingsCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<std::unique_ptr<ScopedEnv>> environment;
        for (const auto& [key, value] : c.environment)
        {
            environment.push_back(std::make_unique<ScopedEnv>(key, value));
        }
        PerfLoggerConf conf;
        std::ostringstream messages;
        conf.ApplySettings(c.table, messages);
        EXPECT_EQ(c.enabled, conf.mEnabled);
        EXPECT_EQ(c.colors, conf.mColors);
        EXPECT_EQ(c.histogram, conf.mHistogramName);
    }
}

TEST_F(PerfSettingsTest, WithoutHistogramColumnTheHistogramKeysAreNotRead)
{
    PerfLoggerConf conf;
    std::ostringstream messages;
    conf.ApplySettings({{"PERF_HISTO_HEIGHT", "0"},
                        {"PERF_HISTO_NB_BARS", "99"},
                        {"PERF_HISTO_MIN", "3h"},
                        {"PERF_HISTO_CHARSET", "Fancy"}},
                       messages);
    EXPECT_EQ("", messages.str());
    EXPECT_EQ(4, conf.mHeight);
    EXPECT_EQ(10, conf.mBarCount);
    EXPECT_EQ(PerfGlyphSet::FillBlock, conf.mGlyphSet);
    EXPECT_EQ(0, conf.mTimeMin);
    EXPECT_EQ(1000000, conf.mTimeMax);
    EXPECT_EQ(0.0f, conf.mBudgetMin);
    EXPECT_EQ(100.0f, conf.mBudgetMax); // 10,000 %, as it starts
}

struct RangeCase
{
    const char* min;
    const char* max;
    float budgetMin;
    float budgetMax;
    int64_t timeMin;
    int64_t timeMax;
    std::string message;
};

TEST_F(PerfSettingsTest, HistogramRangesAndTheirErrors)
{
    const std::string sameUnit =
        "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have the same unit.\n";
    const std::string units = "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have one of these "
                              "units: %, ns, us, ms, s.\n";
    const std::string required =
        "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX are required if PERF_HISTO is not empty.\n";
    const RangeCase cases[] = {
        {"10%", "150%", 0.1f, 1.5f, 0, 1000000, ""},
        {"10%", "2ms", 0.1f, 1.0f, 0, 1000000, sameUnit},
        {"0ms", "1.5ms", 0.0f, 100.0f, 0, 1000000, ""}, // cut to 1 ms before scaling
        {"2us", "3s", 0.0f, 100.0f, 2000, 3000000000, ""},
        {"3h", "1ms", 0.0f, 100.0f, 0, 1000000, units},
        {"5us", "1e19ns", 0.0f, 100.0f, 5000, 1000000,
         "PerfLogger error: 1e+19ns is too big for a measure duration.\n"},
        {"0s", "9300000000s", 0.0f, 100.0f, 0, 1000000,
         "PerfLogger error: 9.3e+09s is too big for a measure duration.\n"},
        {"", "1ms", 0.0f, 1.0f, 0, 1000000, required},
        {"10%", "", 0.0f, 1.0f, 0, 1000000, required},
    };
    for (const RangeCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.min) + " .. " + c.max);
        PerfLoggerConf conf;
        std::ostringstream messages;
        conf.ApplySettings({{"PERF_HISTO", "mix"}, {"PERF_HISTO_MIN", c.min}, {"PERF_HISTO_MAX", c.max}},
                           messages);
        EXPECT_FLOAT_EQ(c.budgetMin, conf.mBudgetMin);
        EXPECT_FLOAT_EQ(c.budgetMax, conf.mBudgetMax);
        EXPECT_EQ(c.timeMin, conf.mTimeMin);
        EXPECT_EQ(c.timeMax, conf.mTimeMax);
        EXPECT_EQ(c.message, messages.str());
    }
}

TEST_F(PerfSettingsTest, DurationsAreCutThenScaled)
{
    struct DurationCase
    {
        double number;
        const char* unit;
        bool ok;
        int64_t nanoseconds;
    };
    const DurationCase cases[] = {
        {1.5, "ms", true, 1000000}, {2.0, "s", true, 2000000000}, {7.9, "us", true, 7000},
        {5.0, "ns", true, 5},       {1.0, "MS", false, 0},        {1.0, "", false, 0},
        {9.3e9, "s", false, 0},     {1e19, "ns", false, 0},       {9.2e18, "ns", true, 9200000000000000000},
    };
    for (const DurationCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.number) + c.unit);
        int64_t nanoseconds = -1;
        std::ostringstream messages;
        EXPECT_EQ(c.ok, ParseDurationSetting(c.number, c.unit, nanoseconds, messages));
        if (c.ok)
        {
            EXPECT_EQ(c.nanoseconds, nanoseconds);
            EXPECT_EQ("", messages.str());
        }
        else
        {
            EXPECT_EQ(0u, messages.str().rfind("PerfLogger error: ", 0)) << messages.str();
        }
    }
}

TEST_F(PerfSettingsTest, NumbersAreReadAndPrintedInTheCFormInAnyLocale)
{
    const ScopedCommaLocale comma;
    PerfLoggerConf conf;
    std::ostringstream messages;
    messages.imbue(std::locale());
    conf.ApplySettings({{"PERF_HISTO", "mix"}, {"PERF_HISTO_MIN", "12.5%"}, {"PERF_HISTO_MAX", "1500.5%"}},
                       messages);
    EXPECT_FLOAT_EQ(0.125f, conf.mBudgetMin);
    EXPECT_FLOAT_EQ(15.005f, conf.mBudgetMax);
    int64_t nanoseconds = 0;
    EXPECT_TRUE(ParseDurationSetting(2.5, "us", nanoseconds, messages));
    EXPECT_EQ(2000, nanoseconds);
    EXPECT_FALSE(ParseDurationSetting(1.5e19, "ns", nanoseconds, messages));
    EXPECT_EQ("PerfLogger error: 1.5e+19ns is too big for a measure duration.\n", messages.str());
}

TEST_F(PerfSettingsTest, GlyphSetsByName)
{
    const std::pair<const char*, PerfGlyphSet> cases[] = {
        {"", PerfGlyphSet::FillBlock},      {"FillBlock", PerfGlyphSet::FillBlock},
        {"Shaded", PerfGlyphSet::Shaded},   {"Ascii", PerfGlyphSet::Ascii},
        {"ascii", PerfGlyphSet::FillBlock},
    };
    for (const auto& [name, glyphs] : cases)
    {
        SCOPED_TRACE(name);
        PerfLoggerConf conf;
        conf.mGlyphSet = PerfGlyphSet::Shaded;
        std::ostringstream messages;
        conf.ApplySettings({{"PERF_HISTO", "mix"},
                            {"PERF_HISTO_CHARSET", name},
                            {"PERF_HISTO_MIN", "0us"},
                            {"PERF_HISTO_MAX", "1ms"}},
                           messages);
        EXPECT_EQ(glyphs, conf.mGlyphSet);
        const bool known = std::string(name) != "ascii";
        EXPECT_EQ(known ? "" : "PerfLogger error: unknown PERF_HISTO_CHARSET : ascii\n", messages.str());
    }
}

// The bar count indexes a meter's fixed counters and the height divides its scale on the report
// thread: values that would break either are refused, printed and logged, and the default is used.
TEST_F(PerfSettingsTest, BarCountAndHeightOutsideTheirLimitsAreRefused)
{
    struct LimitCase
    {
        const char* key;
        const char* value;
        int32_t bars;
        int32_t height;
        std::string message;
    };
    const std::string barsRule = "PerfLogger error: PERF_HISTO_NB_BARS must lie between 1 and 20, ";
    const std::string heightRule = "PerfLogger error: PERF_HISTO_HEIGHT must be at least 1, ";
    const LimitCase cases[] = {
        {"PERF_HISTO_NB_BARS", "1", 1, 4, ""},
        {"PERF_HISTO_NB_BARS", "20", 20, 4, ""},
        {"PERF_HISTO_NB_BARS", "", 10, 4, ""},
        {"PERF_HISTO_NB_BARS", "21", 10, 4, barsRule + "21 refused, 10 used."},
        {"PERF_HISTO_NB_BARS", "0", 10, 4, barsRule + "0 refused, 10 used."},
        {"PERF_HISTO_NB_BARS", "-3", 10, 4, barsRule + "-3 refused, 10 used."},
        {"PERF_HISTO_NB_BARS", "many", 10, 4, barsRule + "many refused, 10 used."},
        {"PERF_HISTO_NB_BARS", "99999999999", 10, 4, barsRule + "99999999999 refused, 10 used."},
        {"PERF_HISTO_HEIGHT", "1", 10, 1, ""},
        {"PERF_HISTO_HEIGHT", "12", 10, 12, ""},
        {"PERF_HISTO_HEIGHT", "0", 10, 4, heightRule + "0 refused, 4 used."},
        {"PERF_HISTO_HEIGHT", "-2", 10, 4, heightRule + "-2 refused, 4 used."},
    };
    for (const LimitCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        SingletonLogCapture log("LogInRelease 1\nperf warning\n");
        PerfLoggerConf conf;
        std::ostringstream messages;
        conf.ApplySettings(
            {{"PERF_HISTO", "mix"}, {c.key, c.value}, {"PERF_HISTO_MIN", "0us"}, {"PERF_HISTO_MAX", "1ms"}},
            messages);
        EXPECT_EQ(c.bars, conf.mBarCount);
        EXPECT_EQ(c.height, conf.mHeight);
        EXPECT_EQ(c.message.empty() ? "" : c.message + "\n", messages.str());
        EXPECT_EQ(c.message.empty() ? 0 : 1, log.Count("perf", "warning", c.message));
    }
}

TEST_F(PerfSettingsTest, LoggerReadsTheProductsLogConfAndTheEnvironmentOverridesIt)
{
    WriteLogConf("LogInRelease 1\n"
                 "PERF_LOGGER 1\n"
                 "PERF_LOGGER_COLOR 0\n"
                 "PERF_HISTO \"mix\"\n"
                 "PERF_HISTO_MIN 10%\n"
                 "PERF_HISTO_MAX 150%\n"
                 "PERF_HISTO_NB_BARS 25\n"
                 "PERF_HISTO_CHARSET Shaded\n");
    std::ostringstream console;
    std::streambuf* const saved = std::cout.rdbuf(console.rdbuf());
    {
        const CRefCountedSingleton<PerfLogger>::Ref logger;
        EXPECT_TRUE(logger->mEnabled);
        EXPECT_FALSE(logger->mColors);
        EXPECT_EQ("mix", logger->mHistogramName);
        EXPECT_FLOAT_EQ(0.1f, logger->mBudgetMin);
        EXPECT_FLOAT_EQ(1.5f, logger->mBudgetMax);
        EXPECT_EQ(10, logger->mBarCount);
        EXPECT_EQ(PerfGlyphSet::Shaded, logger->mGlyphSet);
    }
    {
        const ScopedEnv off("PERF_LOGGER", "0");
        const ScopedEnv bars("PERF_HISTO_NB_BARS", "5");
        const CRefCountedSingleton<PerfLogger>::Ref logger; // a new logger reads the settings again
        EXPECT_FALSE(logger->mEnabled);
        EXPECT_EQ(5, logger->mBarCount);
        EXPECT_EQ("mix", logger->mHistogramName);
    }
    std::cout.rdbuf(saved);
    EXPECT_EQ("PerfLogger error: PERF_HISTO_NB_BARS must lie between 1 and 20, 25 refused, 10 used.\n",
              console.str());
}

TEST_F(PerfSettingsTest, NoConfigurationAnywhereLeavesTheInitialValues)
{
    const CRefCountedSingleton<PerfLogger>::Ref logger;
    EXPECT_FALSE(logger->mEnabled);
    EXPECT_TRUE(logger->mColors);
    EXPECT_EQ("", logger->mHistogramName);
    EXPECT_EQ(10, logger->mBarCount);
    EXPECT_EQ(4, logger->mHeight);
}

} // namespace
