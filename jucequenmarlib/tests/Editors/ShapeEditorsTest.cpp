// The five-point envelope editor ("envelopeeditor"), the diamond envelope
// mixer ("envelopemixer") and the reverb room display ("reverb-screen"):
// the points follow their parameters, drags write them (with the fine
// precision, the clamps, the locked release level and the corner weights),
// bad bindings are refused, and pictures of each.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "EditorWidgetsSupport.h"
#include "widgets/ParamTooltipManager.h"
#include "widgets/Tooltip.h"
#include "widgets/displays/ReverbScreen.h"
#include "widgets/envelopes/EnvelopeEditor.h"
#include "widgets/envelopes/EnvelopeMixer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// 430 x 107 pixels: one hundred pixels per value unit both ways.
constexpr int kEnvelopeWidth = 430;
constexpr int kEnvelopeHeight = 107;

std::string ParamList(int first, int count)
{
    std::string xml;
    for (int i = 0; i < count; ++i)
        xml += R"(<multiple_params param=")" + std::to_string(first + i) + R"("/>)";
    return xml;
}

juce::MouseEvent Mouse(juce::Component& target, juce::Point<float> at, juce::Point<float> down,
                       int modifiers = 0)
{
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = at.x;
    spec.mY = at.y;
    spec.mMouseDownX = down.x;
    spec.mMouseDownY = down.y;
    spec.mEventComponent = &target;
    spec.mModifiers = juce::ModifierKeys::leftButtonModifier | modifiers;
    return DeclarativeUI::MakeMouseEvent(spec);
}

/// Press at `from`, drag to `to`, release there.
void Drag(juce::Component& widget, juce::Point<float> from, juce::Point<float> to, int modifiers = 0)
{
    widget.mouseDown(Mouse(widget, from, from, modifiers));
    widget.mouseDrag(Mouse(widget, to, from, modifiers));
    widget.mouseUp(Mouse(widget, to, from, modifiers));
}

class EnvelopeEditorTest : public EditorWidgetsFixture
{
protected:
    EnvelopeEditorTest() { mRoot->setSize(2 * kEnvelopeWidth, 2 * kEnvelopeHeight); }

    /// Ids 1..11 in role order: start at 0, attack to 1 in 0.5, decay to 0.6,
    /// a hold of 0.5, a release of 0.5 (alternative 1.0) to 0.
    EnvelopeEditor& Editor(const std::string& extra = "", float selector = 0.0f)
    {
        const float values[EnvelopeEditor::kRoleCount] = {0.0f, 0.5f, 1.0f, 0.5f, 0.6f,    0.5f,
                                                          0.6f, 0.5f, 0.0f, 1.0f, selector};
        for (int i = 0; i < EnvelopeEditor::kRoleCount; ++i)
            mModel.mParams[i + 1].value = values[i];
        const std::string name = "env" + std::to_string(mCount++);
        return BuildNamed<EnvelopeEditor>("<envelopeeditor title=\"" + name + "\" x=\"0\" y=\"0\" w=\"" +
                                              std::to_string(kEnvelopeWidth) + "\" h=\"" +
                                              std::to_string(kEnvelopeHeight) + "\" " + extra + ">" +
                                              ParamList(1, EnvelopeEditor::kRoleCount) + "</envelopeeditor>",
                                          name);
    }
    float Value(int role) { return mModel.mParams[role + 1].value; }
    std::vector<std::string>& Edits(int role) { return mModel.mParams[role + 1].edits; }
    static juce::Point<float> Pixel(const EnvelopeEditor& editor, int k)
    {
        return editor.PointPixel(k).toFloat();
    }
};

TEST_F(EnvelopeEditorTest, PointsAreCumulativeTimesAndTheirPixels)
{
    EnvelopeEditor& editor = Editor();
    const struct
    {
        int k;
        float t, v;
        int px, py;
    } cases[] = {
        {1, 0.0f, 0.0f, 5, 103},  {2, 0.5f, 1.0f, 55, 3},    {3, 1.0f, 0.6f, 105, 43},
        {4, 1.5f, 0.6f, 155, 43}, {5, 2.2f, 0.0f, 225, 103}, // the sustain width 0.2 before the release
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(editor.GetPoint(c.k).x, c.t, 1e-5f) << c.k;
        EXPECT_NEAR(editor.GetPoint(c.k).y, c.v, 1e-5f) << c.k;
        EXPECT_EQ(editor.PointPixel(c.k), juce::Point<int>(c.px, c.py)) << c.k;
    }
    // A change from the host moves the later points with it.
    mModel.Change(2, 1.0f);
    EXPECT_NEAR(editor.GetPoint(4).x, 2.0f, 1e-5f);
    // The selector at 1 shows the alternative release.
    mRoot->DeleteAllSmartChildren();
    EnvelopeEditor& alternative = Editor("", 1.0f);
    EXPECT_NEAR(alternative.GetPoint(5).x, 1.5f + 0.2f + 1.0f, 1e-5f);
    // A resize sizes the points from the height.
    EXPECT_EQ(alternative.GetPointSize(), static_cast<int>(kEnvelopeHeight * 0.05f));
    alternative.setSize(kEnvelopeWidth, 200);
    EXPECT_EQ(alternative.GetPointSize(), 10);
    EXPECT_EQ(alternative.PointPixel(2).y, static_cast<int>((1.03f - 1.0f) / 1.06f * 199.0f + 0.5f));
}

TEST_F(EnvelopeEditorTest, DraggingAPointWritesItsDurationAndLevel)
{
    constexpr float kStep = 4.29f / kEnvelopeWidth;  // value per pixel across
    constexpr float kRise = 1.06f / kEnvelopeHeight; // value per pixel up
    const struct
    {
        const char* what;
        std::string extra;
        float selector;
        int k;
        juce::Point<float> move;
        int modifiers;
        int durationRole, levelRole;
        float duration, level;
    } cases[] = {
        {"follows the pointer", "", 0.0f, 3, {43.0f, -10.0f}, 0, 3, 4, 0.5f + 43 * kStep, 0.6f + 10 * kRise},
        {"Ctrl moves a fifth as far",
         "",
         0.0f,
         3,
         {43.0f, -10.0f},
         juce::ModifierKeys::ctrlModifier,
         3,
         4,
         0.5f + 43 * kStep / 5,
         0.6f + 10 * kRise / 5},
        {"a positive precision moves against the pointer",
         R"(mouse-precision="1")",
         0.0f,
         4,
         {43.0f, 0.0f},
         0,
         5,
         6,
         0.5f - 43 * kStep,
         0.6f},
        {"a precision that is no number follows the pointer, writing no NaN",
         R"(mouse-precision="none")",
         0.0f,
         4,
         {43.0f, 0.0f},
         0,
         5,
         6,
         0.5f + 43 * kStep,
         0.6f},
        {"far outside clamps to 1 and 0", "", 0.0f, 2, {3000.0f, 3000.0f}, 0, 1, 2, 1.0f, 0.0f},
        {"the start point has a level only", "", 0.0f, 1, {500.0f, -50.0f}, 0, -1, 0, 0.0f, 50 * kRise},
        {"the release writes role 7 even while role 9 shows",
         "",
         1.0f,
         5,
         {-43.0f, -20.0f},
         0,
         7,
         8,
         1.0f - 43 * kStep,
         20 * kRise},
        {"a locked release level stays",
         R"(y5-locked="true")",
         0.0f,
         5,
         {43.0f, -20.0f},
         0,
         7,
         8,
         0.5f + 43 * kStep,
         0.0f},
    };
    for (const auto& c : cases)
    {
        mRoot->DeleteAllSmartChildren();
        EnvelopeEditor& editor = Editor(c.extra, c.selector);
        for (auto& [id, param] : mModel.mParams)
            param.edits.clear();
        const juce::Point<float> from = Pixel(editor, c.k);
        editor.mouseDown(Mouse(editor, from, from, c.modifiers));
        EXPECT_EQ(editor.GetSelectedPoint(), c.k) << c.what;
        editor.mouseDrag(Mouse(editor, from + c.move, from, c.modifiers));
        if (c.durationRole >= 0)
        {
            EXPECT_NEAR(Value(c.durationRole), c.duration, 1e-4f) << c.what;
        }
        EXPECT_NEAR(Value(c.levelRole), c.level, 1e-4f) << c.what;
        editor.mouseUp(Mouse(editor, from + c.move, from, c.modifiers));
        EXPECT_EQ(editor.GetSelectedPoint(), -1) << c.what;
        EXPECT_EQ(Edits(c.levelRole).front(), "begin") << c.what;
        EXPECT_EQ(Edits(c.levelRole).back(), "end") << c.what;
        if (c.durationRole >= 0)
        {
            EXPECT_EQ(Edits(c.durationRole).back(), "end") << c.what;
        }
        EXPECT_TRUE(Edits(EnvelopeEditor::kAlternativeRelease).empty()) << c.what;
    }
}

TEST_F(EnvelopeEditorTest, PressesAwayFromPointsOrOnADisabledEditorChangeNothing)
{
    EnvelopeEditor& editor = Editor();
    // Halfway between P2 and P3 is farther than 0.1 from both.
    const juce::Point<float> between = (Pixel(editor, 2) + Pixel(editor, 3)) / 2.0f;
    Drag(editor, between, between + juce::Point<float>(40.0f, 40.0f));
    EXPECT_EQ(editor.GetSelectedPoint(), -1);
    for (auto& [id, param] : mModel.mParams)
        EXPECT_TRUE(param.edits.empty()) << id;
    editor.setEnabled(false);
    Drag(editor, Pixel(editor, 3), Pixel(editor, 3) + juce::Point<float>(40.0f, 0.0f));
    EXPECT_TRUE(Edits(3).empty()) << "a disabled editor ignores the mouse";
    // Two points on one spot: the lower number is grabbed.
    mRoot->DeleteAllSmartChildren();
    EnvelopeEditor& stacked = Editor();
    mModel.Change(2, 0.0f);
    mModel.Change(3, 0.0f);
    ASSERT_EQ(stacked.GetPoint(1), stacked.GetPoint(2));
    stacked.mouseDown(Mouse(stacked, Pixel(stacked, 2), Pixel(stacked, 2)));
    EXPECT_EQ(stacked.GetSelectedPoint(), 1);
    stacked.mouseUp(Mouse(stacked, Pixel(stacked, 2), Pixel(stacked, 2)));
}

// The host keeps a parameter's automation held while its gesture is open:
// a point let go of without a release the editor sees must still end it.
TEST_F(EnvelopeEditorTest, AGrabbedPointEndsItsEditsWhenDisabledOrClosedMidDrag)
{
    const auto balanced = [this](int role)
    {
        const std::vector<std::string>& edits = Edits(role);
        return std::count(edits.begin(), edits.end(), "begin") ==
               std::count(edits.begin(), edits.end(), "end");
    };
    for (const bool close : {false, true})
    {
        SCOPED_TRACE(close ? "closed" : "disabled");
        mRoot->DeleteAllSmartChildren();
        EnvelopeEditor& editor = Editor();
        for (auto& [id, param] : mModel.mParams)
            param.edits.clear();
        const juce::Point<float> from = Pixel(editor, 3);
        const juce::Point<float> to = from + juce::Point<float>(20.0f, -10.0f);
        editor.mouseDown(Mouse(editor, from, from));
        editor.mouseDrag(Mouse(editor, to, from));
        ASSERT_EQ(Edits(3).front(), "begin");
        if (close)
            mRoot->DeleteAllSmartChildren();
        else
        {
            editor.setEnabled(false);
            editor.mouseUp(Mouse(editor, to, from));
            EXPECT_EQ(editor.GetSelectedPoint(), -1);
            EXPECT_TRUE(balanced(3) && balanced(4)) << "open gestures left in the host";
        }
        // Going after the release ends nothing twice.
        mRoot->DeleteAllSmartChildren();
        EXPECT_TRUE(balanced(3) && balanced(4)) << "open gestures left in the host";
        EXPECT_EQ(Edits(3).back(), "end");
        EXPECT_EQ(Edits(4).back(), "end");
    }
}

TEST_F(EnvelopeEditorTest, ShortOrUnboundParameterListsAreRefused)
{
    const std::string shortList = BuildErrorOf(R"(<envelopeeditor title="short" x="0" y="0" w="10" h="10">)" +
                                               ParamList(1, 10) + "</envelopeeditor>");
    EXPECT_NE(shortList.find("needs 11 parameters, got 10"), std::string::npos) << shortList;
    EXPECT_NE(BuildErrorOf(R"(<envelopeeditor title="bad" x="0" y="0" w="10" h="10" y5-locked="maybe">)" +
                           ParamList(1, 11) + "</envelopeeditor>")
                  .find("Invalid argument"),
              std::string::npos);
}

TEST_F(EnvelopeEditorTest, PictureShowsTheLineFillAndPoints)
{
    EnvelopeEditor& editor = Editor(R"(line-color="ff40c0ff")");
    juce::Image image(juce::Image::ARGB, kEnvelopeWidth, kEnvelopeHeight, true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        editor.paintEntireComponent(g, false);
    }
    SavePng(image, "envelope_editor.png");
    const juce::Point<int> p3 = editor.PointPixel(3);
    EXPECT_GT(image.getPixelAt(p3.x, p3.y).getBlue(), 100) << "a point is drawn at P3";
    // The fill under the decay is faint; far above the curve it is black.
    EXPECT_GT(image.getPixelAt(130, 90).getBlue(), 0);
    EXPECT_EQ(image.getPixelAt(300, 10).getBlue(), 0);
}

class EnvelopeMixerTest : public EditorWidgetsFixture
{
protected:
    static constexpr int kSide = 117; // one hundred pixels per unit of the turned square
    /// Ids 1..10: P0..P4 at the corners (0,0), (1,0), (1,1), (0,1) and the centre; 11..14 the weights.
    EnvelopeMixer& Mixer(const std::string& extra = "", int count = 14)
    {
        const float coordinates[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.5f, 0.5f};
        for (int i = 0; i < 10; ++i)
            mModel.mParams[i + 1].value = coordinates[i];
        const std::string name = "mixer" + std::to_string(mCount++);
        return BuildNamed<EnvelopeMixer>("<envelopemixer title=\"" + name + "\" x=\"0\" y=\"0\" w=\"" +
                                             std::to_string(kSide) + "\" h=\"" + std::to_string(kSide) +
                                             "\" " + extra + ">" + ParamList(1, count) + "</envelopemixer>",
                                         name);
    }
};

TEST_F(EnvelopeMixerTest, TheSquareIsShownAsADiamond)
{
    EnvelopeMixer& mixer = Mixer();
    const struct
    {
        const char* where;
        int index;
        juce::Point<int> pixel;
    } cases[] = {{"(0,0) at the left", 0, {8, 58}},
                 {"(1,0) at the top", 1, {58, 8}},
                 {"(1,1) at the right", 2, {108, 58}},
                 {"(0,1) at the bottom", 3, {58, 108}},
                 {"the centre", 4, {58, 58}}};
    for (const auto& c : cases)
    {
        const juce::Point<int> p = mixer.PointPixel(c.index);
        EXPECT_NEAR(p.x, c.pixel.x, 1) << c.where;
        EXPECT_NEAR(p.y, c.pixel.y, 1) << c.where;
        const juce::Point<float> back = mixer.ToValue(p.toFloat());
        EXPECT_NEAR(back.x, mixer.GetPoint(c.index).x, 0.02f) << c.where;
        EXPECT_NEAR(back.y, mixer.GetPoint(c.index).y, 0.02f) << c.where;
    }
}

TEST_F(EnvelopeMixerTest, DraggingWritesTheCoordinatesAndTheCornerWeights)
{
    EnvelopeMixer& mixer = Mixer(R"(compute-coeff="1")");
    const struct
    {
        const char* what;
        juce::Point<float> to;
        float x, y;
    } cases[] = {{"far left: corner (0,0)", {-60.0f, 58.0f}, 0.0f, 0.0f},
                 {"far right: corner (1,1)", {180.0f, 58.0f}, 1.0f, 1.0f},
                 {"far up: corner (1,0)", {58.0f, -60.0f}, 1.0f, 0.0f}};
    for (const auto& c : cases)
    {
        mModel.mParams[9].value = 0.5f;
        mModel.mParams[10].value = 0.5f;
        mixer.UpdateViewFromModel(-1);
        for (auto& [id, param] : mModel.mParams)
            param.edits.clear();
        const juce::Point<float> centre = mixer.PointPixel(4).toFloat();
        mixer.mouseDown(Mouse(mixer, centre, centre));
        EXPECT_EQ(mixer.GetSelectedPoint(), 5) << c.what;
        mixer.mouseDrag(Mouse(mixer, c.to, centre));
        mixer.mouseUp(Mouse(mixer, c.to, centre));
        EXPECT_FLOAT_EQ(mModel.mParams[9].value, c.x) << c.what;
        EXPECT_FLOAT_EQ(mModel.mParams[10].value, c.y) << c.what;
        const auto expected = EnvelopeMixer::CornerWeights(c.x, c.y);
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(mModel.mParams[11 + i].value, expected[static_cast<std::size_t>(i)]) << c.what;
            sum += mModel.mParams[11 + i].value;
        }
        EXPECT_FLOAT_EQ(sum, 1.0f) << c.what;
        EXPECT_EQ(mModel.mParams[9].edits.front(), "begin") << c.what;
        EXPECT_EQ(mModel.mParams[10].edits.back(), "end") << c.what;
        EXPECT_TRUE(mModel.mParams[1].edits.empty()) << c.what;
    }
    const auto centre = EnvelopeMixer::CornerWeights(0.5f, 0.5f);
    for (float w : centre)
        EXPECT_FLOAT_EQ(w, 0.25f);
}

TEST_F(EnvelopeMixerTest, TiesGrabTheLowerPointAndHighlightsKeepTheLowestSegment)
{
    EnvelopeMixer& mixer = Mixer();
    mModel.Change(3, 0.0f); // P1 onto P0
    const juce::Point<float> corner = mixer.PointPixel(0).toFloat();
    mixer.mouseDown(Mouse(mixer, corner, corner));
    EXPECT_EQ(mixer.GetSelectedPoint(), 1);
    mixer.mouseUp(Mouse(mixer, corner, corner));
    EXPECT_EQ(mModel.mParams[1].edits, (std::vector<std::string>{"begin", "end"}));
    EXPECT_TRUE(mModel.mParams[3].edits.empty());
    // A press far from every point grabs nothing.
    const juce::Point<float> off(30.0f, 30.0f);
    mixer.mouseDown(Mouse(mixer, off, off));
    EXPECT_EQ(mixer.GetSelectedPoint(), -1);
    mixer.mouseUp(Mouse(mixer, off, off));

    EXPECT_EQ(mixer.DrawnHighlight(), 0);
    CallSlot<>(mixer, "segment-3-hl");
    CallSlot<>(mixer, "segment-2-hl");
    EXPECT_EQ(mixer.DrawnHighlight(), 2);
    CallSlot<>(mixer, "segment-2-no-hl");
    EXPECT_EQ(mixer.DrawnHighlight(), 3);
    EXPECT_FALSE(mixer.IsSegmentHighlighted(2));
}

/// A drag the release cannot finish the usual way, because the mixer was disabled or
/// closed under the pointer, still closes the host gesture its press opened.
TEST_F(EnvelopeMixerTest, ADragCutShortStillEndsItsEdits)
{
    const auto balanced = [this](int id)
    {
        const std::vector<std::string>& edits = mModel.mParams[id].edits;
        return std::count(edits.begin(), edits.end(), "begin") == 1 &&
               std::count(edits.begin(), edits.end(), "end") == 1;
    };
    {
        EnvelopeMixer& mixer = Mixer();
        const juce::Point<float> centre = mixer.PointPixel(4).toFloat();
        mixer.mouseDown(Mouse(mixer, centre, centre));
        mixer.setEnabled(false);
        mixer.mouseUp(Mouse(mixer, centre, centre));
        EXPECT_TRUE(balanced(9) && balanced(10)) << "disabled during the drag";
        EXPECT_EQ(mixer.GetSelectedPoint(), -1);
    }
    for (auto& [id, param] : mModel.mParams)
        param.edits.clear();
    EnvelopeMixer& mixer = Mixer();
    const juce::Point<float> corner = mixer.PointPixel(1).toFloat();
    mixer.mouseDown(Mouse(mixer, corner, corner));
    mixer.mouseDrag(Mouse(mixer, corner + juce::Point<float>(5.0f, 5.0f), corner));
    mRoot->DeleteAllSmartChildren();
    EXPECT_TRUE(balanced(3) && balanced(4)) << "closed during the drag";
}

TEST_F(EnvelopeMixerTest, MissingParametersAndImagesAreRefused)
{
    const auto error = [this](const std::string& extra, int count)
    {
        return BuildErrorOf(R"(<envelopemixer title="m" x="0" y="0" w="10" h="10" )" + extra + ">" +
                            ParamList(1, count) + "</envelopemixer>");
    };
    EXPECT_NE(error("", 8).find("EnvelopeMixer::Create : unable to find parameter attached to X4"),
              std::string::npos);
    EXPECT_EQ(error("", 10), "");
    EXPECT_NE(error(R"(compute-coeff="1")", 10).find("corner weight"), std::string::npos);
    const std::string image = error(R"(img-path="/nowhere/pt")", 10);
    EXPECT_NE(image.find("Can't find image /nowhere/pt0Off.png for envelopemixer m"), std::string::npos)
        << image;
}

TEST_F(EnvelopeMixerTest, PointsDrawTheirImagesAndTheGrabbedOneItsOtherImage)
{
    constexpr int kImageSide = 12;
    for (int k = 0; k < EnvelopeMixer::kPointCount; ++k)
    {
        WritePng(mResources / "images" / ("pt" + std::to_string(k) + "Off.png"), kImageSide, kImageSide,
                 juce::Colours::red);
        WritePng(mResources / "images" / ("pt" + std::to_string(k) + "On.png"), kImageSide, kImageSide,
                 juce::Colours::lime);
    }
    EnvelopeMixer& mixer = Mixer(R"(img-path="images/pt" line-color="00000000")");
    const auto shoot = [&mixer]
    {
        juce::Image image(juce::Image::ARGB, kSide, kSide, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        mixer.paintEntireComponent(g, false);
        return image;
    };
    const juce::Point<int> centre = mixer.PointPixel(4);
    const juce::Image idle = shoot();
    EXPECT_GT(idle.getPixelAt(centre.x, centre.y).getGreen(), 200) << "an idle point shows its On image";
    EXPECT_EQ(idle.getPixelAt(centre.x + kImageSide, centre.y).getGreen(), 0) << "the image keeps its size";
    mixer.mouseDown(Mouse(mixer, centre.toFloat(), centre.toFloat()));
    const juce::Image grabbed = shoot();
    SavePng(grabbed, "envelope_mixer_images.png");
    EXPECT_GT(grabbed.getPixelAt(centre.x, centre.y).getRed(), 200)
        << "the grabbed point shows its Off image";
    EXPECT_GT(grabbed.getPixelAt(mixer.PointPixel(0).x, mixer.PointPixel(0).y).getGreen(), 200);
    mixer.mouseUp(Mouse(mixer, centre.toFloat(), centre.toFloat()));
}

TEST_F(EnvelopeMixerTest, PictureShowsTheDiamondPath)
{
    EnvelopeMixer& mixer = Mixer(R"(line-color="ffffffff" hl-line-color="ffff4040")");
    CallSlot<>(mixer, "segment-1-hl");
    juce::Image image(juce::Image::ARGB, kSide, kSide, true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        mixer.paintEntireComponent(g, false);
    }
    SavePng(image, "envelope_mixer.png");
    // Segment 1 (left to top) is red, segment 2 (top to right) white.
    const juce::Colour first = image.getPixelAt(33, 32);
    const juce::Colour second = image.getPixelAt(83, 33);
    EXPECT_GT(first.getRed(), 150);
    EXPECT_LT(first.getGreen(), 120);
    EXPECT_GT(second.getGreen(), 150);
}

class ReverbScreenTest : public EditorWidgetsFixture
{
};

TEST_F(ReverbScreenTest, TheRoomFollowsTheSizeAndTheFillItsOpacity)
{
    const struct
    {
        float size;
        juce::Rectangle<int> front, back;
    } cases[] = {{0.0f, {25, 30, 45, 45}, {34, 25, 40, 40}}, {1.0f, {0, 10, 90, 90}, {19, 0, 81, 81}}};
    for (const auto& c : cases)
    {
        const ReverbScreen::Room room = ReverbScreen::ComputeRoom(100, 100, c.size);
        EXPECT_EQ(room.front, c.front) << c.size;
        EXPECT_EQ(room.back, c.back) << c.size;
    }
    const struct
    {
        float fill;
        int alpha;
    } alphas[] = {{-1.0f, 0}, {0.0f, 0}, {1.0f, 128}, {2.0f, 255}, {3.0f, 255}};
    for (const auto& a : alphas)
        EXPECT_EQ(ReverbScreen::FillAlpha(a.fill), a.alpha) << a.fill;

    mModel.mParams[1].value = 1.0f;
    mModel.mParams[2].value = 0.0f;
    auto& screen = BuildNamed<ReverbScreen>(
        R"(<reverb-screen title="room" x="0" y="0" w="100" h="100" color="ff40ff40">)" + ParamList(1, 2) +
            "</reverb-screen>",
        "room");
    const auto shoot = [&screen](const char* file)
    {
        juce::Image image(juce::Image::ARGB, 100, 100, true);
        juce::Graphics g(image);
        screen.paintEntireComponent(g, false);
        SavePng(image, file);
        return image;
    };
    const juce::Image outline = shoot("reverb_screen_outline.png");
    EXPECT_EQ(outline.getPixelAt(45, 55).getAlpha(), 0) << "no fill at fill value 0";
    EXPECT_GT(outline.getPixelAt(0, 55).getAlpha(), 60) << "the front face's left edge";
    mModel.Change(2, 1.0f);
    const juce::Image filled = shoot("reverb_screen_filled.png");
    EXPECT_NEAR(filled.getPixelAt(45, 55).getAlpha(), 128, 2);
    EXPECT_NE(BuildErrorOf(R"(<reverb-screen title="r" x="0" y="0" w="10" h="10">)" + ParamList(1, 1) +
                           "</reverb-screen>")
                  .find("needs its size and fill"),
              std::string::npos);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

// The shape widgets describe their parameters under the mouse like every
// bound widget: each registers with the build's parameter tooltip manager.
TEST_F(EditorWidgetsFixture, ShapeWidgetsRegisterWithTheParameterTooltipManager)
{
    Tooltip display;
    ParamTooltipManager manager(&display);
    mRegistry.SetTooltipManager(&manager);
    const struct
    {
        const char* tag;
        int params;
    } cases[] = {{"envelopeeditor", EnvelopeEditor::kRoleCount}, {"envelopemixer", 10}, {"reverb-screen", 2}};
    for (const auto& c : cases)
    {
        const std::size_t before = manager.GetComponentCount();
        const std::string name = std::string(c.tag) + "-tip";
        BuildNamed<DeclarativeUI::SmartComponent>("<" + std::string(c.tag) + " title=\"" + name +
                                                      "\" x=\"0\" y=\"0\" w=\"100\" h=\"100\">" +
                                                      ParamList(1, c.params) + "</" + c.tag + ">",
                                                  name);
        EXPECT_EQ(manager.GetComponentCount(), before + 1) << c.tag;
    }
    mRegistry.SetTooltipManager(nullptr);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
