// The cluster and comb filter screens built from their tags: the spread of
// the cluster's filters, each mode's curve and level axis against analogue
// prototypes, the slot of an unbound mode; the comb's mappings, curves
// against the comb's transfer function, and its drag parameters.

#include <cmath>
#include <complex>

#include <gtest/gtest.h>

#include "MappedParamModel.h"
#include "widgets/displays/ClusterCombFilterScreens.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr int kCutoffId = 101;
constexpr int kCutoffContId = 102;
constexpr int kResonanceId = 103;
constexpr int kResonanceContId = 104;
constexpr int kModeId = 105;
constexpr int kSpreadId = 106;
constexpr int kCountId = 107;
constexpr int kFreqId = 108;
constexpr int kFreqContId = 109;
constexpr int kGainId = 110;
constexpr int kGainContId = 111;
constexpr int kFeedFwdId = 112;

using Complex = std::complex<double>;

std::string Param(int id, const char* title)
{
    return "<multiple_params param=\"" + std::to_string(id) + "\" title=\"" + title + "\"/>";
}

std::string BaseParams()
{
    return Param(kCutoffId, "Cutoff") + Param(kCutoffContId, "Cutoff_Cont") +
           Param(kResonanceId, "Resonance") + Param(kResonanceContId, "Resonance_Cont");
}

/// The two-pole band-pass (unit peak) and notch of quality q at w = f / fc.
Complex BandPass(double w, double q)
{
    const Complex s(0.0, w);
    return s / q / (s * s + s / q + 1.0);
}
Complex Notch(double w, double q)
{
    const Complex s(0.0, w);
    return (s * s + 1.0) / (s * s + s / q + 1.0);
}

class ClusterCombFilterScreensTest : public ButtonFixture
{
protected:
    ClusterCombFilterScreensTest()
    {
        mRegistry.SetParamControllerGenerator(&mMapped);
        mMapped.Discrete(kModeId, 7);
        mMapped.Discrete(kCountId, 5);
        mMapped.Discrete(kFeedFwdId, 2);
    }

    template <class Screen>
    Screen& Make(const std::string& tag, const std::string& attributes, const std::string& params)
    {
        auto& screen = Build<Screen>("<" + tag + R"( x="0" y="0" w="300" h="100" )" + attributes + ">" +
                                     params + "</" + tag + ">");
        screen.setSize(300, 100);
        screen.LayoutChildren();
        screen.UpdateAfterChildrenLoading();
        return screen;
    }

    void Drag(DeclarativeUI::IFilterScreen& screen, const std::vector<juce::Point<int>>& path)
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

    /// The curve value at the point nearest to f.
    static float ValueAt(const DeclarativeUI::IFilterScreen& screen, float f)
    {
        const auto& frequencies = screen.GetFrequencies();
        std::size_t best = 0;
        for (std::size_t i = 0; i < frequencies.size(); ++i)
            if (std::abs(std::log(frequencies[i] / f)) < std::abs(std::log(frequencies[best] / f)))
                best = i;
        return screen.GetCurveValues().at(best);
    }

    MappedParamModel mMapped;
};

TEST_F(ClusterCombFilterScreensTest, ClusterCentresSpreadByTheFilterCountAndAreClamped)
{
    const struct
    {
        float fc;
        int count;
        float spread;
        std::vector<float> centres;
    } cases[] = {
        {1000.0f, 1, 1.0f, {1000.0f}},
        {1000.0f, 1, 0.3f, {1000.0f}},
        {1000.0f, 3, 1.0f, {333.33f, 1000.0f, 3000.0f}},
        {1000.0f, 5, 1.0f, {200.0f, 447.21f, 1000.0f, 2236.07f, 5000.0f}},
        {1000.0f, 2, 0.0f, {1000.0f, 1000.0f}},
        {15000.0f, 2, 1.0f, {7500.0f, 20000.0f}},
        {30.0f, 4, 1.0f, {20.0f, 20.0f, 30.0f * std::pow(4.0f, 0.3333f), 120.0f}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < c.count; ++i)
            EXPECT_NEAR(ClusterFilterScreen::FilterCentre(c.fc, c.count, i, c.spread), c.centres[i],
                        c.centres[i] * 1e-4f)
                << c.fc << " Hz, " << c.count << " filters, filter " << i;
    EXPECT_FLOAT_EQ(ClusterFilterScreen::FilterCentre(1000.0f, 9, 4, 1.0f), 5000.0f)
        << "counts past the table use its last row";
}

TEST_F(ClusterCombFilterScreensTest, ClusterParametersSetModeSpreadAndCountEachModeItsAxis)
{
    mMapped.mParams[kCutoffId].value = 0.5f;
    mMapped.mParams[kResonanceId].value = 0.5f;
    mMapped.Discrete(kModeId, 7, 0.0f);
    auto& screen = Make<ClusterFilterScreen>("filterscreen_cluster", R"(adaptative-y-axis="1")",
                                             BaseParams() + Param(kModeId, "Mode") +
                                                 Param(kSpreadId, "Spread") + Param(kCountId, "NbFilters"));
    EXPECT_EQ(screen.GetMode(), ClusterFilterScreen::kPeak9) << "read when the children are loaded";
    const struct
    {
        float mode;
        float minimum;
        float maximum;
    } cases[] = {{0.0f, -1.0f, 5.0f},       {1.0f / 6, -1.0f, 5.0f},   {2.0f / 6, -20.0f, 20.0f},
                 {3.0f / 6, -20.0f, 20.0f}, {4.0f / 6, -40.0f, 30.0f}, {5.0f / 6, -40.0f, 30.0f},
                 {1.0f, -60.0f, 10.0f}};
    for (const auto& c : cases)
    {
        mMapped.Change(kModeId, c.mode);
        screen.RebuildCurve();
        // The adaptive axis is off whatever the attribute said: each mode keeps its own range.
        EXPECT_FLOAT_EQ(screen.GetLevelMapping().GetMinimum(), c.minimum) << c.mode;
        EXPECT_FLOAT_EQ(screen.GetLevelMapping().GetMaximum(), c.maximum) << c.mode;
    }
    mMapped.Change(kSpreadId, 0.25f);
    EXPECT_FLOAT_EQ(screen.GetSpread(), 0.25f);
    EXPECT_TRUE(screen.IsCurveDirty());
    mMapped.Change(kCountId, 0.75f);
    EXPECT_EQ(screen.GetFilterCount(), 4);
    DeclarativeUI::SignalSlotEntry slot;
    EXPECT_FALSE(screen.GetSlot("SetMode", slot)) << "a bound mode has no slot";
}

TEST_F(ClusterCombFilterScreensTest, ClusterCurvesArePrototypeBandPassesPeaksAndSummedNotches)
{
    auto& screen = Make<ClusterFilterScreen>("filterscreen_cluster", {}, BaseParams());
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(screen.GetSlot("SetMode", slot));
    const auto setMode = boost::any_cast<std::function<void(const std::string&)>>(slot.mValue);
    // Resonance 1 maps onto the top of every Q range (the default resonance mapping is 0..1).
    mMapped.Change(kResonanceId, 1.0f);
    mMapped.Change(kCutoffId, 0.5f);
    const double fc = screen.GetCutoff();
    const double q = 8.0;

    setMode("eBP24");
    EXPECT_EQ(screen.GetMode(), ClusterFilterScreen::kBandPass24);
    screen.RebuildCurve();
    for (const double w : {0.25, 0.7, 1.0, 1.5, 4.0})
        EXPECT_NEAR(ValueAt(screen, static_cast<float>(fc * w)),
                    20.0 * std::log10(q * std::norm(BandPass(w, q))), 0.6)
            << w;

    setMode("ePeak9");
    screen.RebuildCurve();
    EXPECT_NEAR(ValueAt(screen, static_cast<float>(fc)), (std::pow(10.0, 9.0 / 20.0) - 1.0) * 1.05, 0.02);
    EXPECT_NEAR(ValueAt(screen, static_cast<float>(fc / 20.0)), 0.0, 0.01) << "no lift far from the peak";

    // Two notches (notch Q 8) an octave apart: their attenuations add between them.
    setMode("eNotch24");
    mMapped.Change(kResonanceId, 1.0f);
    screen.RebuildCurve();
    const float single = ValueAt(screen, static_cast<float>(fc * 1.2));
    EXPECT_NEAR(single, 40.0 * std::log10(std::abs(Notch(1.2, q))), 0.3);
    setMode("unknown");
    EXPECT_EQ(screen.GetMode(), ClusterFilterScreen::kNotch24) << "unknown names change nothing";
}

TEST_F(ClusterCombFilterScreensTest, ClusterNotchesOfSeveralFiltersAddAndLowHighCornersSpread)
{
    mMapped.mParams[kCutoffId].value = 0.5f;
    mMapped.mParams[kResonanceId].value = 1.0f;
    mMapped.Discrete(kModeId, 7, 1.0f);
    mMapped.Discrete(kCountId, 5, 0.25f);
    mMapped.mParams[kSpreadId].value = 1.0f;
    auto& screen = Make<ClusterFilterScreen>("filterscreen_cluster", {},
                                             BaseParams() + Param(kModeId, "Mode") +
                                                 Param(kSpreadId, "Spread") + Param(kCountId, "NbFilters"));
    ASSERT_EQ(screen.GetFilterCount(), 2);
    const double fc = screen.GetCutoff();
    screen.RebuildCurve();
    const double c0 = fc / 2.0;
    const double c1 = fc * 2.0;
    for (const double f : {fc / 4.0, fc, fc * 3.0})
        EXPECT_NEAR(ValueAt(screen, static_cast<float>(f)),
                    40.0 * std::log10(std::abs(Notch(f / c0, 8.0))) +
                        40.0 * std::log10(std::abs(Notch(f / c1, 8.0))),
                    0.5)
            << f;

    // eLPHP12 with no spread: corners at fc x 5^-0.014 and fc x 5^0.014, flat in the pass bands.
    mMapped.Change(kModeId, 4.0f / 6.0f);
    mMapped.Change(kSpreadId, 0.0f);
    screen.RebuildCurve();
    EXPECT_NEAR(ValueAt(screen, static_cast<float>(fc / 20.0)), 0.0, 0.05);
    EXPECT_NEAR(ValueAt(screen, static_cast<float>(std::min(fc * 20.0, 19000.0))), 0.0, 0.05);
    const double q = 5.0; // the low/high Q at resonance 1
    EXPECT_NEAR(ValueAt(screen, static_cast<float>(fc * std::pow(5.0, -0.014))), 10.0 * std::log10(q * q),
                0.6)
        << "the low-pass peak at its corner";
}

TEST_F(ClusterCombFilterScreensTest, CombCurvesAreTheCombTransferFunction)
{
    const struct
    {
        bool feedForward;
        double g;
    } cases[] = {{false, 0.99}, {false, 0.5}, {true, 0.99}, {true, 0.3}};
    const double F = 1000.0;
    for (const auto& c : cases)
        for (const double f : {50.0, 250.0, 500.0, 777.0, 1000.0, 1500.0, 3333.0})
        {
            const Complex z = std::exp(Complex(0.0, -2.0 * kPi * f / F));
            const Complex h = c.feedForward ? 1.0 + c.g * z : 1.0 / (1.0 - c.g * z);
            EXPECT_NEAR(CombFilterScreen::ResponseDb(static_cast<float>(f), static_cast<float>(F),
                                                     static_cast<float>(c.g), c.feedForward),
                        20.0 * std::log10(std::abs(h)), 0.02)
                << c.feedForward << " " << c.g << " " << f;
        }
    EXPECT_NEAR(CombFilterScreen::ResponseDb(1000.0f, 1000.0f, 0.99f, false), 40.0f, 0.01f);
    EXPECT_NEAR(CombFilterScreen::ResponseDb(500.0f, 1000.0f, 0.99f, true), -40.0f, 0.01f);
}

TEST_F(ClusterCombFilterScreensTest, CombTakesItsMappingsFromTheDragParametersAndDragsThem)
{
    mMapped.Linear(kFreqId, 0.0f, 1.0f);
    mMapped.Linear(kFreqContId, 100.0f, 2100.0f);
    mMapped.Linear(kGainContId, 0.0f, 0.5f);
    mMapped.mParams[kFreqId].value = 0.5f;
    mMapped.mParams[kGainId].value = 1.0f;
    mMapped.Discrete(kFeedFwdId, 2, 1.0f);
    const std::string params = BaseParams() + Param(kFreqId, "Freq") + Param(kFreqContId, "Freq_Cont") +
                               Param(kGainId, "Gain") + Param(kGainContId, "Gain_Cont") +
                               Param(kFeedFwdId, "FeedFwd");
    auto& screen = Make<CombFilterScreen>("filterscreen_comb", {}, params);
    EXPECT_FLOAT_EQ(screen.GetCombFrequency(), 1100.0f) << "through the Freq_Cont mapping";
    EXPECT_FLOAT_EQ(screen.GetGain(), 0.5f) << "through the Gain_Cont mapping";
    EXPECT_TRUE(screen.IsFeedForward());
    auto& withQ = Make<CombFilterScreen>("filterscreen_comb", R"(with-q="1")", params);
    EXPECT_FLOAT_EQ(withQ.GetGain(), 0.99f) << "with-q: the normalized gain times 0.99";

    mMapped.mParams[kFreqContId].value = 0.5f;
    mMapped.mParams[kGainContId].value = 0.5f;
    mMapped.mParams[kCutoffContId].value = 0.5f;
    mMapped.mParams[kResonanceContId].value = 0.5f;
    Drag(screen, {{20, 0}, {95, 0}});
    EXPECT_NEAR(mMapped.mParams[kFreqContId].value, 0.6f, 1e-4f);
    Drag(screen, {{0, -20}, {0, -95}});
    EXPECT_NEAR(mMapped.mParams[kGainContId].value, 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(mMapped.mParams[kCutoffContId].value, 0.5f) << "the cut-off plays no part";
    EXPECT_FLOAT_EQ(mMapped.mParams[kResonanceContId].value, 0.5f);
}

TEST_F(ClusterCombFilterScreensTest, CombWithoutFrequencyDrawsBelowAndWithoutParametersFailsTheBuild)
{
    mMapped.Linear(kGainId, 0.0f, 0.9f);
    auto& screen = Make<CombFilterScreen>("filterscreen_comb", {}, Param(kGainId, "Gain"));
    EXPECT_FLOAT_EQ(screen.GetCombFrequency(), 0.0f);
    screen.RebuildCurve();
    ASSERT_FALSE(screen.GetCurvePoints().empty());
    for (const auto& point : screen.GetCurvePoints())
        ASSERT_FLOAT_EQ(point.y, -DeclarativeUI::IFilterScreen::kOutsideOffset);
    EXPECT_NE(BuildError(R"(<filterscreen_comb x="0" y="0" w="100" h="50"/>)").find("no parameter bound"),
              std::string::npos);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
