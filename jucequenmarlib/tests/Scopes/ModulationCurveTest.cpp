// The modulation curve: which point a press grabs, the jump and the clamped
// drag written to the four parameters inside one gesture, the disabled
// widget ignoring the mouse, and the curve seen in a window.

#include <gtest/gtest.h>

#include "../Displays2/Displays2TestSupport.h"
#include "widgets/scopes/ModulationCurve.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class ModulationCurveTest : public Displays2Fixture
{
protected:
    /// A 221 x 121 curve on parameters 1..4 (start, control x, control y, end).
    ModulationCurve& Curve(float start, float midX, float midY, float end)
    {
        mModel.mParams[1].value = start;
        mModel.mParams[2].value = midX;
        mModel.mParams[3].value = midY;
        mModel.mParams[4].value = end;
        return Build<ModulationCurve>(
            R"(<modulation-curve x="10" y="10" w="221" h="121" line-color="0xFFFFCC00" )"
            R"(arrow-color="0xFF808080" background-color="0xFF101820">)"
            R"(<multiple_params param="1"/><multiple_params param="2"/><multiple_params param="3"/>)"
            R"(<multiple_params param="4"/></modulation-curve>)");
    }

    /// The pixel of a point in curve units (as the widget maps a pointer).
    static juce::Point<float> PixelOf(const ModulationCurve& curve, float x, float y)
    {
        return {(x + 0.055f) / 1.1f * static_cast<float>(curve.getWidth()),
                (1.1f - y) / 1.2f * static_cast<float>(curve.getHeight())};
    }

    void ClearEdits()
    {
        for (auto& [id, param] : mModel.mParams)
            param.edits.clear();
    }
};

TEST_F(ModulationCurveTest, APressGrabsTheNearestPointWithinReach)
{
    struct Case
    {
        const char* what;
        float x, y;
        int point;
    };
    const Case cases[] = {
        {"on the start point", 0.0f, 0.2f, ModulationCurve::kStartPoint},
        {"near the control point", 0.55f, 0.62f, ModulationCurve::kControlPoint},
        {"on the end point", 1.0f, 0.8f, ModulationCurve::kEndPoint},
        {"far from every point", 0.5f, 0.1f, ModulationCurve::kNoPoint},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ModulationCurve& curve = Curve(0.2f, 0.5f, 0.6f, 0.8f);
        ClearEdits();
        const juce::Point<float> p = PixelOf(curve, c.x, c.y);
        curve.mouseDown(At(curve, p.x, p.y, p.x, p.y));
        EXPECT_EQ(curve.GetSelectedPoint(), c.point);
        if (c.point == ModulationCurve::kNoPoint)
            for (int id = 1; id <= 4; ++id)
                EXPECT_TRUE(mModel.mParams[id].edits.empty()) << "nothing written, no gesture, id " << id;
        curve.mouseUp(At(curve, p.x, p.y, p.x, p.y));
    }
}

TEST_F(ModulationCurveTest, DraggingMovesOnlyThePointsParametersClampedInsideOneGesture)
{
    ModulationCurve& curve = Curve(0.2f, 0.5f, 0.6f, 0.8f);
    ClearEdits();
    const juce::Point<float> start = PixelOf(curve, 0.0f, 0.2f);
    curve.mouseDown(At(curve, start.x, start.y, start.x, start.y));
    curve.mouseDrag(At(curve, start.x + 100.0f, -500.0f, start.x, start.y));
    EXPECT_FLOAT_EQ(mModel.mParams[1].value, 1.0f) << "dragged far above: clamped to 1";
    EXPECT_TRUE(mModel.mParams[2].edits.empty()) << "the start point never moves sideways";
    curve.mouseUp(At(curve, start.x + 100.0f, -500.0f, start.x, start.y));
    ASSERT_GE(mModel.mParams[1].edits.size(), 3u);
    EXPECT_EQ(mModel.mParams[1].edits.front(), "begin");
    EXPECT_EQ(mModel.mParams[1].edits.back(), "end");
    EXPECT_EQ(curve.GetSelectedPoint(), ModulationCurve::kNoPoint);

    ClearEdits();
    const juce::Point<float> mid = PixelOf(curve, 0.5f, 0.6f);
    curve.mouseDown(At(curve, mid.x, mid.y, mid.x, mid.y));
    curve.mouseDrag(At(curve, mid.x - 1000.0f, mid.y, mid.x, mid.y));
    EXPECT_FLOAT_EQ(mModel.mParams[2].value, 0.0f) << "control x clamped at 0";
    EXPECT_NEAR(mModel.mParams[3].value, 0.6f, 0.02f);
    curve.mouseUp(At(curve, mid.x - 1000.0f, mid.y, mid.x, mid.y));
    EXPECT_EQ(mModel.mParams[2].edits.back(), "end");
    EXPECT_EQ(mModel.mParams[3].edits.back(), "end");
    EXPECT_TRUE(mModel.mParams[4].edits.empty());
}

TEST_F(ModulationCurveTest, ModelChangesRefreshEveryPointAndADisabledCurveIgnoresTheMouse)
{
    ModulationCurve& curve = Curve(0.0f, 0.0f, 0.0f, 0.0f);
    mModel.mParams[1].value = 0.3f;
    mModel.mParams[3].value = 0.7f;
    mModel.Change(4, 0.9f);
    EXPECT_FLOAT_EQ(curve.GetStartY(), 0.3f);
    EXPECT_FLOAT_EQ(curve.GetMidY(), 0.7f);
    EXPECT_FLOAT_EQ(curve.GetEndY(), 0.9f);

    curve.setEnabled(false);
    ClearEdits();
    const juce::Point<float> end = PixelOf(curve, 1.0f, 0.9f);
    curve.mouseDown(At(curve, end.x, end.y, end.x, end.y));
    curve.mouseDrag(At(curve, end.x, 0.0f, end.x, end.y));
    curve.mouseUp(At(curve, end.x, 0.0f, end.x, end.y));
    EXPECT_EQ(curve.GetSelectedPoint(), ModulationCurve::kNoPoint);
    EXPECT_TRUE(mModel.mParams[4].edits.empty());
}

TEST_F(ModulationCurveTest, TheCurveIsDrawnInAWindow)
{
    ModulationCurve& curve = Curve(0.1f, 0.8f, 0.9f, 0.4f);
    const juce::Image screen = Screen("modulation-curve.png", juce::Colours::black);
    ASSERT_TRUE(screen.isValid());
    const juce::Point<float> start = curve.CurveToPixel(0.0f, 0.1f);
    EXPECT_EQ(Pixel(screen, curve, static_cast<int>(start.x) + 1, static_cast<int>(start.y)),
              juce::Colour(0xFFFFCC00))
        << "the start point's dot";
    EXPECT_EQ(Pixel(screen, curve, 200, 10), juce::Colour(0xFF101820)) << "the background";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
