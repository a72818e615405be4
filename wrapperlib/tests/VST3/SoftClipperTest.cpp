// The output clipper: its values and that it is continuous in value and slope.
#include "wrapperlib/src/VST3/SoftClipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quenmar::WrapperLib;

TEST(SoftClipper, ValuesAcrossTheThreeRegions)
{
    struct Row
    {
        float in;
        float out;
    };
    const Row rows[] = {
        {0.0f, 0.0f},         {2.0f, 2.0f},          {-2.5f, -2.5f},           {2.5118864f, 2.5118864f},
        {3.0f, 2.9594576f},   {-3.0f, -2.9594576f},  {5.4502573f, 3.9810717f}, {6.0f, 3.9810717f},
        {-6.0f, -3.9810717f}, {1000.0f, 3.9810717f},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(SoftClipper::ClipSample(row.in), row.out, 2e-6f) << row.in;
}

TEST(SoftClipper, KneeMeetsBothStraightPartsWithEqualValueAndSlope)
{
    const float h = 1e-3f;
    for (const float edge : {SoftClipper::kKneeStart, SoftClipper::kKneeEnd})
    {
        const float below = SoftClipper::ClipSample(edge - h);
        const float at = SoftClipper::ClipSample(edge);
        const float above = SoftClipper::ClipSample(edge + h);
        EXPECT_NEAR(below, at, 2.0f * h) << edge;
        EXPECT_NEAR(above, at, 2.0f * h) << edge;
        const float slopeBelow = (at - below) / h;
        const float slopeAbove = (above - at) / h;
        EXPECT_NEAR(slopeBelow, slopeAbove, 5e-3f) << edge;
    }
    // Monotonic through the knee.
    float previous = SoftClipper::ClipSample(2.0f);
    for (float x = 2.0f; x < 6.0f; x += 0.01f)
    {
        const float y = SoftClipper::ClipSample(x);
        ASSERT_GE(y, previous - 1e-6f) << x;
        previous = y;
    }
}

TEST(SoftClipper, ClipsABlockInPlace)
{
    float samples[] = {0.5f, 3.0f, -10.0f};
    SoftClipper::ClipBlock(samples, 3);
    EXPECT_FLOAT_EQ(samples[0], 0.5f);
    EXPECT_NEAR(samples[1], 2.9594576f, 2e-6f);
    EXPECT_FLOAT_EQ(samples[2], -SoftClipper::kCeiling);
    SoftClipper::ClipBlock(nullptr, 3);
}

TEST(SoftClipper, NotANumberIsSilenceAndInfinitiesAreHeldAtTheCeiling)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    float samples[] = {nan, -nan, inf, -inf, std::numeric_limits<float>::max(), 1.0f};
    SoftClipper::ClipBlock(samples, 6);
    EXPECT_EQ(samples[0], 0.0f);
    EXPECT_EQ(samples[1], 0.0f);
    EXPECT_EQ(samples[2], SoftClipper::kCeiling);
    EXPECT_EQ(samples[3], -SoftClipper::kCeiling);
    EXPECT_EQ(samples[4], SoftClipper::kCeiling);
    EXPECT_EQ(samples[5], 1.0f);
}

// A block whose samples all lie in the straight part is passed over whole; one
// sample past the knee anywhere in it (in a group of four or in the few left
// over) must still be clipped, and every other sample left as it was.
TEST(SoftClipper, OneSamplePastTheKneeAnywhereInABlockIsClipped)
{
    constexpr int kLongest = 44;
    const float outliers[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -3.0f, std::nextafter(SoftClipper::kKneeStart, 10.0f)};
    for (const int frames : {kLongest, kLongest - 1, 3})
        for (const float outlier : outliers)
            for (const int at : {0, 2, 7, 8, 31, 40, 41, 42, 43})
            {
                if (at >= frames)
                    continue;
                float block[kLongest];
                for (int i = 0; i < frames; ++i)
                    block[i] = SoftClipper::kKneeStart * std::sin(0.3f * static_cast<float>(i));
                block[at] = outlier;
                float expected[kLongest];
                for (int i = 0; i < frames; ++i)
                    expected[i] = SoftClipper::ClipSample(block[i]);
                SoftClipper::ClipBlock(block, frames);
                for (int i = 0; i < frames; ++i)
                    ASSERT_EQ(block[i], expected[i])
                        << frames << " frames, outlier " << outlier << " at " << at << ", sample " << i;
            }
}
