// The multipoint envelope editor's points at their real size: the margins
// of half a point, the pinned last point, a background press that adds a
// point and drags it, writes held back to the release, points without
// level, a disabled editor, the stacking of an added point, presses on
// points lying on one another, the edited
// point's one ring as points come and go before it, the last
// point's removal, listeners of the point list, inert
// handles of segments that cannot bend, the clipped outline, the rules held
// while a state is applied, the tension bound read as a number of the
// description, and the editor in a window under a real mouse.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeCore/GuiScaleSource.h"
#include "EditorWidgetsSupport.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "PointMovedRecorder.h"
#include "../SmartComponent/ServerPointer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kFirstPoint = 200; // with level: x of point k at 200 + 2k, level at 201 + 2k
constexpr int kFirstCurve = 220; // segment j's curve at binding index 2 x 5 + j
constexpr int kCount = 230;
constexpr int kEditedPoint = 231;
constexpr int kEditedX = 232;
constexpr int kMaxPoints = 5;
/// 64-pixel points leave 100 pixels of travel: level v is centred at y = 32 + (1 - v) x 100.
constexpr int kWidth = 320;
constexpr int kHeight = 164;

int CentreY(float level)
{
    return static_cast<int>(32.0f + (1.0f - level) * 100.0f);
}

class MultiPointEditingTest : public EditorWidgetsFixture
{
protected:
    void TearDown() override { mRoot->DeleteAllSmartChildren(); }

    /// Points at x 0, 1/4, 1/2, 3/4, 0.8 (levels 0.2, 1, 0.6, 0.4, 0.5), `used` of them in use.
    BasicMultiPointEnvelopEditor& Editor(const std::string& extra, int used = 4, bool withLevel = true)
    {
        const float xs[] = {0.0f, 0.25f, 0.5f, 0.75f, 0.8f};
        const float ys[] = {0.2f, 1.0f, 0.6f, 0.4f, 0.5f};
        std::string params;
        for (int k = 0; k < kMaxPoints; ++k)
        {
            const int x = withLevel ? kFirstPoint + 2 * k : kFirstPoint + k;
            mModel.mParams[x].value = xs[k];
            params +=
                "<multiple_params title=\"X" + std::to_string(k) + "\" param=\"" + std::to_string(x) + "\"/>";
            if (withLevel)
            {
                mModel.mParams[x + 1].value = ys[k];
                params += "<multiple_params title=\"Y" + std::to_string(k) + "\" param=\"" +
                          std::to_string(x + 1) + "\"/>";
            }
        }
        // Without level the roles fill the places up to the curves' binding indexes.
        if (!withLevel)
            params += R"(<multiple_params title="EnvelopLastActivePointIndex" param="230"/>)"
                      R"(<multiple_params title="Env Edited Point" param="231"/>)"
                      R"(<multiple_params title="Env Edited X" param="232"/>)"
                      R"(<multiple_params title="Spare A" param="233"/>)"
                      R"(<multiple_params title="Spare B" param="234"/>)";
        for (int j = 0; j < kMaxPoints - 1; ++j)
        {
            mModel.mParams[kFirstCurve + j].value = 0.5f;
            params += "<multiple_params title=\"Curve" + std::to_string(j) + "\" param=\"" +
                      std::to_string(kFirstCurve + j) + "\"/>";
        }
        if (withLevel)
            params += R"(<multiple_params title="EnvelopLastActivePointIndex" param="230"/>)"
                      R"(<multiple_params title="Env Edited Point" param="231"/>)"
                      R"(<multiple_params title="Env Edited X" param="232"/>)";
        mModel.Discrete(kCount, kMaxPoints, static_cast<float>(used - 1) / (kMaxPoints - 1));
        mModel.Discrete(kEditedPoint, kMaxPoints, mEditedPointAtLoad);
        const std::string name = "mp" + std::to_string(mCount++);
        return BuildNamed<BasicMultiPointEnvelopEditor>(
            "<multisegment title=\"" + name + "\" x=\"0\" y=\"0\" w=\"" + std::to_string(kWidth) + "\" h=\"" +
                std::to_string(kHeight) + R"(" max-points="5" segment-color="0xff40c0ff" )" + extra + ">" +
                params + "</multisegment>",
            name);
    }
    float Value(int id) { return mModel.mParams[id].value; }
    /// The "Edited Point" value the editor finds when it is built.
    float mEditedPointAtLoad = 0.0f;
    float X(int k) { return Value(kFirstPoint + 2 * k); }
    float Y(int k) { return Value(kFirstPoint + 2 * k + 1); }

    static juce::MouseEvent Event(juce::Component& target, juce::Point<float> at, juce::Point<float> down,
                                  int mods = juce::ModifierKeys::leftButtonModifier)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = at.x;
        spec.mY = at.y;
        spec.mMouseDownX = down.x;
        spec.mMouseDownY = down.y;
        spec.mEventComponent = &target;
        spec.mModifiers = mods;
        return DeclarativeUI::MakeMouseEvent(spec);
    }
    /// Presses point k on its centre, drags it by (dx, dy) and, unless told, releases it.
    static void DragBy(BasicMultiPointEnvelopEditor& editor, int k, float dx, float dy, bool release = true,
                       int mods = juce::ModifierKeys::leftButtonModifier)
    {
        DraggablePoint& point = *editor.GetPoint(k);
        const auto half = static_cast<float>(point.getWidth() / 2);
        const juce::Point<float> c{half, half};
        point.mouseDown(Event(point, c, c, mods));
        point.mouseDrag(Event(point, c + juce::Point<float>{dx, dy}, c, mods));
        if (release)
            point.mouseUp(Event(point, c + juce::Point<float>{dx, dy}, c, mods));
    }
};

TEST_F(MultiPointEditingTest, PointsTakeTheirSizeAndTheirCentresKeepHalfAPointFromTheEdges)
{
    const struct
    {
        const char* extra;
        int point, handleWidth, handleHeight;
    } sizes[] = {
        {"", 64, 26, 38},
        {R"(widgets-scale="1.5")", 96, 39, 57},
        {R"(widgets-scale="0.5")", 32, 13, 19},
    };
    for (const auto& s : sizes)
    {
        BasicMultiPointEnvelopEditor& editor = Editor(s.extra);
        EXPECT_EQ(editor.GetPoint(1)->getWidth(), s.point) << s.extra;
        EXPECT_EQ(editor.GetPoint(1)->getHeight(), s.point) << s.extra;
        EXPECT_EQ(editor.GetSegmentComponent(0)->getWidth(), s.handleWidth) << s.extra;
        EXPECT_EQ(editor.GetSegmentComponent(0)->getHeight(), s.handleHeight) << s.extra;
        mRoot->DeleteAllSmartChildren();
    }
    // The GUI scale multiplies too: 64 x 2 x 1.5 and the handles alike, once laid out again.
    BasicMultiPointEnvelopEditor& scaled = Editor(R"(widgets-scale="1.5")");
    DeclarativeUI::GuiScaleSource scale;
    scale.SetGuiScale(2.0f);
    scaled.GetMainDrawable().SetScaleSource(&scale);
    scaled.LayoutChildren();
    EXPECT_EQ(scaled.GetPoint(1)->getWidth(), 192);
    EXPECT_EQ(scaled.GetSegmentComponent(0)->getBounds().getWidth(), 78);
    EXPECT_EQ(scaled.GetSegmentComponent(0)->getBounds().getHeight(), 114);
    scaled.GetMainDrawable().SetScaleSource(nullptr);
    mRoot->DeleteAllSmartChildren();
    // Level 1 sits half a point below the top, level 0.2 at 32 + 80.
    BasicMultiPointEnvelopEditor& editor = Editor("");
    EXPECT_EQ(editor.GetPoint(1)->GetCentre(), juce::Point<int>(80, 32));
    EXPECT_EQ(editor.GetPoint(0)->GetCentre(), juce::Point<int>(0, CentreY(0.2f)));
    // The last point is pinned to the right edge by default, wherever its parameter says.
    EXPECT_EQ(editor.GetPoint(3)->GetCentre(), juce::Point<int>(kWidth, CentreY(0.4f)));
    mRoot->DeleteAllSmartChildren();
    BasicMultiPointEnvelopEditor& free = Editor(R"(constrained-last-point="0")");
    EXPECT_EQ(free.GetPoint(3)->GetCentre(), juce::Point<int>(240, CentreY(0.4f)));
    // More points wanted than the model counts: the editor shows min-points.
    mRoot->DeleteAllSmartChildren();
    EXPECT_EQ(Editor(R"(min-points="3")", 2).GetPointCount(), 3);
}

TEST_F(MultiPointEditingTest, ABackgroundPressAddsAPointThatTheSameGestureDrags)
{
    BasicMultiPointEnvelopEditor& editor = Editor("");
    const juce::Point<float> press{100.0f, static_cast<float>(CentreY(0.5f))};
    editor.mouseDown(Event(editor, press, press));
    ASSERT_EQ(editor.GetPointCount(), 5);
    EXPECT_EQ(editor.GetEditedPoint(), 2) << "between points 1 and 2: index 2";
    EXPECT_NEAR(X(2), 100.0f / kWidth, 1e-5);
    EXPECT_NEAR(Y(2), 0.5f, 1e-5);
    EXPECT_NEAR(X(3), 0.5f, 1e-5) << "the old point 2 is point 3";
    EXPECT_EQ(mModel.mParams[kCount].value, 1.0f) << "five points in use";
    // The drag of the same press moves the new point, within its neighbours.
    const juce::Point<float> to{120.0f, static_cast<float>(CentreY(0.75f))};
    editor.mouseDrag(Event(editor, to, press));
    editor.mouseUp(Event(editor, to, press));
    EXPECT_NEAR(X(2), 120.0f / kWidth, 1e-5);
    EXPECT_NEAR(Y(2), 0.75f, 1e-5);
    EXPECT_EQ(editor.GetPoint(2)->GetCentre(), juce::Point<int>(120, CentreY(0.75f)));

    // No point is added: when full, by the right button, or while not editable.
    const juce::Point<float> again{200.0f, 60.0f};
    editor.mouseDown(Event(editor, again, again));
    EXPECT_EQ(editor.GetPointCount(), 5) << "full";
    mRoot->DeleteAllSmartChildren();
    BasicMultiPointEnvelopEditor& other = Editor("");
    other.mouseDown(Event(other, again, again, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(other.GetPointCount(), 4) << "right button";
    other.SetEditable(false);
    EXPECT_FALSE(other.GetPoint(1)->isVisible());
    EXPECT_FALSE(other.GetSegmentComponent(0)->isVisible());
    other.mouseDown(Event(other, again, again));
    EXPECT_EQ(other.GetPointCount(), 4) << "not editable";
    other.SetEditable(true);
    EXPECT_TRUE(other.GetPoint(1)->isVisible());
    EXPECT_TRUE(other.GetPoint(1)->isEnabled());
}

/// Counts the drags and releases the editor tells its listeners of.
class GestureLog : public DeclarativeUI::ISmartComponentListener
{
public:
    GestureLog() : ISmartComponentListener("gestures") {}
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
    {
        ++mDrags;
    }
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override { ++mUps; }
    int mDrags = 0;
    int mUps = 0;
};

TEST_F(MultiPointEditingTest, ABackgroundGestureIsHeardOnceAndKeepsTheEditorsSignals)
{
    // Four points in use: the press adds one and drags it; five: the press adds nothing.
    for (const int used : {4, 5})
    {
        mRoot->DeleteAllSmartChildren();
        BasicMultiPointEnvelopEditor& editor = Editor("", used);
        GestureLog log;
        editor.AddListener(&log);
        DeclarativeUI::Testing::Recorder recorder;
        for (const char* signal : {"ComponentDraggedY", "MouseUpVoid", "MouseClick"})
            ASSERT_TRUE(recorder.Listen(editor, signal, std::string(signal) + ":"));
        const juce::Point<float> press{100.0f, static_cast<float>(CentreY(0.5f))};
        const juce::Point<float> first{110.0f, 60.0f};
        const juce::Point<float> second{120.0f, 50.0f};
        editor.mouseDown(Event(editor, press, press));
        editor.mouseDrag(Event(editor, first, press));
        editor.mouseDrag(Event(editor, second, press));
        editor.mouseUp(Event(editor, second, press));
        EXPECT_EQ(log.mDrags, 2) << used << " points: each drag once";
        EXPECT_EQ(log.mUps, 1) << used << " points: the release once";
        EXPECT_EQ(recorder.mCalls,
                  (std::vector<std::string>{"MouseClick:1", "ComponentDraggedY:60", "ComponentDraggedY:50",
                                            "MouseUpVoid:", "MouseClick:0"}))
            << used << " points";
        ASSERT_EQ(editor.GetPointCount(), 5);
        if (used == 4)
        {
            EXPECT_EQ(editor.GetPoint(2)->GetCentre(), juce::Point<int>(120, 50)) << "the added point";
        }
        editor.RemoveListener(&log);
    }
}

TEST_F(MultiPointEditingTest, TheEditedPointParameterFollowsRemovalsButNotALoadOrARestoredCount)
{
    // Opening the editor does not overwrite the stored edited point.
    mEditedPointAtLoad = 0.5f;
    BasicMultiPointEnvelopEditor& editor = Editor("");
    ModelParam& edited = mModel.mParams[kEditedPoint];
    EXPECT_FLOAT_EQ(edited.value, 0.5f);
    EXPECT_TRUE(edited.edits.empty()) << "loading wrote the edited point";

    // The host lowers the point count: the point before the removed one is edited, and written.
    mModel.Change(kEditedPoint, 0.75f);
    ASSERT_EQ(editor.GetEditedPoint(), 3);
    mModel.Change(kCount, 0.5f);
    ASSERT_EQ(editor.GetPointCount(), 3);
    EXPECT_EQ(editor.GetEditedPoint(), 1);
    EXPECT_FLOAT_EQ(edited.value, 0.25f);

    // A count that comes with a state (or a preset) being applied moves the ring only.
    mModel.Change(kEditedPoint, 0.5f);
    ASSERT_EQ(editor.GetEditedPoint(), 2);
    for (const bool state : {true, false})
    {
        mModel.Change(kCount, 0.5f);
        mModel.Change(kEditedPoint, 0.5f);
        ModelParam& count = mModel.mParams[kCount];
        count.applyingState = state;
        count.loadingPreset = !state;
        edited.edits.clear();
        mModel.Change(kCount, 0.25f);
        ASSERT_EQ(editor.GetPointCount(), 2) << state;
        EXPECT_EQ(editor.GetEditedPoint(), 0) << state << ": the point before the removed point 1";
        EXPECT_TRUE(edited.edits.empty()) << state;
        EXPECT_FLOAT_EQ(edited.value, 0.5f) << state;
        count.applyingState = false;
        count.loadingPreset = false;
    }

    // Rebuilding the points for the randomness display edits the first point, and writes it.
    CallSlot<int>(editor, "ShowRandom", 1);
    EXPECT_EQ(editor.GetEditedPoint(), 0);
    EXPECT_FLOAT_EQ(edited.value, 0.0f);
}

TEST_F(MultiPointEditingTest, AHostCountOfOnePointLeavesOnePointWhereMinPointsAllowsIt)
{
    // Each removal takes the point before the last: from two points that is the first one.
    BasicMultiPointEnvelopEditor& editor = Editor(R"(min-points="1")", 3);
    mModel.Change(kCount, 0.0f);
    ASSERT_EQ(editor.GetPointCount(), 1);
    EXPECT_EQ(editor.GetPoint(1), nullptr);
    EXPECT_EQ(editor.GetSegmentComponent(0), nullptr) << "no segment without a second point";
    EXPECT_EQ(editor.GetPoint(0)->GetCentre().x, 0) << "on the left edge";
    EXPECT_EQ(editor.GetEditedPoint(), 0);
    mModel.Change(kCount, 0.5f);
    EXPECT_EQ(editor.GetPointCount(), 3) << "and it grows back";
    EXPECT_NE(editor.GetSegmentComponent(1), nullptr);
}

/// The points that wear the edited point's ring.
std::vector<int> Ringed(const BasicMultiPointEnvelopEditor& editor)
{
    std::vector<int> ringed;
    for (int k = 0; k < editor.GetPointCount(); ++k)
        if (editor.GetPoint(k)->IsCircled())
            ringed.push_back(k);
    return ringed;
}

TEST_F(MultiPointEditingTest, OneRingMarksTheEditedPointWhenPointsComeAndGoAroundIt)
{
    // The edited point lies after the place where a point comes or goes.
    const struct
    {
        const char* what;
        int used, edited;
        bool press;
        float count;
    } cases[] = {
        {"a press adds a point before it", 4, 3, true, 0.0f},
        {"a host count removes the point before it", 5, 4, false, 0.75f},
        {"a host count removes two points before it", 5, 4, false, 0.5f},
    };
    for (const auto& c : cases)
    {
        mRoot->DeleteAllSmartChildren();
        BasicMultiPointEnvelopEditor& editor = Editor("", c.used);
        editor.SetEditedPoint(c.edited, false);
        ASSERT_EQ(Ringed(editor), std::vector<int>{c.edited}) << c.what;
        if (c.press)
        {
            const juce::Point<float> press{100.0f, static_cast<float>(CentreY(0.5f))};
            editor.mouseDown(Event(editor, press, press));
            editor.mouseUp(Event(editor, press, press));
        }
        else
            mModel.Change(kCount, c.count);
        EXPECT_EQ(Ringed(editor), std::vector<int>{editor.GetEditedPoint()}) << c.what;
        if (c.press)
            SavePng(editor.createComponentSnapshot(editor.getLocalBounds()), "multipoint_one_ring.png");
    }
}

TEST_F(MultiPointEditingTest, ADisabledEditorTakesNoBackgroundGesture)
{
    const juce::Point<float> press{200.0f, 60.0f};
    const struct
    {
        const char* what;
        const char* extra;
        bool disableParent;
        int pointsAfter;
    } cases[] = {
        {"disabled", R"(disable="1")", false, 4},
        {"in a disabled parent", "", true, 4},
        {"disabled but reacting to the mouse", R"(disable="1" react-to-mouse-when-disabled="1")", false, 5},
    };
    for (const auto& c : cases)
    {
        BasicMultiPointEnvelopEditor& editor = Editor(c.extra);
        mRoot->setEnabled(!c.disableParent);
        editor.mouseDown(Event(editor, press, press));
        editor.mouseUp(Event(editor, press, press));
        EXPECT_EQ(editor.GetPointCount(), c.pointsAfter) << c.what;
        mRoot->setEnabled(true);
        mRoot->DeleteAllSmartChildren();
    }
    // Disabled in the middle of the gesture: the drag moves the added point no further.
    BasicMultiPointEnvelopEditor& editor = Editor("");
    editor.mouseDown(Event(editor, press, press));
    ASSERT_EQ(editor.GetPointCount(), 5);
    const float x = X(3);
    editor.setEnabled(false);
    const juce::Point<float> to = press + juce::Point<float>{20.0f, 0.0f};
    editor.mouseDrag(Event(editor, to, press));
    editor.mouseUp(Event(editor, to, press));
    EXPECT_FLOAT_EQ(X(3), x);
    EXPECT_FLOAT_EQ(editor.PointX(3), x);
}

TEST_F(MultiPointEditingTest, AnAddedPointLiesBelowTheLaterPointsWhereTheyOverlap)
{
    // Points 0 and 1 at (0, 112) and (80, 32); a point added at (60, 40) becomes
    // point 1 and overlaps the old point 1, now point 2.
    BasicMultiPointEnvelopEditor& editor = Editor("");
    const juce::Point<float> press{60.0f, 40.0f};
    editor.mouseDown(Event(editor, press, press));
    editor.mouseUp(Event(editor, press, press));
    ASSERT_EQ(editor.GetPointCount(), 5);
    ASSERT_EQ(editor.GetPoint(1)->GetCentre(), juce::Point<int>(60, 40));
    ASSERT_EQ(editor.GetPoint(2)->GetCentre(), juce::Point<int>(80, 32));
    const auto takes = [&](juce::Point<int> at, int k)
    {
        const juce::Component* hit = editor.getComponentAt(at);
        const DraggablePoint* point = editor.GetPoint(k);
        return hit == point || point->isParentOf(hit);
    };
    EXPECT_TRUE(takes({70, 36}, 2)) << "where both lie, the later point";
    EXPECT_TRUE(takes({35, 40}, 1)) << "the added point alone";
}

TEST_F(MultiPointEditingTest, APressOnStackedPointsTakesTheOneThatCanMoveAway)
{
    // Points dragged onto their neighbours (each drag stops on the next point's
    // centre), then a press near the stack. Point 2 at (160, 72) and point 3 at
    // (240, 92) when free, (320, 92) when pinned; point 0 at (0, 112).
    struct Move
    {
        int point;
        float dx, dy;
    };
    const struct
    {
        const char* what;
        const char* extra;
        std::vector<Move> moves;
        juce::Point<int> at;
        int takes;
    } cases[] = {
        {"left of an inner stack: the lower point",
         R"(constrained-last-point="0")",
         {{2, 200, 20}},
         {236, 92},
         2},
        {"right of an inner stack: the upper point",
         R"(constrained-last-point="0")",
         {{2, 200, 20}},
         {244, 92},
         3},
        {"a stack on the right edge: the lower point",
         R"(constrained-last-point="0")",
         {{3, 200, 0}, {2, 200, 20}},
         {316, 92},
         2},
        {"on the pinned last point: the lower point", "", {{2, 300, 20}}, {316, 92}, 2},
        {"on the first point: the upper point", "", {{1, -200, 80}}, {4, 112}, 1},
    };
    for (const auto& c : cases)
    {
        BasicMultiPointEnvelopEditor& editor = Editor(c.extra);
        for (const Move& move : c.moves)
            DragBy(editor, move.point, move.dx, move.dy);
        const int upper = c.takes == 1 ? 1 : 3;
        ASSERT_EQ(editor.GetPoint(upper - 1)->getBounds(), editor.GetPoint(upper)->getBounds()) << c.what;
        const juce::Component* hit = editor.getComponentAt(c.at);
        EXPECT_TRUE(hit == editor.GetPoint(c.takes)) << c.what;
        mRoot->DeleteAllSmartChildren();
    }
}

TEST_F(MultiPointEditingTest, SetValueOnMouseUpHoldsTheWritesUntilTheRelease)
{
    BasicMultiPointEnvelopEditor& editor = Editor(R"(set-value-on-mouse-up="1")");
    DragBy(editor, 2, 20.0f, -20.0f, false);
    EXPECT_NEAR(editor.PointX(2), 180.0f / kWidth, 1e-5) << "the point moves";
    EXPECT_FLOAT_EQ(X(2), 0.5f) << "its parameter waits";
    DraggablePoint& point = *editor.GetPoint(2);
    const auto half = static_cast<float>(point.getWidth() / 2);
    point.mouseUp(Event(point, {half + 20.0f, half - 20.0f}, {half, half}));
    EXPECT_NEAR(X(2), 180.0f / kWidth, 1e-5);
    EXPECT_NEAR(Y(2), 0.8f, 1e-5);
    // A bend is written on the handle's release too.
    IMultiPointEnvelopeEditor::BendableSegment& handle = *editor.GetSegmentComponent(1);
    const juce::Point<float> grip{10.0f, 10.0f};
    handle.mouseDown(Event(handle, grip, grip));
    handle.mouseDrag(Event(handle, grip + juce::Point<float>{0.0f, -50.0f}, grip));
    EXPECT_FLOAT_EQ(Value(kFirstCurve + 1), 0.5f);
    EXPECT_NE(editor.SegmentCurve(1), 0.5f) << "the drawn curve bends already";
    handle.mouseUp(Event(handle, grip + juce::Point<float>{0.0f, -50.0f}, grip));
    EXPECT_FLOAT_EQ(Value(kFirstCurve + 1), editor.SegmentCurve(1));
}

TEST_F(MultiPointEditingTest, WithoutLevelEachPointHasOneParameterAndSitsOnTheMiddleLine)
{
    BasicMultiPointEnvelopEditor& editor = Editor(R"(without-level="1")", 4, false);
    mModel.Change(kFirstCurve + 1, 0.8f);
    EXPECT_FLOAT_EQ(editor.SegmentCurve(1), 0.8f) << "curves stay at 2 x max-points + segment";
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(editor.GetPoint(k)->GetCentre().y, kHeight / 2) << k;
    DragBy(editor, 2, 16.0f, -40.0f);
    EXPECT_NEAR(Value(kFirstPoint + 2), 176.0f / kWidth, 1e-5) << "x of point 2 at binding index 2";
    EXPECT_FLOAT_EQ(editor.PointY(2), 0.5f);
    EXPECT_FLOAT_EQ(Value(kFirstPoint + 3), 0.75f) << "binding index 3 is point 3's x, untouched";
}

/// Counts the point list's changes and vetoes removals on demand.
struct PointListener : IMultiPointEnvelopeEditor::EnvelopeListener
{
    void PointAdded(int index) override { added.push_back(index); }
    bool CanRemovePoint(int index) override
    {
        asked.push_back(index);
        return allowRemoval;
    }
    void PointMoved(DraggablePoint* point, int index) override
    {
        if (point != nullptr && point->GetIndex() == index)
            ++moves;
    }
    std::vector<int> added;
    std::vector<int> asked;
    int moves = 0;
    bool allowRemoval = true;
};

TEST_F(MultiPointEditingTest, ARightPressRemovesThePointOnReleaseWithinTheRulesAndTheListeners)
{
    const struct
    {
        const char* what;
        const char* extra;
        int point;
        int pointsAfter;
    } cases[] = {
        {"an inner point", "", 2, 3},
        {"the first point never", "", 0, 4},
        {"the pinned last point", "", 3, 4},
        {"a free last point", R"(constrained-last-point="0")", 3, 3},
        {"a free but linked last point", R"(constrained-last-point="0" link-first-last="1")", 3, 4},
        {"a free last point pinned to zero", R"(constrained-last-point="0" zero-last-y="1")", 3, 4},
        {"not at min-points", R"(min-points="4")", 2, 4},
    };
    for (const auto& c : cases)
    {
        BasicMultiPointEnvelopEditor& editor = Editor(c.extra);
        DragBy(editor, c.point, 0.0f, 0.0f, true, juce::ModifierKeys::rightButtonModifier);
        EXPECT_EQ(editor.GetPointCount(), c.pointsAfter) << c.what;
        mRoot->DeleteAllSmartChildren();
    }
    // A listener hears of additions and moves, and may keep a point.
    BasicMultiPointEnvelopEditor& editor = Editor("");
    PointListener listener;
    editor.AddEnvelopeListener(&listener);
    editor.AddEnvelopeListener(&listener);
    const juce::Point<float> press{200.0f, 60.0f};
    editor.mouseDown(Event(editor, press, press));
    editor.mouseUp(Event(editor, press, press));
    EXPECT_EQ(listener.added, std::vector<int>{3}) << "once, though added twice";
    EXPECT_GT(listener.moves, 0);
    listener.allowRemoval = false;
    DragBy(editor, 2, 0.0f, 0.0f, true, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(listener.asked, std::vector<int>{2});
    EXPECT_EQ(editor.GetPointCount(), 5) << "vetoed";
    editor.RemoveEnvelopeListener(&listener);
}

TEST_F(MultiPointEditingTest, RelativeMovesCarryTheLaterPoints)
{
    // Every drag carries the later points with "force-relative-move" (capped at 1).
    BasicMultiPointEnvelopEditor& editor = Editor(R"(force-relative-move="1" constrained-last-point="0")");
    DragBy(editor, 1, 32.0f, 0.0f);
    const float expected[] = {0.0f, 0.35f, 0.6f, 0.85f};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(X(k), expected[k], 1e-5) << k;
    mRoot->DeleteAllSmartChildren();
    // With relative x a plain drag keeps the next point in place: it gives up what this one took.
    mModel.mParams[kFirstPoint + 2].value = 0.25f;
    BasicMultiPointEnvelopEditor& relative = Editor(R"(x-relative="1" constrained-last-point="0")");
    DragBy(relative, 1, 16.0f, 0.0f);
    EXPECT_NEAR(X(1), 0.3f, 1e-5);
    EXPECT_NEAR(X(2), 0.45f, 1e-5) << "0.5 - 0.05";
}

// Placing a point tells the "PointMoved" signal and the point listeners;
// an index past the last point places nothing, and a segment asked for
// beyond the points is refused.
TEST_F(MultiPointEditingTest, PlacingAPointSignalsItAndStrayIndexesAreRefused)
{
    BasicMultiPointEnvelopEditor& editor = Editor("");
    const PointMovedRecorder recorder(editor);
    ASSERT_TRUE(recorder.IsListening());
    const std::vector<int>& moved = recorder.Moved();
    editor.UpdatePointPosition(2);
    editor.UpdatePointPosition(editor.GetPointCount());
    EXPECT_EQ(moved, std::vector<int>{2});

    // A handle is only ever placed between two points: asking for one outside
    // them changes no handle (the editor says so on standard output).
    std::vector<juce::Rectangle<int>> before;
    for (int j = 0; j < editor.GetSegmentCount(); ++j)
        before.push_back(editor.GetSegmentComponent(j)->getBounds());
    for (const int stray : {-1, editor.GetSegmentCount(), kMaxPoints})
        editor.UpdateSegmentHandle(stray);
    for (int j = 0; j < editor.GetSegmentCount(); ++j)
        EXPECT_EQ(editor.GetSegmentComponent(j)->getBounds(), before[static_cast<std::size_t>(j)]) << j;
}

TEST_F(MultiPointEditingTest, CreationNeedsTheSegmentColourAndTwoPoints)
{
    const struct
    {
        const char* element;
        const char* error;
    } cases[] = {
        {R"(<multisegment title="nocolour" max-points="2"><multiple_params title="X0" param="200"/>)"
         R"(<multiple_params title="Y0" param="201"/><multiple_params title="X1" param="202"/>)"
         R"(<multiple_params title="Y1" param="203"/></multisegment>)",
         "Attribute (segment-color) required not defined"},
        {R"(<multisegment title="onepoint" max-points="1" segment-color="0xffffffff">)"
         R"(<multiple_params title="X0" param="200"/><multiple_params title="Y0" param="201"/></multisegment>)",
         "BasicMultiPointEnvelopEditor needs at least 2 points"},
    };
    for (const auto& c : cases)
    {
        const std::string error = BuildErrorOf(c.element);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(MultiPointEditingTest, WithoutTensionTheHandlesAreInertAndClicksReachTheEditor)
{
    BasicMultiPointEnvelopEditor& editor = Editor(R"(has-tension="0")");
    mModel.Change(kFirstCurve, 0.9f);
    ASSERT_NE(editor.GetSegmentComponent(0), nullptr);
    auto* handle =
        dynamic_cast<BasicMultiPointEnvelopEditor::NotBendableSegment*>(editor.GetSegmentComponent(0));
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(handle->isVisible());
    bool self = true;
    bool children = true;
    handle->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FLOAT_EQ(editor.SegmentCurve(0), 0.5f) << "the curve parameter is not read";
    // A press where the handle lies adds a point; no curve is written.
    const juce::Point<float> middle = handle->getBounds().getCentre().toFloat();
    editor.mouseDown(Event(editor, middle, middle));
    editor.mouseUp(Event(editor, middle, middle));
    EXPECT_EQ(editor.GetPointCount(), 5);
    for (int j = 0; j < kMaxPoints - 1; ++j)
        EXPECT_TRUE(mModel.mParams[kFirstCurve + j].edits.empty()) << j;
}

/// The path's elements as text: "M x y", "L x y", "Z".
std::string Elements(const juce::Path& path)
{
    std::string text;
    juce::Path::Iterator it(path);
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::closePath)
            text += "Z ";
        else
            text += (it.elementType == juce::Path::Iterator::startNewSubPath ? "M " : "L ") +
                    juce::String(it.x1, 1).toStdString() + " " + juce::String(it.y1, 1).toStdString() + " ";
    }
    return text;
}

TEST_F(MultiPointEditingTest, TheClippedOutlineKeepsTheVisibleStretchClosedToTheBaseline)
{
    // An outline over 300 pixels: rising to (100, 0), falling to (200, 50).
    juce::Path source;
    source.startNewSubPath(-5.0f, 100.0f);
    source.lineTo(-5.0f, 50.0f);
    source.lineTo(0.0f, 50.0f);
    source.lineTo(100.0f, 0.0f);
    source.lineTo(200.0f, 50.0f);
    source.lineTo(305.0f, 50.0f);
    source.lineTo(305.0f, 100.0f);
    const struct
    {
        const char* what;
        juce::Rectangle<int> clip;
        bool bipolar, fillBottom;
        std::string expected;
    } cases[] = {
        {"entering and leaving lines are cut at the edges",
         {50, 0, 100, 100},
         false,
         true,
         "M -5.0 100.0 L 50.0 25.0 L 100.0 0.0 L 150.0 25.0 L 155.0 25.0 L 155.0 100.0 "},
        {"bipolar: from and back to the middle line",
         {50, 0, 100, 100},
         true,
         true,
         "M 45.0 50.0 L 50.0 25.0 L 100.0 0.0 L 150.0 25.0 L 155.0 25.0 L 155.0 50.0 "},
        {"without fill-bottom the baseline is half a point up",
         {120, 0, 40, 100},
         false,
         false,
         "M -5.0 68.0 L 120.0 10.0 L 160.0 30.0 L 165.0 30.0 L 165.0 68.0 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Elements(BasicMultiPointEnvelopEditor::ClipCurvePath(c.clip, source, c.bipolar, 100,
                                                                       c.fillBottom, 64)),
                  c.expected)
            << c.what;
    // A closed sub-path inside ends the copy there.
    juce::Path closed;
    closed.startNewSubPath(10.0f, 10.0f);
    closed.lineTo(20.0f, 20.0f);
    closed.closeSubPath();
    EXPECT_EQ(
        Elements(BasicMultiPointEnvelopEditor::ClipCurvePath({0, 0, 50, 50}, closed, false, 100, true, 64)),
        "M -5.0 100.0 M 10.0 10.0 L 20.0 20.0 Z ");
    // The editor's own outline follows a moved point and spans the editor beyond both sides.
    BasicMultiPointEnvelopEditor& editor = Editor("");
    const juce::Rectangle<float> before = editor.GetCurvePath().getBounds();
    EXPECT_FLOAT_EQ(before.getX(), -5.0f);
    EXPECT_FLOAT_EQ(before.getRight(), kWidth + 5.0f);
    EXPECT_FLOAT_EQ(before.getY(), 32.0f) << "point 1 at level 1";
    DragBy(editor, 1, 0.0f, 50.0f);
    EXPECT_FLOAT_EQ(editor.GetCurvePath().getBounds().getY(), static_cast<float>(CentreY(0.6f)));
}

// A steep bend ("max-tension" 200, curvature 180) still rises along the last
// columns of its segment: from (0, 112) to (80, 32), column 79 lies at
// 112 - 80 e^(-180 / 80).
TEST_F(MultiPointEditingTest, ASteepSegmentIsDrawnAlongItsCurveToItsEnd)
{
    BasicMultiPointEnvelopEditor& editor = Editor(R"(max-tension="200")");
    mModel.Change(kFirstCurve, 0.95f);
    ASSERT_NEAR(editor.SegmentBend(0), 180.0f, 1e-3f);
    bool found = false;
    for (juce::Path::Iterator it(editor.GetCurvePath()); it.next();)
        if (it.elementType == juce::Path::Iterator::lineTo && it.x1 == 79.0f)
        {
            found = true;
            EXPECT_NEAR(it.y1, 112.0f - 80.0f * std::exp(-2.25f), 0.05f);
        }
    EXPECT_TRUE(found) << "a bent segment is drawn through every column";
}

// "max-tension" is a number of the GUI description: an expression over its
// constants bends the segments, and one that no float holds is refused by its
// name rather than reaching the curves.
TEST_F(MultiPointEditingTest, TheMaxTensionIsReadAsTheBuilderReadsNumbers)
{
    mRegistry.SetDoubleConstant("TENSION", 100.0);
    BasicMultiPointEnvelopEditor& editor = Editor(R"(max-tension="TENSION * 2")");
    EXPECT_FLOAT_EQ(editor.GetMaxTension(), 200.0f);
    mModel.Change(kFirstCurve, 0.95f);
    EXPECT_NEAR(editor.SegmentBend(0), 180.0f, 1e-3f);

    const struct
    {
        const char* value;
        const char* message;
    } refused[] = {
        {"1000000000000000000000 * 1000000000000000000", "attribute max-tension too big: "},
        {"0/0", "attribute max-tension is not a number"},
    };
    for (const auto& c : refused)
    {
        std::string error;
        try
        {
            Editor(std::string("max-tension=\"") + c.value + "\"");
        }
        catch (const std::exception& e)
        {
            error = e.what();
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << c.value << ": " << error;
    }
}

TEST_F(MultiPointEditingTest, WhileAStateIsAppliedTheEditedRolesAndThePointRulesWait)
{
    BasicMultiPointEnvelopEditor& editor = Editor("");
    // A host x for point 2 behind point 1 is put back on point 1 and written...
    mModel.Change(kFirstPoint + 4, 0.1f);
    EXPECT_FLOAT_EQ(X(2), 0.25f);
    // ...but not while a state is applied, when the values come in any order.
    mModel.mParams[kFirstPoint + 4].applyingState = true;
    mModel.Change(kFirstPoint + 4, 0.1f);
    EXPECT_FLOAT_EQ(X(2), 0.1f);
    EXPECT_FLOAT_EQ(editor.PointX(2), 0.1f);
    mModel.mParams[kEditedPoint].applyingState = true;
    mModel.Change(kEditedPoint, 0.5f);
    EXPECT_EQ(editor.GetEditedPoint(), 0) << "the edited point waits too";
    mModel.mParams[kEditedPoint].applyingState = false;
    mModel.Change(kEditedPoint, 0.5f);
    EXPECT_EQ(editor.GetEditedPoint(), 2);
    // While a preset loads the knob of the edited point is not echoed.
    mModel.mParams[kFirstPoint + 4].applyingState = false;
    mModel.mParams[kFirstPoint + 4].loadingPreset = true;
    mModel.mParams[kEditedX].edits.clear();
    mModel.Change(kFirstPoint + 4, 0.4f);
    EXPECT_TRUE(mModel.mParams[kEditedX].edits.empty());
    EXPECT_FLOAT_EQ(editor.PointX(2), 0.4f);
}

TEST_F(MultiPointEditingTest, InAWindowAPressAddsAPointAndTheHandlesShowTheirTriangles)
{
    BasicMultiPointEnvelopEditor& editor = Editor(R"(bg-color="ff101820")");
    juce::Component desktop;
    desktop.setBounds(60, 60, kWidth, kHeight);
    mRoot->removeChildComponent(&editor);
    desktop.addAndMakeVisible(editor);
    desktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    desktop.setVisible(true);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.isShowing(); }));
    std::int64_t time = 1000;
    const auto send = [&](juce::Point<float> p, bool down)
    { SendPeerMouse(desktop, p, LeftButtonIf(down), time += 50); };
    // A press on the background between points 2 and 3, dragged down, released.
    const juce::Point<float> press{200.0f, static_cast<float>(CentreY(0.6f))};
    send(press, false);
    send(press, true);
    send(press + juce::Point<float>{0.0f, 20.0f}, true);
    send(press + juce::Point<float>{0.0f, 40.0f}, true);
    send(press + juce::Point<float>{0.0f, 40.0f}, false);
    ASSERT_EQ(editor.GetPointCount(), 5);
    EXPECT_NEAR(X(3), 200.0f / kWidth, 1e-5);
    EXPECT_NEAR(Y(3), 0.2f, 1e-5);
    // The pointer parked off every widget, then the picture.
    send({static_cast<float>(kWidth - 2), 2.0f}, false);
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = desktop.createComponentSnapshot(desktop.getLocalBounds());
    SavePng(shot, "multipoint_window.png");
    EXPECT_EQ(shot.getPixelAt(kWidth - 3, 3).getRed(), 0x10) << "the background above the curve";
    // Segment 0's handle: its upper triangle's tip column is lit, the gap between the triangles is not.
    const juce::Rectangle<int> handle = editor.GetSegmentComponent(0)->getBounds();
    const juce::Colour tip = shot.getPixelAt(handle.getCentreX(), handle.getY() + handle.getHeight() / 4);
    const juce::Colour side = shot.getPixelAt(handle.getX() + 1, handle.getY() + handle.getHeight() / 4);
    EXPECT_GT(tip.getBrightness(), side.getBrightness() + 0.1f) << "the arrow inside the handle";
    // On screen the "Edited X" knob moves the edited point, but never the pinned last one off the edge.
    mModel.Change(kEditedPoint, 0.5f);
    mModel.Change(kEditedX, 0.55f);
    EXPECT_NEAR(X(2), 0.55f, 1e-6);
    mModel.Change(kEditedPoint, 1.0f);
    mModel.Change(kEditedX, 0.5f);
    EXPECT_FLOAT_EQ(X(4), 1.0f);
    EXPECT_EQ(editor.GetPoint(4)->GetCentre().x, kWidth);
    desktop.removeChildComponent(&editor);
    mRoot->addChildComponent(editor);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
