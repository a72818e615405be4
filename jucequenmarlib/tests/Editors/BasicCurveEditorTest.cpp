// The free polyline editor ("basiccurveeditor"): background presses add a
// point in x order and drag it, right presses on inner points remove them,
// the ends and neighbours bound every point, resizes keep the relative
// positions, the gap (a number of the description) leaves the line short
// of the points, and a picture.

#include <string>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "EditorWidgetsSupport.h"
#include "widgets/editors/BasicCurveEditor.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kWidth = 200;
constexpr int kHeight = 100;

juce::MouseEvent Press(juce::Component& target, juce::Point<float> at, juce::Point<float> down,
                       bool right = false)
{
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = at.x;
    spec.mY = at.y;
    spec.mMouseDownX = down.x;
    spec.mMouseDownY = down.y;
    spec.mEventComponent = &target;
    spec.mModifiers =
        right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    return DeclarativeUI::MakeMouseEvent(spec);
}

class BasicCurveEditorTest : public EditorWidgetsFixture
{
protected:
    BasicCurveEditor& Editor(const std::string& extra = "")
    {
        const std::string name = "curve" + std::to_string(mCount++);
        return BuildNamed<BasicCurveEditor>("<basiccurveeditor title=\"" + name + "\" x=\"0\" y=\"0\" w=\"" +
                                                std::to_string(kWidth) + "\" h=\"" + std::to_string(kHeight) +
                                                "\" " + extra + "/>",
                                            name);
    }
    static void Click(BasicCurveEditor& editor, int x, int y)
    {
        const juce::Point<float> at(static_cast<float>(x), static_cast<float>(y));
        editor.mouseDown(Press(editor, at, at));
        editor.mouseUp(Press(editor, at, at));
    }
    static std::vector<int> Xs(const BasicCurveEditor& editor)
    {
        std::vector<int> xs;
        for (int i = 0; i < editor.GetPointCount(); ++i)
            xs.push_back(editor.GetPoint(i).GetCentre().x);
        return xs;
    }
    static void RightPress(BasicCurveEditor& editor, int index)
    {
        DraggablePoint& point = editor.GetPoint(index);
        const juce::Point<float> centre(static_cast<float>(point.getWidth() / 2),
                                        static_cast<float>(point.getHeight() / 2));
        // A removed point is deleted inside its own press: the release then reaches nobody.
        juce::Component::SafePointer<DraggablePoint> alive(&point);
        point.mouseDown(Press(point, centre, centre, true));
        if (alive != nullptr)
            alive->mouseUp(Press(*alive, centre, centre, true));
    }
};

TEST_F(BasicCurveEditorTest, PressesAddPointsInXOrderAndRightPressesRemoveInnerOnes)
{
    BasicCurveEditor& editor = Editor();
    ASSERT_EQ(editor.GetPointCount(), 2) << "the loaded curve holds its two ends";
    EXPECT_EQ(editor.GetPoint(0).GetCentre(), juce::Point<int>(0, kHeight));
    EXPECT_EQ(editor.GetPoint(1).GetCentre(), juce::Point<int>(kWidth, 0));
    Click(editor, 100, 50);
    Click(editor, 50, 80);
    EXPECT_EQ(Xs(editor), (std::vector<int>{0, 50, 100, kWidth}));
    for (int i = 0; i < editor.GetPointCount(); ++i)
        EXPECT_EQ(editor.GetPoint(i).GetIndex(), i);
    // Each point keeps the name it was made with: the editor's name and the count then.
    const std::string name = editor.getName().toStdString();
    std::vector<std::string> names;
    for (int i = 0; i < editor.GetPointCount(); ++i)
        names.push_back(editor.GetPoint(i).getName().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{name + "0", name + "3", name + "2", name + "1"}));
    // The first point moved right: a press left of every point goes first.
    editor.PointDragged(editor.GetPoint(0), 0, {40, 90}, Press(editor, {}, {}));
    Click(editor, 20, 90);
    EXPECT_EQ(Xs(editor), (std::vector<int>{20, 40, 50, 100, kWidth}));
    RightPress(editor, 0);
    RightPress(editor, editor.GetPointCount() - 1);
    EXPECT_EQ(editor.GetPointCount(), 5) << "the ends stay";
    RightPress(editor, 2);
    EXPECT_EQ(Xs(editor), (std::vector<int>{20, 40, 100, kWidth}));
    // A right press on the background adds nothing.
    editor.mouseDown(Press(editor, {150.0f, 50.0f}, {150.0f, 50.0f}, true));
    EXPECT_EQ(editor.GetPointCount(), 4);
}

TEST_F(BasicCurveEditorTest, ABackgroundPressDragsTheNewPointAndThirtyTwoIsTheMost)
{
    BasicCurveEditor& editor = Editor();
    const juce::Point<float> down(100.0f, 50.0f);
    editor.mouseDown(Press(editor, down, down));
    editor.mouseDrag(Press(editor, {130.0f, 70.0f}, down));
    editor.mouseUp(Press(editor, {130.0f, 70.0f}, down));
    ASSERT_EQ(editor.GetPointCount(), 3);
    EXPECT_EQ(editor.GetPoint(1).GetCentre(), juce::Point<int>(130, 70));
    EXPECT_EQ(editor.GetDraggedIndex(), -1);
    for (int x = 2; editor.GetPointCount() < BasicCurveEditor::kDefaultMaxPoints; x += 4)
        Click(editor, x, 50);
    Click(editor, 199, 50);
    EXPECT_EQ(editor.GetPointCount(), BasicCurveEditor::kDefaultMaxPoints);
}

TEST_F(BasicCurveEditorTest, EndsAndNeighboursBoundEveryPoint)
{
    const struct
    {
        const char* what;
        std::string extra;
        int index;
        juce::Point<int> to, expected;
    } cases[] = {
        {"a fixed first point keeps x = 0",
         R"(firstxaxisfixed="1" lastxaxisfixed="1")",
         0,
         {60, 40},
         {0, 40}},
        {"a fixed last point keeps x = W",
         R"(firstxaxisfixed="1" lastxaxisfixed="1")",
         2,
         {60, 40},
         {kWidth, 40}},
        {"a free first point stops at its neighbour", "", 0, {160, 40}, {100, 40}},
        {"a free last point stops at its neighbour", "", 2, {10, 40}, {100, 40}},
        {"a middle point stays between its neighbours", "", 1, {250, -30}, {kWidth, 0}},
        {"a flag other than 1 is off", R"(firstxaxisfixed="true")", 0, {60, 130}, {60, kHeight}},
    };
    for (const auto& c : cases)
    {
        mRoot->DeleteAllSmartChildren();
        BasicCurveEditor& editor = Editor(c.extra);
        Click(editor, 100, 50);
        editor.PointDragged(editor.GetPoint(c.index), c.index, c.to, Press(editor, {}, {}));
        EXPECT_EQ(editor.GetPoint(c.index).GetCentre(), c.expected) << c.what;
    }
}

TEST_F(BasicCurveEditorTest, ResizingKeepsRelativePositionsAndTheGapShortensTheLine)
{
    BasicCurveEditor& editor = Editor(R"(gap-size="10")");
    Click(editor, 50, 20);
    editor.setSize(2 * kWidth, 2 * kHeight);
    EXPECT_EQ(Xs(editor), (std::vector<int>{0, 100, 2 * kWidth}));
    EXPECT_EQ(editor.GetPoint(1).GetCentre().y, 40);
    EXPECT_EQ(editor.GetPoint(1).getWidth() % 2, 0) << "an even point size";
    // Twice the loaded height: twice the gap, so the line stops 20 pixels short of each point.
    const juce::Rectangle<float> line = editor.GetCurvePath().getBounds();
    EXPECT_GT(line.getX(), 5.0f);
    EXPECT_LT(line.getRight(), 2.0f * kWidth - 10.0f);
    EXPECT_EQ(editor.GetFillPath().getBounds(),
              juce::Rectangle<float>(0.0f, 0.0f, 2.0f * kWidth, 2.0f * kHeight));
    // Without a gap the line runs through the centres.
    mRoot->DeleteAllSmartChildren();
    BasicCurveEditor& plain = Editor();
    EXPECT_EQ(plain.GetCurvePath().getBounds(), juce::Rectangle<float>(0.0f, 0.0f, kWidth, kHeight));
}

// The gap is a number of the GUI description: a constant or an expression
// reads as its value, and one that no int holds is refused by its name.
TEST_F(BasicCurveEditorTest, TheGapIsReadAsTheBuilderReadsNumbers)
{
    mRegistry.SetDoubleConstant("GAP", 10.0);
    const juce::Rectangle<float> tenPixels = Editor(R"(gap-size="10")").GetCurvePath().getBounds();
    ASSERT_GT(tenPixels.getX(), 5.0f) << "a gap of 10 leaves the line short of the first point";
    for (const char* text : {"GAP", "GAP / 2 + 5", "10.9"})
        EXPECT_EQ(Editor(std::string("gap-size=\"") + text + "\"").GetCurvePath().getBounds(), tenPixels)
            << text;

    const struct
    {
        const char* value;
        const char* message;
    } refused[] = {
        {"99999999999", "attribute gap-size too big: 99999999999"},
        {"-99999999999", "attribute gap-size too small: -99999999999"},
        {"0/0", "attribute gap-size is not a number"},
    };
    for (const auto& c : refused)
    {
        const std::string error =
            BuildErrorOf("<basiccurveeditor title=\"refused" + std::to_string(mCount++) +
                         R"(" x="0" y="0" w="200" h="100" gap-size=")" + c.value + "\"/>");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.value << ": " << error;
    }
}

TEST_F(BasicCurveEditorTest, PictureShowsTheGlowingLineAndItsFill)
{
    BasicCurveEditor& editor = Editor(R"(fg-color="ff40ff80")");
    Click(editor, 60, 30);
    Click(editor, 140, 70);
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        editor.paintEntireComponent(g, true);
    }
    SavePng(image, "basic_curve_editor.png");
    EXPECT_GT(image.getPixelAt(100, 50).getGreen(), 150) << "the line between the inner points";
    EXPECT_GT(image.getPixelAt(100, 90).getGreen(), 0) << "the fill under the line";
    EXPECT_EQ(image.getPixelAt(20, 5).getGreen(), 0) << "nothing above the line";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
