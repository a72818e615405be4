// The parameter creation alone, on fakes of the parameter manager, the
// description files and the instance's hooks: a slot's parameters made from
// its instrument in the live bank and the loading bank, the live bank's
// display changes forgotten, and the actions file read with the samples
// manager built for the bank it belongs to.
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/VST3/ControllerParamCreation.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include "basictools/tests/TestFolders.h"

#include "public.sdk/source/vst/vstparameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quenmar::WrapperLib;

namespace
{
/// An instrument of this program's own: two host-visible parameters and one internal.
constexpr uint32_t kInstrument = 9102;

void DescribeInstrument()
{
    if (GetVstParamDescriptorCount(kInstrument) != 0)
        return;
    AddInstrument(kInstrument);
    InstrumentParamDesc& description = *GetInstrumentParamDesc(kInstrument);
    ParamDescriptor descriptor;
    descriptor.mName = "Cutoff";
    description.AddDescriptor(descriptor, 0);
    descriptor.mName = "Resonance";
    description.AddDescriptor(descriptor, 1);
    descriptor.mName = "Hidden";
    description.AddDescriptor(descriptor, kInternalParamBit);
}

class NoParamManager : public IParamManager
{
public:
    int RegisterController(ParamId, IParamListener*) override { return 1; }
    void UnregisterController(ParamId, IParamListener*) override {}
};

class Files : public IDescriptionFiles
{
public:
    const std::string& GetParamXML() const override { return mNone; }
    const std::string& GetActionsXML() const override { return mActions; }
    const std::string& GetControllersPrefMidiXML() const override { return mNone; }

    std::string mActions;

private:
    const std::string mNone;
};

class RecordedSamplesManager : public IParamAction
{
public:
    void ParamChangedNotification(ParamId, const ParamValue&, int) override {}
};

struct SamplesManagerCall
{
    uint32_t mSlot;
    bool mPending;
};

class ParamCreationOnFakes : public ::testing::Test
{
protected:
    void SetUp() override { DescribeInstrument(); }

    SlotData Live(uint32_t slot) { return {&mSlots[slot], &mLiveParameters, &mNotifier, slot, 0}; }
    SlotData Loading(uint32_t slot) { return {&mAltSlots[slot], nullptr, &mNotifier, slot, 1}; }

    void WriteActions(const std::string& text)
    {
        // In a folder of this test's own: ctest runs the cases in parallel
        // processes, and the same case of another build may run beside it.
        mFiles.mActions = mFolder.Write("actions.xml", text);
    }

    NoParamManager mManager;
    Files mFiles;
    ParameterNotifier mNotifier;
    EngineSwapControl::SlotBank mSlots;
    EngineSwapControl::SlotBank mAltSlots;
    Steinberg::Vst::ParameterContainer mLiveParameters;
    IParametersModifier::ReservedIdTableSet mTables{};
    std::vector<uint32_t> mForgotten;
    std::vector<SamplesManagerCall> mSamplesManagers;
    Quenmar::Testing::TempFolder mFolder;
    ControllerParamCreation mCreation{{mManager, mSlots, mAltSlots, mFiles,
                                       [this](uint32_t slot) { mForgotten.push_back(slot); },
                                       [this](const ActionNode&, ActionRegistry&, uint32_t slot,
                                              bool pending) -> std::unique_ptr<IParamAction>
                                       {
                                           mSamplesManagers.push_back({slot, pending});
                                           return std::make_unique<RecordedSamplesManager>();
                                       }}};
};

TEST_F(ParamCreationOnFakes, TheLiveFirstSlotFillsTheHostContainerOnce)
{
    mLiveParameters.init(2);
    ASSERT_TRUE(mCreation.CreateParameters(Live(0), mTables, kInstrument));

    ASSERT_EQ(mLiveParameters.getParameterCount(), 2);
    EXPECT_EQ(mLiveParameters.getParameterByIndex(1)->getInfo().id, MakeParamId(0, 1));
    ASSERT_EQ(mSlots[0].mInternalParameters.size(), 1u);
    EXPECT_EQ(mSlots[0].mInternalParameters[0]->GetId(), MakeParamId(0, kInternalParamBit));
    EXPECT_TRUE(mSlots[0].mSlotVstParameters.empty());
    EXPECT_EQ(mSlots[0].mInstrumentId, kInstrument);
    EXPECT_EQ(mForgotten, (std::vector<uint32_t>{0}));

    // The same instrument again keeps its parameters and its display changes.
    const InternalParam* kept = mSlots[0].mInternalParameters[0].get();
    ASSERT_TRUE(mCreation.CreateParameters(Live(0), mTables, kInstrument));
    EXPECT_EQ(mSlots[0].mInternalParameters[0].get(), kept);
    EXPECT_EQ(mForgotten.size(), 1u);

    // No instrument: the slot and the container are emptied.
    ASSERT_TRUE(mCreation.CreateParameters(Live(0), mTables, 0));
    EXPECT_EQ(mLiveParameters.getParameterCount(), 0);
    EXPECT_TRUE(mSlots[0].mInternalParameters.empty());
    EXPECT_EQ(mSlots[0].mInstrumentId, 0u);
}

TEST_F(ParamCreationOnFakes, OtherSlotsAndTheLoadingBankKeepTheirOwnParameters)
{
    mLiveParameters.init(1);
    ASSERT_TRUE(mCreation.CreateParameters(Loading(0), mTables, kInstrument));
    ASSERT_TRUE(mCreation.CreateParameters(Loading(2), mTables, kInstrument));

    EXPECT_EQ(mLiveParameters.getParameterCount(), 0);
    EXPECT_EQ(mAltSlots[0].mInternalParameters.size(), 1u);
    ASSERT_EQ(mAltSlots[2].mSlotVstParameters.size(), 2u);
    EXPECT_EQ(mAltSlots[2].mSlotVstParameters[0]->getInfo().id, MakeParamId(2, 0));
    EXPECT_EQ(mAltSlots[2].mInstrumentId, kInstrument);
    // The live bank's display changes stay until that bank's instrument changes.
    EXPECT_TRUE(mForgotten.empty());

    ASSERT_TRUE(mCreation.CreateParameters(Live(1), mTables, kInstrument));
    EXPECT_EQ(mSlots[1].mSlotVstParameters.size(), 2u);
    EXPECT_EQ(mForgotten, (std::vector<uint32_t>{1}));
}

TEST_F(ParamCreationOnFakes, TheFirstSlotReadsTheProductsActionsFile)
{
    WriteActions("<?xml version=\"1.0\"?>\n<rootnode><samplesmanager/></rootnode>\n");
    struct Case
    {
        SlotData mData;
        bool mPending;
    };
    for (const Case& c : {Case{Live(0), false}, Case{Loading(0), true}})
    {
        mSamplesManagers.clear();
        mCreation.LoadActions(c.mData, "ignored");
        ASSERT_EQ(mSamplesManagers.size(), 1u);
        EXPECT_EQ(mSamplesManagers[0].mSlot, 0u);
        EXPECT_EQ(mSamplesManagers[0].mPending, c.mPending);
        EXPECT_NE(c.mData.mSlot->mActionSet.mSamplesManager, nullptr);
    }

    // A malformed file fails the reading.
    WriteActions("<rootnode><samplesmanager");
    EXPECT_ANY_THROW(mCreation.LoadActions(Live(0), ""));
}

TEST_F(ParamCreationOnFakes, WithoutAnActionsFileTheSlotHasNone)
{
    mCreation.LoadActions(Live(0), "");
    EXPECT_TRUE(mSamplesManagers.empty());
    EXPECT_EQ(mSlots[0].mActionSet.mSamplesManager, nullptr);
    EXPECT_EQ(mSlots[0].mActionSet.mSlot, 0u);
}

} // namespace
