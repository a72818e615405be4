// The formant and phaser filter screens built from their tags: the vowel
// table's interpolation, the formant curve against a sum of band-pass
// prototypes, the shift and Q through the parameters' own mappings, the
// phaser's notches against a chain of first-order all-passes mixed with the
// dry signal, the order slot and the drag parameters.

#include <cmath>
#include <complex>
#include <limits>

#include <gtest/gtest.h>

#include "MappedParamModel.h"
#include "widgets/displays/FormantPhaserFilterScreens.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr int kCutoffId = 101;
constexpr int kCutoffContId = 102;
constexpr int kShiftId = 105;
constexpr int kShiftContId = 106;
constexpr int kQId = 107;
constexpr int kQContId = 108;
constexpr int kVowelId = 109;
constexpr int kOrderId = 110;

using Complex = std::complex<double>;

std::string Param(int id, const char* title)
{
    return "<multiple_params param=\"" + std::to_string(id) + "\" title=\"" + title + "\"/>";
}

class FormantPhaserFilterScreensTest : public ButtonFixture
{
protected:
    FormantPhaserFilterScreensTest() { mRegistry.SetParamControllerGenerator(&mMapped); }

    template <class Screen> Screen& Make(const std::string& tag, const std::string& params)
    {
        auto& screen =
            Build<Screen>("<" + tag + R"( x="0" y="0" w="300" h="100">)" + params + "</" + tag + ">");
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

    std::string FormantParams() const
    {
        return Param(kShiftId, "FreqShift") + Param(kShiftContId, "FreqShift_Cont") + Param(kQId, "Q") +
               Param(kQContId, "Q_Cont") + Param(kVowelId, "Vowel");
    }

    MappedParamModel mMapped;
};

TEST_F(FormantPhaserFilterScreensTest, VowelPositionsInterpolateTheTableRows)
{
    const struct
    {
        float vowel;
        float centres[4];
        float gainsDb[4];
        float bandwidths[4];
    } cases[] = {
        {0.0f, {650, 1080, 2650, 2900}, {0, -6, -7, -8}, {80, 90, 120, 130}},
        {2.5f, {345, 1335, 2700, 3025}, {0, -12.5f, -15, -16}, {40, 85, 100, 120}},
        {4.0f, {202, 1400, 2200, 3800}, {0, -12, -19, -20}, {40, 60, 100, 120}},
    };
    for (const auto& c : cases)
    {
        const auto formants = FormantFilterScreen::Formants(c.vowel, 1.0f, 3.0f);
        for (int k = 0; k < FormantFilterScreen::kFormants; ++k)
        {
            EXPECT_NEAR(formants[k].centre, c.centres[k], 1e-3f) << c.vowel << " formant " << k;
            EXPECT_NEAR(20.0f * std::log10(formants[k].gain), c.gainsDb[k], 1e-3f)
                << c.vowel << " formant " << k;
            EXPECT_NEAR(formants[k].q, 3.0f * c.centres[k] / c.bandwidths[k], 1e-3f)
                << c.vowel << " formant " << k;
        }
    }
    // A shift of 2 doubles the centres and keeps the Q values.
    const auto plain = FormantFilterScreen::Formants(1.3f, 1.0f, 2.0f);
    const auto shifted = FormantFilterScreen::Formants(1.3f, 2.0f, 2.0f);
    for (int k = 0; k < FormantFilterScreen::kFormants; ++k)
    {
        EXPECT_FLOAT_EQ(shifted[k].centre, 2.0f * plain[k].centre);
        EXPECT_FLOAT_EQ(shifted[k].q, plain[k].q);
    }
}

TEST_F(FormantPhaserFilterScreensTest, TheFormantCurveIsASumOfBandPassPrototypes)
{
    const auto formants = FormantFilterScreen::Formants(0.7f, 1.5f, 4.0f);
    for (const double f : {100.0, 500.0, 1000.0, 1600.0, 3000.0, 8000.0})
    {
        double sum = 0.0;
        for (const auto& formant : formants)
        {
            const Complex s(0.0, f / formant.centre);
            sum += formant.gain * std::abs(s / static_cast<double>(formant.q) /
                                           (s * s + s / static_cast<double>(formant.q) + 1.0));
        }
        EXPECT_NEAR(FormantFilterScreen::ResponseDb(static_cast<float>(f), formants),
                    20.0 * std::log10(sum) + 15.0, 0.01)
            << f;
    }
    // A sharp lone first formant peaks at 15 dB.
    const auto sharp = FormantFilterScreen::Formants(0.0f, 1.0f, 60.0f);
    EXPECT_NEAR(FormantFilterScreen::ResponseDb(sharp[0].centre, sharp), 15.0f, 0.05f);
}

TEST_F(FormantPhaserFilterScreensTest, FormantParametersGoThroughTheirOwnMappingsAndDrag)
{
    mMapped.Linear(kShiftId, 0.5f, 2.5f);
    mMapped.Linear(kQId, 1.0f, 11.0f);
    mMapped.mParams[kShiftId].value = 0.75f;
    mMapped.mParams[kQId].value = 0.2f;
    mMapped.mParams[kVowelId].value = 0.625f;
    auto& screen = Make<FormantFilterScreen>("filterscreen_formant", FormantParams());
    EXPECT_FLOAT_EQ(screen.GetFrequencyShift(), 2.0f);
    EXPECT_FLOAT_EQ(screen.GetQ(), 3.0f);
    EXPECT_FLOAT_EQ(screen.GetVowel(), 2.5f);
    mMapped.Change(kVowelId, 1.0f);
    EXPECT_TRUE(screen.IsCurveDirty());
    EXPECT_FLOAT_EQ(screen.GetVowel(), 4.0f);
    screen.RebuildCurve();
    // The curve peaks near the shifted first formant of the last vowel (202 Hz x 2).
    const auto& values = screen.GetCurveValues();
    const auto peak = std::max_element(values.begin(), values.end()) - values.begin();
    EXPECT_NEAR(screen.GetFrequencies()[static_cast<std::size_t>(peak)], 404.0f, 404.0f * 0.03f);

    for (const int id : {kShiftContId, kQContId, kCutoffContId})
        mMapped.mParams[id].value = 0.5f;
    Drag(screen, {{20, 0}, {95, 0}});
    EXPECT_NEAR(mMapped.mParams[kShiftContId].value, 0.6f, 1e-4f);
    Drag(screen, {{0, -20}, {0, -95}});
    EXPECT_NEAR(mMapped.mParams[kQContId].value, 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(mMapped.mParams[kCutoffContId].value, 0.5f);
}

TEST_F(FormantPhaserFilterScreensTest, PhaserNotchesAreThoseOfAllPassStagesMixedWithTheDrySignal)
{
    const double fc = 1000.0;
    for (const int stages : {2, 4, 6, 8})
        for (const double f : {30.0, 200.0, 414.0, 900.0, 1300.0, 2414.0, 9000.0})
        {
            const Complex s(0.0, f / fc);
            const Complex allPass = std::pow((1.0 - s) / (1.0 + s), stages);
            EXPECT_NEAR(PhaserFilterScreen::ResponseDb(static_cast<float>(f), static_cast<float>(fc), stages),
                        20.0 * std::log10(std::abs(1.0 + allPass)) - 6.0, 0.01)
                << stages << " stages at " << f;
        }
    EXPECT_EQ(PhaserFilterScreen::ResponseDb(1000.0f, 1000.0f, 2), -std::numeric_limits<float>::infinity());
    for (const double notch : {std::tan(kPi / 8.0), std::tan(3.0 * kPi / 8.0)})
        EXPECT_LT(PhaserFilterScreen::ResponseDb(static_cast<float>(fc * notch), 1000.0f, 4), -60.0f)
            << notch;
    EXPECT_NEAR(PhaserFilterScreen::ResponseDb(300.0f, 1000.0f, 0), 0.02f, 0.001f) << "no stages: flat";
}

TEST_F(FormantPhaserFilterScreensTest, PhaserOrderComesFromItsParameterOrTheSlotAndDragsVertically)
{
    mMapped.Discrete(kOrderId, 4, 0.0f);
    auto& screen = Make<PhaserFilterScreen>("filterscreen_phaser", Param(kCutoffId, "Cutoff") +
                                                                       Param(kCutoffContId, "Cutoff_Cont") +
                                                                       Param(kOrderId, "Order"));
    EXPECT_EQ(screen.GetStageCount(), 2);
    mMapped.Change(kOrderId, 1.0f);
    EXPECT_EQ(screen.GetStageCount(), 8);
    DeclarativeUI::SignalSlotEntry slot;
    EXPECT_FALSE(screen.GetSlot("SetOrder", slot)) << "a bound order has no slot";
    mMapped.mParams[kOrderId].value = 0.5f;
    Drag(screen, {{0, -20}, {0, -95}});
    EXPECT_NEAR(mMapped.mParams[kOrderId].value, 0.6f, 1e-4f);
    EXPECT_EQ(screen.GetStageCount(), 6) << "the drag steps through the orders";

    auto& unbound = Make<PhaserFilterScreen>("filterscreen_phaser", Param(kCutoffId, "Cutoff"));
    EXPECT_EQ(unbound.GetStageCount(), 0);
    ASSERT_TRUE(unbound.GetSlot("SetOrder", slot));
    const auto setOrder = boost::any_cast<std::function<void(int)>>(slot.mValue);
    setOrder(6);
    EXPECT_EQ(unbound.GetStageCount(), 6) << "the slot's number is the stage count itself";
    EXPECT_TRUE(unbound.IsCurveDirty());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
