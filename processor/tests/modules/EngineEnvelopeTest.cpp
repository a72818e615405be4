// Envelopes and the amplifier heard through the engine. The envelopes follow
// the keyboard gate; ENV1 is observed on the left channel, ENV2 on the right.

#include "modules/EnvelopeGenerator.h"
#include "processor/tests/modules/EngineRig.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr int kEnv1 = 16, kEnv2 = 17, kAmplifier = 18, kOsc2Sine = 5;

// Samples a one-pole stage takes from `from` toward `target` until it passes
// `end`, with the coefficient of a time constant (ms) as the envelope stores it.
int StageSamples(double from, double target, double end, double timeConstantMs, double rate)
{
    const double a = static_cast<float>(1.0 - std::exp(-1.0 / (timeConstantMs * rate * 0.001)));
    return static_cast<int>(std::ceil(std::log((end - target) / (from - target)) / std::log(1.0 - a)));
}

// Index of the first sample at or after `from` for which pred holds, or -1.
template <class Pred> long FirstWhere(const std::vector<float>& x, size_t from, Pred pred)
{
    for (size_t i = from; i < x.size(); ++i)
        if (pred(x[i]))
            return static_cast<long>(i);
    return -1;
}

struct EnvelopeCase
{
    float mAttackKnob; // attack table: 0.5, 5, 10, 50, 100, 500, 1000, 5000, 10000 ms
    double mAttackMs;
    float mDecayKnob; // decay and release table: 1, 7, 20, 50, 100, 500, 1000, 5000, 30000 ms
    double mDecayMs;
    float mSustain;
    float mReleaseKnob;
    double mReleaseMs;
    float mRate;
};

class EnvelopeTimes : public ::testing::TestWithParam<EnvelopeCase>
{
};

TEST_P(EnvelopeTimes, StagesLastAsTheirTimeConstantsSay)
{
    const EnvelopeCase c = GetParam();
    const double rate = c.mRate;
    EngineRig rig(c.mRate);
    rig.Set(CHOIX_TRIGG_ENVELOPPES, 1.0f);
    rig.Set(ATTACK_ENVELOPPE1, c.mAttackKnob);
    rig.Set(DECAY_ENVELOPPE1, c.mDecayKnob);
    rig.Set(SUSTAIN_ENVELOPPE1, c.mSustain);
    rig.Set(RELEASE_ENVELOPPE1, c.mReleaseKnob);
    rig.ObserveLeft(kEnv1);
    rig.Render(kEngineBlockLength * 4);
    const size_t noteStart = rig.Left().size();
    rig.NoteOn(60);
    rig.RenderSeconds(1.5 * c.mAttackMs / 1000.0 + 8.0 * 1.1 * c.mDecayMs / 1000.0 + 0.05);
    const std::vector<float>& x = rig.Left();

    // Attack: from 0 toward 1.5 with 1.5 × the attack time (at least 0.3 ms),
    // ending at exactly 1.0 once past 0.999.
    const int attack = StageSamples(0.0, 1.5, 0.999, std::max(1.5 * c.mAttackMs, 0.3), rate);
    const long peak = FirstWhere(x, noteStart, [](float v) { return v == 1.0f; });
    ASSERT_GE(peak, 0);
    EXPECT_NEAR(peak - static_cast<long>(noteStart) + 1, attack, 1);

    // Decay: toward sustain − 0.1 with 1.1 × the decay time (at least 1 ms),
    // ending below sustain + 0.001.
    // (A sustain of 1 has no decay: the peak already lies below sustain + 0.001.)
    const int decay = c.mSustain + 0.001 > 1.0 ? 0
                                               : StageSamples(1.0, c.mSustain - 0.1, c.mSustain + 0.001,
                                                              std::max(1.1 * c.mDecayMs, 1.0), rate);
    const long sustained = FirstWhere(x, peak, [&](float v) { return v < c.mSustain + 0.001f; });
    ASSERT_GE(sustained, 0);
    EXPECT_NEAR(sustained - peak, decay, 1);
    EXPECT_NEAR(x.back(), c.mSustain, 1e-3);

    // Release: toward −0.1 with the release time (at least 10 ms), ending at 0
    // below 0.0001.
    const size_t releaseStart = x.size();
    const double level = x.back();
    rig.NoteOff(60);
    rig.RenderSeconds(8.0 * std::max(c.mReleaseMs, 10.0) / 1000.0 + 0.02);
    const int release = StageSamples(level, -0.1, 0.0001, std::max(c.mReleaseMs, 10.0), rate);
    const long silent = FirstWhere(rig.Left(), releaseStart, [](float v) { return v == 0.0f; });
    ASSERT_GE(silent, 0);
    EXPECT_NEAR(silent - static_cast<long>(releaseStart), release, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Times, EnvelopeTimes,
    ::testing::Values(EnvelopeCase{0.5f, 100.0, 0.5f, 100.0, 0.5f, 0.5f, 100.0, 48000.0f},
                      // The floors: attack 0.5 ms → 0.75 ms, decay 1 ms → 1.1 ms, release 1 ms → 10 ms.
                      EnvelopeCase{0.0f, 0.5, 0.0f, 1.0, 0.2f, 0.0f, 1.0, 48000.0f},
                      EnvelopeCase{0.25f, 10.0, 0.375f, 50.0, 0.8f, 0.25f, 20.0, 44100.0f},
                      EnvelopeCase{0.5f, 100.0, 0.125f, 7.0, 0.0f, 0.125f, 7.0, 96000.0f},
                      EnvelopeCase{0.625f, 500.0, 0.5f, 100.0, 1.0f, 0.625f, 500.0, 48000.0f}));

TEST(EngineEnvelope, ArEnvelopeHoldsFullLevelAndReleases)
{
    const double rate = 48000.0;
    EngineRig rig(static_cast<float>(rate));
    rig.Set(CHOIX_TRIGG_ENVELOPPES, 1.0f);
    rig.Set(ATTACK_ENVELOPPE2, 0.25f); // 10 ms
    rig.Set(RELEASE_ENVELOPPE2, 0.5f); // 100 ms
    rig.ObserveRight(kEnv2);
    rig.NoteOn(60);
    rig.RenderSeconds(0.3);
    const std::vector<float>& x = rig.Right();
    const long peak = FirstWhere(x, 0, [](float v) { return v == 1.0f; });
    EXPECT_NEAR(peak + 1, StageSamples(0.0, 1.5, 0.999, 15.0, rate), 1);
    // One sample toward 0.9, then the sustain glides back to 1.
    EXPECT_LT(x[peak + 1], 1.0f);
    EXPECT_GT(x[peak + 1], 0.99f);
    EXPECT_NEAR(x.back(), 1.0f, 1e-6);
    const size_t releaseStart = x.size();
    rig.NoteOff(60);
    rig.RenderSeconds(1.0);
    const long silent = FirstWhere(rig.Right(), releaseStart, [](float v) { return v == 0.0f; });
    EXPECT_NEAR(silent - static_cast<long>(releaseStart), StageSamples(1.0, -0.1, 0.0001, 100.0, rate), 1);
}

TEST(EngineEnvelope, TimesFollowARateChangeWithoutAKnobMoving)
{
    for (const float rate : {96000.0f, 44100.0f})
    {
        EngineRig rig(48000.0f);
        rig.Set(CHOIX_TRIGG_ENVELOPPES, 1.0f);
        rig.Set(ATTACK_ENVELOPPE1, 0.5f); // 100 ms
        rig.ObserveLeft(kEnv1);
        rig.SetRate(rate);
        rig.NoteOn(60);
        rig.RenderSeconds(0.3);
        const long peak = FirstWhere(rig.Left(), 0, [](float v) { return v == 1.0f; });
        EXPECT_NEAR(peak + 1, StageSamples(0.0, 1.5, 0.999, 150.0, rate), 1) << rate;
    }
}

TEST(EngineEnvelope, ANoteRightAfterAllNotesOffStillAttacks)
{
    EngineRig rig(48000.0f);
    rig.Set(CHOIX_TRIGG_ENVELOPPES, 1.0f);
    rig.ObserveLeft(kEnv1);
    rig.NoteOn(60);
    rig.RenderSeconds(0.1);
    // All notes off and a new note reach the engine in the same block.
    rig.Processor().AllNotesOff();
    rig.NoteOn(64);
    rig.Clear();
    rig.RenderSeconds(0.1);
    EXPECT_EQ(Peak(rig.Left()), 1.0);
    EXPECT_GT(rig.Left().back(), 0.99f);
}

// Retrigger (message 56) acts on the next block whatever its gate does.
TEST(Envelope, RetriggerGivesTheNextBlockAnEdge)
{
    struct Case
    {
        float mGateBefore;
        float mGateAfter;
        int mStageAfter;
    };
    // Gate held high: the attack restarts; held low: a release starts; a gate
    // that rises or falls in that block gives its own edge.
    for (const Case c :
         {Case{1.0f, 1.0f, kStageAttack}, Case{0.0f, 1.0f, kStageAttack}, Case{1.0f, 0.0f, kStageRelease}})
    {
        EnvelopeGenerator env;
        Prepare(env, 48000.0f, 1);
        env.SetTimes(100.0, 100.0, 100.0, 0.5);
        TestSource gate(true);
        Patch(env, 0, gate.Port());
        Take(env, 0);
        for (int b = 0; b < 200; ++b)
        {
            gate.Constant(c.mGateBefore);
            env.Process();
        }
        env.RetriggerVoice(0);
        gate.Constant(c.mGateAfter);
        env.Process();
        EXPECT_EQ(env.GetStage(0), c.mStageAfter) << c.mGateBefore << " → " << c.mGateAfter;
    }
}

struct GainCase
{
    const char* mName;
    float mLinearAmountKnob; // amount table: 0, .01, .025, .05, .1, .2, .3, .5, .7, .8, 1
    float mExpAmountKnob;
    float mMode1;
    float mSustain;
    float mAudioKnob;
    double mGain;
};

class AmplifierGain : public ::testing::TestWithParam<GainCase>
{
};

TEST_P(AmplifierGain, FollowsTheGainLaw)
{
    const GainCase c = GetParam();
    const double rate = 48000.0;
    EngineRig rig(static_cast<float>(rate));
    rig.Set(CHOIX_TRIGG_ENVELOPPES, 1.0f);
    rig.Set(SUSTAIN_ENVELOPPE1, c.mSustain);
    rig.Patch(IN_AUDIO1_VCA, kOsc2Sine);
    rig.Set(AMOUNT_AUDIO1_VCA, c.mAudioKnob);
    rig.Set(AMOUNT_AM_LIN_VCA, c.mLinearAmountKnob); // AM 1, normalled to ENV2 (held at 1)
    rig.Set(AMOUNT_AM_EXP_VCA, c.mExpAmountKnob);    // AM 2, normalled to ENV1 (held at the sustain)
    rig.Set(MODE_AM1_VCA, c.mMode1);
    rig.ObserveLeft(kAmplifier);
    rig.ObserveRight(kOsc2Sine);
    rig.NoteOn(60);
    rig.RenderSeconds(1.0);
    const size_t skip = 24000;
    const double in = Magnitude(rig.Right(), 130.81, rate, skip);
    const double out = Magnitude(rig.Left(), 130.81, rate, skip);
    ASSERT_NEAR(in, 1.0, 0.01);
    if (c.mGain == 0.0)
        EXPECT_EQ(Peak(rig.Left(), skip), 0.0) << c.mName;
    else
        EXPECT_NEAR(out / in / c.mGain, 1.0, 0.01) << c.mName;
}

INSTANTIATE_TEST_SUITE_P(
    Laws, AmplifierGain,
    ::testing::Values(GainCase{"exp unity", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0},
                      GainCase{"exp 0.9 is -16 dB", 0.0f, 1.0f, 0.0f, 0.9f, 1.0f, 0.15848932},
                      GainCase{"exp amount 0.8", 0.0f, 0.9f, 0.0f, 1.0f, 1.0f, 0.025118864},
                      GainCase{"exp half", 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, 1e-4},
                      GainCase{"linear amount 0.5", 0.7f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5},
                      GainCase{"linear plus exp", 0.7f, 1.0f, 0.0f, 1.0f, 1.0f, 1.5},
                      GainCase{"AM 1 exponential", 0.7f, 0.0f, 1.0f, 1.0f, 1.0f, 1e-4},
                      GainCase{"audio level 0.5", 0.0f, 1.0f, 0.0f, 1.0f, 0.7f, 0.5},
                      GainCase{"no modulation is silence", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0}));

} // namespace
} // namespace Quenmar::Processor::Test
