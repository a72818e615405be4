// The state-variable and feedback two-pole filter screens built from their
// tags: the mode and type parameters, the slot of an unbound mode, and the
// response curves against the two-pole analogue prototype and known points.

#include <cmath>
#include <complex>
#include <limits>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "widgets/displays/TwoPoleFilterScreens.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();

/// |H|^2 in dB of the two-pole analogue prototype of quality q at f / fc.
double PrototypeDb(const char* type, double w, double q)
{
    const std::complex<double> s(0.0, w);
    const std::complex<double> d = s * s + s / q + 1.0;
    const std::complex<double> h = std::string(type) == "lp"   ? 1.0 / d
                                   : std::string(type) == "hp" ? s * s / d
                                                               : s / d;
    return 20.0 * std::log10(std::abs(h));
}

class TwoPoleFilterScreensTest : public ButtonFixture
{
protected:
    template <class Screen> Screen& Make(const std::string& tag, const std::string& role)
    {
        auto& screen =
            Build<Screen>("<" + tag + R"( x="0" y="0" w="200" h="100"><multiple_params param="5" )" +
                          "title=\"" + role + "\"/></" + tag + ">");
        screen.UpdateAfterChildrenLoading();
        return screen;
    }
};

TEST_F(TwoPoleFilterScreensTest, TheModeKnobSelectsBandPassThenSweepsLowPassNotchHighPass)
{
    mModel.mParams[5].value = 0.1f;
    auto& screen = Make<OvalisFilterScreen>("filterscreen_ovalis", "Mode");
    EXPECT_TRUE(screen.IsBandPass()) << "read when the children are loaded";
    const struct
    {
        float knob;
        bool bandPass;
        float morph;
    } cases[] = {{0.1f, true, 0.0f}, {0.175f, false, 0.0f}, {0.5875f, false, 0.5f}, {1.0f, false, 1.0f}};
    for (const auto& c : cases)
    {
        mModel.Change(5, c.knob);
        EXPECT_EQ(screen.IsBandPass(), c.bandPass) << c.knob;
        EXPECT_NEAR(screen.GetMorph(), c.morph, 1e-6f) << c.knob;
    }
    DeclarativeUI::SignalSlotEntry slot;
    EXPECT_FALSE(screen.GetSlot("SetMode", slot)) << "a bound mode has no slot";
}

TEST_F(TwoPoleFilterScreensTest, AnUnboundModeIsSetByTheSlot)
{
    auto& screen = Build<OvalisFilterScreen>(R"(<filterscreen_ovalis x="0" y="0" w="200" h="100"/>)");
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(screen.GetSlot("SetMode", slot));
    const auto setMode = boost::any_cast<std::function<void(const std::string&)>>(slot.mValue);
    const struct
    {
        const char* text;
        bool bandPass;
        float morph;
    } cases[] = {{"hp", false, 1.0f},
                 {"bp", true, 0.0f},
                 {"lowpass", true, 0.0f},
                 {"notch", false, 0.5f},
                 {"lp", false, 0.0f}};
    for (const auto& c : cases)
    {
        setMode(c.text);
        EXPECT_EQ(screen.IsBandPass(), c.bandPass) << c.text;
        EXPECT_EQ(screen.GetMorph(), c.morph) << c.text;
        EXPECT_TRUE(screen.IsCurveDirty()) << c.text;
    }
}

// With the damping 1/Q, the state-variable outputs are the two-pole
// prototypes' squared magnitudes (the notch of morph 0.5 lies 6 dB lower).
TEST_F(TwoPoleFilterScreensTest, TheStateVariableCurvesAreTheTwoPolePrototypes)
{
    const double q = 0.7071;
    const float resonance = static_cast<float>(1.0 - (1.0 / q - 0.036358833) / 1.9636412);
    for (const double w : {0.1, 0.5, 0.9, 1.0, 1.3, 3.0, 10.0})
    {
        const auto f = static_cast<float>(1000.0 * w);
        EXPECT_NEAR(OvalisFilterScreen::ResponseDb(f, 1000.0f, resonance, false, 0.0f),
                    PrototypeDb("lp", w, q), 0.01)
            << w;
        EXPECT_NEAR(OvalisFilterScreen::ResponseDb(f, 1000.0f, resonance, false, 1.0f),
                    PrototypeDb("hp", w, q), 0.01)
            << w;
        EXPECT_NEAR(OvalisFilterScreen::ResponseDb(f, 1000.0f, resonance, true, 0.0f),
                    PrototypeDb("bp", w, q), 0.01)
            << w;
    }
    EXPECT_NEAR(OvalisFilterScreen::ResponseDb(1000.0f, 1000.0f, 1.0f, false, 0.0f), 28.79f, 0.01f);
    EXPECT_NEAR(OvalisFilterScreen::ResponseDb(1000.0f, 1000.0f, 0.0f, false, 0.0f), -6.02f, 0.01f);
    EXPECT_EQ(OvalisFilterScreen::ResponseDb(1000.0f, 1000.0f, 0.5f, false, 0.5f), kMinusInfinity);
}

TEST_F(TwoPoleFilterScreensTest, TheFeedbackTwoPoleFollowsItsTypeAndClampsItsGain)
{
    mModel.Discrete(5, 2, 0.0f);
    auto& screen = Make<Zeta20FilterScreen>("filterscreen_zeta20", "Type");
    EXPECT_EQ(screen.GetType(), 0) << "read when the children are loaded";
    mModel.Change(5, 1.0f);
    EXPECT_EQ(screen.GetType(), 1);
    EXPECT_TRUE(screen.IsCurveDirty());
    EXPECT_LE(screen.FeedbackGain(), Zeta20FilterScreen::kMaxFeedback);
    // A cut-off below 20.001 Hz computes as 20.001 Hz.
    EXPECT_FLOAT_EQ(Zeta20FilterScreen::ResponseDb(100.0f, 5.0f, 1.0f, 1),
                    Zeta20FilterScreen::ResponseDb(100.0f, 20.001f, 1.0f, 1));
    // Type 1 is 0 dB well below the cut-off and falls above it; type 0 the reverse.
    EXPECT_NEAR(Zeta20FilterScreen::ResponseDb(10.0f, 1000.0f, 0.5f, 1), 0.0f, 0.01f);
    EXPECT_LT(Zeta20FilterScreen::ResponseDb(8000.0f, 1000.0f, 0.5f, 1), -15.0f);
    EXPECT_NEAR(Zeta20FilterScreen::ResponseDb(20000.0f, 1000.0f, 0.5f, 0), 0.0f, 0.1f);
    EXPECT_LT(Zeta20FilterScreen::ResponseDb(100.0f, 1000.0f, 0.5f, 0), -9.0f);
    // Type 1 falls by half the squared two-pole slope: about 6 dB per octave far above.
    const float octave = Zeta20FilterScreen::ResponseDb(8000.0f, 1000.0f, 0.5f, 1) -
                         Zeta20FilterScreen::ResponseDb(16000.0f, 1000.0f, 0.5f, 1);
    EXPECT_NEAR(octave, 6.0f, 0.3f);
    EXPECT_EQ(Zeta20FilterScreen::ResponseDb(1000.0f, 1000.0f, 0.5f, 2), kMinusInfinity) << "an unknown type";
    // At full feedback d = 0: the peak at the cut-off is unbounded (0 / 0 exactly there,
    // which the screen draws below itself).
    EXPECT_GT(Zeta20FilterScreen::ResponseDb(1001.0f, 1000.0f, 2.0f, 0),
              Zeta20FilterScreen::ResponseDb(1001.0f, 1000.0f, 1.0f, 0) + 20.0f);
    EXPECT_TRUE(std::isnan(Zeta20FilterScreen::ResponseDb(1000.0f, 1000.0f, 2.0f, 0)));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
