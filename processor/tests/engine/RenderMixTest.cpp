// The output stage of a block: pan, stereo inputs, per-voice mix, master volume.

#include "RecordingModules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace Quenmar::Processor::Test
{
namespace
{

class EngineRenderMix : public RecordingEngineTest
{
protected:
    void SetUp() override
    {
        RecordingEngineTest::SetUp();
        Post(*mEngine, EV_A440, [](EngineEvent& e) { e.mFlag = 1; });
    }
    void Pan(float pan)
    {
        Post(*mEngine, EV_MIXER, [pan](EngineEvent& e) { e.mAmount[2] = pan; });
    }
    /// Renders until the gains settle; answers the peaks of the last twenty blocks.
    std::pair<float, float> Settle(int blocks = 400)
    {
        float left = 0.0f;
        float right = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            mEngine->Render(nullptr, nullptr, mLeft, mRight);
            if (b < blocks - 20)
                continue;
            for (int i = 0; i < kEngineBlockLength; ++i)
            {
                left = std::max(left, std::fabs(mLeft[i]));
                right = std::max(right, std::fabs(mRight[i]));
            }
        }
        return {left, right};
    }

    float mLeft[kEngineBlockLength] = {};
    float mRight[kEngineBlockLength] = {};
};

TEST_F(EngineRenderMix, PanSplitsTheMonoMix)
{
    const std::tuple<float, float, float> cases[] = {
        {0.5f, 0.125f, 0.125f}, {0.0f, 0.25f, 0.0f}, {1.0f, 0.0f, 0.25f}};
    for (const auto& [pan, left, right] : cases)
    {
        Pan(pan);
        const auto [l, r] = Settle();
        EXPECT_NEAR(l, left, 0.003f) << pan;
        EXPECT_NEAR(r, right, 0.003f) << pan;
    }
}

TEST_F(EngineRenderMix, AConnectedLeftInputReplacesTheLeftChannel)
{
    Pan(0.5f);
    ModuleRecord& noise = *Find(ModuleKind::Noise);
    std::fill(noise.mPorts[0][0].mData, noise.mPorts[0][0].mData + kEngineBlockLength, 0.3f);
    mEngine->Connect(27, 35);
    const auto [left, right] = Settle();
    for (const float sample : mLeft)
        EXPECT_EQ(sample, 0.3f);
    EXPECT_NEAR(right, 0.125f, 0.003f);
}

TEST_F(EngineRenderMix, VoiceInputReplacesTheVoiceMix)
{
    Post(*mEngine, EV_A440, [](EngineEvent& e) { e.mFlag = 0; });
    Pan(0.0f);
    ModuleRecord& filter = *Find(ModuleKind::Filter);
    // Mixer input 1 from the filter at level 0.5.
    for (int i = 0; i < kEngineBlockLength; ++i)
        filter.mPorts[0][0].mData[i] = (i % 2 == 0) ? 0.4f : -0.4f;
    mEngine->Connect(15, 33);
    Post(*mEngine, EV_MIXER, [](EngineEvent& e) { e.mAmount[0] = 0.5f; });
    auto [left, right] = Settle();
    EXPECT_NEAR(left, 0.2f, 0.01f);
    EXPECT_EQ(right, 0.0f);
    // The pan input slot carries the voice's own signal instead of its mix.
    ModuleRecord& noise = *Find(ModuleKind::Noise);
    for (int i = 0; i < kEngineBlockLength; ++i)
        noise.mPorts[0][0].mData[i] = (i % 2 == 0) ? 0.1f : -0.1f;
    mEngine->Connect(27, 32);
    std::tie(left, right) = Settle();
    EXPECT_NEAR(left, 0.1f, 0.01f);
}

TEST_F(EngineRenderMix, MasterVolumeGlidesToTinyButOnlyZeroSilences)
{
    Pan(0.5f);
    Post(*mEngine, EV_MASTER,
         [](EngineEvent& e)
         {
             e.mRatio = 1.0f;
             e.mValue = -200.0f;
         });
    EXPECT_FLOAT_EQ(mEngine->GetVolumeTarget(), 1e-10f);
    auto [left, right] = Settle(2000);
    EXPECT_GT(left, 0.0f);
    EXPECT_NEAR(left, 0.125e-10f, 0.01e-10f);
    Post(*mEngine, EV_MASTER, [](EngineEvent& e) { e.mValue = -1000.0f; });
    std::tie(left, right) = Settle(30);
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(right, 0.0f);
}

TEST_F(EngineRenderMix, ABlockThatIsNotFiniteBecomesSilenceAndIsCounted)
{
    Pan(0.5f);
    ModuleRecord& noise = *Find(ModuleKind::Noise);
    mEngine->Connect(27, 32);
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    int expected = 0;
    for (const float value : bad)
    {
        std::fill(noise.mPorts[0][0].mData, noise.mPorts[0][0].mData + kEngineBlockLength, 0.1f);
        noise.mPorts[0][0].mData[7] = value;
        mEngine->Render(nullptr, nullptr, mLeft, mRight);
        ++expected;
        // The same block is silence, the event is counted once and a restore is asked for once.
        for (int i = 0; i < kEngineBlockLength; ++i)
        {
            ASSERT_EQ(mLeft[i], 0.0f) << value << " " << i;
            ASSERT_EQ(mRight[i], 0.0f) << value << " " << i;
        }
        EXPECT_EQ(mEngine->GetNonFiniteBlockCount(), expected);
        EXPECT_TRUE(mEngine->TakeRepairRequest());
        EXPECT_FALSE(mEngine->TakeRepairRequest());

        // Finite material plays again from the next block, without another count.
        std::fill(noise.mPorts[0][0].mData, noise.mPorts[0][0].mData + kEngineBlockLength, 0.1f);
        const auto [left, right] = Settle(30);
        EXPECT_GT(left, 0.0f);
        EXPECT_TRUE(std::isfinite(left) && std::isfinite(right));
        EXPECT_EQ(mEngine->GetNonFiniteBlockCount(), expected);
        EXPECT_FALSE(mEngine->TakeRepairRequest());
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
