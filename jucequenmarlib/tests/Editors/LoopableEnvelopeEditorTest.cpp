// The looping envelope editor built from its description: pins on the loop's
// points dragged within the loop's rules, the sustain point highlighted and
// kept off the last point, indexes following an inserted point, point drags
// written to the point parameters, and a picture of the loop.

#include <gtest/gtest.h>

#include "EditorWidgetsSupport.h"
#include "widgets/envelopes/LoopableMultipointEnvelopEditor.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kFirstPoint = 100; // x of point k at 100 + 2k, level at 101 + 2k
constexpr int kCount = 110;
constexpr int kSustain = 111;
constexpr int kLoopStart = 112;
constexpr int kLoopMode = 113;
constexpr int kMaxPoints = 5;

class LoopableEnvelopeEditorTest : public EditorWidgetsFixture
{
protected:
    /// Five points at x 0, 1/4, 1/2, 3/4, 1 on a 300 by 100 editor; `points` of them in use.
    LoopableMultipointEnvelopEditor& Editor(int points, bool loopMode, int start, int end)
    {
        const float xs[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
        const float ys[] = {0.0f, 1.0f, 0.6f, 0.6f, 0.0f};
        for (int k = 0; k < kMaxPoints; ++k)
        {
            mModel.mParams[kFirstPoint + 2 * k].value = xs[k];
            mModel.mParams[kFirstPoint + 2 * k + 1].value = ys[k];
        }
        mModel.Discrete(kCount, kMaxPoints, static_cast<float>(points - 1) / (kMaxPoints - 1));
        mModel.Discrete(kSustain, kMaxPoints, static_cast<float>(end) / (kMaxPoints - 1));
        mModel.Discrete(kLoopStart, kMaxPoints, static_cast<float>(start) / (kMaxPoints - 1));
        mModel.mParams[kLoopMode].value = loopMode ? 1.0f : 0.0f;
        std::string params;
        for (int k = 0; k < kMaxPoints; ++k)
            params += "<multiple_params title=\"X" + std::to_string(k) + "\" param=\"" +
                      std::to_string(kFirstPoint + 2 * k) + "\"/><multiple_params title=\"Y" +
                      std::to_string(k) + "\" param=\"" + std::to_string(kFirstPoint + 2 * k + 1) + "\"/>";
        params += R"(<multiple_params title="EnvelopLastActivePointIndex" param="110"/>)"
                  R"(<multiple_params title="Env Sustain Point" param="111"/>)"
                  R"(<multiple_params title="Env Loop Start" param="112"/>)"
                  R"(<multiple_params title="Env Display Sust Point" param="113"/>)";
        const std::string name = "env" + std::to_string(mCount++);
        return BuildNamed<LoopableMultipointEnvelopEditor>(
            "<loopablemultisegment title=\"" + name +
                R"(" x="0" y="0" w="300" h="100" max-points="5" hl-color="0xffffc000" pin-size="0.1" )"
                R"(bg-color="0xff101820" loop-color="0x8040a0ff" segment-color="0xffe0e0e0" widgets-scale="0" constrained-last-point="0">)" +
                params + "</loopablemultisegment>",
            name);
    }

    int Index(int id) { return static_cast<int>(std::lround(mModel.mParams[id].value * (kMaxPoints - 1))); }

    /// Drags a pin so that its left edge would come to x.
    static void DragPin(LooperPin& pin, int x)
    {
        pin.mouseDown(At(pin, 2, 2, 2, 2));
        pin.mouseDrag(At(pin, static_cast<float>(2 + x - pin.getX()), 2, 2, 2));
        pin.mouseUp(At(pin, static_cast<float>(2 + x - pin.getX()), 2, 2, 2));
    }
};

TEST_F(LoopableEnvelopeEditorTest, PinsStandOnTheLoopAndAreDraggedWithinItsRules)
{
    LoopableMultipointEnvelopEditor& editor = Editor(5, true, 1, 3);
    EXPECT_EQ(editor.GetLoop().GetLoopStart(), 1);
    EXPECT_EQ(editor.GetLoop().GetLoopEnd(), 3);
    LooperPin& start = editor.GetPin(0);
    LooperPin& end = editor.GetPin(1);
    ASSERT_TRUE(start.isVisible());
    EXPECT_EQ(start.getBounds(), juce::Rectangle<int>(75, 0, 10, 10)) << "left edge on point 1";
    EXPECT_EQ(end.getBounds(), juce::Rectangle<int>(215, 0, 10, 10)) << "right edge on point 3";

    const struct
    {
        const char* what;
        int pin;
        int x;
        int start, end;
    } drags[] = {
        {"the start pin onto the end point stops one before", 0, 225, 2, 3},
        {"the start pin back to point 0", 0, 2, 0, 3},
        {"the end pin onto the last point stops before it", 1, 290, 0, 3},
        {"the end pin down to point 0 stops after the start", 1, 0, 0, 1},
    };
    for (const auto& d : drags)
    {
        DragPin(editor.GetPin(d.pin), d.x);
        EXPECT_EQ(editor.GetLoop().GetLoopStart(), d.start) << d.what;
        EXPECT_EQ(editor.GetLoop().GetLoopEnd(), d.end) << d.what;
        EXPECT_EQ(Index(kLoopStart), d.start) << d.what;
        EXPECT_EQ(Index(kSustain), d.end) << d.what;
    }
    // Loop mode off: pins hidden, the sustain point highlighted; a double-click moves it.
    mModel.Change(kLoopMode, 0.0f);
    EXPECT_FALSE(start.isVisible());
    EXPECT_TRUE(editor.GetPoint(1)->IsPointHighlighted());
    EXPECT_EQ(editor.GetPoint(1)->GetHighlightColour(), juce::Colour(0xffffc000u));
    editor.GetPoint(2)->mouseDoubleClick(At(*editor.GetPoint(2), 5, 5, 5, 5));
    EXPECT_TRUE(editor.GetPoint(2)->IsPointHighlighted());
    EXPECT_FALSE(editor.GetPoint(1)->IsPointHighlighted());
    EXPECT_EQ(Index(kSustain), 2);
    // In loop mode a double-click changes nothing.
    mModel.Change(kLoopMode, 1.0f);
    editor.GetPoint(3)->mouseDoubleClick(At(*editor.GetPoint(3), 5, 5, 5, 5));
    EXPECT_EQ(editor.GetLoop().GetLoopEnd(), 2);
}

TEST_F(LoopableEnvelopeEditorTest, PinsShowTheSidewaysResizeCursor)
{
    // A pin moves only along the time axis: hovering it must say so, in loop mode or out of it.
    LoopableMultipointEnvelopEditor& editor = Editor(5, true, 1, 3);
    for (int pin : {0, 1})
        EXPECT_TRUE(editor.GetPin(pin).getMouseCursor() == juce::MouseCursor::LeftRightResizeCursor)
            << "pin " << pin;
    mModel.Change(kLoopMode, 0.0f);
    mModel.Change(kLoopMode, 1.0f);
    for (int pin : {0, 1})
        EXPECT_TRUE(editor.GetPin(pin).getMouseCursor() == juce::MouseCursor::LeftRightResizeCursor)
            << "pin " << pin << " after loop mode off and on";
}

TEST_F(LoopableEnvelopeEditorTest, TheSustainPointIsKeptOffTheLastPointAndFollowsInsertedPoints)
{
    LoopableMultipointEnvelopEditor& editor = Editor(4, false, 1, 2);
    ASSERT_EQ(editor.GetPointCount(), 4);
    // A host value naming the last point is moved to the one before and written back.
    mModel.Change(kSustain, 3.0f / (kMaxPoints - 1));
    EXPECT_EQ(editor.GetLoop().GetLoopEnd(), 2);
    EXPECT_EQ(Index(kSustain), 2);
    // A point inserted before the loop (a press at x 30) shifts both indexes and the point values.
    mModel.mParams[kSustain].edits.clear();
    editor.mouseDown(At(editor, 30, 50, 30, 50));
    editor.mouseUp(At(editor, 30, 50, 30, 50));
    ASSERT_EQ(editor.GetPointCount(), 5);
    EXPECT_EQ(Index(kLoopStart), 2);
    EXPECT_EQ(Index(kSustain), 3);
    EXPECT_EQ(editor.GetLoop().GetLoopEnd(), 3);
    EXPECT_TRUE(editor.GetPoint(3)->IsPointHighlighted());
    EXPECT_NEAR(mModel.mParams[kFirstPoint + 2].value, 0.1f, 1e-5) << "x of the new point 1";
    EXPECT_NEAR(mModel.mParams[kFirstPoint + 4].value, 0.25f, 1e-5) << "the old point 1 is point 2";
    EXPECT_EQ(Index(kCount), 4) << "five points in use";
    // The editor is full: one more insertion is refused.
    editor.mouseDown(At(editor, 280, 50, 280, 50));
    EXPECT_EQ(editor.GetPointCount(), 5);
    // A smaller count from outside: the last point survives, taking the place of each point removed
    // before it (x 0.75, then 0.5, then 0.25).
    DraggablePoint* last = editor.GetPoint(4);
    mModel.Change(kCount, 2.0f / (kMaxPoints - 1));
    EXPECT_EQ(editor.GetPointCount(), 3);
    EXPECT_EQ(editor.GetPoint(2), last);
    EXPECT_FLOAT_EQ(editor.PointX(2), 0.25f);
    EXPECT_EQ(last->getName(), "Point 2");
}

TEST_F(LoopableEnvelopeEditorTest, DraggingAPointWritesItsParametersAsOneGesture)
{
    LoopableMultipointEnvelopEditor& editor = Editor(5, true, 1, 3);
    DraggablePoint& point = *editor.GetPoint(2);
    mModel.mParams[kFirstPoint + 4].edits.clear();
    point.mouseDown(At(point, 6, 6, 6, 6));
    point.mouseDrag(At(point, 36, -14, 6, 6));  // 30 right, 20 up
    point.mouseDrag(At(point, 400, -14, 6, 6)); // past point 3: stops on it
    point.mouseUp(At(point, 400, -14, 6, 6));
    EXPECT_NEAR(mModel.mParams[kFirstPoint + 4].value, 0.75f, 1e-5);
    EXPECT_NEAR(mModel.mParams[kFirstPoint + 5].value, 0.8f, 0.011f) << "20 pixels up, within the pixel";
    const std::vector<std::string>& edits = mModel.mParams[kFirstPoint + 4].edits;
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.front(), "begin");
    EXPECT_EQ(edits.back(), "end");
    // The end pin follows its point.
    DraggablePoint& third = *editor.GetPoint(3);
    third.mouseDown(At(third, 6, 6, 6, 6));
    third.mouseDrag(At(third, -24, 6, 6, 6));
    third.mouseUp(At(third, -24, 6, 6, 6));
    EXPECT_EQ(editor.GetPin(1).getRight(), third.getX() + third.getWidth() / 2);

    const juce::Image shot = editor.createComponentSnapshot(editor.getLocalBounds());
    SavePng(shot, "loopable_envelope.png");
    EXPECT_NE(shot.getPixelAt(150, 95), juce::Colour(0xff101820u)) << "the loop is painted";
    // Before and after the loop only the curve's light fill covers the background.
    EXPECT_EQ(shot.getPixelAt(20, 95), shot.getPixelAt(280, 95)) << "before the loop";
    const std::string error = BuildErrorOf(
        R"(<loopablemultisegment title="bad" x="0" y="0" w="9" h="9" segment-color="0xffffffff"/>)");
    EXPECT_NE(error.find("bad: Attribute (max-points) required not defined"), std::string::npos) << error;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
