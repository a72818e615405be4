// The EQ spectrum editor built from its tag: configuration errors per mode,
// the force-eq bands against analogue shelf and peak prototypes, the
// force-filter pair, the engine's curves of mode feedback and their
// no-data rule, the display and fill slots, and the control points' drags.

#include <cmath>
#include <complex>
#include <cstring>

#include <gtest/gtest.h>

#include "MappedParamModel.h"
#include "RepaintRecorder.h"
#include "widgets/displays/ColourFade.h"
#include "widgets/displays/EQSpectrum.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Complex = std::complex<double>;
constexpr int kStreamId = 1;
constexpr int kWidth = 300;
constexpr int kHeight = 100;

std::string Param(int id, const std::string& title)
{
    return "<multiple_params param=\"" + std::to_string(id) + "\" title=\"" + title + "\"/>";
}

/// |H|^2 of the analogue low shelf, high shelf and peak of gain g dB and quality q at w = f / f0.
double Power(int type, double w, double g, double q)
{
    const double a = std::pow(10.0, g / 40.0);
    const Complex s(0.0, w);
    const double r = std::sqrt(a) / q;
    const Complex h = type == 0   ? a * (s * s + r * s + a) / (a * s * s + r * s + 1.0)
                      : type == 1 ? a * (a * s * s + r * s + 1.0) / (s * s + r * s + a)
                                  : (s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0);
    return std::norm(h);
}

const char* const kEqNames[] = {"Low Shelf Frequency",  "Low Shelf Gain",  "Low Shelf Curve",
                                "Bell Frequency",       "Bell Gain",       "Bell Q",
                                "High Shelf Frequency", "High Shelf Gain", "High Shelf Curve"};

class EQSpectrumTest : public ButtonFixture
{
protected:
    EQSpectrumTest()
    {
        mRegistry.SetParamControllerGenerator(&mMapped);
        for (const int id : {101, 104, 107})
            mMapped.Linear(id, 20.0f, 20000.0f);
        for (const int id : {102, 105, 108})
        {
            mMapped.Linear(id, -15.0f, 15.0f);
            mMapped.mParams[id].value = 0.5f;
        }
        mMapped.mParams[101].value = 80.0f / 19980.0f;
        mMapped.mParams[104].value = 980.0f / 19980.0f;
        mMapped.mParams[107].value = 7980.0f / 19980.0f;
        mMapped.mParams[106].value = 0.3f;
    }

    std::string EqParams(bool editedBand = false) const
    {
        std::string text = Param(kStreamId, "Spectrum Stream 1");
        for (int i = 0; i < 9; ++i)
            text += Param(101 + i, kEqNames[i]);
        if (editedBand)
            text += Param(120, "Edited_Band");
        return text;
    }

    EQSpectrum& Make(const std::string& attributes, const std::string& params)
    {
        auto& spectrum =
            Build<EQSpectrum>(R"(<eq_spectrum x="0" y="0" w="300" h="100" window-size-samples="4096" )"
                              R"(min-frequency="20" max-frequency="20000" )" +
                              attributes + ">" + params + "</eq_spectrum>");
        spectrum.setSize(kWidth, kHeight);
        mMapped.mStreams.Bind(kStreamId, &mStream);
        spectrum.LayoutChildren();
        return spectrum;
    }

    void Press(EQSpectrum& spectrum, juce::Point<float> point,
               int buttons = juce::ModifierKeys::leftButtonModifier)
    {
        spectrum.mouseDown(Event(spectrum, point, buttons));
    }

    juce::MouseEvent Event(EQSpectrum& spectrum, juce::Point<float> point, int buttons)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = point.x;
        spec.mY = point.y;
        spec.mEventComponent = &spectrum;
        spec.mModifiers = buttons;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    /// A control point's position in component pixels (y from the top).
    static juce::Point<float> OnScreen(const EQSpectrum& spectrum, int index)
    {
        const juce::Point<float> p = spectrum.GetControlPointPosition(index);
        return {p.x, kHeight - p.y};
    }

    /// The curve value at the column whose bin edge is nearest to f.
    static float ValueAt(const EQSpectrum& spectrum, float f)
    {
        const auto& edges = spectrum.GetBinEdges();
        std::size_t best = 1;
        for (std::size_t i = 1; i < edges.size() && i < spectrum.GetCurveDb(0).size(); ++i)
            if (std::abs(std::log(edges[i] / f)) < std::abs(std::log(edges[best] / f)))
                best = i;
        return spectrum.GetCurveDb(0)[best];
    }

    MappedParamModel mMapped;
    FakeStream mStream{44100.0f};
};

TEST_F(EQSpectrumTest, ConfigurationErrorsNameTheirCause)
{
    const struct
    {
        std::string attributes;
        std::string params;
        const char* message;
    } cases[] = {
        {R"(nb-spectrum-streams="1" filter-curve-type="feedback" nb-filter-feedbacks="2")",
         Param(1, "a") + Param(2, "b") + Param(3, "c"),
         ": not enough stream/feedback parameters provided. nb-spectrum-streams = 1 . nb-filter-feedbacks = "
         "2"},
        {R"(nb-spectrum-streams="1" filter-curve-type="force-eq")",
         Param(1, "Spectrum Stream 1") + Param(101, "Bell Q"),
         ": not enough spectrum stream + force EQ parameters provided."},
        {R"(nb-spectrum-streams="1" filter-curve-type="force-filter")", Param(1, "Spectrum Stream 1"),
         ": not enough spectrum stream + force Filter parameters provided."},
        {R"(nb-spectrum-streams="1" filter-curve-type="simple-hp-lp")", Param(1, "Spectrum Stream 1"),
         ": not enough spectrum stream + Hp Lp parameters provided."},
        {R"(nb-spectrum-streams="1" filter-curve-type="simple-hp-lp")",
         Param(1, "Spectrum Stream 1") + Param(101, "Low Pass Frequency") + Param(102, "Band Pass Frequency"),
         ": unknown parameter for simple-hp-lp mode."},
        {R"(nb-spectrum-streams="1" filter-curve-type="simple-hp-lp")",
         Param(1, "Spectrum Stream x") + Param(101, "Low Pass Frequency") + Param(102, "High Pass Frequency"),
         ": unknown parameter for simple-hp-lp mode."},
        {R"(nb-spectrum-streams="1" filter-curve-type="sideways")", Param(1, "Spectrum Stream 1"),
         "Node not existing eq_spectrum"},
        {R"(filter-curve-type="force-eq")", Param(1, "Spectrum Stream 1"), "nb-spectrum-streams"},
        {R"(nb-spectrum-streams="1" filter-curve-type="simple-hp-lp" fill-between-filters="1,x")",
         Param(1, "Spectrum Stream 1") + Param(101, "Low Pass Frequency") + Param(102, "High Pass Frequency"),
         "fill-between-filters"},
    };
    for (const auto& c : cases)
    {
        const std::string error = BuildError(R"(<eq_spectrum x="0" y="0" w="100" h="50" )" + c.attributes +
                                             ">" + c.params + "</eq_spectrum>");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.message << "\n" << error;
    }
}

TEST_F(EQSpectrumTest, ForceEqBandsAreAnalogueShelvesAndPeaks)
{
    EXPECT_NEAR(EQSpectrum::BellQ(0.0), 0.1, 1e-9);
    EXPECT_NEAR(EQSpectrum::BellQ(1.0), 12.0, 1e-9);
    for (const double g : {-12.0, 6.0})
        for (const double q : {0.4, 0.707, 3.0})
            for (const double w : {0.1, 0.8, 1.0, 2.5, 10.0})
            {
                EXPECT_NEAR(EQSpectrum::LowShelfPower(w * w, g, q), Power(0, w, g, q), 1e-6) << g << q << w;
                EXPECT_NEAR(EQSpectrum::HighShelfPower(w * w, g, q), Power(1, w, g, q), 1e-6) << g << q << w;
                EXPECT_NEAR(EQSpectrum::PeakPower(w * w, g, q), Power(2, w, g, q), 1e-6) << g << q << w;
            }

    auto& spectrum = Make(R"(nb-spectrum-streams="1" filter-curve-type="force-eq")", EqParams());
    ASSERT_EQ(spectrum.GetMode(), EQSpectrumMode::kForceEq);
    ASSERT_FALSE(spectrum.GetBinEdges().empty());
    spectrum.RecomputeCurve();
    ASSERT_EQ(spectrum.GetCurveDb(0).size(), static_cast<std::size_t>(kWidth));
    for (const float value : spectrum.GetCurveDb(0))
        ASSERT_NEAR(value, 0.0f, 1e-4f) << "every gain at 0 dB: flat";

    // A low shelf of +12 dB with curve 0 at 100 Hz: +12 dB far below, 0 dB far above, no compensation.
    mMapped.Change(102, (12.0f + 15.0f) / 30.0f);
    EXPECT_TRUE(spectrum.IsRecomputePending());
    spectrum.RecomputeCurve();
    const auto& edges = spectrum.GetBinEdges();
    for (std::size_t i = 0; i < static_cast<std::size_t>(kWidth) && i < edges.size(); i += 7)
        ASSERT_NEAR(spectrum.GetCurveDb(0)[i], 10.0 * std::log10(Power(0, edges[i] / 100.0, 12.0, 0.4)), 0.01)
            << edges[i];
    EXPECT_NEAR(ValueAt(spectrum, 10000.0f), 0.0f, 0.05f);
}

TEST_F(EQSpectrumTest, PressingAPointSelectsItsBandAndDraggingSetsFrequencyAndGain)
{
    mMapped.Discrete(120, 3, 0.0f);
    auto& spectrum = Make(
        R"(nb-spectrum-streams="1" filter-curve-type="force-eq" edited-band-param="1" enable-right-click-control="1")",
        EqParams(true));
    spectrum.UpdateAfterChildrenLoading();
    EXPECT_EQ(spectrum.GetSelectedBand(), 0);
    Press(spectrum, OnScreen(spectrum, 1) + juce::Point<float>(3.0f, 2.0f));
    EXPECT_EQ(spectrum.GetActivePoint(), 1);
    EXPECT_FLOAT_EQ(mMapped.mParams[120].value, 0.5f) << "the bell is band 1 of three";
    // Drag the bell to the column of about 3 kHz and a quarter from the top.
    const auto& edges = spectrum.GetBinEdges();
    int column = 0;
    while (column + 1 < static_cast<int>(edges.size()) && edges[static_cast<std::size_t>(column)] < 3000.0f)
        ++column;
    spectrum.mouseDrag(
        Event(spectrum, {column + 3.0f, 25.0f + 2.0f}, juce::ModifierKeys::leftButtonModifier));
    EXPECT_NEAR(20.0f + 19980.0f * mMapped.mParams[104].value, edges[static_cast<std::size_t>(column)], 1.0f);
    EXPECT_NEAR(mMapped.mParams[105].value, 0.75f, 1e-4f);
    // A right drag moves the bell's Q by the vertical travel over the height.
    spectrum.mouseDrag(Event(spectrum, {column + 3.0f, 47.0f}, juce::ModifierKeys::rightButtonModifier));
    EXPECT_NEAR(mMapped.mParams[106].value, 0.5f, 1e-4f);
    spectrum.mouseUp(Event(spectrum, {column + 3.0f, 47.0f}, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(spectrum.GetActivePoint(), EQSpectrum::kNoPoint);
    // Far from every point a press hits nothing and a drag changes nothing.
    Press(spectrum, {150.0f, 99.0f});
    EXPECT_EQ(spectrum.GetActivePoint(), EQSpectrum::kNoPoint);
}

TEST_F(EQSpectrumTest, SimplePointsCannotCrossAndForceFilterDragsResonance)
{
    mMapped.Linear(101, 20.0f, 20000.0f);
    mMapped.Linear(102, 20.0f, 20000.0f);
    mMapped.mParams[101].value = 180.0f / 19980.0f;  // low pass at 200 Hz
    mMapped.mParams[102].value = 4980.0f / 19980.0f; // high pass at 5 kHz
    auto& simple = Make(R"(nb-spectrum-streams="1" filter-curve-type="simple-hp-lp")",
                        Param(kStreamId, "Spectrum Stream 1") + Param(101, "Low Pass Frequency") +
                            Param(102, "High Pass Frequency"));
    EXPECT_NEAR(OnScreen(simple, 0).y, 20.0f, 1e-3f) << "at 80 % of the height";
    Press(simple, OnScreen(simple, 0));
    ASSERT_EQ(simple.GetActivePoint(), 0);
    simple.mouseDrag(Event(simple, {299.0f, 20.0f}, juce::ModifierKeys::leftButtonModifier));
    EXPECT_NEAR(20.0f + 19980.0f * mMapped.mParams[101].value, 5000.0f, 0.5f)
        << "the low pass stops at the high pass";
    simple.mouseUp(Event(simple, {299.0f, 20.0f}, 0));
    std::vector<DeclarativeUI::IViewControlled::ParamEntry> entries;
    simple.CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 1u) << "the selected point's frequency";
    EXPECT_EQ(entries[0].paramId, 101);
    EXPECT_EQ(entries[0].valueText.rfind("5000", 0), 0u) << entries[0].valueText;
    mMapped.mParams[101].value = 180.0f / 19980.0f;
    Press(simple, OnScreen(simple, 1));
    ASSERT_EQ(simple.GetActivePoint(), 1);
    simple.mouseDrag(Event(simple, {1.0f, 20.0f}, juce::ModifierKeys::leftButtonModifier));
    EXPECT_NEAR(20.0f + 19980.0f * mMapped.mParams[102].value, 200.0f, 0.5f)
        << "the high pass stops at the low pass";

    mMapped.mParams[111].value = 0.5f;
    mMapped.Linear(110, 20.0f, 20000.0f);
    mMapped.Linear(112, 20.0f, 20000.0f);
    mMapped.mParams[110].value = 0.5f;
    mMapped.mParams[112].value = 80.0f / 19980.0f;
    auto& filter = Make(R"(nb-spectrum-streams="1" filter-curve-type="force-filter")",
                        Param(kStreamId, "Spectrum Stream 1") + Param(110, "Low Pass Frequency") +
                            Param(111, "Low Pass Resonance") + Param(112, "High Pass Frequency") +
                            Param(113, "High Pass Resonance"));
    EXPECT_NEAR(OnScreen(filter, 0).y, 25.0f, 1e-3f) << "resonance 0.5: three quarters up";
    filter.CollectParamEntries(entries);
    EXPECT_TRUE(entries.empty()) << "only simple-hp-lp offers its points";
    const float x = OnScreen(filter, 0).x;
    Press(filter, {x, 25.0f});
    filter.mouseDrag(Event(filter, {x, 10.0f}, juce::ModifierKeys::leftButtonModifier));
    EXPECT_NEAR(mMapped.mParams[111].value, 0.8f, 1e-4f);
    filter.RecomputeCurve();
    // Both filters on: the sum of a two-pole low pass and high pass.
    EXPECT_NEAR(ValueAt(filter, 1000.0f), 0.0f, 0.3f) << "between the corners";
    EXPECT_LT(ValueAt(filter, 30.0f), -3.0f);
    EXPECT_LT(ValueAt(filter, 19000.0f), -3.0f);
}

TEST_F(EQSpectrumTest, FeedbackCurvesComeFromTheEngineAndHighAveragesMeanNoData)
{
    mMapped.Linear(150, 0.0f, 1000.0f);
    auto& spectrum = Make(R"(nb-spectrum-streams="1" filter-curve-type="feedback" nb-filter-feedbacks="2" )"
                          R"(fill-between-filters="1,2" fill-between-filters-fadein="100")",
                          Param(kStreamId, "s") + Param(2, "c1") + Param(3, "c2") + Param(150, "width"));
    EXPECT_NEAR(mMapped.mParams[150].value, 0.3f, 1e-5f) << "the width in pixels, through its mapping";
    ASSERT_EQ(spectrum.GetCurveCount(), 2u);
    const auto send = [&](int id, float value)
    {
        const std::vector<float> values(kWidth, value);
        auto& data = mMapped.mStreams.mData[id];
        data.resize(values.size() * sizeof(float));
        std::memcpy(data.data(), values.data(), data.size());
        mMapped.mStreams.mViews[id]->UpdateViewFromModel(id);
    };
    send(2, -6.0f);
    send(3, 60.0f);
    EXPECT_EQ(spectrum.GetCurveDb(0).size(), static_cast<std::size_t>(kWidth));
    EXPECT_FLOAT_EQ(spectrum.GetCurveDb(0)[10], -6.0f);
    EXPECT_TRUE(spectrum.CurveHasData(0));
    EXPECT_FALSE(spectrum.CurveHasData(1)) << "an average of 60 dB is no data";
    send(3, 59.0f);
    EXPECT_TRUE(spectrum.CurveHasData(1));
    ASSERT_EQ(spectrum.GetFilledPairs().size(), 1u);
    EXPECT_EQ(spectrum.GetFilledPairs()[0], std::make_pair(std::size_t{0}, std::size_t{1}));

    spectrum.DisplayFilter(2, 0);
    EXPECT_FALSE(spectrum.IsCurveDisplayed(1));
    spectrum.DisplayFilter(2, 1);
    EXPECT_TRUE(spectrum.IsCurveDisplayed(1));
    spectrum.FillBetweenFilters("2,1", 1);
    EXPECT_EQ(spectrum.GetFilledPairs().size(), 1u) << "either order is the same pair";
    spectrum.FillBetweenFilters("1,2", 0);
    EXPECT_TRUE(spectrum.GetFilledPairs().empty());
    Press(spectrum, {10.0f, 10.0f});
    EXPECT_EQ(spectrum.GetActivePoint(), EQSpectrum::kNoPoint) << "no points in mode feedback";
}

// The filter scale's dB labels are painted in software: a new scale must
// repaint them, not only the curves of the OpenGL pass.
TEST_F(EQSpectrumTest, ANewFilterScaleRepaintsItsLabels)
{
    auto& spectrum = Make(R"(nb-spectrum-streams="1" filter-curve-type="force-eq")", EqParams());
    spectrum.setVisible(true);
    auto* recorder = new RepaintRecorder;
    spectrum.setCachedComponentImage(recorder);
    const std::pair<const char*, int> changes[] = {{"SetFilterMindB", -40}, {"SetFilterMaxdB", 30}};
    for (const auto& [slot, db] : changes)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(spectrum.GetSlot(slot, entry)) << slot;
        const int before = recorder->mInvalidated;
        boost::any_cast<std::function<void(int)>>(entry.mValue)(db);
        EXPECT_GT(recorder->mInvalidated, before) << slot;
    }
    EXPECT_EQ(spectrum.GetFilterMinDb(), -40.0f);
    EXPECT_EQ(spectrum.GetFilterMaxDb(), 30.0f);
    spectrum.setCachedComponentImage(nullptr);
}

TEST_F(EQSpectrumTest, ColourFadesReachTheirTargetInTheirStepCountAndStop)
{
    ColourFade fade;
    fade.Reset(juce::Colour(0x00FF0000u));
    fade.SetStepCount(4);
    fade.FadeTo(juce::Colour(0xFFFF0000u));
    int previous = -1;
    for (int step = 0; step <= 4; ++step)
    {
        ASSERT_TRUE(fade.IsFading()) << step;
        const int alpha = fade.Step().getAlpha();
        EXPECT_GE(alpha, previous) << step;
        previous = alpha;
    }
    EXPECT_EQ(previous, 255) << "the last step lands on the target";
    EXPECT_FALSE(fade.IsFading());
    EXPECT_EQ(fade.Step(), juce::Colour(0xFFFF0000u)) << "idle: the colour stays";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
