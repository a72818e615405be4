// The oscillators heard through the whole engine: an output patched to the
// mixer's left input, notes played on the keyboard, settings sent as knob
// positions.

#include "processor/tests/modules/EngineRig.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Quenmar::Processor::Test
{
namespace
{

// Sources of oscillator 1, 2 and 3: sine, saw, triangle, square, sync stream.
constexpr int kOsc1Sine = 0, kOsc1Saw = 1, kOsc1Square = 3;
constexpr int kOsc2Sine = 5, kOsc2Square = 8;

double ExpectedPitch(int note, double rangeFactor)
{
    // Note 60 in the default range (one octave below) is 130.81 Hz.
    return 130.81 * 2.0 * rangeFactor * std::pow(2.0, (note - 60) / 12.0);
}

struct PitchCase
{
    float mRate;
    float mRangeKnob;
    double mRangeFactor;
    int mNote;
    int mSource;
};

class EnginePitch : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P(EnginePitch, FollowsTheKeyboardInEveryRange)
{
    const PitchCase c = GetParam();
    EngineRig rig(c.mRate);
    rig.Set(RANGE_OSC1, c.mRangeKnob);
    rig.ObserveLeft(c.mSource);
    rig.NoteOn(c.mNote);
    rig.RenderSeconds(2.0);
    const double expected = ExpectedPitch(c.mNote, c.mRangeFactor);
    const double measured = MeasureFrequency(rig.Left(), c.mRate, static_cast<size_t>(c.mRate * 0.1));
    // Below 65 Hz every edge's height is lowered by up to 0.3 % at random,
    // which shortens the saw and square cycles by about half that on average.
    const double tolerance = expected < 65.0 ? 0.0025 : 0.0015;
    EXPECT_NEAR(measured / expected, 1.0, tolerance)
        << "expected " << expected << " Hz, measured " << measured;
}

// Range knob: 0.2..0.4 two octaves below (0.25), 0.4..0.6 one octave below
// (0.5), 0.6..0.8 tuned (1), from 0.8 one octave above (2).
INSTANTIATE_TEST_SUITE_P(RangesAndNotes, EnginePitch,
                         ::testing::Values(PitchCase{48000.0f, 0.5f, 0.5, 60, kOsc1Saw},
                                           PitchCase{48000.0f, 0.5f, 0.5, 69, kOsc1Saw},
                                           PitchCase{48000.0f, 0.3f, 0.25, 48, kOsc1Square},
                                           PitchCase{48000.0f, 0.7f, 1.0, 72, kOsc1Sine},
                                           PitchCase{48000.0f, 0.9f, 2.0, 84, kOsc1Saw},
                                           PitchCase{44100.0f, 0.5f, 0.5, 57, kOsc1Saw},
                                           PitchCase{96000.0f, 0.9f, 2.0, 96, kOsc1Square},
                                           PitchCase{44100.0f, 0.7f, 1.0, 36, kOsc1Saw}));

TEST(EngineOscillator, LowRangeRunsBetweenPointZeroThreeAndThirtyHertz)
{
    EngineRig rig(48000.0f);
    rig.Set(RANGE_OSC1, 0.1f);       // Low range
    rig.Set(COARSE_TUNE_OSC1, 0.5f); // low-frequency table: 1 Hz
    rig.Set(AMOUNT_FM1_OSC1, 0.0f);  // no keyboard tracking
    rig.ObserveLeft(kOsc1Sine);
    rig.NoteOn(60);
    rig.RenderSeconds(4.0);
    EXPECT_NEAR(MeasureFrequency(rig.Left(), 48000.0, 4800), 1.0, 0.01);
}

TEST(EngineOscillator, HighSawAliasesFarLessThanANaiveSaw)
{
    const double rate = 48000.0;
    EngineRig rig(static_cast<float>(rate));
    rig.Set(RANGE_OSC1, 0.9f);
    rig.ObserveLeft(kOsc1Saw);
    rig.NoteOn(88); // about 4.7 kHz
    rig.RenderSeconds(1.0);
    const size_t skip = 4800;
    const double f0 = MeasureFrequency(rig.Left(), rate, skip);
    ASSERT_NEAR(f0 / ExpectedPitch(88, 2.0), 1.0, 0.002);
    const std::vector<float> naive = NaiveSaw(f0, rate, rig.Left().size(), 0.5); // what aliasing looks like
    // Harmonics 6 to 9 lie above half the rate and fold back.
    double bandLimited = 0.0, plain = 0.0;
    for (int k = 6; k <= 9; ++k)
    {
        const double alias = std::fabs(rate - k * f0);
        bandLimited += Magnitude(rig.Left(), alias, rate, skip);
        plain += Magnitude(naive, alias, rate, skip);
    }
    EXPECT_LT(bandLimited, 0.1 * plain) << "band-limited " << bandLimited << " naive " << plain;
    // The fundamental keeps the level of a unit ramp (1/pi).
    EXPECT_NEAR(Magnitude(rig.Left(), f0, rate, skip), 1.0 / kPi, 0.03);
}

class EnginePulseWidth : public ::testing::TestWithParam<std::pair<float, double>>
{
};

TEST_P(EnginePulseWidth, SquareIsHighForTheWidth)
{
    const auto [knob, width] = GetParam();
    EngineRig rig(48000.0f);
    rig.Set(WIDTH_OSC2, knob);
    rig.ObserveLeft(kOsc2Square);
    rig.NoteOn(60);
    rig.RenderSeconds(1.0);
    size_t high = 0;
    const auto& x = rig.Left();
    for (size_t i = 4800; i < x.size(); ++i)
        high += x[i] > 0.0f ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(high) / (x.size() - 4800), width, 0.01);
}

// Width table: knob 0 → 0.95, 0.2 → 0.8, 0.5 → 0.5, 0.8 → 0.3, 0.9 → 0.2.
INSTANTIATE_TEST_SUITE_P(Widths, EnginePulseWidth,
                         ::testing::Values(std::make_pair(0.0f, 0.95), std::make_pair(0.2f, 0.8),
                                           std::make_pair(0.5f, 0.5), std::make_pair(0.8f, 0.3),
                                           std::make_pair(0.9f, 0.2)));

TEST(EngineOscillator, HardSyncRestartsOscillatorOneAtOscillatorTwosCycles)
{
    // Oscillator 2 does not follow the keyboard by default: it stays at 130.81 Hz.
    const double rate = 48000.0;
    EngineRig rig(static_cast<float>(rate));
    rig.Set(SYNCHRO_OSC1, 1.0f);
    rig.ObserveLeft(kOsc1Saw);
    rig.ObserveRight(kOsc2Sine);
    rig.NoteOn(67); // oscillator 1 alone would run at 196 Hz
    rig.RenderSeconds(1.0);
    const double master = MeasureFrequency(rig.Right(), rate, 4800);
    ASSERT_NEAR(master, 130.81, 0.3);
    const std::vector<float>& slave = rig.Left();
    EXPECT_GT(Magnitude(slave, master, rate, 4800), 0.1);
    EXPECT_LT(Magnitude(slave, 196.0, rate, 4800), 0.02);
    // The slave's waveform repeats exactly at the master's period.
    const size_t period = static_cast<size_t>(std::lround(rate / master));
    double difference = 0.0, level = 0.0;
    for (size_t i = 9600; i + period < slave.size(); ++i)
    {
        // The master's cycle is not a whole number of samples: compare
        // against the linearly interpolated sample one period later.
        const double exact = rate / master;
        const double t = i + exact;
        const size_t n = static_cast<size_t>(t);
        const double f = t - n;
        if (n + 1 >= slave.size())
            break;
        const double later = slave[n] * (1.0 - f) + slave[n + 1] * f;
        difference += std::fabs(later - slave[i]);
        level += std::fabs(slave[i]);
    }
    EXPECT_LT(difference, 0.1 * level);
    (void)period;

    // Without sync oscillator 1 runs at its own pitch.
    rig.Set(SYNCHRO_OSC1, 0.0f);
    rig.Clear();
    rig.RenderSeconds(1.0);
    EXPECT_NEAR(MeasureFrequency(rig.Left(), rate, 4800), 196.0, 0.5);
}

TEST(EngineOscillator, FineAndCoarseTuneScaleThePitch)
{
    struct Case
    {
        float mFine;
        float mCoarse;
        double mRatio;
    };
    // Fine table point 10: a semitone up; coarse: T[floor(48 c)], 2^((k-24)/12).
    for (const Case c : {Case{1.0f, 0.5f, 1.0594631}, Case{0.0f, 0.5f, 0.9438743}, Case{0.5f, 0.75f, 2.0},
                         Case{0.5f, 0.25f, 0.5}, Case{0.5f, 1.0f, 4.0}})
    {
        EngineRig rig(48000.0f);
        rig.Set(FINE_TUNE_OSC1, c.mFine);
        rig.Set(COARSE_TUNE_OSC1, c.mCoarse);
        rig.ObserveLeft(kOsc1Saw);
        rig.NoteOn(60);
        rig.RenderSeconds(0.5);
        EXPECT_NEAR(MeasureFrequency(rig.Left(), 48000.0, 4800) / (130.81 * c.mRatio), 1.0, 0.002)
            << c.mFine << " " << c.mCoarse;
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
