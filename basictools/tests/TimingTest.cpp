#include "timing/CTiming.h"
#include "timing/ScopedTimer.h"
#include "NamedDataPointRecorder.h"
#include "SingletonLogCapture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Quenmar;
using Quenmar::JuceQuenmarLib::Performance::ScopedTimer;
using Quenmar::Testing::NamedDataPointRecorder;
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
    NamedDataPointRecorder manager;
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
    ASSERT_EQ(1u, manager.mPoints.size());
    EXPECT_EQ("Preset load", manager.mPoints[0].mName);
    EXPECT_EQ("ms", manager.mPoints[0].mUnit);
    EXPECT_EQ(12.0f, manager.mPoints[0].mValue);
}

TEST_F(TimingTest, SilentLogStillFeedsTheManager)
{
    CLog::Destroy();
    NamedDataPointRecorder manager;
    {
        ScopedTimer timer("Engine", &manager);
        gNanoseconds += 7'000'000;
    }
    ASSERT_EQ(1u, manager.mPoints.size());
    EXPECT_EQ(7.0f, manager.mPoints[0].mValue);
    EXPECT_EQ(-1, CLog::GetInstance().GetCategoryLevel("timing"));
}

} // namespace
