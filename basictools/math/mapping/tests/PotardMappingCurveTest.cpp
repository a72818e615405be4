#include "math/mapping/PotardMappingUtils.h"
#include "math/mapping/TablePotardMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

using namespace Quenmar::MappingTools;

namespace
{

struct CurveCase
{
    const char* mTag;
    float mAtZero;
    float mAtOne;
};

// Every curve with parameters in range, and the values its two ends must give.
const CurveCase kCurves[] = {
    {"linear", 0.0f, 1.0f},
    {"reverse", 1.0f, 0.0f},
    {"X(2)", 0.0f, 1.0f},
    {"X(0.4)", 0.0f, 1.0f},
    {"InvX(3)", 0.0f, 1.0f},
    {"Exp(3)", 0.0f, 1.0f},
    {"Exp(-2)", 0.0f, 1.0f},
    {"PotA", 0.0f, 1.0f},
    {"BipolarExp(4)", 0.0f, 1.0f},
    {"BipolarX(3)", 0.0f, 1.0f},
    {"BipolarVariableCenterInvPow(2,0.3)", 0.0f, 1.0f},
    {"EnveloppeTime", 0.0f, 1.0f},
    {"MixerTime", 0.0f, 1.0f},
    {"PiecewiseLinear(0.5)", 0.0f, 1.0f},
    {"Inverse(20,20000)", 1.0f, 0.0f},
    {"Harmonic(8)", 0.125f, 8.0f},
    {"StToFreq(440,25)", 440.0f, 1760.0f},
};

std::ostream& operator<<(std::ostream& stream, const CurveCase& c)
{
    return stream << c.mTag;
}

class CurveTest : public ::testing::TestWithParam<CurveCase>
{
};

TEST_P(CurveTest, EndsMapOntoTheCurveEnds)
{
    const PotardMappingVariant variant = MakePotardMappingByName(GetParam().mTag);
    const IPotardMapping& mapping = variant.Get();
    EXPECT_NEAR(GetParam().mAtZero, mapping.Map(0.0f), 1e-5f * std::max(1.0f, std::fabs(GetParam().mAtZero)));
    EXPECT_NEAR(GetParam().mAtOne, mapping.Map(1.0f), 1e-5f * std::max(1.0f, std::fabs(GetParam().mAtOne)));
}

TEST_P(CurveTest, UnmapInvertsMapOverAGrid)
{
    const PotardMappingVariant variant = MakePotardMappingByName(GetParam().mTag);
    const IPotardMapping& mapping = variant.Get();
    for (int i = 0; i <= 200; ++i)
    {
        const float x = static_cast<float>(i) / 200.0f;
        EXPECT_NEAR(x, mapping.Unmap(mapping.Map(x)), 1e-3f) << GetParam().mTag << " at " << x;
    }
}

TEST_P(CurveTest, BlockFormAgreesWithMapForEveryValueAndEveryLength)
{
    const PotardMappingVariant variant = MakePotardMappingByName(GetParam().mTag);
    const IPotardMapping& mapping = variant.Get();
    // Lengths 0 to 11 cover every count mod 4 left after the groups of four.
    for (uint32_t count = 0; count <= 11; ++count)
    {
        std::vector<float> block(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            block[i] = count < 2 ? 0.37f : static_cast<float>(i) / static_cast<float>(count - 1);
        }
        const std::vector<float> positions = block;
        mapping.MapBlock(block.data(), count);
        for (uint32_t i = 0; i < count; ++i)
        {
            const float expected = mapping.Map(positions[i]);
            EXPECT_NEAR(expected, block[i], 2e-6f * std::max(1.0f, std::fabs(expected)))
                << GetParam().mTag << " count " << count << " index " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllCurves, CurveTest, ::testing::ValuesIn(kCurves));

TEST(CurveValuesTest, EnvelopeTimeFollowsItsTable)
{
    const EnveloppeTimeMapping m;
    EXPECT_FLOAT_EQ(0.037835404f, m.Map(0.5f));
    EXPECT_FLOAT_EQ((0.037835404f + 0.049538624f) / 2.0f, m.Map(0.525f));
    EXPECT_FLOAT_EQ(0.5f, m.Unmap(0.037835404f));
    EXPECT_EQ(0.0f, m.Map(-0.1f));
    EXPECT_EQ(0.0f, m.Map(NAN));
    EXPECT_EQ(1.0f, m.Map(1.5f));
}

TEST(CurveValuesTest, MixerTimeFollowsItsTable)
{
    const MixerTimeMapping m;
    EXPECT_NEAR(0.0014065391f, m.Map(1.0f / 9.0f), 1e-7f);
    EXPECT_FLOAT_EQ(8.0f / 9.0f, m.Unmap(0.55262184f));
    EXPECT_EQ(1.0f, m.Unmap(2.0f));
    EXPECT_EQ(0.0f, m.Unmap(-1.0f));
}

TEST(CurveValuesTest, VuMeterScalePiecesJoin)
{
    const VuMeterMapping m;
    const std::pair<float, float> points[] = {{0.0f, 0.0f},         {1.0f / 3.0f, 0.5f},   {0.5f, 0.7f},
                                              {2.0f / 3.0f, 0.85f}, {5.0f / 6.0f, 0.925f}, {1.0f, 0.95f},
                                              {1.2f, 1.0f}};
    for (const auto& [level, position] : points)
    {
        EXPECT_NEAR(position, m.Unmap(level), 1e-5f) << level;
    }
    EXPECT_EQ(0.0f, m.Map(0.999f));
    EXPECT_EQ(1.0f, m.Map(1.0f));
}

TEST(CurveValuesTest, HarmonicRatios)
{
    const HarmonicMapping m(8.0f);
    EXPECT_FLOAT_EQ(0.125f, m.Map(0.0f));
    EXPECT_EQ(1.0f, m.Map(0.5f));
    EXPECT_FLOAT_EQ(8.0f, m.Map(1.0f));
    EXPECT_EQ(0.5f, m.Unmap(1.0f));
    EXPECT_FLOAT_EQ(0.5f + 3.0f / 14.0f, m.Unmap(4.0f));
    EXPECT_TRUE(m.IsAbsoluteOutput());
}

TEST(CurveValuesTest, PiecewiseLinearClampsItsInverse)
{
    const PiecewiseLinearPotardMapping m(0.5f);
    EXPECT_FLOAT_EQ(0.5f, m.Map(0.75f));
    EXPECT_FLOAT_EQ(0.25f, m.Map(0.375f));
    EXPECT_EQ(1.0f, m.Unmap(2.0f));
    EXPECT_EQ(0.0f, m.Unmap(-1.0f));
}

TEST(CurveValuesTest, BipolarCurvesAreSymmetricAboutTheMiddle)
{
    for (const char* tag : {"BipolarExp(4)", "BipolarX(3)"})
    {
        const PotardMappingVariant variant = MakePotardMappingByName(tag);
        const IPotardMapping& m = variant.Get();
        EXPECT_NEAR(0.5f, m.Map(0.5f), 1e-6f) << tag;
        for (float x : {0.1f, 0.2f, 0.35f})
        {
            EXPECT_NEAR(1.0f - m.Map(x), m.Map(1.0f - x), 1e-5f) << tag << " " << x;
        }
    }
    const PotardMappingVariant centred = MakePotardMappingByName("BipolarVariableCenterInvPow(2,0.3)");
    EXPECT_NEAR(0.3f, centred.Get().Map(0.3f), 1e-6f);
}

TEST(CurveValuesTest, ShapeParametersAreReported)
{
    struct Shape
    {
        const char* mTag;
        float mOrder;
        float mCenter;
    };
    const Shape shapes[] = {{"Exp", 1.0f, 0.0f},
                            {"X(2)", 2.0f, 0.0f},
                            {"BipolarVariableCenterInvPow(2,0.3)", 2.0f, 0.3f},
                            {"Inverse(20,20000)", 20.0f, 20000.0f},
                            {"StToFreq(440,25)", 440.0f, 25.0f},
                            {"PotA(7)", 4.429489f, 0.0f},
                            {"Harmonic(8)", 8.0f, 0.0f},
                            {"EnveloppeTime(1,2)", 0.0f, 0.0f}};
    for (const Shape& s : shapes)
    {
        const PotardMappingVariant variant = MakePotardMappingByName(s.mTag);
        const IPotardMapping& m = variant.Get();
        EXPECT_FLOAT_EQ(s.mOrder, m.GetOrder()) << s.mTag;
        EXPECT_FLOAT_EQ(s.mCenter, m.GetCenter()) << s.mTag;
    }
    const PotardMappingVariant potA = MakePotardMappingByName("PotA");
    ASSERT_NE(nullptr, potA.GetIf<ExponentialPotardMapping>());
    EXPECT_FLOAT_EQ(0.012064393f, potA.GetIf<ExponentialPotardMapping>()->GetScale());
    EXPECT_NE(nullptr, MakePotardMappingByName("EnveloppeTime(1,2)").GetIf<EnveloppeTimeMapping>());
}

TEST(StepFunctionTest, IndexAndNormalizedConversions)
{
    EXPECT_EQ(3, NormalizedToIndex(1.0f, 4));
    EXPECT_EQ(3, NormalizedToIndex(0.999f, 4));
    EXPECT_EQ(0, NormalizedToIndex(0.5f, 0));
    EXPECT_EQ(0, NormalizedToIndex(-0.2f, 4));
    EXPECT_EQ(0, NormalizedToIndex(NAN, 4));
    EXPECT_EQ(3, NormalizedToIndex(1e30f, 4));
    EXPECT_EQ(1, NormalizedToIndex(0.26f, 4));
    EXPECT_FLOAT_EQ(0.5f, IndexToNormalized(2, 5));
    EXPECT_EQ(0.0f, IndexToNormalized(3, 1));
}

TEST(TableMappingTest, InterpolatesAndInvertsItsTable)
{
    const TablePotardMapping table({1.0f, 2.0f, 4.0f, 8.0f});
    EXPECT_FLOAT_EQ(1.0f, table.Map(0.0f));
    EXPECT_FLOAT_EQ(3.0f, table.Map(0.5f));
    EXPECT_FLOAT_EQ(8.0f, table.Map(1.0f));
    EXPECT_FLOAT_EQ(0.0f, table.Unmap(1.0f));
    EXPECT_FLOAT_EQ(0.5f, table.Unmap(3.0f));
    EXPECT_FLOAT_EQ(1.0f, table.Unmap(8.0f));
    EXPECT_FLOAT_EQ(0.0f, table.Unmap(0.5f));
    EXPECT_EQ(0.0f, table.Unmap(NAN));
    EXPECT_GT(table.Unmap(9.0f), 1.0f);
    EXPECT_FLOAT_EQ(1.0f, table.Map(-3.0f));
    EXPECT_FLOAT_EQ(8.0f, table.Map(7.0f));
    EXPECT_EQ(1.0f, table.GetFirstValue());
    EXPECT_EQ(8.0f, table.GetLastValue());
    EXPECT_TRUE(table.IsAbsoluteOutput());

    for (int i = 0; i <= 100; ++i)
    {
        const float x = static_cast<float>(i) / 100.0f;
        EXPECT_NEAR(x, table.Unmap(table.Map(x)), 1e-5f) << x;
    }
    std::vector<float> block = {0.0f, 0.1f, 0.5f, 0.7f, 0.9f, 1.0f, 0.25f};
    const std::vector<float> positions = block;
    table.MapBlock(block.data(), static_cast<uint32_t>(block.size()));
    for (size_t i = 0; i < block.size(); ++i)
    {
        EXPECT_EQ(table.Map(positions[i]), block[i]) << i;
    }
}

TEST(TableMappingTest, OneEntryTableGivesItsEntryEverywhere)
{
    const TablePotardMapping table({5.0f});
    for (float x : {0.0f, 0.3f, 1.0f})
    {
        EXPECT_EQ(5.0f, table.Map(x));
    }
}

TEST(TableMappingTest, RefusesEmptyAndNonIncreasingTables)
{
    const std::pair<std::vector<float>, const char*> bad[] = {
        {{}, "TablePotardMapping: empty table."},
        {{1.0f, 1.0f}, "TablePotardMapping: table is not striclty increasing."},
        {{1.0f, 3.0f, 2.0f}, "TablePotardMapping: table is not striclty increasing."},
        {{1.0f, NAN}, "TablePotardMapping: table is not striclty increasing."},
    };
    for (const auto& [entries, message] : bad)
    {
        std::vector<float> copy = entries;
        try
        {
            TablePotardMapping table(std::move(copy));
            ADD_FAILURE() << "accepted " << message;
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_STREQ(message, e.what());
        }
    }
}

} // namespace
