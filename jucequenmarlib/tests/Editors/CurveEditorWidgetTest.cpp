// The curve editor widget: its data parameter edited by mouse drags (one
// gesture each, sent at release or while drawing in place), the undo and
// redo slots, changes from outside on the undo stack, the same drags
// through a real window's peer with a picture of the result, and the small
// view's steps, trails and head dots drawn under the editor's curve.

#include <gtest/gtest.h>

#include "EditorWidgetsSupport.h"
#include "widgets/displays2/CurveEditor.h"
#include "../SmartComponent/ServerPointer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kCurve = MixedModel::kFirstData;
constexpr int kValues = 33; // half range 16: index i at x = i / 16 - 1
constexpr int kWidth = 320;
constexpr int kHeight = 160;

std::string EditorElement(const std::string& name)
{
    return R"(<curve-editor title=")" + name + R"(" param=")" + std::to_string(kCurve) +
           R"(" x="0" y="0" w="320" h="160" bg-color="0xff101418" color="0xff40c0ff" alpha-value="1"/>)";
}

/// The pixel x of a value index and the pixel y of a value.
float PixelX(int index)
{
    return static_cast<float>(index) / (kValues - 1) * kWidth;
}
float PixelY(float value)
{
    return (1.0f - value) * 0.5f * kHeight;
}

class CurveEditorWidgetTest : public EditorWidgetsFixture
{
protected:
    CurveEditorWidgetTest() { mMixed.SetCurve(kCurve, std::vector<float>(kValues, 0.0f)); }

    CurveEditor& Editor()
    {
        const std::string name = "ce" + std::to_string(mCount++);
        return BuildNamed<CurveEditor>(EditorElement(name), name);
    }

    /// A drag in pixels from the first point through the others.
    static void Drag(CurveEditor& editor, const std::vector<juce::Point<float>>& points)
    {
        const juce::Point<float> down = points.front();
        editor.mouseDown(At(editor, down.x, down.y, down.x, down.y));
        for (std::size_t i = 1; i < points.size(); ++i)
            editor.mouseDrag(At(editor, points[i].x, points[i].y, down.x, down.y));
        editor.mouseUp(At(editor, points.back().x, points.back().y, down.x, down.y));
    }

    std::vector<float> Curve() { return mMixed.Curve(kCurve); }
    std::vector<std::string>& Edits() { return mMixed.mData[kCurve].edits; }
};

TEST_F(CurveEditorWidgetTest, ToolsWriteTheDraggedSpanAsOneGesture)
{
    // Each case starts from a flat curve; only the listed indexes change.
    const struct
    {
        const char* what;
        int tool;
        std::vector<juce::Point<float>> points;
        std::vector<std::pair<int, float>> changed;
    } cases[] = {
        {"square over 10..20 at 0.5: index 10 is not written back",
         5,
         {{PixelX(10), PixelY(0.0f)}, {PixelX(20), PixelY(0.5f)}},
         {{11, -0.5f},
          {12, -0.5f},
          {13, -0.5f},
          {14, -0.5f},
          {15, 0.5f},
          {16, 0.5f},
          {17, 0.5f},
          {18, 0.5f},
          {19, 0.5f},
          {20, 0.5f}}},
        {"line from the press to the mouse",
         1,
         {{PixelX(0), PixelY(0.0f)}, {PixelX(4), PixelY(1.0f)}},
         {{1, 0.25f}, {2, 0.5f}, {3, 0.75f}, {4, 1.0f}}},
        {"line dragged leftwards",
         1,
         {{PixelX(8), PixelY(0.0f)}, {PixelX(6), PixelY(-1.0f)}},
         {{7, -0.5f}, {8, 0.0f}}},
        {"freehand writes while dragging",
         0,
         {{PixelX(2), PixelY(0.0f)}, {PixelX(4), PixelY(0.5f)}},
         {{3, 0.25f}, {4, 0.5f}}},
        {"random from state 0 adds nothing at first",
         4,
         {{PixelX(3), PixelY(0.0f)}, {PixelX(3), PixelY(1.0f)}},
         {}},
        {"outside the component the mouse is clamped",
         1,
         {{PixelX(30), PixelY(0.0f)}, {PixelX(40), PixelY(-3.0f)}},
         {{31, -0.5f}, {32, -1.0f}}},
    };
    for (const auto& c : cases)
    {
        mMixed.SetCurve(kCurve, std::vector<float>(kValues, 0.0f));
        CurveEditor& editor = Editor();
        CallSlot<int>(editor, "SetActive", c.tool);
        Edits().clear();
        Drag(editor, c.points);
        std::vector<float> expected(kValues, 0.0f);
        for (const auto& [index, value] : c.changed)
            expected[static_cast<std::size_t>(index)] = value;
        const std::vector<float> curve = Curve();
        for (int i = 0; i < kValues; ++i)
            EXPECT_NEAR(curve[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], 1e-5)
                << c.what << " at " << i;
        ASSERT_GE(Edits().size(), 3u) << c.what;
        EXPECT_EQ(Edits().front(), "begin") << c.what;
        EXPECT_EQ(Edits()[Edits().size() - 2], "data") << c.what;
        EXPECT_EQ(Edits().back(), "end") << c.what;
        mRoot->DeleteSmartChild(&editor);
    }
}

TEST_F(CurveEditorWidgetTest, UndoAndRedoWalkTheCurvesFromTheMouseAndFromOutside)
{
    CurveEditor& editor = Editor();
    const std::vector<float> flat(kValues, 0.0f);
    // The curve as loaded is the only snapshot: undo has nothing to go back to.
    CallSlot<>(editor, "Undo");
    EXPECT_EQ(Curve(), flat);
    EXPECT_TRUE(Edits().empty());

    CallSlot<int>(editor, "SetActive", 1);
    Drag(editor, {{PixelX(0), PixelY(0.0f)}, {PixelX(4), PixelY(1.0f)}});
    const std::vector<float> drawn = Curve();
    ASSERT_NE(drawn, flat);
    EXPECT_EQ(editor.GetModel()->GetUndoDepth(), 2u);

    // A preset loaded from outside is a step of its own; the same curve twice is one step.
    std::vector<float> preset(kValues, 0.25f);
    mMixed.ChangeCurve(kCurve, preset);
    mMixed.ChangeCurve(kCurve, preset);
    EXPECT_EQ(editor.GetModel()->GetUndoDepth(), 3u);

    Edits().clear();
    CallSlot<>(editor, "Undo");
    EXPECT_EQ(Curve(), drawn);
    EXPECT_EQ(Edits(), (std::vector<std::string>{"begin", "data", "end"})) << "undo is sent as a gesture";
    CallSlot<>(editor, "Undo");
    EXPECT_EQ(Curve(), flat);
    CallSlot<>(editor, "Undo");
    EXPECT_EQ(Curve(), flat) << "nothing before the curve as loaded";
    CallSlot<>(editor, "Redo");
    EXPECT_EQ(Curve(), drawn);
    CallSlot<>(editor, "Redo");
    EXPECT_EQ(Curve(), preset);

    // A new edit empties the redo stack but for itself: a redo re-applies the current curve.
    CallSlot<int>(editor, "SetActive", 6);
    Drag(editor, {{PixelX(0), PixelY(0.0f)}, {PixelX(32), PixelY(0.0f)}});
    EXPECT_EQ(Curve(), flat);
    EXPECT_EQ(editor.GetModel()->GetRedoDepth(), 1u);
    CallSlot<>(editor, "Redo");
    EXPECT_EQ(Curve(), flat);
}

TEST_F(CurveEditorWidgetTest, BrokenBindingsAreRefusedOrIgnored)
{
    EXPECT_NE(BuildErrorOf(R"(<curve-editor title="lost" x="0" y="0" w="10" h="10"/>)")
                  .find("Not curve param id for curve-small-view lost"),
              std::string::npos);
    mRoot->DeleteAllSmartChildren();
    // A block that is no whole number of floats: drags neither write nor record.
    mMixed.mData[kCurve].data = {1, 2, 3};
    CurveEditor& editor = Editor();
    EXPECT_FALSE(editor.IsCurveParamDataValid());
    CallSlot<int>(editor, "SetActive", 1);
    Drag(editor, {{PixelX(0), PixelY(0.0f)}, {PixelX(4), PixelY(1.0f)}});
    EXPECT_EQ(mMixed.mData[kCurve].data, (std::vector<std::uint8_t>{1, 2, 3}));
}

/// An editor bound under the small view's roles: a curve dipping to -0.75 over
/// indexes 10..20, one voice at index 20 that came from 16 and before that 10,
/// and a quantization parameter (8 positions, index 1 draws 16 steps).
class BoundCurveEditorTest : public CurveEditorWidgetTest
{
protected:
    static constexpr int kRemanence = kCurve + 1;
    static constexpr int kQuantization = 7;
    static constexpr int kTrails = 3;

    BoundCurveEditorTest()
    {
        std::vector<float> curve(kValues, 0.0f);
        for (int i = 10; i <= 20; ++i)
            curve[static_cast<std::size_t>(i)] = -0.75f;
        mMixed.SetCurve(kCurve, curve);
        std::vector<float> remanence(CurveSmallView::kVoices * kTrails, 0.0f);
        remanence[0] = 20.0f;
        remanence[1] = 16.0f;
        remanence[2] = 10.0f;
        mMixed.SetCurve(kRemanence, remanence);
        mModel.Discrete(kQuantization, 8, 0.0f);
    }

    static std::string Element(const std::string& name)
    {
        return R"(<curve-editor title=")" + name +
               R"(" x="0" y="0" w="320" h="160" bg-color="0xff101418" color="0xff40c0ff" glow-size="0">)" +
               R"(<multiple_params param=")" + std::to_string(kCurve) + R"(" title="Curve"/>)" +
               R"(<multiple_params param=")" + std::to_string(kRemanence) + R"(" title="Remanence"/>)" +
               R"(<multiple_params param=")" + std::to_string(kQuantization) +
               R"(" title="Quantization"/></curve-editor>)";
    }

    /// The height of the editor's curve at the pixel x of a value index.
    static float CurveHeightAt(const juce::Path& path, int index)
    {
        for (juce::Path::Iterator it(path); it.next();)
            if (std::abs(it.x1 - static_cast<float>(index * kWidth) / kValues) < 0.01f)
                return it.y1;
        return -1.0f;
    }
};

TEST_F(BoundCurveEditorTest, TheSmallViewsStepsTrailsAndDotsFollowTheParameters)
{
    CurveEditor& editor = BuildNamed<CurveEditor>(Element("bound"), "bound");
    const float column = static_cast<float>(kWidth) / kValues;
    // Unquantized, index 10 dips; a quantization notice from outside redraws in steps of
    // three, so 10 and 11 show the value at 9.
    EXPECT_EQ(CurveHeightAt(editor.GetEditorCurvePath(), 10), PixelY(-0.75f));
    mModel.Change(kQuantization, 1.0f / 7.0f);
    EXPECT_EQ(editor.GetQuantSteps(), 16);
    EXPECT_EQ(CurveHeightAt(editor.GetEditorCurvePath(), 10), PixelY(0.0f));
    EXPECT_EQ(CurveHeightAt(editor.GetEditorCurvePath(), 12), PixelY(-0.75f));

    // The voice's dot sits on the curve at index 20; trail 1 runs back to 16 and trail 2 to 10.
    const juce::Rectangle<float> dot = editor.GetHeadDots().getBounds();
    EXPECT_NEAR(dot.getCentreX(), 20 * column, 0.01f);
    EXPECT_NEAR(dot.getCentreY(), PixelY(-0.75f), 0.01f);
    EXPECT_NEAR(dot.getWidth(), 16.0f, 0.01f);
    ASSERT_EQ(editor.GetTrailPaths().size(), static_cast<std::size_t>(kTrails));
    const juce::Rectangle<float> trail = editor.GetTrailPaths()[1].getBounds();
    EXPECT_NEAR(trail.getX(), 16 * column, 0.01f);
    EXPECT_NEAR(trail.getRight(), 20 * column, 0.01f);
    EXPECT_NEAR(editor.GetTrailPaths()[2].getBounds().getX(), 10 * column, 0.01f);

    // A resize rebuilds the trails in the new width.
    editor.setSize(kWidth * 2, kHeight);
    EXPECT_NEAR(editor.GetHeadDots().getBounds().getCentreX(), 40 * column, 0.01f);
}

TEST_F(BoundCurveEditorTest, AWindowShowsTheTrailsAndTheDotInTheLightColour)
{
    mRegistry.GetComponents().clear();
    auto window = mBuilder.BuildComponentTree(
        Parse("<components>" + Element("window_bound") + "</components>"), "window", kWidth, kHeight);
    juce::Component desktop;
    desktop.setBounds(60, 60, kWidth, kHeight);
    desktop.addAndMakeVisible(window.get());
    desktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    desktop.setVisible(true);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.isShowing(); }));
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = window->createComponentSnapshot(window->getLocalBounds());
    SavePng(shot, "curve_editor_trails.png");
    window.reset();
    desktop.removeFromDesktop();

    const juce::Colour background(0xff101418u);
    // The light colour of 0xff40c0ff: each channel 255 - (255 - c) x 0.71428573.
    const juce::Colour light(118, 210, 255);
    const auto close = [](juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs(a.getRed() - b.getRed()) <= tolerance &&
               std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
               std::abs(a.getBlue() - b.getBlue()) <= tolerance;
    };
    const int curveRow = static_cast<int>(PixelY(-0.75f));
    // Below the curve's stroke: inside the dot at index 20, then on trail 1 at 80 % over the background.
    EXPECT_TRUE(close(shot.getPixelAt(190, curveRow + 6), light, 2))
        << shot.getPixelAt(190, curveRow + 6).toString();
    const juce::Colour trailShade = light.interpolatedWith(background, 0.2f);
    EXPECT_TRUE(close(shot.getPixelAt(175, curveRow + 2), trailShade, 6))
        << shot.getPixelAt(175, curveRow + 2).toString();
    EXPECT_TRUE(close(shot.getPixelAt(175, curveRow + 12), background, 0)) << "away from the trail";
}

/// A range selector over the editor in a desktop window: dragging one of its
/// handles moves the range and draws nothing, and the editor draws again after.
TEST_F(CurveEditorWidgetTest, ARangeHandleDraggedOverTheEditorDrawsNothing)
{
    constexpr int kStart = 10, kStop = 11;
    mModel.mParams[kStart].value = 0.0f;
    mModel.mParams[kStop].value = 1.0f;
    mRegistry.GetComponents().clear();
    auto window = mBuilder.BuildComponentTree(
        Parse(R"(<components><rangeselector title="zone" param-id-start="10" param-id-stop="11" x="0" y="0" )"
              R"(w="320" h="160">)" +
              EditorElement("zone_Child") + "</rangeselector></components>"),
        "window", kWidth, kHeight);
    juce::Component desktop;
    desktop.setBounds(60, 60, kWidth, kHeight);
    desktop.addAndMakeVisible(window.get());
    desktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    desktop.setVisible(true);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.isShowing(); }));
    auto& editor = dynamic_cast<CurveEditor&>(*window->FindChild("zone_Child", true));
    std::int64_t time = 1000;
    auto drag = [&](std::vector<juce::Point<float>> points)
    {
        SendPeerMouse(desktop, points.front(), LeftButtonIf(false), time += 50);
        for (const juce::Point<float>& point : points)
            SendPeerMouse(desktop, point, LeftButtonIf(true), time += 50);
        SendPeerMouse(desktop, points.back(), LeftButtonIf(false), time += 50);
    };
    // Freehand writes while the mouse moves, a line at the release.
    for (const int tool : {0, 1})
    {
        SCOPED_TRACE(tool);
        mMixed.SetCurve(kCurve, std::vector<float>(kValues, 0.0f));
        mModel.mParams[kStart].value = 0.0f;
        CallSlot<int>(editor, "SetActive", tool);
        // The start handle, at the left edge and near the top, dragged to the middle.
        drag({{1.0f, 5.0f}, {PixelX(8), 5.0f}, {PixelX(16), 5.0f}});
        EXPECT_GT(mModel.mParams[kStart].value, 0.4f) << "the handle moved the range";
        EXPECT_EQ(Curve(), std::vector<float>(kValues, 0.0f)) << "the handle's drag drew nothing";
        EXPECT_TRUE(editor.IsDrawingEnabled());
        // Away from the handles the same kind of drag draws.
        drag({{PixelX(20), PixelY(0.5f)}, {PixelX(22), PixelY(0.5f)}, {PixelX(24), PixelY(0.5f)}});
        EXPECT_NEAR(Curve()[22], 0.5f, 1e-5) << "the editor draws again";
    }
    DeclarativeUI::Testing::PumpMessages(100);
    SavePng(window->createComponentSnapshot(window->getLocalBounds()), "curve_editor_under_range.png");
}

/// The editor in a desktop window, drawn on through the window's peer.
TEST_F(CurveEditorWidgetTest, DragsInAWindowShapeTheCurve)
{
    constexpr int kX = 60, kY = 60;
    mRegistry.GetComponents().clear();
    auto window = mBuilder.BuildComponentTree(
        Parse("<components>" + EditorElement("window_ce") + "</components>"), "window", kWidth, kHeight);
    juce::Component desktop;
    desktop.setBounds(kX, kY, kWidth, kHeight);
    desktop.addAndMakeVisible(window.get());
    desktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    desktop.setVisible(true);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.isShowing(); }));
    auto& editor = dynamic_cast<CurveEditor&>(*window->FindChild("window_ce", false));
    std::int64_t time = 1000;
    auto send = [&](juce::Point<float> p, bool down)
    { SendPeerMouse(desktop, p, LeftButtonIf(down), time += 50); };
    auto drag = [&](std::vector<juce::Point<float>> points)
    {
        send(points.front(), false);
        send(points.front(), true);
        for (std::size_t i = 1; i < points.size(); ++i)
            send(points[i], true);
        send(points.back(), false);
    };
    // A sine period over 0..16 at amplitude 0.75, then a square over 20..28 at -0.5.
    CallSlot<int>(editor, "SetActive", 3);
    drag({{PixelX(0), PixelY(0.0f)}, {PixelX(8), PixelY(0.5f)}, {PixelX(16), PixelY(0.75f)}});
    std::vector<float> curve = Curve();
    EXPECT_NEAR(curve[4], 0.75f, 1e-4);
    EXPECT_NEAR(curve[12], -0.75f, 1e-4);
    CallSlot<int>(editor, "SetActive", 5);
    drag({{PixelX(20), PixelY(0.0f)}, {PixelX(28), PixelY(-0.5f)}});
    curve = Curve();
    EXPECT_NEAR(curve[22], 0.5f, 1e-5);
    EXPECT_NEAR(curve[26], -0.5f, 1e-5);
    EXPECT_EQ(editor.GetModel()->GetUndoDepth(), 3u);
    EXPECT_EQ(std::count(Edits().begin(), Edits().end(), "begin"), 2);

    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = window->createComponentSnapshot(window->getLocalBounds());
    SavePng(shot, "curve_editor_window.png");
    // The curve's colour on the crest of the sine, the background far from the curve.
    auto near = [&](int x, int y, juce::Colour colour)
    {
        for (int dy = -3; dy <= 3; ++dy)
            if (shot.getPixelAt(x, y + dy).getBlue() > 200 && colour.getBlue() > 200)
                return true;
        return false;
    };
    EXPECT_TRUE(
        near(static_cast<int>(PixelX(4)), static_cast<int>(PixelY(0.75f)), juce::Colour(0xff40c0ffu)));
    EXPECT_EQ(shot.getPixelAt(static_cast<int>(PixelX(4)), 150).getBlue(), 0x18);

    // Undo from a button's slot goes back to the sine alone.
    CallSlot<>(editor, "Undo");
    EXPECT_NEAR(Curve()[22], 0.0f, 1e-6);
    window.reset();
    desktop.removeFromDesktop();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
