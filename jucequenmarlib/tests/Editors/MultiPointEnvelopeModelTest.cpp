// The multipoint envelope's points without any component: insertion keeps the
// segment curves with their points, removal keeps the ends where they must
// stay, drags stop at the neighbours and snap within the magnetism, relative
// x values keep the later points in place, and parameter names map to their
// roles and binding indexes.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "widgets/editors/MultiPointEnvelopeModel.h"
#include "widgets/envelopes/MultiPointEnvelopeRoles.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Model = MultiPointEnvelopeModel;

struct PointValues
{
    float x;
    float y;
};

/// A model of up to eight points on a 300 x 110 editor with 10-pixel points
/// (so levels map to y = 5 + (1 - level) x 100).
Model Make(const std::vector<PointValues>& points, Model::Settings settings = Model::Settings())
{
    settings.mMaxPoints = settings.mMaxPoints == 2 ? 8 : settings.mMaxPoints;
    Model model(settings);
    model.SetGeometry({300, 110, 10});
    model.SetNumPoints(static_cast<int>(points.size()));
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
    {
        model.SetX(i, points[static_cast<std::size_t>(i)].x);
        model.SetY(i, points[static_cast<std::size_t>(i)].y);
    }
    return model;
}

std::vector<float> Xs(const Model& model)
{
    std::vector<float> xs;
    for (int i = 0; i < model.GetNumPoints(); ++i)
        xs.push_back(model.GetX(i));
    return xs;
}

TEST(MultiPointEnvelopeModelTest, InsertionShiftsPointsAndKeepsEachSegmentsCurve)
{
    Model model = Make({{0.0f, 0.0f}, {1.0f / 3, 1.0f}, {2.0f / 3, 0.5f}, {1.0f, 0.0f}});
    model.SetCurve(0, 0.2f);
    model.SetCurve(1, 0.3f);
    model.SetCurve(2, 0.4f);
    ASSERT_EQ(model.FindSegmentAt(150), 1);
    // The click passes segment 1's own curve as the left one, a straight right one.
    const int k = model.AddPoint(150, 55, model.GetCurve(1), Model::kStraight);
    EXPECT_EQ(k, 2);
    ASSERT_EQ(model.GetNumPoints(), 5);
    EXPECT_FLOAT_EQ(model.GetX(2), 0.5f);
    EXPECT_FLOAT_EQ(model.GetY(2), 0.5f);
    EXPECT_FLOAT_EQ(model.GetX(3), 2.0f / 3);
    EXPECT_FLOAT_EQ(model.GetY(3), 0.5f);
    EXPECT_FLOAT_EQ(model.GetX(4), 1.0f);
    const float curves[] = {0.2f, 0.3f, 0.5f, 0.4f};
    for (int j = 0; j < 4; ++j)
        EXPECT_FLOAT_EQ(model.GetCurve(j), curves[j]) << "segment " << j;
}

TEST(MultiPointEnvelopeModelTest, AFullModelTakesNoPointAndCountsAreLimited)
{
    Model::Settings settings;
    settings.mMaxPoints = 3;
    settings.mMinPoints = 2;
    Model model = Make({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, settings);
    EXPECT_EQ(model.AddPoint(100, 50, 0.5f, 0.5f), -1);
    EXPECT_EQ(model.GetNumPoints(), 3);
    // A model that reports more points than the vectors hold is cut to the maximum.
    const struct
    {
        int reported;
        int used;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {4, 3}, {1000, 3}, {-5, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(model.LimitCount(c.reported), c.used) << c.reported;
}

TEST(MultiPointEnvelopeModelTest, RemovalKeepsTheMinimumAndThePinnedLastPoint)
{
    const struct
    {
        const char* what;
        int minPoints;
        bool constrained;
        bool canRemoveLast;
        int index;
        bool removed;
    } cases[] = {
        {"inner point", 2, true, true, 1, true},
        {"at the minimum", 4, true, true, 1, false},
        {"pinned last point", 2, true, true, 3, false},
        {"free last point", 2, false, true, 3, true},
        {"free last point the editor keeps", 2, false, false, 3, false},
        {"past the last point", 2, false, true, 4, false},
        {"negative index", 2, false, true, -1, false},
    };
    for (const auto& c : cases)
    {
        Model::Settings settings;
        settings.mMinPoints = c.minPoints;
        settings.mConstrainedLastPoint = c.constrained;
        Model model = Make({{0.0f, 0.1f}, {0.3f, 0.2f}, {0.6f, 0.3f}, {1.0f, 0.4f}}, settings);
        model.SetCurve(0, 0.1f);
        model.SetCurve(1, 0.2f);
        model.SetCurve(2, 0.3f);
        EXPECT_EQ(model.RemovePoint(c.index, c.canRemoveLast), c.removed) << c.what;
        EXPECT_EQ(model.GetNumPoints(), c.removed ? 3 : 4) << c.what;
        if (c.removed && c.index == 1)
        {
            EXPECT_EQ(Xs(model), (std::vector<float>{0.0f, 0.6f, 1.0f}));
            EXPECT_FLOAT_EQ(model.GetCurve(1), 0.3f);
        }
    }
}

TEST(MultiPointEnvelopeModelTest, DragsStopAtTheNeighboursAndThePinnedEdges)
{
    // Five points at pixels 0, 60, 120, 180, 300 (the last pinned to the right edge).
    const std::vector<PointValues> points{
        {0.0f, 0.5f}, {0.2f, 0.5f}, {0.4f, 0.5f}, {0.6f, 0.5f}, {0.9f, 0.5f}};
    const struct
    {
        const char* what;
        bool constrained;
        int index;
        int wanted;
        bool relative;
        int allowed;
    } cases[] = {
        {"first point stays on the left edge", true, 0, 50, false, 0},
        {"pinned last point stays on the right edge", true, 4, 100, false, 300},
        {"free last point stops at its neighbour", false, 4, 100, false, 180},
        {"free last point up to the edge", false, 4, 400, false, 300},
        {"inner point stops at the left neighbour", true, 3, 90, false, 120},
        {"inner point stops at the right neighbour", true, 2, 200, false, 180},
        {"relative drag, last point on the edge, stops at the right neighbour", true, 2, 200, true, 180},
        {"relative drag, free last point, up to the edge", false, 2, 250, true, 250},
    };
    for (const auto& c : cases)
    {
        Model::Settings settings;
        settings.mConstrainedLastPoint = c.constrained;
        const Model model = Make(points, settings);
        EXPECT_EQ(model.ClampPointX(c.index, c.wanted, c.relative), c.allowed) << c.what;
    }
}

TEST(MultiPointEnvelopeModelTest, MovesKeepTheOrderAndShiftDragsCarryTheLaterPoints)
{
    Model::Settings free;
    free.mConstrainedLastPoint = false;
    Model model = Make({{0.0f, 0.5f}, {0.2f, 0.5f}, {0.4f, 0.5f}, {0.6f, 0.5f}, {0.95f, 0.5f}}, free);
    // Point 2 to the left of point 1 stops at point 1's x.
    Model::MoveResult moved = model.MovePoint(10, 5, 2, false);
    EXPECT_FLOAT_EQ(model.GetX(2), 0.2f);
    EXPECT_FLOAT_EQ(model.GetY(2), 1.0f);
    EXPECT_TRUE(moved.mOthers.empty());
    // A relative (shift) drag of point 1 by 30 pixels (0.1) carries every later point, each capped at 1.
    model.SetX(2, 0.4f);
    moved = model.MovePoint(90, 105, 1, true);
    EXPECT_FLOAT_EQ(model.GetY(1), 0.0f);
    const std::vector<float> expected{0.0f, 0.3f, 0.5f, 0.7f, 1.0f};
    const std::vector<float> xs = Xs(model);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(xs[i], expected[i], 1e-6f) << "point " << i;
    EXPECT_EQ(moved.mOthers, (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(moved.mRelayoutFollowing);
    // Without level a move keeps the middle line.
    Model::Settings flat;
    flat.mWithLevel = false;
    Model line = Make({{0.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}}, flat);
    line.MovePoint(160, 0, 1, false);
    EXPECT_FLOAT_EQ(line.GetY(1), 0.5f);
}

TEST(MultiPointEnvelopeModelTest, SnappingPullsOnlyWithinTheMagnetism)
{
    Model model = Make({{0.0f, 0.5f}, {0.2f, 0.5f}, {0.8f, 0.5f}, {1.0f, 0.5f}});
    model.SetGeometry({320, 110, 10});
    model.SetGrid({true, 16, 4, 0.2f});
    const struct
    {
        int wanted;
        int allowed;
    } cases[] = {{103, 100}, {108, 108}, {97, 100}, {119, 120}, {111, 111}};
    for (const auto& c : cases)
        EXPECT_EQ(model.ClampPointX(1, c.wanted, false), c.allowed) << c.wanted;
    EXPECT_FLOAT_EQ(model.PixelToNormX(103, 0), 5.0f / 16);
    EXPECT_FLOAT_EQ(model.PixelToNormX(108, 0), 108.0f / 320);
    // Levels snap on the y grid: a quarter of 110 pixels is 27.5.
    EXPECT_EQ(model.ClampPointY(1, 26), 27);
    EXPECT_EQ(model.ClampPointY(1, 40), 40);
    model.SetGrid({false, 16, 4, 0.2f});
    EXPECT_EQ(model.ClampPointX(1, 103, false), 103);
}

TEST(MultiPointEnvelopeModelTest, SnappedPointsNeverPassTheirNeighbours)
{
    // 16 columns of 20 pixels; the neighbours stand off the grid, within the
    // magnetism of a line beyond them: point 1 at 0.195 (pixel 62, column 3.1)
    // and point 3 at 0.305 (pixel 97, column 4.85).
    const std::vector<PointValues> points{
        {0.0f, 0.5f}, {0.195f, 0.5f}, {0.25f, 0.5f}, {0.305f, 0.5f}, {1.0f, 0.5f}};
    const struct
    {
        const char* what;
        int wanted;
        float x;
    } cases[] = {
        {"stopped at the next point", 200, 0.305f},
        {"stopped at the previous point", 10, 0.195f},
        {"snapped between them", 83, 4.0f / 16},
    };
    for (const auto& c : cases)
    {
        Model model = Make(points);
        model.SetGeometry({320, 110, 10});
        model.SetGrid({true, 16, -1, 0.2f});
        model.MovePoint(c.wanted, 55, 2, false);
        EXPECT_FLOAT_EQ(model.GetX(2), c.x) << c.what;
        EXPECT_LE(model.GetX(1), model.GetX(2)) << c.what;
        EXPECT_LE(model.GetX(2), model.GetX(3)) << c.what;
    }
    // A point added just left of point 3, with the widest magnetism, snaps no further than it.
    Model model = Make(points);
    model.SetGeometry({320, 110, 10});
    model.SetGrid({true, 16, -1, 0.5f});
    ASSERT_EQ(model.AddPoint(91, 55, 0.5f, 0.5f), 3);
    EXPECT_FLOAT_EQ(model.GetX(3), 0.305f);
    EXPECT_FLOAT_EQ(model.GetX(4), 0.305f);
}

TEST(MultiPointEnvelopeModelTest, PointsMapToPixelsWithinHalfAPointOfTheEdges)
{
    Model model = Make({{0.0f, 1.0f}, {0.5f, 0.25f}, {0.7f, 0.0f}});
    const struct
    {
        int index;
        int x;
        int y;
    } cases[] = {{0, 0, 5}, {1, 150, 80}, {2, 300, 105}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(model.CentreX(c.index), c.x) << c.index;
        EXPECT_EQ(model.CentreY(c.index), c.y) << c.index;
    }
    EXPECT_FLOAT_EQ(model.PixelToNormY(5), 1.0f);
    EXPECT_FLOAT_EQ(model.PixelToNormY(55), 0.5f);
    EXPECT_FLOAT_EQ(model.PixelToNormY(105), 0.0f);
    EXPECT_EQ(model.FindSegmentAt(-1), -1);
    EXPECT_EQ(model.FindSegmentAt(0), 0);
    EXPECT_EQ(model.FindSegmentAt(299), 1);
    EXPECT_EQ(model.FindSegmentAt(400), 2);
    // A single point sits on the left edge even with a pinned last point.
    Model::Settings one;
    one.mMinPoints = 1;
    const Model single = Make({{0.6f, 0.5f}}, one);
    EXPECT_EQ(single.CentreX(0), 0);
}

TEST(MultiPointEnvelopeModelTest, RelativeXKeepsTheLaterPointsInPlace)
{
    Model::Settings relative;
    relative.mXRelative = true;
    relative.mConstrainedLastPoint = false;
    // Absolute places 0, 0.2, 0.6 held as steps from the previous point.
    Model model = Make({{0.0f, 0.5f}, {0.2f, 0.5f}, {0.4f, 0.5f}}, relative);
    const int k = model.AddPoint(30, 55, 0.5f, 0.5f);
    ASSERT_EQ(k, 1);
    EXPECT_FLOAT_EQ(model.GetX(1), 0.1f);
    EXPECT_FLOAT_EQ(model.GetX(2), 0.1f);
    EXPECT_FLOAT_EQ(model.GetX(3), 0.4f);
    ASSERT_TRUE(model.RemovePoint(1, false));
    EXPECT_FLOAT_EQ(model.GetX(1), 0.2f);
    EXPECT_FLOAT_EQ(model.GetX(2), 0.4f);
    // Rates: each x is a share of one even step after the previous point.
    Model::Settings rates = relative;
    rates.mUsingRates = true;
    rates.mMaxPoints = 4; // one step is 100 pixels
    Model rated = Make({{0.0f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.5f}}, rates);
    EXPECT_EQ(rated.GetPointPixelX(1), 50);
    EXPECT_EQ(rated.GetPointPixelX(2), 75);
    rates.mInvertedRates = true;
    Model inverted = Make({{0.0f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.5f}}, rates);
    EXPECT_EQ(inverted.GetPointPixelX(2), 125);
}

TEST(MultiPointEnvelopeModelTest, CurvesAndLevelResets)
{
    Model::Settings settings;
    settings.mMaxTension = 10.0f;
    Model model = Make({{0.0f, 0.5f}, {1.0f, 0.5f}}, settings);
    const struct
    {
        float curve;
        float curvature;
    } cases[] = {{0.5f, 0.0f}, {0.0f, -10.0f}, {1.0f, 10.0f}, {0.75f, 5.0f}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(model.CurvatureOf(c.curve), c.curvature);
    }
    EXPECT_FLOAT_EQ(model.ResetLevel(), 0.0f);
    model.SetBipolar(true);
    EXPECT_FLOAT_EQ(model.ResetLevel(), 0.5f);
    settings.mMaxTension = 0.0f;
    EXPECT_FLOAT_EQ(Make({{0.0f, 0.5f}, {1.0f, 0.5f}}, settings).CurvatureOf(0.8f), 0.0f);
}

TEST(MultiPointEnvelopeRolesTest, NamesMapToRolesAndBindingIndexes)
{
    using namespace MultiPointEnvelopeRoles;
    const struct
    {
        const char* name;
        bool withLevel;
        Role role;
        int randIndex;
    } cases[] = {
        {"EnvelopLastActivePointIndex", true, Role::LastActivePointIndex, -1},
        {"Env EnvelopLastActivePointIndex", true, Role::None, -1},
        {"Env1 Edited Point", true, Role::EditedPoint, -1},
        {"Edited X Scale", true, Role::EditedX, -1},
        {"Env Scale", true, Role::Scale, -1},
        {"Env Snap To Grid", true, Role::SnapToGrid, -1},
        {"Env Bipolar", true, Role::Bipolar, -1},
        {"RandX3", true, Role::RandX, 4},
        {"RandY3", true, Role::RandY, 5},
        {"RandX3", false, Role::RandX, 2},
        {"RandY3", false, Role::None, -1},
        {"RandX 2 (time)", true, Role::RandX, 2},
        {"RandX9", true, Role::RandX, -1},
        {"RandX0", true, Role::RandX, -1},
        {"Level 3", true, Role::None, -1},
    };
    for (const auto& c : cases)
    {
        const Parsed parsed = Parse(c.name, c.withLevel);
        EXPECT_EQ(parsed.mRole, c.role) << c.name;
        EXPECT_EQ(RandListIndex(parsed, c.withLevel, 4), c.randIndex) << c.name;
    }
    EXPECT_THROW(Parse("RandXtime", true), std::invalid_argument);
    EXPECT_THROW(Parse("RandX99999999999", true), std::out_of_range);
    EXPECT_EQ(GridDivisions(0.1), 128);
    EXPECT_EQ(GridDivisions(0.5), 64);
    EXPECT_EQ(GridDivisions(0.9), 32);
    EXPECT_EQ(GridDivisions(-1.0), 128);
    // Four points: points at 0..7 with level, 0..3 without; segments at 8..10 either way.
    EXPECT_EQ(PointXIndex(3, true), 6);
    EXPECT_EQ(PointYIndex(3), 7);
    EXPECT_EQ(PointXIndex(3, false), 3);
    EXPECT_EQ(SegmentIndex(0, 4), 8);
    EXPECT_EQ(SegmentIndex(2, 4), 10);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
