// The image-strip meter: frames and peak segments chosen from the level, the
// layout of a strip of peak segments with overlap, the single image revealed
// in proportion, and the missing images' errors.

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "MissingImageCases.h"
#include "widgets/meters/ImageVuMeter.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kLevel = 1;

class ImageVuMeterTest : public ButtonFixture
{
protected:
    ImageVuMeterTest()
    {
        WriteBytes(mResources / "bar.png", PngBytes(20, 100, juce::Colour(0xFF30C0E0u)));
        WriteBytes(mResources / "cap.png", PngBytes(20, 4, juce::Colour(0xFFFFFFFFu)));
        for (int frame = 1; frame <= 4; ++frame)
            WriteBytes(
                mResources / ("lvl" + std::to_string(frame) + ".png"),
                PngBytes(20, 100, juce::Colour::fromHSV(0.1f * static_cast<float>(frame), 0.8f, 0.9f, 1.0f)));
        WriteBytes(mResources / "lvl.png", PngBytes(20, 100, juce::Colour(0xFF000000u)));
        for (int frame = 1; frame <= 3; ++frame)
            WriteBytes(mResources / ("pk" + std::to_string(frame) + ".png"),
                       PngBytes(20, 20, juce::Colour(0xFFFF0000u)));
        WriteBytes(mResources / "pk.png.unused", "x");
    }

    ImageVuMeter& Meter(const std::string& attributes)
    {
        ImageVuMeter& meter = Build<ImageVuMeter>(
            R"(<imagevumeter x="0" y="0" w="20" h="100" param="1" vu-mapping="param" release-time="0" )" +
            attributes + "/>");
        meter.UpdateAfterChildrenLoading();
        return meter;
    }
};

TEST(ImageVuMeterStrips, FramesAndPeakSegmentsFollowTheLevelInSteps)
{
    const struct
    {
        float value;
        int frame;
        int peakIndex;
    } cases[] = {{0.0f, 1, -1}, {0.24f, 1, -1}, {0.25f, 2, 0}, {0.6f, 3, 1}, {0.99f, 4, 2}, {1.5f, 4, 2}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(ImageVuMeter::FrameOf(c.value, 4), c.frame) << c.value;
        EXPECT_EQ(ImageVuMeter::PeakIndexOf(c.value, 4), c.peakIndex) << c.value;
    }
    EXPECT_EQ(ImageVuMeter::PeakIndexOf(0.5f, 0), -1);
}

TEST(ImageVuMeterStrips, PeakSegmentsOverlapAndShareTheBar)
{
    // Four frames, overlap 2, peak frames 20 high: 18 + 18 + 20 = 56.
    const auto segments = ImageVuMeter::LayOutPeakSegments({}, {20, 20, 20}, 2);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_FLOAT_EQ(segments[2].start, 0.0f);
    EXPECT_FLOAT_EQ(segments[1].start, 18.0f / 56.0f);
    EXPECT_FLOAT_EQ(segments[0].start, 36.0f / 56.0f);
    for (const auto& segment : segments)
        EXPECT_FLOAT_EQ(segment.size, 20.0f / 56.0f);
}

TEST_F(ImageVuMeterTest, ASingleImageIsRevealedFromItsStartSide)
{
    const struct
    {
        const char* attributes;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {R"(fg-image="bar.png")", {0, 70, 20, 30}},
        {R"(fg-image="bar.png" invert="1")", {0, 0, 20, 30}},
        {R"(fg-image="bar.png" horizontal="1")", {0, 0, 6, 100}},
        {R"(fg-image="bar.png" horizontal="1" invert="1")", {14, 0, 6, 100}},
    };
    for (const auto& c : cases)
    {
        ImageVuMeter& meter = Meter(c.attributes);
        mModel.Change(kLevel, 0.3f);
        meter.timerCallback(); // the peak's timer runs: the level follows on its tick
        EXPECT_EQ(meter.GetLevelBounds(), c.bounds) << c.attributes;
    }
}

TEST_F(ImageVuMeterTest, AStripMeterRepaintsOnlyForAnotherFrameAndHidesAPeakItCovers)
{
    ImageVuMeter& meter =
        Meter(R"(fg-image="lvl.png" image-nb="4" peak-image="cap.png" peak-hold-time="400")");
    EXPECT_EQ(meter.GetImageCount(), 4);
    EXPECT_TRUE(meter.IsShowingPeak()) << "the cursor size plays no part here";
    EXPECT_FALSE(meter.NeedsRepaint(0.26f, 0.4f, false));
    EXPECT_TRUE(meter.NeedsRepaint(0.26f, 0.5f, false));
    EXPECT_TRUE(meter.NeedsRepaint(0.2f, 0.3f, true));

    mModel.Change(kLevel, 0.6f); // frame 3, peak index 1
    meter.timerCallback();
    EXPECT_EQ(meter.GetCurrentFrame(), 3);
    EXPECT_EQ(meter.GetPeakIndex(), 1);
    EXPECT_TRUE(meter.GetPeakBounds().isEmpty()) << "the peak at the level's step is not drawn";
    mModel.Change(kLevel, 0.3f); // the level one step below
    meter.timerCallback();
    EXPECT_EQ(meter.GetCurrentFrame(), 2);
    EXPECT_EQ(meter.GetPeakBounds(), juce::Rectangle<int>(0, 34, 20, 34)) << "one step above: drawn";
}

TEST_F(ImageVuMeterTest, WithoutAPeakImageTheStripsNumberedFramesBecomeSegments)
{
    ImageVuMeter& meter = Meter(R"(fg-image="lvl.png" image-nb="4" peak-hold-time="400")");
    EXPECT_TRUE(meter.GetPeakSegments().empty()) << "lvl4.png is the default peak image";
    ImageVuMeter& segmented = Meter(
        R"(fg-image="lvl.png" image-nb="4" peak-image="pk.png" peak-image-overlap="2" peak-hold-time="400")");
    ASSERT_EQ(segmented.GetPeakSegments().size(), 3u);
    EXPECT_FLOAT_EQ(segmented.GetPeakSegments()[1].start, 18.0f / 56.0f);
}

TEST_F(ImageVuMeterTest, StripsOfNumberedFramesOnlyAreFoundByTheImageManager)
{
    // No "bare.png" nor "pk.png": each strip exists only as its numbered frames.
    for (int frame = 1; frame <= 4; ++frame)
        WriteBytes(mResources / ("bare" + std::to_string(frame) + ".png"),
                   PngBytes(20, 100, juce::Colour(0xFF2040A0u)));
    ImageVuMeter& meter = Meter(
        R"(fg-image="bare.png" image-nb="4" peak-image="pk.png" peak-image-overlap="2" peak-hold-time="400")");
    const auto& segments = meter.GetPeakSegments();
    ASSERT_EQ(segments.size(), 3u);
    for (const auto& segment : segments)
    {
        EXPECT_TRUE(segment.image.isValid());
        EXPECT_FLOAT_EQ(segment.size, 20.0f / 56.0f);
    }
    EXPECT_FLOAT_EQ(segments[0].start, 36.0f / 56.0f);
}

TEST_F(ImageVuMeterTest, MissingImagesFailTheBuild)
{
    for (const auto& c : kMissingImageCases)
    {
        const std::string error = BuildError(R"(<imagevumeter x="0" y="0" w="20" h="100" param="1" )" +
                                             std::string(c.attributes) + "/>");
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("(widgets/VuMeterViews:"), std::string::npos)
            << "the source it names: " << error;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
