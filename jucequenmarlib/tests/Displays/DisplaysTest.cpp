// The waveform display (shapes, roles, drawing), the parameter label and the
// spinner, built from descriptions by the node builder.

#include <cmath>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "graphics/TextDrawable.h"
#include "widgets/displays/ParamLabel.h"
#include "widgets/displays/Spinner.h"
#include "widgets/displays/WaveformDisplay.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kShape = 1;
constexpr int kPhase = 2;
constexpr int kOther = 3;

class DisplaysTest : public ButtonFixture
{
protected:
    WaveformDisplay& Display(const std::string& extra = {})
    {
        return Build<WaveformDisplay>(
            R"(<waveformdisplay x="0" y="0" w="200" h="100" )" + extra +
            R"(><multiple_params param="1" title="WaveForm"/><multiple_params param="2" title="Phase"/>)"
            R"(<multiple_params param="3" title="Level"/></waveformdisplay>)");
    }
};

TEST(WaveformShapesTest, EachShapeHasItsSamplesCentredOrShifted)
{
    const struct
    {
        int shape;
        float t;
        bool centered;
        float expected;
    } cases[] = {
        {0, 0.25f, true, 1.0f},  {0, 0.25f, false, -1.0f}, // the sine is inverted when not centred
        {1, 0.0f, true, -1.0f},  {1, 0.25f, true, 0.0f},   {1, 0.5f, true, 1.0f},
        {1, 0.0f, false, 1.0f}, // the triangle is shifted by half a cycle
        {2, 0.0f, true, 0.0f},   {2, 0.0f, false, -1.0f},  {2, 0.75f, false, 0.5f},
        {3, 0.0f, true, 0.0f},   {3, 0.25f, false, 0.5f},  {4, 0.25f, true, 1.0f},
        {4, 0.75f, true, -1.0f}, {4, 0.25f, false, -1.0f}, {5, 0.3f, true, 0.0f},
        {-1, 0.3f, true, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(WaveformDisplay::Sample(c.shape, c.t, c.centered), c.expected, 1e-5f)
            << "shape " << c.shape << " t " << c.t << " centred " << c.centered;
}

TEST_F(DisplaysTest, RolesPickTheShapeAndPhaseOthersOnlyRepaint)
{
    WaveformDisplay& display = Display();
    const struct
    {
        float value;
        int waveform;
    } shapes[] = {{1.0f, 4}, {0.24f, 0}, {0.25f, 1}, {0.74f, 2}, {0.8f, 3}};
    for (const auto& s : shapes)
    {
        mModel.Change(kShape, s.value);
        EXPECT_EQ(display.GetWaveform(), s.waveform) << s.value;
    }
    mModel.Change(kPhase, 0.3f);
    EXPECT_FLOAT_EQ(display.GetPhase(), 0.3f);
    mModel.Change(kOther, 0.9f);
    EXPECT_FLOAT_EQ(display.GetPhase(), 0.3f);
    EXPECT_EQ(display.GetWaveform(), 3);
}

TEST_F(DisplaysTest, PathIsScaledByTheLargestSampleAndFlatShapesAreNotMagnified)
{
    WaveformDisplay& display = Display();
    display.setSize(200, 100);
    // The square: -1 at the top (y 5), 1 at the bottom (y 95), after the lead-in from outside.
    mModel.Change(kShape, 1.0f);
    juce::Path path = display.BuildWavePath();
    juce::Path::Iterator it(path);
    std::vector<juce::Point<float>> points;
    while (it.next())
        points.emplace_back(it.x1, it.y1);
    ASSERT_EQ(points.size(), 202u);
    EXPECT_EQ(points[0], juce::Point<float>(-100.0f, 100.0f));
    EXPECT_EQ(points[1], juce::Point<float>(-50.0f, 95.0f));
    EXPECT_EQ(points[2], juce::Point<float>(0.0f, 95.0f));
    EXPECT_EQ(points[2 + 150], juce::Point<float>(150.0f, 5.0f));
    // A sine never reaches 1 between columns of 200: k stays 1, the top is just under 5.
    mModel.Change(kShape, 0.0f);
    path = display.BuildWavePath();
    EXPECT_GE(path.getBounds().getY(), 5.0f);
}

TEST_F(DisplaysTest, ListsOfDifferentLengthsAreRefused)
{
    std::vector<int> ids{1, 2};
    EXPECT_THROW(WaveformDisplay("w", &mModel, ids, {"WaveForm"}), std::runtime_error);
}

TEST_F(DisplaysTest, LabelShowsTheValueInItsRangeWithTheUnit)
{
    const struct
    {
        int minimum, maximum;
        float value;
        const char* unit;
        const char* text;
    } cases[] = {
        {20, 20000, 0.5f, "Hz", "10010 Hz"},
        {0, 100, 0.999f, "%", "99 %"},
        {-12, 12, 0.0f, "dB", "-12 dB"},
        {0, 10, 1.0f, "", "10 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParamLabel::FormatValue(c.value, c.minimum, c.maximum, c.unit), c.text);

    mModel.mParams[7].value = 0.25f;
    ParamLabel& label = Build<ParamLabel>(
        R"(<param-label param="7" min-val="0" max-val="8" unit="st" x="0" y="0" w="50" h="20"/>)");
    EXPECT_EQ(label.GetText(), "2 st");
    mModel.Change(7, 1.0f);
    EXPECT_EQ(label.GetText(), "8 st");

    EXPECT_NE(BuildError(R"(<param-label param="7" max-val="8"/>)")
                  .find("Attribute (min-val) required not defined"),
              std::string::npos);
    EXPECT_NE(BuildError(R"(<param-label param="7" min-val="8"/>)")
                  .find("Attribute (max-val) required not defined"),
              std::string::npos);
}

TEST_F(DisplaysTest, SpinnerTurnsOnlyWhileSpinningAndShowing)
{
    EXPECT_NEAR(Spinner::StepForPeriod(1.0f), 0.1256637f, 1e-7f);
    EXPECT_NE(
        BuildError(R"(<spinner x="0" y="0" w="10" h="10"/>)").find("Attribute (period) required not defined"),
        std::string::npos);

    Spinner& spinner = Build<Spinner>(R"(<spinner period="1" x="0" y="0" w="20" h="20"/>)");
    juce::Component window;
    window.setBounds(0, 0, 100, 100);
    window.addAndMakeVisible(*mRoot);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    spinner.setVisible(false);
    spinner.setVisible(true);
    EXPECT_TRUE(spinner.IsTurning());
    spinner.Advance();
    spinner.Advance();
    EXPECT_NEAR(spinner.GetTextPart().GetRotation(), 2 * 0.1256637f, 1e-6f);
    // Hidden it stops; shown again it goes on from its angle.
    spinner.setVisible(false);
    EXPECT_FALSE(spinner.IsTurning());
    spinner.setVisible(true);
    EXPECT_TRUE(spinner.IsTurning());
    EXPECT_NEAR(spinner.GetTextPart().GetRotation(), 2 * 0.1256637f, 1e-6f);
    // The timer itself turns it.
    const float before = spinner.GetTextPart().GetRotation();
    EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&] { return spinner.GetTextPart().GetRotation() != before; }));
    // Switched off through its slot: stopped and back at 0.
    spinner.SetSpinning(false);
    EXPECT_FALSE(spinner.IsTurning());
    EXPECT_EQ(spinner.GetTextPart().GetRotation(), 0.0f);
    window.removeChildComponent(mRoot.get());
    window.removeFromDesktop();
}

/// The display in a desktop window: the picture shows the square's glowing line and fill.
TEST_F(DisplaysTest, WindowShowsTheSelectedShape)
{
    mModel.mParams[kShape].value = 1.0f;
    mModel.mParams[kPhase].value = 0.0f;
    WaveformDisplay& display =
        Display(R"(wave-color="0xFF20C0FF" axis-color="0xFF808080" bg-color="0xFF101018")");
    display.UpdateAfterChildrenLoading();
    display.RefreshAllParams();
    juce::Component window;
    window.setBounds(20, 20, 200, 100);
    window.addAndMakeVisible(display);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = display.createComponentSnapshot(display.getLocalBounds());
    SavePng(shot, "waveform_display_square.png");
    // The square's low half (columns 0..99) lies at the bottom, its high half at the top.
    EXPECT_EQ(shot.getPixelAt(50, 95).getBlue(), 0xFF);
    EXPECT_EQ(shot.getPixelAt(150, 5).getBlue(), 0xFF);
    // The axes cross in the middle.
    EXPECT_EQ(shot.getPixelAt(30, 50), juce::Colour(0xFF808080u));
    window.removeChildComponent(&display);
    window.removeFromDesktop();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
