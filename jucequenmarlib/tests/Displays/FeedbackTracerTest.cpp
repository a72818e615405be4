// The feedback tracer built from its tag: sample intake from byte and float
// data parameters, the history's trim and compression against the samples
// it stands for, the redraw skipped for a full flat history, the show and
// polarity slots, the vertical mapping and the painted grid.

#include <cmath>
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "MappedParamModel.h"
#include "widgets/displays/FeedbackTracer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kDataId = 5;

class FeedbackTracerTest : public ButtonFixture
{
protected:
    FeedbackTracerTest() { mRegistry.SetParamControllerGenerator(&mMapped); }

    FeedbackTracer& Make(const std::string& attributes)
    {
        auto& tracer = Build<FeedbackTracer>(R"(<feedbacktracer x="0" y="0" w="200" h="100" param="5" )" +
                                             attributes + "/>");
        tracer.setSize(200, 100);
        return tracer;
    }

    void SendFloats(const std::vector<float>& values)
    {
        auto& data = mMapped.mStreams.mData[kDataId];
        data.resize(values.size() * sizeof(float));
        std::memcpy(data.data(), values.data(), data.size());
        mMapped.mStreams.mViews[kDataId]->UpdateViewFromModel(kDataId);
    }

    void SendBytes(const std::vector<std::uint8_t>& bytes)
    {
        mMapped.mStreams.mData[kDataId] = bytes;
        mMapped.mStreams.mViews[kDataId]->UpdateViewFromModel(kDataId);
    }

    /// The history read back as one value per sample, by linear interpolation between points.
    static std::vector<float> Expand(const FeedbackTracer& tracer)
    {
        std::vector<float> values;
        const auto& history = tracer.GetHistory();
        float previous = history.empty() ? 0.0f : history.front().value;
        for (std::size_t i = 1; i < history.size(); ++i)
        {
            const auto steps = static_cast<int>(std::lround(history[i].dx));
            for (int s = 1; s <= steps; ++s)
                values.push_back(previous +
                                 (history[i].value - previous) * static_cast<float>(s) / history[i].dx);
            previous = history[i].value;
        }
        return values;
    }

    MappedParamModel mMapped;
};

TEST_F(FeedbackTracerTest, AttributesAndTheHistorySizeFromTheDataLength)
{
    mMapped.mStreams.mData[kDataId].assign(48, 0);
    auto& tracer = Make(R"(feedback-data-type="byte")");
    EXPECT_EQ(tracer.GetHistorySize(), 48u) << "the data's length when no size is given";
    auto& sized = Make(R"(feedback-history-size="300")");
    EXPECT_EQ(sized.GetHistorySize(), 300u);
    EXPECT_NE(BuildError(R"(<feedbacktracer x="0" y="0" w="20" h="10" param="5" feedback-data-type="int"/>)")
                  .find(": feedback-data-type unknown: int"),
              std::string::npos);
}

TEST_F(FeedbackTracerTest, BytesAndFloatsBecomeSamples)
{
    auto& bytes = Make(R"(feedback-data-type="byte" feedback-history-size="100")");
    SendBytes({0, 255, 51});
    EXPECT_EQ(bytes.GetSamplesInHistory(), 3u);
    EXPECT_FLOAT_EQ(bytes.GetHistory().front().value, 0.0f);
    EXPECT_NEAR(bytes.GetHistory().back().value, 0.2f, 1e-6f);
    const std::vector<float> expanded = Expand(bytes);
    ASSERT_EQ(expanded.size(), 3u) << "one sample per byte after the starting point";
    EXPECT_NEAR(expanded[0], 0.0f, 1e-6f);
    EXPECT_NEAR(expanded[1], 1.0f, 1e-6f);

    auto& floats = Make(R"(feedback-history-size="100")");
    std::vector<std::uint8_t> ten(10, 0);
    const float two[] = {0.25f, 0.75f};
    std::memcpy(ten.data(), two, sizeof two);
    SendBytes(ten);
    EXPECT_EQ(floats.GetSamplesInHistory(), 2u) << "ten bytes are two floats";
}

TEST_F(FeedbackTracerTest, TheCompressedHistoryStandsForTheLastSamples)
{
    auto& tracer = Make(R"(feedback-history-size="200")");
    std::vector<float> all;
    for (int block = 0; block < 6; ++block)
    {
        std::vector<float> samples;
        for (int n = 0; n < 64; ++n)
        {
            const double t = (block * 64 + n) / 64.0;
            samples.push_back(static_cast<float>(0.5 + 0.4 * std::sin(t * 1.3) * (t < 3.0 ? 1.0 : 0.5)));
        }
        all.insert(all.end(), samples.begin(), samples.end());
        SendFloats(samples);
    }
    EXPECT_EQ(tracer.GetSamplesInHistory(), 200u);
    for (std::size_t i = 1; i < tracer.GetHistory().size(); ++i)
        ASSERT_LE(tracer.GetHistory()[i].dx, FeedbackTracer::kMaxPointSpan);
    EXPECT_LT(tracer.GetHistory().size(), 200u / 2) << "a smooth curve takes few points";
    // Read back, the history is the last 200 samples (the first point starts it).
    const std::vector<float> expanded = Expand(tracer);
    ASSERT_EQ(expanded.size(), 200u);
    const std::size_t start = all.size() - expanded.size();
    for (std::size_t i = 0; i < expanded.size(); ++i)
        ASSERT_NEAR(expanded[i], all[start + i], 0.01f) << i;
}

TEST_F(FeedbackTracerTest, AFullFlatHistoryStopsAskingForRedraws)
{
    auto& tracer = Make(R"(feedback-history-size="256")");
    const std::vector<float> block(64, 0.5f);
    for (int i = 0; i < 4; ++i)
        SendFloats(block);
    EXPECT_EQ(tracer.GetSamplesInHistory(), 256u);
    const int requests = tracer.GetRedrawRequests();
    SendFloats(block);
    SendFloats(block);
    EXPECT_EQ(tracer.GetRedrawRequests(), requests) << "nothing changed on screen";
    SendFloats(std::vector<float>(64, 0.6f));
    EXPECT_EQ(tracer.GetRedrawRequests(), requests + 1);

    // An update larger than the history: the trim stops at the last point and everything is appended.
    SendFloats(std::vector<float>(400, 0.7f));
    EXPECT_EQ(tracer.GetSamplesInHistory(), 256u);
    EXPECT_FLOAT_EQ(tracer.GetHistory().front().dx, 0.0f);
    float span = 0.0f;
    for (const auto& point : tracer.GetHistory())
        span += point.dx;
    EXPECT_GE(span, 400.0f);
}

TEST_F(FeedbackTracerTest, ShowFeedbackClearsAndPolarityMapsTheValues)
{
    auto& tracer =
        Make(R"(feedback-history-size="100" line-thickness-relative-to-width="0" line-thickness="4")");
    tracer.UpdateAfterChildrenLoading();
    SendFloats({0.5f, 1.0f, 1.0f});
    std::vector<juce::Point<float>> vertices;
    tracer.BuildVertices(vertices);
    // Four points: the position before each, and the newest one that ends the last segment.
    ASSERT_EQ(vertices.size(), 5u);
    const float t = tracer.Thickness();
    EXPECT_FLOAT_EQ(vertices[0].y, t) << "unipolar: 0.5 on the bottom line";
    EXPECT_FLOAT_EQ(vertices[0].x, std::floor(97.0f * 200.0f / 100.0f)) << "three samples at the right end";
    EXPECT_FLOAT_EQ(vertices.back().x, 200.0f) << "the newest sample reaches the right edge";
    EXPECT_FLOAT_EQ(vertices.back().y, 100.0f - t) << "1.0 on the top line";
    EXPECT_FLOAT_EQ(vertices[vertices.size() - 2].y, 100.0f - t) << "the last segment runs level at 1.0";
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(tracer.GetSlot("SetBipolar", slot));
    boost::any_cast<std::function<void(int)>>(slot.mValue)(1);
    tracer.BuildVertices(vertices);
    EXPECT_FLOAT_EQ(vertices[0].y, t + 0.5f * (100.0f - 2.0f * t)) << "bipolar: 0.5 in the middle";

    ASSERT_TRUE(tracer.GetSlot("ShowFeedback", slot));
    const auto show = boost::any_cast<std::function<void(int)>>(slot.mValue);
    show(0);
    EXPECT_TRUE(tracer.GetHistory().empty());
    SendFloats({0.3f});
    EXPECT_TRUE(tracer.GetHistory().empty()) << "no samples taken while hidden";
    show(1);
    SendFloats({0.3f});
    EXPECT_EQ(tracer.GetSamplesInHistory(), 1u);
    ASSERT_TRUE(tracer.GetSlot("SetFeedbackColor", slot));
    boost::any_cast<std::function<void(const std::string&)>>(slot.mValue)("FF00FF00");
    EXPECT_EQ(tracer.GetFeedbackColour(), juce::Colour(0xFF00FF00u));
}

TEST_F(FeedbackTracerTest, ASixteenColumnGridMarksEveryFourthLine)
{
    auto& tracer = Make(R"(feedback-history-size="100" horizontal-grid="16" grid-color="FFFFFFFF")");
    const juce::Image shot = tracer.createComponentSnapshot(tracer.getLocalBounds());
    SavePng(shot, "feedback-tracer-grid.png");
    const float step = 198.0f / 16.0f;
    for (int i = 1; i < 16; ++i)
    {
        // The line's brightest column of the (anti-aliased) two it covers.
        const int x = static_cast<int>(1.0f + static_cast<float>(i) * step);
        const int alpha = std::max({shot.getPixelAt(x, 50).getAlpha(), shot.getPixelAt(x + 1, 50).getAlpha(),
                                    shot.getPixelAt(x + 2, 50).getAlpha()});
        const int bright = alpha > 150 ? 1 : 0; // a dim line stays below 0.35 x 255
        EXPECT_EQ(bright, i % 4 == 0 ? 1 : 0) << "line " << i;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
