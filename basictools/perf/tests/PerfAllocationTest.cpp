// Meters are fed on the audio thread: a measure, and a change of a column's budget, never allocate.
#include "PerfTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replaced operators below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace
{
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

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

    const long before = gAllocations.load();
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
    EXPECT_EQ(before, gAllocations.load());

    // The measures did land somewhere.
    logger->SwapBuffers();
    EXPECT_GT(meter->GetStatistics(0, 0).mCount.load(), 0);
}

} // namespace
