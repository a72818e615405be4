// The exponential amplifier's gain follows its one-pole smoothing sample by
// sample, whether a block is computed step by step or recognised as one that
// holds still: against the smoothing written out for every sample, each
// output is the same bit for bit, through held stretches, steps inside a
// block, a block that moves only in its last sample and a signed zero.

#include "modules/Amplifier.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr double kRate = 48000.0;
constexpr long kBlock = kEngineBlockLength;

// Stretches of the control input, by block: long holds (the gain settles),
// a step in the middle of a block, one in the last sample of a block, a
// slow ramp, -0 after 0 and a close.
float Control(long i)
{
    const long block = i / kBlock;
    const long at = i % kBlock;
    if (block < 40)
        return 0.9f;
    if (block < 80)
        return at < 17 && block == 40 ? 0.9f : 0.7f;
    if (block < 120)
        return block == 80 && at == kBlock - 1 ? 0.75f : 0.7f;
    if (block < 160)
        return 0.7f + 0.0001f * static_cast<float>(i - 120 * kBlock);
    if (block < 200)
        return 0.0f;
    if (block < 240)
        return -0.0f;
    return 1.0f;
}

float Audio(long i)
{
    return 0.8f * static_cast<float>(std::sin(0.013 * static_cast<double>(i)));
}

TEST(AmplifierSmoothing, EverySampleFollowsTheOnePoleSmoothing)
{
    Amplifier amplifier;
    Prepare(amplifier, static_cast<float>(kRate));
    AmplifierSettings settings;
    settings.mLevel1 = 0.7f;
    settings.mAmount2 = 0.9f;
    settings.mExponential2 = 1;
    amplifier.Apply(settings);
    TestSource audio;
    TestSource control;
    amplifier.SetInputPort(Amplifier::kAudio1, 0, audio.Port());
    amplifier.SetInputPort(Amplifier::kAm2, 0, control.Port());
    amplifier.AcquireOutput(0, 0);
    amplifier.SetVoiceState(0, kVoiceRunning);

    const double coefficient = OnePoleCoefficient(kRate * 0.001);
    float gain = 0.0f;
    long firstDifference = -1;
    for (int b = 0; b < 280 && firstDifference < 0; ++b)
    {
        const long start = audio.Position();
        audio.Next([](int, long i) { return Audio(i); });
        control.Next([](int, long i) { return Control(i); });
        amplifier.Process();
        const float* out = amplifier.Output(0);
        for (int j = 0; j < kEngineBlockLength && firstDifference < 0; ++j)
        {
            const long i = start + j;
            const float x = Control(i);
            const float target =
                x == 0.0f
                    ? 0.0f
                    : static_cast<float>(std::exp((8.0 * x * settings.mAmount2 - 8.0) * 2.302585092994046));
            gain = FlushTinyF(static_cast<float>(gain - (gain - target) * coefficient), 1e-37f);
            const float expected = Audio(i) * settings.mLevel1 * gain;
            if (!SameBits(out[j], expected))
                firstDifference = i;
        }
    }
    EXPECT_EQ(firstDifference, -1) << "block " << firstDifference / kBlock << ", sample "
                                   << firstDifference % kBlock;
}

} // namespace
} // namespace Quenmar::Processor::Test
