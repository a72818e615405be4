#include "math/mapping/RangedPotardMapping.h"

#include "math/mapping/PotardMappingUtils.h"
#include "math/mapping/TablePotardMapping.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quenmar::MappingTools;

namespace
{

TEST(RangedMappingTest, LinearRangeWithAndWithoutReverse)
{
    RangedPotardMapping ranged(20.0f, 20000.0f, kMappingLinear, 1.0f);
    EXPECT_FLOAT_EQ(10010.0f, ranged.NormalizedToValue(0.5f));
    EXPECT_EQ(1.0f, ranged.ValueToNormalized(30000.0f));
    EXPECT_EQ(0.0f, ranged.ValueToNormalized(10.0f));
    EXPECT_EQ(20.0f, ranged.NormalizedToValue(NAN));
    EXPECT_EQ(20000.0f, ranged.NormalizedToValue(3.0f));

    ranged.SetReverse(true);
    EXPECT_FLOAT_EQ(15005.0f, ranged.NormalizedToValue(0.25f));
    EXPECT_EQ(0.0f, ranged.ValueToNormalized(20000.0f));
}

TEST(RangedMappingTest, DefaultTypeForcesTheUnitRange)
{
    const RangedPotardMapping ranged(5.0f, 9.0f, kMappingLinearDefault, 2.0f);
    EXPECT_EQ(0.0f, ranged.GetMinimum());
    EXPECT_EQ(1.0f, ranged.GetMaximum());
    EXPECT_EQ(-1, ranged.GetPrecision());
    EXPECT_EQ(-1, ranged.GetFineTunePrecision());
    EXPECT_FALSE(ranged.IsReverse());
}

TEST(RangedMappingTest, EmptyRangeGivesItsValueAndTheStartPosition)
{
    const RangedPotardMapping ranged(7.0f, 7.0f, kMappingLinear, 1.0f);
    for (float x : {0.0f, 0.4f, 1.0f})
    {
        EXPECT_EQ(7.0f, ranged.NormalizedToValue(x));
    }
    for (float v : {-3.0f, 7.0f, 100.0f})
    {
        EXPECT_EQ(0.0f, ranged.ValueToNormalized(v));
    }
}

TEST(RangedMappingTest, FallingRangeAndCurvedMappingRoundTrip)
{
    const RangedPotardMapping ranged(100.0f, -100.0f, kMappingPolynomial, 3.0f);
    for (int i = 0; i <= 20; ++i)
    {
        const float x = static_cast<float>(i) / 20.0f;
        EXPECT_NEAR(x, ranged.ValueToNormalized(ranged.NormalizedToValue(x)), 1e-4f) << x;
    }
    EXPECT_EQ(1.0f, ranged.ValueToNormalized(-500.0f));
}

TEST(RangedMappingTest, AbsoluteMappingsIgnoreTheRange)
{
    RangedPotardMapping ranged(0.0f, 1.0f, kMappingSemiToneToFreq, 440.0f);
    ranged.SetMapping(MakePotardMapping(kMappingSemiToneToFreq, 440.0f, 25.0f));
    EXPECT_TRUE(ranged.IsAbsolute());
    EXPECT_FLOAT_EQ(1760.0f, ranged.NormalizedToValue(1.0f));
    EXPECT_FLOAT_EQ(0.5f, ranged.ValueToNormalized(880.0f));

    const TablePotardMapping table({1.0f, 2.0f, 4.0f, 8.0f});
    ranged.SetMapping(PotardMappingVariant(table));
    EXPECT_EQ(&table, &ranged.GetActiveMapping());
    EXPECT_FLOAT_EQ(3.0f, ranged.NormalizedToValue(0.5f));
    EXPECT_EQ(1.0f, ranged.ValueToNormalized(9.0f));
}

TEST(RangedMappingTest, CopiesPointIntoTheirOwnVariant)
{
    RangedPotardMapping source(0.0f, 10.0f, kMappingExponential, 3.0f);
    source.SetPrecisions(2, 4);
    source.SetReverse(true);
    RangedPotardMapping copy(source);
    EXPECT_NE(&source.GetActiveMapping(), &copy.GetActiveMapping());
    EXPECT_EQ(&copy.GetMapping().Get(), &copy.GetActiveMapping());
    EXPECT_EQ(2, copy.GetPrecision());
    EXPECT_EQ(4, copy.GetFineTunePrecision());
    EXPECT_TRUE(copy.IsReverse());
    EXPECT_EQ(source.NormalizedToValue(0.3f), copy.NormalizedToValue(0.3f));

    RangedPotardMapping assigned;
    assigned = source;
    EXPECT_EQ(&assigned.GetMapping().Get(), &assigned.GetActiveMapping());
    EXPECT_EQ(source.NormalizedToValue(0.3f), assigned.NormalizedToValue(0.3f));
}

TEST(RangedMappingTest, MovingLeavesTheSourceLinearWithItsRange)
{
    RangedPotardMapping source(0.0f, 10.0f, kMappingExponential, 3.0f);
    const float curved = source.NormalizedToValue(0.5f);
    RangedPotardMapping target(std::move(source));
    EXPECT_EQ(curved, target.NormalizedToValue(0.5f));
    EXPECT_EQ(0u, source.GetMapping().GetIndex());
    EXPECT_EQ(10.0f, source.GetMaximum());
    EXPECT_FLOAT_EQ(5.0f, source.NormalizedToValue(0.5f));

    RangedPotardMapping other(0.0f, 2.0f, kMappingPolynomial, 2.0f);
    other = std::move(target);
    EXPECT_EQ(curved, other.NormalizedToValue(0.5f));
    EXPECT_EQ(0u, target.GetMapping().GetIndex());
    EXPECT_EQ(&target.GetMapping().Get(), &target.GetActiveMapping());

    RangedPotardMapping& self = other;
    other = std::move(self);
    EXPECT_EQ(curved, other.NormalizedToValue(0.5f));
}

} // namespace
