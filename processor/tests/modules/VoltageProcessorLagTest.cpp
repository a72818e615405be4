// The voltage processor's lag, which runs its voices side by side in vector
// lanes, against a plain per-voice, per-sample evaluation of the same rule,
// with voices starting and stopping between blocks (lanes left partly empty).

#include "modules/VoltageProcessor.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Quenmar::Processor::Test
{
namespace
{

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(VoltageProcessor, LaggedVoicesInLanesEqualThePerVoiceRule)
{
    constexpr int kVoices = 11;
    constexpr float kLagMs = 0.3f;
    constexpr float kRate = 48000.0f;
    VoltageProcessor vp;
    Prepare(vp, kRate, kVoices);
    vp.SetLevel(0, 1.0f, false, false);
    vp.SetLag(0, kLagMs);
    vp.SettleSmoothing();
    TestSource source;
    PatchPerVoice(vp, 0, source);
    Take(vp, 0);
    const double rateKHz = static_cast<double>(kRate) * 0.001;
    const double coefficient = OnePoleCoefficient(kLagMs * rateKHz);
    // Silence first, while the channel's gain glides to its level (the lag
    // then sees the input itself); then steps, so the lag slews, and a long
    // silence it decays into through the range flushed to zero.
    constexpr long kSilentBlocks = 10;
    auto input = [kSilentBlocks](int v, long n)
    {
        const long block = n / kEngineBlockLength;
        if (block < kSilentBlocks || (block >= 40 && block < 100))
            return 0.0f;
        const long step = n / 97;
        return static_cast<float>(((step * 7 + v * 3) % 9) * 0.25 - 1.0);
    };
    double lag[kVoices]{};
    for (int block = 0; block < 130; ++block)
    {
        const long start = source.Position();
        source.Next(input, kVoices);
        bool running[kVoices];
        for (int v = 0; v < kVoices; ++v)
        {
            running[v] = block < kSilentBlocks || ((v * 5 + block * 3) % 7) < 1 + block % 6;
            vp.SetVoiceState(v, running[v] ? kRunStateRunning : kRunStateStopped);
        }
        vp.Process();
        for (int v = 0; v < kVoices; ++v)
        {
            if (!running[v])
                continue;
            const float* out = vp.Output(0, v);
            for (int i = 0; i < kEngineBlockLength; ++i)
            {
                lag[v] = FlushTiny(lag[v] + (input(v, start + i) - lag[v]) * coefficient, 1e-37);
                const float expected = static_cast<float>(lag[v]);
                ASSERT_TRUE(SameBits(out[i], expected)) << "block " << block << " voice " << v << " sample "
                                                        << i << ": " << out[i] << " vs " << expected;
            }
        }
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
