// Mappings run on the audio thread: mapping a value or a block must never allocate.
#include "math/mapping/PotardMappingUtils.h"
#include "math/mapping/RangedPotardMapping.h"
#include "math/mapping/TablePotardMapping.h"
#include "basictools/tests/CountingAllocator.h"

#include <gtest/gtest.h>

using namespace Quenmar::MappingTools;
using Quenmar::Testing::AllocationCount;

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

    const long before = AllocationCount();
    float sink = 0.0f;
    for (const RangedPotardMapping& r : ranged)
    {
        sink += r.NormalizedToValue(0.3f) + r.ValueToNormalized(0.6f);
        r.GetActiveMapping().MapBlock(block, 7);
    }
    table.MapBlock(block, 7);
    sink += table.Map(0.5f) + table.Unmap(3.0f);
    EXPECT_EQ(before, AllocationCount());
    volatile float keep = sink;
    (void)keep;
}

} // namespace
