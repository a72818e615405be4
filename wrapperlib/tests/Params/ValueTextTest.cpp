#include "wrapperlib/src/Params/ValueText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quenmar::WrapperLib;

TEST(ValueTextTest, FormatValueAutoPrecision)
{
    struct Case
    {
        float value;
        int decimals;
        const char* text;
    };
    for (const Case& c : {Case{0.12345f, -1, "0.123"}, Case{5.678f, -1, "5.68"}, Case{12.34f, -1, "12.3"},
                          Case{123.4f, -1, "123"}, Case{0.0001f, -1, "0.00"}, Case{-0.0000001f, 3, "0.000"},
                          Case{-2.5f, 0, "-3"}, Case{2.5f, 0, "3"}, Case{-12.34f, -1, "-12.3"},
                          Case{1.0f, 2, "1.00"}, Case{0.0f, -1, "0.00"}, Case{20000.0f, -1, "20000"}})
    {
        EXPECT_EQ(FormatValueAutoPrecision(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    }
}

TEST(ValueTextTest, GetValueTextModes)
{
    struct Case
    {
        int precision;
        int fine;
        float value;
        int mode;
        const char* text;
    };
    for (const Case& c :
         {Case{1, 3, 2.5f, 2, "2.5"}, Case{1, 3, 2.512f, 2, "2.512"}, Case{1, 3, 2.0f, 2, "2.0"},
          Case{0, 2, 2.0f, 2, "2"}, Case{0, 2, 2.25f, 2, "2.25"}, Case{2, 1, 2.25f, 2, "2.25"},
          Case{1, 3, 2.512f, 0, "2.5"}, Case{1, 3, 2.512f, 1, "2.512"}, Case{-1, -1, 5.678f, 0, "5.68"},
          Case{-1, 4, 5.5f, 2, "5.50"}})
    {
        EXPECT_EQ(GetValueText(c.precision, c.fine, c.value, c.mode), c.text)
            << c.precision << "/" << c.fine << " " << c.value << " mode " << c.mode;
    }
}

TEST(ValueTextTest, ComputeCurveValue)
{
    EXPECT_FLOAT_EQ(ComputeCurveValue(1, 2, 1, 6, 0.3f, 3), 4.0f);              // x0 == x1: midpoint
    EXPECT_FLOAT_EQ(ComputeCurveValue(0, 2, 1, 6, 0.5f, 0), 4.0f);              // straight line
    EXPECT_FLOAT_EQ(ComputeCurveValue(0, 2, 1, 6, 0.25f, std::nanf("")), 3.0f); // NaN bend: straight
    EXPECT_FLOAT_EQ(ComputeCurveValue(0, 2, 1, 6, 0.9f, 5000), 2.0f);           // step to y0
    EXPECT_FLOAT_EQ(ComputeCurveValue(0, 2, 1, 6, 0.1f, -1000), 6.0f);          // step to y1
    EXPECT_FLOAT_EQ(ComputeCurveValue(std::nanf(""), 2, 1, 6, 0.1f, 1), 4.0f);  // NaN x0: midpoint

    // Ends are reached, a negative bend rises early, a positive one late, and
    // opposite bends mirror each other.
    for (float bend : {-8.0f, -1.0f, 1.0f, 8.0f})
    {
        EXPECT_NEAR(ComputeCurveValue(0, 0, 1, 1, 0, bend), 0.0f, 1e-6f) << bend;
        EXPECT_NEAR(ComputeCurveValue(0, 0, 1, 1, 1, bend), 1.0f, 1e-6f) << bend;
    }
    EXPECT_GT(ComputeCurveValue(0, 0, 1, 1, 0.5f, -5), 0.5f);
    EXPECT_LT(ComputeCurveValue(0, 0, 1, 1, 0.5f, 5), 0.5f);
    EXPECT_NEAR(ComputeCurveValue(0, 0, 1, 1, 0.3f, -4), 1.0f - ComputeCurveValue(0, 0, 1, 1, 0.7f, 4),
                1e-6f);

    // Never outside the range between y0 and y1, even for x outside x0..x1.
    for (float x : {-3.0f, -0.5f, 0.2f, 1.5f, 10.0f})
        for (float bend : {-50.0f, -2.0f, 0.0f, 2.0f, 50.0f})
        {
            const float y = ComputeCurveValue(0, 10, 1, 20, x, bend);
            if (bend != 0.0f)
            {
                EXPECT_GE(y, 10.0f) << x << " " << bend;
                EXPECT_LE(y, 20.0f) << x << " " << bend;
            }
        }
}
