// Mappings run on the audio thread: mapping a value or a block must never allocate.
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "basictools/math/mapping/RangedPotardMapping.h"
#include "basictools/math/mapping/TablePotardMapping.h"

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

using namespace Quenmar::MappingTools;

namespace
{

TEST(MappingAllocationTest, MappingValuesAndBlocksAllocatesNothing)
{
    const char* tags[] = {"linear",
                          "reverse",
                          "X(2)",
                          "InvX(3)",
                          "Exp(3)",
                          "BipolarExp(4)",
                          "BipolarX(3)",
                          "BipolarVariableCenterInvPow(2,0.3)",
                          "EnveloppeTime",
                          "MixerTime",
                          "VuMeter",
                          "Harmonic(8)",
                          "PiecewiseLinear(0.5)",
                          "Inverse(20,20000)",
                          "StToFreq(440,25)"};
    std::vector<RangedPotardMapping> ranged;
    for (const char* tag : tags)
    {
        RangedPotardMapping r;
        r.SetMapping(MakePotardMappingByName(tag));
        ranged.push_back(r);
    }
    const TablePotardMapping table({1.0f, 2.0f, 4.0f});
    float block[7] = {0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f};

    const long before = gAllocations.load();
    float sink = 0.0f;
    for (const RangedPotardMapping& r : ranged)
    {
        sink += r.NormalizedToValue(0.3f) + r.ValueToNormalized(0.6f);
        r.GetActiveMapping().MapBlock(block, 7);
    }
    table.MapBlock(block, 7);
    sink += table.Map(0.5f) + table.Unmap(3.0f);
    EXPECT_EQ(before, gAllocations.load());
    volatile float keep = sink;
    (void)keep;
}

} // namespace
