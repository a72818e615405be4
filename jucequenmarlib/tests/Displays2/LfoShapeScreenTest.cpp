// The LFO shape screen's model: the morph between waveforms with its phase
// alignment, symmetry and phase, the vertex list, the parameter roles and
// settings, the attribute errors, and the drags that edit ShapeEdit and
// SymmetryEdit.

#include <cmath>

#include <gtest/gtest.h>

#include "Displays2TestSupport.h"
#include "widgets/displays2/LfoShapeScreen.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kWidth = 200;
constexpr int kHeight = 100;

/// Parameter ids: the role index + 1.
int IdOf(LfoShapeScreen::Role role)
{
    return static_cast<int>(role) + 1;
}

class LfoShapeScreenTest : public Displays2Fixture
{
protected:
    LfoShapeScreen& Screen(const std::string& attributes,
                           std::vector<LfoShapeScreen::Role> roles = {
                               LfoShapeScreen::kShape, LfoShapeScreen::kSymmetry, LfoShapeScreen::kPhase})
    {
        std::string params;
        for (LfoShapeScreen::Role role : roles)
            params += R"(<multiple_params param=")" + std::to_string(IdOf(role)) + R"(" title=")" +
                      LfoShapeScreen::RoleNames()[role] + R"("/>)";
        LfoShapeScreen& screen = Build<LfoShapeScreen>(
            R"(<lfoscreen x="0" y="0" w=")" + std::to_string(kWidth) + R"(" h=")" + std::to_string(kHeight) +
            "\" " + attributes + ">" + params + "</lfoscreen>");
        screen.LayoutChildren();
        return screen;
    }

    void Set(LfoShapeScreen::Role role, float value) { mModel.Change(IdOf(role), value); }

    static std::vector<float> Curve(LfoShapeScreen& screen)
    {
        screen.ComputeCurve();
        return screen.GetCurve();
    }
};

TEST_F(LfoShapeScreenTest, TheMorphPairAndItsAlignmentFollowTheShape)
{
    const float q = kWidth / 4.0f;
    struct Case
    {
        int first, second;
        float e, offset;
    };
    using W = LfoShapeScreen;
    const Case cases[] = {
        {W::kSine, W::kSquare, 0.25f, q * 0.5f / 0.75f},
        {W::kSine, W::kSquare, 0.5f, 0.0f},
        {W::kSine, W::kTriangle, 0.3f, q},
        {W::kTriangle, W::kSine, 0.9f, q},
        {W::kSquare, W::kSine, 0.25f, 0.5f * q},
        {W::kSquare, W::kSine, 0.75f, q},
        {W::kSaw, W::kSquare, 0.5f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LfoShapeScreen::AlignmentOffset(c.first, c.second, c.e, kWidth), c.offset)
            << c.first << "->" << c.second << " at " << c.e;

    LfoShapeScreen& screen = Screen(R"(waveforms="Saw,Ramp,SampleAndHold")");
    Set(W::kShape, 0.25f);
    EXPECT_FLOAT_EQ(screen.GetShape(), 0.5f);
    const std::vector<float> halfway = Curve(screen);
    for (float value : halfway)
        EXPECT_NEAR(value, 0.0f, 1e-5f) << "saw and ramp cancel halfway";
    Set(W::kShape, 1.0f);
    Curve(screen);
    EXPECT_EQ(screen.GetSampleAndHoldWeight(), 1.0f) << "the last waveform alone";
    Set(W::kShape, 0.75f);
    Curve(screen);
    EXPECT_FLOAT_EQ(screen.GetSampleAndHoldWeight(), 0.5f) << "half way towards sample-and-hold";
}

TEST_F(LfoShapeScreenTest, PhaseAndSymmetryMoveThePeriod)
{
    LfoShapeScreen& screen = Screen(R"(waveforms="Saw")");
    Set(LfoShapeScreen::kShape, 0.7f);
    std::vector<float> curve = Curve(screen);
    ASSERT_EQ(curve.size(), static_cast<std::size_t>(kWidth));
    EXPECT_FLOAT_EQ(curve[0], 1.0f) << "one waveform: any shape shows it";
    EXPECT_NEAR(curve[50], 0.5f, 1e-5f);
    Set(LfoShapeScreen::kPhase, 0.25f);
    curve = Curve(screen);
    EXPECT_NEAR(curve[0], 0.5f, 1e-5f) << "a quarter period later";
    Set(LfoShapeScreen::kPhase, 0.0f);
    for (float symmetry : {0.0f, 1.0f, 0.25f})
    {
        Set(LfoShapeScreen::kSymmetry, symmetry);
        curve = Curve(screen);
        for (float value : curve)
            ASSERT_TRUE(std::isfinite(value)) << "symmetry " << symmetry;
    }
    // Symmetry 0.25: the first half of the period is squeezed into the first quarter.
    EXPECT_NEAR(curve[25], 0.5f, 1e-5f);
    EXPECT_NEAR(curve[50], 0.0f, 1e-5f);
    const std::vector<float>& vertices = screen.GetVertices();
    ASSERT_EQ(vertices.size(), 2u * kWidth + LfoShapeScreen::kTailFloats);
    EXPECT_EQ(screen.GetPointCount(), kWidth);
    EXPECT_FLOAT_EQ(vertices[2 * 50], 50.0f);
    EXPECT_NEAR(vertices[2 * 50 + 1], 0.5f * 80.0f + 10.0f, 1e-3f) << "the zero in the middle of the margins";
    EXPECT_EQ(vertices.back(), 0.0f);
}

TEST_F(LfoShapeScreenTest, SettingsShowTheirValueOrTheDefaults)
{
    using W = LfoShapeScreen;
    mModel.Discrete(IdOf(W::kSetting), 4);
    LfoShapeScreen& screen = Screen("", {W::kShape, W::kSetting, W::kSmooth, W::kKeyTrack, W::kFade});
    mModel.mParams[IdOf(W::kSmooth)].value = 0.3f;
    mModel.mParams[IdOf(W::kKeyTrack)].value = 0.6f;
    mModel.mParams[IdOf(W::kFade)].value = 0.9f;
    const std::pair<float, std::array<float, 3>> cases[] = {
        {0.3f, {0.0f, 0.6f, 0.0f}}, // index 1: key track shown
        {0.6f, {0.0f, 0.0f, 0.9f}}, // index 2: fade
        {0.9f, {0.0f, 0.0f, 0.0f}}, // index 3: none, every setting at its default
        {0.0f, {0.3f, 0.0f, 0.0f}}, // index 0: smooth
    };
    for (const auto& [value, shown] : cases)
    {
        Set(W::kSetting, value);
        EXPECT_EQ(screen.GetSettingValues(), shown) << value;
    }
    Set(W::kFade, 0.5f);
    EXPECT_EQ(screen.GetSettingValues()[2], 0.0f) << "fade is taken only while its setting is shown";
    Set(W::kSmooth, 0.0000001f);
    EXPECT_TRUE(screen.IsCurveDirty());
    const std::vector<float> smoothed = Curve(screen);
    // Sine and triangle are aligned by a quarter period: the sine starts at 0 and peaks at 50.
    EXPECT_NEAR(smoothed[0], 0.0f, 1e-3f);
    EXPECT_NEAR(smoothed[50], 1.0f, 1e-3f) << "the shortest time constant: barely smoothed";
}

TEST_F(LfoShapeScreenTest, AttributesAreReadAndBrokenOnesRefused)
{
    LfoShapeScreen& screen = Screen(R"(waveforms="Sine,,Ramp" feedback-type="" feedback-point-size="20")");
    EXPECT_EQ(screen.GetWaveforms(), (std::vector<int>{LfoShapeScreen::kSine, LfoShapeScreen::kRamp}));
    EXPECT_EQ(screen.GetFeedbackType(), LfoShapeScreen::kPoint) << "empty keeps the point";
    EXPECT_FLOAT_EQ(screen.GetFeedbackPointSize(), 0.1f) << "a share of the height";
    EXPECT_EQ(Screen(R"(feedback-type="hard-scanner")").GetFeedbackType(), LfoShapeScreen::kHardScanner);
    const std::pair<const char*, const char*> errors[] = {
        {R"(waveforms="Sine, Saw")", ": waveforms: ' Saw' not found."},
        {R"(waveforms=",")", ": waveforms: the list names no waveform."},
        {R"(feedback-type="glow")", "[FunctionEditor] Unknown feedback type glow"},
    };
    for (const auto& [attributes, message] : errors)
        EXPECT_NE(BuildError(std::string(R"(<lfoscreen x="0" y="0" w="10" h="10" )") + attributes + "/>")
                      .find(message),
                  std::string::npos)
            << attributes;
    std::string many;
    for (int i = 0; i < 13; ++i)
        many += R"(<multiple_params param=")" + std::to_string(i + 1) + R"("/>)";
    EXPECT_NE(BuildError(R"(<lfoscreen x="0" y="0" w="10" h="10">)" + many + "</lfoscreen>")
                  .find("[LfoShapeScreen] Too many parameters."),
              std::string::npos);
}

TEST_F(LfoShapeScreenTest, DragsEditOneAxisAfterTheDeadZone)
{
    using W = LfoShapeScreen;
    LfoShapeScreen& screen = Screen("", {W::kShapeEdit, W::kSymmetryEdit});
    mModel.mParams[IdOf(W::kShapeEdit)].value = 0.5f;
    mModel.mParams[IdOf(W::kSymmetryEdit)].value = 0.5f;
    screen.mouseDown(At(screen, 100.0f, 50.0f, 100.0f, 50.0f));
    screen.mouseDrag(At(screen, 110.0f, 40.0f, 100.0f, 50.0f));
    EXPECT_TRUE(mModel.mParams[IdOf(W::kShapeEdit)].edits.empty()) << "10 pixels: inside the dead zone";
    EXPECT_TRUE(mModel.mParams[IdOf(W::kSymmetryEdit)].edits.empty());
    screen.mouseDrag(At(screen, 116.0f, 50.0f, 100.0f, 50.0f)); // locks horizontally here
    screen.mouseDrag(At(screen, 176.0f, 45.0f, 100.0f, 50.0f)); // 60 right, 5 up: still horizontal
    EXPECT_FLOAT_EQ(mModel.mParams[IdOf(W::kSymmetryEdit)].value, 0.6f);
    EXPECT_TRUE(mModel.mParams[IdOf(W::kShapeEdit)].edits.empty());
    screen.mouseDrag(At(screen, 176.0f, -15.0f, 100.0f, 50.0f)); // 60 up: vertical now
    EXPECT_FLOAT_EQ(mModel.mParams[IdOf(W::kShapeEdit)].value, 0.6f) << "dragging up increases";
    screen.mouseDrag(At(screen, 176.0f, -2000.0f, 100.0f, 50.0f));
    EXPECT_EQ(mModel.mParams[IdOf(W::kShapeEdit)].value, 1.0f) << "clamped";
    screen.mouseUp(At(screen, 176.0f, -2000.0f, 100.0f, 50.0f));
    DeclarativeUI::SignalSlotEntry slot;
    EXPECT_TRUE(screen.GetSlot("DisplayFadeCurve", slot));
    EXPECT_TRUE(screen.GetSlot("HideFadeCurve", slot));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
