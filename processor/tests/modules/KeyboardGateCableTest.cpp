// The keyboard gate patched by cable into the amplifier's linear control
// input opens each voice for as long as its key is held, whatever the voice
// mode, with no envelope in the patch to keep the voice running.

#include "processor/tests/modules/EngineRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr int kOsc1Saw = 1;
constexpr int kAmplifier = 18;
constexpr int kKeyboardGate = 57;
constexpr size_t kHalfSecond = 24000;

double Peak(const std::vector<float>& x)
{
    double peak = 0.0;
    for (float s : x)
        peak = std::max(peak, std::fabs(static_cast<double>(s)));
    return peak;
}

struct VoiceMode
{
    const char* mName;
    float mKnob; // below 1/3 polyphonic, from 2/3 monophonic
};

class GateIntoAmplifier : public ::testing::TestWithParam<VoiceMode>
{
};

TEST_P(GateIntoAmplifier, HeldKeysSoundAndReleasedKeysFallSilent)
{
    EngineRig rig;
    rig.Set(MONO_UNI_POLY, GetParam().mKnob);
    rig.Patch(IN_AUDIO1_VCA, kOsc1Saw);
    rig.Patch(IN_AM_LIN_VCA, kKeyboardGate);
    rig.Set(AMOUNT_AUDIO1_VCA, kAmountFull);
    rig.Set(AMOUNT_AM_LIN_VCA, kAmountFull);
    rig.Set(AMOUNT_AM_EXP_VCA, 0.0f); // the envelope's control input unplugged
    rig.ObserveLeft(kAmplifier);
    rig.Render(kHalfSecond);
    EXPECT_EQ(Peak(rig.Left()), 0.0) << "no key held";

    rig.Clear();
    rig.NoteOn(60);
    rig.Render(kHalfSecond);
    // The sawtooth reaches about 0.6 at the amplifier's level.
    EXPECT_GT(Peak(rig.Left()), 0.5) << "key held";

    rig.NoteOff(60);
    rig.Render(kHalfSecond);
    rig.Clear();
    rig.Render(kHalfSecond);
    EXPECT_EQ(Peak(rig.Left()), 0.0) << "key released";
}

INSTANTIATE_TEST_SUITE_P(EngineKeyboardGate, GateIntoAmplifier,
                         ::testing::Values(VoiceMode{"Polyphonic", 0.0f}, VoiceMode{"Monophonic", 1.0f}),
                         [](const ::testing::TestParamInfo<VoiceMode>& info) { return info.param.mName; });

} // namespace
} // namespace Quenmar::Processor::Test
