// Voltage processors, electronic switch, sequencer, envelope follower and
// tracking units heard through the engine.

#include "processor/tests/modules/EngineRig.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr double kRate = 48000.0;
constexpr int kOsc2Sine = 5, kOsc3Sine = 10, kEnv2 = 17, kExternal = 24, kFollower = 25, kSwitch = 30;
constexpr int kVp12 = 31, kVp34 = 32, kTracking1 = 35, kLfoSquareShared = 42, kLfoTriangle = 43;
constexpr int kSeqGate = 48, kSeqBus1 = 52, kKeyboardPitch1 = 54;

// Oscillator 2 stays at 130.81 Hz; oscillator 3 is moved an octave up to
// 261.62 Hz. Neither follows the keyboard by default.
void TwoSines(EngineRig& rig)
{
    rig.Set(COARSE_TUNE_OSC3, 0.75f);
}

// Signed level of x at f relative to a sine reference (correlation / power).
double SignedGain(const std::vector<float>& x, const std::vector<float>& reference, size_t skip)
{
    double xy = 0.0, yy = 0.0;
    for (size_t i = skip; i < x.size(); ++i)
    {
        xy += static_cast<double>(x[i]) * reference[i];
        yy += static_cast<double>(reference[i]) * reference[i];
    }
    return xy / yy;
}

struct CrossfadeCase
{
    float mMix;
    float mInvert;
    double mGain1;
    double mGain2;
};

class VoltageProcessorCrossfade : public ::testing::TestWithParam<CrossfadeCase>
{
};

TEST_P(VoltageProcessorCrossfade, MixesItsTwoInputs)
{
    const CrossfadeCase c = GetParam();
    EngineRig rig(static_cast<float>(kRate));
    TwoSines(rig);
    rig.Patch(IN_1_VOLTAGE_PROCESSOR, kOsc2Sine);
    rig.Patch(IN_2_VOLTAGE_PROCESSOR, kOsc3Sine);
    rig.Set(MIXE_1_2_VOLTAGE_PROCESSOR, c.mMix);
    rig.Set(INV_1_2_VOLTAGE_PROCESSOR, c.mInvert);
    rig.ObserveLeft(kVp12);
    rig.ObserveRight(kOsc2Sine);
    rig.RenderSeconds(1.0);
    EXPECT_NEAR(Magnitude(rig.Left(), 130.81, kRate, 4800), c.mGain1, 0.005);
    EXPECT_NEAR(Magnitude(rig.Left(), 261.62, kRate, 4800), c.mGain2, 0.005);
    if (c.mGain1 > 0.0)
    {
        EXPECT_NEAR(SignedGain(rig.Left(), rig.Right(), 4800), c.mInvert >= 0.5f ? -c.mGain1 : c.mGain1,
                    0.01);
    }
}

// Gains: first input Map(amount, 1 − mix), second Map(amount, mix).
INSTANTIATE_TEST_SUITE_P(Mixes, VoltageProcessorCrossfade,
                         ::testing::Values(CrossfadeCase{0.0f, 0.0f, 1.0, 0.0},
                                           CrossfadeCase{1.0f, 0.0f, 0.0, 1.0},
                                           CrossfadeCase{0.5f, 0.0f, 0.2, 0.2},
                                           CrossfadeCase{0.3f, 0.0f, 0.5, 0.05},
                                           CrossfadeCase{0.0f, 1.0f, 1.0, 0.0}));

TEST(EngineVoltageProcessor, ModulationRaisesOneGainAndLowersTheOther)
{
    EngineRig rig(static_cast<float>(kRate));
    TwoSines(rig);
    rig.Set(CHOIX_TRIGG_ENVELOPPES, 1.0f); // ENV2 holds 1 while the key is down
    rig.Patch(IN_1_VOLTAGE_PROCESSOR, kOsc2Sine);
    rig.Patch(IN_2_VOLTAGE_PROCESSOR, kOsc3Sine);
    rig.Patch(IN_AM_1_VOLTAGE_PROCESSOR, kEnv2);
    rig.Set(MIXE_1_2_VOLTAGE_PROCESSOR, 0.5f);    // both gains 0.2
    rig.Set(AMOUNT_AM_1_VOLTAGE_PROCESSOR, 1.0f); // amounts +1 and −1
    rig.ObserveLeft(kVp12);
    rig.NoteOn(60);
    rig.RenderSeconds(1.0);
    // 0.2 + 1 and max(0.2 − 1, 0).
    EXPECT_NEAR(Magnitude(rig.Left(), 130.81, kRate, 4800), 1.2, 0.01);
    EXPECT_LT(Magnitude(rig.Left(), 261.62, kRate, 4800), 0.002);
    rig.NoteOff(60);
    rig.Clear();
    rig.RenderSeconds(1.0);
    EXPECT_NEAR(Magnitude(rig.Left(), 130.81, kRate, 4800), 0.2, 0.005);
    EXPECT_NEAR(Magnitude(rig.Left(), 261.62, kRate, 4800), 0.2, 0.005);
}

TEST(EngineVoltageProcessor, LinkingAddsASectionIntoTheOneBelow)
{
    EngineRig rig(static_cast<float>(kRate));
    TwoSines(rig);
    rig.Patch(IN_1_VOLTAGE_PROCESSOR, kOsc2Sine);
    rig.Set(MIXE_1_2_VOLTAGE_PROCESSOR, 0.0f); // input 1 at gain 1
    rig.Patch(IN_3_VOLTAGE_PROCESSOR, kOsc3Sine);
    rig.Set(MIXE_3_4_VOLTAGE_PROCESSOR, 0.3f); // input 3 at gain 0.5
    rig.Set(LINK_3_4_VOLTAGE_PROCESSOR, 1.0f);
    rig.ObserveLeft(kVp12);
    rig.ObserveRight(kVp34);
    rig.RenderSeconds(1.0);
    EXPECT_NEAR(Magnitude(rig.Left(), 130.81, kRate, 4800), 1.0, 0.005);
    EXPECT_NEAR(Magnitude(rig.Left(), 261.62, kRate, 4800), 0.5, 0.005);
    EXPECT_NEAR(Magnitude(rig.Right(), 261.62, kRate, 4800), 0.5, 0.005);
    EXPECT_LT(Magnitude(rig.Right(), 130.81, kRate, 4800), 0.002);
}

// Samples from the first rising edge of `square` (after `from`) until
// `x` reaches `level`.
long RiseTime(const std::vector<float>& square, const std::vector<float>& x, size_t from, float level)
{
    size_t edge = from;
    while (edge + 1 < square.size() && !(square[edge] < 0.5f && square[edge + 1] >= 0.5f))
        ++edge;
    ++edge;
    for (size_t i = edge; i < x.size(); ++i)
        if (x[i] >= level)
            return static_cast<long>(i - edge);
    return -1;
}

TEST(EngineVoltageProcessor, LagSlewsTheOutputAlsoAfterARateChange)
{
    for (const float rate : {48000.0f, 96000.0f})
    {
        EngineRig rig(48000.0f);
        rig.Set(SPEED_LFO, 0.3f); // 1 Hz square, 0 / 1
        rig.Patch(IN_1_VOLTAGE_PROCESSOR, kLfoSquareShared);
        rig.Set(MIXE_1_2_VOLTAGE_PROCESSOR, 0.0f);
        rig.Set(LAG_1_2_VOLTAGE_PROCESSOR, 0.4f); // smoothing table point 4: 20 ms
        rig.SetRate(rate);
        rig.ObserveLeft(kVp12);
        rig.ObserveRight(kLfoSquareShared);
        rig.RenderSeconds(2.5);
        // One time constant: 1 − 1/e.
        const long samples = RiseTime(rig.Right(), rig.Left(), static_cast<size_t>(rate * 0.6), 0.63212f);
        EXPECT_NEAR(samples / rate * 1000.0, 20.0, 0.1) << rate;
    }
}

TEST(EngineSwitch, SwitchesAtTheLearnedMidpointWithHysteresis)
{
    EngineRig rig(static_cast<float>(kRate));
    rig.Set(CHOIX_TRIGG_ENVELOPPES, 1.0f);
    rig.Set(SPEED_LFO, 0.3f);            // 1 Hz triangle between −1 and 1
    rig.Patch(IN_A_ELECT_SWITCH, kEnv2); // 1 while the key is held; B stays unconnected (0)
    rig.Patch(IN_CLK_ELECT_SWITCH, kLfoTriangle);
    rig.ObserveLeft(kSwitch);
    rig.ObserveRight(kLfoTriangle);
    rig.NoteOn(60);
    rig.RenderSeconds(6.0);
    const std::vector<float>& out = rig.Left();
    const std::vector<float>& clock = rig.Right();
    int rises = 0, falls = 0;
    // The switch learns the clock's extremes; after two seconds it has seen
    // both, and it switches 0.05 above and below their midpoint.
    float highest = -1.0f, lowest = 1.0f;
    for (size_t i = 1; i < out.size(); ++i)
    {
        highest = std::max(highest, clock[i]);
        lowest = std::min(lowest, clock[i]);
        if (i < static_cast<size_t>(2.0 * kRate))
            continue;
        const float middle = (highest + lowest) / 2.0f;
        if (out[i - 1] < 0.01f && out[i] >= 0.01f)
        {
            ++rises;
            EXPECT_GT(clock[i], middle + 0.05f);
            EXPECT_LE(clock[i - 1], middle + 0.05f);
        }
        if (out[i - 1] > 0.99f && out[i] <= 0.99f)
        {
            ++falls;
            EXPECT_LT(clock[i], middle - 0.05f);
            EXPECT_GE(clock[i - 1], middle - 0.05f);
        }
    }
    EXPECT_EQ(rises, 4);
    EXPECT_EQ(falls, 4);
}

TEST(EngineSwitch, WithoutAClockTheOutputIsSilent)
{
    EngineRig rig(static_cast<float>(kRate));
    rig.Patch(IN_A_ELECT_SWITCH, kOsc2Sine);
    rig.Unpatch(IN_CLK_ELECT_SWITCH); // not even the normalled sample-and-hold clock
    rig.ObserveLeft(kSwitch);
    rig.RenderSeconds(0.5);
    EXPECT_EQ(Peak(rig.Left()), 0.0);
}

TEST(EngineSequencer, StepsAndGatesFollowTheClock)
{
    EngineRig rig(static_cast<float>(kRate));
    for (int k = 0; k < 16; ++k)
        rig.Set(SET_PAS1_SEQUENCEUR + k, static_cast<float>(k) / 16.0f); // step value 2v − 1
    rig.Set(RATE_SEQUENCEUR, 0.5f);  // rate table point 5: 5 Hz, a step every 200 ms
    rig.Set(WIDTH_SEQUENCEUR, 0.5f); // sequencer width table: 0.4 of the step
    // The default switches sit at position 2 with the bus-3 function on
    // "reset": turn the function off so the steps run through.
    rig.Set(SKIP_RESET_SEQUENCEUR, 0.5f);
    rig.ObserveLeft(kSeqGate);
    rig.ObserveRight(kSeqBus1);
    rig.Set(ON_OFF_SEQUENCEUR, 1.0f); // the run switch on
    rig.RenderSeconds(4.1);
    const std::vector<float>& gate = rig.Left();
    const std::vector<float>& bus = rig.Right();
    std::vector<size_t> onsets, ends;
    for (size_t i = 1; i < gate.size(); ++i)
    {
        if (gate[i - 1] < 0.5f && gate[i] >= 0.5f)
            onsets.push_back(i);
        if (gate[i - 1] >= 0.5f && gate[i] < 0.5f)
            ends.push_back(i);
    }
    ASSERT_GE(onsets.size(), 18u);
    const double block = kEngineBlockLength / kRate;
    // The gate at the start stays on through the first period, so count
    // from the second onset.
    for (size_t n = 2; n < onsets.size(); ++n)
        EXPECT_NEAR((onsets[n] - onsets[n - 1]) / kRate, 0.2, block) << n;
    EXPECT_NEAR((onsets.back() - onsets[1]) / kRate / (onsets.size() - 2), 0.2, 1e-4);
    for (size_t n = 1; n < onsets.size() && n < ends.size(); ++n)
    {
        const size_t end = *std::upper_bound(ends.begin(), ends.end(), onsets[n]);
        EXPECT_NEAR((end - onsets[n]) / kRate, 0.08, block) << n;
    }
    // Bus 1 steps through the values one step per period.
    for (size_t n = 2; n < onsets.size(); ++n)
    {
        const float previous = bus[onsets[n - 1] + 400];
        const float current = bus[onsets[n] + 400];
        const int stepPrevious = static_cast<int>(std::lround((previous + 1.0f) * 8.0f));
        const int stepCurrent = static_cast<int>(std::lround((current + 1.0f) * 8.0f));
        EXPECT_EQ(stepCurrent, (stepPrevious + 1) % 16) << n;
        EXPECT_NEAR(current, 2.0f * stepCurrent / 16.0f - 1.0f, 1e-5f);
    }
}

// The run switch is a switch: on runs, the same value again (a host sending its parameters
// twice) keeps it running, off halts it.
TEST(EngineSequencer, TheRunSwitchRunsWhileOn)
{
    auto onsetsOver = [](EngineRig& rig, double seconds)
    {
        rig.Clear();
        rig.RenderSeconds(seconds);
        const std::vector<float>& gate = rig.Left();
        size_t onsets = 0;
        for (size_t i = 1; i < gate.size(); ++i)
            onsets += gate[i - 1] < 0.5f && gate[i] >= 0.5f ? 1 : 0;
        return onsets;
    };
    EngineRig rig(static_cast<float>(kRate));
    rig.Set(RATE_SEQUENCEUR, 0.5f); // a step every 200 ms
    rig.Set(SKIP_RESET_SEQUENCEUR, 0.5f);
    rig.ObserveLeft(kSeqGate);
    rig.Set(ON_OFF_SEQUENCEUR, 1.0f);
    rig.Set(ON_OFF_SEQUENCEUR, 1.0f);
    EXPECT_GE(onsetsOver(rig, 1.1), 4u) << "the switch sent on twice still runs";
    rig.Set(ON_OFF_SEQUENCEUR, 0.0f);
    rig.RenderSeconds(0.1);
    EXPECT_EQ(onsetsOver(rig, 1.1), 0u) << "off halts it";
}

TEST(EngineFollower, FollowsTheInputMagnitudeWithItsTimeConstant)
{
    struct Case
    {
        float mKnob; // smoothing table: .01 2 5 10 20 50 100 ...
        double mSeconds;
    };
    for (const Case c : {Case{0.4f, 0.2}, Case{0.2f, 0.05}})
    {
        EngineRig rig(static_cast<float>(kRate));
        rig.Set(AMOUNT_EXTERNAL_AUDIO, 1.0f);
        // A square of ±0.25 from 0.1 s on: its magnitude is constant.
        rig.SetInput([](size_t i) { return i < 4800 ? 0.0f : ((i / 100) % 2 == 0 ? 0.25f : -0.25f); });
        rig.Set(AMOUNT_AUDIO_ENV_FOLLOW, c.mKnob);
        rig.ObserveLeft(kFollower);
        rig.ObserveRight(kExternal);
        rig.RenderSeconds(0.1 + 10.0 * c.mSeconds);
        const double level = std::fabs(rig.Right().back());
        ASSERT_GT(level, 0.1);
        EXPECT_NEAR(rig.Left().back(), level, 1e-3 * level);
        const long reached = std::find_if(rig.Left().begin(), rig.Left().end(),
                                          [&](float v) { return v >= (1.0 - std::exp(-1.0)) * level; }) -
                             rig.Left().begin();
        EXPECT_NEAR((reached - 4800) / kRate, c.mSeconds, 2e-3) << c.mKnob;
    }
}

class TrackingRig
{
public:
    explicit TrackingRig(float rate = static_cast<float>(kRate)) : mRig(rate)
    {
        // A straight curve from 0 to 1.
        std::vector<float> curve(255);
        for (int i = 0; i < 255; ++i)
            curve[i] = static_cast<float>(i) / 254.0f;
        uint32_t size = 1020;
        mRig.Processor().SetParameterData(COURBE1_TRACKING, curve.data(), &size);
        mRig.Set(AMOUNT_1_TRACKING, 1.0f); // bipolar table: +1
        mRig.Set(SMOOTH_1_TRACKING, 0.0f); // 0.01: settles within a block
        mRig.Set(FREQ_1_TRACKING, 0.0f);   // rate exactly 0: the phase rests mid-curve
        mRig.ObserveLeft(kTracking1);
    }
    EngineRig mRig;
};

TEST(EngineTracking, MapsTheInputThroughTheCurve)
{
    TrackingRig t;
    t.mRig.RenderSeconds(0.05);
    EXPECT_NEAR(t.mRig.Left().back(), 127.0f / 254.0f, 1e-5);
    t.mRig.Patch(IN_1_TRACKING, kKeyboardPitch1); // (note − 60) / 48
    // Position = input × 127 + 127, wrapping at the ends.
    for (const auto& [note, value] : {std::pair{84, 190.5 / 254.0}, std::pair{36, 63.5 / 254.0},
                                      std::pair{60, 0.5}, std::pair{72, 158.75 / 254.0}, std::pair{108, 0.0}})
    {
        t.mRig.NoteOn(note);
        t.mRig.Clear();
        t.mRig.RenderSeconds(0.05);
        t.mRig.NoteOff(note);
        EXPECT_NEAR(t.mRig.Left().back(), value, 1e-4) << note;
    }
}

TEST(EngineTracking, RunningPhasePlaysTheCurveAtTheRateOrTempo)
{
    struct Case
    {
        float mSync;
        float mFreqKnob;
        double mFrequency;
    };
    // Rate table point 3: 1 Hz; synchronised at 120 beats per minute,
    // division 1 (knob 0.45) is 2 Hz.
    for (const Case c : {Case{0.0f, 0.3f, 1.0}, Case{1.0f, 0.45f, 2.0}})
    {
        TrackingRig t;
        t.mRig.Set(SYNCHRO_1_TRACKING, c.mSync);
        t.mRig.Set(FREQ_1_TRACKING, c.mFreqKnob);
        t.mRig.RenderSeconds(4.0);
        EXPECT_NEAR(MeasureFrequency(t.mRig.Left(), kRate, 4800) / c.mFrequency, 1.0, 0.01) << c.mSync;
        EXPECT_GT(Peak(t.mRig.Left()), 0.98);
    }
}

TEST(EngineTracking, SmoothingTimeFollowsARateChange)
{
    for (const float rate : {48000.0f, 96000.0f})
    {
        TrackingRig t;
        t.mRig.Set(SMOOTH_1_TRACKING, 0.4f); // 20: a time constant of 0.2 s
        t.mRig.Patch(IN_1_TRACKING, kKeyboardPitch1);
        t.mRig.NoteOn(60);
        t.mRig.SetRate(rate);
        t.mRig.RenderSeconds(2.0);
        t.mRig.NoteOff(60); // (a higher note alone would not take the voice: lowest note wins)
        t.mRig.NoteOn(84);  // 0.5 → 0.75
        t.mRig.Clear();
        t.mRig.RenderSeconds(1.0);
        const std::vector<float>& x = t.mRig.Left();
        const float target = 0.5f + 0.25f * static_cast<float>(1.0 - std::exp(-1.0));
        const long reached =
            std::find_if(x.begin(), x.end(), [&](float v) { return v >= target; }) - x.begin();
        EXPECT_NEAR(reached / static_cast<double>(rate), 0.2, 2e-3) << rate;
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
