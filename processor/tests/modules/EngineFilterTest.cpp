// The filter heard through the engine: white noise from the noise generator
// into its fifth audio input, its output on the left channel and the noise on
// the right, so the measured response is output over input.

#include "processor/tests/modules/EngineRig.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include "modules/Filter.h"

#include <gtest/gtest.h>

#include <complex>

namespace Quenmar::Processor::Test
{
namespace
{

using Complex = std::complex<double>;

constexpr int kFilterOut = 15;
constexpr int kNoise = 27;
constexpr int kEnv2 = 17, kRingModulator = 26;
constexpr double kRate = 48000.0;
// Knob positions: cut-off table point 4 of 6 is 1000 Hz.
constexpr float kCutoff1k = 4.0f / 6.0f;

// The filter reads the noise of the previous block (the noise runs after it)
// and adds a fixed latency of 10 samples.
constexpr size_t kLatency = kEngineBlockLength + 10;

// Response of y to x at f: the averaged cross spectrum over the input
// spectrum, over Hann-windowed segments of 4096 samples (y delayed by lag).
Complex Response(const std::vector<float>& x, const std::vector<float>& y, double f, size_t skip, size_t lag)
{
    const size_t n = 4096;
    Complex sxy = 0.0, sxx = 0.0;
    for (size_t start = skip; start + n + lag <= y.size(); start += n / 2)
    {
        Complex fx = 0.0, fy = 0.0;
        for (size_t i = 0; i < n; ++i)
        {
            const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * i / (n - 1));
            const Complex e = std::polar(1.0, -2.0 * kPi * f * static_cast<double>(i) / kRate);
            fx += w * static_cast<double>(x[start + i]) * e;
            fy += w * static_cast<double>(y[start + i + lag]) * e;
        }
        sxy += fy * std::conj(fx);
        sxx += fx * std::conj(fx);
    }
    return sxy / sxx;
}

// The analogue prototypes at the prewarped frequency (the bilinear transform
// maps f onto tan(pi f / rate) rate / pi).
double Prewarp(double f)
{
    return std::tan(kPi * f / kRate) * kRate / kPi;
}

double Prototype(int type, double f, double fc, double q, double k)
{
    const Complex s(0.0, Prewarp(f) / Prewarp(fc)); // normalised to the cut-off
    Complex h;
    switch (type)
    {
    case 6: // low-pass
        h = 1.0 / (s * s + s / q + 1.0);
        break;
    case 5: // high-pass
        h = s * s / (s * s + s / q + 1.0);
        break;
    case 7: // band-pass
        h = (s / q) / (s * s + s / q + 1.0);
        break;
    case 10: // notch, ratio 1
        h = (s * s + 1.0) / (s * s + s / q + 1.0);
        break;
    default: // ladder: four poles in a loop of gain k, output doubled
        h = 2.0 / (std::pow(1.0 + s, 4.0) + k);
        break;
    }
    return std::abs(h);
}

struct FilterCase
{
    const char* mName;
    float mTypeKnob;
    int mType;
    float mResonanceKnob;
    double mQ; // two-pole Q, or the ladder's k
};

class FilterResponse : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(FilterResponse, MatchesItsPrototype)
{
    const FilterCase c = GetParam();
    EngineRig rig(static_cast<float>(kRate));
    rig.Set(CUTOFFF_NOISE, 1.0f);        // white
    rig.Set(LEVEL_NOISE, 0.5f);          // level 0.2: the noise spans ±0.4
    rig.Set(AMOUNT_AUDIO2_FILTER, 0.0f); // oscillator 1 off
    rig.Set(AMOUNT_AUDIO5_FILTER, 1.0f); // noise in
    rig.Set(TYPE_FILTER, c.mTypeKnob);
    rig.Set(RESONANCE_FILTER, c.mResonanceKnob);
    rig.Set(COARSE_TUNE_FILTER, kCutoff1k);
    rig.ObserveLeft(kFilterOut);
    rig.ObserveRight(kNoise);
    rig.RenderSeconds(3.0);
    const size_t skip = 4800;
    const bool ladder = c.mType == 12;
    for (const double f : {100.0, 300.0, 600.0, 850.0, 1000.0, 1200.0, 1700.0, 3000.0, 6000.0})
    {
        const double expected = Prototype(c.mType, f, 1000.0, c.mQ, ladder ? c.mQ : 0.0);
        const double measured = std::abs(Response(rig.Right(), rig.Left(), f, skip, kLatency));
        if (Db(expected) < -40.0)
            EXPECT_LT(Db(measured), -34.0) << c.mName << " at " << f << " Hz";
        else
            EXPECT_NEAR(Db(measured), Db(expected), 0.5) << c.mName << " at " << f << " Hz";
    }
}

// TYPE_FILTER: below 0.2 notch, below 0.4 band-pass, below 0.6 high-pass,
// below 0.8 low-pass, else ladder. Resonance knob 0 gives Q 0.707 (low- and
// high-pass); 0.4 gives resonance 1, that is Q 1.01 (band-pass, notch); the
// ladder's knob 0.2 gives resonance 5, that is k = 1.
INSTANTIATE_TEST_SUITE_P(Types, FilterResponse,
                         ::testing::Values(FilterCase{"low-pass", 0.7f, 6, 0.0f, 0.707},
                                           FilterCase{"high-pass", 0.5f, 5, 0.0f, 0.707},
                                           FilterCase{"band-pass", 0.3f, 7, 0.4f, 1.01},
                                           FilterCase{"notch", 0.1f, 10, 0.4f, 1.01},
                                           FilterCase{"ladder", 0.9f, 12, 0.0f, 0.0},
                                           FilterCase{"ladder k=1", 0.9f, 12, 0.2f, 1.0}));

TEST(EngineFilter, LadderSelfOscillatesAtTheCutoffAtABoundedLevel)
{
    EngineRig rig(static_cast<float>(kRate));
    rig.Set(AMOUNT_AUDIO2_FILTER, 0.0f); // no input at all
    rig.Set(TYPE_FILTER, 1.0f);
    rig.Set(RESONANCE_FILTER, 1.0f); // resonance 20: k = 4
    rig.Set(COARSE_TUNE_FILTER, kCutoff1k);
    rig.ObserveLeft(kFilterOut);
    rig.RenderSeconds(2.0);
    const std::vector<float>& out = rig.Left();
    const size_t settled = static_cast<size_t>(kRate);
    EXPECT_NEAR(MeasureFrequency(out, kRate, settled) / 1000.0, 1.0, 0.02);
    EXPECT_GT(Rms(out, settled), 0.3);
    // The limiter holds the loop near unit amplitude (the output is doubled).
    EXPECT_LT(Peak(out, settled), 3.0);

    // Driven hard from outside it still does not run away.
    rig.Set(CUTOFFF_NOISE, 1.0f);
    rig.Set(LEVEL_NOISE, 1.0f);
    rig.Set(AMOUNT_AUDIO5_FILTER, 1.0f);
    rig.Clear();
    rig.RenderSeconds(1.0);
    EXPECT_LT(Peak(rig.Left()), 10.0);
    EXPECT_GT(Rms(rig.Left()), 0.1);
}

// The summed audio inputs are held within ±5 before they are filtered: a
// low-pass far above the signal passes the held sum at its DC gain of 1.
TEST(EngineFilter, SummedInputsAreHeldWithinFive)
{
    struct Case
    {
        float mFirst;
        float mSecond;
        float mExpected;
    };
    for (const Case c : {Case{1.0f, 2.0f, 3.0f}, Case{4.0f, 4.0f, 5.0f}, Case{-6.0f, -6.0f, -5.0f}})
    {
        Filter filter;
        Prepare(filter, static_cast<float>(kRate));
        TestSource first;
        TestSource second;
        PatchPerVoice(filter, 0, first);
        PatchPerVoice(filter, 1, second);
        EngineEvent levels{};
        levels.mAmount[0] = levels.mAmount[1] = 1.0f;
        filter.HandleEvent(EV_FILTER_AUDIO, levels);
        Take(filter, 0);
        for (int block = 0; block < 40; ++block)
        {
            first.Constant(c.mFirst);
            second.Constant(c.mSecond);
            filter.SetVoiceState(0, kVoiceRunning);
            filter.SetVoiceControl(0, 20000.0f, 0.0f, 1.0f, kFilterLowPass, 1.0f);
            filter.Process();
        }
        EXPECT_NEAR(filter.Output(0)[kEngineBlockLength - 1], c.mExpected, 1e-3) << c.mFirst + c.mSecond;
    }
}

// Switching between the two-pole types and the ladder starts the voice's
// filter again from a cleared state: a voice still ringing in one kind
// is silent in the other as soon as nothing comes in.
TEST(EngineFilter, SwitchingKindsCarriesNoStateOver)
{
    struct Case
    {
        int mFrom;
        float mFromResonance;
        int mTo;
        float mToResonance;
    };
    // A ladder at k = 4 rings on its own; a low-pass at Q 80.7 rings after a click.
    for (const Case c :
         {Case{kFilterLadder, 20.0f, kFilterLowPass, 0.0f}, Case{kFilterLowPass, 20.0f, kFilterLadder, 5.0f}})
    {
        Filter filter;
        Prepare(filter, static_cast<float>(kRate));
        TestSource click;
        PatchPerVoice(filter, 0, click);
        EngineEvent levels{};
        levels.mAmount[0] = 1.0f;
        filter.HandleEvent(EV_FILTER_AUDIO, levels);
        Take(filter, 0);
        auto run = [&](int type, float resonance, long clickAt)
        {
            click.Next([clickAt](int, long i) { return i == clickAt ? 1.0f : 0.0f; });
            filter.SetVoiceState(0, kVoiceRunning);
            filter.SetVoiceControl(0, 1000.0f, resonance, 1.0f, type, 1.0f);
            filter.Process();
            return Peak(std::vector<float>(filter.Output(0), filter.Output(0) + kEngineBlockLength));
        };
        float ringing = 0.0f;
        for (int block = 0; block < 100; ++block)
            ringing = run(c.mFrom, c.mFromResonance, 0);
        EXPECT_GT(ringing, 1e-3f) << c.mFrom;
        EXPECT_EQ(run(c.mTo, c.mToResonance, -1), 0.0f) << c.mFrom << " to " << c.mTo;
    }
}

// A ringing ladder sounds at its cut-off, which is held between 30 Hz and
// (1 - k/64) 0.45 of the rate however far the knob and the modulation take
// it: the lowest knob asks for 10 Hz, a modulation of 9 octaves above 1 kHz
// for 512 kHz.
TEST(EngineFilter, TheCutoffIsHeldWithinItsLimits)
{
    struct Case
    {
        float mCutoffKnob;
        float mFmAmountKnob;
        double mExpected;
    };
    for (const Case c : {Case{0.0f, 0.0f, 30.0}, Case{kCutoff1k, 1.0f, (1.0 - 4.0 / 64.0) * 0.45 * kRate}})
    {
        // As in AudioRateModulationSweepsTheLadder: the ring modulator's
        // output is a constant 1, sample by sample, while the key is down.
        EngineRig rig(static_cast<float>(kRate));
        rig.Set(CHOIX_TRIGG_ENVELOPPES, 1.0f);
        rig.Set(AMOUNT_AUDIO2_FILTER, 0.0f);
        rig.Set(TYPE_FILTER, 1.0f);
        rig.Set(RESONANCE_FILTER, 1.0f);
        rig.Set(COARSE_TUNE_FILTER, c.mCutoffKnob);
        rig.Patch(IN_AUDIO1_RINGMOD, kEnv2);
        rig.Set(AMOUNT_AUDIO1_RINGMOD, 1.0f);
        rig.Set(AMOUNT_AUDIO2_RINGMOD, 0.0f);
        rig.Patch(IN_FM3_FILTER, kRingModulator);
        rig.Set(AMOUNT_FM3_FILTER, c.mFmAmountKnob);
        rig.ObserveLeft(kFilterOut);
        rig.NoteOn(60);
        rig.RenderSeconds(3.0);
        EXPECT_NEAR(MeasureFrequency(rig.Left(), kRate, 2 * 48000) / c.mExpected, 1.0, 0.03) << c.mExpected;
    }
}

// The filter's output is an audio signal: a consumer that takes a
// control-rate signal once per block reads it sample by sample. A ladder
// ringing near 1 kHz modulates oscillator 1: the sidebands lie 1 kHz from the
// carrier, not where the ring would alias to if it were read once a block
// (1090.9 blocks a second at 48 kHz).
TEST(EngineFilter, AnOscillatorModulatedByTheFilterReadsEverySample)
{
    constexpr int kOsc1Sine = 0;
    EngineRig rig(static_cast<float>(kRate));
    rig.Set(AMOUNT_AUDIO2_FILTER, 0.0f);
    rig.Set(TYPE_FILTER, 1.0f);
    rig.Set(RESONANCE_FILTER, 1.0f);
    rig.Set(COARSE_TUNE_FILTER, kCutoff1k);
    rig.Set(RANGE_OSC1, 0.7f); // note 60 at 261.62 Hz
    rig.Patch(IN_FM2_OSC1, kFilterOut);
    rig.Set(AMOUNT_FM2_OSC1, 0.4f); // amount 0.1
    rig.ObserveLeft(kOsc1Sine);
    rig.ObserveRight(kFilterOut);
    rig.NoteOn(60);
    rig.RenderSeconds(2.0);
    const size_t settled = static_cast<size_t>(kRate);
    const double ring = MeasureFrequency(rig.Right(), kRate, settled);
    ASSERT_NEAR(ring / 1000.0, 1.0, 0.02);
    const double carrier = MeasureFrequency(rig.Left(), kRate, settled);
    const double aliased = kRate / kEngineBlockLength - ring;
    const double sideband = Magnitude(rig.Left(), carrier + ring, kRate, settled);
    const double stepped = Magnitude(rig.Left(), carrier + aliased, kRate, settled);
    // About 0.02 and 1e-7; read once a block, about 0.002 and 0.2.
    EXPECT_GT(sideband, 0.01);
    EXPECT_LT(stepped, 0.1 * sideband);
}

TEST(EngineFilter, KeyboardTrackingAtOneNinthMovesTheCutoffAnOctavePerOctave)
{
    EngineRig rig(static_cast<float>(kRate));
    rig.Set(AMOUNT_AUDIO2_FILTER, 0.0f);
    rig.Set(TYPE_FILTER, 1.0f);
    rig.Set(RESONANCE_FILTER, 1.0f);
    rig.Set(COARSE_TUNE_FILTER, kCutoff1k);
    rig.Set(AMOUNT_FM1_FILTER, 0.411f); // near 1/9: snapped to exactly one octave per unit
    rig.ObserveLeft(kFilterOut);
    for (const auto& [note, ratio] : {std::pair{60, 1.0}, std::pair{72, 2.0}, std::pair{48, 0.5}})
    {
        rig.NoteOn(note);
        rig.Clear();
        rig.RenderSeconds(1.0);
        rig.NoteOff(note);
        EXPECT_NEAR(MeasureFrequency(rig.Left(), kRate, 24000) / (1000.0 * ratio), 1.0, 0.03) << note;
    }
}

TEST(EngineFilter, AudioRateModulationSweepsTheLadder)
{
    // The ring modulator's output is an audio-rate signal: with input 1 on
    // ENV2 (held at 1) and no input 2 it is a constant 1, sample by sample.
    EngineRig rig(static_cast<float>(kRate));
    rig.Set(CHOIX_TRIGG_ENVELOPPES, 1.0f);
    rig.Set(AMOUNT_AUDIO2_FILTER, 0.0f);
    rig.Set(TYPE_FILTER, 1.0f);
    rig.Set(RESONANCE_FILTER, 1.0f);
    rig.Set(COARSE_TUNE_FILTER, kCutoff1k);
    rig.Patch(IN_AUDIO1_RINGMOD, kEnv2);
    rig.Set(AMOUNT_AUDIO1_RINGMOD, 1.0f);
    rig.Set(AMOUNT_AUDIO2_RINGMOD, 0.0f);
    rig.Patch(IN_FM3_FILTER, kRingModulator);
    rig.ObserveLeft(kFilterOut);
    struct Case
    {
        float mAmountKnob;
        double mOctaves; // 9 octaves per unit of amount
    };
    // Amount table: knob 0.411 is 0.111, knob 0.3 is 0.05.
    for (const Case c : {Case{0.411f, 9.0 * 0.111}, Case{0.3f, 9.0 * 0.05}})
    {
        rig.Set(AMOUNT_FM3_FILTER, c.mAmountKnob);
        rig.NoteOn(60);
        rig.Clear();
        rig.RenderSeconds(1.0);
        EXPECT_NEAR(MeasureFrequency(rig.Left(), kRate, 24000) / (1000.0 * std::pow(2.0, c.mOctaves)), 1.0,
                    0.03)
            << c.mAmountKnob;
        rig.NoteOff(60);
        rig.RenderSeconds(0.1);
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
