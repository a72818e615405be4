// The oscilloscopes: the common period of the sounding frequencies, the
// trigger on the mid-level crossing, the acquisition from a feedback stream
// (read under its lock, silence drawn once, the period in samples), the
// OpenGL bands, and both drawn in a window (the OpenGL one through the
// editor's OpenGL pass).

#include <chrono>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "../DeclarativeViews/ViewsTestSupport.h"
#include "../Displays/FakeFeedbackStream.h"
#include "../Displays/RepaintRecorder.h"
#include "../Displays2/Displays2TestSupport.h"
#include "widgets/scopes/Oscilloscope.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr std::int64_t kNanosPerMs = 1000000;

std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TEST(OscilloscopePeriod, TheCommonPeriodOfTheSoundingFrequencies)
{
    struct Case
    {
        const char* what;
        std::vector<float> frequencies;
        float period;
    };
    const Case cases[] = {
        {"an octave: the short period divides the long one", {100.0f, 200.0f}, 0.01f},
        {"equal frequencies count once", {100.0f, 100.0f}, 0.01f},
        {"order does not matter", {200.0f, 0.0f, 100.0f}, 0.01f},
        {"a long period is capped", {10.0f}, 0.08f},
        {"a misfit under 5 % keeps the longest period", {100.0f, 201.0f}, 0.01f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto period = Oscilloscope::CommonPeriod(c.frequencies);
        ASSERT_TRUE(period.has_value());
        EXPECT_FLOAT_EQ(*period, c.period);
    }
    EXPECT_FALSE(Oscilloscope::CommonPeriod({0.0f, -3.0f}).has_value()) << "nothing sounding";
    EXPECT_FALSE(Oscilloscope::CommonPeriod({}).has_value());
    const auto fifth = Oscilloscope::CommonPeriod({100.0f, 150.0f});
    ASSERT_TRUE(fifth.has_value());
    EXPECT_GT(*fifth, 0.01f) << "a fifth lengthens the period";
    EXPECT_LE(*fifth, 0.08f);
}

TEST(OscilloscopeTrigger, TheFirstCrossingOfTheMidLevel)
{
    struct Case
    {
        const char* what;
        std::vector<float> history;
        std::size_t searchStart;
        float trigger;
    };
    const Case cases[] = {
        {"a signal crossing zero rises through 0", {-1.0f, 1.0f, -1.0f}, 0, 0.5f},
        {"a positive signal rises through its midpoint", {0.1f, 0.9f, 0.1f, 0.9f}, 0, 0.5f},
        {"from the search start", {0.1f, 0.9f, 0.1f, 0.9f}, 1, 2.5f},
        {"a negative signal falls through its midpoint, between the samples",
         {-0.2f, -0.8f, -0.2f, -0.8f},
         0,
         0.5f},
        {"a search start past the end tries index 0", {0.1f, 0.9f, 0.1f, 0.9f}, 10, 0.5f},
        {"no crossing at all", {0.9f, 0.1f}, 0, 0.0f},
        {"near silence triggers on 0", {0.0005f, -0.0005f, 0.0005f}, 0, 1.5f},
        {"an empty history", {}, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(Oscilloscope::FindTrigger(c.history, c.searchStart), c.trigger);
    }
}

class OscilloscopeTest : public Displays2Fixture
{
protected:
    static constexpr int kStreamId = 1;
    static constexpr int kFrequenciesId = 2;
    static constexpr float kRate = 44100.0f;

    OscilloscopeTest() { mRegistry.SetParamControllerGenerator(&mStreams); }

    Oscilloscope& Scope(const std::string& tag = "oscilloscope", int frequenciesId = kFrequenciesId)
    {
        SetFrequencies({0.0f, 0.0f, 0.0f, 0.0f});
        auto& scope =
            Build<Oscilloscope>("<" + tag + R"( x="20" y="20" w="300" h="120" bg-color="0xFF101010">)" +
                                R"(<multiple_params param="1"/><multiple_params param=")" +
                                std::to_string(frequenciesId) + R"("/></)" + tag + ">");
        scope.UpdateAfterChildrenLoading();
        return scope;
    }

    void SetFrequencies(const std::vector<float>& frequencies)
    {
        auto& data = mStreams.mData[kFrequenciesId];
        data.resize(frequencies.size() * sizeof(float));
        std::memcpy(data.data(), frequencies.data(), data.size());
    }

    /// A sine of the frequency, count samples from phase 0.
    void PushSine(float frequency, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            mStream.mSamples.push_back(std::sin(juce::MathConstants<float>::twoPi * frequency *
                                                static_cast<float>(mPhase++) / kRate));
    }

    /// Whether the screen shows the wave's colour in the scope's column x, within its top rows.
    static bool ShowsWave(const juce::Image& screen, const Oscilloscope& scope, int x, int rows)
    {
        if (!screen.isValid())
            return false;
        for (int y = 0; y < rows; ++y)
            if (Pixel(screen, scope, x, y) == juce::Colour(Oscilloscope::kWaveColour))
                return true;
        return false;
    }

    /// The screen's pictures, taken until one shows the wave in the column or
    /// the wait limit has passed (then the last one): the X server maps and
    /// draws a new window when a loaded machine gets round to it.
    juce::Image ScreenShowingWave(const std::string& file, const Oscilloscope& scope, int x, int rows)
    {
        const juce::uint32 end = juce::Time::getMillisecondCounter() + kDrawWaitLimitMs;
        juce::Image screen = Screen(file, juce::Colours::black);
        while (!ShowsWave(screen, scope, x, rows) && juce::Time::getMillisecondCounter() < end)
            screen = Capture(file);
        return screen;
    }

    static constexpr juce::uint32 kDrawWaitLimitMs = 20000;

    FakeStream mStream{kRate};
    StreamModel mStreams;
    std::size_t mPhase = 0;
};

TEST_F(OscilloscopeTest, TheFrequenciesParameterMustBeData)
{
    const std::string error =
        BuildError(R"(<oscilloscope x="0" y="0" w="100" h="50">)"
                   R"(<multiple_params param="1"/><multiple_params param="150"/></oscilloscope>)");
    EXPECT_NE(error.find("[Oscilloscope] Paremeter used for frequencies data is not a data."),
              std::string::npos)
        << error;
}

TEST_F(OscilloscopeTest, TheZoomIsReadFromTheElementOnly)
{
    mRegistry.GetStyles()["zoomed"] = &Parse(R"(<style zoom="3"/>)");
    struct Case
    {
        const char* mAttributes;
        float mZoom;
    };
    // Unreadable text reads as 0, as strtof gives it; a style's zoom is not the scope's.
    for (const Case& each : {Case{R"(zoom="2.5")", 2.5f}, Case{R"(zoom="abc")", 0.0f},
                             Case{R"(predefined-style="zoomed")", 1.0f}})
    {
        SCOPED_TRACE(each.mAttributes);
        SetFrequencies({0.0f, 0.0f, 0.0f, 0.0f});
        auto& scope = Build<Oscilloscope>(std::string(R"(<oscilloscope x="0" y="0" w="100" h="50" )") +
                                          each.mAttributes + R"(><multiple_params param="1"/>)" +
                                          R"(<multiple_params param="2"/></oscilloscope>)");
        EXPECT_FLOAT_EQ(scope.GetZoom(), each.mZoom);
    }
}

TEST_F(OscilloscopeTest, APeriodOfTheStreamIsDrawnFromTheRisingCrossing)
{
    Oscilloscope& scope = Scope();
    Show(juce::Colours::black);
    EXPECT_EQ(scope.GetPeriodSamples(), 882) << "0.02 s at 44100 Hz before any frequency";
    mStreams.Bind(kStreamId, &mStream);
    ASSERT_TRUE(scope.HasStream());
    SetFrequencies({100.0f, 200.0f, 0.0f, 0.0f});
    scope.UpdateViewFromModel(kFrequenciesId);
    PushSine(100.0f, 3000);
    auto* recorder = new RepaintRecorder;
    scope.setCachedComponentImage(recorder);
    recorder->mInvalidated = 0; // installing it repaints
    scope.Tick(Now() + 50 * kNanosPerMs);
    EXPECT_FALSE(mStream.mLocked) << "the lock is given back";
    EXPECT_FLOAT_EQ(scope.GetPeriodSeconds(), 0.01f);
    EXPECT_EQ(scope.GetPeriodSamples(), 441);
    ASSERT_EQ(recorder->mInvalidated, 1) << "one picture, one repaint";
    scope.setCachedComponentImage(nullptr);
    const auto& columns = scope.GetColumns();
    ASSERT_EQ(columns.size(), 300u);
    EXPECT_NEAR(columns[0], 0.0f, 0.02f) << "starts on the rising zero crossing";
    EXPECT_NEAR(columns[75], 1.0f, 0.02f) << "the crest a quarter period later";
    EXPECT_NEAR(columns[225], -1.0f, 0.02f) << "the trough three quarters later";
    EXPECT_LE(scope.GetHistory().size(), 3000u);
}

TEST_F(OscilloscopeTest, SilenceIsDrawnOnceAndAStreamWithoutRateKeepsTheOldOne)
{
    FakeStream unrated(0.0f);
    Oscilloscope& scope = Scope();
    Show(juce::Colours::black);
    mStreams.Bind(kStreamId, &unrated);
    EXPECT_FLOAT_EQ(scope.GetSampleRate(), 44100.0f) << "rate 0: the old rate stays";
    auto* recorder = new RepaintRecorder;
    scope.setCachedComponentImage(recorder);
    recorder->mInvalidated = 0; // installing it repaints
    std::int64_t now = Now();
    for (int tick = 0; tick < 4; ++tick)
    {
        unrated.Push(2000, 0.0f);
        now += 50 * kNanosPerMs;
        scope.Tick(now);
    }
    EXPECT_EQ(recorder->mInvalidated, 1) << "a silent signal is drawn once";
    scope.setVisible(false);
    scope.setVisible(true);
    recorder->mInvalidated = 0;
    unrated.Push(2000, 0.0f);
    now += 50 * kNanosPerMs;
    scope.Tick(now);
    EXPECT_EQ(recorder->mInvalidated, 1) << "shown again: drawn once more";
    scope.setCachedComponentImage(nullptr);
}

TEST_F(OscilloscopeTest, AReadAfterALongStallStillTakesTheSamples)
{
    Oscilloscope& scope = Scope();
    Show(juce::Colours::black);
    mStreams.Bind(kStreamId, &mStream);
    PushSine(100.0f, 5000);
    scope.Tick(Now() + 3000 * kNanosPerMs);
    EXPECT_EQ(scope.GetHistory().size(), 5000u) << "three seconds held up: everything waiting is read";
    EXPECT_TRUE(mStream.mSamples.empty());
}

TEST_F(OscilloscopeTest, AReadAfterASleepAsksForNoMoreThanTheStreamHolds)
{
    constexpr std::int64_t kNanosPerSecond = 1000 * kNanosPerMs;
    Oscilloscope& scope = Scope();
    Show(juce::Colours::black);
    // A hundred seconds would ask for 4.4 million samples; a day overflows an int.
    for (const std::int64_t stall : {100 * kNanosPerSecond, 24 * 3600 * kNanosPerSecond})
    {
        SCOPED_TRACE(stall / kNanosPerSecond);
        mStream.mSamples.clear();
        mStream.mLargestRequest = 0;
        mStreams.Bind(kStreamId, &mStream); // a new binding starts an empty history
        mStream.Push(5000, 0.5f);
        scope.Tick(Now() + stall);
        EXPECT_EQ(scope.GetHistory().size(), 5000u) << "what waits is read";
        EXPECT_LE(mStream.mLargestRequest, static_cast<std::size_t>(kRate)) << "at most a second of samples";
    }
}

TEST_F(OscilloscopeTest, TheOpenGLBandsFollowTheColumns)
{
    OpenGLOscilloscope::Picture picture;
    picture.mColumns = std::vector<float>(60, 0.5f);
    picture.mHeight = 100;
    picture.mWidth = 60;
    picture.mGuiScale = 1.0f;
    const auto bands = OpenGLOscilloscope::BuildBands(picture);
    ASSERT_EQ(bands.mLine.size(), 59u) << "the start and columns 1 to W - 2";
    EXPECT_EQ(bands.mGlowAbove.size(), bands.mLine.size());
    EXPECT_EQ(bands.mEdgeBelow.size(), bands.mLine.size());
    EXPECT_FLOAT_EQ(bands.mLine[10].y, 75.0f) << "h + h x 0.5";
    EXPECT_FLOAT_EQ(bands.mGlowAbove[10].y, 80.0f);
    EXPECT_FLOAT_EQ(bands.mEdgeAbove[10].y, 75.0f + 3.4f) << "a flat line: the edge straight above";
    // Segments of 4 columns: 14 envelope points between the start and the end.
    EXPECT_EQ(bands.mEnvelopeAbove.size(), 2u + 14u);
    EXPECT_EQ(bands.mEnvelopeCentre.size(), bands.mEnvelopeBelow.size());
    EXPECT_FLOAT_EQ(bands.mEnvelopeAbove.back().x, 59.0f);

    picture.mColumns.assign(10, 0.0f);
    const auto narrow = OpenGLOscilloscope::BuildBands(picture);
    EXPECT_EQ(narrow.mEnvelopeAbove.size(), 2u) << "narrower than 15 columns: only the two ends";
}

TEST_F(OscilloscopeTest, TheWaveAndItsTextsAreDrawnInAWindow)
{
    Oscilloscope& scope = Scope();
    mStreams.Bind(kStreamId, &mStream);
    SetFrequencies({100.0f, 0.0f, 0.0f, 0.0f});
    scope.UpdateViewFromModel(kFrequenciesId);
    Show(juce::Colours::black);
    PushSine(100.0f, 4000);
    scope.Tick(Now() + 60 * kNanosPerMs);
    scope.stopTimer();
    // A quarter of the 300-pixel period: the crest's column, over the scope's 120 rows.
    const juce::Image screen = ScreenShowingWave("oscilloscope.png", scope, 75, 120);
    ASSERT_TRUE(screen.isValid());
    EXPECT_TRUE(ShowsWave(screen, scope, 75, 120)) << "the wave's colour in the crest's column";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

class OpenGLOscilloscopeViewTest : public ViewsTest
{
protected:
    JuceQuenmarLib::Testing::StreamModel mStreams;
    JuceQuenmarLib::Testing::FakeStream mStream{44100.0f};
};

TEST_F(OpenGLOscilloscopeViewTest, TheBandsAreDrawnInTheOpenGLPass)
{
    mStreams.mData[2].assign(4 * sizeof(float), 0);
    const float frequency = 100.0f;
    std::memcpy(mStreams.mData[2].data(), &frequency, sizeof frequency);
    auto owned = std::make_unique<OpenGLOscilloscope>("gl-scope", &mStreams, std::vector<int>{1, 2});
    OpenGLOscilloscope& scope = *owned;
    scope.setBounds(0, 0, kWidth, kHeight);
    std::vector<std::unique_ptr<SmartComponent>> content;
    content.push_back(std::move(owned));
    OpenEditor(std::move(content));
    scope.UpdateAfterChildrenLoading();
    scope.LayoutChildren();
    mStreams.Bind(1, &mStream);
    scope.UpdateViewFromModel(2);
    for (int i = 0; i < 8000; ++i)
        mStream.mSamples.push_back(
            std::sin(juce::MathConstants<float>::twoPi * 100.0f * static_cast<float>(i) / 44100.0f));
    scope.Tick(std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count() +
               100 * 1000000);
    scope.stopTimer();
    ASSERT_TRUE(WaitForFrames());
    const juce::Image shot = Screenshot("opengl-oscilloscope.png");
    ASSERT_TRUE(shot.isValid()) << "no screenshot";
    // The line at the crest: a quarter of the period, the top of the wave (y up in OpenGL).
    const int crestX = kWidth / 4;
    bool bright = false;
    for (int y = 0; y < kHeight / 2 && !bright; ++y)
        bright = NearColour(shot.getPixelAt(crestX, y), juce::Colour(OpenGLOscilloscope::kBandColour), 40);
    EXPECT_TRUE(bright) << "the line's colour near the crest";
    EXPECT_FALSE(
        NearColour(shot.getPixelAt(crestX, kHeight - 5), juce::Colour(OpenGLOscilloscope::kBandColour), 40))
        << "nothing at the bottom under the crest";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
