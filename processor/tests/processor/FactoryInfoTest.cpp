// The factory, the information records the host reads, and the operations of
// the interface levels that this engine answers with fixed values.

#include "params/ParameterIds.h"
#include "processor/TarvexProcessorFactory.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace Quenmar::Processor::Test
{
namespace
{

bool TextIs(const char (&field)[256], const char* expected)
{
    return std::memchr(field, '\0', sizeof(field)) != nullptr && std::strcmp(field, expected) == 0;
}

TEST(ProcessorFactory, TwoFactoriesAreIndependentWithTheSameTexts)
{
    std::unique_ptr<IProcessorFactory> first(new TarvexProcessorFactory());
    std::unique_ptr<IProcessorFactory> second(new TarvexProcessorFactory());
    EXPECT_NE(first.get(), second.get());
    // Version 9 before any processor exists.
    EXPECT_EQ(first->GetVersion(), 9);
    for (IProcessorFactory* factory : {first.get(), second.get()})
    {
        EXPECT_TRUE(TextIs(factory->mVersion, "?.?.?"));
        EXPECT_TRUE(TextIs(factory->mVendor, "Quenmar"));
        EXPECT_TRUE(TextIs(factory->mName, "Tarvex"));
    }
    first.reset();
    std::unique_ptr<IProcessor> processor(second->CreateProcessor());
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(static_cast<IProcessor_V9*>(processor.get())->GetParameterCount(), 298);
}

TEST(ProcessorInfo, HeapRecordHoldsEveryFieldOfLevelNine)
{
    TarvexProcessor processor;
    const Info_V6* record = processor.GetInfoV6();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(static_cast<const Info*>(record), processor.GetInfo());
    EXPECT_EQ(static_cast<const Info_V5*>(record), processor.GetInfoV5());
    // Before Initialize the parameter count is not filled in.
    EXPECT_EQ(record->mParameterNumber, 0);

    ASSERT_TRUE(processor.Initialize(nullptr));
    struct Expected
    {
        const char* mField;
        double mActual;
        double mValue;
    };
    const Expected fields[] = {
        {"mParameterNumber", static_cast<double>(record->mParameterNumber), 298},
        {"mAudioOutputNumber", static_cast<double>(record->mAudioOutputNumber), 2},
        {"mAudioInputNumber", static_cast<double>(record->mAudioInputNumber), 0},
        {"mAuxOutputNumber", static_cast<double>(record->mAuxOutputNumber), 0},
        {"mBlockSize", static_cast<double>(record->mBlockSize), 44},
        {"mInterfaceVersion", static_cast<double>(record->mInterfaceVersion), 9},
        {"mAuxInputNumber", static_cast<double>(record->mAuxInputNumber), 2},
        {"mFlagV3", record->mFlagV3 ? 1.0 : 0.0, 0},
        {"mCountV4", static_cast<double>(record->mCountV4), 0},
        {"mSampleRateLow", static_cast<double>(record->mSampleRateLow), 44100},
        {"mSampleRateHigh", static_cast<double>(record->mSampleRateHigh), 96000},
    };
    for (const Expected& field : fields)
        EXPECT_EQ(field.mActual, field.mValue) << field.mField;
    EXPECT_EQ(processor.GetInfoVersion(), 9);
    EXPECT_EQ(processor.GetInfo()->mInterfaceVersion, 9);
}

TEST(ProcessorInfo, OlderLevelsReadTheirOwnRecords)
{
    TarvexProcessor processor;
    processor.Initialize(nullptr);
    const Info& level1 = processor.GetInfoLevel1();
    const Info_V2& level2 = processor.GetInfoLevel2();
    const Info_V3& level3 = processor.GetInfoLevel3();
    const Info* records[] = {&level1, &level2, &level3};
    const int versions[] = {3, 4, 5};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i]->mParameterNumber, 298);
        EXPECT_EQ(records[i]->mAudioOutputNumber, 2);
        EXPECT_EQ(records[i]->mAudioInputNumber, 0);
        EXPECT_EQ(records[i]->mAuxOutputNumber, 0);
        EXPECT_EQ(records[i]->mBlockSize, 44);
        EXPECT_EQ(records[i]->mInterfaceVersion, versions[i]);
    }
    EXPECT_EQ(level2.mAuxInputNumber, 2);
    EXPECT_EQ(level3.mAuxInputNumber, 2);
    EXPECT_FALSE(level3.mFlagV3);
}

TEST(ProcessorInfo, NewRecordsStartZeroedWithTheirLevelAndRates)
{
    const Info_V6 record(7);
    EXPECT_EQ(record.mInterfaceVersion, 7);
    EXPECT_EQ(record.mParameterNumber, 0);
    EXPECT_EQ(record.mBlockSize, 0);
    EXPECT_EQ(record.mAuxInputNumber, 0);
    EXPECT_FALSE(record.mFlagV3);
    EXPECT_EQ(record.mCountV4, 0);
    EXPECT_EQ(record.mSampleRateLow, 44100.0f);
    EXPECT_EQ(record.mSampleRateHigh, 384000.0f);
}

TEST(ProcessorInfo, LatencyFollowsTheBlockSizeTheHostWritesBack)
{
    auto processor = MakeProcessor();
    EXPECT_EQ(processor->GetBlockSize(96000.0f), 44);
    EXPECT_EQ(processor->GetLatency(), 44);
    EXPECT_EQ(processor->GetExtraLatency(), 0);
    processor->GetInfo()->mBlockSize = 64;
    EXPECT_EQ(processor->GetLatency(), 64);
}

TEST(ProcessorInterface, FixedAnswersOfTheInterfaceLevels)
{
    auto processor = MakeProcessor();
    HostProcessData data;
    EXPECT_FALSE(processor->ProcessBlockV1(&data));
    EXPECT_FALSE(processor->ProcessBlockV2(&data));
    EXPECT_FALSE(processor->ProcessBlockV3(&data));
    EXPECT_FALSE(processor->ProcessBlockV4(&data));
    EXPECT_FALSE(processor->ProcessBlockV6(&data));
    EXPECT_TRUE(processor->BeginParameterChanges());
    EXPECT_TRUE(processor->EndParameterChanges());
    EXPECT_TRUE(processor->Terminate());
    EXPECT_FALSE(processor->IsLoadingInBackground());
    OutputEvent* events = nullptr;
    int32_t count = -1;
    EXPECT_FALSE(processor->GetOutputEvents(&events, &count));
    EXPECT_EQ(events, nullptr);
    EXPECT_EQ(count, -1);
}

TEST(ProcessorInterface, ParameterNamesAndInfoByIndex)
{
    auto processor = MakeProcessor();
    char name[256];
    ASSERT_TRUE(processor->GetParameterName(297, name));
    EXPECT_STREQ(name, "TOOLTIP_UPDATE");
    // Ids past the set have no name, however far past.
    for (const uint32_t beyond : {298u, 299u, 333u, 1000u})
    {
        uint32_t id = 0;
        EXPECT_FALSE(processor->GetParameterName(beyond, name)) << beyond;
        EXPECT_FALSE(processor->GetParameterInfo(beyond, &id, name)) << beyond;
    }
    uint32_t id = 0;
    ASSERT_TRUE(processor->GetParameterInfo(5, &id, name));
    EXPECT_EQ(id, 5u);
    EXPECT_STREQ(name, "AMOUNT_FM3_OSC1");
}

} // namespace
} // namespace Quenmar::Processor::Test
