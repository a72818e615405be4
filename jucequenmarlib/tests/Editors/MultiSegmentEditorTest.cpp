// The multipoint envelope editor of the "multisegment" tag on its point
// parameters: drags snap to the grid within the magnetism, the first and last
// levels follow each other while linked (from a drag or from the host), pinned
// ends stay put, the grid's beat lines are emphasised, indexes outside the
// points are refused, the edited-point roles follow and edit the highlighted
// point, segment curves bend the drawn curve and stay with their segments,
// and the display roles scale the curve and place the playback marker.

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "EditorWidgetsSupport.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "Preset/IPresetManager.h"
#include "Undo/IUndoSystem.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/editors/RandomnessMarker.h"
#include "DeclarativeCore/GuiScaleSource.h"
#include "PointMovedRecorder.h"
#include "../Preset/QuietPresetManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kFirstPoint = 100; // x of point k at 100 + 2k, level at 101 + 2k
constexpr int kCount = 110;
constexpr int kSnap = 111;
constexpr int kLink = 112;
constexpr int kMaxPoints = 5;
constexpr int kWidth = 320;
constexpr int kHeight = 100;

/// The editors of these cases have points of no size ("widgets-scale" 0): pixels
/// map straight onto values, without the margins of half a point; the last
/// point keeps the x of its parameter.
class MultiSegmentEditorTest : public EditorWidgetsFixture
{
protected:
    /// Five points at x 0, 1/4, 1/2, 3/4, 1 (levels 0.2, 1, 0.6, 0.6, 0.4); `extra`
    /// attributes; `tag` one of the editors standing on this one; a count of
    /// `countSteps` values, or none (a parameter without steps) for 0.
    BasicMultiPointEnvelopEditor& Editor(const std::string& extra, float snap = 0.0f, float link = 0.0f,
                                         const std::string& tag = "multisegment", int countSteps = kMaxPoints)
    {
        const float xs[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
        const float ys[] = {0.2f, 1.0f, 0.6f, 0.6f, 0.4f};
        for (int k = 0; k < kMaxPoints; ++k)
        {
            mModel.mParams[kFirstPoint + 2 * k].value = xs[k];
            mModel.mParams[kFirstPoint + 2 * k + 1].value = ys[k];
        }
        if (countSteps > 0)
            mModel.Discrete(kCount, countSteps, 1.0f);
        else
            mModel.mParams[kCount].value = 1.0f;
        mModel.mParams[kSnap].value = snap;
        mModel.mParams[kLink].value = link;
        std::string params;
        for (int k = 0; k < kMaxPoints; ++k)
            params += "<multiple_params title=\"X" + std::to_string(k) + "\" param=\"" +
                      std::to_string(kFirstPoint + 2 * k) + "\"/><multiple_params title=\"Y" +
                      std::to_string(k) + "\" param=\"" + std::to_string(kFirstPoint + 2 * k + 1) + "\"/>";
        params += R"(<multiple_params title="EnvelopLastActivePointIndex" param="110"/>)"
                  R"(<multiple_params title="Env Snap To Grid" param="111"/>)"
                  R"(<multiple_params title="Env LinkFirstAndLast" param="112"/>)";
        const std::string name = "ms" + std::to_string(mCount++);
        return BuildNamed<BasicMultiPointEnvelopEditor>(
            "<" + tag + " title=\"" + name + "\" x=\"0\" y=\"0\" w=\"" + std::to_string(kWidth) + "\" h=\"" +
                std::to_string(kHeight) +
                R"(" max-points="5" segment-color="0xffe0e0e0" widgets-scale="0" constrained-last-point="0" border-color="0xc0ffffff" grid-size="16" )" +
                extra + ">" + params + "</" + tag + ">",
            name);
    }
    float X(int k) { return mModel.mParams[kFirstPoint + 2 * k].value; }
    float Y(int k) { return mModel.mParams[kFirstPoint + 2 * k + 1].value; }
    /// Drags point k so that its centre is asked to go to (x, y).
    static void DragTo(BasicMultiPointEnvelopEditor& editor, int k, int x, int y)
    {
        DraggablePoint& point = *editor.GetPoint(k);
        const juce::Point<int> c = point.GetCentre();
        const float px = static_cast<float>(point.getWidth() / 2);
        point.mouseDown(At(point, px, px, px, px));
        point.mouseDrag(
            At(point, px + static_cast<float>(x - c.x), px + static_cast<float>(y - c.y), px, px));
        point.mouseUp(At(point, px + static_cast<float>(x - c.x), px + static_cast<float>(y - c.y), px, px));
    }
};

/// The editor of the role cases: five points (four in use), the segment
/// curves at binding indexes 10 to 13 (parameters 120 to 123), and the
/// edited-point, bipolar, scale and phase roles.
constexpr int kFirstCurve = 120;
constexpr int kEditedPoint = 113;
constexpr int kEditedX = 114;
constexpr int kEditedY = 115;
constexpr int kBipolar = 116;
constexpr int kScale = 117;
constexpr int kPhasePoint = 118;
constexpr int kPhasePosition = 119;

class MultiSegmentRolesTest : public MultiSegmentEditorTest
{
protected:
    BasicMultiPointEnvelopEditor& RoleEditor(const std::vector<float>& curves, const std::string& extra = "",
                                             const std::string& extraParams = "")
    {
        const float xs[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
        const float ys[] = {0.2f, 1.0f, 0.6f, 0.2f, 0.4f};
        std::string params;
        for (int k = 0; k < kMaxPoints; ++k)
        {
            mModel.mParams[kFirstPoint + 2 * k].value = xs[k];
            mModel.mParams[kFirstPoint + 2 * k + 1].value = ys[k];
            params += "<multiple_params title=\"X" + std::to_string(k) + "\" param=\"" +
                      std::to_string(kFirstPoint + 2 * k) + "\"/><multiple_params title=\"Y" +
                      std::to_string(k) + "\" param=\"" + std::to_string(kFirstPoint + 2 * k + 1) + "\"/>";
        }
        for (int j = 0; j < kMaxPoints - 1; ++j)
        {
            mModel.mParams[kFirstCurve + j].value = curves[static_cast<std::size_t>(j)];
            params += "<multiple_params title=\"Curve" + std::to_string(j) + "\" param=\"" +
                      std::to_string(kFirstCurve + j) + "\"/>";
        }
        mModel.Discrete(kCount, kMaxPoints, 0.75f);
        mModel.Discrete(kEditedPoint, kMaxPoints, 0.0f);
        mModel.Discrete(kPhasePoint, kMaxPoints, 0.0f);
        mModel.mParams[kScale].value = 1.0f; // the full scale: the curve through the points
        params +=
            R"(<multiple_params title="EnvelopLastActivePointIndex" param="110"/>)"
            R"(<multiple_params title="Env Edited Point" param="113"/>)"
            R"(<multiple_params title="Env Edited X" param="114"/>)"
            R"(<multiple_params title="Env Edited Y" param="115"/>)"
            R"(<multiple_params title="Env Bipolar" param="116"/>)"
            R"(<multiple_params title="Env Scale" param="117"/>)"
            R"(<multiple_params title="Env Feedback Current Phase" param="118"/>)"
            R"(<multiple_params title="Env Current Phase Position" param="119"/>)"
            R"(<multiple_params title="RandX1" param="124"/><multiple_params title="RandX2" param="125"/>)"
            R"(<multiple_params title="RandY2" param="126"/>)" +
            extraParams;
        const std::string name = "roles" + std::to_string(mCount++);
        return BuildNamed<BasicMultiPointEnvelopEditor>(
            "<multisegment title=\"" + name + "\" x=\"0\" y=\"0\" w=\"" + std::to_string(kWidth) + "\" h=\"" +
                std::to_string(kHeight) +
                R"(" max-points="5" segment-color="0xffe0e0e0" widgets-scale="0" constrained-last-point="0" )" +
                extra + ">" + params + "</multisegment>",
            name);
    }

    /// Shows the editor in a window of its own (the edited x and y roles work only on screen).
    void Show(BasicMultiPointEnvelopEditor& editor)
    {
        mDesktop.setBounds(60, 60, kWidth, kHeight);
        mRoot->removeChildComponent(&editor);
        mDesktop.addAndMakeVisible(editor);
        mDesktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mDesktop.setVisible(true);
        ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return mDesktop.isShowing(); }));
    }

    void Unshow(BasicMultiPointEnvelopEditor& editor)
    {
        mDesktop.removeChildComponent(&editor);
        mRoot->addChildComponent(editor);
    }

    float Value(int id) { return mModel.mParams[id].value; }

    juce::Component mDesktop;
};

TEST_F(MultiSegmentEditorTest, DragsSnapToTheGridWithinTheMagnetism)
{
    const struct
    {
        const char* what;
        std::string extra;
        float snap;
        int x, y;
        float expectedX, expectedY;
    } cases[] = {
        {"x 103 is 5.15 cells: pulled onto line 5", "", 1.0f, 103, 50, 100.0f / kWidth, 0.5f},
        {"x 108 is 5.4 cells: left alone", "", 1.0f, 108, 50, 108.0f / kWidth, 0.5f},
        {"snapping off", "", 0.0f, 103, 50, 103.0f / kWidth, 0.5f},
        {"a wider magnetism reaches 5.4", R"(magnetism="0.45")", 1.0f, 108, 50, 100.0f / kWidth, 0.5f},
        {"a magnetism above 0.5 is ignored", R"(magnetism="0.8")", 1.0f, 108, 50, 108.0f / kWidth, 0.5f},
        {"levels snap with grid-size-y", R"(grid-size-y="4")", 1.0f, 120, 27, 120.0f / kWidth, 0.75f},
        {"levels stay free without it", "", 1.0f, 120, 27, 120.0f / kWidth, 0.73f},
        {"a neighbour still bounds the snapped x", "", 1.0f, 20, 50, 0.25f, 0.5f},
    };
    for (const auto& c : cases)
    {
        mRoot->DeleteAllSmartChildren();
        BasicMultiPointEnvelopEditor& editor = Editor(c.extra, c.snap);
        // Point 2 sits at x 160, its neighbours at 80 and 240.
        DragTo(editor, 2, c.x, c.y);
        EXPECT_NEAR(X(2), c.expectedX, 1e-5) << c.what;
        EXPECT_NEAR(Y(2), c.expectedY, 1e-5) << c.what;
    }
    // The role follows its parameter.
    mRoot->DeleteAllSmartChildren();
    BasicMultiPointEnvelopEditor& editor = Editor("");
    EXPECT_FALSE(editor.IsSnapping());
    mModel.Change(kSnap, 1.0f);
    EXPECT_TRUE(editor.IsSnapping());
    EXPECT_NE(
        BuildErrorOf(R"(<multisegment title="nogrid" max-points="2" segment-color="0xffffffff">)"
                     R"(<multiple_params title="X0" param="100"/><multiple_params title="Y0" param="101"/>)"
                     R"(<multiple_params title="X1" param="102"/><multiple_params title="Y1" param="103"/>)"
                     R"(<multiple_params title="Snap To Grid" param="111"/></multisegment>)")
            .find("Attribute (grid-size) required not defined"),
        std::string::npos);
}

TEST_F(MultiSegmentEditorTest, LinkedEndsShareTheirLevelAndPinnedEndsStayPut)
{
    {
        BasicMultiPointEnvelopEditor& editor = Editor(R"(link-first-last="1")");
        ASSERT_TRUE(editor.IsLinkingFirstAndLast());
        DragTo(editor, 4, kWidth, 10);
        EXPECT_NEAR(Y(4), 0.9f, 1e-5);
        EXPECT_NEAR(Y(0), 0.9f, 1e-5) << "the first point follows a drag of the last";
        EXPECT_NEAR(editor.PointY(0), 0.9f, 1e-5);
        mModel.Change(kFirstPoint + 1, 0.3f);
        EXPECT_NEAR(editor.PointY(4), 0.3f, 1e-5) << "the last point follows a host change of the first";
        EXPECT_NEAR(Y(4), 0.3f, 1e-5);
        mModel.Change(kFirstPoint + 5, 0.8f);
        EXPECT_NEAR(Y(0), 0.3f, 1e-5) << "inner points are not linked";
    }
    mRoot->DeleteAllSmartChildren();
    {
        // The link role: on with a positive value, or with 0 when inverted; turning on levels the ends.
        BasicMultiPointEnvelopEditor& editor = Editor(R"(invert-link-param="1")", 0.0f, 1.0f);
        EXPECT_FALSE(editor.IsLinkingFirstAndLast());
        mModel.Change(kLink, 0.0f);
        EXPECT_TRUE(editor.IsLinkingFirstAndLast());
        EXPECT_NEAR(Y(4), 0.2f, 1e-5) << "the last point took the first point's level";
        mModel.Change(kLink, 1.0f);
        EXPECT_FALSE(editor.IsLinkingFirstAndLast());
    }
    mRoot->DeleteAllSmartChildren();
    {
        BasicMultiPointEnvelopEditor& editor = Editor(R"(zero-first-last="1")");
        DragTo(editor, 0, 0, 10);
        DragTo(editor, 4, kWidth, 10);
        EXPECT_NEAR(Y(0), 0.2f, 1e-5);
        EXPECT_NEAR(Y(4), 0.4f, 1e-5);
        DragTo(editor, 2, 160, 10);
        EXPECT_NEAR(Y(2), 0.9f, 1e-5) << "inner points move";
    }
    mRoot->DeleteAllSmartChildren();
    {
        // A last point held at zero stays there, and the linked first point follows it there.
        BasicMultiPointEnvelopEditor& editor = Editor(R"(link-first-last="1" zero-last-y="1")");
        DragTo(editor, 4, kWidth, 10);
        EXPECT_FLOAT_EQ(Y(4), 0.0f);
        EXPECT_FLOAT_EQ(Y(0), 0.0f) << "the ends keep sharing one level";
        EXPECT_FLOAT_EQ(editor.PointY(0), 0.0f);
    }
}

TEST_F(MultiSegmentEditorTest, EveryFourthGridLineIsEmphasisedButTheClosingEdge)
{
    BasicMultiPointEnvelopEditor& editor = Editor(R"(grid-color-alpha="0.1")");
    const std::uint8_t border = 200; // base alpha round(200 x 0.1) = 20
    const struct
    {
        int line, lines;
        bool snapping;
        int expected;
    } cases[] = {
        {1, 8, false, 20},   {4, 8, false, 56}, {8, 8, false, 20}, {4, 16, false, 56},
        {16, 16, false, 20}, {1, 8, true, 50},  {4, 8, true, 140},
    };
    for (const auto& c : cases)
    {
        mModel.Change(kSnap, c.snapping ? 1.0f : 0.0f);
        EXPECT_EQ(editor.GridLineAlpha(border, c.line, c.lines), c.expected)
            << "line " << c.line << " of " << c.lines << (c.snapping ? " snapping" : "");
    }
    // The grid is drawn in the border colour: a line at x = 20 (1 of 16), none at 30.
    mModel.Change(kSnap, 0.0f);
    const juce::Image image = editor.createComponentSnapshot(editor.getLocalBounds());
    // (Both below the curve, in its light fill: the line adds to it.)
    EXPECT_GT(image.getPixelAt(20, 95).getAlpha(), image.getPixelAt(30, 95).getAlpha());
}

TEST_F(MultiSegmentEditorTest, IndexesOutsideThePointsAreRefused)
{
    BasicMultiPointEnvelopEditor& editor = Editor("");
    // A point that reports an index the editor does not have (there is no
    // point to hand over for it: the first one stands in).
    DraggablePoint* const reporter = editor.GetPoint(0);
    ASSERT_NE(reporter, nullptr);
    for (const int index : {-1, 5, 99})
    {
        EXPECT_EQ(editor.PointX(index), 0.0f) << index;
        EXPECT_EQ(editor.PointY(index), 0.0f) << index;
        EXPECT_EQ(editor.GetPoint(index), nullptr) << index;
        // A press or release of an unknown point begins or ends no edit of another parameter.
        editor.PointPressed(*reporter, index, {}, At(editor, 0.0f, 0.0f, 0.0f, 0.0f));
        editor.PointReleased(*reporter, index, {}, At(editor, 0.0f, 0.0f, 0.0f, 0.0f));
    }
    for (auto& [id, param] : mModel.mParams)
        EXPECT_TRUE(param.edits.empty()) << id;
    // A count from the host beyond the maximum is held at it.
    mModel.Change(kCount, 3.0f);
    EXPECT_EQ(editor.GetPointCount(), kMaxPoints);
    mModel.Change(kCount, 0.0f);
    EXPECT_EQ(editor.GetPointCount(), 2);
    EXPECT_EQ(editor.PointX(3), 0.0f) << "a point no longer in use";
    // The roles at the binding indexes of segment curves (10 to 12 here) are no curves: inert handles.
    EXPECT_NE(dynamic_cast<BasicMultiPointEnvelopEditor::NotBendableSegment*>(editor.GetSegmentComponent(0)),
              nullptr);
    EXPECT_FLOAT_EQ(editor.SegmentCurve(0), 0.5f);
}

TEST_F(MultiSegmentRolesTest, TheEditedPointRolesFollowAndEditTheHighlightedPoint)
{
    BasicMultiPointEnvelopEditor& editor = RoleEditor({0.5f, 0.5f, 0.5f, 0.5f});
    ASSERT_EQ(editor.GetPointCount(), 4);
    Show(editor);
    mModel.Change(kEditedPoint, 0.5f); // step 2
    EXPECT_EQ(editor.GetEditedPoint(), 2);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(editor.GetPoint(k)->IsCircled(), k == 2) << "point " << k;
    const struct
    {
        const char* what;
        int role;
        float value;
        float x, y;
    } cases[] = {
        {"x between the neighbours", kEditedX, 0.4f, 0.4f, 0.6f},
        {"x beyond the right neighbour is held at it", kEditedX, 0.9f, 0.75f, 0.6f},
        {"x before the left neighbour is held at it", kEditedX, 0.1f, 0.25f, 0.6f},
        {"a level", kEditedY, 0.3f, 0.25f, 0.3f},
    };
    for (const auto& c : cases)
    {
        mModel.Change(c.role, c.value);
        EXPECT_NEAR(X(2), c.x, 1e-6) << c.what;
        EXPECT_NEAR(Y(2), c.y, 1e-6) << c.what;
        EXPECT_NEAR(editor.PointX(2), c.x, 1e-6) << c.what;
    }
    // Hovering point 3 edits it (the role written as step 3 of 4, the view's
    // discrete signal told) and leaving gives point 2 back.
    std::vector<int> told;
    SignalOf<int>(editor, "DiscreteParameterValueChanged").connect([&](int v) { told.push_back(v); });
    editor.PointMouseEnter(*editor.GetPoint(3), 3, At(editor, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(editor.GetEditedPoint(), 3);
    EXPECT_FLOAT_EQ(Value(kEditedPoint), 0.75f);
    EXPECT_FLOAT_EQ(Value(kEditedY), 0.2f) << "the knobs show the hovered point";
    editor.PointMouseExit(*editor.GetPoint(3), 3, At(editor, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(editor.GetEditedPoint(), 2);
    EXPECT_FLOAT_EQ(Value(kEditedPoint), 0.5f);
    EXPECT_EQ(told, (std::vector<int>{3, 2}));
    // A host change of the edited point's x reaches the knob, except inside a block write.
    mModel.Change(kFirstPoint + 4, 0.3f);
    EXPECT_FLOAT_EQ(Value(kEditedX), 0.3f);
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(editor.GetSlot("UpdatingParamBlock", slot));
    boost::any_cast<std::function<void(int)>>(slot.mValue)(1);
    mModel.Change(kFirstPoint + 4, 0.35f);
    EXPECT_FLOAT_EQ(Value(kEditedX), 0.3f) << "no echo during a block write";
    EXPECT_FLOAT_EQ(editor.PointX(2), 0.35f);
    boost::any_cast<std::function<void(int)>>(slot.mValue)(0);
    Unshow(editor);
}

TEST_F(MultiSegmentRolesTest, AnEditedRateIsNotHeldByItsNeighboursAndMovesTheLaterPoints)
{
    BasicMultiPointEnvelopEditor& editor =
        RoleEditor({0.5f, 0.5f, 0.5f, 0.5f}, R"(using-rates="1" x-relative="1")");
    ASSERT_EQ(editor.GetPointCount(), 4);
    Show(editor);
    mModel.Change(kEditedPoint, 0.25f); // point 1
    ASSERT_EQ(editor.GetEditedPoint(), 1);
    const int laterBefore = editor.GetPointPixelX(2);
    mModel.Change(kEditedX, 0.9f);
    EXPECT_NEAR(X(1), 0.9f, 1e-6) << "a rate beyond the next point's is kept";
    EXPECT_NEAR(editor.PointX(1), 0.9f, 1e-6);
    EXPECT_GT(editor.GetPointPixelX(2), laterBefore) << "the next point follows the longer segment";
    EXPECT_EQ(editor.GetPoint(2)->GetCentre().x, editor.GetPointPixelX(2)) << "and its component with it";
    Unshow(editor);
}

TEST_F(MultiSegmentRolesTest, SegmentCurvesBendTheCurveAndStayWithTheirSegments)
{
    BasicMultiPointEnvelopEditor& editor = RoleEditor({0.5f, 0.9f, 0.3f, 0.7f});
    EXPECT_FLOAT_EQ(editor.SegmentCurve(1), 0.9f);
    mModel.Change(kFirstCurve + 2, 0.2f);
    EXPECT_FLOAT_EQ(editor.SegmentCurve(2), 0.2f) << "a host change of a curve";
    // A point added inside segment 1 (x 120): the segment keeps its bend on
    // the left of the new point, a straight one follows, and the old segment 2 moves up.
    const int added = editor.AddPoint(120, 50, editor.SegmentCurve(editor.FindSegmentAt(120)),
                                      MultiPointEnvelopeModel::kStraight, true);
    ASSERT_EQ(added, 2);
    const float expected[] = {0.5f, 0.9f, 0.5f, 0.2f};
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_FLOAT_EQ(editor.SegmentCurve(j), expected[j]) << "segment " << j;
        EXPECT_FLOAT_EQ(Value(kFirstCurve + j), expected[j]) << "curve parameter " << j;
    }
    EXPECT_NEAR(X(2), 120.0f / kWidth, 1e-6);
    EXPECT_NEAR(X(3), 0.5f, 1e-6);
    // Drawn: segment 1 (from (80, 0) at the top down to (120, 50)) bends away from its chord.
    const juce::Image image = editor.createComponentSnapshot(editor.getLocalBounds(), false);
    SavePng(image, "multisegment_bent.png");
    const auto column = [&](int x)
    {
        for (int y = 0; y < kHeight; ++y)
            if (image.getPixelAt(x, y).getAlpha() > 128)
                return y;
        return -1;
    };
    // (Columns clear of the bend handles, which sit on the middle of each segment.)
    EXPECT_NEAR(column(20), 60, 3) << "segment 0 is straight: from (0, 80) to (80, 0)";
    const int chord = 12;
    EXPECT_GT(std::abs(column(90) - chord), 6) << "segment 1 is bent, its chord passes y " << chord;
    // Below the curve its light fill (0.1 of the segment colour in the editable look), above it nothing.
    EXPECT_NEAR(image.getPixelAt(20, 95).getAlpha(), 26, 2);
    EXPECT_EQ(image.getPixelAt(20, 30).getAlpha(), 0);
    editor.SetStatus(1);
    const juce::Image faint = editor.createComponentSnapshot(editor.getLocalBounds(), false);
    EXPECT_NEAR(faint.getPixelAt(20, 95).getAlpha(), 51, 2) << "0.2 in the display looks";
}

TEST_F(MultiSegmentRolesTest, TheSharedEditorOperationsWorkOnTheParameters)
{
    BasicMultiPointEnvelopEditor& editor = RoleEditor({0.5f, 0.9f, 0.3f, 0.7f});
    IMultiPointEnvelopeEditor& shared = editor;
    // The shared editor's model reads are the parameters and the points' centres.
    ASSERT_EQ(shared.GetNumPoints(), 4);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(shared.GetPointX(k), X(k)) << "point " << k;
        EXPECT_FLOAT_EQ(shared.GetPointY(k), Y(k)) << "point " << k;
        EXPECT_EQ(juce::Point<int>(shared.GetPointPixelX(k), shared.GetPointPixelY(k)),
                  editor.GetPoint(k)->GetCentre())
            << "point " << k;
    }
    EXPECT_FLOAT_EQ(shared.GetSegmentCurve(1), 0.9f);
    // The editor has one "PointMoved" signal, the shared editor's: a drag reaches it.
    const PointMovedRecorder recorder(editor);
    ASSERT_TRUE(recorder.IsListening());
    const std::vector<int>& moved = recorder.Moved();
    editor.PointDragged(*editor.GetPoint(1), 1, editor.GetPoint(1)->GetCentre() + juce::Point<int>(10, -10),
                        At(editor, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_NE(std::find(moved.begin(), moved.end(), 1), moved.end()) << "the dragged point";
    // The shared editor holds the one set of points: after the drag its
    // points, components and values are the editor's and its parameters'.
    ASSERT_EQ(shared.GetPointCount(), 4);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(shared.GetPointComponent(k), editor.GetPoint(k)) << "point " << k;
        EXPECT_FLOAT_EQ(shared.PointX(k), X(k)) << "point " << k;
        EXPECT_FLOAT_EQ(shared.PointY(k), Y(k)) << "point " << k;
    }
    EXPECT_GT(X(1), 0.25f) << "the drag reached the parameters";
    // An addition between points 2 (x 160) and 3 (x 240): the split segment
    // takes the left curve, the new one the right curve, all written.
    ASSERT_EQ(shared.AddPoint(200, 50, 0.8f, 0.1f, true), 3);
    ASSERT_EQ(editor.GetPointCount(), 5);
    const float expected[] = {0.5f, 0.9f, 0.8f, 0.1f};
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_FLOAT_EQ(editor.SegmentCurve(j), expected[j]) << "segment " << j;
        EXPECT_FLOAT_EQ(Value(kFirstCurve + j), expected[j]) << "curve parameter " << j;
    }
    EXPECT_NEAR(X(3), 200.0f / kWidth, 1e-6);
    EXPECT_FLOAT_EQ(Value(kCount), 1.0f) << "five points of five";
    // Fewer points: the editor takes the first ones' values from the parameters again.
    shared.SetNumPoints(3);
    ASSERT_EQ(editor.GetPointCount(), 3);
    ASSERT_NE(editor.GetSegmentComponent(1), nullptr);
    EXPECT_EQ(editor.GetSegmentComponent(2), nullptr);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(editor.PointX(k), X(k)) << "point " << k;
    // The removal rules are the parameter-bound editor's: its free last point may go.
    EXPECT_TRUE(shared.CanRemoveLastPoint());
    shared.RemovePoint(1, true);
    EXPECT_EQ(editor.GetPointCount(), 2);
    EXPECT_FLOAT_EQ(Value(kCount), 0.25f) << "two points of five, written";
}

TEST_F(MultiSegmentRolesTest, DraggingASegmentsHandleBendsItAndADoubleClickStraightensIt)
{
    BasicMultiPointEnvelopEditor& editor = RoleEditor({0.5f, 0.5f, 0.5f, 0.5f});
    ASSERT_EQ(editor.GetPointCount(), 4);
    ASSERT_NE(editor.GetSegmentComponent(2), nullptr);
    EXPECT_EQ(editor.GetSegmentComponent(3), nullptr) << "one handle per segment in use";
    // Segment 0 rises from (0, 80) to (80, 0): its straight handle sits halfway.
    IMultiPointEnvelopeEditor::BendableSegment& handle = *editor.GetSegmentComponent(0);
    EXPECT_EQ(handle.getBounds().getCentre(), juce::Point<int>(40, 40));
    // 50 pixels up in one drag step on a rising segment: (0 + 1) e^-1 - 1.
    const auto drag = [&](int mods, float dy)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = spec.mMouseDownX = 13.0f;
        spec.mMouseDownY = 19.0f;
        spec.mY = 19.0f;
        spec.mEventComponent = &handle;
        spec.mModifiers = mods;
        handle.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
        spec.mY = 19.0f + dy;
        handle.mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
        handle.mouseUp(DeclarativeUI::MakeMouseEvent(spec));
    };
    drag(juce::ModifierKeys::leftButtonModifier, -50.0f);
    const float bend = std::exp(-1.0f) - 1.0f;
    EXPECT_NEAR(handle.GetCurvature(), bend, 1e-5);
    EXPECT_NEAR(Value(kFirstCurve), (10.0f + bend) / 20.0f, 1e-5) << "the curve parameter, T = 10";
    EXPECT_NE(handle.getBounds().getCentre(), juce::Point<int>(40, 40))
        << "the handle follows the bent curve";
    // The right button bends ten times more finely.
    handle.SetCurvature(0.0f);
    editor.UpdateCurveFromSegment(0);
    drag(juce::ModifierKeys::rightButtonModifier, -50.0f);
    EXPECT_NEAR(handle.GetCurvature(), std::exp(-0.1f) - 1.0f, 1e-5);
    // A double click makes it straight again and writes 0.5.
    handle.mouseDoubleClick(At(handle, 13.0f, 19.0f, 13.0f, 19.0f));
    EXPECT_FLOAT_EQ(Value(kFirstCurve), 0.5f);
    EXPECT_EQ(handle.getBounds().getCentre(), juce::Point<int>(40, 40));
    // A host change of a curve moves its handle.
    mModel.Change(kFirstCurve + 1, 0.9f);
    EXPECT_FLOAT_EQ(editor.GetSegmentComponent(1)->GetCurvature(), 8.0f);
}

TEST_F(MultiSegmentRolesTest, RandomnessMarkersShowTheRandomRangesOfThePoints)
{
    mModel.mParams[125].value = 0.6f; // rand x of point 1
    mModel.mParams[126].value = 0.8f; // rand y of point 1
    BasicMultiPointEnvelopEditor& editor = RoleEditor({0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(editor.GetRandomnessMarker(0), nullptr) << "hidden until asked for";
    EXPECT_FLOAT_EQ(editor.GetRandX(1), 0.6f);
    EXPECT_FLOAT_EQ(editor.GetRandY(1), 0.8f);
    EXPECT_FLOAT_EQ(editor.GetRandY(0), 0.0f) << "no parameter bound";
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(editor.GetSlot("ShowRandom", slot));
    editor.SetEditedPoint(2, false);
    boost::any_cast<std::function<void(int)>>(slot.mValue)(1);
    ASSERT_NE(editor.GetRandomnessMarker(3), nullptr);
    EXPECT_EQ(editor.GetEditedPoint(), 0) << "the points are made anew";
    EXPECT_TRUE(editor.GetPoint(0)->IsCircled());
    EXPECT_FALSE(editor.GetPoint(2)->IsCircled());
    const RandomnessMarker& marker = *editor.GetRandomnessMarker(1);
    EXPECT_EQ(marker.getBounds().getCentre(), editor.GetPoint(1)->GetCentre());
    EXPECT_EQ(marker.getWidth(), kWidth / 4);
    EXPECT_EQ(marker.getHeight(), kHeight / 2);
    const juce::Image image = editor.createComponentSnapshot(editor.getLocalBounds(), false);
    SavePng(image, "multisegment_randomness.png");
    // The vertical wedge of point 1 (at (80, 0)) reaches 0.8 of half the height below it.
    EXPECT_GT(image.getPixelAt(80, 15).getAlpha(), 0);
    // The first point has no x randomness: a host value is put back to 0.
    mModel.Change(124, 0.4f);
    EXPECT_FLOAT_EQ(mModel.mParams[124].value, 0.0f);
    boost::any_cast<std::function<void(int)>>(slot.mValue)(0);
    EXPECT_EQ(editor.GetRandomnessMarker(0), nullptr);
}

// A marker draws its wedges only where its range reaches past the point: a
// new GUI scale, which makes the points bigger, is followed by the markers.
TEST_F(MultiSegmentEditorTest, RandomnessMarkersFollowThePointSizeOfEachLayout)
{
    constexpr int kCurve = 120;
    constexpr int kRandY = 126;
    const float values[] = {0.0f, 0.5f, 1.0f, 0.5f};
    for (int i = 0; i < 4; ++i)
        mModel.mParams[kFirstPoint + i].value = values[i];
    mModel.mParams[kCurve].value = 0.5f;
    mModel.mParams[kRandY].value = 0.5f; // half of the marker's 50 pixels: 25
    mModel.Discrete(kCount, 2, 1.0f);
    BasicMultiPointEnvelopEditor& editor = BuildNamed<BasicMultiPointEnvelopEditor>(
        R"(<multisegment title="markers" x="0" y="0" w="320" h="100" max-points="2" segment-color="0xffe0e0e0")"
        R"( widgets-scale="0.25" show-random="1">)"
        R"(<multiple_params title="X0" param="100"/><multiple_params title="Y0" param="101"/>)"
        R"(<multiple_params title="X1" param="102"/><multiple_params title="Y1" param="103"/>)"
        R"(<multiple_params title="Curve0" param="120"/>)"
        R"(<multiple_params title="EnvelopLastActivePointIndex" param="110"/>)"
        R"(<multiple_params title="RandY2" param="126"/></multisegment>)",
        "markers");
    const RandomnessMarker* marker = editor.GetRandomnessMarker(1);
    ASSERT_NE(marker, nullptr);
    const auto drawsWedge = [marker]
    {
        const juce::Image image =
            const_cast<RandomnessMarker*>(marker)->createComponentSnapshot(marker->getLocalBounds(), false);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() > 0)
                    return true;
        return false;
    };
    const struct
    {
        float mGuiScale;
        int mPointSize;
        bool mWedge;
    } layouts[] = {
        {1.0f, 16, true},  // 25 pixels of range reach past a 16-pixel point
        {2.0f, 32, false}, // but not past a 32-pixel one
        {1.0f, 16, true},
    };
    DeclarativeUI::GuiScaleSource scale;
    editor.GetMainDrawable().SetScaleSource(&scale);
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE(layout.mGuiScale);
        scale.SetGuiScale(layout.mGuiScale);
        editor.LayoutChildren();
        EXPECT_EQ(layout.mPointSize, editor.GetPoint(1)->getWidth());
        EXPECT_EQ(layout.mWedge, drawsWedge());
        if (layout.mGuiScale > 1.0f)
            SavePng(editor.createComponentSnapshot(editor.getLocalBounds()),
                    "multisegment_marker_scaled.png");
    }
    editor.GetMainDrawable().SetScaleSource(nullptr);
}

TEST_F(MultiSegmentRolesTest, AddingAndRemovingAPointMovesTheRandomRangesWithTheirPoints)
{
    mModel.mParams[125].value = 0.6f; // rand x of point 1
    mModel.mParams[126].value = 0.8f; // rand y of point 1
    BasicMultiPointEnvelopEditor& editor = RoleEditor({0.5f, 0.5f, 0.5f, 0.5f});
    ASSERT_EQ(editor.GetPointCount(), 4);
    // A click between points 0 and 1 puts a new point 1 there, without randomness.
    editor.mouseDown(At(editor, 40.0f, 50.0f, 40.0f, 50.0f));
    editor.mouseUp(At(editor, 40.0f, 50.0f, 40.0f, 50.0f));
    ASSERT_EQ(editor.GetPointCount(), 5);
    EXPECT_FLOAT_EQ(mModel.mParams[125].value, 0.0f) << "the new point's rand x";
    EXPECT_FLOAT_EQ(mModel.mParams[126].value, 0.0f) << "the new point's rand y";
    EXPECT_FLOAT_EQ(editor.GetRandX(1), 0.0f);
    // Removing it gives point 1 its own ranges back.
    editor.RemovePoint(1, true);
    ASSERT_EQ(editor.GetPointCount(), 4);
    EXPECT_FLOAT_EQ(mModel.mParams[125].value, 0.6f);
    EXPECT_FLOAT_EQ(mModel.mParams[126].value, 0.8f);
}

TEST_F(MultiSegmentRolesTest, LinkedEndsShareTheirRandomLevelRange)
{
    constexpr int kFirstRandY = 127;
    constexpr int kLastRandY = 128;
    mModel.mParams[kFirstRandY].value = 0.3f;
    mModel.mParams[kLastRandY].value = 0.7f;
    mModel.mParams[kLink].value = 0.0f;
    BasicMultiPointEnvelopEditor& editor = RoleEditor(
        {0.5f, 0.5f, 0.5f, 0.5f}, "",
        R"(<multiple_params title="RandY1" param="127"/><multiple_params title="RandY4" param="128"/>)"
        R"(<multiple_params title="Env LinkFirstAndLast" param="112"/>)");
    ASSERT_EQ(editor.GetPointCount(), 4);
    EXPECT_FLOAT_EQ(editor.GetRandY(3), 0.7f) << "unlinked ends keep their own";
    mModel.Change(kLink, 1.0f);
    EXPECT_FLOAT_EQ(mModel.mParams[kLastRandY].value, 0.3f) << "the link gives the last end the first's";
    mModel.Change(kLastRandY, 0.9f);
    EXPECT_FLOAT_EQ(mModel.mParams[kFirstRandY].value, 0.9f) << "a change of either end reaches the other";
    mModel.Change(kFirstRandY, 0.2f);
    EXPECT_FLOAT_EQ(mModel.mParams[kLastRandY].value, 0.2f);
    // The first point has no x randomness: a host value put back to 0 is not sent
    // again when the last end's level range reaches the first.
    constexpr int kFirstRandX = 124;
    mModel.Change(kFirstRandX, 0.4f);
    ASSERT_FLOAT_EQ(mModel.mParams[kFirstRandX].value, 0.0f);
    mModel.Change(kLastRandY, 0.6f);
    EXPECT_FLOAT_EQ(mModel.mParams[kFirstRandY].value, 0.6f);
    EXPECT_FLOAT_EQ(mModel.mParams[kFirstRandX].value, 0.0f) << "the first point's x randomness stays 0";
}

// The level knob of the edited first point follows it when the linked last
// point carries it along, except inside a block write.
TEST_F(MultiSegmentRolesTest, TheEditedLevelFollowsALinkedEndCarriedAlong)
{
    BasicMultiPointEnvelopEditor& editor = RoleEditor({0.5f, 0.5f, 0.5f, 0.5f}, R"(link-first-last="1")");
    ASSERT_EQ(editor.GetPointCount(), 4);
    Show(editor);
    mModel.Change(kEditedPoint, 0.0f);
    ASSERT_EQ(editor.GetEditedPoint(), 0);
    ASSERT_FLOAT_EQ(Value(kEditedY), 0.2f);
    const struct
    {
        const char* what;
        std::function<void()> change;
        float level;
    } cases[] = {
        {"a drag of the last point", [&] { DragTo(editor, 3, 240, 10); }, 0.9f},
        {"a double click on the last point",
         [&] { editor.PointDoubleClicked(*editor.GetPoint(3), 3, At(editor, 0.0f, 0.0f, 0.0f, 0.0f)); },
         0.0f},
        {"a host change of the last point's level", [&] { mModel.Change(kFirstPoint + 7, 0.5f); }, 0.5f},
    };
    for (const auto& c : cases)
    {
        c.change();
        EXPECT_NEAR(Y(0), c.level, 1e-5) << c.what;
        EXPECT_NEAR(Value(kEditedY), c.level, 1e-5) << c.what;
    }
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(editor.GetSlot("UpdatingParamBlock", slot));
    boost::any_cast<std::function<void(int)>>(slot.mValue)(1);
    mModel.Change(kFirstPoint + 7, 0.3f);
    EXPECT_NEAR(Y(0), 0.3f, 1e-5);
    EXPECT_NEAR(Value(kEditedY), 0.5f, 1e-5) << "no echo during a block write";
    boost::any_cast<std::function<void(int)>>(slot.mValue)(0);
    Unshow(editor);
}

TEST_F(MultiSegmentRolesTest, DisplayRolesScaleTheCurveAndPlaceThePhaseMarker)
{
    BasicMultiPointEnvelopEditor& editor = RoleEditor({0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(editor.IsBipolar());
    const struct
    {
        float scale;
        bool bipolar;
        float y;
        float scaled;
    } cases[] = {
        {1.0f, false, 30.0f, 30.0f}, {0.5f, false, 30.0f, 100.0f}, {0.75f, false, 0.0f, 50.0f},
        {0.0f, false, 30.0f, 70.0f}, {0.0f, false, 0.0f, 100.0f},  {0.5f, true, 30.0f, 50.0f},
        {1.0f, true, 30.0f, 30.0f},  {0.0f, true, 30.0f, 70.0f},
    };
    for (const auto& c : cases)
    {
        mModel.Change(kScale, c.scale);
        mModel.Change(kBipolar, c.bipolar ? 1.0f : 0.0f);
        EXPECT_EQ(editor.IsBipolar(), c.bipolar);
        EXPECT_FLOAT_EQ(editor.GetScaledY(c.y), c.scaled) << "scale value " << c.scale;
    }
    // Scale value 0 draws upside down: a centre at the top is drawn on the bottom edge.
    mModel.Change(kBipolar, 0.0f);
    mModel.Change(kScale, 0.0f);
    EXPECT_FLOAT_EQ(editor.GetScale(), -1.0f);
    EXPECT_FLOAT_EQ(editor.GetScaledY(0.0f), 100.0f);
    // The playback phase halfway through segment 2 (points 1 and 2): on the straight curve.
    mModel.Change(kScale, 1.0f);
    EXPECT_TRUE(editor.GetPhaseMarkerBounds().isEmpty());
    mModel.Change(kPhasePoint, 0.5f);
    mModel.Change(kPhasePosition, 0.5f);
    // (The marker is 0.4 of a point across: a bare position with these points of no size.)
    const juce::Rectangle<float> marker = editor.GetPhaseMarkerBounds();
    ASSERT_NE(marker.getCentre(), juce::Point<float>());
    const juce::Point<int> a = editor.GetPoint(1)->GetCentre();
    const juce::Point<int> b = editor.GetPoint(2)->GetCentre();
    EXPECT_NEAR(marker.getCentreX(), (a.x + b.x) / 2.0f, 0.5f);
    EXPECT_NEAR(marker.getCentreY(), (a.y + b.y) / 2.0f, 0.5f);
    // The grid slot's three steps.
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(editor.GetSlot("SetGridSize", slot));
    const auto setGrid = boost::any_cast<std::function<void(double, double)>>(slot.mValue);
    for (const auto& [x, divisions] : {std::pair{0.1, 128}, {0.5, 64}, {0.9, 32}})
    {
        setGrid(x, 0.0);
        EXPECT_EQ(editor.GetGridSize(), divisions) << x;
    }
}

TEST_F(MultiSegmentEditorTest, RightPressesRemoveInnerPointsAndDoubleClicksResetLevels)
{
    BasicMultiPointEnvelopEditor& editor = Editor(R"(link-first-last="1")");
    const auto press = [&](int k, int mods)
    {
        DraggablePoint& point = *editor.GetPoint(k);
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = spec.mY = spec.mMouseDownX = spec.mMouseDownY = static_cast<float>(point.getWidth() / 2);
        spec.mEventComponent = &point;
        spec.mModifiers = mods;
        point.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
        point.mouseUp(DeclarativeUI::MakeMouseEvent(spec));
    };
    const int right = juce::ModifierKeys::rightButtonModifier;
    const struct
    {
        const char* what;
        int point;
        int mods;
        int count;
    } cases[] = {
        {"a left press removes nothing", 2, juce::ModifierKeys::leftButtonModifier, 5},
        {"the first point stays", 0, right, 5},
        {"the last point stays", 4, right, 5},
        {"an inner point goes on release", 2, right, 4},
        {"another one", 1, right, 3},
        {"and another", 1, right, 2},
    };
    for (const auto& c : cases)
    {
        press(c.point, c.mods);
        EXPECT_EQ(editor.GetPointCount(), c.count) << c.what;
        EXPECT_EQ(mModel.mParams[kCount].value, static_cast<float>(c.count - 1) / (kMaxPoints - 1)) << c.what;
    }
    // At the minimum a double click resets a level instead: the ends are linked.
    editor.PointDoubleClicked(*editor.GetPoint(1), 1, At(editor, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(editor.GetPointCount(), 2);
    EXPECT_FLOAT_EQ(Y(1), 0.0f);
    EXPECT_FLOAT_EQ(Y(0), 0.0f) << "the linked first point follows";
}

TEST_F(MultiSegmentEditorTest, ACountWithoutStepsIsReadAndWrittenOnTheEditorsSteps)
{
    // The count of a macro's response curve is a parameter without steps:
    // the editor counts it on its own maximum of points, as the mapping does.
    BasicMultiPointEnvelopEditor& editor = Editor("", 0.0f, 0.0f, "multisegment", 0);
    const struct
    {
        float value;
        int points;
    } reads[] = {{0.2f, 2}, {0.25f, 2}, {0.4f, 3}, {0.5f, 3}, {0.75f, 4}, {1.0f, 5}, {0.0f, 2}};
    for (const auto& r : reads)
    {
        mModel.Change(kCount, r.value);
        EXPECT_EQ(editor.GetPointCount(), r.points) << r.value;
    }
    mModel.Change(kCount, 1.0f);
    const int right = juce::ModifierKeys::rightButtonModifier;
    for (const int count : {4, 3})
    {
        DraggablePoint& point = *editor.GetPoint(1);
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = spec.mY = spec.mMouseDownX = spec.mMouseDownY = static_cast<float>(point.getWidth() / 2);
        spec.mEventComponent = &point;
        spec.mModifiers = right;
        point.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
        point.mouseUp(DeclarativeUI::MakeMouseEvent(spec));
        ASSERT_EQ(editor.GetPointCount(), count);
        EXPECT_FLOAT_EQ(mModel.mParams[kCount].value, static_cast<float>(count - 1) / (kMaxPoints - 1));
        editor.RebuildPoints(false);
        EXPECT_EQ(editor.GetPointCount(), count) << "read back as written";
    }
}

TEST_F(MultiSegmentEditorTest, PinnedEndsMoveToTheMiddleLineWhenBipolar)
{
    BasicMultiPointEnvelopEditor& editor = Editor(R"(zero-first-last="1")");
    editor.SetBipolar(true);
    EXPECT_FLOAT_EQ(Y(0), 0.5f);
    EXPECT_FLOAT_EQ(Y(4), 0.5f);
    EXPECT_FLOAT_EQ(Y(2), 0.6f) << "inner points keep their levels";
    editor.PointDoubleClicked(*editor.GetPoint(2), 2, At(editor, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(Y(2), 0.5f) << "a double click puts a point on the middle line";
    editor.SetBipolar(false);
    EXPECT_FLOAT_EQ(Y(0), 0.0f);
    EXPECT_FLOAT_EQ(Y(4), 0.0f);
}

TEST_F(MultiSegmentEditorTest, TheStatusSlotSwitchesOnlyItsOwnEditorsLook)
{
    BasicMultiPointEnvelopEditor& editor =
        Editor(R"(index="2" hl-color="0xff40c0ff" display-color="0xff808080")");
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(editor.GetSlot("Status", slot));
    const auto status = boost::any_cast<std::function<void(int, int)>>(slot.mValue);
    status(0, 2);
    EXPECT_EQ(editor.GetStatus(), BasicMultiPointEnvelopEditor::kEditableMode) << "another editor's index";
    const struct
    {
        int mode;
        bool editable;
    } cases[] = {{2, false}, {1, false}, {0, false}, {3, true}};
    for (const auto& c : cases)
    {
        status(1, c.mode);
        EXPECT_EQ(editor.GetStatus(), c.mode);
        EXPECT_EQ(editor.GetPoint(2)->isVisible(), c.editable) << c.mode;
        bool self = false;
        bool children = false;
        editor.getInterceptsMouseClicks(self, children);
        EXPECT_EQ(self, c.editable) << c.mode;
    }
    // The last point's right edge over the width, asked for by the slot.
    std::vector<double> positions;
    boost::signals2::scoped_connection connection =
        SignalOf<double>(editor, "SendLastPtPosition").connect([&](double p) { positions.push_back(p); });
    ASSERT_TRUE(editor.GetSlot("LastPtPositionAsked", slot));
    const auto ask = boost::any_cast<std::function<void()>>(slot.mValue);
    ask();
    ASSERT_EQ(positions.size(), 1u);
    const DraggablePoint& last = *editor.GetPoint(kMaxPoints - 1);
    EXPECT_DOUBLE_EQ(positions[0], static_cast<double>(last.getRight()) / kWidth);
    status(1, 1);
    ask();
    EXPECT_EQ(positions.size(), 1u) << "not in the faint look";
}

TEST_F(MultiSegmentEditorTest, KeepsTheSustainPointImageWithItsConstantsSubstituted)
{
    mRegistry.SetStringConstant("SKIN", "dark");
    EXPECT_EQ(Editor(R"(sustain-point-img="SKIN/sustain.png")").GetSustainPointImage(), "dark/sustain.png");
    EXPECT_EQ(Editor("").GetSustainPointImage(), "");
}

TEST_F(MultiSegmentEditorTest, EachLookTakesItsColour)
{
    const struct
    {
        const char* extra;
        int mode;
        juce::uint32 colour;
    } cases[] = {
        {R"(hl-color="0xff40c0ff" display-color="0xff808080")", 0, 0x3340c0ffu},
        {R"(hl-color="0xff40c0ff" display-color="0xff808080")", 1, 0xff808080u},
        {R"(hl-color="0xff40c0ff" display-color="0xff808080")", 2, 0xff40c0ffu},
        {R"(hl-color="0xff40c0ff" display-color="0xff808080")", 3, 0xffe0e0e0u},
        // Without the attributes the looks are transparent black.
        {"", 0, 0x33000000u},
        {"", 2, 0x00000000u},
        {"", 1, 0x00000000u},
    };
    for (const auto& c : cases)
    {
        BasicMultiPointEnvelopEditor& editor = Editor(c.extra);
        editor.SetStatus(c.mode);
        EXPECT_EQ(editor.GetSegmentColour().getARGB(), c.colour) << c.extra << " status " << c.mode;
    }
    // Behind the others, an editor without "hl-color" leaves a dark trace on a light panel.
    BasicMultiPointEnvelopEditor& behind = Editor("");
    behind.SetStatus(0);
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::white);
        behind.paintEntireComponent(g, false);
    }
    SavePng(image, "multisegment_behind.png");
    float darkest = 1.0f;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            darkest = std::min(darkest, image.getPixelAt(x, y).getBrightness());
    EXPECT_LT(darkest, 0.9f) << "the curve shows";
}

/// Records the transactions an editor opens and closes.
class RecordingUndo : public IUndoSystem
{
public:
    void AddLambdaChange(std::function<bool()>, std::function<bool()>, const std::string&) override {}
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    int GetCurrentIndex() const override { return 0; }
    int GetNumTransactions() const override { return 0; }
    std::string GetTransactionName(int) const override { return {}; }
    void Undo() override {}
    bool CanUndo() const override { return false; }
    void Redo() override {}
    bool CanRedo() const override { return false; }
    bool IsPerformingUndoRedo() const override { return false; }
    void Clear() override {}
    void GoTo(int) override {}
    void BeginTransaction(const std::string& name, bool) override
    {
        mLog.push_back("begin " + name);
        mOpen = true;
    }
    void EndTransaction(bool merge) override
    {
        mLog.push_back(merge ? "end merge" : "end");
        mOpen = false;
    }
    void SetNextTransactionName(const std::string&) override {}
    void ResumeTransaction() override {}
    void MarkChangeTime() override {}
    bool IsTransactionOpen() const override { return mOpen; }
    bool HasPendingTransactionName() const override { return false; }
    bool WillStartNewTransaction() const override { return false; }
    void SetTransactionUndoOrder(bool) override {}
    std::vector<std::string> mLog;
    bool mOpen = false;
};

class UndoManager : public Testing::QuietPresetManager
{
public:
    IUndoSystem* GetUndoSystem() const override { return mUndo; }
    IUndoSystem* mUndo = nullptr;
};

TEST_F(MultiSegmentEditorTest, AddedAndRemovedPointsUndoAsOneStep)
{
    RecordingUndo undo;
    UndoManager manager;
    manager.mUndo = &undo;
    mRegistry.SetPresetManager(&manager);
    mModel.Discrete(kCount, kMaxPoints, 0.75f);
    BasicMultiPointEnvelopEditor& editor = Editor("");
    mModel.Change(kCount, 0.75f); // four points in use
    ASSERT_EQ(editor.GetPointCount(), 4);
    const std::string name = editor.getName().toStdString();
    editor.mouseDown(At(editor, 100.0f, 50.0f, 100.0f, 50.0f));
    editor.mouseUp(At(editor, 100.0f, 50.0f, 100.0f, 50.0f));
    ASSERT_EQ(editor.GetPointCount(), 5);
    EXPECT_EQ(undo.mLog, (std::vector<std::string>{"begin " + name + " : Adding Point", "end merge"}));
    EXPECT_FLOAT_EQ(mModel.mParams[kCount].value, 1.0f) << "the count written inside it";
    // Inside a transaction another widget opened, the editor opens none of its own.
    undo.mLog.clear();
    undo.mOpen = true;
    editor.RemovePoint(2, true);
    EXPECT_EQ(editor.GetPointCount(), 4);
    EXPECT_TRUE(undo.mLog.empty());
    undo.mOpen = false;
    editor.RemovePoint(1, true);
    EXPECT_EQ(undo.mLog, (std::vector<std::string>{"begin " + name + " : Removing Point", "end merge"}));
    mRegistry.SetPresetManager(nullptr);
}

TEST_F(MultiSegmentEditorTest, TheEditorsStandingOnItUndoAddedAndRemovedPointsAsOneStep)
{
    // The looping and the drawing editors take the undo system from the same binding.
    RecordingUndo undo;
    UndoManager manager;
    manager.mUndo = &undo;
    mRegistry.SetPresetManager(&manager);
    for (const char* tag :
         {"loopablemultisegment", "mseg-regen-multisegment", "mseg-regen-loopablemultisegment"})
    {
        undo.mLog.clear();
        mModel.Discrete(kCount, kMaxPoints, 0.75f);
        BasicMultiPointEnvelopEditor& editor = Editor("", 0.0f, 0.0f, tag);
        mModel.Change(kCount, 0.75f); // four points in use
        ASSERT_EQ(editor.GetPointCount(), 4) << tag;
        const std::string name = editor.getName().toStdString();
        editor.mouseDown(At(editor, 100.0f, 50.0f, 100.0f, 50.0f));
        editor.mouseUp(At(editor, 100.0f, 50.0f, 100.0f, 50.0f));
        ASSERT_EQ(editor.GetPointCount(), 5) << tag;
        editor.RemovePoint(1, true);
        EXPECT_EQ(editor.GetPointCount(), 4) << tag;
        EXPECT_EQ(undo.mLog, (std::vector<std::string>{"begin " + name + " : Adding Point", "end merge",
                                                       "begin " + name + " : Removing Point", "end merge"}))
            << tag;
    }
    mRegistry.SetPresetManager(nullptr);
}

TEST_F(MultiSegmentEditorTest, AShiftDragCarriesTheLaterPointsAlong)
{
    BasicMultiPointEnvelopEditor& editor = Editor("");
    // Point 1 (x 0.25, at 80) 32 pixels (0.1) to the right with Shift held.
    DraggablePoint& point = *editor.GetPoint(1);
    const float px = static_cast<float>(point.getWidth() / 2);
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = spec.mMouseDownX = px;
    spec.mY = spec.mMouseDownY = px;
    spec.mEventComponent = &point;
    spec.mModifiers = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier;
    point.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
    spec.mX = px + 32.0f;
    point.mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
    point.mouseUp(DeclarativeUI::MakeMouseEvent(spec));
    const float expected[] = {0.0f, 0.35f, 0.6f, 0.85f, 1.0f};
    for (int k = 0; k < kMaxPoints; ++k)
        EXPECT_NEAR(X(k), expected[k], 1e-5) << "point " << k;
}

/// Hears the drags and releases the editor passes on.
class DragLog : public DeclarativeUI::ISmartComponentListener
{
public:
    DragLog() : ISmartComponentListener("log") {}
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
    {
        ++mDrags;
    }
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override { ++mUps; }
    int mDrags = 0;
    int mUps = 0;
};

TEST_F(MultiSegmentEditorTest, PointDragsAreKeptForTheAutoScroll)
{
    BasicMultiPointEnvelopEditor& editor = Editor("");
    DragLog log;
    editor.AddListener(&log);
    EXPECT_EQ(editor.GetDragAutoScrollInfo().index, -1);
    DragTo(editor, 2, 130, 50);
    EXPECT_EQ(editor.GetDragAutoScrollInfo().index, 2);
    EXPECT_EQ(editor.GetDragAutoScrollInfo().x, editor.GetPoint(2)->GetCentre().x);
    EXPECT_NE(editor.GetDragAutoScrollInfo().lastEvent, nullptr);
    EXPECT_EQ(log.mDrags, 1);
    EXPECT_EQ(log.mUps, 1);
    // Every point but the first.
    EXPECT_EQ(editor.GetDraggablePoint(0), nullptr);
    EXPECT_EQ(editor.GetDraggablePoint(2), editor.GetPoint(2));
    EXPECT_EQ(editor.GetDraggablePoint(kMaxPoints - 1), editor.GetPoint(kMaxPoints - 1));
    EXPECT_EQ(editor.GetDraggablePoint(kMaxPoints), nullptr);
    editor.RemoveListener(&log);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
