// The spectrum analyser in a real editor window drawn through OpenGL: two
// spectra built from a description, fed a sine over a low noise floor by
// fake streams, in the curve and the outlined filled modes.

#include <cmath>
#include <algorithm>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "../Displays/FakeFeedbackStream.h"
#include "Editor/Builder/UIBuilder.h"
#include "Editor/Tags/ComposedTags.h"
#include "Editor/Views/UIBuilderLink.h"
#include "ViewsTestSupport.h"
#include "widgets/Spectrum.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using JuceQuenmarLib::Testing::FakeStream;
using JuceQuenmarLib::Testing::StreamModel;

constexpr float kRate = 44100.0f;
constexpr double kTone = 1000.0;
const juce::Colour kCurve{0xFF40E0FFu};
const juce::Colour kFill{0xFF3050A0u};
const juce::Colour kOutline{0xFFFFC040u};

class StreamBuilder : public UIBuilder
{
public:
    StreamBuilder(SmartComponent* root, StreamModel& streams)
        : UIBuilder(ComposedTagTable(), nullptr, root, 0), mStreams(streams)
    {
    }
    std::unique_ptr<IParameterController> CreateParamController(int id, IViewOwner* owner,
                                                                IViewControlled* view) override
    {
        return mStreams.CreateParamController(id, owner, view);
    }
    void RetargetParamController(IParameterController&, int, IViewControlled*) override {}
    StreamModel& mStreams;
};

constexpr const char* kDescription = R"(<gui syntax_version="1">
  <components>
    <spectrum title="Curve" x="0" y="0" w="600" h="150" param="1" window-size-samples="4096"
              min-frequency="20" max-frequency="20000" min-db="-120" max-db="0" spectrum-color="FF40E0FF"
              frequency-labels-on-top="0"/>
    <spectrum title="Outlined" x="0" y="150" w="600" h="150" param="2" window-size-samples="4096"
              display-mode="plain-curve-outlined" fill-pretty-alpha="1" min-frequency="20" max-frequency="20000"
              min-db="-120" max-db="0" spectrum-color="FF3050A0" spectrum-outline-color="FFFFC040"
              frequency-labels-on-top="0"/>
  </components>
</gui>)";

class SpectrumViewTest : public ViewsTest
{
protected:
    bool BuildEditor(const char* description = kDescription)
    {
        const std::filesystem::path file = mResources / "gui_xml" / "main_gui.xml";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << description;
        mRoot = std::make_unique<ViewComp>("JUCED_VIEW_COMP");
        mRoot->setBounds(0, 0, kWidth, kHeight);
        mUIBuilder = std::make_unique<StreamBuilder>(mRoot.get(), mStreams);
        const bool loaded = mUIBuilder->BuildUI(file.string(), "", "", false, nullptr);
        mLink = std::make_unique<UIBuilderLink>(*mUIBuilder);
        mBase = std::make_unique<TestBaseView>(mLink.get(), mRoot.get(), loaded);
        mBase->setBounds(0, 0, kWidth, kHeight);
        mRoot->SetBaseView(mBase.get());
        mWindow = std::make_unique<juce::Component>("EditorWindow");
        mWindow->setOpaque(true);
        mWindow->setBounds(0, 0, kWidth, kHeight);
        mWindow->addAndMakeVisible(mBase.get());
        mWindow->addToDesktop(0);
        mWindow->setVisible(true);
        PumpMessages(200);
        mRoot->InitRenderContext();
        return loaded;
    }

    void TearDown() override
    {
        CloseEditor();
        mUIBuilder.reset();
        mLink.reset();
    }

    /// A sine of amplitude 0.5 over white noise about 70 dB below it.
    static void Feed(FakeStream& stream, std::size_t count)
    {
        std::mt19937 random(3);
        std::normal_distribution<float> noise(0.0f, 0.0003f);
        for (std::size_t n = 0; n < count; ++n)
            stream.mSamples.push_back(0.5f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * kTone *
                                                                         static_cast<double>(n) / kRate)) +
                                      noise(random));
    }

    /// The topmost row of the column inside rows [top, bottom) whose pixel is near the colour; bottom if
    /// none.
    static int TopmostOf(const juce::Image& shot, int x, int top, int bottom, juce::Colour colour)
    {
        for (int y = top; y < bottom; ++y)
            if (NearColour(shot.getPixelAt(x, y), colour, 40))
                return y;
        return bottom;
    }

    StreamModel mStreams;
    std::unique_ptr<StreamBuilder> mUIBuilder;
    std::unique_ptr<UIBuilderLink> mLink;
};

TEST_F(SpectrumViewTest, ASineOverNoiseIsDrawnAsAPeakInTheCurveAndOutlinedModes)
{
    FakeStream first(kRate);
    FakeStream second(kRate);
    FakeStream* streams[] = {&first, &second};
    for (int id : {1, 2})
        mStreams.Bind(id, streams[id - 1]);
    ASSERT_TRUE(BuildEditor()) << mUIBuilder->GetLastError();
    auto* curve = dynamic_cast<Spectrum*>(mRoot->FindChild("Curve", true));
    auto* outlined = dynamic_cast<Spectrum*>(mRoot->FindChild("Outlined", true));
    ASSERT_NE(curve, nullptr) << "the tag makes the spectrum";
    ASSERT_NE(outlined, nullptr);
    ASSERT_EQ(curve->GetStreamRate(), kRate) << "bound when its children were loaded";
    ASSERT_EQ(curve->GetPointCount(), 600u);

    Feed(first, 4096 * 40);
    Feed(second, 4096 * 40);
    // The pull timer runs while the window shows: pump until both have read everything.
    const juce::uint32 end = juce::Time::getMillisecondCounter() + 5000;
    while ((!first.mSamples.empty() || !second.mSamples.empty()) && juce::Time::getMillisecondCounter() < end)
        PumpMessages(20);
    ASSERT_TRUE(first.mSamples.empty() && second.mSamples.empty()) << "the timer pulls the streams";
    ASSERT_TRUE(curve->HasData(0) && outlined->HasData(0));
    ASSERT_TRUE(WaitForFrames(3));

    const juce::Image shot = Screenshot("spectrum-curve-and-outlined.png");
    ASSERT_TRUE(shot.isValid());
    const int tone = static_cast<int>(std::lround(curve->FrequencyToPosition(static_cast<float>(kTone))));
    const int far = static_cast<int>(std::lround(curve->FrequencyToPosition(8000.0f)));
    // -6 dB on a 120 dB scale is near the top; the noise floor lies far below it.
    const int peak = TopmostOf(shot, tone, 0, 150, kCurve);
    const int floor = TopmostOf(shot, far, 0, 150, kCurve);
    EXPECT_LT(peak, 20) << "curve peak at x " << tone;
    EXPECT_GT(floor, peak + 40) << "curve floor at x " << far;
    EXPECT_LT(floor, 150) << "the noise floor is drawn";
    // The outlined mode: the outline over the peak, the fill below it.
    const int outlinePeak = TopmostOf(shot, tone, 150, 300, kOutline);
    EXPECT_LT(outlinePeak, 170);
    bool filled = false;
    for (int y = outlinePeak + 10; y < 290 && !filled; ++y)
        filled = shot.getPixelAt(tone, y).getBlue() > 60 && shot.getPixelAt(tone, y).getRed() < 120;
    EXPECT_TRUE(filled) << "the fill under the outline at x " << tone;
    (void)kFill;
}

constexpr const char* kFilledModes = R"(<gui syntax_version="1">
  <components>
    <spectrum title="Gradient" x="0" y="0" w="600" h="100" param="1" window-size-samples="4096"
              display-mode="gradient" min-db="-120" max-db="0" min-frequency="20" max-frequency="20000"
              spectrum-color="FFFFFFFF"/>
    <spectrum title="CurveGradient" x="0" y="100" w="600" h="100" param="2" window-size-samples="4096"
              display-mode="curve-gradient" min-db="-120" max-db="0" min-frequency="20" max-frequency="20000"
              spectrum-color="FF40FF60" display-amplitude-labels="0"/>
    <spectrum title="Plain" x="0" y="200" w="600" h="100" param="3" window-size-samples="4096"
              display-mode="plain-curve" min-db="-120" max-db="0" min-frequency="20" max-frequency="20000"
              spectrum-color="FFE04040" flip-curve="1" display-frequency-labels="0"/>
  </components>
</gui>)";

// The gradient shades each column by its level; the curve with gradient and
// the plain curve fill under the curve only (the plain one flipped: it hangs
// from the top).
TEST_F(SpectrumViewTest, TheGradientAndFilledModesShadeByLevelUnderTheCurve)
{
    FakeStream streams[] = {FakeStream(kRate), FakeStream(kRate), FakeStream(kRate)};
    for (int id : {1, 2, 3})
        mStreams.Bind(id, &streams[id - 1]);
    ASSERT_TRUE(BuildEditor(kFilledModes)) << mUIBuilder->GetLastError();
    auto* gradient = dynamic_cast<Spectrum*>(mRoot->FindChild("Gradient", true));
    ASSERT_NE(gradient, nullptr);
    for (FakeStream& stream : streams)
        Feed(stream, 4096 * 40);
    const juce::uint32 end = juce::Time::getMillisecondCounter() + 5000;
    const auto waiting = [&]
    {
        return std::any_of(std::begin(streams), std::end(streams),
                           [](const FakeStream& s) { return !s.mSamples.empty(); });
    };
    while (waiting() && juce::Time::getMillisecondCounter() < end)
        PumpMessages(20);
    ASSERT_FALSE(waiting()) << "the timer pulls the streams";
    ASSERT_TRUE(WaitForFrames(3));

    const juce::Image shot = Screenshot("spectrum-gradient-and-filled.png");
    ASSERT_TRUE(shot.isValid());
    const int tone = static_cast<int>(std::lround(gradient->FrequencyToPosition(static_cast<float>(kTone))));
    const int far = static_cast<int>(std::lround(gradient->FrequencyToPosition(8000.0f)));
    // Gradient: the tone's column is near white, the floor's much darker.
    EXPECT_GT(shot.getPixelAt(tone, 50).getBrightness(), 0.85f);
    EXPECT_LT(shot.getPixelAt(far, 50).getBrightness(), shot.getPixelAt(tone, 50).getBrightness() - 0.2f);
    // Curve with gradient: green inside the peak near the top of its band, none above the floor.
    EXPECT_GT(shot.getPixelAt(tone, 115).getGreen(), 150);
    EXPECT_LT(shot.getPixelAt(far, 115).getGreen(), 110);
    // Plain curve, flipped: red from the top down to the peak's level, not at the floor.
    EXPECT_TRUE(NearColour(shot.getPixelAt(tone, 285), juce::Colour(0xFFE04040u), 30))
        << shot.getPixelAt(tone, 285).toDisplayString(true);
    EXPECT_FALSE(NearColour(shot.getPixelAt(far, 285), juce::Colour(0xFFE04040u), 30));
    EXPECT_TRUE(NearColour(shot.getPixelAt(far, 205), juce::Colour(0xFFE04040u), 30))
        << "the floor's fill hangs from the top";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
