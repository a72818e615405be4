// The older stand-alone meter: its fall back to zero and its peak's hold and
// fall tick by tick, its reading through the parameter's own mapping, and
// its drawn bar with the edge at the moving end, and its strips of frames.

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "MissingImageCases.h"
#include "widgets/meters/VuMeter.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kLevel = 1;

class StandAloneVuMeterTest : public ButtonFixture
{
protected:
    VuMeter& Meter(const std::string& attributes)
    {
        VuMeter& meter =
            Build<VuMeter>(R"(<vumeter x="0" y="0" w="20" h="100" param="1" )" + attributes + "/>");
        meter.UpdateAfterChildrenLoading();
        return meter;
    }
};

TEST_F(StandAloneVuMeterTest, AJumpToFullScaleFallsBackToZeroOverTheTimeToZero)
{
    const struct
    {
        const char* attributes;
        int zeroTicks;
        std::vector<float> fall; // at the notification, then after each tick of silence
    } cases[] = {
        {"", 10, {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f, 0.0f}},
        {R"(time-to-zero="200")", 5, {0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f}},
        {R"(time-to-zero="39")", 0, {0.0f, 0.0f}}, // no ticks: the step is the whole value
    };
    for (const auto& c : cases)
    {
        VuMeter& meter = Meter(c.attributes);
        EXPECT_EQ(meter.GetZeroTicks(), c.zeroTicks) << c.attributes;
        EXPECT_TRUE(meter.isTimerRunning());
        mModel.Change(kLevel, 1.0f);
        std::vector<float> values{meter.GetDisplayedValue()};
        mModel.mParams[kLevel].value = 0.0f;
        while (values.size() < c.fall.size())
        {
            meter.timerCallback();
            values.push_back(meter.GetDisplayedValue());
        }
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.fall[i], 1e-5f) << c.attributes << " step " << i;
    }
}

TEST_F(StandAloneVuMeterTest, WithoutGoingBackToZeroTheBarFollowsTheValue)
{
    VuMeter& meter = Meter(R"(go-back-to-zero="0")");
    EXPECT_FALSE(meter.isTimerRunning()) << "no fall and no peak: no timer";
    mModel.Change(kLevel, 0.1f);
    EXPECT_NEAR(meter.GetDisplayedValue(), 0.5f, 1e-5f) << "-20 dB through the PPM law";
}

TEST_F(StandAloneVuMeterTest, ThePeakHoldsForItsShowTimeThenFalls)
{
    VuMeter& meter = Meter(R"(go-back-to-zero="0" show-peak="1" time-show-peak="80" time-to-zero="200")");
    EXPECT_EQ(meter.GetShowTicks(), 2);
    mModel.Change(kLevel, 1.0f);
    EXPECT_FLOAT_EQ(meter.GetPeakValue(), 1.0f);
    mModel.Change(kLevel, 0.0f);
    std::vector<float> peaks;
    for (int tick = 0; tick < 7; ++tick)
    {
        meter.timerCallback();
        peaks.push_back(meter.GetPeakValue());
    }
    // Held for the show time, then a fifth of the gap, then the rest in equal steps to zero.
    const std::vector<float> expected{1.0f, 0.8f, 0.64f, 0.48f, 0.32f, 0.16f, 0.0f};
    for (std::size_t i = 0; i < peaks.size(); ++i)
        EXPECT_NEAR(peaks[i], expected[i], 1e-5f) << "tick " << i + 1;
}

TEST_F(StandAloneVuMeterTest, ShowPeakAbsentLeavesItsSettingsUnread)
{
    VuMeter& meter = Meter(R"(time-show-peak="4000" peak-cursor-size="9")");
    EXPECT_FALSE(meter.IsShowingPeak());
    EXPECT_EQ(meter.GetShowTicks(), 10);
}

TEST_F(StandAloneVuMeterTest, TheDrawnBarHasItsEdgeAtTheMovingEnd)
{
    VuMeter& meter =
        Meter(R"(go-back-to-zero="0" use-param-mapping="1" bg-color="0xFF2080FF" edge-color="0xFFFFFFFF")");
    meter.LayoutChildren();
    EXPECT_EQ(meter.GetEdgeThickness(), 4);
    mModel.Change(kLevel, 0.5f); // no range of its own: the value itself
    EXPECT_EQ(meter.GetLevelBounds(), juce::Rectangle<int>(0, 50, 20, 50));
    const juce::Image image = meter.createComponentSnapshot(meter.getLocalBounds());
    EXPECT_EQ(image.getPixelAt(10, 52), juce::Colour(0xFFFFFFFFu)) << "the edge at the top of the bar";
    EXPECT_EQ(image.getPixelAt(10, 80), juce::Colour(0xFF2080FFu));
    EXPECT_NE(image.getPixelAt(10, 20), juce::Colour(0xFF2080FFu));
}

TEST_F(StandAloneVuMeterTest, MissingImagesFailTheBuildNamingTheirSource)
{
    WriteBytes(mResources / "bar.png", PngBytes(20, 100, juce::Colour(0xFF2040A0u)));
    for (const auto& c : kMissingImageCases)
    {
        const std::string error = BuildError(R"(<vumeter x="0" y="0" w="20" h="100" param="1" )" +
                                             std::string(c.attributes) + "/>");
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("(widgets/VuMeter:"), std::string::npos) << "the source it names: " << error;
    }
}

TEST_F(StandAloneVuMeterTest, StripsOfNumberedFramesOnlyDrawTheLevelsFrameAndThePeaksSegment)
{
    // No "bare.png" nor "pk.png": each strip exists only as its numbered frames.
    const juce::Colour levelColour(0xFF2040A0u);
    const juce::Colour peakColour(0xFFFF0000u);
    for (int frame = 1; frame <= 4; ++frame)
        WriteBytes(mResources / ("bare" + std::to_string(frame) + ".png"), PngBytes(20, 100, levelColour));
    for (int frame = 1; frame <= 3; ++frame)
        WriteBytes(mResources / ("pk" + std::to_string(frame) + ".png"), PngBytes(20, 20, peakColour));
    VuMeter& meter = Meter(R"(fg-image="bare.png" image-nb="4" peak-image="pk.png" peak-image-overlap="2" )"
                           R"(show-peak="1" go-back-to-zero="0" use-param-mapping="1")");
    const auto& segments = meter.GetPeakSegments();
    ASSERT_EQ(segments.size(), 3u);
    for (const auto& segment : segments)
    {
        EXPECT_TRUE(segment.image.isValid());
        EXPECT_FLOAT_EQ(segment.size, 20.0f / 56.0f) << "frames of 20 with an overlap of 2";
    }
    EXPECT_FLOAT_EQ(segments[2].start, 0.0f);

    mModel.Change(kLevel, 1.0f); // frame 4, the peak on the last segment
    mModel.Change(kLevel, 0.6f); // no range of its own: the value itself
    meter.timerCallback();       // the frame follows on the next step
    EXPECT_EQ(meter.GetCurrentFrame(), 3);
    const juce::Image image = meter.createComponentSnapshot(meter.getLocalBounds());
    EXPECT_EQ(image.getPixelAt(10, 10), peakColour) << "the top segment above the level's frame";
    EXPECT_EQ(image.getPixelAt(10, 80), levelColour);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
