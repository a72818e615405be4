#include "EngineHostFixture.h"
#include "FakeEngine.h"
#include "HostEvents.h"
#include "LogCapture.h"

#include "basictools/tests/NamedDataPointRecorder.h"

#include "wrapperlib/tests/EngineHost/EngineHost.h"

#include "ThreadName.h"

#include <gtest/gtest.h>

using namespace Quenmar;
using namespace Quenmar::Testing;
using namespace Quenmar::WrapperLib;

namespace
{
/// An engine host over fake libraries, slot 0 bound to the test instrument.
struct MixerFixture
{
    explicit MixerFixture(const std::vector<std::string>& libraries,
                          JuceQuenmarLib::Performance::IPerformanceManager* performance = nullptr)
    {
        DescribeProcessors(libraries);
        mHost.GetManager().SetLibrarySearchFolders({FAKE_ENGINE_FOLDER});
        mHost.Init(mOwner, performance);
        mHost.SetSampleRate(44100.0f, std::nullopt);
        mHost.SetUpSlot(0, kTestInstrument);
        mTransition.mMode = 0;
    }
    FakeEngine* Engine(uint32_t slot, bool second = false)
    {
        SlotEntry& entry = second ? mHost.GetManager().GetSecond(slot) : mHost.GetManager().GetCurrent(slot);
        return entry.mHandler ? static_cast<FakeEngine*>(entry.mHandler->GetProcessor()) : nullptr;
    }
    bool Run(int32_t frames) { return mHost.Process(mBlock.Begin(frames), mTransition); }

    FakeOwner mOwner;
    EngineHost mHost;
    SlotTransitionState mTransition;
    HostProcess mBlock;
};
/// Collects when told to, and keeps the audio frames it accepts.
struct FrameRecorder : NamedDataPointRecorder
{
    bool IsCollecting() const override { return mCollecting; }
    bool PushAudioFrame(const JuceQuenmarLib::Performance::AudioFrame& frame) override
    {
        if (!mAccepting)
            return false;
        mFrames.push_back(frame);
        return true;
    }
    bool mCollecting = false;
    bool mAccepting = true;
    std::vector<JuceQuenmarLib::Performance::AudioFrame> mFrames;
};
} // namespace

TEST(PlugInsMixer, EachBlockIsPushedAsAnAudioFrameWhileTheManagerCollects)
{
    EngineHostLogCapture capture;
    FrameRecorder recorder;
    MixerFixture fixture({"fake_engine_v9"}, &recorder);
    fixture.mHost.SetActive(true);
    ASSERT_TRUE(fixture.Run(256));
    EXPECT_TRUE(recorder.mFrames.empty()) << "not collecting: nothing pushed";

    recorder.mCollecting = true;
    ASSERT_TRUE(fixture.Run(256));
    ASSERT_TRUE(fixture.Run(512));
    ASSERT_EQ(recorder.mFrames.size(), 2u);
    const JuceQuenmarLib::Performance::AudioFrame& frame = recorder.mFrames.back();
    EXPECT_EQ(frame.mNumSamples, 512);
    EXPECT_EQ(frame.mSampleRate, 44100.0f);
    EXPECT_EQ(frame.mNumInputs, 0);
    EXPECT_GT(frame.mProcessMilliseconds, 0.0f);
    EXPECT_GE(frame.mSlotTimes[0], 0.0f);
    EXPECT_EQ(frame.mSlotTimes[3], 0.0f) << "a slot that did not run";
    EXPECT_EQ(recorder.mFrames.front().mNumSamples, 256);

    recorder.mAccepting = false;
    for (int block = 0; block < 3; ++block)
        ASSERT_TRUE(fixture.Run(256));
    EXPECT_EQ(capture.Count("PlugInsMixer: Statistics queue is full."), 1u) << "warned once";

    // Another plug-in instance whose statistics are refused does not warn again.
    MixerFixture other({"fake_engine_v9"}, &recorder);
    other.mHost.SetActive(true);
    ASSERT_TRUE(other.Run(256));
    EXPECT_EQ(capture.Count("PlugInsMixer: Statistics queue is full."), 1u) << "once per process";
}

TEST(PlugInsMixer, BlockLengthLimit)
{
    EngineHostLogCapture capture;
    MixerFixture fixture({"fake_engine_v9"});
    FakeEngine* engine = fixture.Engine(0);
    ASSERT_NE(engine, nullptr);
    fixture.mHost.SetActive(true);
    EXPECT_TRUE(fixture.Run(4096));
    const int64_t rendered = engine->mSamplesRendered;
    EXPECT_FALSE(fixture.Run(4097));
    EXPECT_EQ(engine->mSamplesRendered, rendered);
    EXPECT_TRUE(capture.Contains("PlugInsMixer : the requested buffer period is too high : 4097"));
    EXPECT_EQ(fixture.mHost.GetManager().CurrentLock(0).load(), 0);
}

TEST(PlugInsMixer, OneSlotStartsNoWorker)
{
    MixerFixture fixture({"fake_engine_v9"});
    fixture.mHost.SetActive(true);
    EXPECT_FALSE(fixture.mHost.GetMixer().IsWorkerRunning());
    fixture.mTransition.mParallel = 1;
    EXPECT_TRUE(fixture.Run(256));
    EXPECT_FALSE(fixture.mHost.GetMixer().GetRun(1).mActive);
    EXPECT_FALSE(fixture.mHost.GetMixer().GetRun(2).mActive);
    fixture.mHost.SetActive(false);
}

TEST(PlugInsMixer, ASlotLockedElsewhereIsSkippedWithoutWaiting)
{
    MixerFixture fixture({"fake_engine_v9"});
    fixture.mHost.SetActive(true);
    fixture.mHost.GetManager().CurrentLock(0).store(2);
    const int64_t rendered = fixture.Engine(0)->mSamplesRendered;
    EXPECT_FALSE(fixture.Run(128));
    EXPECT_EQ(fixture.mHost.GetManager().CurrentLock(0).load(), 2);
    EXPECT_EQ(fixture.Engine(0)->mSamplesRendered, rendered);
    EXPECT_EQ(fixture.mTransition.mReady[0], 0);
    fixture.mHost.GetManager().CurrentLock(0).store(0);
    EXPECT_TRUE(fixture.Run(128));
    EXPECT_EQ(fixture.mHost.GetManager().CurrentLock(0).load(), 0);
}

TEST(PlugInsMixer, FadesOfAnInstanceBeingReplaced)
{
    struct Case
    {
        float level;
        float step;
        std::vector<float> gains;
    };
    for (const Case& c : {Case{0.0f, 0.1f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
                          Case{0.5f, 0.25f, {0.5f, 0.25f, 0.0f, 0.0f, 0.0f}},
                          Case{1.0f, 0.125f, {1.0f, 0.875f, 0.75f, 0.625f, 0.5f}}})
    {
        MixerFixture fixture({"fake_engine_v9"});
        fixture.mHost.SetActive(true);
        // In mode 0 the fade applies to the slot's current instance; the fake
        // engine outputs (n mod 1000) x 0.001, so its output is known sample by sample.
        fixture.mTransition.mFadeDirection[0] = 1;
        fixture.mTransition.mFadeLevel[0] = c.level;
        fixture.mTransition.mQuickFadeStep = c.step;
        fixture.mHost.GetManager().GetCurrent(0).mHandler->SetHostBlockSize(88u);
        const int64_t start = fixture.Engine(0)->mSamplesRendered;
        ASSERT_TRUE(fixture.Run(88));
        for (size_t k = 0; k < c.gains.size(); ++k)
        {
            const float raw = static_cast<float>((start + static_cast<int64_t>(k)) % 1000) * 0.001f;
            EXPECT_NEAR(fixture.mBlock.mLeft[k], raw * c.gains[k], 1e-6)
                << "level " << c.level << " sample " << k;
        }
    }
}

TEST(PlugInsMixer, CpuLoadGoesOutEveryHalfSecondOfFrames)
{
    for (int32_t frames : {64, 441, 4096})
    {
        MixerFixture fixture({"fake_engine_v9"});
        fixture.mHost.GetMixer().SetCpuLoadParamId(TestParams::kTooltip + 1000);
        fixture.mHost.SetActive(true);
        const int32_t blocks = (44100 * 2) / frames; // two seconds
        for (int32_t i = 0; i < blocks; ++i)
            ASSERT_TRUE(fixture.Run(frames));
        fixture.mHost.Drain();
        const size_t expected = static_cast<size_t>(blocks) * static_cast<size_t>(frames) / 22050;
        EXPECT_EQ(fixture.mOwner.CountSets(TestParams::kTooltip + 1000), expected) << frames;
    }
}

TEST(PlugInsMixer, PartSlotsFeedSlotZeroAndTheSecondPartRunsOnTheWorker)
{
    MixerFixture fixture({"fake_engine_v9", "fake_engine_v9"});
    PlugInsManager& manager = fixture.mHost.GetManager();
    ASSERT_EQ(manager.GetSlotCount(), 3u);
    fixture.mOwner.mInstruments[1] = kTestInstrument;
    fixture.mOwner.mInstruments[2] = kTestInstrument;
    ASSERT_TRUE(manager.PutProcessorInstanceInSlot(manager.GetCurrent(1), 1, kTestInstrument));
    ASSERT_TRUE(manager.PutProcessorInstanceInSlot(manager.GetCurrent(2), 1, kTestInstrument));
    fixture.mHost.SetActive(true);
    ASSERT_TRUE(fixture.mHost.GetMixer().IsWorkerRunning());
    fixture.mTransition.mParallel = 1;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(fixture.Run(256));
    EXPECT_GT(fixture.Engine(1)->mSamplesRendered, 0);
    EXPECT_GT(fixture.Engine(2)->mSamplesRendered, 0);
    // Slot 0's engine has one input; the part buffers are its inputs 0 and 2.
    const auto& run0 = fixture.mHost.GetMixer().GetRun(0);
    EXPECT_EQ(run0.mProcessData.mData.mInputCount, 4u);
    EXPECT_EQ(run0.mProcessData.mData.mInputs[0], fixture.mHost.GetMixer().GetPartBuffer(1, 0));
    EXPECT_EQ(run0.mProcessData.mData.mInputs[2], fixture.mHost.GetMixer().GetPartBuffer(2, 0));
    fixture.mHost.SetActive(false);
    EXPECT_FALSE(fixture.mHost.GetMixer().IsWorkerRunning());
    for (uint32_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(manager.CurrentLock(slot).load(), 0);
}

TEST(PlugInsMixer, SecondSlotInBothPlayStateSumsBothInstances)
{
    MixerFixture fixture({"fake_engine_v9", "fake_engine_v9"});
    PlugInsManager& manager = fixture.mHost.GetManager();
    fixture.mOwner.mInstruments[1] = kTestInstrument;
    ASSERT_TRUE(manager.PutProcessorInstanceInSlot(manager.GetCurrent(1), 1, kTestInstrument));
    ASSERT_TRUE(manager.PutProcessorInstanceInSlot(manager.GetSecond(1), 1, kTestInstrument));
    fixture.mHost.SetActive(true);
    fixture.mTransition.mMode = 2;
    fixture.mTransition.mState[1] = 2;
    ASSERT_TRUE(fixture.Run(128));
    const auto& mixer = fixture.mHost.GetMixer();
    // Both instances of slot 1 ran; slot 2 did not.
    EXPECT_TRUE(mixer.GetRun(1).mActive);
    EXPECT_TRUE(mixer.GetRun(2).mActive);
    EXPECT_EQ(mixer.GetRun(1).mSlot, 1u);
    EXPECT_EQ(mixer.GetRun(2).mSlot, 1u);
    EXPECT_TRUE(mixer.GetRun(1).mIsSecond);
    EXPECT_FALSE(mixer.GetRun(2).mIsSecond);
    // Inputs 0-1 carry slot 1's sum; 2-3 are silent.
    const auto& data = mixer.GetRun(0).mProcessData.mData;
    EXPECT_EQ(data.mInputs[0], mixer.GetPartBuffer(1, 0));
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(data.mInputs[2][i], 0.0f);
    fixture.mHost.SetActive(false);
}

TEST(PlugInsMixer, OlderInterfaceVersionsRunThroughTheWholeHost)
{
    struct Case
    {
        const char* library;
        int entry;
    };
    for (const Case& c : {Case{"fake_engine_v3", 3}, Case{"fake_engine_v6", 6}, Case{"fake_engine_v9", 8}})
    {
        SCOPED_TRACE(c.library);
        MixerFixture fixture({c.library});
        FakeEngine* engine = fixture.Engine(0);
        ASSERT_NE(engine, nullptr);
        engine->mConfig.mRecord = true;
        fixture.mHost.SetActive(true);
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(fixture.Run(100));
        ASSERT_FALSE(engine->mEntriesCalled.empty());
        EXPECT_EQ(engine->mEntriesCalled.back(), c.entry);
        fixture.mHost.SetActive(false);
    }
}

TEST(PlugInsMixer, FeedbackStreamsOfTheEngineReachTheirRings)
{
    MixerFixture fixture({"fake_engine_v6"});
    ProcessDataManager& exchange = fixture.mHost.GetProcessData();
    // The engine's three streams, then the one the host fills with the slot's left output.
    ASSERT_EQ(exchange.GetFeedbackStreamCount(0), 4u);
    fixture.mHost.SetActive(true);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(fixture.Run(256));
    {
        FeedbackStream* output = exchange.GetFeedbackStream(0, 3);
        output->Lock();
        ASSERT_EQ(output->Available(), 2560u);
        std::vector<float> samples(2560);
        output->Read(samples.data(), samples.size());
        output->Unlock();
        // The fake engine's output ramp, a block late like the streams.
        EXPECT_FLOAT_EQ(samples[43], 0.0f);
        EXPECT_FLOAT_EQ(samples[44], 0.044f);
        EXPECT_FLOAT_EQ(samples[2559], 0.559f);
    }
    for (uint32_t s = 0; s < 3; ++s)
    {
        FeedbackStream* stream = exchange.GetFeedbackStream(0, s);
        EXPECT_EQ(stream->GetCapacity(), 8820u);
        stream->Lock();
        EXPECT_EQ(stream->Available(), 2560u);
        std::vector<float> samples(2560);
        stream->Read(samples.data(), samples.size());
        stream->Unlock();
        // One engine block of latency: the ring starts with the silent block, then the engine's
        // ramp, which the warm-up call after the slot's set-up has moved on by one block.
        EXPECT_FLOAT_EQ(samples[0], 0.0f);
        EXPECT_FLOAT_EQ(samples[43], 0.0f);
        EXPECT_FLOAT_EQ(samples[44], 44.0f + 0.5f * static_cast<float>(s));
        EXPECT_FLOAT_EQ(samples[2559], 2559.0f + 0.5f * static_cast<float>(s));
    }
    fixture.mHost.SetActive(false);
}

TEST(PlugInsMixer, FloodsOfEngineOutputChangesAreBoundedPerDrain)
{
    EngineHostLogCapture capture;
    MixerFixture fixture({"fake_engine_flood"});
    fixture.mHost.SetActive(true);
    // 600 changes per engine block: a host block of ten engine blocks brings 4,096 (the
    // record's capacity), which fill the output ring; the next block finds it full.
    ASSERT_TRUE(fixture.Run(440));
    EXPECT_EQ(fixture.mHost.GetProcessData().GetParamOutputCount(0), 4096u);
    ASSERT_TRUE(fixture.Run(440));
    EXPECT_TRUE(fixture.mHost.GetProcessData().IsParamOutputOverflowing(0));
    EXPECT_EQ(capture.Count("No more space available in the parameter output queue"), 1u);
    const size_t before = fixture.mOwner.SetCount();
    fixture.mHost.Drain();
    EXPECT_LE(fixture.mOwner.SetCount() - before, 514u);
    EXPECT_FALSE(fixture.mHost.GetProcessData().IsParamOutputOverflowing(0));
    fixture.mHost.SetActive(false);
}

TEST(PlugInsMixer, AsynchronousLoadingIsReportedAndTimed)
{
    EngineHostLogCapture capture;
    MixerFixture fixture({"fake_engine_async"});
    fixture.mHost.SetActive(true);
    ASSERT_TRUE(fixture.Run(44));
    EXPECT_EQ(fixture.mTransition.mAsyncLoading[0], 1);
    for (int i = 0; i < 12; ++i)
        fixture.Run(44);
    EXPECT_EQ(fixture.mTransition.mAsyncLoading[0], 0);
    EXPECT_TRUE(capture.Contains("FakeEngine: async load duration: "));
    fixture.mHost.SetActive(false);
}
