// The oscilloscope of the feedback streams built by the node builder: its
// configuration errors, the read step shared by all streams, the column
// maths and the slots, on fake streams that check the lock protocol.

#include <memory>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "FakeFeedbackStream.h"
#include "widgets/StreamFeedbackTracer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class StreamFeedbackTracerTest : public ButtonFixture
{
protected:
    StreamFeedbackTracerTest() { mRegistry.SetParamControllerGenerator(&mStreams); }

    /// A tracer of audio streams on ids 1.. and value streams on ids 11.., width w.
    StreamFeedbackTracer& Tracer(int audio, int values, const std::string& extra = {}, int w = 10)
    {
        std::string params;
        for (int n = 0; n < audio; ++n)
            params += "<multiple_params param=\"" + std::to_string(1 + n) + "\" title=\"AudioStream" +
                      std::to_string(n) + "\"/>";
        for (int n = 0; n < values; ++n)
            params += "<multiple_params param=\"" + std::to_string(11 + n) + "\" title=\"ValStream" +
                      std::to_string(n) + "\"/>";
        StreamFeedbackTracer& tracer = Build<StreamFeedbackTracer>(
            "<streamfeedbacktracer x=\"0\" y=\"0\" w=\"" + std::to_string(w) +
            "\" h=\"100\" nb-audio-streams=\"" + std::to_string(audio) + "\" nb-val-streams=\"" +
            std::to_string(values) + "\" " + extra + ">" + params + "</streamfeedbacktracer>");
        tracer.setSize(w, 100);
        return tracer;
    }

    StreamModel mStreams;
};

TEST_F(StreamFeedbackTracerTest, ConfigurationErrorsNameTheirCause)
{
    const std::string one = R"(<multiple_params param="1" title="AudioStream0"/>)";
    const struct
    {
        std::string element;
        const char* message; // empty: accepted
    } cases[] = {
        {"<streamfeedbacktracer nb-audio-streams=\"0\"></streamfeedbacktracer>",
         ": You must specify at least one stream"},
        {"<streamfeedbacktracer nb-audio-streams=\"1\" y-relative-padding=\"0.5\">" + one +
             "</streamfeedbacktracer>",
         "StreamFeedbackTracer: y-relative-padding attribute's value must be 0 <= x < 0.5, but is 0.500000"},
        {"<streamfeedbacktracer nb-audio-streams=\"1\" y-relative-padding=\"-0.1\">" + one +
             "</streamfeedbacktracer>",
         "attribute's value must be 0 <= x < 0.5, but is -0.100000"},
        {"<streamfeedbacktracer x=\"0\" y=\"0\" w=\"10\" h=\"10\" nb-audio-streams=\"1\" "
         "y-relative-padding=\"0\">" +
             one + "</streamfeedbacktracer>",
         ""},
        {"<streamfeedbacktracer nb-val-streams=\"1\" ValStream0-value-computing-type=\"mean\">"
         "<multiple_params param=\"11\" title=\"ValStream0\"/></streamfeedbacktracer>",
         "StreamFeedbackTracer: Attribute ValStream0-value-computing-type - value 'mean' not expected."},
        {"<streamfeedbacktracer nb-audio-streams=\"1\"><multiple_params param=\"100\" "
         "title=\"AudioStream0\"/>"
         "</streamfeedbacktracer>",
         " param must be a stream data."},
        {"<streamfeedbacktracer nb-audio-streams=\"2\">" + one + "</streamfeedbacktracer>",
         ": missing parameter AudioStream1"},
        // An internal parameter's id has the top bit set: negative, yet given.
        {"<streamfeedbacktracer x=\"0\" y=\"0\" w=\"10\" h=\"10\" nb-audio-streams=\"1\">"
         "<multiple_params param=\"-2147483590\" title=\"AudioStream0\"/></streamfeedbacktracer>",
         ""},
        {"<streamfeedbacktracer nb-audio-streams=\"1\"><multiple_params param=\"1\" title=\"ValStream0\"/>"
         "</streamfeedbacktracer>",
         "unsupported parameter ValStream0"},
        {"<streamfeedbacktracer nb-audio-streams=\"1\" x-grid-lines=\"1,2+\">" + one +
             "</streamfeedbacktracer>",
         "2+"},
    };
    for (const auto& c : cases)
    {
        const std::string error = BuildError(c.element);
        if (std::string(c.message).empty())
            EXPECT_EQ(error, "") << c.element;
        else
            EXPECT_NE(error.find(c.message), std::string::npos) << c.element << "\n" << error;
    }
}

TEST_F(StreamFeedbackTracerTest, AttributesAndGridListsAreRead)
{
    StreamFeedbackTracer& tracer =
        Tracer(1, 2,
               R"(bipolar="1" nb-seconds-shown="2" x-grid-lines="0.5, 1+0.5" y-grid-lines="-1,0,1" )"
               R"(ValStream1-value-computing-type="max" ValStream0-value-computing-type="min")");
    EXPECT_TRUE(tracer.IsBipolar());
    EXPECT_EQ(tracer.GetStreamCount(), 3u);
    EXPECT_EQ(tracer.GetStreamParamIds(), (std::vector<int>{1, 11, 12}));
    EXPECT_EQ(tracer.GetXGridLines(), (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(tracer.GetYGridLines(), (std::vector<float>{-1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(tracer.GetValueComputingType(1), StreamValueComputingType::kMin);
    EXPECT_EQ(tracer.GetValueComputingType(2), StreamValueComputingType::kMax);
    EXPECT_FLOAT_EQ(tracer.GetYRelativePadding(), 0.05f);
}

TEST_F(StreamFeedbackTracerTest, EveryStreamAdvancesByTheSameWholeColumnsAndKeepsItsSurplus)
{
    // 160 samples per second over 1 s on 10 columns: 16 samples per column.
    StreamFeedbackTracer& tracer = Tracer(1, 1, R"(nb-seconds-shown="1" ValStream0-invert="1")");
    FakeStream audio(160.0f);
    FakeStream value(160.0f);
    mStreams.Bind(1, &audio);
    mStreams.Bind(11, &value);
    ASSERT_EQ(tracer.GetHistory(0).size(), 160u);
    audio.Push(100, 0.5f);
    value.Push(40, 0.25f);
    tracer.LayoutChildren();
    tracer.ComputeAllColumns();
    tracer.ReadStreams();
    EXPECT_EQ(audio.mSamples.size(), 68u);
    EXPECT_EQ(value.mSamples.size(), 8u);
    EXPECT_EQ(tracer.GetPendingColumns(), 2u);
    // The newest 32 values were appended; the inverted stream shows 1 - 0.25.
    const std::vector<float> history = tracer.GetHistory(0);
    EXPECT_EQ(history[127], 0.0f);
    EXPECT_EQ(history[128], 0.5f);
    EXPECT_EQ(tracer.GetHistory(1).back(), 0.75f);
    EXPECT_FALSE(audio.mLocked);
    EXPECT_FALSE(value.mLocked);
}

// A read asks for a frame only when the trace changes: a flat line that
// scrolls on with more of its own value looks the same, so a quiet engine
// (silence read every tick) draws nothing, nor does a tail too small to
// draw; a drift of such steps shows once it adds up. Each row is one read,
// in order.
TEST_F(StreamFeedbackTracerTest, AReadChangesTheTraceUnlessAFlatLineGetsMoreOfItsValue)
{
    // 160 samples per second over 1 s: a history of 160 values, 16 per column.
    StreamFeedbackTracer& tracer = Tracer(1, 1, R"(nb-seconds-shown="1")");
    FakeStream audio(160.0f);
    FakeStream value(160.0f);
    mStreams.Bind(1, &audio);
    mStreams.Bind(11, &value);
    tracer.LayoutChildren();
    const float invisible = tracer.InvisibleChange();
    ASSERT_GT(invisible, 0.0f);
    struct Read
    {
        const char* mWhat;
        std::size_t mCount;
        float mAudio;
        float mValue;
        bool mChanged;
    };
    const Read reads[] = {
        {"silence on the default line", 32, 0.0f, 0.0f, false},
        {"a new value on one stream", 32, 0.0f, 0.5f, true},
        {"more of it while the old line still shows", 32, 0.0f, 0.5f, true},
        {"enough of it to fill the history", 160, 0.0f, 0.5f, true},
        {"more of it on the flat line", 32, 0.0f, 0.5f, false},
        {"a stray too small to draw", 32, 0.0f, 0.5f + 0.6f * invisible, false},
        {"a second such step, which adds up to a visible one", 32, 0.0f, 0.5f + 1.2f * invisible, true},
        {"the other stream moves", 16, 0.25f, 0.5f, true},
    };
    for (const Read& read : reads)
    {
        audio.Push(read.mCount, read.mAudio);
        value.Push(read.mCount, read.mValue);
        EXPECT_EQ(tracer.ReadStreams(), read.mChanged) << read.mWhat;
    }
    // Cleared, the trace is the default line again: silence changes nothing.
    tracer.ClearDisplayBuffers();
    audio.Push(32, 0.0f);
    value.Push(32, 0.0f);
    EXPECT_FALSE(tracer.ReadStreams());
    // Zoomed in, smaller changes show.
    tracer.setTransform(juce::AffineTransform::scale(2.0f));
    EXPECT_FLOAT_EQ(tracer.InvisibleChange(), invisible / 2.0f);
}

TEST_F(StreamFeedbackTracerTest, ColumnsShowTheChosenValueAndTheEnvelopeBand)
{
    StreamFeedbackTracer& tracer = Tracer(
        1, 1,
        R"(nb-seconds-shown="1" bipolar="1" y-relative-padding="0" ValStream0-value-computing-type="max")");
    FakeStream audio(160.0f);
    FakeStream value(160.0f);
    mStreams.Bind(1, &audio);
    mStreams.Bind(11, &value);
    tracer.LayoutChildren();
    // One column of a rising ramp: "max" shows its largest sample.
    for (int i = 0; i < 16; ++i)
        value.Push(1, static_cast<float>(i) / 20.0f);
    audio.Push(16, 0.0f);
    tracer.ReadStreams();
    tracer.ComputeAllColumns();
    const auto& line = tracer.GetColumnPoints(1);
    ASSERT_EQ(line.size(), 10u);
    EXPECT_FLOAT_EQ(line[9].y, 0.75f * 100.0f / 2.0f + 50.0f);
    EXPECT_FLOAT_EQ(line[8].y, 50.0f); // the default 0 on the centre line
    // A silent audio stream still shows a band of the line thickness under the centre.
    const auto& envelope = tracer.GetColumnPoints(0);
    ASSERT_EQ(envelope.size(), 20u);
    EXPECT_FLOAT_EQ(envelope[9].y, 50.0f);
    EXPECT_FLOAT_EQ(envelope[10].y, 48.0f);
    EXPECT_EQ(tracer.GetFillVertices(0).size(), 21u);  // closed polygon
    EXPECT_TRUE(tracer.GetOutlineVertices(0).empty()); // transparent line colour: no outline
}

TEST_F(StreamFeedbackTracerTest, ScrollingShiftsTheOldColumnsAndClearingFlattensThem)
{
    StreamFeedbackTracer& tracer = Tracer(0, 1, R"(nb-seconds-shown="1" y-relative-padding="0")");
    FakeStream value(160.0f);
    mStreams.Bind(11, &value);
    tracer.LayoutChildren();
    value.Push(16, 1.0f);
    tracer.ReadStreams();
    tracer.ComputeAllColumns();
    EXPECT_EQ(tracer.GetPendingColumns(), 0u);
    EXPECT_FLOAT_EQ(tracer.GetColumnPoints(0)[9].y, 100.0f);
    // One more column: only it is computed, the previous one moved left.
    value.Push(16, 0.5f);
    tracer.ReadStreams();
    EXPECT_EQ(tracer.GetPendingColumns(), 1u);
    tracer.ComputeAllColumns();
    EXPECT_FLOAT_EQ(tracer.GetColumnPoints(0)[9].y, 50.0f);
    EXPECT_EQ(tracer.GetColumnPoints(0)[8], (juce::Point<float>(8.0f, 100.0f)));
    EXPECT_EQ(tracer.GetColumnPoints(0)[7], (juce::Point<float>(7.0f, 0.0f)));
    // Cleared: every column back to the default value.
    tracer.ClearDisplayBuffers();
    EXPECT_EQ(tracer.GetPendingColumns(), 10u);
    tracer.ComputeAllColumns();
    EXPECT_FLOAT_EQ(tracer.GetColumnPoints(0)[9].y, 0.0f);
    EXPECT_FLOAT_EQ(tracer.GetColumnPoints(0)[8].y, 0.0f);
}

TEST_F(StreamFeedbackTracerTest, ShownAgainTheTracerRestartsFromTheDefaultsAndDropsWhatTheRingsKept)
{
    StreamFeedbackTracer& tracer = Tracer(0, 1, R"(nb-seconds-shown="1" ValStream0-default="0.5")");
    FakeStream value(160.0f);
    mStreams.Bind(11, &value);
    tracer.LayoutChildren();
    value.Push(32, 1.0f);
    tracer.ReadStreams();
    ASSERT_EQ(tracer.GetHistory(0).back(), 1.0f);
    // Hidden meanwhile, the ring filled up; the notice of showing comes
    // while the tracer is not showing yet.
    value.Push(48, 1.0f);
    tracer.ComputeAllColumns();
    tracer.PropagateVisibility(true);
    EXPECT_EQ(tracer.GetPendingColumns(), 10u);
    EXPECT_EQ(tracer.GetHistory(0).back(), 0.5f);
    value.Push(16, 0.25f);
    tracer.ReadStreams();
    EXPECT_TRUE(value.mSamples.empty());
    EXPECT_EQ(tracer.GetHistory(0).back(), 0.5f) << "stale samples were shown";
    value.Push(16, 0.25f);
    tracer.ReadStreams();
    EXPECT_EQ(tracer.GetHistory(0).back(), 0.25f);
}

TEST_F(StreamFeedbackTracerTest, ShowStreamIgnoresIndicesPastTheLastStream)
{
    StreamFeedbackTracer& tracer = Tracer(1, 1);
    tracer.ShowStream(1, false);
    tracer.ShowStream(2, false);
    tracer.ShowStream(-1, false);
    EXPECT_TRUE(tracer.IsStreamShown(0));
    EXPECT_FALSE(tracer.IsStreamShown(1));
}

TEST_F(StreamFeedbackTracerTest, BindingFollowsTheStreamRateAndANullReferenceUnbinds)
{
    StreamFeedbackTracer& tracer = Tracer(1, 1, R"(nb-seconds-shown="2")");
    FakeStream first(100.0f);
    FakeStream second(50.0f);
    EXPECT_TRUE(tracer.GetHistory(0).empty());
    mStreams.Bind(1, &first);
    EXPECT_EQ(tracer.GetHistory(0).size(), 200u);
    EXPECT_EQ(tracer.GetHistory(1).size(), 200u); // all streams share the rate
    mStreams.Bind(11, &second);
    EXPECT_FLOAT_EQ(tracer.GetStreamRate(), 50.0f);
    EXPECT_EQ(tracer.GetHistory(0).size(), 100u);
    // The front end writes a null reference when the engine's streams go away:
    // the tracer must forget the stream instead of reading freed memory.
    mStreams.Bind(1, nullptr);
    EXPECT_EQ(tracer.GetBoundStream(0), nullptr);
    first.Push(50, 1.0f);
    tracer.ReadStreams();
    EXPECT_EQ(first.mSamples.size(), 50u);
    // A stream rate of 0 leaves the histories as they are.
    FakeStream idle(0.0f);
    mStreams.Bind(1, &idle);
    EXPECT_EQ(tracer.GetHistory(0).size(), 100u);
}

TEST_F(StreamFeedbackTracerTest, AHistoryShorterThanTheWidthIsReadWhole)
{
    // 5 samples shown over 10 columns: no whole column to round to.
    StreamFeedbackTracer& tracer = Tracer(0, 1, R"(nb-seconds-shown="1")");
    FakeStream value(5.0f);
    mStreams.Bind(11, &value);
    tracer.LayoutChildren();
    value.Push(3, 1.0f);
    tracer.ReadStreams();
    EXPECT_TRUE(value.mSamples.empty());
    EXPECT_EQ(tracer.GetPendingColumns(), 10u);
    tracer.ComputeStreamColumns(0);
    EXPECT_EQ(tracer.GetColumnPoints(0).size(), 10u);
}

// Without an OpenGL context the tracer paints its streams itself: the audio
// envelope filled up from the base line, the value line at its height.
TEST_F(StreamFeedbackTracerTest, WithoutOpenGLTheStreamsArePaintedInTheirPlaces)
{
    StreamFeedbackTracer& tracer =
        Tracer(1, 1,
               R"(nb-seconds-shown="1" y-relative-padding="0" AudioStream0-color="FFFF0000" )"
               R"(ValStream0-color="FF00FF00" ValStream0-line-thickness="4")",
               40);
    FakeStream audio(160.0f);
    FakeStream value(160.0f);
    mStreams.Bind(1, &audio);
    mStreams.Bind(11, &value);
    tracer.LayoutChildren();
    audio.Push(160, 0.5f);
    value.Push(160, 0.9f);
    ASSERT_TRUE(tracer.ReadStreams());
    const juce::Image image = tracer.createComponentSnapshot(tracer.getLocalBounds());
    const auto isRed = [](juce::Colour c) { return c.getRed() > 100 && c.getGreen() < 60; };
    const auto isGreen = [](juce::Colour c) { return c.getGreen() > 200 && c.getRed() < 60; };
    // y grows downwards on the component: the value 0.9 sits 10 pixels under the top.
    EXPECT_TRUE(isGreen(image.getPixelAt(20, 10))) << image.getPixelAt(20, 10).toString();
    EXPECT_TRUE(isRed(image.getPixelAt(20, 75))) << image.getPixelAt(20, 75).toString();
    EXPECT_FALSE(isRed(image.getPixelAt(20, 30))) << image.getPixelAt(20, 30).toString();
    EXPECT_FALSE(isGreen(image.getPixelAt(20, 30))) << image.getPixelAt(20, 30).toString();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
