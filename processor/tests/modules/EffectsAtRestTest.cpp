// Effects whose tails have died out rest until sound comes again: an
// impulse after a long silence gets exactly the answer the first impulse got
// (lines, counters and positions carried through the rest as if computed).

#include "processor/tests/modules/EngineRig.h"
#include "modules/Chorus.h"
#include "modules/ModuleKit.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr int kExternal = 24;
constexpr double kRate = 48000.0;

struct RestCase
{
    const char* mName;
    std::vector<std::pair<int32_t, float>> mSettings;
    double mRestSeconds; // long enough for the tail to end and the effect to rest
};

class EffectsAtRest : public ::testing::TestWithParam<RestCase>
{
};

TEST_P(EffectsAtRest, AnImpulseAfterTheRestSoundsAsTheFirstOne)
{
    const RestCase& c = GetParam();
    EngineRig rig(static_cast<float>(kRate));
    // Both impulses sit at the same place inside their block.
    const size_t first = 250 * kEngineBlockLength + 7;
    const size_t blocks = static_cast<size_t>(c.mRestSeconds * kRate) / kEngineBlockLength;
    const size_t second = first + blocks * kEngineBlockLength;
    const size_t window = static_cast<size_t>(0.8 * kRate);
    rig.Set(AMOUNT_EXTERNAL_AUDIO, 1.0f);
    rig.Patch(IN_AUDIO2_MIXER, kExternal);
    for (const auto& [id, value] : c.mSettings)
        rig.Set(id, value);
    rig.SetInput([first, second](size_t i) { return i == first || i == second ? 0.5f : 0.0f; });
    rig.Render(second + window);
    for (const std::vector<float>* x : {&rig.Left(), &rig.Right()})
    {
        const std::vector<float> a(x->begin() + static_cast<long>(first),
                                   x->begin() + static_cast<long>(first + window));
        const std::vector<float> b(x->begin() + static_cast<long>(second),
                                   x->begin() + static_cast<long>(second + window));
        size_t differs = window;
        for (size_t i = 0; i < window && differs == window; ++i)
            if (!SameBits(a[i], b[i]))
                differs = i;
        EXPECT_EQ(differs, window) << c.mName << ": the answers part at sample " << differs;
        EXPECT_GT(Peak(b), 0.01) << c.mName;
        // Silence right before the second impulse: the tail had ended.
        EXPECT_EQ(Peak(std::vector<float>(x->begin() + static_cast<long>(second - kEngineBlockLength),
                                          x->begin() + static_cast<long>(second))),
                  0.0)
            << c.mName;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectsAtRest,
    ::testing::Values(RestCase{"reverb", {{AMOUNT_LEFT_REVERB, 1.0f}, {AMOUNT_RIGHT_REVERB, 0.5f}}, 150.0},
                      RestCase{"delay",
                               {{TRAPPE_EFFETS, 1.0f},
                                {DRY_WET_DELAY, 0.5f},
                                {TIME_LEFT_DELAY, 0.2f},
                                {TIME_RIGHT_DELAY, 0.3f},
                                {FEEDBACK_LEFT_DELAY, 0.3f}},
                               12.0}),
    [](const ::testing::TestParamInfo<RestCase>& info) { return std::to_string(info.index); });

// The chorus rests on a silent line and a silent input. A second chorus fed
// not-a-number where the first gets silence computes every sample (the rest
// refuses such an input, the line stores it as 0): both must give the same
// bits throughout, across a rest whose settings glide and a second impulse.
TEST(ChorusAtRest, ARestingChorusSoundsAsOneComputingEverySample)
{
    Chorus resting;
    Chorus computing;
    ChorusSettings settings;
    settings.mRateHz = 3.0f;
    settings.mDepth = 0.7f;
    settings.mWet = 0.6f;
    for (Chorus* chorus : {&resting, &computing})
    {
        Prepare(*chorus, static_cast<float>(kRate));
        chorus->Apply(settings);
    }
    const int blocks = static_cast<int>(3.0 * kRate) / kEngineBlockLength;
    const int impulses[2] = {10, blocks - 200};
    const int settingsChange = blocks / 2;
    ChorusSettings moved = settings;
    moved.mDepth = 0.3f;
    moved.mWet = 0.9f;
    std::vector<float> a(kEngineBlockLength);
    std::vector<float> b(kEngineBlockLength);
    std::vector<float> left[2];
    std::vector<float> right[2];
    for (int k = 0; k < 2; ++k)
    {
        left[k].assign(kEngineBlockLength, 0.0f);
        right[k].assign(kEngineBlockLength, 0.0f);
    }
    int differs = -1;
    for (int block = 0; block < blocks && differs < 0; ++block)
    {
        if (block == settingsChange)
            for (Chorus* chorus : {&resting, &computing})
                chorus->Apply(moved);
        for (int i = 0; i < kEngineBlockLength; ++i)
        {
            const bool impulse = (block == impulses[0] || block == impulses[1]) && i == 3;
            a[i] = impulse ? 0.5f : 0.0f;
            b[i] = impulse ? 0.5f : std::numeric_limits<float>::quiet_NaN();
            for (int k = 0; k < 2; ++k)
            {
                left[k][i] = 0.01f * static_cast<float>(i % 5) - 0.02f;
                right[k][i] = i == 0 ? -0.0f : 0.25f;
            }
        }
        resting.ProcessInto(a.data(), left[0].data(), right[0].data());
        computing.ProcessInto(b.data(), left[1].data(), right[1].data());
        for (int i = 0; i < kEngineBlockLength && differs < 0; ++i)
            if (!SameBits(left[0][i], left[1][i]) || !SameBits(right[0][i], right[1][i]) ||
                !SameBits(a[i], b[i]))
                differs = block * kEngineBlockLength + i;
    }
    EXPECT_EQ(differs, -1) << "the choruses part at sample " << differs;
    EXPECT_EQ(resting.CurrentBaseDelay(), computing.CurrentBaseDelay());
    EXPECT_EQ(resting.LineDelayMs(0), computing.LineDelayMs(0));
    EXPECT_EQ(resting.LineDelayMs(1), computing.LineDelayMs(1));
}

} // namespace
} // namespace Quenmar::Processor::Test