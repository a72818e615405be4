// The exponential amplifier's gain follows its one-pole smoothing sample by
// sample, whether a block is computed step by step or recognised as one that
// holds still: against the smoothing written out for every sample, each
// output is the same bit for bit, through held stretches, steps inside a
// block, a block that moves only in its last sample and a signed zero.

#include "processor/tests/modules/AmplifierRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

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

TEST(AmplifierSmoothing, EverySampleFollowsTheOnePoleSmoothing)
{
    AmplifierRig rig(0.9f);
    float gain = 0.0f;
    long firstDifference = -1;
    for (int b = 0; b < 280 && firstDifference < 0; ++b)
    {
        const long start = rig.Next(Control);
        const float* out = rig.Output();
        for (int j = 0; j < kEngineBlockLength && firstDifference < 0; ++j)
        {
            const long i = start + j;
            const float x = Control(i);
            gain = AmplifierRig::Smooth(gain, x == 0.0f ? 0.0f : rig.LawTarget(x));
            const float expected = AmplifierRig::Audio(i) * AmplifierRig::kLevel * gain;
            if (!SameBits(out[j], expected))
                firstDifference = i;
        }
    }
    EXPECT_EQ(firstDifference, -1) << "block " << firstDifference / kBlock << ", sample "
                                   << firstDifference % kBlock;
}

} // namespace
} // namespace Quenmar::Processor::Test
