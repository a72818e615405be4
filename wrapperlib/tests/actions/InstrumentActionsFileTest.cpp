// The instrument's own actions file (resources/Tarvex3_actions.xml) read over
// its own description (resources/Tarvex3.xml): both load without an error
// and the actions carry the instrument's engine cache and polyphony limits.

#include "ActionTestSupport.h"

#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/tests/Params/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{

/// The instrument's catalogue id; its display name with version is "Tarvex3".
constexpr uint32_t kTarvexId = 5;

std::string SourcePath(const std::string& relative)
{
    const char* root = std::getenv("TARVEX_SOURCE_DIR");
    return std::string(root != nullptr ? root : TARVEX_SOURCE_DIR) + "/" + relative;
}

class InstrumentActionsFileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        LogCapture log;
        ProcessorDescriptors::GetInstance().Clear();
        ContentLoader loader(kTarvexId, true, {"Generic"});
        loader.SetPath(SourcePath("resources/Tarvex3.xml"));
        sDescriptionRead = loader.ReadContent("Test Host");
        sDescriptionLog = log.All();
    }

    void SetUp() override
    {
        ASSERT_EQ(sDescriptionRead, ContentLoader::kRead) << sDescriptionLog;
        mFrontEnd.SetSlotInstrument(0, kTarvexId);
        mFrontEnd.mInstrumentNames[kTarvexId] = "Tarvex3";
    }

    void LoadActions()
    {
        ActionFileParsingHelper::Context context;
        context.mParamManager = &mFrontEnd;
        context.mSlotSetOf = [this](uint32_t slot) { return slot == 0 ? &mSet : nullptr; };
        context.mSlot0ActionsFile = SourcePath("resources/Tarvex3_actions.xml");
        ActionFileParsingHelper helper(std::move(context));
        ASSERT_NO_THROW(helper.LoadSlotActions(mSet, "Tarvex3")) << mLog.All();
    }

    static int sDescriptionRead;
    static std::string sDescriptionLog;
    FakeFrontEnd mFrontEnd;
    SlotActionSet mSet{0};
    LogCapture mLog;
};

int InstrumentActionsFileTest::sDescriptionRead = 0;
std::string InstrumentActionsFileTest::sDescriptionLog;

TEST_F(InstrumentActionsFileTest, LoadsWithoutErrors)
{
    LoadActions();
    for (const auto& entry : mLog.Lines())
        EXPECT_LT(entry.mLevel, ParamsLog::kWarning) << entry.mCategory << ": " << entry.mText;
}

TEST_F(InstrumentActionsFileTest, DeclaresTheEngineCache)
{
    LoadActions();
    ASSERT_TRUE(mSet.mEngineCache);
    const int processor = ProcessorDescriptors::GetInstance().GetProcessor("Tarvex3").mProcessorId;
    ASSERT_GE(processor, 0);
    EXPECT_EQ(mSet.mEngineCache->GetMaxEngines(), 4u);
    EXPECT_EQ(mSet.mEngineCache->GetCacheSettings().at(processor), std::make_pair(1, 2));
    EXPECT_EQ(mSet.mEngineCache->GetTransitionKind(), EngineCache::kNoTransition);
}

TEST_F(InstrumentActionsFileTest, LimitsThePolyphonyThroughTheBuiltInParameter)
{
    LoadActions();
    ASSERT_TRUE(mSet.mPolyLimiter);
    const auto limiterId = mFrontEnd.GetMandatoryParamId(PolyLimiter::kPolyLimiterIndex, 0);
    ASSERT_TRUE(limiterId.has_value());

    mSet.mPolyLimiter->ApplyInstrument(kTarvexId, 0);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(*limiterId), 32.0f / 512.0f);
    mSet.mPolyLimiter->ApplyInstrument(kTarvexId, 1);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(*limiterId), 16.0f / 512.0f);
    // The built-in parameter shows the limit as one of its items.
    const ParamDescriptor& descriptor = mFrontEnd.GetDescriptor(*limiterId);
    EXPECT_EQ(descriptor.GetItemList().mItems.at(16), "16");
    mSet.mPolyLimiter->ApplyInstrument(0, 0);
}

} // namespace
