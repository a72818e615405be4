// The geometry of the OpenGL drawing helpers: arc points, ellipse segment
// counts, thick line strips (open, closed, bevelled), path and curve
// flattening.

#include <cmath>

#include <gtest/gtest.h>

#include "graphics/OpenGL/IFilterScreen.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Points = IFilterScreen::Points;
constexpr float kPi = 3.14159265f;

TEST(DrawingHelpers, ArcPointsCoverTheAngleAndNothingForAnEmptyOne)
{
    Points points;
    IFilterScreen::AppendArcPoints(points, {10.0f, 10.0f}, 5.0f, 4, 1.0f, 1.0f);
    EXPECT_TRUE(points.empty());
    IFilterScreen::AppendArcPoints(points, {10.0f, 10.0f}, 5.0f, 4, 0.0f, kPi);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_NEAR(points.front().x, 15.0f, 1e-4f);
    EXPECT_NEAR(points[2].y, 15.0f, 1e-4f);
    EXPECT_NEAR(points.back().x, 5.0f, 1e-4f);
}

TEST(DrawingHelpers, EllipseSegmentsFollowTheLargerRadius)
{
    EXPECT_EQ(IFilterScreen::EllipseSegments(10.0f, 30.0f), 20u);
    EXPECT_EQ(IFilterScreen::EllipseSegments(100.0f, 60.0f), 50u);
}

TEST(DrawingHelpers, ThickLineTellsClosedFromOpenByTheEndGap)
{
    // Closed: no bevel at the corners of a square gives four vertices a segment.
    struct Case
    {
        float mGap;
        bool mClosed;
    };
    for (const Case& c : {Case{0.00005f, true}, Case{0.0002f, false}})
    {
        const Points square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {c.mGap, 0}};
        Points strip;
        IFilterScreen::BuildThickLineStrip(square, strip, 2.0f);
        ASSERT_EQ(strip.size(), 16u) << c.mGap;
        // The first join: mitred against the closing side when closed, square to the line when open.
        const juce::Point<float> first = strip[0];
        if (c.mClosed)
        {
            EXPECT_NEAR(first.x, 1.0f, 1e-3f) << c.mGap;
            EXPECT_NEAR(first.y, 1.0f, 1e-3f) << c.mGap;
        }
        else
        {
            EXPECT_NEAR(first.x, 0.0f, 1e-3f) << c.mGap;
            EXPECT_NEAR(first.y, 1.0f, 1e-3f) << c.mGap;
        }
    }
}

TEST(DrawingHelpers, AUTurnIsBevelledOnItsOuterSide)
{
    const Points line{{0, 0}, {10, 0}, {0, 0.01f}};
    Points strip;
    IFilterScreen::BuildThickLineStrip(line, strip, 2.0f);
    // Segment 1: 4 vertices; segment 2 starts with the three bevel vertices.
    ASSERT_EQ(strip.size(), 11u);
    EXPECT_NEAR(strip[6].x, 10.0f, 1e-3f);
    EXPECT_NEAR(strip[6].y, 0.0f, 1e-3f);
    // No vertex runs far past the turn: the miter was replaced.
    for (const juce::Point<float>& vertex : strip)
        EXPECT_LT(vertex.x, 11.5f);
}

TEST(DrawingHelpers, TooFewPointsGiveNothing)
{
    Points strip{{1, 1}};
    IFilterScreen::BuildThickLineStrip({{0, 0}}, strip, 2.0f);
    EXPECT_TRUE(strip.empty());
}

TEST(DrawingHelpers, BezierCurvesFlattenToTwentyPointsEachPlusTheEnd)
{
    Points points{{9, 9}};
    IFilterScreen::FlattenBezierCurves({}, points);
    EXPECT_TRUE(points.empty());
    const IFilterScreen::BezierCurve a{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const IFilterScreen::BezierCurve b{{10, 0}, {10, -10}, {20, -10}, {20, 0}};
    IFilterScreen::FlattenBezierCurves({a, b}, points);
    ASSERT_EQ(points.size(), 41u);
    EXPECT_EQ(points[20], juce::Point<float>(10, 0));
    EXPECT_NEAR(points[10].y, 7.5f, 1e-3f);
    EXPECT_EQ(points.back(), juce::Point<float>(20, 0));
}

TEST(DrawingHelpers, PathsFlattenToOnePolylinePerClosedSubPath)
{
    juce::Path path;
    path.addRectangle(0.0f, 0.0f, 10.0f, 10.0f);
    path.addRectangle(20.0f, 0.0f, 5.0f, 5.0f);
    std::vector<Points> polylines;
    IFilterScreen::PathToPolylines(path, polylines);
    ASSERT_EQ(polylines.size(), 2u);
    for (const Points& polyline : polylines)
    {
        EXPECT_EQ(polyline.size(), 5u);
        EXPECT_EQ(polyline.front(), polyline.back());
    }
    EXPECT_GE(polylines[1].front().x, 20.0f);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib
{
namespace
{

TEST(DrawingHelpers, CurveSegmentsGoInOverlappingChunksOfSixtyFour)
{
    IFilterScreen::Points points;
    for (int i = 0; i < 150; ++i)
        points.emplace_back(static_cast<float>(i), 0.0f);
    const auto chunks = IFilterScreen::SplitSegments(points, 150, 5);
    ASSERT_EQ(chunks.size(), 3u);
    // Each chunk ends 5 units short of its last point (the overlap), and the
    // next starts at the last point at least 5 units left of that end.
    EXPECT_EQ(chunks[0].mStart, 0);
    EXPECT_EQ(chunks[0].mCount, 64);
    EXPECT_FLOAT_EQ(chunks[0].mXEnd, 58.0f);
    EXPECT_EQ(chunks[1].mStart, 53);
    EXPECT_EQ(chunks[1].mCount, 64);
    EXPECT_FLOAT_EQ(chunks[1].mX0, 53.0f);
    EXPECT_EQ(chunks[2].mStart, chunks[1].mStart + 64 - 6 - 5);
    EXPECT_EQ(chunks[2].mStart + chunks[2].mCount, 150);
    // Only the last quad reaches past its last point.
    EXPECT_FLOAT_EQ(chunks[2].mXEnd, 149.0f + 5.0f);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
