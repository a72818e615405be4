// The function points model: coordinate mapping, snapping, the two curve
// laws, keeping the breakpoints ordered, linked and numbered through
// insertions, moves and removals, the handles on the curve and the polyline.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "FunctionTestSupport.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class FunctionPointsTest : public FunctionFixture, public ::testing::Test
{
};

TEST_F(FunctionPointsTest, MapsNormalizedAndScreenPositions)
{
    struct Case
    {
        float x, y, screenX, screenY;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 8.0f, 108.0f}, {1.0f, 1.0f, 208.0f, 8.0f}, {0.25f, 0.5f, 58.0f, 58.0f}};
    for (const Case& c : cases)
    {
        mPoints.Clear();
        Insert(c.x, c.y);
        EXPECT_FLOAT_EQ(mPoints[0].screenX, c.screenX);
        EXPECT_FLOAT_EQ(mPoints[0].screenY, c.screenY);
        EXPECT_EQ(mPoints[0].point->GetCentre(), juce::Point<int>(int(c.screenX), int(c.screenY)));
        mPoints[0].SetScreenPosition(c.screenX, c.screenY);
        EXPECT_FLOAT_EQ(mPoints[0].x, c.x);
        EXPECT_FLOAT_EQ(mPoints[0].y, c.y);
    }
    // Screen positions outside the usable rectangle give clamped normalized ones.
    mPoints[0].SetScreenPosition(300.0f, -20.0f);
    EXPECT_FLOAT_EQ(mPoints[0].x, 1.0f);
    EXPECT_FLOAT_EQ(mPoints[0].y, 1.0f);
    // A position between pixels (a snapped one) centres the point on the nearest pixel.
    mPoints[0].SetScreenPosition(57.6f, 70.4f);
    EXPECT_EQ(mPoints[0].point->GetCentre(), juce::Point<int>(58, 70));
}

TEST_F(FunctionPointsTest, SnapsEachAxisWithinItsTolerance)
{
    // Grid 4 x 1: columns every 50 pixels (tolerance 200 / 64), rows only at
    // the top and bottom (tolerance 100 / 24).
    mPoints.SetGrid(4, 1);
    mPoints.SetSnap(true);
    struct Case
    {
        float x, y;
        bool noSnap;
        float wantX, wantY;
    };
    const Case cases[] = {
        {59.0f, 50.0f, false, 58.0f, 50.0f},     // x pulled onto a column, y far from both edges
        {70.0f, 11.0f, false, 70.0f, 8.0f},      // x too far from a column, y pulled to the top
        {111.0f, 105.0f, false, 108.0f, 108.0f}, // both pulled
        {59.0f, 11.0f, true, 59.0f, 11.0f},      // no-snap flag
    };
    for (const Case& c : cases)
    {
        const auto p = mPoints.SnapToGrid(c.x, c.y, c.noSnap);
        EXPECT_FLOAT_EQ(p.x, c.wantX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.wantY) << c.x << "," << c.y;
    }
    mPoints.SetSnap(false);
    EXPECT_FLOAT_EQ(mPoints.SnapToGrid(59.0f, 11.0f, false).x, 59.0f);
}

TEST_F(FunctionPointsTest, EvaluatesBothCurveLaws)
{
    struct Case
    {
        bool tension;
        float x0, y0, x1, y1, x, bend, want;
    };
    const float quarterEase = (1.0f - std::cos(juce::MathConstants<float>::pi / 4.0f)) / 2.0f;
    const Case cases[] = {
        {false, 3.0f, 7.0f, 3.0f, 1.0f, 3.0f, 200.0f, 7.0f}, // equal x: the start level, not the mean
        {true, 3.0f, 7.0f, 3.0f, 1.0f, 3.0f, 200.0f, 7.0f},
        {false, 0.0f, 0.0f, 1.0f, 1.0f, 0.25f, 0.0f, 0.25f}, // straight
        {false, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f, -1.0f, std::expm1(-0.5f) / std::expm1(-1.0f)},
        {false, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f - std::expm1(-0.5f) / std::expm1(-1.0f)},
        {true, 0.0f, 0.0f, 1.0f, 1.0f, 0.25f, 0.0f, quarterEase}, // plain half-cosine ease
        {true, 0.0f, 2.0f, 4.0f, 6.0f, 2.0f, 0.0f, 4.0f},
        {true, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 1000.0f, 0.0f},  // a full positive bend stays low
        {true, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f, -1000.0f, 1.0f}, // a full negative one rises at once
    };
    for (const Case& c : cases)
    {
        mPoints.SetTensionMode(c.tension);
        EXPECT_NEAR(mPoints.GetCurveValue(c.x0, c.y0, c.x1, c.y1, c.x, c.bend), c.want, 1e-4f)
            << c.tension << " x " << c.x << " bend " << c.bend;
    }
    // An editor that allows no tension at all still draws the plain ease, not NaN.
    mPoints.SetMaxTension(0.0f);
    mPoints.SetTensionMode(true);
    EXPECT_NEAR(mPoints.GetCurveValue(0.0f, 0.0f, 1.0f, 1.0f, 0.25f, 0.0f), quarterEase, 1e-4f);
}

TEST_F(FunctionPointsTest, KeepsPointsOrderedLinkedAndNumbered)
{
    const auto a = mPoints.AddPoint(108.0f, 58.0f, mOwners, mOwners, true);
    const auto b = mPoints.AddPoint(108.0f, 20.0f, mOwners, mOwners, true);  // same x: after the first
    const auto c = mPoints.AddPoint(-50.0f, 500.0f, mOwners, mOwners, true); // clamped into the rectangle
    ASSERT_EQ(mPoints.size(), 3u);
    EXPECT_TRUE(Consistent());
    EXPECT_EQ(mPoints[0].point.get(), c.first);
    EXPECT_EQ(mPoints[1].point.get(), a.first);
    EXPECT_EQ(mPoints[2].point.get(), b.first);
    EXPECT_FLOAT_EQ(mPoints[0].screenX, kMargin);
    EXPECT_FLOAT_EQ(mPoints[0].screenY, kHeight - kMargin);
    EXPECT_EQ(mPoints.GetLastAdded(), c.first);

    const auto before = Insert(0.5f, 0.9f, 0.0f, true); // before the equal ones
    EXPECT_EQ(mPoints[1].point.get(), before.first);
    const auto bent = Insert(0.75f, 0.1f, 400.0f);
    EXPECT_FLOAT_EQ(mPoints[4].curve, 0.7f);
    EXPECT_EQ(bent.second->GetBend(), 400.0f);
    EXPECT_TRUE(Consistent());

    mPoints.RemovePoint(1);
    mPoints.RemovePoint(mPoints.size() - 1);
    mPoints.RemovePoint(99);
    EXPECT_EQ(mPoints.size(), 3u);
    EXPECT_TRUE(Consistent());
}

TEST_F(FunctionPointsTest, OneShotFunctionsKeepTheirEnds)
{
    mPoints.SetLoop(false);
    Build({{0.0f, 0.2f, 0.5f}, {0.5f, 0.5f, 0.5f}, {1.0f, 0.8f, 0.5f}});
    mPoints.RemovePoint(0);
    mPoints.RemovePoint(2);
    EXPECT_EQ(mPoints.size(), 3u);
    // The first point moves only vertically, the last stays on the right edge.
    mPoints.MovePoint(*mPoints[0].point, 150.0f, 30.0f, true);
    EXPECT_FLOAT_EQ(mPoints[0].screenX, kMargin);
    EXPECT_FLOAT_EQ(mPoints[0].screenY, 30.0f);
    mPoints.MovePoint(*mPoints[2].point, 20.0f, 200.0f, true);
    EXPECT_FLOAT_EQ(mPoints[2].screenX, kWidth - kMargin);
    EXPECT_FLOAT_EQ(mPoints[2].screenY, kHeight - kMargin);
    // An inner point stays between its neighbours.
    mPoints.MovePoint(*mPoints[1].point, 500.0f, 50.0f, true);
    EXPECT_FLOAT_EQ(mPoints[1].screenX, kWidth - kMargin);
    mPoints.RemovePoint(1);
    EXPECT_EQ(mPoints.size(), 2u);
    EXPECT_FALSE(mPoints[1].segment->isVisible()); // no wrap segment without the loop
}

TEST_F(FunctionPointsTest, PeriodicFunctionsMoveFreelyUpToTheirNeighbours)
{
    Build({{0.25f, 0.5f, 0.5f}, {0.75f, 0.5f, 0.5f}});
    mPoints.MovePoint(*mPoints[0].point, 0.0f, 58.0f, true);
    EXPECT_FLOAT_EQ(mPoints[0].screenX, kMargin);
    mPoints.MovePoint(*mPoints[0].point, 190.0f, 58.0f, true);
    EXPECT_FLOAT_EQ(mPoints[0].screenX, mPoints[1].screenX);
    EXPECT_TRUE(mPoints[0].segment->isVisible());
    EXPECT_TRUE(mPoints[1].segment->isVisible());
}

TEST_F(FunctionPointsTest, PlacesHandlesHalfwayAlongTheCurve)
{
    // A straight segment from (58, 58) to (158, 8): its handle centres on (108, 33).
    Build({{0.25f, 0.5f, 0.5f}, {0.75f, 1.0f, 0.5f}});
    const auto& handle = *mPoints[0].segment;
    EXPECT_EQ(handle.getX(), 108 - kHandleSize / 2);
    EXPECT_EQ(handle.getY(), 33 - kHandleSize / 2);
    // The wrap segment runs from 158 to 258 (the first point a period later):
    // its middle, 208, is inside; once the last point moves right it wraps left.
    EXPECT_EQ(mPoints[1].segment->getX(), 208 - kHandleSize / 2);
    mPoints.MovePoint(*mPoints[1].point, 200.0f, 8.0f, true);
    EXPECT_EQ(mPoints[1].segment->getX(), int((200.0f + 258.0f) / 2.0f - 200.0f - kHandleSize / 2.0f));
}

TEST_F(FunctionPointsTest, ANewFirstPointMovesTheWrapHandle)
{
    // The wrap segment runs from 158 to the first point a period later: from
    // 258, its handle at 208; a first point inserted at 18 ends it at 218, so
    // the handle moves to 188.
    Build({{0.25f, 0.5f, 0.5f}, {0.75f, 0.5f, 0.5f}});
    ASSERT_EQ(mPoints[1].segment->getX(), 208 - kHandleSize / 2);
    Insert(0.05f, 0.5f);
    ASSERT_EQ(mPoints.size(), 3u);
    EXPECT_EQ(mPoints[2].segment->getX(), 188 - kHandleSize / 2);
    // A point added on screen left of the first does the same: the wrap now ends at 208 + 4.
    mPoints.AddPoint(12.0f, 58.0f, mOwners, mOwners, true);
    EXPECT_EQ(mPoints[3].segment->getX(), int((158.0f + 212.0f) / 2.0f) - kHandleSize / 2);
}

TEST_F(FunctionPointsTest, BuildsThePolyline)
{
    std::vector<float> out;
    mPoints.BuildPolyline(kWidth, kHeight, kMargin, 1000.0f, out);
    EXPECT_EQ(out, (std::vector<float>{8.0f, 58.0f, 208.0f, 58.0f})) << "empty: flat at mid-height";

    Build({{0.5f, 0.8f, 0.5f}});
    mPoints.BuildPolyline(kWidth, kHeight, kMargin, 1000.0f, out);
    EXPECT_EQ(out, (std::vector<float>{8.0f, 88.0f, 208.0f, 88.0f})) << "one point: flat at its height";

    // A one-shot ramp: straight segments give their two ends only.
    mPoints.Clear();
    mPoints.SetLoop(false);
    Build({{0.0f, 0.0f, 0.5f}, {1.0f, 1.0f, 0.5f}});
    mPoints.BuildPolyline(kWidth, kHeight, kMargin, 1000.0f, out);
    EXPECT_EQ(out, (std::vector<float>{8.0f, 8.0f, 8.0f, 8.0f, 208.0f, 108.0f}));

    // Tension mode samples even a zero bend once per pixel column.
    mPoints.SetTensionMode(true);
    mPoints.BuildPolyline(kWidth, kHeight, kMargin, 1000.0f, out);
    EXPECT_EQ(out.size(), 2u * (1 + 200 + 1));
    EXPECT_FLOAT_EQ(out[2 + 2 * 99], 108.0f);
    EXPECT_NEAR(out[3 + 2 * 99], 58.0f, 1.0f); // halfway up at the middle
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
