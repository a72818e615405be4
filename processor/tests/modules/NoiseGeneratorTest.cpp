// The noise generator, which runs its voices side by side in vector lanes,
// against a plain per-voice, per-sample evaluation of the same rule, with
// voices starting and stopping between blocks (lanes left partly empty).

#include "modules/NoiseGenerator.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Quenmar::Processor::Test
{
namespace
{

// One voice, one sample at a time, from the generator's seeds.
class ReferenceNoise
{
public:
    explicit ReferenceNoise(int voice)
        : mX(static_cast<float>(voice * 0.01f) + 0.1), mR(voice * 0.0000000001 + 0.9999999)
    {
    }
    float Step(float colour, float level)
    {
        const double gain = (2.0f * colour + 2.0f) * level;
        const float p = colour > 0.9999f ? 0.99999f : colour;
        const double a0 = 1.0f - 2.0f * p + p * p;
        const double a1 = 2.0f * p;
        const double a2 = p * p;
        mX = 4.0 * mR * mX * (1.0 - mX);
        double y = a0 * (2.0 * mX - 1.0) + a1 * mY1 - a2 * mY2;
        if (y > -1e-37 && y < 1e-37)
            y = 0.0;
        mY2 = mY1;
        mY1 = y;
        return static_cast<float>(static_cast<float>(y) * gain);
    }

private:
    double mX, mR, mY1 = 0.0, mY2 = 0.0;
};

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(NoiseGenerator, VoicesInLanesEqualThePerVoiceRule)
{
    constexpr int kVoices = 13;
    // Colour 0 is white (no recursion), 0.999 nearly the darkest; the level
    // changes between them.
    const struct
    {
        float mColour, mLevel;
    } settings[] = {{0.0f, 1.0f}, {0.6f, 0.5f}, {0.999f, 0.25f}};
    NoiseGenerator noise;
    Prepare(noise, 48000.0f, kVoices);
    Take(noise, 0);
    std::vector<ReferenceNoise> reference;
    for (int v = 0; v < kVoices; ++v)
        reference.emplace_back(v);
    for (int block = 0; block < 60; ++block)
    {
        const auto& s = settings[block / 20];
        noise.Apply(s.mColour, s.mLevel);
        // A pattern of running voices that changes every block: 1 to 13 of
        // them, never a whole number of lanes for long.
        bool running[kVoices];
        for (int v = 0; v < kVoices; ++v)
        {
            running[v] = ((v * 7 + block * 3) % 11) < 1 + block % 10;
            noise.SetVoiceState(v, running[v] ? kRunStateRunning : kRunStateStopped);
        }
        noise.Process();
        for (int v = 0; v < kVoices; ++v)
        {
            if (!running[v])
                continue;
            const float* out = noise.Output(v);
            for (int i = 0; i < kEngineBlockLength; ++i)
            {
                const float expected = reference[v].Step(s.mColour, s.mLevel);
                ASSERT_TRUE(SameBits(out[i], expected)) << "block " << block << " voice " << v << " sample "
                                                        << i << ": " << out[i] << " vs " << expected;
            }
        }
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
