// The easing curves: names to numbers, the values the curves are known by,
// and the properties every curve shares.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "DeclarativeUI/Layout/Easing.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

constexpr float kTolerance = 1e-5f;

TEST(EasingTest, NamesAreExactAndAnyOtherTextIsLinear)
{
    const struct
    {
        const char* name;
        EasingType type;
    } cases[] = {{"Linear", 0},
                 {"InQuad", 1},
                 {"InOutQuint", 12},
                 {"SineEaseIn", 13},
                 {"CircularEaseInOut", 18},
                 {"ExponentialEaseIn", 19},
                 {"ElasticEaseInOut", 24},
                 {"BackEaseIn", 25},
                 {"BounceEaseInOut", 30},
                 {"linear", 0},
                 {"Quad", 0},
                 {"", 0},
                 {"InQuad ", 0},
                 {"bounceeaseinout", 0}};
    for (const auto& entry : cases)
        EXPECT_EQ(Easing::GetTypeFromName(entry.name), entry.type) << '"' << entry.name << '"';
}

TEST(EasingTest, KnownValuesOfTheCurves)
{
    const struct
    {
        EasingType type;
        float progress;
        float eased;
    } cases[] = {
        {0, 0.3f, 0.3f},
        {1, 0.5f, 0.25f},
        {2, 0.5f, 0.75f},
        {3, 0.5f, 0.5f},
        {3, 0.25f, 0.125f},
        {3, 0.75f, 0.875f},
        {4, 0.5f, 0.125f},
        {5, 0.5f, 0.875f},
        {6, 0.25f, 0.0625f},
        {6, 0.75f, 0.9375f},
        {7, 0.5f, 0.0625f},
        {8, 0.5f, 0.9375f},
        {9, 0.25f, 0.03125f},
        {10, 0.5f, 0.03125f},
        {11, 0.5f, 0.96875f},
        {12, 0.25f, 0.015625f},
        {14, 1.0f / 3.0f, 0.5f},
        {15, 0.5f, 0.5f},
        {16, 0.6f, 0.2f},
        {17, 0.4f, 0.8f},
        {19, 0.5f, 0.03125f},
        {20, 0.5f, 0.96875f},
        {21, 0.25f, 0.015625f},
        // The elastic curves swing at 13 pi / 2 and the back curves overshoot
        // by a sine term: halfway, sin(13 pi / 4) = -sin(pi / 4).
        {22, 0.5f, -0.70710678f / 32.0f},
        {23, 0.5f, 1.0f + 0.70710678f / 32.0f},
        {24, 0.25f, -0.70710678f / 64.0f},
        {25, 0.5f, 0.125f - 0.5f / 6.0f},
        {26, 0.5f, 1.0f - (0.125f - 0.5f / 6.0f)},
        {27, 0.25f, (0.125f - 0.5f) / 2.0f},
        {29, 0.2f, 0.3025f},
        // 4/11 leaves the first parabola: the second one's value there.
        {29, 4.0f / 11.0f, 9.075f * (16.0f / 121.0f) - 9.9f * (4.0f / 11.0f) + 3.4f},
        {29, 0.95f, 10.8f * 0.9025f - 20.52f * 0.95f + 10.72f},
        {31, 0.7f, 0.7f},
        {1000, 0.7f, 0.7f},
    };
    for (const auto& entry : cases)
        EXPECT_NEAR(Easing::Apply(entry.progress, entry.type), entry.eased, kTolerance)
            << "curve " << entry.type << " at " << entry.progress;
}

TEST(EasingTest, TheExponentialCurvesHitTheirEndsExactly)
{
    EXPECT_EQ(Easing::Apply(0.0f, 19), 0.0f);
    EXPECT_EQ(Easing::Apply(1.0f, 20), 1.0f);
    EXPECT_EQ(Easing::Apply(0.0f, 21), 0.0f);
    EXPECT_EQ(Easing::Apply(1.0f, 21), 1.0f);
}

TEST(EasingTest, EveryCurveRunsFromZeroToOneAndEachOutMirrorsItsIn)
{
    // Single-precision sines leave a few ulps at the ends; the exponential
    // ones start at 2^-10 on the side that is not special-cased.
    constexpr float kEndTolerance = 2e-3f;
    for (EasingType type = 0; type <= Easing::kLastType; ++type)
    {
        EXPECT_NEAR(Easing::Apply(0.0f, type), 0.0f, kEndTolerance) << type;
        EXPECT_NEAR(Easing::Apply(1.0f, type), 1.0f, kEndTolerance) << type;
    }
    const struct
    {
        EasingType in;
        EasingType out;
    } pairs[] = {{1, 2},   {4, 5},   {7, 8},   {10, 11}, {13, 14},
                 {16, 17}, {19, 20}, {22, 23}, {25, 26}, {28, 29}};
    for (const auto& pair : pairs)
        for (const float p : {0.1f, 0.3f, 0.5f, 0.8f})
            EXPECT_NEAR(Easing::Apply(p, pair.out), 1.0f - Easing::Apply(1.0f - p, pair.in), kTolerance)
                << pair.in << "/" << pair.out << " at " << p;
}

TEST(EasingTest, TheInOutCurvesMeetInTheMiddleAndOvershootWhereTheyShould)
{
    for (const EasingType type : {3, 6, 9, 12, 15, 18, 21, 24, 27, 30})
    {
        EXPECT_NEAR(Easing::Apply(0.5f, type), 0.5f, kTolerance) << type;
        // Continuous across the switch of branch (the circular one stands
        // vertical there, hence the very close neighbour).
        EXPECT_NEAR(Easing::Apply(0.499999f, type), Easing::Apply(0.5f, type), 5e-3f) << type;
    }
    EXPECT_LT(Easing::Apply(0.3f, 25), 0.0f);
    EXPECT_GT(Easing::Apply(0.7f, 26), 1.0f);
    EXPECT_GT(Easing::Apply(0.2f, 23), 1.0f);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
