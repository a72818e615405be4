// A reverb that was fed and is then reset, set to its rate again or built
// again sounds exactly like a new one: the reverb skips zeroing buffers it
// knows are untouched, and must not skip the ones it computed into.

#include "ModuleTestKit.h"

#include "modules/Reverb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr float kRate = 44100.0f;
constexpr int kFedBlocks = 300;
constexpr int kHeardBlocks = 400;

void Configure(Reverb& reverb)
{
    EngineEvent event{};
    event.mFlag = Reverb::kModeStandard;
    reverb.HandleEvent(EV_REVERB, event);
}

/// Blocks of a tone with negative zeros between its halves.
void Feed(Reverb& reverb)
{
    float input[kEngineBlockLength];
    long index = 0;
    for (int block = 0; block < kFedBlocks; ++block)
    {
        for (int i = 0; i < kEngineBlockLength; ++i, ++index)
            input[i] = (index / 50) % 2 == 0 ? static_cast<float>(std::sin(index * 0.05)) : -0.0f;
        reverb.ProcessInput(input);
    }
}

/// Both outputs, bit for bit, of an impulse and the blocks after it.
std::vector<float> Hear(Reverb& reverb)
{
    std::vector<float> heard;
    float input[kEngineBlockLength] = {};
    for (int block = 0; block < kHeardBlocks; ++block)
    {
        input[0] = block == 0 ? 1.0f : 0.0f;
        reverb.ProcessInput(input);
        for (int side = 0; side < 2; ++side)
            heard.insert(heard.end(), reverb.Output(side), reverb.Output(side) + kEngineBlockLength);
    }
    return heard;
}

TEST(ReverbClearTest, AFedReverbClearedSoundsLikeANewOne)
{
    const std::vector<std::pair<std::string, std::function<void(Reverb&)>>> clears = {
        {"Reset", [](Reverb& reverb) { reverb.Reset(); }},
        {"same rate", [](Reverb& reverb) { reverb.SetSampleRate(kRate); }},
        {"built again", [](Reverb& reverb) { Prepare(reverb, kRate); }},
    };
    for (const auto& [name, clear] : clears)
    {
        Reverb fresh;
        Prepare(fresh, kRate);
        Configure(fresh);
        clear(fresh);
        Configure(fresh);

        Reverb used;
        Prepare(used, kRate);
        Configure(used);
        Feed(used);
        clear(used);
        Configure(used);

        const std::vector<float> expected = Hear(fresh);
        const std::vector<float> heard = Hear(used);
        ASSERT_EQ(heard.size(), expected.size());
        EXPECT_EQ(std::memcmp(heard.data(), expected.data(), heard.size() * sizeof(float)), 0) << name;
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
