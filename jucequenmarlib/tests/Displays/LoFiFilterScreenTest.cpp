// The lo-fi screen built from its tag: required parameters, the Nyquist
// frequency of the reduced rate, the two filter curves placed around it,
// the highlight and its idle delay, and the rate and jitter drags.

#include <cmath>

#include <gtest/gtest.h>

#include "MappedParamModel.h"
#include "widgets/displays/LoFiFilterScreen.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kInputId = 1;
constexpr int kOutputId = 2;
constexpr int kFreqId = 101;
constexpr int kFreqContId = 102;
constexpr int kJitterId = 103;
constexpr int kPreOnId = 104;
constexpr int kPreFreqId = 105;
constexpr int kPostOnId = 106;
constexpr int kPostFreqId = 107;

using namespace std::chrono_literals;

std::string Param(int id, const char* title)
{
    return "<multiple_params param=\"" + std::to_string(id) + "\" title=\"" + title + "\"/>";
}

class LoFiFilterScreenTest : public ButtonFixture
{
protected:
    LoFiFilterScreenTest()
    {
        mRegistry.SetParamControllerGenerator(&mMapped);
        mMapped.Linear(kFreqId, 0.0f, 44100.0f);
    }

    static std::string Params(const char* skipped = "")
    {
        const struct
        {
            int id;
            const char* title;
        } all[] = {{kInputId, "audio-input"},
                   {kOutputId, "audio-output"},
                   {kFreqId, "freq"},
                   {kFreqContId, "freq-cont"},
                   {kJitterId, "jitter"},
                   {kPreOnId, "pre-filter-on"},
                   {kPreFreqId, "pre-filter-freq"},
                   {kPostOnId, "post-filter-on"},
                   {kPostFreqId, "post-filter-freq"}};
        std::string text;
        for (const auto& p : all)
            if (std::string(p.title) != skipped)
                text += Param(p.id, p.title);
        return text;
    }

    LoFiFilterScreen& Make()
    {
        auto& screen = Build<LoFiFilterScreen>(R"(<filterscreen_lofi x="0" y="0" w="300" h="100">)" +
                                               Params() + "</filterscreen_lofi>");
        screen.setSize(300, 100);
        mMapped.mStreams.Bind(kInputId, &mInput);
        mMapped.mStreams.Bind(kOutputId, &mOutput);
        screen.LayoutChildren();
        screen.UpdateAfterChildrenLoading();
        return screen;
    }

    void Drag(LoFiFilterScreen& screen, const std::vector<juce::Point<int>>& path)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = spec.mMouseDownX = 100.0f;
        spec.mY = spec.mMouseDownY = 50.0f;
        spec.mEventComponent = &screen;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        screen.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
        for (const auto& p : path)
        {
            spec.mX = 100.0f + static_cast<float>(p.x);
            spec.mY = 50.0f + static_cast<float>(p.y);
            screen.mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
        }
        screen.mouseUp(DeclarativeUI::MakeMouseEvent(spec));
    }

    MappedParamModel mMapped;
    FakeStream mInput{44100.0f};
    FakeStream mOutput{44100.0f};
};

TEST_F(LoFiFilterScreenTest, EveryStreamAndControlMustBeNamed)
{
    for (const char* name : {"audio-input", "audio-output", "freq", "freq-cont", "jitter", "pre-filter-on",
                             "pre-filter-freq", "post-filter-on", "post-filter-freq"})
        EXPECT_NE(BuildError(R"(<filterscreen_lofi x="0" y="0" w="300" h="100">)" + Params(name) +
                             "</filterscreen_lofi>")
                      .find(std::string(name) + " param not defined"),
                  std::string::npos)
            << name;
    EXPECT_EQ(
        BuildError(R"(<filterscreen_lofi x="0" y="0" w="300" h="100">)" + Params() + "</filterscreen_lofi>"),
        "");
}

TEST_F(LoFiFilterScreenTest, TheRateSetsTheNyquistBarAndTheFiltersSitAroundIt)
{
    auto& screen = Make();
    const struct
    {
        float rate;
        float nyquist;
    } rates[] = {{44100.0f, 22050.0f}, {8000.0f, 4000.0f}};
    for (const auto& r : rates)
    {
        mMapped.Change(kFreqId, r.rate / 44100.0f);
        EXPECT_NEAR(screen.GetNyquist(), r.nyquist, 0.01f) << r.rate;
    }
    const struct
    {
        float knob;
        float octaves;
    } offsets[] = {{0.5f, 0.0f}, {0.0f, -4.0f}, {1.0f, 4.0f}, {0.25f, -2.0f}};
    for (const auto& o : offsets)
    {
        mMapped.Change(kPreFreqId, o.knob);
        mMapped.Change(kPostFreqId, o.knob);
        EXPECT_FLOAT_EQ(screen.GetPreFilterOffset(), o.octaves) << o.knob;
        EXPECT_FLOAT_EQ(screen.GetPostFilterOffset(), o.octaves) << o.knob;
    }
    EXPECT_FALSE(screen.IsPreFilterOn());
    mMapped.Change(kPreOnId, 0.6f);
    mMapped.Change(kPostOnId, 1.0f);
    EXPECT_TRUE(screen.IsPreFilterOn());
    EXPECT_TRUE(screen.IsPostFilterOn());
    mMapped.Change(kPostOnId, 0.5f);
    EXPECT_FALSE(screen.IsPostFilterOn()) << "on only above one half";
}

TEST_F(LoFiFilterScreenTest, FilterCurvesAreFourthOrderLowPassesOnTheSpectrumAxis)
{
    EXPECT_NEAR(LoFiFilterScreen::FilterCurveLevel(1000.0f, 1000.0f), 0.9f * (1.0f - 1.6666667f * 0.30103f),
                1e-5f);
    EXPECT_NEAR(LoFiFilterScreen::FilterCurveLevel(10.0f, 1000.0f), 0.9f, 1e-5f);
    EXPECT_LT(LoFiFilterScreen::FilterCurveLevel(1414.0f, 1000.0f), 0.0f)
        << "-6 dB of power reaches the bottom";

    auto& screen = Make();
    mMapped.Change(kFreqId, 8000.0f / 44100.0f);
    ASSERT_FALSE(screen.GetBinEdges().empty()) << "the axis exists once a stream is bound";
    Spectrum::Points strip;
    Spectrum::Points fill;
    screen.BuildFilterCurve(strip, 0.0f, &fill);
    const auto& edges = screen.GetBinEdges();
    ASSERT_EQ(fill.size(), edges.size() + 3);
    for (std::size_t i = 0; i < edges.size(); ++i)
        ASSERT_NEAR(fill[i].y, 100.0f * LoFiFilterScreen::FilterCurveLevel(edges[i], 4000.0f), 1e-3f) << i;
    EXPECT_EQ(fill[edges.size()], juce::Point<float>(300.0f, 0.0f));
    EXPECT_EQ(fill.back(), juce::Point<float>(0.0f, fill.front().y));
    EXPECT_FALSE(strip.empty());
    // Four octaves above a high Nyquist frequency the cut-off stops at the axis' top.
    Spectrum::Points high;
    screen.BuildFilterCurve(high, 4.0f, &fill);
    EXPECT_NEAR(fill[edges.size() - 1].y,
                100.0f * LoFiFilterScreen::FilterCurveLevel(edges.back(), screen.GetMaxFrequency()), 1e-3f);
}

TEST_F(LoFiFilterScreenTest, HighlightsFallBackToIdleOnlyAfterTheDelayOfTheLastIdle)
{
    auto& screen = Make();
    const auto t0 = LoFiFilterScreen::Clock::now();
    screen.SetDisplayMode("pre-filter", t0);
    EXPECT_EQ(screen.GetDisplayMode(), LoFiFilterScreen::kPreFilterHighlighted);
    screen.SetDisplayMode("unknown", t0);
    EXPECT_EQ(screen.GetDisplayMode(), LoFiFilterScreen::kPreFilterHighlighted);
    screen.SetDisplayMode("idle", t0);
    screen.SetDisplayMode("idle", t0 + 200ms);
    screen.CheckIdle(t0 + 400ms);
    EXPECT_EQ(screen.GetDisplayMode(), LoFiFilterScreen::kPreFilterHighlighted)
        << "restarted by the second idle";
    screen.CheckIdle(t0 + 500ms);
    EXPECT_EQ(screen.GetDisplayMode(), LoFiFilterScreen::kIdle);
    screen.SetDisplayMode("post-filter", t0 + 600ms);
    screen.CheckIdle(t0 + 2000ms);
    EXPECT_EQ(screen.GetDisplayMode(), LoFiFilterScreen::kPostFilterHighlighted) << "no idle pending";

    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(screen.GetSlot("SetDisplayMode", slot));
    boost::any_cast<std::function<void(const std::string&)>>(slot.mValue)("pre-filter");
    EXPECT_EQ(screen.GetDisplayMode(), LoFiFilterScreen::kPreFilterHighlighted);
}

TEST_F(LoFiFilterScreenTest, DragsMoveTheRateAcrossAndTheJitterUpAndStartWithTheDeadZone)
{
    auto& screen = Make();
    mMapped.mParams[kFreqContId].value = 0.5f;
    mMapped.mParams[kJitterId].value = 0.5f;
    Drag(screen, {{20, 0}, {95, 0}});
    EXPECT_NEAR(mMapped.mParams[kFreqContId].value, 0.6f, 1e-4f);
    Drag(screen, {{0, -20}, {0, -95}});
    EXPECT_NEAR(mMapped.mParams[kJitterId].value, 0.6f, 1e-4f);
    Drag(screen, {{10, 0}, {14, 0}});
    EXPECT_NEAR(mMapped.mParams[kFreqContId].value, 0.6f, 1e-4f) << "inside the dead zone again";
    EXPECT_FALSE(screen.ShowsNyquistBar());
    screen.timerCallback();
    EXPECT_TRUE(screen.ShowsNyquistBar()) << "from the first tick once the axis exists";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
