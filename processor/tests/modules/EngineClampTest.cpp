// Extreme but reachable values: inputs far outside a table, and knob values a
// host may send outside 0..1 (or not numbers at all). Every read stays inside
// its table and the output stays finite.

#include "processor/tests/modules/EngineRig.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr int kTracking1 = 35, kSeqBus1 = 52, kKeyboardPitch2 = 55;

bool AllFinite(const std::vector<float>& x)
{
    return std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); });
}

TEST(EngineClamps, TrackingInputsBeyondTheCurveReadItsEnds)
{
    EngineRig rig(48000.0f);
    std::vector<float> curve(255);
    for (int i = 0; i < 255; ++i)
        curve[i] = 1.0f + static_cast<float>(i); // 1 .. 255, never 0
    uint32_t size = 1020;
    ASSERT_TRUE(rig.Processor().SetParameterData(COURBE1_TRACKING, curve.data(), &size));
    rig.Set(AMOUNT_1_TRACKING, 1.0f);
    rig.Set(SMOOTH_1_TRACKING, 0.0f);
    rig.Set(FREQ_1_TRACKING, 0.0f);
    // Keyboard pitch 2 is one unit per octave: the lowest and highest keys
    // lie more than a whole curve beyond its ends.
    rig.Patch(IN_1_TRACKING, kKeyboardPitch2);
    rig.ObserveLeft(kTracking1);
    for (const auto& [note, value] : {std::pair{127, 255.0f}, std::pair{21, 1.0f}})
    {
        rig.NoteOn(note);
        rig.Clear();
        rig.RenderSeconds(0.05);
        rig.NoteOff(note);
        EXPECT_FLOAT_EQ(rig.Left().back(), value) << note;
    }
}

TEST(EngineClamps, SequencerStepValuesStayWithinPlusMinusOne)
{
    EngineRig rig(48000.0f);
    rig.ObserveLeft(kSeqBus1);
    // Editing a step while stopped makes it the current one.
    for (const auto& [knob, value] : {std::pair{3.0f, 1.0f}, std::pair{-2.0f, -1.0f},
                                      std::pair{std::numeric_limits<float>::quiet_NaN(), 0.0f}})
    {
        rig.Set(SET_PAS1_SEQUENCEUR, knob);
        rig.Clear();
        rig.RenderSeconds(0.02);
        EXPECT_NEAR(rig.Left().back(), value, 1e-5) << knob;
    }
}

TEST(EngineClamps, DelayFeedbackBeyondOneStillDecays)
{
    const double rate = 48000.0;
    for (const float feedback : {5.0f, -5.0f})
    {
        EngineRig rig(static_cast<float>(rate));
        rig.Set(AMOUNT_EXTERNAL_AUDIO, 1.0f);
        rig.Patch(IN_AUDIO2_MIXER, 24);
        const size_t impulse = static_cast<size_t>(5.0 * rate);
        rig.SetInput([impulse](size_t i) { return i == impulse ? 0.5f : 0.0f; });
        rig.Set(TRAPPE_EFFETS, 1.0f);
        rig.Set(DRY_WET_DELAY, 1.0f);
        rig.Set(TIME_LEFT_DELAY, 0.1f); // 20 ms: the echo comes 961 samples later
        rig.Set(FEEDBACK_LEFT_DELAY, feedback);
        rig.RenderSeconds(5.5);
        const std::vector<float>& l = rig.Left();
        const double first = std::fabs(l[impulse + 961]);
        EXPECT_NEAR(std::fabs(l[impulse + 2 * 961]) / first, 0.99, 2e-3) << feedback;
        EXPECT_NEAR(std::fabs(l[impulse + 10 * 961]) / first, std::pow(0.99, 9), 5e-3) << feedback;
    }
}

TEST(EngineClamps, KnobValuesOutsideTheirRangeKeepTheOutputFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float value : {nan, inf, -inf, 1e9f, -1e9f, 3.0f, -2.0f})
    {
        EngineRig rig(48000.0f);
        rig.Set(CHOIX_TRIGG_ENVELOPPES, 1.0f);
        rig.Set(TRAPPE_EFFETS, 1.0f);
        rig.Set(DRY_WET_CHORUS, 0.5f);
        rig.Set(DRY_WET_DELAY, 0.5f);
        rig.Set(AMOUNT_LEFT_REVERB, 0.5f);
        // Values the processor hands on unchanged (or only scaled).
        for (const int32_t id : {DEPTH_CHORUS, FEEDBACK_LEFT_DELAY, FEEDBACK_RIGHT_DELAY, SUSTAIN_ENVELOPPE1,
                                 SET_PAS1_SEQUENCEUR})
            rig.Set(id, value);
        rig.NoteOn(60);
        rig.RenderSeconds(1.0);
        rig.NoteOff(60);
        rig.RenderSeconds(0.5);
        EXPECT_TRUE(AllFinite(rig.Left())) << value;
        EXPECT_TRUE(AllFinite(rig.Right())) << value;
        EXPECT_LT(Peak(rig.Left()), 10.0) << value;
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
