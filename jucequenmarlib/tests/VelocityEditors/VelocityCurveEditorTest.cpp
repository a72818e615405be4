// The older velocity curve editor in the legacy product's secondary slot:
// its default handles, clicks that add and right-clicks that remove
// handles, the handle constraints, the curve's gaps and the handle size on a
// resize, the point parameters written after every edit and read back, the
// count parameter, the fading velocity marks and the refused bindings.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VelocityEditorsSupport.h"
#include "widgets/editors/BasicCurveEditor.h"
#include "widgets/editors/VelocityCurveEditor.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

class VelocityCurveEditorTest : public VelocityEditorsFixture
{
protected:
    static std::vector<juce::Point<int>> Positions(const DeprecatedVelocityCurveEditor& editor)
    {
        std::vector<juce::Point<int>> positions;
        for (int i = 0; i < editor.GetPointCount(); ++i)
            positions.push_back(editor.GetPoint(i).getPosition());
        return positions;
    }

    void Click(DeprecatedVelocityCurveEditor& editor, juce::Point<float> at,
               int modifiers = juce::ModifierKeys::leftButtonModifier)
    {
        editor.mouseDown(Mouse(editor, at, at, modifiers));
        editor.mouseUp(Mouse(editor, at, at, modifiers));
    }
};

TEST_F(VelocityCurveEditorTest, OnlyTheLegacySecondarySlotBuildsTheOlderEditor)
{
    EXPECT_NO_THROW(Editor());
    mRegistry.SetSlotIndex(0);
    EXPECT_NE(dynamic_cast<VelocityCurveEditor*>(
                  &BuildNamed<DeclarativeUI::SmartComponent>(EditorElement("main"), "main")),
              nullptr);
}

TEST_F(VelocityCurveEditorTest, StartsWithTheDiagonalAndAddsHandlesOnClicks)
{
    DeprecatedVelocityCurveEditor& editor = Editor();
    EXPECT_EQ(editor.PointSize(), 40);
    EXPECT_EQ(Positions(editor), (std::vector<juce::Point<int>>{{0, 100}, {200, 0}}));
    EXPECT_EQ(editor.GetPoint(1).getName(), editor.getName() + "1");
    EXPECT_EQ(editor.GetCurvePath().getBounds(), juce::Rectangle<float>(20.0f, 20.0f, 200.0f, 100.0f));
    // A click centres a handle under the pointer and writes every parameter.
    Click(editor, {120.0f, 70.0f});
    EXPECT_EQ(Positions(editor), (std::vector<juce::Point<int>>{{0, 100}, {100, 50}, {200, 0}}));
    EXPECT_FLOAT_EQ(Value(kCount), 0.75f);
    EXPECT_FLOAT_EQ(Value(kPairs + 2), 0.5f);
    EXPECT_FLOAT_EQ(Value(kPairs + 3), 0.5f);
    EXPECT_FLOAT_EQ(Value(kPairs + 4), 1.0f);
    EXPECT_TRUE(editor.IsCurveChanged());
    Click(editor, {60.0f, 130.0f});
    ASSERT_EQ(editor.GetPointCount(), 4);
    // At the maximum a click adds nothing but still writes the parameters.
    mModel.mParams[kCount].value = 0.0f;
    Click(editor, {180.0f, 30.0f});
    EXPECT_EQ(editor.GetPointCount(), 4);
    EXPECT_FLOAT_EQ(Value(kCount), 1.0f);
}

TEST_F(VelocityCurveEditorTest, RightClicksRemoveInnerHandlesOnly)
{
    DeprecatedVelocityCurveEditor& editor = Editor();
    Click(editor, {120.0f, 70.0f});
    for (int index : {0, 2})
    {
        editor.GetPoint(index).mouseDown(Mouse(editor.GetPoint(index), {5.0f, 5.0f}, {5.0f, 5.0f}, kRight));
        EXPECT_EQ(editor.GetPointCount(), 3);
    }
    editor.GetPoint(1).mouseDown(Mouse(editor.GetPoint(1), {5.0f, 5.0f}, {5.0f, 5.0f}, kRight));
    EXPECT_EQ(Positions(editor), (std::vector<juce::Point<int>>{{0, 100}, {200, 0}}));
    EXPECT_FLOAT_EQ(Value(kCount), 0.5f);
}

TEST_F(VelocityCurveEditorTest, HandlesStayBetweenTheirNeighboursAndInside)
{
    struct Case
    {
        const char* name;
        std::string attributes;
        int index;
        juce::Point<int> wanted;
        juce::Point<int> result;
    };
    const std::vector<Case> cases = {
        {"first point travels right up to the second", "", 0, {180, 50}, {100, 50}},
        {"first point fixed to the left edge", R"(firstxaxisfixed="1")", 0, {80, 50}, {0, 50}},
        // The flags convert as atoi does: a plus sign is read, a number beyond the int range is no 1.
        {"a signed one fixes the first point", R"(firstxaxisfixed="+1")", 0, {80, 50}, {0, 50}},
        {"a number that wraps to one does not", R"(firstxaxisfixed="4294967297")", 0, {80, 50}, {80, 50}},
        {"last point fixed to the right edge", R"(lastxaxisfixed="1")", 2, {150, 30}, {200, 30}},
        {"last point stops at its neighbour", "", 2, {20, 30}, {100, 30}},
        {"inner point stops at its neighbour", "", 1, {230, 10}, {200, 10}},
        {"below the bottom", "", 1, {100, 500}, {100, 100}},
        {"above the top", "", 1, {100, -50}, {100, 0}},
    };
    for (const Case& c : cases)
    {
        DeprecatedVelocityCurveEditor& editor = Editor(c.attributes);
        Click(editor, {120.0f, 70.0f});
        // Dragged as the pointer drags it, from its press position.
        auto& point = editor.GetPoint(c.index);
        const juce::Point<float> press(5.0f, 5.0f);
        const juce::Point<int> start = point.getPosition();
        point.mouseDown(Mouse(point, press, press));
        point.mouseDrag(Mouse(point, press + (c.wanted - start).toFloat(), press));
        point.mouseUp(Mouse(point, press + (c.wanted - start).toFloat(), press));
        EXPECT_EQ(editor.GetPoint(c.index).getPosition(), c.result) << c.name;
    }
}

TEST_F(VelocityCurveEditorTest, DraggingWritesTheHandlesAndTheParametersMoveThem)
{
    DeprecatedVelocityCurveEditor& editor = Editor();
    auto& last = editor.GetPoint(1);
    last.mouseDown(Mouse(last, {5.0f, 5.0f}, {5.0f, 5.0f}));
    last.mouseDrag(Mouse(last, {5.0f, 55.0f}, {5.0f, 5.0f}));
    EXPECT_FLOAT_EQ(Value(kPairs + 3), 0.5f);
    // The model moves a handle; equal values change nothing.
    mModel.Change(kPairs + 1, 0.25f);
    EXPECT_EQ(editor.GetPoint(0).getPosition(), juce::Point<int>(0, 75));
    // The count raised from 2 to 4: every handle takes its stored place, the
    // two new ones the bottom-right corner their pairs hold.
    for (int id : {kPairs + 4, kPairs + 6})
        mModel.mParams[id].value = 1.0f;
    mModel.Change(kCount, 1.0f);
    EXPECT_EQ(Positions(editor), (std::vector<juce::Point<int>>{{0, 75}, {200, 50}, {200, 100}, {200, 100}}));
    // A count of 1 or the current count is ignored.
    mModel.Change(kCount, 0.25f);
    EXPECT_EQ(editor.GetPointCount(), 4);
    mModel.Change(kCount, 1.0f);
    EXPECT_EQ(editor.GetPointCount(), 4);
}

TEST_F(VelocityCurveEditorTest, ACountToldAfterItsHandlesShowsAndKeepsTheStoredCurve)
{
    DeprecatedVelocityCurveEditor& editor = Editor();
    // A stored four-handle curve whose handles were told before the count
    // (or not at all, being unchanged): only the count arrives now.
    const float stored[] = {0.0f, 0.0f, 0.25f, 0.75f, 0.5f, 0.25f, 1.0f, 1.0f};
    for (int i = 0; i < 2 * kPairCount; ++i)
        mModel.mParams[kPairs + i].value = stored[i];
    mModel.Change(kCount, 1.0f);
    EXPECT_EQ(Positions(editor), (std::vector<juce::Point<int>>{{0, 100}, {50, 25}, {100, 75}, {200, 0}}));
    // Dragging one handle writes it and leaves the others as stored.
    auto& third = editor.GetPoint(2);
    third.mouseDown(Mouse(third, {5.0f, 5.0f}, {5.0f, 5.0f}));
    third.mouseDrag(Mouse(third, {5.0f, 15.0f}, {5.0f, 5.0f}));
    third.mouseUp(Mouse(third, {5.0f, 15.0f}, {5.0f, 5.0f}));
    const float written[] = {0.0f, 0.0f, 0.25f, 0.75f, 0.5f, 0.15f, 1.0f, 1.0f};
    for (int i = 0; i < 2 * kPairCount; ++i)
        EXPECT_NEAR(Value(kPairs + i), written[i], 1.0e-6f) << "parameter " << i;
    EXPECT_FLOAT_EQ(Value(kCount), 1.0f);
}

TEST_F(VelocityCurveEditorTest, VelocityMarksLightAndFade)
{
    DeprecatedVelocityCurveEditor& editor = Editor();
    mModel.Change(kFeedback + 3, 0.0f);
    mModel.Change(kFeedback + 4, 1.5f);
    EXPECT_FALSE(editor.IsFading());
    EXPECT_EQ(editor.GetMarkLife(3), 0);
    mModel.Change(kFeedback + 5, 1.0f);
    EXPECT_TRUE(editor.IsFading());
    EXPECT_EQ(editor.GetMarkLife(5), DeprecatedVelocityCurveEditor::kMarkLife);
    // A velocity of 1 lands at the right end of the travel, on the curve's top.
    EXPECT_EQ(editor.MarkTop(1.0f), juce::Point<float>(220.0f, 20.0f));
    EXPECT_EQ(editor.MarkTop(0.5f), juce::Point<float>(120.0f, 70.0f));
    for (int tick = 0; tick < 10; ++tick)
        editor.Tick();
    mModel.Change(kFeedback + 5, 0.4f);
    EXPECT_EQ(editor.GetMarkLife(5), DeprecatedVelocityCurveEditor::kMarkLife);
    for (int tick = 0; tick < DeprecatedVelocityCurveEditor::kMarkLife; ++tick)
        editor.Tick();
    EXPECT_FALSE(editor.IsFading());
}

TEST_F(VelocityCurveEditorTest, GapsAndHandleSizesFollowTheHeight)
{
    DeprecatedVelocityCurveEditor& gapped = Editor(R"(gap-size="5")");
    gapped.setSize(kWidth, 2 * kHeight);
    // Handles of 80 now; the segment stops 10 pixels short of both centres.
    ASSERT_EQ(gapped.PointSize(), 80);
    juce::Path::Iterator segment(gapped.GetCurvePath());
    ASSERT_TRUE(segment.next());
    const juce::Point<float> c0(40.0f, 240.0f);
    const juce::Point<float> c1(200.0f, 40.0f);
    const float distance = c0.getDistanceFrom(c1);
    EXPECT_NEAR(juce::Point<float>(segment.x1, segment.y1).getDistanceFrom(c0), 10.0f, 1.5f);
    ASSERT_TRUE(segment.next());
    EXPECT_NEAR(juce::Point<float>(segment.x1, segment.y1).getDistanceFrom(c1), 10.0f, 1.5f);
    EXPECT_GT(distance, 20.0f);

    DeprecatedVelocityCurveEditor& odd = Editor();
    odd.setSize(kWidth, 144);
    EXPECT_EQ(odd.GetPoint(0).getWidth(), 42);
}

TEST_F(VelocityCurveEditorTest, AGapMayNameAGuiConstant)
{
    mRegistry.AddDoubleConstant("CURVE_GAP", 5.0, false);
    struct Case
    {
        const char* gap;
        float shortBy; ///< at twice the base height
    };
    for (const Case& c : {Case{"CURVE_GAP", 10.0f}, Case{"CURVE_GAP - 2", 6.0f}})
    {
        DeprecatedVelocityCurveEditor& editor = Editor(std::string("gap-size=\"") + c.gap + "\"");
        editor.setSize(kWidth, 2 * kHeight);
        juce::Path::Iterator segment(editor.GetCurvePath());
        ASSERT_TRUE(segment.next()) << c.gap;
        EXPECT_NEAR(juce::Point<float>(segment.x1, segment.y1).getDistanceFrom({40.0f, 240.0f}), c.shortBy,
                    1.5f)
            << c.gap;
    }
}

TEST_F(VelocityCurveEditorTest, AResetReplacesTheHandlesAndKeepsTheOtherChildren)
{
    // A caption declared inside the editor belongs to the build, not to the
    // handles: resetting the handles leaves it in place.
    StoreDiagonal();
    DeprecatedVelocityCurveEditor& editor = BuildNamed<DeprecatedVelocityCurveEditor>(
        R"(<velocitycurveeditor title="captioned" x="0" y="0" w="240" h="140" bg-color="ff40a0ff">)" +
            Params(kFeedback, 128) + Params(kCount, 1) + Params(kPairs, 2 * kPairCount) +
            R"(<smartcomponent title="captioned_caption" x="10" y="10" w="60" h="16"/></velocitycurveeditor>)",
        "captioned");
    ASSERT_NE(editor.FindChild("captioned_caption", false), nullptr);
    Click(editor, {120.0f, 70.0f});
    ASSERT_EQ(editor.GetPointCount(), 3);
    editor.ResetPoints();
    EXPECT_EQ(Positions(editor), (std::vector<juce::Point<int>>{{0, 100}, {200, 0}}));
    EXPECT_NE(editor.FindChild("captioned_caption", false), nullptr);
    EXPECT_EQ(editor.getNumChildComponents(), 3) << "the caption and the two handles";
}

/// The fill under the curve starts from the colour at half its alpha,
/// rounded to the nearest integer with halves upward (253 gives 127, where
/// rounding halves to even would give 126). A tall widget keeps the
/// gradient's first row at its starting colour.
TEST_F(VelocityCurveEditorTest, TheFillStartsAtHalfTheColoursAlphaRoundedToTheNearest)
{
    juce::Component widget;
    widget.setSize(4, 10000);
    juce::Path fill;
    fill.addRectangle(0.0f, 0.0f, 4.0f, 10000.0f);
    const std::pair<int, int> cases[] = {{255, 128}, {253, 127}, {250, 125}, {1, 1}, {0, 0}};
    for (const auto& [alpha, top] : cases)
    {
        juce::Image image(juce::Image::ARGB, 4, 4, true);
        juce::Graphics g(image);
        BasicCurveEditor::PaintGlowingCurve(
            g, widget, juce::Path(), fill, 1.0f,
            juce::Colour(0xff40a0ffu).withAlpha(static_cast<juce::uint8>(alpha)));
        EXPECT_EQ(static_cast<int>(image.getPixelAt(2, 0).getAlpha()), top) << alpha;
    }
}

TEST_F(VelocityCurveEditorTest, RefusesAnOddNumberOfPointIds)
{
    const std::string error = BuildErrorOf(
        "<velocitycurveeditor title=\"odd\" x=\"0\" y=\"0\" w=\"240\" h=\"140\">" + Params(kFeedback, 128) +
        Params(kCount, 1) + Params(kPairs, 3) + "</velocitycurveeditor>");
    EXPECT_NE(error.find("Velocity curve editor - Wrong number of curve parameters"), std::string::npos)
        << error;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
