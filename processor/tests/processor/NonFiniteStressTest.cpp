// Random in-range automation, random patching (feedback loops included),
// notes and host blocks of random length never make the processor emit a
// sample that is not finite. Each seed is its own short session.

#include "ProcessorTestSupport.h"

#include "params/ParameterSet.h"
#include "params/PatchRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace Quenmar::Processor::Test
{
namespace
{

bool IsAutomatable(int32_t id)
{
    switch (GetParameterKind(id))
    {
    case ParamKind::Continuous:
    case ParamKind::StepValue:
    case ParamKind::Switch:
    case ParamKind::PatchInput:
    case ParamKind::VoiceCount:
    case ParamKind::Controller:
        return true;
    default:
        return false;
    }
}

TEST(NonFiniteStress, RandomAutomationAndPatchingStayFinite)
{
    int failures = 0;
    constexpr uint32_t kSeeds = 48;
    constexpr int kBlocksPerSeed = 250;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        auto processor = MakeConfiguredProcessor();
        std::vector<float> left(512), right(512), input(512);
        bool bad = false;
        for (int block = 0; block < kBlocksPerSeed && !bad; ++block)
        {
            const int changes = static_cast<int>(random() % 6);
            for (int c = 0; c < changes; ++c)
            {
                int32_t id = static_cast<int32_t>(random() % kParameterCount);
                if (!IsAutomatable(id))
                    continue;
                float value = unit(random);
                if (GetParameterKind(id) == ParamKind::PatchInput)
                    value = (static_cast<float>(random() % 64) + 1.0f) / 64.0f;
                processor->SetParameter(id, value);
            }
            if (random() % 8 == 0)
            {
                const uint32_t status = random() % 2 != 0 ? 0x90u : 0x80u;
                const uint32_t word = status | ((random() % 128) << 8) | ((1 + random() % 127) << 16);
                processor->HandleShortMidi(&word);
            }
            const int frames = 1 + static_cast<int>(random() % 512);
            for (int i = 0; i < frames; ++i)
                input[i] = 0.5f * std::sin(0.01f * static_cast<float>(block * 512 + i));
            float* inputs[2] = {input.data(), input.data()};
            float* outputs[2] = {left.data(), right.data()};
            TimingInfo timing;
            timing.mTempo = 120.0;
            processor->Process(inputs, outputs, frames, &timing);
            for (int i = 0; i < frames; ++i)
                if (!std::isfinite(left[i]) || !std::isfinite(right[i]))
                {
                    bad = true;
                    ADD_FAILURE() << "seed " << seed << " block " << block << " sample " << i << ": "
                                  << left[i] << ", " << right[i];
                    break;
                }
        }
        failures += bad ? 1 : 0;
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace Quenmar::Processor::Test
