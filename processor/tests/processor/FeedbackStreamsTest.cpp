// The engine sends back no feedback streams: it announces none, and a host
// that passes stream buffers anyway finds them as it left them, whatever the
// block length, while the sound is the same as without them.

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr float kUntouched = 7.0f;

struct HostBlock
{
    explicit HostBlock(uint32_t frames) : mFrames(frames)
    {
        mLeft.assign(frames, 0.0f);
        mRight.assign(frames, 0.0f);
        for (auto& stream : mStreams)
            stream.assign(frames, kUntouched);
    }

    void Run(TarvexProcessor& processor, bool withStreams)
    {
        float* outputs[2] = {mLeft.data(), mRight.data()};
        std::array<float*, 2> streams{mStreams[0].data(), mStreams[1].data()};
        HostProcessData data;
        data.mOutputs = outputs;
        data.mFrameCount = mFrames;
        data.mTimingV3.mTempo = 120.0f;
        data.mFeedbackStreams = withStreams ? streams.data() : nullptr;
        data.mFeedbackStreamCount = withStreams ? 2 : 0;
        ASSERT_TRUE(processor.ProcessBlock(&data));
    }

    uint32_t mFrames;
    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::array<std::vector<float>, 2> mStreams;
};

TEST(ProcessorStreams, NoStreamIsAnnouncedOrWrittenAndTheSoundStaysTheSame)
{
    for (const uint32_t frames : {44u, 30u, 3u * 44u + 5u})
    {
        auto watched = MakeConfiguredProcessor();
        auto plain = MakeConfiguredProcessor();
        EXPECT_EQ(watched->GetInfo()->mAuxOutputNumber, 0);
        for (auto* processor : {watched.get(), plain.get()})
        {
            processor->SetParameter(CHOIX_TRIGG_ENVELOPPES, 1.0f);
            processor->NoteOn(60, 100, 0, 1);
        }
        for (int block = 0; block < 20; ++block)
        {
            HostBlock a(frames), b(frames);
            a.Run(*watched, true);
            b.Run(*plain, false);
            ASSERT_EQ(0, std::memcmp(a.mLeft.data(), b.mLeft.data(), frames * sizeof(float))) << frames;
            for (const auto& stream : a.mStreams)
            {
                ASSERT_TRUE(
                    std::all_of(stream.begin(), stream.end(), [](float v) { return v == kUntouched; }))
                    << frames;
            }
            if (block == 19)
            {
                EXPECT_GT(Peak(a.mLeft), 0.0f) << frames;
            }
        }
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
