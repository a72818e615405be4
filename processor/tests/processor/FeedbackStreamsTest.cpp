// The feedback streams ProcessBlock writes for the editor's displays: what
// each carries, which host buffers are written (a block of any length), and
// that reading the sound out never changes it.

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr float kUntouched = 7.0f;
constexpr uint32_t kBlock = 44;

/// The host's side of one processing call: outputs and up to three stream buffers.
struct HostBlock
{
    explicit HostBlock(uint32_t frames) : mFrames(frames)
    {
        mLeft.assign(frames + 1, kUntouched);
        mRight.assign(frames + 1, kUntouched);
        for (auto& stream : mStreams)
            stream.assign(frames + 1, kUntouched);
    }

    /// Runs the block with the first `count` stream pointers (a pointer listed
    /// in `nulls` is passed as null).
    void Run(TarvexProcessor& processor, uint32_t count, std::vector<int> nulls = {})
    {
        float* outputs[2] = {mLeft.data(), mRight.data()};
        std::array<float*, 3> streams{};
        for (size_t s = 0; s < streams.size(); ++s)
            streams[s] = std::find(nulls.begin(), nulls.end(), static_cast<int>(s)) != nulls.end()
                             ? nullptr
                             : mStreams[s].data();
        HostProcessData data;
        data.mOutputs = outputs;
        data.mFrameCount = mFrames;
        data.mTimingV3.mTempo = 120.0f;
        data.mFeedbackStreams = count != 0 ? streams.data() : nullptr;
        data.mFeedbackStreamCount = count;
        ASSERT_TRUE(processor.ProcessBlock(&data));
    }

    uint32_t mFrames;
    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::array<std::vector<float>, 3> mStreams;
};

/// A patch with notes coming and going; every block is rendered through
/// ProcessBlock, with the two streams or without any.
struct Played
{
    std::vector<float> mLeft, mRight, mVoiceMix, mMixStream, mEnvelopeStream;
};

Played Play(TarvexProcessor& processor, bool withStreams)
{
    processor.SetParameter(MONO_UNI_POLY, 0.0f);
    processor.SetParameter(NBR_VOICES, 0.5f);
    processor.SetParameter(VOLUME_GENERAL, 0.7f);
    processor.SetParameter(AMOUNT_AUDIO5_FILTER, 0.5f);
    processor.SetParameter(DECAY_ENVELOPPE1, 0.6f);
    processor.SetParameter(SUSTAIN_ENVELOPPE1, 0.4f);
    processor.SetParameter(RELEASE_ENVELOPPE1, 0.3f);
    // The envelopes follow the keyboard (the default patch clocks them from the sample and hold).
    processor.SetParameter(CHOIX_TRIGG_ENVELOPPES, 1.0f);
    processor.SetParameter(TRAPPE_EFFETS, 1.0f);
    processor.SetParameter(DRY_WET_CHORUS, 0.5f);
    Played played;
    for (int block = 0; block < 300; ++block)
    {
        if (block % 50 == 0)
            processor.NoteOn(48 + block / 50 * 3, 90, 0, 1);
        if (block % 50 == 30)
            processor.NoteOn(48 + block / 50 * 3, 0, 0, 1);
        HostBlock host(kBlock);
        host.Run(processor, withStreams ? kFeedbackStreamCount : 0);
        played.mLeft.insert(played.mLeft.end(), host.mLeft.begin(), host.mLeft.begin() + kBlock);
        played.mRight.insert(played.mRight.end(), host.mRight.begin(), host.mRight.begin() + kBlock);
        const float* mix = processor.GetEngine().GetVoiceMix();
        played.mVoiceMix.insert(played.mVoiceMix.end(), mix, mix + kBlock);
        auto& mixStream = host.mStreams[kStreamVoiceMix];
        auto& envelope = host.mStreams[kStreamEnvelope1];
        played.mMixStream.insert(played.mMixStream.end(), mixStream.begin(), mixStream.begin() + kBlock);
        played.mEnvelopeStream.insert(played.mEnvelopeStream.end(), envelope.begin(),
                                      envelope.begin() + kBlock);
    }
    return played;
}

TEST(ProcessorStreams, StreamsCarryTheVoiceMixAndEnvelope1AndLeaveTheSoundAlone)
{
    auto watched = MakeConfiguredProcessor();
    auto plain = MakeConfiguredProcessor();
    const Played a = Play(*watched, true);
    const Played b = Play(*plain, false);
    ASSERT_EQ(a.mLeft.size(), b.mLeft.size());
    EXPECT_EQ(0, std::memcmp(a.mLeft.data(), b.mLeft.data(), a.mLeft.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(a.mRight.data(), b.mRight.data(), a.mRight.size() * sizeof(float)));
    ASSERT_GT(Peak(a.mLeft), 0.01f);

    // The voices' mix, whatever the master volume: louder here than the output.
    EXPECT_EQ(0, std::memcmp(a.mMixStream.data(), a.mVoiceMix.data(), a.mVoiceMix.size() * sizeof(float)));
    EXPECT_GT(Peak(a.mMixStream), Peak(a.mLeft));

    // Envelope 1 is a control-rate level: one value per engine block, within 0..1,
    // high while a note is held and falling after its release.
    float highest = 0.0f;
    for (size_t i = 0; i < a.mEnvelopeStream.size(); ++i)
    {
        const float level = a.mEnvelopeStream[i];
        ASSERT_GE(level, 0.0f) << i;
        ASSERT_LE(level, 1.0f) << i;
        ASSERT_EQ(level, a.mEnvelopeStream[i / kBlock * kBlock]) << i;
        highest = std::max(highest, level);
    }
    EXPECT_GT(highest, 0.3f);
    const size_t held = 20 * kBlock, released = 49 * kBlock;
    EXPECT_GT(a.mEnvelopeStream[held], a.mEnvelopeStream[released]);
}

TEST(ProcessorStreams, OnlyTheHostsBuffersOfTheEnginesStreamsAreWritten)
{
    const struct
    {
        const char* what;
        uint32_t frames;
        uint32_t count;
        std::vector<int> nulls;
        std::array<bool, 3> written;
    } cases[] = {
        {"both streams", kBlock, 2, {}, {true, true, false}},
        {"the host asks for one", kBlock, 1, {}, {true, false, false}},
        {"a third is not the engine's", kBlock, 3, {}, {true, true, false}},
        {"a null first buffer", kBlock, 2, {0}, {false, true, false}},
        {"a short block", 30, 2, {}, {true, true, false}},
        {"a block of several engine blocks", 3 * kBlock + 5, 2, {}, {true, true, false}},
    };
    for (const auto& c : cases)
    {
        auto processor = MakeConfiguredProcessor();
        processor->NoteOn(60, 100, 0, 1);
        HostBlock host(c.frames);
        host.Run(*processor, c.count, c.nulls);
        for (size_t s = 0; s < 3; ++s)
        {
            const auto& stream = host.mStreams[s];
            const bool written = std::none_of(stream.begin(), stream.begin() + c.frames,
                                              [](float v) { return v == kUntouched; });
            EXPECT_EQ(written, c.written[s]) << c.what << ", stream " << s;
            EXPECT_EQ(stream[c.frames], kUntouched) << c.what << ": written past the block, stream " << s;
        }
    }
}

TEST(ProcessorStreams, ABlockTheEngineDoesNotRenderLeavesTheStreamsSilent)
{
    auto processor = MakeConfiguredProcessor();
    processor->SetParameter(CHOIX_TRIGG_ENVELOPPES, 1.0f);
    processor->NoteOn(60, 100, 0, 1);
    HostBlock sounding(kBlock);
    for (int block = 0; block < 20; ++block)
        sounding.Run(*processor, kFeedbackStreamCount);
    ASSERT_GT(Peak(sounding.mStreams[kStreamVoiceMix]), 0.0f);
    ASSERT_GT(sounding.mStreams[kStreamEnvelope1][0], 0.0f);

    // While a preset loads the engine renders nothing: the host's buffers get
    // silence, not what they held from the last block.
    processor->SetParameter(PresetLoading, 1.0f);
    sounding.Run(*processor, kFeedbackStreamCount);
    for (int s = 0; s < kFeedbackStreamCount; ++s)
        for (uint32_t i = 0; i < kBlock; ++i)
            ASSERT_EQ(sounding.mStreams[s][i], 0.0f) << "stream " << s << ", frame " << i;
}

} // namespace
} // namespace Quenmar::Processor::Test
