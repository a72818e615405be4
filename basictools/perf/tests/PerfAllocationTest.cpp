// Meters are fed on the audio thread: a measure, and a change of a column's budget, never allocate.
#include "PerfTestSupport.h"

#include "basictools/tests/CountingAllocator.h"

#include <gtest/gtest.h>

using namespace Quenmar;
using namespace Quenmar::Testing;

namespace
{

class PerfAllocationTest : public PerfLoggerTestBase
{
};

TEST_F(PerfAllocationTest, MeasuresAndBudgetChangesAllocateNothing)
{
    const ScopedEnv on("PERF_LOGGER", "1");
    const ScopedEnv histogram("PERF_HISTO", "voices");
    const ScopedEnv low("PERF_HISTO_MIN", "10%");
    const ScopedEnv high("PERF_HISTO_MAX", "90%");
    const CRefCountedSingleton<PerfLogger>::Ref logger;
    logger->SetReportPeriod(0); // no report thread allocating meanwhile
    std::unique_ptr<PerfMeter> meter = logger->CreateMeter({"input", "voices", "effects"});
    ASSERT_TRUE(meter->IsEnabled());

    const long before = AllocationCount();
    for (int64_t i = 0; i < 10000; ++i)
    {
        const uint32_t column = static_cast<uint32_t>(i % 3);
        if (i % 100 == 0)
        {
            meter->SetBudget(1, (i / 100) % 2 == 0 ? 20000 : 0);
        }
        meter->AddMeasure(column, (i * 7919) % 40000); // below, inside and above the histogram's range
    }
    meter->AddMeasure(7, 1000); // an unknown column is ignored
    EXPECT_EQ(before, AllocationCount());

    // The measures did land somewhere.
    logger->SwapBuffers();
    EXPECT_GT(meter->GetStatistics(0, 0).mCount.load(), 0);
}

} // namespace
