// The whole-shape operations: doubling, the two mirrors, rotation by a grid
// step with its wrap count, and painting steps and ramps into cells.

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "FunctionTestSupport.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Step = FunctionPoints::StepType;

class FunctionShapeOperationsTest : public FunctionFixture, public ::testing::Test
{
protected:
    /// (x, y, bend) of every breakpoint, in order.
    std::vector<std::tuple<float, float, float>> Shape() const
    {
        std::vector<std::tuple<float, float, float>> shape;
        for (std::size_t i = 0; i < mPoints.size(); ++i)
            shape.emplace_back(mPoints[i].x, mPoints[i].y, mPoints[i].segment->GetBend());
        return shape;
    }
    std::vector<std::pair<float, float>> Positions() const
    {
        std::vector<std::pair<float, float>> positions;
        for (std::size_t i = 0; i < mPoints.size(); ++i)
            positions.emplace_back(mPoints[i].x, mPoints[i].y);
        return positions;
    }
    using Positions_t = std::vector<std::pair<float, float>>;
    /// The breakpoints lie at these positions, to float rounding.
    void ExpectPositions(const Positions_t& want, const std::string& what = {}) const
    {
        const auto got = Positions();
        ASSERT_EQ(got.size(), want.size()) << what;
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_NEAR(got[i].first, want[i].first, 1e-6f) << what << " point " << i;
            EXPECT_NEAR(got[i].second, want[i].second, 1e-6f) << what << " point " << i;
        }
    }
};

TEST_F(FunctionShapeOperationsTest, DoublesIntoTwoRepetitions)
{
    Build({{0.5f, 0.3f, 0.5f}});
    EXPECT_EQ(mPoints.DoubleCurve(mOwners, mOwners).size(), 1u);
    ExpectPositions(Positions_t{{0.25f, 0.3f}, {0.75f, 0.3f}});

    mPoints.Clear();
    Build({{0.0f, 0.0f, 0.7f}, {0.5f, 1.0f, 0.5f}});
    mPoints.DoubleCurve(mOwners, mOwners);
    ExpectPositions(Positions_t{{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.75f, 1.0f}});
    EXPECT_FLOAT_EQ(mPoints[2].segment->GetBend(), mPoints[0].segment->GetBend());
    EXPECT_TRUE(Consistent());
}

TEST_F(FunctionShapeOperationsTest, MirrorsHorizontallyWithBendsSeenInTheMirror)
{
    Build({{0.0f, 0.1f, 0.6f}, {0.3f, 0.9f, 0.25f}, {0.8f, 0.4f, 0.5f}});
    const auto original = Shape();
    mPoints.MirrorHorizontal();
    EXPECT_TRUE(Consistent());
    ExpectPositions(Positions_t{{0.2f, 0.4f}, {0.7f, 0.9f}, {1.0f, 0.1f}});
    // The segment 0.3 -> 0.8 (bend -500) became 0.2 -> 0.7 (bend 500), 0.0 -> 0.3
    // (bend 200) is now 0.7 -> 1.0 (bend -200), and the straight wrap stays straight.
    EXPECT_FLOAT_EQ(mPoints[0].segment->GetBend(), 500.0f);
    EXPECT_FLOAT_EQ(mPoints[1].segment->GetBend(), -200.0f);
    EXPECT_FLOAT_EQ(mPoints[1].curve, 0.4f);
    EXPECT_FLOAT_EQ(mPoints[2].segment->GetBend(), 0.0f);
    mPoints.MirrorHorizontal();
    const auto twice = Shape();
    ASSERT_EQ(twice.size(), original.size());
    for (std::size_t i = 0; i < twice.size(); ++i)
    {
        EXPECT_NEAR(std::get<0>(twice[i]), std::get<0>(original[i]), 1e-6f);
        EXPECT_EQ(std::get<1>(twice[i]), std::get<1>(original[i]));
        EXPECT_EQ(std::get<2>(twice[i]), std::get<2>(original[i]));
    }
}

TEST_F(FunctionShapeOperationsTest, MirrorsVerticallyKeepingBends)
{
    Build({{0.2f, 0.25f, 0.75f}, {0.6f, 1.0f, 0.5f}});
    mPoints.MirrorVertical();
    ExpectPositions(Positions_t{{0.2f, 0.75f}, {0.6f, 0.0f}});
    EXPECT_FLOAT_EQ(mPoints[0].segment->GetBend(), 500.0f);
}

TEST_F(FunctionShapeOperationsTest, ShiftsByOneGridStep)
{
    struct Case
    {
        unsigned grid;
        bool left;
        float step;
    };
    const Case cases[] = {{8, false, 0.125f}, {3, false, 1.0f / 6.0f}, {2, true, -0.25f}, {1, false, 0.25f}};
    for (const Case& c : cases)
    {
        mPoints.Clear();
        Build({{0.3f, 0.5f, 0.5f}, {0.5f, 0.6f, 0.5f}});
        mPoints.SetGrid(c.grid, 1);
        EXPECT_EQ(mPoints.Shift(c.left), 0);
        EXPECT_FLOAT_EQ(mPoints[0].x, 0.3f + c.step) << c.grid;
    }
    mPoints.SetLoop(false);
    EXPECT_EQ(mPoints.Shift(false), 0);
    EXPECT_FLOAT_EQ(mPoints[0].x, 0.55f) << "a one-shot function does not rotate";
}

TEST_F(FunctionShapeOperationsTest, ShiftWrapsPastTheEndKeepingTheCyclicOrder)
{
    mPoints.SetGrid(4, 1);
    Build({{0.0f, 0.1f, 0.5f}, {0.5f, 0.2f, 0.5f}, {0.75f, 0.3f, 0.5f}, {1.0f, 0.4f, 0.5f}});
    DraggablePoint* wrapped = mPoints[3].point.get();
    // 0.75 lands exactly on 1.0 and does not wrap; 1.0 goes to the front at 0.25, ahead of the old 0.0.
    EXPECT_EQ(mPoints.Shift(false), 1);
    ExpectPositions(Positions_t{{0.25f, 0.4f}, {0.25f, 0.1f}, {0.75f, 0.2f}, {1.0f, 0.3f}});
    EXPECT_EQ(mPoints[0].point.get(), wrapped);
    EXPECT_TRUE(Consistent());
    EXPECT_EQ(mPoints.Shift(true), 0);
    // Both points at 0 go below it and come back at the end.
    EXPECT_EQ(mPoints.Shift(true), -2);
    EXPECT_TRUE(Consistent());
}

TEST_F(FunctionShapeOperationsTest, PaintsStepsOverAnEmptyFunction)
{
    struct Case
    {
        Step type;
        Positions_t want;
    };
    const Case cases[] = {
        {Step::Flat, {{0.25f, 0.0f}, {0.25f, 0.6f}, {0.5f, 0.6f}, {0.5f, 0.0f}}},
        {Step::RampUp, {{0.25f, 0.0f}, {0.25f, 0.0f}, {0.5f, 0.6f}, {0.5f, 0.0f}}},
        {Step::RampDown, {{0.25f, 0.0f}, {0.25f, 0.6f}, {0.5f, 0.0f}, {0.5f, 0.0f}}},
    };
    for (const Case& c : cases)
    {
        mPoints.Clear();
        EXPECT_EQ(mPoints.InsertStep(0.25f, 0.5f, 0.6f, c.type, mOwners, mOwners).size(), 4u);
        ExpectPositions(c.want, std::to_string(static_cast<int>(c.type)));
        EXPECT_TRUE(Consistent());
    }
}

TEST_F(FunctionShapeOperationsTest, PaintsStepsIntoAnExistingCurve)
{
    // A ramp from (0, 0) to (1, 1): the step keeps the ramp's values at its edges.
    mPoints.SetLoop(false);
    Build({{0.0f, 0.0f, 0.5f}, {1.0f, 1.0f, 0.5f}});
    mPoints.InsertStep(0.25f, 0.5f, 0.9f, Step::Flat, mOwners, mOwners);
    EXPECT_EQ(
        Positions(),
        (Positions_t{{0.0f, 0.0f}, {0.25f, 0.25f}, {0.25f, 0.9f}, {0.5f, 0.9f}, {0.5f, 0.5f}, {1.0f, 1.0f}}));
    // Painting the same cell again adds nothing: the inner points take the level.
    EXPECT_TRUE(mPoints.InsertStep(0.25f, 0.5f, 0.3f, Step::Flat, mOwners, mOwners).empty());
    EXPECT_EQ(
        Positions(),
        (Positions_t{{0.0f, 0.0f}, {0.25f, 0.25f}, {0.25f, 0.3f}, {0.5f, 0.3f}, {0.5f, 0.5f}, {1.0f, 1.0f}}));
    // Staying in the painted cell only changes the level.
    mPoints.SetStepLevel(0.25f, 0.5f, 0.7f, Step::Flat);
    EXPECT_EQ(
        Positions(),
        (Positions_t{{0.0f, 0.0f}, {0.25f, 0.25f}, {0.25f, 0.7f}, {0.5f, 0.7f}, {0.5f, 0.5f}, {1.0f, 1.0f}}));
    EXPECT_TRUE(Consistent());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
