// The audio thread may log freely while the log is silent: a message that
// does not pass must not allocate. This program counts the allocations of the
// calling thread (CountingAllocator.h).

#include "error/Assert.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "basictools/tests/CountingAllocator.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace Quenmar;
using AllocationCounter = Testing::ThreadAllocationCounter;

TEST(LogRealtimeTest, SilentLogAllocatesNothing)
{
    CLog& log = CLog::GetInstance(); // created before the measure, as at library start
    const std::string name = "Osc 1";
    const float value = 0.25f;
    long count = -1;
    {
        AllocationCounter counter;
        for (int i = 0; i < 100; ++i)
        {
            log.Log("dsp", LogLevel::Error, "Voice ", i, " param ", name, " = ", value);
            QUENMAR_LOG_LOCATED("process", LogLevel::Assert, "state ", i);
            QUENMAR_CHECK(i < 0, "process");
            QUENMAR_ASSERT_NOTHROW(i < 0);
            (void)log.IsEnabled("internal", LogLevel::Assert);
        }
        count = counter.Count();
    }
    EXPECT_EQ(0, count);
}

TEST(LogRealtimeTest, CounterSeesAllocations)
{
    long count = 0;
    {
        AllocationCounter counter;
        std::string text(100, 'x');
        count = counter.Count();
    }
    EXPECT_EQ(1, count);
}

} // namespace
