#include "math/mapping/PotardMappingUtils.h"

#include "error/CException.h"
#include "basictools/tests/ExceptionTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quenmar::MappingTools;

namespace
{

using Quenmar::Testing::MessageOf;

const std::string kExpected =
    " - Expected: Type(Order,Center), where order is a float and type can be X,InvX,Exp,BipolarExp,BipolarX";

TEST(MappingFactoryTest, EveryTagNameGivesItsMapping)
{
    struct TagCase
    {
        const char* mTag;
        size_t mIndex; // position in PotardMappingVariant::Storage
    };
    const TagCase tags[] = {
        {"linear", 0},
        {"reverse", 1},
        {"X(2)", 2},
        {"InvX(2)", 3},
        {"Exp(3)", 4},
        {"PotA", 4},
        {"BipolarExp(3)", 5},
        {"BipolarX(2)", 6},
        {"BipolarVariableCenterInvPow(2,0.3)", 7},
        {"EnveloppeTime", 8},
        {"MixerTime", 9},
        {"VuMeter", 10},
        {"Harmonic(8)", 11},
        {"PiecewiseLinear(0.5)", 12},
        {"Inverse(20,20000)", 13},
        {"StToFreq(440,25)", 14},
    };
    for (const TagCase& c : tags)
    {
        EXPECT_EQ(c.mIndex, MakePotardMappingByName(c.mTag).GetIndex()) << c.mTag;
    }
}

TEST(MappingFactoryTest, EveryTypeNumberGivesItsMapping)
{
    const size_t indexOfType[] = {0, 0, 2, 3, 4, 5, 6, 7, 4, 8, 9, 10, 11, 1, 12, 13, 14};
    for (uint32_t type = 0; type <= 16; ++type)
    {
        const float order = type == 15 ? 20.0f : (type == 16 ? 440.0f : 0.5f);
        const float center = type == 15 ? 20000.0f : (type == 16 ? 25.0f : 0.5f);
        EXPECT_EQ(indexOfType[type], MakePotardMapping(type, order, center).GetIndex()) << type;
    }
}

TEST(MappingFactoryTest, TagParametersAreRead)
{
    struct ParameterCase
    {
        const char* mTag;
        float mOrder;
        float mCenter;
    };
    const ParameterCase cases[] = {
        {"Exp", 1.0f, 0.5f},       {"Exp(3)", 3.0f, 0.5f},      {"X( 2.5)", 2.5f, 0.5f},
        {"Exp(3xyz)", 3.0f, 0.5f}, {"A(2,0.3)", 2.0f, 0.3f},    {"Inverse(1,2,3)", 1.0f, 3.0f},
        {"f(+4)", 4.0f, 0.5f},     {"f(-1.5e1)", -15.0f, 0.5f}, {"a(b)(7)", 7.0f, 0.5f},
    };
    for (const ParameterCase& c : cases)
    {
        const auto [order, center] = ParseMappingTagParameters(c.mTag);
        EXPECT_FLOAT_EQ(c.mOrder, order) << c.mTag;
        EXPECT_FLOAT_EQ(c.mCenter, center) << c.mTag;
    }
    EXPECT_EQ("BipolarExp", GetMappingTypeName("BipolarExp(3)"));
    EXPECT_EQ("Exp", GetMappingTypeName("Exp"));
    EXPECT_EQ("a(b)", GetMappingTypeName("a(b)(7)"));
}

TEST(MappingFactoryTest, ExampleTagsGiveTheirCurves)
{
    const PotardMappingVariant square = MakePotardMappingByName("X(2)");
    EXPECT_FLOAT_EQ(0.25f, square.Get().Map(0.5f));
    const PotardMappingVariant semitones = MakePotardMappingByName("StToFreq(440,25)");
    const IPotardMapping& freq = semitones.Get();
    EXPECT_FLOAT_EQ(440.0f, freq.Map(0.0f));
    EXPECT_FLOAT_EQ(1760.0f, freq.Map(1.0f));
    const PotardMappingVariant exp = MakePotardMappingByName("Exp(3)");
    EXPECT_FLOAT_EQ(3.0f, exp.Get().GetOrder());
}

TEST(MappingFactoryTest, RefusedTagsGiveTheirMessages)
{
    struct ErrorCase
    {
        std::string mTag;
        std::string mMessage;
    };
    const ErrorCase cases[] = {
        {"Exp()", "Not well formed mapping tag Exp()" + kExpected},
        {"Exp(", "Not well formed mapping tag Exp(" + kExpected},
        {"Exp(2", "Not well formed mapping tag Exp(2" + kExpected},
        {"Exp(abc)", "Not well formed mapping tag Exp(abc)" + kExpected},
        {"X(2,)", "Not well formed mapping tag X(2,)" + kExpected},
        {"X(1e99)", "Not well formed mapping tag X(1e99)" + kExpected},
        {"exp(2)", "Potard Mapping not found exp(2)"},
        {"Cubic", "Potard Mapping not found Cubic"},
        {"Inverse(-1,1)", "Inverse Mapping range should not cross 0 value"},
        {"Inverse(0,10)", "Inverse Mapping range should not cross 0 value"},
        {"Inverse(5,2)", "Max value must be bigger than min value"},
        {"Inverse(-2,-5)", "Max value must be bigger than min value"},
    };
    for (const ErrorCase& c : cases)
    {
        try
        {
            MakePotardMappingByName(c.mTag);
            ADD_FAILURE() << "accepted " << c.mTag;
        }
        catch (const Quenmar::CException& e)
        {
            EXPECT_EQ(c.mMessage, MessageOf(e)) << c.mTag;
        }
    }
    try
    {
        MakePotardMapping(17, 1.0f, 0.5f);
        ADD_FAILURE() << "accepted type 17";
    }
    catch (const Quenmar::CException& e)
    {
        EXPECT_EQ("Potard Mapping not found.", MessageOf(e));
    }
}

TEST(MappingFactoryTest, DegenerateTagsAreRefusedWithTheirTag)
{
    struct DegenerateCase
    {
        std::string mTag;
        std::string mReason;
    };
    const std::string exponent = "the exponent must be a finite number above 0";
    const std::string steepness =
        "the steepness must be a finite number other than 0 whose exponential fits a float";
    const DegenerateCase cases[] = {
        {"X(0)", exponent},
        {"X(-2)", exponent},
        {"InvX(0)", exponent},
        {"BipolarX(0)", exponent},
        {"X(nan)", exponent},
        {"X(inf)", exponent},
        {"BipolarVariableCenterInvPow(0,0.3)", exponent},
        {"BipolarVariableCenterInvPow(2,0)", "the center must lie strictly between 0 and 1"},
        {"BipolarVariableCenterInvPow(2,1)", "the center must lie strictly between 0 and 1"},
        {"Exp(0)", steepness},
        {"BipolarExp(0)", steepness},
        {"Exp(100)", steepness},
        {"Harmonic(1)", "the largest ratio must be a finite number above 0 other than 1"},
        {"Harmonic(0)", "the largest ratio must be a finite number above 0 other than 1"},
        {"PiecewiseLinear(0)", "the value at 0.75 must lie strictly between 0 and 1"},
        {"PiecewiseLinear(1)", "the value at 0.75 must lie strictly between 0 and 1"},
        {"StToFreq(440,1)", "the step count must be a finite number other than 1"},
        {"StToFreq(0,25)", "the base frequency must be a finite number above 0"},
        {"Inverse(1,inf)", "the range must be finite"},
    };
    for (const DegenerateCase& c : cases)
    {
        try
        {
            MakePotardMappingByName(c.mTag);
            ADD_FAILURE() << "accepted " << c.mTag;
        }
        catch (const Quenmar::CException& e)
        {
            EXPECT_EQ("Not well formed mapping tag " + c.mTag + kExpected + " - " + c.mReason, MessageOf(e));
        }
    }
}

TEST(MappingFactoryTest, DegenerateTypeParametersAreRefused)
{
    const std::pair<uint32_t, float> cases[] = {{2, 0.0f}, {4, 0.0f}, {12, 1.0f}, {14, 1.0f}, {16, 440.0f}};
    for (const auto& [type, order] : cases)
    {
        const float center = type == 16 ? 1.0f : 0.5f;
        try
        {
            MakePotardMapping(type, order, center);
            ADD_FAILURE() << "accepted type " << type;
        }
        catch (const Quenmar::CException& e)
        {
            EXPECT_EQ(0u, MessageOf(e).rfind("Potard Mapping parameters out of range: ", 0)) << e.what();
        }
    }
}

} // namespace
