// Noise, LFO, sample and hold and ring modulator heard through the engine.

#include "processor/tests/modules/EngineRig.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <complex>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr int kOsc1Sine = 0, kOsc2Sine = 5, kRingModulator = 26, kNoise = 27;
constexpr int kSampleHoldClock = 28, kSampleHoldOut = 29;
constexpr int kLfoSine = 39, kLfoRamp = 40, kLfoSquareShared = 42, kLfoTriangle = 43;
constexpr double kRate = 48000.0;

// Rising edges (crossings of 0.5) of a 0/1 signal, as sample indexes.
std::vector<size_t> RisingEdges(const std::vector<float>& x)
{
    std::vector<size_t> edges;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.5f && x[i] >= 0.5f)
            edges.push_back(i);
    return edges;
}

// Mean distance between successive edges, in seconds.
double MeanPeriod(const std::vector<size_t>& edges)
{
    if (edges.size() < 2)
        return 0.0;
    return static_cast<double>(edges.back() - edges.front()) / (edges.size() - 1) / kRate;
}

// Averaged power of x at f (Hann-windowed segments of 4096 samples).
double Power(const std::vector<float>& x, double f, size_t skip)
{
    const size_t n = 4096;
    double sum = 0.0;
    int count = 0;
    for (size_t start = skip; start + n <= x.size(); start += n / 2, ++count)
    {
        std::complex<double> c = 0.0;
        for (size_t i = 0; i < n; ++i)
        {
            const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * i / (n - 1));
            c += w * static_cast<double>(x[start + i]) * std::polar(1.0, -2.0 * kPi * f * i / kRate);
        }
        sum += std::norm(c);
    }
    return sum / count;
}

TEST(EngineNoise, WhiteNoiseIsTheLogisticSequenceOfItsVoice)
{
    EngineRig rig(static_cast<float>(kRate));
    rig.Set(CUTOFFF_NOISE, 1.0f); // colour 0: the raw sequence
    rig.Set(LEVEL_NOISE, 1.0f);   // level 1: gain 2
    rig.ObserveLeft(kNoise);
    rig.Render(4400);
    // Voice 0 starts at x = 0.1 with r = 0.9999999.
    double x = 0.1;
    const double r = 0.9999999;
    for (size_t i = 0; i < rig.Left().size(); ++i)
    {
        x = 4.0 * r * x * (1.0 - x);
        ASSERT_FLOAT_EQ(rig.Left()[i], static_cast<float>(2.0 * x - 1.0) * 2.0f) << i;
    }
}

TEST(EngineNoise, ColourIsATwoPoleLowPass)
{
    struct Case
    {
        float mKnob; // noise colour table: .99 .98 .95 .9 .85 .8 .7 .6 .5 .3 0
        double mPole;
    };
    for (const Case c : {Case{0.3f, 0.9}, Case{0.7f, 0.6}, Case{0.9f, 0.3}})
    {
        EngineRig rig(static_cast<float>(kRate));
        rig.Set(CUTOFFF_NOISE, c.mKnob);
        rig.Set(LEVEL_NOISE, 1.0f);
        rig.ObserveLeft(kNoise);
        rig.RenderSeconds(4.0);
        auto response = [&](double f)
        {
            const std::complex<double> z = std::polar(1.0, -2.0 * kPi * f / kRate);
            return std::norm((1.0 - c.mPole) * (1.0 - c.mPole) / ((1.0 - c.mPole * z) * (1.0 - c.mPole * z)));
        };
        const double measured = Power(rig.Left(), 8000.0, 0) / Power(rig.Left(), 200.0, 0);
        const double expected = response(8000.0) / response(200.0);
        EXPECT_NEAR(Db(measured) / 2.0, Db(expected) / 2.0, 1.5) << c.mPole;
    }
}

struct LfoCase
{
    float mSync;
    float mSpeedKnob;
    float mTempo;
    double mFrequency;
};

class LfoRate : public ::testing::TestWithParam<LfoCase>
{
};

TEST_P(LfoRate, SquareRunsAtTheRateOrTheTempoDivision)
{
    const LfoCase c = GetParam();
    EngineRig rig(static_cast<float>(kRate));
    rig.SetTempo(c.mTempo);
    rig.Set(SYNCHRO_LFO, c.mSync);
    rig.Set(SPEED_LFO, c.mSpeedKnob);
    rig.ObserveLeft(kLfoSquareShared);
    const double cycles = 8.0;
    rig.RenderSeconds(cycles / c.mFrequency + 0.1);
    const std::vector<size_t> edges = RisingEdges(rig.Left());
    ASSERT_GE(edges.size(), 4u);
    // The LFO moves in whole blocks.
    EXPECT_NEAR(MeanPeriod(edges), 1.0 / c.mFrequency, kEngineBlockLength / kRate);
    // High for half of every cycle.
    size_t high = 0;
    for (size_t i = edges.front(); i < edges.back(); ++i)
        high += rig.Left()[i] > 0.5f ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(high) / (edges.back() - edges.front()), 0.5, 0.01);
}

// Free: rate table point 3 of 10 is 1 Hz, point 5 is 5 Hz. Synchronised at
// 120 beats per minute: division 1 (knob 0.45) is 2 Hz, 4 (0.65) is 8 Hz,
// −8 (0) is 0.25 Hz; at 90 beats per minute division 1 is 1.5 Hz.
INSTANTIATE_TEST_SUITE_P(Rates, LfoRate,
                         ::testing::Values(LfoCase{0.0f, 0.3f, 120.0f, 1.0}, LfoCase{0.0f, 0.5f, 120.0f, 5.0},
                                           LfoCase{1.0f, 0.45f, 120.0f, 2.0},
                                           LfoCase{1.0f, 0.65f, 120.0f, 8.0},
                                           LfoCase{1.0f, 0.0f, 120.0f, 0.25},
                                           LfoCase{1.0f, 0.45f, 90.0f, 1.5}));

// Blocks before a voice's LFO level starts to grow after its note starts.
int FirstVibratoBlock(EngineRig& rig)
{
    rig.Clear();
    rig.NoteOn(60);
    rig.RenderSeconds(0.2);
    const long first = std::find_if(rig.Left().begin(), rig.Left().end(), [](float v) { return v != 0.0f; }) -
                       rig.Left().begin();
    return static_cast<int>(first / kEngineBlockLength);
}

TEST(EngineLfo, SineFadesInAfterTheVibratoDelayAlsoAfterARateChange)
{
    EngineRig rig(static_cast<float>(kRate));
    rig.Set(SPEED_LFO, 0.3f);     // 1 Hz
    rig.Set(DELAI_VIBRATO, 0.1f); // delay-time table point 1: 20 ms
    rig.ObserveLeft(kLfoSine);
    // The voice's block count must pass int(blocks per ms × 20 ms) before
    // its level grows; the level shows one block later.
    EXPECT_EQ(FirstVibratoBlock(rig), static_cast<int>(kRate * 0.001 / kEngineBlockLength * 20.0) + 2);
    rig.NoteOff(60);
    rig.SetRate(96000.0f);
    EXPECT_EQ(FirstVibratoBlock(rig), static_cast<int>(96.0 / kEngineBlockLength * 20.0) + 2);
    // Then the level approaches 1 and the sine runs at the LFO rate.
    rig.Clear();
    rig.RenderSeconds(4.0);
    EXPECT_NEAR(Peak(rig.Left()), 1.0, 1e-3);
    EXPECT_NEAR(MeasureFrequency(rig.Left(), 96000.0), 1.0, 0.01);
}

TEST(EngineLfo, RampFallsTwicePerCycleAndTheTriangleSpansPlusMinusOne)
{
    EngineRig rig(static_cast<float>(kRate));
    rig.Set(SPEED_LFO, 0.3f);     // 1 Hz
    rig.Set(DELAI_VIBRATO, 0.0f); // 1 ms: the voice level is 1 almost at once
    rig.ObserveLeft(kLfoRamp);
    rig.ObserveRight(kLfoTriangle);
    rig.RenderSeconds(4.1);
    const std::vector<float>& ramp = rig.Left();
    const std::vector<float>& triangle = rig.Right();
    const size_t settled = static_cast<size_t>(0.1 * kRate);
    // Duty 0.5: the ramp falls from +1 to −1 in half a cycle and restarts at
    // +1 at every change of the square, twice a second.
    int restarts = 0;
    for (size_t i = settled; i < ramp.size(); ++i)
        if (ramp[i] > ramp[i - 1] + 1.0f)
            ++restarts;
    EXPECT_NEAR(restarts, 8, 1);
    EXPECT_NEAR(Peak(ramp, settled), 1.0, 0.01);
    EXPECT_NEAR(MeasureFrequency(triangle, kRate, settled), 1.0, 0.01);
    EXPECT_NEAR(*std::max_element(triangle.begin() + settled, triangle.end()), 1.0f, 0.01f);
    EXPECT_NEAR(*std::min_element(triangle.begin() + settled, triangle.end()), -1.0f, 0.01f);
}

struct SampleHoldCase
{
    float mSync;
    float mRateKnob;
    double mClockFrequency;
};

class SampleHoldRate : public ::testing::TestWithParam<SampleHoldCase>
{
};

TEST_P(SampleHoldRate, ClockAndNewValuesFollowTheRate)
{
    const SampleHoldCase c = GetParam();
    EngineRig rig(static_cast<float>(kRate));
    rig.Set(SYNCHRO_SAMPLE_HOLD, c.mSync);
    rig.Set(RATE_SAMPLE_HOLD, c.mRateKnob);
    rig.Set(LEVEL_SAMPLE_HOLD, 1.0f); // connects the noise, level 1
    rig.Set(LEVEL_NOISE, 1.0f);
    rig.Set(CUTOFFF_NOISE, 1.0f);
    rig.ObserveLeft(kSampleHoldClock);
    rig.ObserveRight(kSampleHoldOut);
    const double seconds = 6.0 / c.mClockFrequency;
    rig.RenderSeconds(seconds);
    EXPECT_NEAR(MeanPeriod(RisingEdges(rig.Left())), 1.0 / c.mClockFrequency, 2.0 / kRate);
    // A new value at both transitions of the clock: count the jumps.
    int jumps = 0;
    const std::vector<float>& out = rig.Right();
    for (size_t i = 1; i < out.size(); ++i)
        if (std::fabs(out[i] - out[i - 1]) > 1e-3f &&
            std::fabs(out[i - 1] - (i > 1 ? out[i - 2] : 0.0f)) <= 1e-3f)
            ++jumps;
    EXPECT_NEAR(jumps, 2.0 * c.mClockFrequency * seconds, 1.0);
    // Between jumps the output holds a value of the noise (within ±2).
    EXPECT_LE(Peak(out), 2.0);
}

// Free: rate table point 3 is 1 Hz, 2 toggles per second, a 1 Hz clock.
// Synchronised (switch below 0.5) at 120 beats per minute: division 1
// (knob 0.45) toggles twice per second, −2 (knob 0.4) once.
INSTANTIATE_TEST_SUITE_P(Rates, SampleHoldRate,
                         ::testing::Values(SampleHoldCase{1.0f, 0.3f, 1.0}, SampleHoldCase{1.0f, 0.5f, 5.0},
                                           SampleHoldCase{0.0f, 0.45f, 1.0},
                                           SampleHoldCase{0.0f, 0.4f, 0.5}));

struct RingFrequencies
{
    double mF1;
    double mF2;
};

// Oscillator 1 near 14.9 kHz and oscillator 2 near 11.8 kHz (both one octave
// up, coarse +24 and +20 semitones, following note 94).
RingFrequencies SetUpRing(EngineRig& rig)
{
    rig.Set(RANGE_OSC1, 0.9f);
    rig.Set(COARSE_TUNE_OSC1, 1.0f);
    rig.Set(RANGE_OSC2, 0.9f);
    rig.Set(COARSE_TUNE_OSC2, 44.0f / 48.0f);
    rig.Set(AMOUNT_FM1_OSC2, 1.0f);
    rig.ObserveLeft(kOsc1Sine);
    rig.ObserveRight(kOsc2Sine);
    rig.NoteOn(94);
    rig.RenderSeconds(1.0);
    RingFrequencies f{MeasureFrequency(rig.Left(), kRate, 4800), MeasureFrequency(rig.Right(), kRate, 4800)};
    rig.Patch(IN_AUDIO1_RINGMOD, kOsc1Sine); // input 2 stays on its normalled oscillator 2 sine
    rig.Set(AMOUNT_AUDIO1_RINGMOD, 1.0f);
    rig.Set(AMOUNT_AUDIO2_RINGMOD, 1.0f);
    rig.ObserveLeft(kRingModulator);
    return f;
}

TEST(EngineRingModulator, PlainModeFoldsTheSumHighQualityRemovesIt)
{
    for (const float hq : {0.0f, 1.0f})
    {
        EngineRig rig(static_cast<float>(kRate));
        const RingFrequencies f = SetUpRing(rig);
        ASSERT_GT(f.mF1 + f.mF2, kRate / 2.0);
        rig.Set(SELECT_HQ_RINGMOD, hq);
        rig.Clear();
        rig.RenderSeconds(1.0);
        const double difference = Magnitude(rig.Left(), f.mF1 - f.mF2, kRate, 4800);
        const double folded = Magnitude(rig.Left(), kRate - (f.mF1 + f.mF2), kRate, 4800);
        // sin a × sin b = (cos(a − b) − cos(a + b)) / 2
        EXPECT_NEAR(difference, 0.5, 0.03) << "hq " << hq;
        if (hq == 0.0f)
            EXPECT_NEAR(folded, 0.5, 0.03);
        else
            EXPECT_LT(folded, 0.002);
    }
}

TEST(EngineRingModulator, DepthZeroPassesInputOne)
{
    EngineRig rig(static_cast<float>(kRate));
    const RingFrequencies f = SetUpRing(rig);
    rig.Set(AMOUNT_AUDIO2_RINGMOD, 0.0f); // depth 0 (and input 2 unpatched)
    rig.Set(AMOUNT_AUDIO1_RINGMOD, 0.7f); // amount table: 0.5
    rig.Clear();
    rig.RenderSeconds(0.5);
    EXPECT_NEAR(Magnitude(rig.Left(), f.mF1, kRate, 4800), 0.5, 0.01);
    EXPECT_LT(Magnitude(rig.Left(), f.mF1 - f.mF2, kRate, 4800), 0.001);
}

} // namespace
} // namespace Quenmar::Processor::Test
