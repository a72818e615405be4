#include "HandlerTestSupport.h"
#include "LogCapture.h"

#include "wrapperlib/src/HostLog/ThreadRole.h"

#include <gtest/gtest.h>

using namespace Quenmar;
using namespace Quenmar::Testing;
using namespace Quenmar::WrapperLib;

namespace
{
FakeEngineConfig Quiet(int32_t block)
{
    FakeEngineConfig config;
    config.mBlockSize = block;
    config.mRecord = false;
    return config;
}

// Runs a ramp (sample n = n + 1) through the handler in host blocks of the
// given size and returns the first `total` output samples.
std::vector<float> RunRamp(PlugInHandler& handler, HostBlock& block, uint32_t frames, uint32_t total)
{
    std::vector<float> out;
    out.reserve(total + frames);
    uint32_t position = 0;
    while (position < total)
    {
        auto& data = block.Begin(frames);
        for (uint32_t i = 0; i < frames; ++i)
            block.mInputs[0][i] = static_cast<float>(position + i + 1);
        EXPECT_TRUE(handler.Process(data));
        out.insert(out.end(), block.mOutputs[0].begin(), block.mOutputs[0].begin() + frames);
        position += frames;
    }
    out.resize(total);
    return out;
}

// The first sample where the output differs from the input delayed by `delay`, or -1.
int64_t FirstMismatch(const std::vector<float>& out, uint32_t delay)
{
    for (size_t n = 0; n < out.size(); ++n)
    {
        const float expected = n >= delay ? static_cast<float>(n - delay + 1) : 0.0f;
        if (out[n] != expected)
            return static_cast<int64_t>(n);
    }
    return -1;
}
} // namespace

TEST(Rebufferizer, EveryHostBlockSizeLagsOneEngineBlock)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    FakeHandler handler(Quiet(44));
    HostBlock block;
    for (uint32_t frames = 1; frames <= 4096; ++frames)
    {
        handler->Reset();
        handler->SetHostBlockSize(std::nullopt);
        const std::vector<float> out = RunRamp(*handler.mHandler, block, frames, std::max(3 * frames, 200u));
        ASSERT_EQ(FirstMismatch(out, 44), -1) << "host block " << frames;
    }
}

TEST(Rebufferizer, FixedHostBlockSizesThatAreMultiplesOfTheEngineBlockAddNoLatency)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    FakeHandler handler(Quiet(44));
    HostBlock block;
    for (uint32_t frames = 1; frames < 4096; ++frames)
    {
        handler->Reset();
        ASSERT_TRUE(handler->SetHostBlockSize(frames));
        const std::vector<float> out = RunRamp(*handler.mHandler, block, frames, std::max(3 * frames, 200u));
        const uint32_t delay = frames % 44 == 0 ? 0 : 44;
        ASSERT_EQ(FirstMismatch(out, delay), -1) << "fixed host block " << frames;
        if (frames % 44 == 0)
            ASSERT_EQ(handler->GetEngineBlocksThisCall(), frames / 44);
    }
}

TEST(Rebufferizer, LongerEngineBlockFirstHostBlockIsSilentThenLagsByTheEngineBlock)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    FakeEngineConfig config = Quiet(128);
    config.mRecord = true;
    FakeHandler handler(config);
    HostBlock block;
    auto& data = block.Begin(100);
    for (uint32_t i = 0; i < 100; ++i)
        block.mInputs[0][i] = static_cast<float>(i + 1);
    ASSERT_TRUE(handler->Process(data));
    EXPECT_EQ(handler.mEngine->mBlocks, 0);
    for (uint32_t i = 0; i < 100; ++i)
        ASSERT_EQ(block.mOutputs[0][i], 0.0f);
    handler->Reset();
    const std::vector<float> out = RunRamp(*handler.mHandler, block, 100, 1000);
    EXPECT_EQ(FirstMismatch(out, 128), -1);
}

TEST(Rebufferizer, ParameterRampIsResampledAtEngineBlockStarts)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    FakeEngineConfig config;
    config.mBlockSize = 128;
    FakeHandler handler(config);
    HostBlock block;
    auto& data = block.Begin(256);
    data.mParameterPackets[0] = ParameterPacket{1, 50, 0.2f};
    data.mParameterPackets[1] = ParameterPacket{1, 200, 0.8f};
    data.mParameterPacketCount = 2;
    ASSERT_TRUE(handler->Process(data));
    block.Begin(256);
    ASSERT_TRUE(handler->Process(block.mRecord.mData));

    std::vector<FakeEngine::ParamSet> sets;
    for (const auto& set : handler.mEngine->mSets)
        if (set.mId == 1)
            sets.push_back(set);
    ASSERT_EQ(sets.size(), 3u);
    // The first point in the engine block that holds it, the line at 128, then the last value.
    EXPECT_FLOAT_EQ(sets[0].mValue, 0.2f);
    EXPECT_EQ(sets[0].mBlock, 0);
    EXPECT_NEAR(sets[1].mValue, 0.2f + 0.6f * 78.0f / 150.0f, 1e-6);
    EXPECT_EQ(sets[1].mBlock, 1);
    EXPECT_FLOAT_EQ(sets[2].mValue, 0.8f);
    EXPECT_EQ(sets[2].mBlock, 2);
}

TEST(Rebufferizer, AChangeReachesTheEngineInTheEngineBlockThatHoldsItsOffset)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    FakeEngineConfig config;
    config.mBlockSize = 44;
    for (uint32_t frames : {1u, 32u, 44u, 64u, 100u, 512u, 2048u, 4096u})
    {
        for (uint32_t offset : {0u, 1u, 43u, 44u, 45u, 300u, 1500u, 4000u})
        {
            if (offset >= frames)
                continue;
            FakeHandler handler(config);
            HostBlock block;
            // Host blocks of `frames`; the change sits in the one after the third engine block.
            const uint32_t blockIndex = 132 / frames + 1;
            const uint32_t position = blockIndex * frames + offset;
            for (uint32_t b = 0; b <= blockIndex + 4096 / frames + 1; ++b)
            {
                auto& data = block.Begin(frames);
                if (b == blockIndex)
                {
                    data.mParameterPackets[0] = ParameterPacket{1, offset, 0.9f};
                    data.mParameterPacketCount = 1;
                }
                ASSERT_TRUE(handler->Process(data));
            }
            int32_t firstBlock = -1;
            for (const auto& set : handler.mEngine->mSets)
            {
                if (set.mId == 1 && set.mValue == 0.9f)
                {
                    firstBlock = set.mBlock;
                    break;
                }
            }
            EXPECT_EQ(firstBlock, static_cast<int32_t>(position / 44))
                << "host block " << frames << ", offset " << offset;
        }
    }
}

TEST(Rebufferizer, MidiEventsMoveToEnginePositions)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    FakeEngineConfig config;
    config.mBlockSize = 128;
    FakeHandler handler(config);
    HostBlock block;
    auto& data = block.Begin(256);
    const int32_t offsets[] = {10, 150, 300};
    for (int32_t offset : offsets)
    {
        EngineMidiEvent event;
        event.mStatus = 0x90;
        event.mData1 = 60;
        event.mData2 = 100;
        event.mSampleOffset = offset;
        block.mRecord.AppendMidiEvent(event);
    }
    ASSERT_TRUE(handler->Process(data));
    const auto& records = handler.mEngine->mBlockRecords;
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(records[0].mMidi.size(), 1u);
    EXPECT_EQ(records[0].mMidi[0].mSampleOffset, 10);
    ASSERT_EQ(records[1].mMidi.size(), 2u);
    EXPECT_EQ(records[1].mMidi[0].mSampleOffset, 22);
    // An event beyond the host block lands on the last sample of its final chunk.
    EXPECT_EQ(records[1].mMidi[1].mSampleOffset, 127);
    EXPECT_EQ(handler.mEngine->mMidiWords.size(), 3u);
    EXPECT_EQ(handler.mEngine->mMidiWords[0], 0x90u | (60u << 8) | (100u << 16));
}

TEST(Rebufferizer, FixedBlockOfFourEngineBlocksRunsTheEngineDirectly)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    FakeEngineConfig config = Quiet(128);
    FakeHandler handler(config);
    HostBlock block;
    ASSERT_TRUE(handler->SetHostBlockSize(512));
    const std::vector<float> out = RunRamp(*handler.mHandler, block, 512, 2048);
    EXPECT_EQ(FirstMismatch(out, 0), -1);
    EXPECT_EQ(handler->GetEngineBlocksThisCall(), 4u);
    handler->SetHostBlockSize(500);
    handler->Reset();
    EXPECT_EQ(FirstMismatch(RunRamp(*handler.mHandler, block, 500, 2000), 128), -1);
}

TEST(Rebufferizer, RefusesHostDataThatDoesNotMatchTheSetUp)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    FakeEngineConfig config;
    config.mFeedbackStreams = 2;
    config.mOutputs = 2;
    FakeHandler handler(config);
    EngineHostLogCapture capture;
    struct Case
    {
        uint32_t inputs, outputs, streams;
        const char* line;
    };
    for (const Case& c : {Case{1, 2, 3, "Data feedback (3) not equal to rebufferizer init (2)"},
                          Case{2, 2, 2, "Data input (2) bigger than rebufferizer init (1)"},
                          Case{1, 3, 2, "Data output (3) bigger than rebufferizer init (2)"}})
    {
        HostBlock block(c.inputs, c.outputs, c.streams);
        const int blocksBefore = handler.mEngine->mBlocks;
        EXPECT_FALSE(handler->Process(block.Begin(44)));
        EXPECT_EQ(handler.mEngine->mBlocks, blocksBefore);
        EXPECT_NE(capture.Printed().find(c.line), std::string::npos) << c.line;
        EXPECT_FALSE(capture.Contains(c.line));
    }
}

TEST(Rebufferizer, FeedbackStreamsLagLikeTheAudio)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    FakeEngineConfig config = Quiet(44);
    config.mFeedbackStreams = 2;
    FakeHandler handler(config);
    HostBlock block(1, 1, 2);
    float* stream = block.mStreams[1].data();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(handler->Process(block.Begin(30)));
    // Samples 60..89 of the host are engine samples 16..45 of the stream (value n + 0.5).
    for (int i = 0; i < 30; ++i)
        EXPECT_FLOAT_EQ(stream[i], static_cast<float>(60 + i - 44) + 0.5f);
}
