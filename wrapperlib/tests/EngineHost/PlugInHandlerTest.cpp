#include "HandlerTestSupport.h"
#include "LogCapture.h"

#include "wrapperlib/src/QuenmarProcessor/DenormalScope.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/QuenmarProcessor/PrePlugInHandler.h"

#include "error/CException.h"

#include "basictools/tests/NamedDataPointRecorder.h"
#include "perf/IPerformanceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <xmmintrin.h>

using namespace Quenmar;
using namespace Quenmar::Testing;
using namespace Quenmar::WrapperLib;

TEST(PlugInHandler, InterfaceVersionChoosesTheProcessEntry)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    struct Case
    {
        int32_t version;
        int entry;
        uint32_t engineFrames;
    };
    // Versions 0 and 1 run the host block directly; the others in engine blocks of 44.
    for (const Case& c : {Case{0, 1, 100}, Case{1, 1, 100}, Case{2, 2, 44}, Case{3, 3, 44}, Case{4, 4, 44},
                          Case{5, 4, 44}, Case{6, 6, 44}, Case{7, 6, 44}, Case{8, 8, 44}, Case{9, 8, 44}})
    {
        SCOPED_TRACE(c.version);
        FakeEngineConfig config;
        config.mVersion = c.version;
        FakeHandler handler(config);
        HostBlock block;
        ASSERT_TRUE(handler->IsInitialized());
        for (int i = 0; i < 2; ++i)
            handler->Process(block.Begin(100));
        ASSERT_FALSE(handler.mEngine->mEntriesCalled.empty());
        for (int entry : handler.mEngine->mEntriesCalled)
            EXPECT_EQ(entry, c.entry);
        EXPECT_EQ(handler.mEngine->mBlockRecords[0].mFrames, c.engineFrames);
        EXPECT_EQ(handler->GetInfo().mInterfaceVersion, c.version <= 1 ? 0 : c.version);
        // Begin/end of the parameter list exist from version 3 on.
        EXPECT_EQ(handler.mEngine->mBeginCalls > 0, c.version >= 3);
    }
}

TEST(PlugInHandler, LegacyFlagReadsTheFirstLevelAndProcessesDirectly)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    FakeEngineConfig config;
    FakeEngineFactory factory(config);
    PlugInHandler handler("Fake", 16, &factory, nullptr);
    ASSERT_TRUE(handler.Initialize(true));
    EXPECT_EQ(handler.GetInfo().mInterfaceVersion, 0);
    EXPECT_EQ(handler.GetInfo().mBlockSize, 0);
    float rate = 48000.0f;
    ASSERT_TRUE(handler.SetUpProcessing(&rate));
    EXPECT_EQ(factory.Last()->mSampleRate, 48000.0f);
    HostBlock block;
    ASSERT_TRUE(handler.Process(block.Begin(100)));
    EXPECT_EQ(factory.Last()->mBlockRecords.at(0).mFrames, 100u);
}

TEST(PlugInHandler, ParameterTableErrors)
{
    EngineHostLogCapture capture;
    {
        FakeEngineConfig config;
        config.mDuplicateNameIndex = 2;
        FakeEngineFactory factory(config);
        PlugInHandler handler("Fake", 5, &factory, nullptr);
        EXPECT_THROW(handler.Initialize(false), CException);
        EXPECT_TRUE(capture.Contains("Duplicate param name: Param1, idx: 2, paramId:2"));
    }
    {
        FakeEngineConfig config;
        config.mDuplicateIdIndex = 3;
        FakeEngineFactory factory(config);
        PlugInHandler handler("Fake", 5, &factory, nullptr);
        EXPECT_TRUE(handler.Initialize(false));
        EXPECT_TRUE(capture.Contains("Duplicate param id: 2 for param: Param3, idx: 3"));
        EXPECT_EQ(handler.GetParamIdByName("Param3"), 2u);
        EXPECT_STREQ(handler.GetParamInfoMap(0).at(2).mName, "Param2");
    }
    {
        FakeEngineConfig config;
        config.mParameterCount = 0;
        FakeEngineFactory factory(config);
        PlugInHandler handler("Fake", 5, &factory, nullptr);
        EXPECT_TRUE(handler.Initialize(false));
        EXPECT_TRUE(capture.Contains("Condition failed  => inProcessor.GetInfo().mParameterNumber != 0"));
        EXPECT_TRUE(capture.Contains("ERROR : inProcessor.GetInfo().mParameterNumber empty !"));
    }
    {
        FakeEngineConfig config;
        config.mInitializeFails = true;
        FakeEngineFactory factory(config);
        PlugInHandler handler("Fake", 5, &factory, nullptr);
        EXPECT_FALSE(handler.Initialize(false));
        EXPECT_TRUE(capture.Contains("Processor init failed"));
    }
    {
        PlugInHandler handler("Fake", 5, nullptr, nullptr);
        EXPECT_FALSE(handler.Initialize(false));
        EXPECT_TRUE(capture.Contains("Processor has not been initialized"));
    }
}

TEST(PlugInHandler, SetUpAndBlockSizeLimits)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    EngineHostLogCapture capture;
    {
        FakeEngineConfig config;
        FakeHandler handler(config, false);
        float rate = 44100.0f;
        EXPECT_FALSE(handler->SetUpProcessing(&rate));
        EXPECT_TRUE(capture.Contains("PlugInHandler : audio engine not yet initialized"));
        EXPECT_FALSE(handler->Terminate());
        EXPECT_TRUE(capture.Contains("ERROR : Handler is not initialized, always call initialize first"));
    }
    for (const auto& [block, accepted] : {std::pair{4095, true}, std::pair{4096, false}})
    {
        FakeEngineConfig config;
        config.mBlockSize = block;
        FakeHandler handler(config, false);
        ASSERT_TRUE(handler->Initialize(false));
        float rate = 44100.0f;
        EXPECT_EQ(handler->SetUpProcessing(&rate), accepted) << block;
        EXPECT_EQ(handler.mEngine->mSampleRateCalls, accepted ? 1 : 0);
    }
    EXPECT_TRUE(capture.Contains("New buffer size (4096) is bigger than max allowed (4096)"));
    EXPECT_TRUE(capture.Contains("Changed rebufferized buffer size to 4095 samples"));

    FakeEngineConfig config;
    FakeHandler handler(config);
    EXPECT_TRUE(handler->SetHostBlockSize(4095u));
    EXPECT_EQ(handler->GetRebufferizer().GetHostBlockSize(), 4095u);
    EXPECT_FALSE(handler->SetHostBlockSize(4096u));
    EXPECT_FALSE(handler->GetRebufferizer().GetHostBlockSize().has_value());
    ASSERT_TRUE(handler->SetHostBlockSize(512u));
    HostBlock block;
    EXPECT_FALSE(handler->Process(block.Begin(256)));
    EXPECT_TRUE(
        capture.Contains("Standalone error: called setUpProcessing with a buffer size of 512, but called "
                         "process with a buffer size of 256."));
}

TEST(PlugInHandler, PacketsWithIdMinusOneAndBelowTheOffsetNeverReachTheEngine)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    EngineHostLogCapture capture;
    FakeEngineConfig config;
    FakeEngineFactory factory(config);
    PrePlugInHandler handler("Pre", 5, &factory, nullptr);
    handler.SetIdOffset(298);
    ASSERT_TRUE(handler.Initialize(false));
    float rate = 44100.0f;
    ASSERT_TRUE(handler.SetUpProcessing(&rate));
    HostBlock block;
    auto& data = block.Begin(44);
    block.mRecord.AppendParameterPacket(0xFFFFFFFFu, 0, 0.5f);
    block.mRecord.AppendParameterPacket(12, 0, 0.5f);
    block.mRecord.AppendParameterPacket(300, 0, 0.75f);
    ASSERT_TRUE(handler.Process(data));
    const auto& sets = factory.Last()->mSets;
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].mId, 2);
    EXPECT_FLOAT_EQ(sets[0].mValue, 0.75f);
    EXPECT_TRUE(capture.Contains("Trying to send param id -1 to engine"));
    EXPECT_TRUE(handler.IsPreProcessorParam(303));
    EXPECT_FALSE(handler.IsPreProcessorParam(297));
}

TEST(PlugInHandler, OutputFloodsAreCappedAndCounted)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    EngineHostLogCapture capture;
    FakeEngineConfig config;
    config.mOutputChangesPerBlock = 5000;
    config.mOutputMidiPerBlock = 1100;
    FakeHandler handler(config);
    ASSERT_TRUE(handler->SetHostBlockSize(44u));
    HostBlock block;
    ASSERT_TRUE(handler->Process(block.Begin(44)));
    EXPECT_EQ(block.mRecord.mData.mOutputChangeCount, 4096u);
    EXPECT_EQ(block.mRecord.mData.mOutputMidiCount, 1024u);
    EXPECT_TRUE(capture.Contains("Failed to push parameters from engine, queue is full. 904 packets lost."));
    EXPECT_TRUE(capture.Contains("Failed to push Midi Output from engine, queue is full. 76 packets lost."));
}

TEST(PlugInHandler, NoOutputMidiFlagLeavesTheEnginesEventsAlone)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    FakeEngineConfig config;
    config.mOutputMidiPerBlock = 3;
    config.mNoOutputMidiFlag = true;
    FakeHandler handler(config);
    HostBlock block;
    auto& data = block.Begin(44);
    data.mOutputMidiCount = 0;
    ASSERT_TRUE(handler->Process(data));
    EXPECT_EQ(data.mOutputMidiCount, 0u);
}

TEST(PlugInHandler, DumpWritesExactlyTheBytes)
{
    EngineHostLogCapture capture;
    const auto folder = std::filesystem::temp_directory_path() / ("dump-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        FakeEngineConfig config;
        FakeHandler handler(config);
        const char bytes[] = {'a', 0, 'b', 0, 0, 'c'};
        handler->DumpData(bytes, sizeof(bytes));
    }
    std::filesystem::current_path(previous);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".dumplog");
    EXPECT_EQ(files[0].filename().string().find(' '), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(files[0]), 6u);
    EXPECT_TRUE(capture.Contains("Dump data in file " + files[0].filename().string()));
    std::filesystem::remove_all(folder);
}

TEST(PlugInHandler, LogCallbackLevelsFollowTheType)
{
    EngineHostLogCapture capture;
    FakeEngineConfig config;
    FakeHandler handler(config);
    handler->Log("engine says one", 1);
    handler->Log("engine says two", 2);
    handler->Log("engine says zero", 0);
    const std::string all = capture.All();
    EXPECT_NE(all.find("external    | warning | engine says one"), std::string::npos) << all;
    EXPECT_NE(all.find("external    | error   | engine says two"), std::string::npos) << all;
    EXPECT_NE(all.find("external    | notice  | engine says zero"), std::string::npos) << all;
}

TEST(PlugInHandler, FlushToZeroOnlyInsideTheEngineCall)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    FakeEngineConfig config;
    FakeHandler handler(config);
    HostBlock block;
    // Start with denormals-are-zero set and flush-to-zero clear: both must come back as they were.
    const uint32_t saved = _mm_getcsr();
    _mm_setcsr((saved & ~0x8040u) | 0x0040u);
    ASSERT_TRUE(handler->Process(block.Begin(88)));
    const uint32_t after = _mm_getcsr() & 0x8040u;
    _mm_setcsr(saved);
    EXPECT_EQ(after, 0x0040u);
    ASSERT_FALSE(handler.mEngine->mBlockRecords.empty());
    for (const auto& record : handler.mEngine->mBlockRecords)
        EXPECT_EQ(record.mDenormalBits, 0x8040u);

    // An engine that throws: the mode is restored all the same.
    handler.mEngine->mConfig.mThrowInProcess = true;
    const uint32_t before = DenormalScope::GetCurrentDenormalBits();
    handler->Process(block.Begin(88));
    EXPECT_EQ(DenormalScope::GetCurrentDenormalBits(), before);
}

TEST(PlugInHandler, AsyncLoadIsTimedFromVersionSeven)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    EngineHostLogCapture capture;
    FakeEngineConfig config;
    config.mVersion = 7;
    config.mAsyncLoadBlocks = 2;
    FakeHandler handler(config);
    HostBlock block;
    EXPECT_TRUE(handler->UpdateAsyncLoadState());
    handler->Process(block.Begin(88));
    EXPECT_FALSE(handler->UpdateAsyncLoadState());
    EXPECT_TRUE(capture.Contains("Fake: async load duration: "));

    FakeEngineConfig older;
    older.mVersion = 6;
    older.mAsyncLoadBlocks = 2;
    FakeHandler six(older);
    EXPECT_FALSE(six->UpdateAsyncLoadState());
}

// The performance manager's table takes a lock, so a finished load's duration waits for the drain on
// the message thread instead of being reported from the thread that processes.
TEST(PlugInHandler, ALoadsDurationReachesThePerformanceManagerThroughTheDrain)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    Testing::NamedDataPointRecorder recorder;
    FakeEngineConfig config;
    config.mVersion = 7;
    config.mAsyncLoadBlocks = 2;
    FakeEngineFactory factory(config);
    PlugInHandler handler("Fake", 5, &factory, &recorder);
    handler.Initialize(false);
    float rate = 44100.0f;
    handler.SetUpProcessing(&rate);
    HostBlock block;
    EXPECT_TRUE(handler.UpdateAsyncLoadState());
    handler.Process(block.Begin(88));
    EXPECT_FALSE(handler.UpdateAsyncLoadState());
    EXPECT_TRUE(recorder.mPoints.empty());
    handler.ReportPendingMeasures();
    ASSERT_EQ(recorder.mPoints.size(), 1u);
    EXPECT_EQ(recorder.mPoints[0].mUnit, "ms");
    handler.ReportPendingMeasures();
    EXPECT_EQ(recorder.mPoints.size(), 1u);
}

TEST(PlugInHandler, DataPacketsReachTheEngineOncePerHostBlock)
{
    // This thread runs the slot, as the audio thread does.
    const ScopedThreadRole audio(ThreadRole::kAudio);
    FakeEngineConfig config;
    FakeHandler handler(config);
    HostBlock block;
    auto& data = block.Begin(100);
    const char bytes[] = "abc";
    data.mDataPackets[0] = DataPacket{1, 0, 3, const_cast<char*>(bytes)};
    data.mDataPacketCount = 1;
    ASSERT_TRUE(handler->Process(data));
    ASSERT_EQ(handler.mEngine->mDataSets.size(), 1u);
    EXPECT_EQ(handler.mEngine->mDataSets[0].first, 1);
    EXPECT_EQ(handler.mEngine->mDataSets[0].second.size(), 3u);
}
