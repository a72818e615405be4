// Delay, chorus and reverb heard through the engine: an impulse on the
// external input, patched into the mixer, runs through the mono mix into the
// effects.

#include "processor/tests/modules/EngineRig.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr int kExternal = 24, kReverbRight = 23;

// An engine whose mono mix is the external input (gain 2: an input of 0.5
// gives 1.0), with an impulse at `impulse`.
void ImpulseIntoTheMix(EngineRig& rig, size_t impulse)
{
    rig.Set(AMOUNT_EXTERNAL_AUDIO, 1.0f);
    rig.Patch(IN_AUDIO2_MIXER, kExternal);
    rig.SetInput([impulse](size_t i) { return i == impulse ? 0.5f : 0.0f; });
}

// Samples after the impulse of the largest magnitude in x within [from, to).
long PeakAfter(const std::vector<float>& x, size_t impulse, size_t from, size_t to)
{
    size_t best = impulse + from;
    for (size_t i = impulse + from; i < impulse + to && i < x.size(); ++i)
        if (std::fabs(x[i]) > std::fabs(x[best]))
            best = i;
    return static_cast<long>(best - impulse);
}

struct DelayCase
{
    const char* mName;
    float mSync;
    float mTempo;
    float mLeftKnob;
    float mRightKnob;
    float mFeedbackKnob;
    double mLeftMs;
    double mRightMs;
    double mFeedback;
};

class DelayEchoes : public ::testing::TestWithParam<DelayCase>
{
};

TEST_P(DelayEchoes, ArriveAfterTheTimeAndDecayByTheFeedback)
{
    const DelayCase c = GetParam();
    const double rate = 48000.0;
    EngineRig rig(static_cast<float>(rate));
    // The times glide from their start values: give them five seconds.
    const size_t impulse = static_cast<size_t>(5.0 * rate);
    ImpulseIntoTheMix(rig, impulse);
    rig.SetTempo(c.mTempo);
    rig.Set(TRAPPE_EFFETS, 1.0f);
    rig.Set(DRY_WET_DELAY, 1.0f); // all wet: no dry signal
    rig.Set(SYNCHRO_DELAY, c.mSync);
    rig.Set(TIME_LEFT_DELAY, c.mLeftKnob);
    rig.Set(TIME_RIGHT_DELAY, c.mRightKnob);
    rig.Set(FEEDBACK_LEFT_DELAY, c.mFeedbackKnob);
    rig.Set(FEEDBACK_RIGHT_DELAY, 0.0f);
    rig.RenderSeconds(5.0 + 2.0 * c.mLeftMs / 1000.0 + c.mRightMs / 1000.0 + 0.1);
    // A time of t ms reads i = t × samples per ms samples behind the newest
    // write, which is itself one sample old: the echo comes i + 1 later. (The
    // times glide toward their targets and may end a hair short of them.)
    const long left = static_cast<long>(c.mLeftMs * rate / 1000.0) + 1;
    const long right = static_cast<long>(c.mRightMs * rate / 1000.0) + 1;
    const std::vector<float>& l = rig.Left();
    const std::vector<float>& r = rig.Right();
    const long leftEcho = PeakAfter(l, impulse, 1, left + 100);
    const long rightEcho = PeakAfter(r, impulse, 1, right + 100);
    EXPECT_NEAR(leftEcho, left, 1) << c.mName;
    EXPECT_NEAR(l[impulse + leftEcho], 1.0, 1e-3) << c.mName;
    EXPECT_NEAR(rightEcho, right, 1) << c.mName;
    EXPECT_NEAR(r[impulse + rightEcho], 1.0, 1e-3) << c.mName;
    // The second echo of the left side, scaled by the feedback; none on the right.
    EXPECT_NEAR(l[impulse + 2 * leftEcho], c.mFeedback, 1e-3) << c.mName;
    EXPECT_LT(std::fabs(r[impulse + 2 * rightEcho]), 1e-3) << c.mName;
    EXPECT_LT(Peak(std::vector<float>(l.begin(), l.begin() + impulse + leftEcho - 1), impulse), 1e-3)
        << c.mName;
}

// Delay-time table: knob 0.1 is 20 ms, 0.2 is 50 ms. Synchronised at 120
// beats per minute: division 1 (knob 0.45) is 500 ms, −2 (0.4) 250 ms, and
// 9 (knob 1) would be 4500 ms, held at 3000 ms. Feedback 1 is held at 0.99.
INSTANTIATE_TEST_SUITE_P(
    Times, DelayEchoes,
    ::testing::Values(DelayCase{"free", 0.0f, 120.0f, 0.1f, 0.2f, 0.5f, 20.0, 50.0, 0.5},
                      DelayCase{"synced", 1.0f, 120.0f, 0.45f, 0.4f, 0.5f, 500.0, 250.0, 0.5},
                      DelayCase{"synced at 90", 1.0f, 90.0f, 0.45f, 0.4f, 0.25f, 666.6667, 333.3333, 0.25},
                      DelayCase{"held at 3 s", 1.0f, 120.0f, 1.0f, 0.45f, 1.0f, 3000.0, 500.0, 0.99}));

TEST(EngineChorus, LinesSitAtTheBaseDelayPlusOppositeOffsets)
{
    const double rate = 48000.0;
    EngineRig rig(static_cast<float>(rate));
    const size_t impulse = static_cast<size_t>(0.5 * rate);
    ImpulseIntoTheMix(rig, impulse);
    rig.Set(TRAPPE_EFFETS, 1.0f);
    rig.Set(DRY_WET_CHORUS, 1.0f); // all wet
    rig.Set(DEPTH_CHORUS, 0.0f);   // no main modulation: the base delay itself
    rig.RenderSeconds(0.6);
    const std::vector<float>& l = rig.Left();
    const std::vector<float>& r = rig.Right();
    const long left = PeakAfter(l, impulse, 0, static_cast<size_t>(0.03 * rate));
    const long right = PeakAfter(r, impulse, 0, static_cast<size_t>(0.03 * rate));
    // 20 ms plus 0 to 6.25 ms each, the two offsets adding up to 6.25 ms
    // (plus the sample every read lags behind the newest write).
    for (const long at : {left, right})
    {
        EXPECT_GE(at, static_cast<long>(0.020 * rate));
        EXPECT_LE(at, static_cast<long>(0.02625 * rate) + 2);
    }
    EXPECT_NEAR(left + right, 2.0 * 0.020 * rate + 0.00625 * rate + 2.0, 2.0);
    EXPECT_GT(std::fabs(l[impulse + left]), 0.3);
    // All wet: nothing of the dry impulse is left.
    EXPECT_LT(std::fabs(l[impulse]), 1e-3);
}

class ReverbArrivals : public ::testing::TestWithParam<float>
{
};

TEST_P(ReverbArrivals, ImpulseArrivesAfterThePreDelayThenThroughTheOutputTaps)
{
    const float rate = GetParam();
    // Built at 48 kHz and moved to the rate without touching a knob: the
    // lengths follow the rate at once.
    EngineRig rig(48000.0f);
    const size_t impulse = static_cast<size_t>(rate);
    ImpulseIntoTheMix(rig, impulse);
    rig.Set(AMOUNT_PAN_MIXER, 1.0f);   // the dry signal goes right only
    rig.Set(AMOUNT_LEFT_REVERB, 1.0f); // left: the left tank's return alone
    rig.ObserveRight(kReverbRight);    // right: the right tank's output
    rig.SetRate(rate);
    rig.RenderSeconds(1.2);
    const double perMs = rate / 1000.0;
    auto samples = [perMs](double ms) { return static_cast<long>(ms * perMs + 0.5); };
    const long preDelay = samples(10.1);
    for (const std::vector<float>* x : {&rig.Left(), &rig.Right()})
    {
        EXPECT_LT(Peak(std::vector<float>(x->begin(), x->begin() + impulse + preDelay)), 1e-30);
        EXPECT_GT((*x)[impulse + preDelay], 0.1f); // the equalised impulse
    }
    // The first output tap of each tank (20.1 ms left, 21.3 ms right; then
    // 79.3 and 80.1 ms) stands out of the diffuse sound around it.
    auto standsOut = [&](const std::vector<float>& x, long at)
    {
        const size_t i = impulse + preDelay + at;
        double around = 0.0;
        for (const long k : {-3, -2, -1, 1, 2, 3})
            around = std::max(around, std::fabs(static_cast<double>(x[i + k])));
        return std::fabs(x[i]) > 5.0 * around;
    };
    EXPECT_TRUE(standsOut(rig.Left(), samples(20.1)));
    EXPECT_TRUE(standsOut(rig.Left(), samples(79.3)));
    EXPECT_TRUE(standsOut(rig.Right(), samples(21.3)));
    EXPECT_TRUE(standsOut(rig.Right(), samples(80.1)));
}

INSTANTIATE_TEST_SUITE_P(Rates, ReverbArrivals, ::testing::Values(48000.0f, 44100.0f, 96000.0f));

TEST(EngineReverb, AnImpulseAfterLongSilenceIsNotLostInThePreDelay)
{
    // However long the silence before it, an impulse reaches the reverb.
    for (const double seconds : {0.5, 1.0, 2.0, 3.3})
    {
        EngineRig rig(48000.0f);
        const size_t impulse = static_cast<size_t>(seconds * 48000.0);
        ImpulseIntoTheMix(rig, impulse);
        rig.Set(AMOUNT_PAN_MIXER, 1.0f);
        rig.Set(AMOUNT_LEFT_REVERB, 1.0f);
        rig.RenderSeconds(seconds + 0.1);
        EXPECT_GT(rig.Left()[impulse + 485], 0.1f) << seconds;
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
