// Voices with no note rest after whatever stopped them: a sample-rate change
// or a panic stops every voice's envelopes, and the voices must not keep
// running (costing their modules' time, and sounding where a patch bypasses
// the amplifier) until a note comes.

#include "processor/tests/modules/EngineRig.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr int kOsc1Saw = 1;
constexpr int kVoices = 32;

int RunningVoices(EngineRig& rig)
{
    int running = 0;
    for (int v = 0; v < kVoices; ++v)
        running += rig.Engine().GetVoiceRunState(v) == kRunStateRunning ? 1 : 0;
    return running;
}

void Polyphonic(EngineRig& rig)
{
    rig.Set(MONO_UNI_POLY, 0.0f);
    rig.Set(NBR_VOICES, 1.0f);             // 32 voices
    rig.Set(CHOIX_TRIGG_ENVELOPPES, 1.0f); // the keyboard gates the envelopes
}

struct StopCase
{
    const char* mName;
    std::function<void(EngineRig&)> mStop;
};

const StopCase kStops[] = {
    {"RateChange", [](EngineRig& rig) { rig.SetRate(44100.0f); }},
    {"SameRateAgain", [](EngineRig& rig) { rig.SetRate(rig.Rate()); }},
    {"Panic",
     [](EngineRig& rig)
     {
         rig.Set(Panic, 1.0f);
         rig.Set(Panic, 0.0f);
     }},
};

class RestingVoices : public ::testing::TestWithParam<StopCase>
{
};

TEST_P(RestingVoices, OnlyVoiceZeroRunsWithoutNotes)
{
    EngineRig rig;
    Polyphonic(rig);
    rig.RenderSeconds(0.05);
    ASSERT_EQ(RunningVoices(rig), 1);
    GetParam().mStop(rig);
    rig.RenderSeconds(0.05);
    EXPECT_EQ(RunningVoices(rig), 1);
    EXPECT_EQ(rig.Engine().GetVoiceRunState(0), kRunStateRunning);
}

TEST_P(RestingVoices, ADroneKeepsItsLevel)
{
    // Oscillator 1's saw straight into the mixer's left input, which sums every running voice:
    // voices left running after the stop would each add their own saw.
    EngineRig rig;
    Polyphonic(rig);
    rig.ObserveLeft(kOsc1Saw);
    rig.RenderSeconds(0.2);
    rig.Clear();
    rig.RenderSeconds(0.2);
    const double before = Rms(rig.Left());
    ASSERT_GT(before, 0.01);
    GetParam().mStop(rig);
    rig.RenderSeconds(0.2);
    rig.Clear();
    rig.RenderSeconds(0.2);
    EXPECT_NEAR(20.0 * std::log10(Rms(rig.Left()) / before), 0.0, 1.0);
}

TEST_P(RestingVoices, NotesStillPlayAndEnd)
{
    EngineRig rig;
    Polyphonic(rig);
    GetParam().mStop(rig);
    rig.RenderSeconds(0.05);
    for (int n = 0; n < 4; ++n)
        rig.NoteOn(60 + n);
    rig.RenderSeconds(0.1);
    // Four voices play (voice 0 runs anyway, with a note or not).
    EXPECT_GE(RunningVoices(rig), 4);
    EXPECT_LE(RunningVoices(rig), 5);
    for (int n = 0; n < 4; ++n)
        rig.NoteOff(60 + n);
    rig.RenderSeconds(2.0);
    EXPECT_EQ(RunningVoices(rig), 1);
}

INSTANTIATE_TEST_SUITE_P(Stops, RestingVoices, ::testing::ValuesIn(kStops),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.mName; });

} // namespace
} // namespace Quenmar::Processor::Test
