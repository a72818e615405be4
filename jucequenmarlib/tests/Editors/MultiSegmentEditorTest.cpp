// The multipoint envelope editor of the "multisegment" tag on its point
// parameters: drags snap to the grid within the magnetism, the first and last
// levels follow each other while linked (from a drag or from the host), pinned
// ends stay put, the grid's beat lines are emphasised, and indexes outside the
// points are refused.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "EditorWidgetsSupport.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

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

class MultiSegmentEditorTest : public EditorWidgetsFixture
{
protected:
    /// Five points at x 0, 1/4, 1/2, 3/4, 1 (levels 0.2, 1, 0.6, 0.6, 0.4); `extra` attributes.
    BasicMultiPointEnvelopEditor& Editor(const std::string& extra, float snap = 0.0f, float link = 0.0f)
    {
        const float xs[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
        const float ys[] = {0.2f, 1.0f, 0.6f, 0.6f, 0.4f};
        for (int k = 0; k < kMaxPoints; ++k)
        {
            mModel.mParams[kFirstPoint + 2 * k].value = xs[k];
            mModel.mParams[kFirstPoint + 2 * k + 1].value = ys[k];
        }
        mModel.Discrete(kCount, kMaxPoints, 1.0f);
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
            "<multisegment title=\"" + name + "\" x=\"0\" y=\"0\" w=\"" + std::to_string(kWidth) + "\" h=\"" +
                std::to_string(kHeight) +
                R"(" max-points="5" segment-color="0xffe0e0e0" border-color="0xc0ffffff" grid-size="16" )" +
                extra + ">" + params + "</multisegment>",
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
        EXPECT_NEAR(editor.GetPointY(0), 0.9f, 1e-5);
        mModel.Change(kFirstPoint + 1, 0.3f);
        EXPECT_NEAR(editor.GetPointY(4), 0.3f, 1e-5) << "the last point follows a host change of the first";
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
    EXPECT_GT(image.getPixelAt(20, 95).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(30, 95).getAlpha(), 0);
}

TEST_F(MultiSegmentEditorTest, IndexesOutsideThePointsAreRefused)
{
    BasicMultiPointEnvelopEditor& editor = Editor("");
    for (const int index : {-1, 5, 99})
    {
        EXPECT_EQ(editor.GetPointX(index), 0.0f) << index;
        EXPECT_EQ(editor.GetPointY(index), 0.0f) << index;
        EXPECT_EQ(editor.GetPoint(index), nullptr) << index;
        // A press or release of an unknown point begins or ends no edit of another parameter.
        editor.PointPressed(index, {}, At(editor, 0.0f, 0.0f, 0.0f, 0.0f));
        editor.PointReleased(index, At(editor, 0.0f, 0.0f, 0.0f, 0.0f));
    }
    for (auto& [id, param] : mModel.mParams)
        EXPECT_TRUE(param.edits.empty()) << id;
    // A count from the host beyond the maximum is held at it.
    mModel.Change(kCount, 3.0f);
    EXPECT_EQ(editor.GetPointCount(), kMaxPoints);
    mModel.Change(kCount, 0.0f);
    EXPECT_EQ(editor.GetPointCount(), 2);
    EXPECT_EQ(editor.GetPointX(3), 0.0f) << "a point no longer in use";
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
