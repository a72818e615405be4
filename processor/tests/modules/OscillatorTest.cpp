// Oscillator behaviour measured from its rendered outputs: pitch, band
// limiting, pulse width, hard sync, FM, the Low range and the clears.

#include "modules/Oscillator.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace Quenmar::Processor::Test
{
namespace
{

struct OscillatorRig
{
    std::unique_ptr<Oscillator> mOsc = std::make_unique<Oscillator>();
    float mRate;
    OscillatorRig(float rate = 44100.0f, int instance = 1) : mRate(rate)
    {
        Prepare(*mOsc, rate, 1, instance);
    }
    void Connect(int output) { Take(*mOsc, output); }
    // Renders `blocks` blocks of voice 0 at a fixed frequency and width.
    std::vector<float> Render(int output, float frequency, int blocks, float width = 0.5f, int low = 0)
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b)
            Append(out, Step(output, frequency, width, low));
        return out;
    }
    const float* Step(int output, float frequency, float width = 0.5f, int low = 0, int sync = 0)
    {
        mOsc->SetVoiceState(0, kRunStateRunning);
        mOsc->SetVoiceControl(0, frequency, width, sync, low);
        mOsc->Process();
        return mOsc->Output(output, 0);
    }
};

struct PitchCase
{
    float mRate;
    int mOutput;
    float mFrequency;
};

class OscillatorPitch : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P(OscillatorPitch, RendersTheRequestedFrequency)
{
    const PitchCase c = GetParam();
    OscillatorRig rig(c.mRate);
    rig.Connect(c.mOutput);
    const int blocks = static_cast<int>(c.mRate / kEngineBlockLength); // one second
    const std::vector<float> out = rig.Render(c.mOutput, c.mFrequency, blocks);
    const double measured = MeasureFrequency(out, c.mRate, 2 * kEngineBlockLength);
    EXPECT_NEAR(measured / c.mFrequency, 1.0, 0.002) << "measured " << measured;
}

INSTANTIATE_TEST_SUITE_P(Waveforms, OscillatorPitch,
                         ::testing::Values(PitchCase{44100.0f, Oscillator::kSaw, 65.405f},
                                           PitchCase{44100.0f, Oscillator::kSaw, 261.62f},
                                           PitchCase{44100.0f, Oscillator::kSquare, 440.0f},
                                           PitchCase{44100.0f, Oscillator::kSine, 440.0f},
                                           PitchCase{44100.0f, Oscillator::kTriangle, 523.24f},
                                           PitchCase{44100.0f, Oscillator::kSaw, 3520.0f},
                                           PitchCase{48000.0f, Oscillator::kSaw, 440.0f},
                                           PitchCase{48000.0f, Oscillator::kSquare, 1046.5f},
                                           PitchCase{96000.0f, Oscillator::kSaw, 440.0f},
                                           PitchCase{96000.0f, Oscillator::kTriangle, 2093.0f}));

TEST(Oscillator, SawAndSquareSpanUnitPeakToPeakAndTheSawRises)
{
    OscillatorRig rig;
    rig.Connect(Oscillator::kSaw);
    rig.Connect(Oscillator::kSquare);
    rig.Connect(Oscillator::kSine);
    std::vector<float> saw, square, sine;
    for (int b = 0; b < 200; ++b)
    {
        rig.Step(Oscillator::kSaw, 100.0f);
        Append(saw, rig.mOsc->Output(Oscillator::kSaw, 0));
        Append(square, rig.mOsc->Output(Oscillator::kSquare, 0));
        Append(sine, rig.mOsc->Output(Oscillator::kSine, 0));
    }
    EXPECT_NEAR(Peak(sine, 441), 1.0, 0.01);
    // The band-limited edges ring a little beyond the naive ±0.5.
    EXPECT_NEAR(Peak(square, 441), 0.5, 0.1);
    EXPECT_NEAR(Peak(saw, 441), 0.5, 0.1);
    // Away from the edges the saw climbs by frequency / rate per sample.
    int rising = 0, falling = 0;
    for (size_t i = 441; i + 1 < saw.size(); ++i)
        (saw[i + 1] > saw[i] ? rising : falling)++;
    EXPECT_GT(rising, 20 * falling);
}

TEST(Oscillator, SawInvertMakesTheRampFall)
{
    OscillatorRig rig;
    rig.Connect(Oscillator::kSaw);
    rig.mOsc->SetSawInvert(1.0f);
    const std::vector<float> saw = rig.Render(Oscillator::kSaw, 100.0f, 100);
    int rising = 0, falling = 0;
    for (size_t i = 441; i + 1 < saw.size(); ++i)
        (saw[i + 1] > saw[i] ? rising : falling)++;
    EXPECT_GT(falling, 20 * rising);
}

TEST(Oscillator, HighSawAliasesFarLessThanANaiveSaw)
{
    const double rate = 44100.0;
    OscillatorRig rig;
    rig.Connect(Oscillator::kSaw);
    const std::vector<float> saw = rig.Render(Oscillator::kSaw, 5000.0f, 1000);
    const double f0 = MeasureFrequency(saw, rate, 441);
    const std::vector<float> naive = NaiveSaw(f0, rate, saw.size());
    // Harmonics 5 to 8 fold back below half the rate.
    for (int k = 5; k <= 8; ++k)
    {
        const double alias = std::fabs(rate - k * f0);
        const double band = Magnitude(saw, alias, rate, 441);
        const double plain = Magnitude(naive, alias, rate, 441);
        EXPECT_LT(band, 0.1 * plain) << "harmonic " << k << " at " << alias << " Hz";
    }
    // The fundamental keeps its level (1/pi for a unit ramp).
    EXPECT_NEAR(Magnitude(saw, f0, rate, 441), 1.0 / kPi, 0.03);
}

class OscillatorWidth : public ::testing::TestWithParam<float>
{
};

TEST_P(OscillatorWidth, SquareIsHighForTheWidthOfEachCycle)
{
    const float width = GetParam();
    OscillatorRig rig;
    rig.Connect(Oscillator::kSquare);
    const std::vector<float> square = rig.Render(Oscillator::kSquare, 100.0f, 500, width);
    size_t high = 0;
    for (size_t i = 441; i < square.size(); ++i)
        high += square[i] > 0.0f ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(high) / (square.size() - 441), width, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Widths, OscillatorWidth, ::testing::Values(0.1f, 0.25f, 0.5f, 0.75f, 0.9f));

TEST(Oscillator, WidthZeroGivesASilentSquareAndWidthIsHeldBelow095)
{
    OscillatorRig rig;
    rig.Connect(Oscillator::kSquare);
    // The pulse edge coincides with the wrap and the two steps cancel: what
    // is left is a constant level without any tone.
    const std::vector<float> silent = rig.Render(Oscillator::kSquare, 200.0f, 100, 0.0f);
    EXPECT_LT(AcRms(silent, 20 * kEngineBlockLength), 0.02);

    OscillatorRig wide;
    wide.Connect(Oscillator::kSquare);
    const std::vector<float> square = wide.Render(Oscillator::kSquare, 100.0f, 500, 0.99f);
    size_t high = 0;
    for (size_t i = 441; i < square.size(); ++i)
        high += square[i] > 0.0f ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(high) / (square.size() - 441), 0.95, 0.01);
}

TEST(Oscillator, FrequencyModulationIsExponentialSixteenPerUnit)
{
    OscillatorRig rig;
    rig.Connect(Oscillator::kSaw);
    TestSource cv(true);
    Patch(*rig.mOsc, Oscillator::kFm1, cv.Port());
    const float amounts[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    rig.mOsc->SetAmounts(amounts);
    struct Case
    {
        float mCv;
        double mRatio;
    };
    for (const Case c : {Case{0.25f, 2.0}, Case{-0.25f, 0.5}, Case{0.5f, 4.0}, Case{0.0f, 1.0}})
    {
        std::vector<float> out;
        for (int b = 0; b < 600; ++b)
        {
            cv.Constant(c.mCv);
            Append(out, rig.Step(Oscillator::kSaw, 220.0f));
        }
        EXPECT_NEAR(MeasureFrequency(out, 44100.0, 4410) / (220.0 * c.mRatio), 1.0, 0.003) << c.mCv;
    }
}

TEST(Oscillator, HardSyncLocksTheSlaveToTheMasterPeriod)
{
    OscillatorRig master(44100.0f, 2);
    OscillatorRig slave(44100.0f, 1);
    SignalPort* syncPort = master.mOsc->AcquireOutput(Oscillator::kSync, 0);
    ASSERT_EQ(syncPort->mKind, kSignalSync);
    slave.mOsc->SetInputPort(Oscillator::kSyncIn, 0, syncPort);
    slave.Connect(Oscillator::kSaw);
    std::vector<float> out;
    for (int b = 0; b < 1000; ++b)
    {
        master.Step(Oscillator::kSync, 220.0f);
        Append(out, slave.Step(Oscillator::kSaw, 487.0f, 0.5f, 0, 1));
    }
    // The slave's waveform now repeats at the master's rate: strong energy at
    // 220 Hz, none at its own free-running 487 Hz.
    EXPECT_GT(Magnitude(out, 220.0, 44100.0, 4410), 0.05);
    EXPECT_LT(Magnitude(out, 487.0, 44100.0, 4410), 0.02);
    // Without sync mode the slave runs free.
    OscillatorRig free(44100.0f, 1);
    free.mOsc->SetInputPort(Oscillator::kSyncIn, 0, syncPort);
    free.Connect(Oscillator::kSaw);
    std::vector<float> freeOut;
    for (int b = 0; b < 500; ++b)
    {
        master.Step(Oscillator::kSync, 220.0f);
        Append(freeOut, free.Step(Oscillator::kSaw, 487.0f));
    }
    EXPECT_NEAR(MeasureFrequency(freeOut, 44100.0, 441), 487.0, 1.0);
}

TEST(Oscillator, SyncSlotRefusesOrdinarySignals)
{
    OscillatorRig slave;
    TestSource plain;
    slave.mOsc->SetInputPort(Oscillator::kSyncIn, 0, plain.Port());
    slave.Connect(Oscillator::kSaw);
    std::vector<float> out;
    for (int b = 0; b < 300; ++b)
    {
        plain.Constant(1.0f);
        Append(out, slave.Step(Oscillator::kSaw, 300.0f, 0.5f, 0, 1));
    }
    EXPECT_NEAR(MeasureFrequency(out, 44100.0, 441), 300.0, 1.0);
}

TEST(Oscillator, LowRangeRunsAsAControlRateLfo)
{
    OscillatorRig rig;
    const SignalPort* tri = Take(*rig.mOsc, Oscillator::kTriangle);
    rig.mOsc->SetLowRange(1);
    std::vector<float> out;
    for (int b = 0; b < 4000; ++b)
        out.push_back(rig.Step(Oscillator::kTriangle, 2.0f, 0.5f, 1)[0]);
    EXPECT_EQ(tri->mControlRate, 1);
    const double blockRate = 44100.0 / kEngineBlockLength;
    EXPECT_NEAR(MeasureFrequency(out, blockRate, 200), 2.0, 0.02);
    EXPECT_NEAR(Peak(out, 200), 0.5, 0.02);
}

TEST(Oscillator, NotesStartAtDifferentPhasesAndStoppedVoicesAreCleared)
{
    OscillatorRig rig;
    rig.Connect(Oscillator::kSaw);
    const float first = rig.Step(Oscillator::kSaw, 100.0f)[0];
    rig.mOsc->SetVoiceState(0, kRunStateStopped);
    rig.mOsc->Process();
    EXPECT_EQ(rig.mOsc->Output(Oscillator::kSaw, 0)[0], 0.0f);
    const float second = rig.Step(Oscillator::kSaw, 100.0f)[0];
    EXPECT_NE(first, second);
}

// A voice left out by a smaller voice count, and back when the count grows,
// is reset as a stopped voice is: it starts again from a fresh phase, the
// very samples of a voice stopped and started again.
TEST(Oscillator, VoiceDroppedByTheCountRestartsAsAStoppedVoiceDoes)
{
    constexpr int kVoices = 3;
    Oscillator osc[2];
    for (Oscillator& o : osc)
    {
        Prepare(o, 44100.0f, kVoices);
        Take(o, Oscillator::kSaw);
    }
    auto step = [&](Oscillator& o, bool last, int count)
    {
        for (int v = 0; v < count; ++v)
        {
            o.SetVoiceState(v, v < kVoices - 1 || last ? kRunStateRunning : kRunStateStopped);
            o.SetVoiceControl(v, 110.0f * (v + 1), 0.5f, 0, 0);
        }
        o.Process();
    };
    for (Oscillator& o : osc)
        for (int b = 0; b < 20; ++b)
            step(o, true, kVoices);
    // One stops the last voice, the other drops it with the count.
    step(osc[0], false, kVoices);
    osc[1].SetVoiceCount(kVoices - 1);
    step(osc[1], false, kVoices - 1);
    osc[1].SetVoiceCount(kVoices);
    step(osc[1], false, kVoices);
    step(osc[0], false, kVoices);
    for (int b = 0; b < 20; ++b)
    {
        step(osc[0], true, kVoices);
        step(osc[1], true, kVoices);
        for (int v = 0; v < kVoices; ++v)
            for (int i = 0; i < kEngineBlockLength; ++i)
                ASSERT_EQ(osc[0].Output(Oscillator::kSaw, v)[i], osc[1].Output(Oscillator::kSaw, v)[i])
                    << "block " << b << " voice " << v << " sample " << i;
    }
}

TEST(Oscillator, LastDisconnectClearsOutputsOnce)
{
    OscillatorRig rig;
    rig.Connect(Oscillator::kSaw);
    SignalPort* sync = rig.mOsc->AcquireOutput(Oscillator::kSync, 0);
    rig.Render(Oscillator::kSaw, 100.0f, 10);
    for (int v = 0; v < kEngineMaxVoices; ++v)
        rig.mOsc->ReleaseOutput(Oscillator::kSaw, v);
    rig.mOsc->ReleaseOutput(Oscillator::kSync, 0);
    EXPECT_FALSE(rig.mOsc->IsInUse());
    rig.mOsc->Process();
    const float* saw = rig.mOsc->Output(Oscillator::kSaw, 0);
    for (int i = 0; i < kEngineBlockLength; ++i)
        ASSERT_EQ(saw[i], 0.0f);
    EXPECT_EQ(sync->mTicks[0], Oscillator::kNoTick);
}

TEST(Oscillator, RateChangeKeepsThePitch)
{
    OscillatorRig rig;
    rig.Connect(Oscillator::kSaw);
    rig.Render(Oscillator::kSaw, 440.0f, 50);
    rig.mOsc->SetVoiceState(0, kRunStateStopped);
    rig.mOsc->Process();
    rig.mOsc->SetSampleRate(96000.0f);
    rig.mRate = 96000.0f;
    const std::vector<float> out = rig.Render(Oscillator::kSaw, 440.0f, 2000);
    EXPECT_NEAR(MeasureFrequency(out, 96000.0, 960), 440.0, 0.5);
}

// Voices in a steady run take their blocks in batches; the batches must
// change no sample. Two oscillators, one batching and one not, play the same
// voices through pitch changes, width glides, per-voice control-rate FM,
// voices stopping and starting, strong drift and notes near and above a
// quarter of the rate (whose voices leave a batch), and must agree bit for bit.
struct BatchingCase
{
    const char* mName;
    float mRate;
    bool mTriangle;
};

class OscillatorBatching : public ::testing::TestWithParam<BatchingCase>
{
};

TEST_P(OscillatorBatching, ChangesNoSample)
{
    const BatchingCase c = GetParam();
    constexpr int kVoices = kEngineMaxVoices;
    Oscillator osc[2];
    TestSource fm(true);
    for (int k = 0; k < 2; ++k)
    {
        Prepare(osc[k], c.mRate, kVoices, 2);
        osc[k].SetVoiceBatching(k == 0);
        Take(osc[k], Oscillator::kSaw);
        Take(osc[k], Oscillator::kSquare);
        Take(osc[k], Oscillator::kSync);
        if (c.mTriangle)
            Take(osc[k], Oscillator::kTriangle);
        PatchPerVoice(osc[k], Oscillator::kFm1, fm);
        const float amounts[5] = {0.7f, 0.0f, 0.0f, 0.0f, 0.0f};
        osc[k].SetAmounts(amounts);
        osc[k].SetDrift(1.0f);
    }
    for (int block = 0; block < 600; ++block)
    {
        for (int v = 0; v < kVoices; ++v)
        {
            // Every fourth voice's FM moves every few blocks; the others stay at 0.
            fm.Block(v)[0] = v % 4 == 0 && block % 7 < 3 ? 0.01f * static_cast<float>(block % 5) : 0.0f;
        }
        for (int k = 0; k < 2; ++k)
        {
            for (int v = 0; v < kVoices; ++v)
            {
                // A few voices rest for a while and start again.
                const bool running = !(v % 9 == 3 && block % 150 > 100);
                osc[k].SetVoiceState(v, running ? kRunStateRunning : kRunStateStopped);
                if (!running)
                    continue;
                const float frequency =
                    30.0f * std::pow(1.19f, static_cast<float>(v)) * (block % 200 < 100 ? 1.0f : 1.5f);
                const float width = v % 3 == 0 && block > 300 ? 0.2f : 0.5f;
                osc[k].SetVoiceControl(v, frequency, width, 0, 0);
            }
            osc[k].Process();
        }
        for (int v = 0; v < kVoices; ++v)
        {
            for (int output : {Oscillator::kSaw, Oscillator::kSquare, Oscillator::kTriangle})
            {
                if (output == Oscillator::kTriangle && !c.mTriangle)
                    continue;
                const float* a = osc[0].Output(output, v);
                const float* b = osc[1].Output(output, v);
                for (int i = 0; i < kEngineBlockLength; ++i)
                    ASSERT_TRUE(SameBits(a[i], b[i])) << c.mName << ": block " << block << ", voice " << v
                                                      << ", output " << output << ", sample " << i;
            }
            for (int i = 0; i < kEngineBlockLength; ++i)
                ASSERT_EQ(osc[0].Ticks(v)[i], osc[1].Ticks(v)[i])
                    << c.mName << ": block " << block << ", voice " << v << ", sample " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, OscillatorBatching,
                         ::testing::Values(BatchingCase{"44.1 kHz", 44100.0f, false},
                                           BatchingCase{"48 kHz with triangle", 48000.0f, true},
                                           BatchingCase{"96 kHz", 96000.0f, false}),
                         [](const auto& info)
                         {
                             return std::string(info.param.mTriangle ? "Triangle" : "Plain") +
                                    std::to_string(static_cast<int>(info.param.mRate));
                         });

// Audio-rate modulation takes every sample on its own; a frequency that
// holds through the block lets the plain samples run together, also while
// the width glides (its modulation moving every block) or while the voice
// follows a sync master. A constant modulation signal, read at control rate
// by one oscillator and at audio rate by the other, asks for the same
// frequency at every sample, so both must agree bit for bit.
struct SteadyFrequencyCase
{
    const char* mName;
    bool mWidthMoves;
    // Of every 100 blocks, the first ones follow the master. Sync switched
    // on during an edge is taken up at the next sample whose update finds no
    // edge under way, and only audio-rate modulation updates every sample:
    // with a steady width the cases keep the sync mode fixed.
    int mSyncedBlocks;
};

class OscillatorSteadyFrequency : public ::testing::TestWithParam<SteadyFrequencyCase>
{
};

TEST_P(OscillatorSteadyFrequency, RendersAsAudioRateModulationDoes)
{
    const SteadyFrequencyCase c = GetParam();
    constexpr int kVoices = 8;
    constexpr float kRate = 48000.0f;
    constexpr float kFm = 0.1f;
    Oscillator master[2];
    Oscillator slave[2];
    TestSource fm[2] = {TestSource(true), TestSource(false)};
    TestSource pwm(true);
    for (int k = 0; k < 2; ++k)
    {
        Prepare(master[k], kRate, kVoices, 3);
        Prepare(slave[k], kRate, kVoices, 1);
        Take(slave[k], Oscillator::kSaw);
        Take(slave[k], Oscillator::kSquare);
        for (int v = 0; v < kVoices; ++v)
            slave[k].SetInputPort(Oscillator::kSyncIn, v, master[k].AcquireOutput(Oscillator::kSync, v));
        PatchPerVoice(slave[k], Oscillator::kFm1, fm[k]);
        PatchPerVoice(slave[k], Oscillator::kPwm, pwm);
        const float amounts[5] = {0.5f, 0.0f, 0.0f, 0.0f, 0.4f};
        slave[k].SetAmounts(amounts);
        fm[k].Constant(kFm, kVoices); // the lead-in holds the same value from the start
    }
    uint32_t noise = 12345u;
    for (int block = 0; block < 400; ++block)
    {
        pwm.Next(
            [&noise, &c](int, long)
            {
                noise = noise * 1664525u + 1013904223u;
                return c.mWidthMoves ? static_cast<float>(noise >> 8) / 16777216.0f - 0.5f : 0.0f;
            },
            kVoices);
        for (int k = 0; k < 2; ++k)
        {
            fm[k].Constant(kFm, kVoices);
            for (int v = 0; v < kVoices; ++v)
            {
                master[k].SetVoiceState(v, kRunStateRunning);
                master[k].SetVoiceControl(v, 110.0f * static_cast<float>(v + 1), 0.5f, 0, 0);
                slave[k].SetVoiceState(v, kRunStateRunning);
                // Half the voices follow their master; sync comes and goes.
                const int sync = v % 2 == 0 && block % 100 < c.mSyncedBlocks ? 1 : 0;
                slave[k].SetVoiceControl(v, 173.0f * static_cast<float>(v + 1), 0.3f, sync, 0);
            }
            master[k].Process();
            slave[k].Process();
        }
        for (int v = 0; v < kVoices; ++v)
            for (int output : {Oscillator::kSaw, Oscillator::kSquare})
            {
                const float* a = slave[0].Output(output, v);
                const float* b = slave[1].Output(output, v);
                for (int i = 0; i < kEngineBlockLength; ++i)
                    ASSERT_TRUE(SameBits(a[i], b[i])) << c.mName << ": block " << block << ", voice " << v
                                                      << ", output " << output << ", sample " << i;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, OscillatorSteadyFrequency,
                         ::testing::Values(SteadyFrequencyCase{"GlidingWidth", true, 70},
                                           SteadyFrequencyCase{"SteadyWidthUnsynced", false, 0},
                                           SteadyFrequencyCase{"AlwaysSynced", false, 100}),
                         [](const auto& info) { return std::string(info.param.mName); });

// At a steady pitch the sine does not depend on the core: with the saw and
// square generated beside it (edges rewinding the write position) it must
// be the sine generated alone, bit for bit.
TEST(Oscillator, SineIsTheSameWithOrWithoutTheCoreBesideIt)
{
    constexpr int kVoices = 6;
    Oscillator alone;
    Oscillator beside;
    for (Oscillator* osc : {&alone, &beside})
    {
        Prepare(*osc, 48000.0f, kVoices, 2);
        osc->SetDrift(0.0f);
        Take(*osc, Oscillator::kSine);
    }
    Take(beside, Oscillator::kSaw);
    Take(beside, Oscillator::kSquare);
    for (int block = 0; block < 300; ++block)
    {
        for (Oscillator* osc : {&alone, &beside})
        {
            for (int v = 0; v < kVoices; ++v)
            {
                osc->SetVoiceState(v, kRunStateRunning);
                osc->SetVoiceControl(v, 55.0f * std::pow(2.3f, static_cast<float>(v)), 0.35f, 0, 0);
            }
            osc->Process();
        }
        for (int v = 0; v < kVoices; ++v)
        {
            const float* a = alone.Output(Oscillator::kSine, v);
            const float* b = beside.Output(Oscillator::kSine, v);
            for (int i = 0; i < kEngineBlockLength; ++i)
                ASSERT_TRUE(SameBits(a[i], b[i])) << "block " << block << ", voice " << v << ", sample " << i;
        }
    }
}

// Built without the engine's shared tables, an oscillator reads tables of its
// own: every output, the exponential FM and the triangle's filter included,
// is the one it renders with the shared tables.
TEST(Oscillator, WithoutSharedTablesItRendersWithTablesOfItsOwn)
{
    Oscillator shared;
    Oscillator own;
    Prepare(shared, 44100.0f, 1);
    EngineContext context = Context();
    context.mTables = nullptr;
    own.Construct(context);
    own.SetSampleRate(44100.0f);
    own.SetVoiceCount(1);
    TestSource fm;
    for (Oscillator* osc : {&shared, &own})
    {
        PatchPerVoice(*osc, Oscillator::kFm1, fm);
        for (int output = 0; output < Oscillator::kOutputCount; ++output)
            Take(*osc, output);
    }
    for (int block = 0; block < 200; ++block)
    {
        fm.Next([](int, long n) { return static_cast<float>(0.2 * std::sin(n * 0.001)); });
        for (Oscillator* osc : {&shared, &own})
        {
            osc->SetVoiceState(0, kRunStateRunning);
            osc->SetVoiceControl(0, 330.0f, 0.3f, 0, 0);
            osc->Process();
        }
        for (int output = Oscillator::kSine; output <= Oscillator::kSquare; ++output)
            for (int i = 0; i < kEngineBlockLength; ++i)
                ASSERT_TRUE(SameBits(shared.Output(output, 0)[i], own.Output(output, 0)[i]))
                    << "block " << block << ", output " << output << ", sample " << i;
    }
}

// A cable taken from a sounding oscillator leaves the note running: the
// outputs already patched go on without a jump (a fresh start phase there
// would click in everything the oscillator feeds), and the new output
// starts at once.
TEST(Oscillator, AnOutputConnectedDuringANoteKeepsThePhaseOfTheOthers)
{
    Oscillator alone;
    Oscillator joined;
    for (Oscillator* osc : {&alone, &joined})
    {
        Prepare(*osc, 44100.0f, 1);
        Take(*osc, Oscillator::kSaw);
    }
    const SignalPort* sine = nullptr;
    for (int block = 0; block < 120; ++block)
    {
        if (block == 60)
            sine = Take(joined, Oscillator::kSine);
        for (Oscillator* osc : {&alone, &joined})
        {
            osc->SetVoiceState(0, kRunStateRunning);
            osc->SetVoiceControl(0, 180.0f, 0.5f, 0, 0);
            osc->Process();
        }
        for (int i = 0; i < kEngineBlockLength; ++i)
            ASSERT_TRUE(SameBits(alone.Output(Oscillator::kSaw, 0)[i], joined.Output(Oscillator::kSaw, 0)[i]))
                << "block " << block << ", sample " << i;
    }
    ASSERT_NE(sine, nullptr);
    EXPECT_GT(Peak(std::vector<float>(sine->mData, sine->mData + kEngineBlockLength)), 0.1);
}

// A new width waits for the next cycle start: the cycle under way keeps its
// pulse edge, and only the cycles after it are shorter high.
TEST(Oscillator, ANewWidthWaitsForTheNextCycle)
{
    constexpr float kFrequency = 100.0f; // 441 samples a cycle
    constexpr double kCycle = 441.0;
    OscillatorRig rig;
    rig.Connect(Oscillator::kSquare);
    rig.mOsc->SetDrift(0.0f);
    std::vector<float> square;
    auto rises = [&]
    {
        std::vector<size_t> at;
        for (size_t i = 1; i < square.size(); ++i)
            if (square[i - 1] < 0.0f && square[i] >= 0.0f)
                at.push_back(i);
        return at;
    };
    auto fallAfter = [&](size_t from)
    {
        for (size_t i = from + 1; i < square.size(); ++i)
            if (square[i - 1] >= 0.0f && square[i] < 0.0f)
                return i;
        return square.size();
    };
    for (int b = 0; b < 100; ++b)
        Append(square, rig.Step(Oscillator::kSquare, kFrequency, 0.5f));
    // On to a block that starts early in a high part.
    for (;;)
    {
        const std::vector<size_t> at = rises();
        ASSERT_FALSE(at.empty());
        const size_t since = square.size() - at.back();
        if (since >= 20 && since <= 150)
            break;
        Append(square, rig.Step(Oscillator::kSquare, kFrequency, 0.5f));
    }
    const size_t rise = rises().back();
    for (int b = 0; b < 80; ++b)
        Append(square, rig.Step(Oscillator::kSquare, kFrequency, 0.2f));
    EXPECT_NEAR(static_cast<double>(fallAfter(rise) - rise), 0.5 * kCycle, 2.0) << "the cycle under way";
    const std::vector<size_t> at = rises();
    const size_t next = *std::upper_bound(at.begin(), at.end(), rise);
    EXPECT_LT(static_cast<double>(fallAfter(next) - next), 0.45 * kCycle) << "the next cycle";
    ASSERT_GE(at.size(), 2u);
    const size_t late = at[at.size() - 2];
    EXPECT_NEAR(static_cast<double>(fallAfter(late) - late), 0.2 * kCycle, 2.0) << "once the glide is over";
}

} // namespace
} // namespace Quenmar::Processor::Test
