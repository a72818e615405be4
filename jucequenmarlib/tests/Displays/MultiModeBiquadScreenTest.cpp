// The multi-mode biquad and steep filter screens built from their tags:
// the mode table, the mode, family, slope and width parameters, the slots,
// the curves against cascaded analogue prototypes, and the width drag.

#include <algorithm>
#include <cmath>
#include <complex>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "widgets/displays/MultiModeBiquadScreen.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr int kCutoffId = 1;
constexpr int kCutoffContId = 2;
constexpr int kResonanceId = 3;
constexpr int kResonanceContId = 4;
constexpr int kModeId = 5;
constexpr int kWidthId = 6;
constexpr int kWidthContId = 7;
constexpr int kFamilyId = 8;
constexpr int kSlopeId = 9;

using Complex = std::complex<double>;

/// One biquad of quality q at w = f / fc, by family.
Complex Biquad(int family, double w, double q)
{
    const Complex s(0.0, w);
    const Complex d = s * s + s / q + 1.0;
    switch (family)
    {
    case MultiModeBiquadScreen::kLowPass:
        return 1.0 / d;
    case MultiModeBiquadScreen::kHighPass:
        return s * s / d;
    case MultiModeBiquadScreen::kBandPass:
        return s / q / d;
    case MultiModeBiquadScreen::kNotch:
        return (s * s + 1.0) / d;
    default:
        return (s * s - s / q + 1.0) / d;
    }
}

std::string Param(int id, const char* title)
{
    return "<multiple_params param=\"" + std::to_string(id) + "\" title=\"" + title + "\"/>";
}

std::string BaseParams()
{
    return Param(kCutoffId, "Cutoff") + Param(kCutoffContId, "Cutoff_Cont") +
           Param(kResonanceId, "Resonance") + Param(kResonanceContId, "Resonance_Cont");
}

std::function<void(const std::string&)> SlotOf(DeclarativeUI::SmartComponent& screen)
{
    DeclarativeUI::SignalSlotEntry slot;
    if (!screen.GetSlot("SetMode", slot))
        return {};
    return boost::any_cast<std::function<void(const std::string&)>>(slot.mValue);
}

class MultiModeBiquadScreenTest : public ButtonFixture
{
protected:
    MultiModeBiquadScreenTest()
    {
        mModel.Discrete(kModeId, 17);
        mModel.Discrete(kFamilyId, 5);
        mModel.Discrete(kSlopeId, 3);
    }

    template <class Screen>
    Screen& Make(const std::string& tag, const std::string& attributes, const std::string& params)
    {
        auto& screen = Build<Screen>("<" + tag + R"( x="0" y="0" w="200" h="100" )" + attributes + ">" +
                                     params + "</" + tag + ">");
        screen.setSize(200, 100);
        screen.LayoutChildren();
        screen.UpdateAfterChildrenLoading();
        return screen;
    }

    void Drag(DeclarativeUI::IFilterScreen& screen, const std::vector<juce::Point<int>>& path)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = spec.mMouseDownX = kPressX;
        spec.mY = spec.mMouseDownY = kPressY;
        spec.mEventComponent = &screen;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        screen.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
        for (const auto& p : path)
        {
            spec.mX = kPressX + static_cast<float>(p.x);
            spec.mY = kPressY + static_cast<float>(p.y);
            screen.mouseDrag(DeclarativeUI::MakeMouseEvent(spec));
        }
        screen.mouseUp(DeclarativeUI::MakeMouseEvent(spec));
    }

    static constexpr float kPressX = 100.0f;
    static constexpr float kPressY = 50.0f;
};

TEST_F(MultiModeBiquadScreenTest, TheModeTableSetsFamilyAndSlopeAndUnknownNamesFailTheBuild)
{
    const struct
    {
        const char* name;
        int mode;
        int family;
        int slope;
    } cases[] = {{"eLP12", 1, 0, 0},     {"eLP36", 3, 0, 2},       {"eLP6", 0, 3, 2},
                 {"eHP24", 6, 1, 1},     {"eHP6", 4, 3, 1},        {"eBP36", 10, 2, 2},
                 {"eNotch12", 11, 3, 0}, {"eAllPass24", 15, 4, 1}, {"eAllPass36", 16, 4, 2}};
    auto& screen = Make<MultiModeBiquadScreen>("filterscreen_multimode", {}, BaseParams());
    for (const auto& c : cases)
    {
        screen.SetModeByName(c.name);
        EXPECT_EQ(screen.GetMode(), c.mode) << c.name;
        EXPECT_EQ(screen.GetFamily(), c.family) << c.name;
        EXPECT_EQ(screen.GetSlope(), c.slope) << c.name << ": the first-order modes leave the slope";
    }
    EXPECT_FALSE(screen.SetMode(16)) << "the current mode";
    EXPECT_TRUE(screen.SetMode(40));
    EXPECT_EQ(screen.GetFamily(), 3);
    EXPECT_EQ(screen.GetSlope(), 2);

    auto& fromAttribute =
        Make<MultiModeBiquadScreen>("filterscreen_multimode", R"(mode="eHP36")", BaseParams());
    EXPECT_EQ(fromAttribute.GetMode(), 7);
    EXPECT_EQ(BuildError(R"(<filterscreen_multimode x="0" y="0" w="10" h="10" mode="eLP48"/>)")
                  .rfind("Unknown filter mode eLP48(", 0),
              0u);
}

TEST_F(MultiModeBiquadScreenTest, TheTypeParameterOrOnlyTheSlotChoosesTheMode)
{
    auto& byParam =
        Make<MultiModeBiquadScreen>("filterscreen_multimode", {}, BaseParams() + Param(kModeId, "Type"));
    mModel.Change(kModeId, 9.0f / 16.0f);
    EXPECT_EQ(byParam.GetMode(), 9);
    EXPECT_TRUE(byParam.IsCurveDirty());
    SlotOf(byParam)("eLP12");
    EXPECT_EQ(byParam.GetMode(), 9) << "without slotModeOnly the slot does nothing";

    auto& bySlot = Make<MultiModeBiquadScreen>("filterscreen_multimode", R"(slotModeOnly="1")",
                                               BaseParams() + Param(kModeId, "Type"));
    const int before = bySlot.GetMode();
    mModel.Change(kModeId, 3.0f / 16.0f);
    EXPECT_EQ(bySlot.GetMode(), before) << "the Type parameter is ignored";
    SlotOf(bySlot)("eBP36");
    EXPECT_EQ(bySlot.GetMode(), 10);
    EXPECT_TRUE(bySlot.IsCurveDirty());
    SlotOf(bySlot)("eNothing");
    EXPECT_EQ(bySlot.GetMode(), 10) << "an unknown name is logged, not thrown to the slot's caller";
    const auto& messages = mSmartLog.Messages();
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                            [](const std::string& m) {
                                return m.find("SetMode: Unknown filter mode eNothing") != std::string::npos;
                            }));
}

TEST_F(MultiModeBiquadScreenTest, FamilyAndSlopeParametersRedrawOnlyWhenTheyChange)
{
    auto& screen = Make<MultiModeBiquadScreen>(
        "filterscreen_multimode", {}, BaseParams() + Param(kFamilyId, "Family") + Param(kSlopeId, "Slope"));
    mModel.Change(kFamilyId, 0.5f);
    EXPECT_EQ(screen.GetFamily(), 2);
    EXPECT_TRUE(screen.IsCurveDirty());
    mModel.Change(kSlopeId, 1.0f);
    EXPECT_EQ(screen.GetSlope(), 2);
    EXPECT_TRUE(screen.IsCurveDirty());
}

// Each level curve is the squared magnitude of one to three cascaded analogue
// biquads (the band-pass one Q times louder); the all-pass curves are the
// cascade's phase, wrapped into (-pi, pi].
TEST_F(MultiModeBiquadScreenTest, CurvesAreCascadedBiquadPrototypes)
{
    const double q = 2.5;
    for (int family = 0; family <= MultiModeBiquadScreen::kAllPass; ++family)
        for (int slope = 0; slope < 3; ++slope)
            for (const double w : {0.1, 0.5, 0.9, 1.2, 2.0, 8.0})
            {
                const auto f = static_cast<float>(1000.0 * w);
                const float value =
                    MultiModeBiquadScreen::Response(f, 1000.0f, static_cast<float>(q), 2, family, slope);
                const Complex h = std::pow(Biquad(family, w, q), slope + 1);
                SCOPED_TRACE("family " + std::to_string(family) + " slope " + std::to_string(slope) + " w " +
                             std::to_string(w));
                if (family == MultiModeBiquadScreen::kAllPass)
                {
                    const double delta = std::remainder(value - std::arg(h), 2.0 * kPi);
                    EXPECT_NEAR(delta, 0.0, 1e-4);
                    EXPECT_LE(std::abs(value), kPi + 1e-6);
                    continue;
                }
                const double expected =
                    20.0 * std::log10(std::abs(h)) +
                    (family == MultiModeBiquadScreen::kBandPass ? 10.0 * (slope + 1) * std::log10(q) : 0.0);
                EXPECT_NEAR(value, expected, 1e-3);
            }
    // First order: -3 dB at the cut-off either way.
    EXPECT_NEAR(MultiModeBiquadScreen::Response(1000.0f, 1000.0f, 1.0f, 0, 3, 0), -3.0103f, 1e-3f);
    EXPECT_NEAR(MultiModeBiquadScreen::Response(1000.0f, 1000.0f, 1.0f, 4, 3, 0), -3.0103f, 1e-3f);
    EXPECT_NEAR(MultiModeBiquadScreen::Response(100.0f, 1000.0f, 1.0f, 4, 3, 0), -20.04f, 0.01f);
}

TEST_F(MultiModeBiquadScreenTest, TheResonanceMapsOntoQOrIsTheQAndAllPassShowsPhase)
{
    auto& mapped = Make<MultiModeBiquadScreen>("filterscreen_multimode", R"(mode="eLP24")", BaseParams());
    mModel.Change(kResonanceId, 0.5f);
    const double e = std::exp(1.0);
    const double q = 0.5 + 14.5 * (std::pow(e, 2.5) - 1.0) / (std::pow(e, 5.0) - 1.0);
    EXPECT_NEAR(mapped.QualityFactor(), q, 1e-4);
    mapped.RebuildCurve();
    const auto& f = mapped.GetFrequencies();
    ASSERT_FALSE(f.empty());
    const std::size_t i = f.size() / 2;
    EXPECT_NEAR(mapped.GetCurveValues()[i],
                MultiModeBiquadScreen::Response(f[i], mapped.GetCutoff(), static_cast<float>(q), 2, 0, 1),
                1e-4);

    auto& withQ =
        Make<MultiModeBiquadScreen>("filterscreen_multimode", R"(mode="eLP24" with-q="1")", BaseParams());
    EXPECT_FLOAT_EQ(withQ.QualityFactor(), withQ.GetResonance());
    withQ.SetModeByName("eAllPass24");
    EXPECT_FLOAT_EQ(withQ.QualityFactor(), q) << "the all-pass Q is always mapped";
    withQ.RebuildCurve();
    for (const float v : withQ.GetCurveValues())
        EXPECT_LE(std::abs(v), kPi + 1e-5);
}

// ---- Steep filter --------------------------------------------------------------------------------

TEST_F(MultiModeBiquadScreenTest, TheSteepModeRemapsTheWidthAndCurvesPlaceCornersAWidthApart)
{
    mModel.Discrete(kModeId, 4);
    mModel.mParams[kWidthId].value = 0.0f;
    auto& screen = Make<SurgeonFilterScreen>(
        "filterscreen_surgeon", {},
        BaseParams() + Param(kModeId, "Mode") + Param(kWidthId, "Width") + Param(kWidthContId, "Width_Cont"));
    EXPECT_TRUE(SlotOf(screen) == nullptr) << "a bound mode has no slot";
    const struct
    {
        float mode;  // normalized
        float width; // normalized
        int index;
        float mapped;
    } cases[] = {{2.0f / 3.0f, 0.0f, 2, 5.0f},
                 {2.0f / 3.0f, 1.0f, 2, 50.0f},
                 {1.0f, 1.0f, 3, 200.0f},
                 {1.0f, 0.0f, 3, 70.0f},
                 {0.0f, 0.5f, 0, 135.0f}};
    for (const auto& c : cases)
    {
        mModel.mParams[kWidthId].value = c.width;
        mModel.Change(kModeId, c.mode);
        EXPECT_EQ(screen.GetMode(), c.index) << c.mode;
        EXPECT_FLOAT_EQ(screen.GetWidth(), c.mapped) << c.mode << " " << c.width;
    }
    // Notch of width 50: corners an octave either side; band-pass of 200: four octaves inside.
    const float fc = 1000.0f;
    EXPECT_NEAR(SurgeonFilterScreen::ResponseDb(fc, fc, SurgeonFilterScreen::kNotch, 50.0f),
                100.0 * std::log10(1.0 / 17.0), 1e-3);
    EXPECT_NEAR(SurgeonFilterScreen::ResponseDb(500.0f, fc, SurgeonFilterScreen::kNotch, 50.0f),
                100.0 * std::log10(0.5), 1e-3);
    EXPECT_NEAR(SurgeonFilterScreen::ResponseDb(fc, fc, SurgeonFilterScreen::kBandPass, 200.0f),
                100.0 * std::log10(1.0 / (1.0 + std::pow(2.0, -16.0)) / (1.0 + std::pow(2.0, -16.0))), 1e-3);
    EXPECT_NEAR(SurgeonFilterScreen::ResponseDb(fc, fc, SurgeonFilterScreen::kLowPass, 0.0f), -30.103f, 1e-3);
    EXPECT_NEAR(SurgeonFilterScreen::ResponseDb(2.0f * fc, fc, SurgeonFilterScreen::kHighPass, 0.0f),
                100.0 * std::log10(16.0 / 17.0), 1e-3);
    // The low-pass falls 24 dB per octave in power, drawn at 100 log10: 120 per octave far above.
    EXPECT_NEAR(SurgeonFilterScreen::ResponseDb(8.0f * fc, fc, 0, 0.0f) -
                    SurgeonFilterScreen::ResponseDb(16.0f * fc, fc, 0, 0.0f),
                120.4f, 0.1f);
    EXPECT_EQ(SurgeonFilterScreen::ResponseDb(fc, fc, 7, 10.0f), 0.0f);
}

TEST_F(MultiModeBiquadScreenTest, AnUnboundSteepModeTakesKnownNamesFromTheSlot)
{
    mModel.mParams[kWidthId].value = 1.0f;
    auto& screen = Make<SurgeonFilterScreen>("filterscreen_surgeon", {},
                                             BaseParams() + Param(kWidthId, "Width") +
                                                 Param(kWidthContId, "Width_Cont"));
    const auto setMode = SlotOf(screen);
    ASSERT_TRUE(setMode != nullptr);
    const struct
    {
        const char* name;
        int mode;
        float width;
    } cases[] = {{"eBP", 3, 200.0f},
                 {"eBP", 3, 200.0f},
                 {"eNotch", 2, 50.0f},
                 {"lowpass", 2, 50.0f},
                 {"eLP", 0, 200.0f}};
    for (const auto& c : cases)
    {
        setMode(c.name);
        EXPECT_EQ(screen.GetMode(), c.mode) << c.name;
        EXPECT_FLOAT_EQ(screen.GetWidth(), c.width) << c.name;
        EXPECT_TRUE(screen.IsCurveDirty()) << c.name;
    }
}

TEST_F(MultiModeBiquadScreenTest, VerticalDragsMoveTheWidthOnlyInNotchAndBandPass)
{
    mModel.Discrete(kModeId, 4);
    auto& screen = Make<SurgeonFilterScreen>(
        "filterscreen_surgeon", {},
        BaseParams() + Param(kModeId, "Mode") + Param(kWidthId, "Width") + Param(kWidthContId, "Width_Cont"));
    const struct
    {
        float mode;
        float widthCont;
        float resonanceCont;
    } cases[] = {
        {0.0f, 0.5f, 0.5f}, {1.0f / 3.0f, 0.5f, 0.5f}, {2.0f / 3.0f, 0.54f, 0.5f}, {1.0f, 0.54f, 0.5f}};
    for (const auto& c : cases)
    {
        mModel.Change(kModeId, c.mode);
        mModel.mParams[kWidthContId].value = 0.5f;
        mModel.mParams[kResonanceContId].value = 0.5f;
        mModel.mParams[kCutoffContId].value = 0.5f;
        Drag(screen, {{0, 20}, {0, -10}});
        EXPECT_NEAR(mModel.mParams[kWidthContId].value, c.widthCont, 1e-4f) << c.mode;
        EXPECT_NEAR(mModel.mParams[kResonanceContId].value, c.resonanceCont, 1e-4f) << c.mode;
        Drag(screen, {{20, 0}, {95, 0}});
        EXPECT_NEAR(mModel.mParams[kCutoffContId].value, 0.6f, 1e-4f) << c.mode;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
