// The shared function tables: contents and lookup rules.

#include "tables/FunctionTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Quenmar::Processor::Test
{
namespace
{

class FunctionTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { mTables.Build(); }
    FunctionTables mTables;
};

TEST_F(FunctionTablesTest, SineWithGuardPointAndTangent)
{
    const float* sine = mTables.Sine();
    EXPECT_EQ(sine[0], 0.0f);
    EXPECT_EQ(sine[8192], sine[0]);
    EXPECT_NEAR(sine[2048], 1.0f, 1e-7f);
    EXPECT_NEAR(sine[6144], -1.0f, 1e-7f);
    for (const int i : {1, 100, 3000, 8191})
        EXPECT_EQ(sine[i], static_cast<float>(std::sin(static_cast<double>(6.2831855f) * i / 8192))) << i;
    const float* tangent = mTables.Tangent();
    EXPECT_EQ(tangent[0], 0.0f);
    EXPECT_NEAR(tangent[4096], 1.0f, 1e-6f);
    EXPECT_EQ(tangent[8191], static_cast<float>(std::tan(static_cast<double>(1.5707964f) * 8191 / 8192)));
    // Interpolation, and the guard point serves the last interval.
    EXPECT_FLOAT_EQ(mTables.SineLookup(100.5f), 0.5f * (sine[100] + sine[101]));
    EXPECT_FLOAT_EQ(mTables.SineLookup(8191.5f), 0.5f * sine[8191]);
}

TEST_F(FunctionTablesTest, ExponentTablesAndLookup)
{
    struct Case
    {
        const ExponentTable& mTable;
        double mBase;
    };
    const Case cases[] = {
        {mTables.Pow10(), 10.0}, {mTables.Pow16(), 16.0}, {mTables.Pow512(), 512.0}, {mTables.Pow8(), 8.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mBase);
        for (const int i : {0, 1, 4095, 4096, 6000, 8191})
            EXPECT_EQ(c.mTable.mData[i], static_cast<float>(std::pow(c.mBase, -3.0 + 6.0 * i / 8192))) << i;
        EXPECT_EQ(c.mTable.Lookup(0.0f), 1.0f);
        EXPECT_EQ(c.mTable.Lookup(3.0f), c.mTable.mData[8191]);
        EXPECT_EQ(c.mTable.Lookup(50.0f), c.mTable.mData[8191]);
        EXPECT_EQ(c.mTable.Lookup(-3.0f), c.mTable.mData[0]);
        EXPECT_EQ(c.mTable.Lookup(-50.0f), c.mTable.mData[0]);
        EXPECT_EQ(c.mTable.Lookup(std::numeric_limits<float>::quiet_NaN()), c.mTable.mData[0]);
        EXPECT_NEAR(c.mTable.Lookup(1.0f), c.mBase, c.mBase * 1e-5);
        EXPECT_NEAR(c.mTable.Lookup(0.3f), std::pow(c.mBase, 0.3), std::pow(c.mBase, 0.3) * 1e-5);
    }
    EXPECT_NEAR(mTables.Pow16().Lookup(3.0f), 4087.7f, 0.05f);
    EXPECT_FLOAT_EQ(mTables.Pow16().Lookup(-3.0f), 1.0f / 4096.0f);
    EXPECT_EQ(ExponentTable::kScale, 1365.3334f);
    EXPECT_EQ(ExponentTable::kOffset, 4096.0f);
}

} // namespace
} // namespace Quenmar::Processor::Test
