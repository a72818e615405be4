// What one sound leaves behind when the next is loaded into the same
// instance: a preset load (the PresetLoading frame around the parameter
// writes) starts the next sound from rest.

#include "processor/tests/processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr int kNoise = 27;
constexpr int kSampleHoldOut = 29;
constexpr int kKeyboardGate = 57;
constexpr int kModWheel = 60;

float Source(int source)
{
    return (static_cast<float>(source) + 2.0f) / 64.0f;
}

// A preset load as the plug-in does it: the parameters written between the
// two edges of PresetLoading.
template <typename Writes> void LoadPreset(TarvexProcessor& processor, Writes writes)
{
    processor.SetParameter(PresetLoading, 1.0f);
    writes(processor);
    processor.SetParameter(PresetLoading, 0.0f);
}

// The sample and hold heard on the left output, sampling the noise on its
// own clock (a slow one: a sample every few tenths of a second).
void SampledNoise(TarvexProcessor& p)
{
    p.SetParameter(LEVEL_NOISE, 1.0f);
    p.SetParameter(LEVEL_SAMPLE_HOLD, 1.0f);
    p.SetParameter(IN_AUDIO_SAMPLE_HOLD, Source(kNoise));
    p.SetParameter(IN_LEFT_MIXER, Source(kSampleHoldOut));
}

// The same output sampling the resting mod wheel (0), clocked by the
// keyboard gate: with no key played it holds what it took first, 0.
void SampledRest(TarvexProcessor& p)
{
    p.SetParameter(IN_AUDIO_SAMPLE_HOLD, Source(kModWheel));
    p.SetParameter(IN_CLOCK_SAMPLE_HOLD, Source(kKeyboardGate));
}

TEST(PresetLoad, TheSampleAndHoldKeepsNoValueOfThePreviousSound)
{
    // How long the first sound plays: its clock stops high or low, its held
    // value is whatever the noise gave last.
    for (const int frames : {44100, 48400, 66176, 88200})
    {
        auto processor = MakeQuietProcessor();
        LoadPreset(*processor, SampledNoise);
        const Stereo first = Render(*processor, frames);
        ASSERT_GT(Peak(first.mLeft), 0.01f) << frames << ": the first sound is heard";

        LoadPreset(*processor, SampledRest);
        const Stereo next = Render(*processor, 4400);
        EXPECT_EQ(Peak(next.mLeft), 0.0f) << "after " << frames << " frames of the first sound";
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
