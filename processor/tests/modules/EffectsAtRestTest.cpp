// Effects whose tails have died out rest until sound comes again: an
// impulse after a long silence gets exactly the answer the first impulse got
// (lines, counters and positions carried through the rest as if computed).

#include "processor/tests/modules/EngineRig.h"
#include "modules/ModuleKit.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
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

} // namespace
} // namespace Quenmar::Processor::Test