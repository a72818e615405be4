#include "wrapperlib/src/QuenmarProcessor/ProcessorInfoReader.h"

#include <gtest/gtest.h>

using namespace Quenmar;
using namespace Quenmar::Processor;

namespace
{
// Minimal processors of each level, with the getters counting their calls.
class Level1Processor : public IProcessor
{
public:
    explicit Level1Processor(Info_V3 record) : mRecord(record) {}
    Info* GetInfo() override
    {
        ++mGetInfoCalls;
        return &mRecord;
    }
    bool ProcessBlockV1(HostProcessData*) override { return false; }
    bool SetSampleRate(const float*) override { return true; }
    bool Initialize(IProcessorHandler*) override { return true; }
    bool Terminate() override { return true; }
    bool GetParameter(int32_t, float*) override { return false; }
    bool SetParameter(int32_t, float) override { return false; }
    bool GetParameterName(uint32_t, char*) override { return false; }

    Info_V3 mRecord;
    int mGetInfoCalls = 0;
};

class Level9Processor : public IProcessor_V9
{
public:
    explicit Level9Processor(Info_V6* record) : IProcessor_V9(record) {}
    Info_V5* GetInfoV5() override
    {
        ++mV5Calls;
        return IProcessor_V9::GetInfoV5();
    }
    Info_V6* GetInfoV6() override
    {
        ++mV6Calls;
        return IProcessor_V9::GetInfoV6();
    }
    bool SetSampleRate(const float*) override { return true; }
    bool GetParameter(int32_t, float*) override { return false; }
    bool SetParameter(int32_t, float) override { return false; }
    bool GetParameterName(uint32_t, char*) override { return false; }
    int32_t GetParameterCount() override { return 0; }
    int32_t GetBlockSize(float) override { return 44; }
    bool ProcessBlockV6(HostProcessData*) override { return false; }
    bool ProcessBlock(HostProcessData*) override { return false; }

    int mV5Calls = 0;
    int mV6Calls = 0;
};

Info_V6* MakeFullRecord(int32_t version)
{
    auto* record = new Info_V6(version);
    record->mParameterNumber = 298;
    record->mAudioOutputNumber = 2;
    record->mAudioInputNumber = 1;
    record->mAuxOutputNumber = 3;
    record->mBlockSize = 44;
    record->mAuxInputNumber = 2;
    record->mFlagV3 = true;
    record->mCountV4 = 4;
    record->mSampleRateLow = 48000.0f;
    record->mSampleRateHigh = 96000.0f;
    return record;
}

Info_V6 Garbage()
{
    Info_V6 record(77);
    record.mParameterNumber = record.mAudioOutputNumber = record.mAudioInputNumber = 55;
    record.mAuxOutputNumber = record.mBlockSize = record.mAuxInputNumber = record.mCountV4 = 55;
    record.mFlagV3 = true;
    record.mSampleRateLow = record.mSampleRateHigh = 1.0f;
    return record;
}
} // namespace

TEST(ProcessorInfoReader, HighLevelsReadTheHeapRecord)
{
    struct Case
    {
        int32_t level;
        float low;
        float high;
        int v5Calls;
        int v6Calls;
    };
    for (const Case& c : {Case{9, 48000.0f, 96000.0f, 0, 1}, Case{8, 44100.0f, 384000.0f, 1, 0},
                          Case{7, 44100.0f, 384000.0f, 1, 0}, Case{6, 44100.0f, 384000.0f, 1, 0}})
    {
        Level9Processor processor(MakeFullRecord(c.level));
        Info_V6 destination = Garbage();
        Info_V6* pointer = &destination;
        ReadProcessorInfo(processor, c.level, pointer);
        SCOPED_TRACE(c.level);
        EXPECT_EQ(destination.mParameterNumber, 298);
        EXPECT_EQ(destination.mAudioOutputNumber, 2);
        EXPECT_EQ(destination.mAudioInputNumber, 1);
        EXPECT_EQ(destination.mAuxOutputNumber, 3);
        EXPECT_EQ(destination.mBlockSize, 44);
        EXPECT_EQ(destination.mInterfaceVersion, c.level);
        EXPECT_EQ(destination.mAuxInputNumber, 2);
        EXPECT_TRUE(destination.mFlagV3);
        EXPECT_EQ(destination.mCountV4, 4);
        EXPECT_FLOAT_EQ(destination.mSampleRateLow, c.low);
        EXPECT_FLOAT_EQ(destination.mSampleRateHigh, c.high);
        EXPECT_EQ(processor.mV5Calls, c.v5Calls);
        EXPECT_EQ(processor.mV6Calls, c.v6Calls);
    }
}

TEST(ProcessorInfoReader, LowLevelsCopyOnlyTheirFieldsAndResetTheRest)
{
    Info_V3 source(5);
    source.mParameterNumber = 10;
    source.mAudioOutputNumber = 2;
    source.mAudioInputNumber = 1;
    source.mAuxOutputNumber = 3;
    source.mBlockSize = 64;
    source.mAuxInputNumber = 2;
    source.mFlagV3 = true;
    struct Case
    {
        int32_t level;
        int32_t feedback;
        int32_t block;
        int32_t version;
        int32_t aux;
        bool flag;
    };
    for (const Case& c :
         {Case{5, 3, 64, 5, 2, true}, Case{4, 3, 64, 5, 2, false}, Case{3, 3, 64, 5, 0, false},
          Case{2, 3, 64, 5, 0, false}, Case{1, 0, 0, 0, 0, false}, Case{0, 0, 0, 0, 0, false},
          Case{12, 0, 0, 0, 0, false}, Case{-3, 0, 0, 0, 0, false}})
    {
        SCOPED_TRACE(c.level);
        Level1Processor processor(source);
        Info_V6 destination = Garbage();
        Info_V6* pointer = &destination;
        ReadProcessorInfo(processor, c.level, pointer);
        EXPECT_EQ(processor.mGetInfoCalls, 1);
        EXPECT_EQ(destination.mParameterNumber, 10);
        EXPECT_EQ(destination.mAudioOutputNumber, 2);
        EXPECT_EQ(destination.mAudioInputNumber, 1);
        EXPECT_EQ(destination.mAuxOutputNumber, c.feedback);
        EXPECT_EQ(destination.mBlockSize, c.block);
        EXPECT_EQ(destination.mInterfaceVersion, c.version);
        EXPECT_EQ(destination.mAuxInputNumber, c.aux);
        EXPECT_EQ(destination.mFlagV3, c.flag);
        EXPECT_EQ(destination.mCountV4, 0);
        EXPECT_FLOAT_EQ(destination.mSampleRateLow, 44100.0f);
        EXPECT_FLOAT_EQ(destination.mSampleRateHigh, 384000.0f);
    }
}
