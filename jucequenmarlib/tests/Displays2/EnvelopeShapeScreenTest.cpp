// The grain and trance-gate shape screens: the shape catalogues against
// their formulas' landmarks, the shape order attribute, the margins, the
// curve points, and the vertical drag of the amount.

#include <cmath>

#include <gtest/gtest.h>

#include "Displays2TestSupport.h"
#include "widgets/displays2/EnvelopeShapeScreen.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class EnvelopeShapeScreenTest : public Displays2Fixture
{
protected:
    template <class Screen> Screen& Make(const std::string& tag, const std::string& attributes = "")
    {
        mModel.Discrete(1, 9);
        Screen& screen = Build<Screen>("<" + tag + R"( x="0" y="0" w="206" h="100" )" + attributes +
                                       R"(><multiple_params param="1" title="env-type"/>)"
                                       R"(<multiple_params param="2" title="env-param"/>)"
                                       R"(<multiple_params param="3" title="env-param-cont"/></)" +
                                       tag + ">");
        screen.LayoutChildren();
        return screen;
    }

    /// Both screens share the amount's id: each is told of it directly.
    void SetAmount(EnvelopeShapeScreen& screen, float amount)
    {
        mModel.mParams[2].value = amount;
        screen.UpdateViewFromModel(2);
    }
};

TEST_F(EnvelopeShapeScreenTest, ShapesReachTheirLandmarks)
{
    GrainShapeScreen& grain = Make<GrainShapeScreen>("grainshapescreen");
    TranceGateShapeScreen& gate = Make<TranceGateShapeScreen>("trancegateshapescreen");
    struct Case
    {
        bool grainScreen;
        int shape;
        float amount;
        float c;
        float value;
    };
    const Case cases[] = {
        {true, 0, 0.5f, 0.5f, 1.0f}, // the triangle's apex at 0.998 a + 0.001
        {true, 0, 0.5f, 0.75f, 0.5f},    {true, 1, 0.0f, 0.0f, 1.0f}, // no ramps: a full-height rectangle
        {true, 1, 0.5f, 0.125f, 0.5f},                                // half way up a ramp of 0.25
        {true, 2, 0.5f, 0.125f, 0.5f},                                // the raised cosine is half way too
        {true, 3, 1.0f, 0.5f, 1.0f},     {true, 4, 0.0f, 0.5f, 1.0f},
        {true, 5, 1.0f, 1.0f, 1.0f},     {true, 5, 1.0f, 0.0f, 0.0f},
        {true, 6, 1.0f, 0.0f, 1.0f},     {true, 7, 0.5f, 0.125f, 0.5f}, // the fast attack
        {true, 7, 0.5f, 0.25f, 1.0f},    {true, 8, 0.5f, 0.875f, 0.5f},
        {true, 9, 0.5f, 0.5f, 0.0f}, // outside the catalogue: flat
        {false, 0, 0.5f, 0.4955f, 1.0f}, {false, 1, 0.5f, 0.0f, 1.0f},
        {false, 2, 0.0f, 1.0f, 1.0f},    {false, 3, 0.0f, 0.25f, 0.5f}, // ramps of 0.5: a triangle
        {false, 3, 0.0f, 0.5f, 1.0f},    {false, 3, 1.0f, 0.5f, 1.0f},
        {false, 5, 0.5f, 0.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        EnvelopeShapeScreen& screen = c.grainScreen ? static_cast<EnvelopeShapeScreen&>(grain) : gate;
        SetAmount(screen, c.amount);
        EXPECT_NEAR(screen.ShapeValue(c.shape, c.c, 0.0f), c.value, 2e-3f)
            << (c.grainScreen ? "grain " : "gate ") << c.shape << " a=" << c.amount << " c=" << c.c;
    }
    SetAmount(grain, 0.0f);
    EXPECT_GT(grain.ShapeValue(4, 0.2f, 0.0f), 0.0f) << "amount 0: one positive lobe";
    SetAmount(grain, 1.0f);
    EXPECT_LT(grain.ShapeValue(4, 0.65f, 0.0f), 0.0f) << "amount 1: negative lobes";
    SetAmount(gate, 0.0f);
    EXPECT_EQ(gate.ShapeValue(4, 0.0f, 19.0f), 1.0f) << "the gate is open below 0.1 of the width";
    EXPECT_EQ(gate.ShapeValue(4, 0.0f, 21.0f), 0.0f);
}

TEST_F(EnvelopeShapeScreenTest, ShapeOrderPicksShapesAndIsBounded)
{
    GrainShapeScreen& grain = Make<GrainShapeScreen>("grainshapescreen", R"(shape-order="4,1,x")");
    EXPECT_EQ(grain.GetShapeOrder(), (std::vector<int>{4, 1, 0})) << "a text that is no number gives 0";
    mModel.Change(1, 0.0f);
    EXPECT_EQ(grain.GetShape(), 4);
    EXPECT_FLOAT_EQ(grain.GetBottomMargin(), 20.0f) << "the sinc's larger bottom margin";
    EXPECT_FLOAT_EQ(grain.GetDrawHeight(), 70.0f);
    mModel.Change(1, 1.5f / 9.0f);
    EXPECT_EQ(grain.GetShape(), 1);
    EXPECT_FLOAT_EQ(grain.GetBottomMargin(), 10.0f);
    EXPECT_NO_THROW(Make<GrainShapeScreen>("grainshapescreen", R"(shape-order="0,1,2,3,4,5,6,7,8")"));
    EXPECT_NO_THROW(Make<TranceGateShapeScreen>("trancegateshapescreen", R"(shape-order="0,1,2,3,4")"));
    const std::pair<const char*, const char*> errors[] = {
        {R"(<grainshapescreen x="0" y="0" w="10" h="10" shape-order="0,1,2,3,4,5,6,7,8,0"/>)",
         "[GrainShapeScreen] grainshapescreen should declare at most 9 shape indexes"},
        {R"(<grainshapescreen x="0" y="0" w="10" h="10" shape-order=",,"/>)",
         "[GrainShapeScreen] grainshapescreen should declare at most 9"},
        {R"(<trancegateshapescreen x="0" y="0" w="10" h="10" shape-order="0,1,2,3,4,0"/>)",
         "[TranceGateShapeScreen] TranceGateShapeScreen should declare at most 5 shape indexes separated by "
         "','"},
    };
    for (const auto& [xml, message] : errors)
        EXPECT_NE(BuildError(xml).find(message), std::string::npos) << xml;
}

TEST_F(EnvelopeShapeScreenTest, TheCurveSpansTheWidthOnTheMargins)
{
    GrainShapeScreen& grain = Make<GrainShapeScreen>("grainshapescreen");
    mModel.Change(1, 1.5f / 9.0f); // shape 1
    mModel.Change(2, 0.0f);
    grain.ComputeCurve();
    const auto& points = grain.GetCurvePoints();
    ASSERT_EQ(points.size(), 207u) << "W + 1 points";
    EXPECT_FLOAT_EQ(points[0].y, 10.0f) << "left of the inset: the baseline";
    EXPECT_FLOAT_EQ(points[100].y, 90.0f) << "a full-height rectangle";
    EXPECT_FLOAT_EQ(points[206].y, 10.0f);
    GrainShapeScreen& odd = Make<GrainShapeScreen>("grainshapescreen", R"(shape-order="12")");
    mModel.Change(1, 0.0f);
    odd.ComputeCurve();
    for (const auto& point : odd.GetCurvePoints())
        ASSERT_FLOAT_EQ(point.y, 10.0f) << "a flat line on the bottom margin";
}

TEST_F(EnvelopeShapeScreenTest, AVerticalDragEditsTheAmount)
{
    TranceGateShapeScreen& gate = Make<TranceGateShapeScreen>("trancegateshapescreen");
    mModel.mParams[3].value = 0.5f;
    gate.mouseDown(At(gate, 50.0f, 80.0f, 50.0f, 80.0f));
    gate.mouseDrag(At(gate, 90.0f, 20.0f, 50.0f, 80.0f));
    EXPECT_FLOAT_EQ(mModel.mParams[3].value, 0.6f) << "60 pixels up: +0.1, no horizontal effect";
    gate.mouseDrag(At(gate, 90.0f, 2000.0f, 50.0f, 80.0f));
    EXPECT_EQ(mModel.mParams[3].value, 0.0f);
    gate.mouseUp(At(gate, 90.0f, 2000.0f, 50.0f, 80.0f));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
