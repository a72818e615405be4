#include "timing/CTiming.h"
#include "timing/ScopedTimer.h"
#include "debug/PerformanceManagerImpl.h"
#include "SingletonLogCapture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Quenmar;
using Quenmar::JuceQuenmarLib::Performance::PerformanceManagerImpl;
using Quenmar::JuceQuenmarLib::Performance::ScopedTimer;
using Quenmar::Testing::SingletonLogCapture;

std::int64_t gNanoseconds = 0;
std::int64_t FakeMonotonic()
{
    return gNanoseconds;
}

class TimingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gNanoseconds = 5'000'000'000;
        CTiming::SetClock(&FakeMonotonic);
    }
    void TearDown() override { CTiming::SetClock(nullptr); }
};

TEST_F(TimingTest, ElapsedIsTruncatedAndFrozenByTheFirstQuery)
{
    SingletonLogCapture capture("LogInRelease 1\ntiming info\n");
    {
        CTiming watch("Load", LogLevel::Info, "timing");
        gNanoseconds += 999'999;
        EXPECT_EQ(0, watch.GetElapsed());
        gNanoseconds += 50'000'000;
        EXPECT_EQ(0, watch.GetElapsed());
    }
    {
        CTiming watch("Build GUI", LogLevel::Info, "timing");
        gNanoseconds += 42'500'000;
    }
    {
        CTiming quiet("Hidden", LogLevel::Debug, "timing");
    }
    EXPECT_EQ((std::vector<std::string>{"Load : 0 ms", "Build GUI : 42 ms"}), capture.Messages());
}

TEST_F(TimingTest, ScopedTimerReportsTheHalfwayValueToLogAndManager)
{
    SingletonLogCapture capture("LogInRelease 1\ntiming info\n");
    PerformanceManagerImpl manager;
    {
        ScopedTimer timer("Preset load", &manager);
        gNanoseconds += 12'000'000;
        EXPECT_EQ(12, timer.GetElapsed());
        gNanoseconds += 30'000'000;
    }
    {
        ScopedTimer alone("No manager", nullptr);
        gNanoseconds += 3'000'000;
    }
    EXPECT_EQ((std::vector<std::string>{"Preset load : 12 ms", "No manager : 3 ms"}), capture.Messages());
    const auto entry = manager.FindValue("Preset load");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(12.0f, entry->mValue);
    EXPECT_EQ('m', entry->mUnit[0]);
    EXPECT_EQ('s', entry->mUnit[1]);
    EXPECT_EQ(1, entry->mCount);
}

TEST_F(TimingTest, SilentLogStillFeedsTheManager)
{
    CLog::Destroy();
    PerformanceManagerImpl manager;
    {
        ScopedTimer timer("Engine", &manager);
        gNanoseconds += 7'000'000;
    }
    ASSERT_TRUE(manager.FindValue("Engine").has_value());
    EXPECT_EQ(7.0f, manager.FindValue("Engine")->mValue);
    EXPECT_EQ(-1, CLog::GetInstance().GetCategoryLevel("timing"));
}

TEST(PerformanceManagerTest, KeepsTwoUnitCharactersAndSaturatesTheCount)
{
    PerformanceManagerImpl manager;
    manager.ReportValue("boot", "seconds", 1.5f);
    auto entry = manager.FindValue("boot");
    ASSERT_TRUE(entry);
    EXPECT_EQ('s', entry->mUnit[0]);
    EXPECT_EQ('e', entry->mUnit[1]);
    manager.ReportValue("boot", "s", 2.0f);
    entry = manager.FindValue("boot");
    EXPECT_EQ('\0', entry->mUnit[1]);
    EXPECT_EQ(2.0f, entry->mValue);
    for (int i = 0; i < 70000; ++i)
    {
        manager.ReportValue("many", "ms", 1.0f);
    }
    EXPECT_EQ(65535, manager.FindValue("many")->mCount);
    EXPECT_FALSE(manager.FindValue("absent"));
}

} // namespace
