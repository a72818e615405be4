// The default patch plays: oscillator 1's pulse through the filter and the
// amplifier into the mixer, shaped by envelope 1, gives a pitched tone that
// does not clip.

#include "processor/tests/modules/EngineRig.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

namespace Quenmar::Processor::Test
{
namespace
{

std::vector<float> Slice(const std::vector<float>& x, double from, double to, double rate)
{
    return std::vector<float>(x.begin() + static_cast<long>(from * rate),
                              x.begin() + static_cast<long>(to * rate));
}

TEST(DefaultPatch, AHeldNoteIsAPitchedToneThatDoesNotClip)
{
    const double rate = 48000.0;
    EngineRig rig(static_cast<float>(rate), true);
    // The default envelopes follow the sample-and-hold clock (two gates per
    // second at 120 beats per minute); the keyboard gate makes a held note one
    // long tone.
    rig.Set(CHOIX_TRIGG_ENVELOPPES, 1.0f);
    rig.NoteOn(60);
    rig.RenderSeconds(2.0);
    const std::vector<float> held = Slice(rig.Left(), 0.5, 2.0, rate);
    // The vibrato (5 Hz, 1.6 semitones) moves the pitch around 130.81 Hz.
    EXPECT_NEAR(MeasureFrequency(held, rate) / 130.81, 1.0, 0.01);
    EXPECT_GT(Rms(held), 0.005);
    EXPECT_LT(Peak(rig.Left()), 1.0);
    EXPECT_LT(Peak(rig.Right()), 1.0);
    // Both channels carry the mono mix at the centre pan.
    EXPECT_NEAR(Rms(Slice(rig.Right(), 0.5, 2.0, rate)) / Rms(held), 1.0, 1e-3);

    rig.NoteOff(60);
    rig.Clear();
    rig.RenderSeconds(1.0);
    // A 10 ms release: silent well within 0.2 s.
    EXPECT_LT(Peak(Slice(rig.Left(), 0.2, 1.0, rate)), 1e-4);
    EXPECT_LT(Peak(Slice(rig.Right(), 0.2, 1.0, rate)), 1e-4);
}

TEST(DefaultPatch, TheSampleAndHoldClockGatesTheEnvelopes)
{
    const double rate = 48000.0;
    EngineRig rig(static_cast<float>(rate), true);
    rig.NoteOn(60);
    rig.RenderSeconds(2.0);
    // Two gates per second: 0.25 s on, 0.25 s off.
    int onsets = 0;
    bool sounding = false;
    const auto& x = rig.Left();
    const size_t window = 480;
    for (size_t i = 0; i + window < x.size(); i += window)
    {
        const double level = Rms(std::vector<float>(x.begin() + i, x.begin() + i + window));
        if (!sounding && level > 1e-3)
            ++onsets;
        sounding = level > 1e-3;
    }
    EXPECT_EQ(onsets, 4);
    EXPECT_LT(Peak(x), 1.0);
}

} // namespace
} // namespace Quenmar::Processor::Test
