// The multipoint envelope editor with regeneration and drawing: the
// regenerated levels cross-faded by the amount, linked ends, the erase band
// and one drawn column (its edges on the bent curve), on the point
// parameters of the model; the looping editor's form alike.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Editors/EditorWidgetsSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "widgets/editors/EnvelopeCurve.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/envelopes/LoopableMultipointEnvelopEditor.h"
#include "widgets/pianoroll/MsegRegenDrawingFeature.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Mseg = MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>;
using LoopableMseg = MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>;

constexpr int kFirstPoint = 100; // x of point k at 100 + 2k, level at 101 + 2k
constexpr int kMaxPoints = 12;
constexpr int kCount = 130;
constexpr int kLink = 131;
constexpr int kRegenOn = 132;
constexpr int kRegenAmount = 133;
constexpr int kDrawingTool = 134;
constexpr int kWidth = 320;
constexpr int kHeight = 100;
constexpr int kSustain = 136;
constexpr int kLoopStart = 137;
constexpr int kLoopMode = 138;

class MsegRegenDrawingTest : public EditorWidgetsFixture
{
protected:
    void TearDown() override { mRoot->DeleteAllSmartChildren(); }

    /// Three points at x 0, 1/2, 1 with levels 0.2, 0.9, 0.4; `extra` attributes.
    Mseg& Editor(bool linked = false, const std::string& extra = "")
    {
        const float xs[] = {0.0f, 0.5f, 1.0f};
        const float ys[] = {0.2f, 0.9f, 0.4f};
        for (int k = 0; k < 3; ++k)
        {
            mModel.mParams[kFirstPoint + 2 * k].value = xs[k];
            mModel.mParams[kFirstPoint + 2 * k + 1].value = ys[k];
        }
        mModel.Discrete(kCount, kMaxPoints, 2.0f / (kMaxPoints - 1));
        mModel.Discrete(kDrawingTool, 4);
        std::string params;
        for (int k = 0; k < kMaxPoints; ++k)
            params += "<multiple_params title=\"X" + std::to_string(k) + "\" param=\"" +
                      std::to_string(kFirstPoint + 2 * k) + "\"/><multiple_params title=\"Y" +
                      std::to_string(k) + "\" param=\"" + std::to_string(kFirstPoint + 2 * k + 1) + "\"/>";
        params += R"(<multiple_params title="EnvelopLastActivePointIndex" param="130"/>)"
                  R"(<multiple_params title="Env LinkFirstAndLast" param="131"/>)"
                  R"(<multiple_params title="Regen On" param="132"/>)"
                  R"(<multiple_params title="Mseg Regen Amount" param="133"/>)"
                  R"(<multiple_params title="Drawing Tool" param="134"/>)"
                  R"(<multiple_params title="Env Snap To Grid" param="135"/>)";
        const std::string name = "mseg" + std::to_string(mCount++);
        Mseg& editor = BuildNamed<Mseg>(
            "<mseg-regen-multisegment title=\"" + name +
                "\" x=\"0\" y=\"0\" w=\"320\" h=\"100\" max-points=\"12\" "
                "grid-size=\"8\" segment-color=\"ffe0e0e0\" cursor-color=\"ffff8000\" link-first-last=\"" +
                (linked ? "true" : "false") + "\" " + extra + ">" + params + "</mseg-regen-multisegment>",
            name);
        editor.UpdateAfterChildrenLoading();
        editor.LayoutChildren();
        return editor;
    }
    /// The looping form on points at xs with levels ys, at most maxPoints, its
    /// loop from the point at loopStart to the sustain point at sustain, on a grid of 8.
    LoopableMseg& LoopingEditor(const std::vector<float>& xs, const std::vector<float>& ys, int maxPoints,
                                int loopStart, int sustain, const std::string& prefix)
    {
        const std::string name = prefix + std::to_string(mCount++);
        std::string params;
        for (std::size_t k = 0; k < xs.size(); ++k)
        {
            const int id = kFirstPoint + 2 * static_cast<int>(k);
            mModel.mParams[id].value = xs[k];
            mModel.mParams[id + 1].value = ys[k];
            params += "<multiple_params title=\"X" + std::to_string(k) + "\" param=\"" + std::to_string(id) +
                      "\"/><multiple_params title=\"Y" + std::to_string(k) + "\" param=\"" +
                      std::to_string(id + 1) + "\"/>";
        }
        const auto last = static_cast<float>(maxPoints - 1);
        mModel.Discrete(kCount, maxPoints, static_cast<float>(xs.size() - 1) / last);
        mModel.Discrete(kSustain, maxPoints, static_cast<float>(sustain) / last);
        mModel.Discrete(kLoopStart, maxPoints, static_cast<float>(loopStart) / last);
        mModel.Discrete(kDrawingTool, 4);
        mModel.mParams[kLoopMode].value = 0.0f;
        params += R"(<multiple_params title="EnvelopLastActivePointIndex" param="130"/>)"
                  R"(<multiple_params title="Regen On" param="132"/>)"
                  R"(<multiple_params title="Mseg Regen Amount" param="133"/>)"
                  R"(<multiple_params title="Drawing Tool" param="134"/>)"
                  R"(<multiple_params title="Env Snap To Grid" param="135"/>)"
                  R"(<multiple_params title="Env Sustain Point" param="136"/>)"
                  R"(<multiple_params title="Env Loop Start" param="137"/>)"
                  R"(<multiple_params title="Env Display Sust Point" param="138"/>)";
        return BuildNamed<LoopableMseg>("<mseg-regen-loopablemultisegment title=\"" + name +
                                            R"(" x="0" y="0" w="320" h="100" max-points=")" +
                                            std::to_string(maxPoints) +
                                            R"(" grid-size="8" pin-size="0.1" )"
                                            R"(segment-color="ffe0e0e0" hl-color="ffffc000">)" +
                                            params + "</mseg-regen-loopablemultisegment>",
                                        name);
    }
    float Y(int k) { return mModel.mParams[kFirstPoint + 2 * k + 1].value; }
    template <class Editor> void Set(Editor& editor, int id, float value)
    {
        mModel.mParams[id].value = value;
        editor.UpdateViewFromModel(id);
    }
};

TEST_F(MsegRegenDrawingTest, RegeneratesOnceAndCrossFadesByTheAmount)
{
    Mseg& editor = Editor();
    Set(editor, kRegenOn, 1.0f);
    const std::vector<float> first = editor.GetRegenValues();
    ASSERT_EQ(first.size(), 3u);
    Set(editor, kRegenOn, 1.0f); // on again without off: no new draw
    EXPECT_EQ(editor.GetRegenValues(), first);

    Set(editor, kRegenAmount, 1.0f);
    const float captured[] = {0.2f, 0.9f, 0.4f};
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(Y(k), std::clamp(first[static_cast<std::size_t>(k)], 0.0f, 1.0f)) << k;
    Set(editor, kRegenAmount, 0.0f);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(Y(k), captured[k]) << "back to the captured level " << k;

    // Another editor made the same way draws the same offsets.
    Mseg& other = Editor();
    Set(other, kRegenOn, 1.0f);
    EXPECT_EQ(other.GetRegenValues(), first);
}

TEST_F(MsegRegenDrawingTest, LinkedEndsStayEqual)
{
    Mseg& editor = Editor(true);
    ASSERT_TRUE(editor.IsLinkingFirstAndLast());
    Set(editor, kRegenOn, 1.0f);
    for (float amount : {0.3f, 0.8f, 1.0f})
    {
        Set(editor, kRegenAmount, amount);
        EXPECT_FLOAT_EQ(Y(2), Y(0)) << amount;
    }
}

TEST_F(MsegRegenDrawingTest, LinkedEndsStayEqualAfterAPointIsAddedToARegeneration)
{
    // A point added while the regeneration is on: the editor's last point is
    // still the one that takes the first point's level, not the one that was
    // last when the levels were captured.
    Mseg& editor = Editor(true);
    Set(editor, kRegenOn, 1.0f);
    editor.mouseDown(At(editor, 80.0f, 50.0f, 80.0f, 50.0f));
    editor.mouseUp(At(editor, 80.0f, 50.0f, 80.0f, 50.0f));
    ASSERT_EQ(editor.GetPointCount(), 4);
    Set(editor, kRegenAmount, 1.0f);
    EXPECT_FLOAT_EQ(editor.PointY(3), editor.PointY(0)) << "the last point follows the first";
    EXPECT_FLOAT_EQ(Y(3), editor.PointY(0)) << "and its level parameter is written";
    EXPECT_NE(editor.PointY(2), editor.PointY(0)) << "an inner point keeps a level of its own";
}

TEST_F(MsegRegenDrawingTest, ADrawnFirstColumnKeepsLinkedEndsEqual)
{
    // The drawing moves points as the editor moves them: column 0 puts the
    // first point on the bottom, and a linked last point follows it there.
    Mseg& editor = Editor(true);
    Set(editor, kDrawingTool, 1.0f / 3.0f); // flat
    editor.mouseDown(At(editor, 20.0f, 50.0f, 20.0f, 50.0f));
    editor.mouseUp(At(editor, 20.0f, 50.0f, 20.0f, 50.0f));
    const int last = editor.GetPointCount() - 1;
    ASSERT_GT(last, 2) << "the column's points were added";
    EXPECT_FLOAT_EQ(editor.PointY(0), 0.0f);
    EXPECT_FLOAT_EQ(editor.PointY(last), 0.0f) << "the linked last point follows the first";
    EXPECT_FLOAT_EQ(Y(last), 0.0f) << "and its level parameter is written";
}

/// A right-button drag over the editor from x `from` to x `to`.
template <class Editor> void EraseBand(Editor& editor, float from, float to)
{
    DeclarativeUI::MouseEventSpec spec;
    spec.mEventComponent = &editor;
    spec.mModifiers = juce::ModifierKeys::rightButtonModifier;
    spec.mX = spec.mMouseDownX = from;
    editor.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
    spec.mX = to;
    editor.mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
    EXPECT_EQ(editor.GetEraseBand().getWidth(), static_cast<int>(to - from));
    editor.mouseUp(DeclarativeUI::MakeMouseEvent(spec));
    EXPECT_EQ(editor.GetEraseBand().getWidth(), 0);
}

TEST_F(MsegRegenDrawingTest, RightDragBandErasesThePointsTheEditorLetsGo)
{
    const struct
    {
        const char* what;
        const char* extra;
        float from, to;
        int points;
    } cases[] = {
        {"over every point: the first and the pinned last stay", "", 0.0f, 320.0f, 2},
        {"a free last point goes too, down to min-points", R"(constrained-last-point="0" min-points="1")",
         0.0f, 320.0f, 1},
        {"a band clear of the points erases nothing", "", 200.0f, 300.0f, 3},
    };
    for (const auto& c : cases)
    {
        Mseg& editor = Editor(false, c.extra);
        ASSERT_EQ(editor.GetPointCount(), 3) << c.what;
        EraseBand(editor, c.from, c.to);
        EXPECT_EQ(editor.GetPointCount(), c.points) << c.what;
        mRoot->DeleteAllSmartChildren();
    }
}

TEST_F(MsegRegenDrawingTest, TheEraseBandFindsPointsWhereTheEditorPutThem)
{
    // The editor's own edits reach the point centres through its point list's
    // listener: a point added by a press, one moved by its parameter. Another
    // listener of the list hears the same.
    struct Removals : IMultiPointEnvelopeEditor::EnvelopeListener
    {
        bool CanRemovePoint(int index) override
        {
            asked.push_back(index);
            return true;
        }
        std::vector<int> asked;
    } removals;
    Mseg& editor = Editor();
    editor.AddEnvelopeListener(&removals);
    editor.mouseDown(At(editor, 80.0f, 50.0f, 80.0f, 50.0f));
    editor.mouseUp(At(editor, 80.0f, 50.0f, 80.0f, 50.0f));
    ASSERT_EQ(editor.GetPointCount(), 4);
    Set(editor, kFirstPoint + 2 * 2, 0.75f); // the middle point, now index 2, to x 240
    ASSERT_EQ(editor.GetPoint(2)->GetCentre().x, 240);
    const struct
    {
        const char* what;
        float from, to;
        int points;
    } bands[] = {
        {"where the moved point was", 150.0f, 170.0f, 4},
        {"over the added point", 60.0f, 100.0f, 3},
        {"over the moved point", 230.0f, 250.0f, 2},
    };
    for (const auto& band : bands)
    {
        EraseBand(editor, band.from, band.to);
        EXPECT_EQ(editor.GetPointCount(), band.points) << band.what;
    }
    EXPECT_EQ(removals.asked, (std::vector<int>{1, 1})) << "the added point, then the moved one";
    editor.RemoveEnvelopeListener(&removals);
}

TEST_F(MsegRegenDrawingTest, DrawingAColumnMakesFourPoints)
{
    Mseg& editor = Editor();
    Set(editor, kDrawingTool, 1.0f / 3.0f); // flat
    EXPECT_EQ(editor.GetDrawingMode(), Mseg::kDrawFlat);
    // Column 2 of 8 spans x 80 to 120; drawn at mid height.
    editor.mouseDown(At(editor, 100.0f, 50.0f, 100.0f, 50.0f));
    editor.mouseUp(At(editor, 100.0f, 50.0f, 100.0f, 50.0f));
    ASSERT_EQ(editor.GetPointCount(), 7);
    std::vector<float> xs;
    std::vector<float> ys;
    for (int k = 1; k <= 4; ++k)
    {
        xs.push_back(editor.PointX(k));
        ys.push_back(editor.PointY(k));
    }
    EXPECT_EQ(xs, (std::vector<float>{0.25f, 0.25f, 0.375f, 0.375f}));
    // Within the pixels of the 36 between the margins of half a point: the
    // point centres and the drawn level are whole pixels.
    constexpr float kPixel = 1.0f / 36.0f;
    EXPECT_NEAR(ys[0], 0.2f + 0.7f * 0.5f, 1.5f * kPixel) << "the curve's level at the column's left edge";
    EXPECT_FLOAT_EQ(ys[1], 0.5f);
    EXPECT_FLOAT_EQ(ys[2], 0.5f);
    EXPECT_NEAR(ys[3], 0.2f + 0.7f * 0.75f, 1.5f * kPixel);
}

TEST_F(MsegRegenDrawingTest, ADrawnColumnCarriesTheBentCurveOverAtItsEdges)
{
    // Four points at most: the curves at binding indexes 8 to 10, segment 0 bent.
    constexpr int kFirstCurve = 140;
    const float xs[] = {0.0f, 0.5f, 1.0f, 1.0f};
    const float ys[] = {0.2f, 0.9f, 0.4f, 0.0f};
    std::string params;
    for (int k = 0; k < 4; ++k)
    {
        mModel.mParams[kFirstPoint + 2 * k].value = xs[k];
        mModel.mParams[kFirstPoint + 2 * k + 1].value = ys[k];
        params += "<multiple_params title=\"X" + std::to_string(k) + "\" param=\"" +
                  std::to_string(kFirstPoint + 2 * k) + "\"/><multiple_params title=\"Y" + std::to_string(k) +
                  "\" param=\"" + std::to_string(kFirstPoint + 2 * k + 1) + "\"/>";
    }
    for (int j = 0; j < 3; ++j)
    {
        mModel.mParams[kFirstCurve + j].value = j == 0 ? 0.8f : 0.5f;
        params += "<multiple_params title=\"Curve" + std::to_string(j) + "\" param=\"" +
                  std::to_string(kFirstCurve + j) + "\"/>";
    }
    mModel.Discrete(kCount, 4, 2.0f / 3.0f);
    mModel.Discrete(kDrawingTool, 4);
    params += R"(<multiple_params title="EnvelopLastActivePointIndex" param="130"/>)"
              R"(<multiple_params title="Drawing Tool" param="134"/>)"
              R"(<multiple_params title="Env Snap To Grid" param="135"/>)";
    const std::string name = "bent" + std::to_string(mCount++);
    Mseg& editor = BuildNamed<Mseg>("<mseg-regen-multisegment title=\"" + name +
                                        R"(" x="0" y="0" w="320" h="100" max-points="4" grid-size="8" )"
                                        R"(segment-color="ffe0e0e0">)" +
                                        params + "</mseg-regen-multisegment>",
                                    name);
    ASSERT_EQ(editor.GetPointCount(), 3);
    // The bent curve's height at x 40 (column 1 runs from 40 to 80), from the point centres.
    const juce::Point<int> a = editor.GetPoint(0)->GetCentre();
    const juce::Point<int> b = editor.GetPoint(1)->GetCentre();
    const float bend = editor.GetPointModel().CurvatureOf(0.8f);
    const float bentY = EnvelopeCurve::Value(static_cast<float>(a.x), static_cast<float>(a.y),
                                             static_cast<float>(b.x), static_cast<float>(b.y), 40.0f, bend);
    const float straightY = static_cast<float>(a.y) + 0.25f * static_cast<float>(b.y - a.y);
    ASSERT_GT(std::abs(bentY - straightY), 5.0f) << "the bend shows at the column's edge";
    Set(editor, kDrawingTool, 1.0f / 3.0f); // flat
    editor.mouseDown(At(editor, 60.0f, 50.0f, 60.0f, 50.0f));
    editor.mouseUp(At(editor, 60.0f, 50.0f, 60.0f, 50.0f));
    ASSERT_EQ(editor.GetPointCount(), 4) << "the editor's room allows one more point";
    EXPECT_NEAR(static_cast<float>(editor.GetPoint(1)->GetCentre().y), bentY, 1.0f)
        << "the column starts on the bent curve, not on its chord";
}

TEST_F(MsegRegenDrawingTest, TheLoopingFormRegeneratesAndErasesAlike)
{
    LoopableMseg& editor =
        LoopingEditor({0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, {0.2f, 0.9f, 0.4f, 0.6f, 0.3f}, 5, 1, 3, "loopmseg");
    ASSERT_EQ(editor.GetPointCount(), 5);
    mModel.mParams[kRegenOn].value = 1.0f;
    editor.UpdateViewFromModel(kRegenOn);
    const std::vector<float> regen = editor.GetRegenValues();
    ASSERT_EQ(regen.size(), 5u);
    mModel.mParams[kRegenAmount].value = 1.0f;
    editor.UpdateViewFromModel(kRegenAmount);
    for (int k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(Y(k), std::clamp(regen[static_cast<std::size_t>(k)], 0.0f, 1.0f)) << k;
    // A band over points 1 and 2 removes them; the sustain point (3) follows down to 1.
    EraseBand(editor, 60.0f, 170.0f);
    EXPECT_EQ(editor.GetPointCount(), 3);
    EXPECT_EQ(editor.GetLoop().GetLoopEnd(), 1);
}

TEST_F(MsegRegenDrawingTest, TheLoopPinsStayOnThePointsADrawnColumnMoves)
{
    // Column 2 of 8 runs from x 80 to 120 and holds the loop's start (x 86)
    // and end (x 118) points; the two points it adds go before them, so both
    // become the column's right-hand points and move to x 120.
    LoopableMseg& editor = LoopingEditor({0.0f, 0.27f, 0.37f, 0.75f, 1.0f}, {0.2f, 0.9f, 0.4f, 0.6f, 0.3f}, 8,
                                         1, 2, "drawnloop");
    ASSERT_EQ(editor.GetPoint(1)->GetCentre().x, 86);
    ASSERT_EQ(editor.GetPoint(2)->GetCentre().x, 118);
    Set(editor, kDrawingTool, 1.0f / 3.0f); // flat
    editor.mouseDown(At(editor, 100.0f, 50.0f, 100.0f, 50.0f));
    editor.mouseUp(At(editor, 100.0f, 50.0f, 100.0f, 50.0f));
    ASSERT_EQ(editor.GetPointCount(), 7) << "two points added to the column";
    const int start = editor.GetLoop().GetLoopStart();
    const int end = editor.GetLoop().GetLoopEnd();
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(editor.GetPoint(start)->GetCentre().x, 120);
    EXPECT_EQ(editor.GetPin(0).getX(), editor.GetPoint(start)->GetCentre().x)
        << "the start pin's left edge on its point";
    EXPECT_EQ(editor.GetPin(1).getRight(), editor.GetPoint(end)->GetCentre().x)
        << "the end pin's right edge on its point";
}

TEST_F(MsegRegenDrawingTest, TheToolCursorsShowTheIconFontsPencilAndEraser)
{
    // The editor's look-and-feel serves the icon font, as in the plug-in.
    std::filesystem::copy_file(std::filesystem::path(TARVEX_GENERATED_FONTS_DIR) / "Quenmar.ttf",
                               mResources / "fonts" / "Quenmar.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    Mseg& editor = Editor();
    BaseLookAndFeel look("cursors");
    editor.setLookAndFeel(&look);
    const juce::Image pictures[] = {editor.MakeCursorImage(Mseg::kDrawGlyph),
                                    editor.MakeCursorImage(Mseg::kEraseGlyph)};
    editor.setLookAndFeel(nullptr);
    const juce::Colour cursorColour(0xffff8000u);
    const auto inked = [&](const juce::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const juce::Colour pixel = image.getPixelAt(x, y); pixel.getAlpha() > 128)
                {
                    // Within the rounding of the image's premultiplied pixels.
                    EXPECT_NEAR(pixel.getRed(), cursorColour.getRed(), 2) << x << ", " << y;
                    EXPECT_NEAR(pixel.getGreen(), cursorColour.getGreen(), 2) << x << ", " << y;
                    EXPECT_NEAR(pixel.getBlue(), cursorColour.getBlue(), 2) << x << ", " << y;
                    ++count;
                }
        return count;
    };
    juce::Image both(juce::Image::ARGB, 2 * Mseg::kCursorSize, Mseg::kCursorSize, true);
    int differing = 0;
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_EQ(pictures[i].getWidth(), Mseg::kCursorSize);
        ASSERT_EQ(pictures[i].getHeight(), Mseg::kCursorSize);
        EXPECT_GT(inked(pictures[i]), 20) << "cursor " << i << " is drawn";
        juce::Graphics(both).drawImageAt(pictures[i], i * Mseg::kCursorSize, 0);
    }
    for (int y = 0; y < Mseg::kCursorSize; ++y)
        for (int x = 0; x < Mseg::kCursorSize; ++x)
            differing += pictures[0].getPixelAt(x, y) != pictures[1].getPixelAt(x, y) ? 1 : 0;
    EXPECT_GT(differing, 20) << "the pencil and the eraser are two pictures, not a missing-glyph box";
    SavePng(both, "mseg_tool_cursors.png");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
