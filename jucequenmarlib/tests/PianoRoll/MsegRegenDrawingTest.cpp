// The multipoint envelope editor with regeneration and drawing: the
// regenerated levels cross-faded by the amount, linked ends, the erase band
// and one drawn column, on the point parameters of the model.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Editors/EditorWidgetsSupport.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/pianoroll/MsegRegenDrawingFeature.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Mseg = MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>;

constexpr int kFirstPoint = 100; // x of point k at 100 + 2k, level at 101 + 2k
constexpr int kMaxPoints = 12;
constexpr int kCount = 130;
constexpr int kLink = 131;
constexpr int kRegenOn = 132;
constexpr int kRegenAmount = 133;
constexpr int kDrawingTool = 134;
constexpr int kWidth = 320;
constexpr int kHeight = 100;

class MsegRegenDrawingTest : public EditorWidgetsFixture
{
protected:
    void TearDown() override { mRoot->DeleteAllSmartChildren(); }

    /// Three points at x 0, 1/2, 1 with levels 0.2, 0.9, 0.4.
    Mseg& Editor(bool linked = false)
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
        Mseg& editor =
            BuildNamed<Mseg>("<mseg-regen-multisegment title=\"" + name +
                                 "\" x=\"0\" y=\"0\" w=\"320\" h=\"100\" max-points=\"12\" "
                                 "grid-size=\"8\" cursor-color=\"ffff8000\" link-first-last=\"" +
                                 (linked ? "true" : "false") + "\">" + params + "</mseg-regen-multisegment>",
                             name);
        editor.UpdateAfterChildrenLoading();
        editor.LayoutChildren();
        return editor;
    }
    float Y(int k) { return mModel.mParams[kFirstPoint + 2 * k + 1].value; }
    void Set(Mseg& editor, int id, float value)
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

TEST_F(MsegRegenDrawingTest, RightDragBandErasesInnerPoints)
{
    Mseg& editor = Editor();
    DeclarativeUI::MouseEventSpec spec;
    spec.mEventComponent = &editor;
    spec.mModifiers = juce::ModifierKeys::rightButtonModifier;
    spec.mX = spec.mMouseDownX = 2.0f;
    editor.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
    spec.mX = 318.0f;
    editor.mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
    EXPECT_EQ(editor.GetEraseBand().getWidth(), 316);
    editor.mouseUp(DeclarativeUI::MakeMouseEvent(spec));
    EXPECT_EQ(editor.GetPointCount(), 2) << "the ends stay";
    EXPECT_EQ(editor.GetEraseBand().getWidth(), 0);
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
        xs.push_back(editor.GetPointX(k));
        ys.push_back(editor.GetPointY(k));
    }
    EXPECT_EQ(xs, (std::vector<float>{0.25f, 0.25f, 0.375f, 0.375f}));
    EXPECT_NEAR(ys[0], 0.2f + 0.7f * 0.5f, 0.02f) << "the curve's level at the column's left edge";
    EXPECT_FLOAT_EQ(ys[1], 0.5f);
    EXPECT_FLOAT_EQ(ys[2], 0.5f);
    EXPECT_NEAR(ys[3], 0.2f + 0.7f * 0.75f, 0.02f);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
