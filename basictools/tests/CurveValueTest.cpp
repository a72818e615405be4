// The instrument's curve law between two points.
#include "math/CurveValue.h"

#include <gtest/gtest.h>

#include <cmath>

using Quenmar::ComputeCurveValue;

TEST(CurveValueTest, EndsStepsMirrorsAndRange)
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

TEST(CurveValueTest, FollowsTheExponentialLawFromTheEndItLeansTowards)
{
    // y0 + (y1 - y0) (e^(-b t) - 1) / (e^(-b) - 1) for b < 0 read from (x0, y0),
    // and the same law from (x1, y1) backwards for b > 0, in double precision.
    for (double bend : {-6.0, -0.5, 0.5, 6.0})
        for (double x : {0.1, 0.35, 0.8})
        {
            const double g = -std::fabs(bend);
            const double t = bend < 0 ? x : 1.0 - x;
            const double from = bend < 0 ? 2.0 : 6.0;
            const double to = bend < 0 ? 6.0 : 2.0;
            const double want = from + (to - from) * std::expm1(g * t) / std::expm1(g);
            EXPECT_NEAR(ComputeCurveValue(0, 2, 1, 6, static_cast<float>(x), static_cast<float>(bend)), want,
                        1e-5)
                << bend << " at " << x;
        }
}
