// The slots and banks alone, on fakes of what they reach: which bank a load
// writes into, the steps of a load in their order, what a failed load
// leaves, what the exchange of the banks does with and without its swap
// control, which slots a preset's application covers and which values
// follow into the loading bank.
#include "tests/VST3/FakeEngineHost.h"
#include "wrapperlib/tests/VST3/UserFolders.h"

#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/VST3/ControllerSlots.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include "Preset/PresetManager.h"
#include "basictools/tests/TestFolders.h"
#include "resources/Resources.h"

#include "public.sdk/source/vst/vstparameters.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{
/// The instance's own instrument, and the instruments of this program's own
/// (descriptions are kept per process): two with a description file, one
/// without, one described in the test for the values that follow a load.
constexpr uint32_t kMainInstrument = 5;
constexpr uint32_t kHosted = 9301;
constexpr uint32_t kUndescribed = 9302;
constexpr uint32_t kCarried = 9303;
constexpr uint32_t kOther = 9304;
constexpr ParamId kSlotActiveId = 40;

/// The description folder (with the hosted instrument's file) and the user's folders, made once.
const std::string& DescriptionFolder()
{
    static Quenmar::Testing::TempFolder folder;
    static Quenmar::Testing::TempFolder user;
    static const std::string path = []
    {
        UseUserFolders(user);
        // The instance's own description lists the processors of the instruments it hosts.
        for (const char* name : {"Hostable", "Otherable"})
            ProcessorDescriptors::GetInstance().AddDescriptor(".", name, false);
        for (const std::string name : {"Hostable", "Otherable"})
            folder.Write(
                name + ".xml",
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1.0.0\">\n"
                "<processor instance=\"" +
                    name +
                    "\" libname=\"hostableEngine\" libpath=\".\" libpath64=\".\"/>\n"
                    "<vst><param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/>"
                    "<param name=\"Depth\"/></vst>\n<internal></internal>\n</rootnode>\n");
        return folder.String();
    }();
    return path;
}

/// Reserved-id tables as the instance holds them, without the instance.
class ReservedIds : public IParametersModifier
{
public:
    std::optional<float> GetParamFloatValueIn(ParamId, const SlotData&) const override { return {}; }
    float GetParamFloatValueAndFlag(ParamId, bool&) const override { return -1.0f; }
    float GetParamFloatValue(ParamId) const override { return -1.0f; }
    void GetParamDataValue(ParamId, size_t&, const uint8_t*&, bool&) const override {}
    int GetParamDataValue(ParamId, size_t&, const uint8_t*&) const override { return 0; }
    bool InitDefaultPreset(const std::string&) override { return false; }
    bool IsSlotGuiVisible(uint32_t) const override { return false; }
    bool HasSlotInstrument(uint32_t) const override { return false; }
    uint32_t GetSlotInstrument(uint32_t) const override { return 0; }
    int GetPendingSetState() const override { return 0; }
};

/// Everything the slots reach, each part writing what it is asked into one log, in order.
class World : public ISlotsHost,
              public ISlotGuis,
              public ISlotParameters,
              public ISlotDataSource,
              public IInstrumentDescriptions,
              public ISlotParameterMaker,
              public ISlotActionsReader,
              public ISlotMappings,
              public ISlotLoadChanges,
              public ISlotPreferences,
              public ISlotHostedControllers,
              public ISlotConsole,
              public ISlotEngineStreams
{
public:
    // ISlotsHost
    uint32_t GetLoadTargetBank() const override { return mBank; }
    // ISlotGuis
    bool UnloadSlotGui(uint32_t slot, bool) override { return Step("gui off", slot); }
    void SlotSamplesManagerChanged(uint32_t, Quenmar::JuceQuenmarLib::ISamplesManager*) override {}

    // ISlotParameters: by id among the context's parameter objects.
    BaseParameter* FindParam(ParamId id, const SlotData& slotData) const override
    {
        for (const auto& parameter : slotData.mSlot->mInternalParameters)
            if (parameter->GetId() == id)
                return parameter.get();
        for (const auto& parameter : slotData.mSlot->mSlotVstParameters)
            if (parameter->GetId() == id)
                return parameter.get();
        return nullptr;
    }
    std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t) const override
    {
        if (index == ReservedParams::kSlotActive1 && mHasSlotActive)
            return kSlotActiveId;
        return std::nullopt;
    }
    bool SetParamValue(int origin, ParamId id, const ParamValue& value) override
    {
        mEdits.push_back({origin, id, value.GetFloat()});
        return true;
    }

    // ISlotDataSource
    SlotData MakeSlotData(uint32_t slot, uint32_t bank) const override
    {
        auto& self = const_cast<World&>(*this);
        return {&(bank == 1 ? self.mAltSlots : self.mSlots)[slot],
                bank == 1 ? &self.mAltParameters : &self.mLiveParameters, self.mNotifier.get(), slot, bank};
    }
    uint32_t SelectedBank() const override { return 0; }

    // IInstrumentDescriptions
    const InstrumentParamDesc* GetMainInstrumentParamDesc() const override { return nullptr; }
    uint32_t GetMainInstrumentId() const override { return kMainInstrument; }
    uint32_t GetFirstSlotInstrumentId() const override { return mSlots[0].mInstrumentId; }
    std::string GetInstrumentName(uint32_t instrumentId, bool) const override
    {
        const auto found = mNames.find(instrumentId);
        return found == mNames.end() ? std::string() : found->second;
    }
    bool IsPlainVst3Host() const override { return true; }
    std::string WorkingFolder() const override { return {}; }
    const std::string& GetParamXML() const override { return mNoFile; }
    const std::string& GetControllersPrefMidiXML() const override { return mNoFile; }
    bool GetSlotSetting(const std::string&, std::string&, uint32_t) const override { return false; }
    void SetFirstSlotSetting(const std::string&, const std::string&) override {}

    // ISlotParameterMaker: an instrument's one internal parameter (none for no instrument).
    bool CreateParameters(const SlotData& slotData, IParametersModifier::ReservedIdTableSet& tables,
                          uint32_t instrumentId) override
    {
        mSteps.push_back("create " + std::to_string(slotData.mSlotId) + " bank " +
                         std::to_string(slotData.mBank) + " tables " + std::to_string(tables.mNumber) +
                         " instrument " + std::to_string(instrumentId));
        Slot& slot = *slotData.mSlot;
        if (slot.mInstrumentId != instrumentId || instrumentId == 0)
        {
            slot.mInternalParameters.clear();
            if (instrumentId != 0)
            {
                ParamDescriptor descriptor;
                descriptor.mName = "Made";
                slot.mInternalParameters.push_back(std::make_unique<InternalParam>(
                    MakeParamId(slotData.mSlotId, kInternalParamBit), descriptor, mNotifier.get()));
            }
        }
        slot.mInstrumentId = instrumentId;
        return true;
    }
    // ISlotActionsReader
    void LoadActions(const SlotData& slotData, const std::string& stem) override
    {
        Step("actions " + stem, slotData.mSlotId);
        if (mMalformedActions)
            throw std::runtime_error("malformed actions file");
    }
    // ISlotMappings
    void UnloadSlotMappings(uint32_t slot, bool rebase) override
    {
        Step(rebase ? "unload mappings, rebase" : "unload mappings", slot);
    }
    void InitializeSlotMappings(uint32_t slot, uint32_t instrumentId) override
    {
        Step("init mappings " + std::to_string(instrumentId), slot);
    }
    void CommitSlotMappings(uint32_t slot) override { Step("commit mappings", slot); }
    // ISlotLoadChanges
    void NoteLoadChangedParam(ParamId id) override { mNoted.push_back(id); }
    // ISlotPreferences
    bool ApplySlotPreferences(uint32_t slot, uint32_t bank) override
    {
        return Step(bank == 0 ? "apply preferences" : "apply loading preferences", slot);
    }
    bool SaveSlotPreferences(uint32_t slot, std::optional<ParamId>) override
    {
        return Step("save preferences", slot);
    }
    // ISlotHostedControllers
    void LoadHostedMidiControllerIds(uint32_t base, uint32_t hosted,
                                     IParametersModifier::ReservedIdTableSet& set, uint32_t slot,
                                     const std::string& name) override
    {
        Step("hosted controllers " + std::to_string(base) + " " + std::to_string(hosted) + " " + name +
                 " tables " + std::to_string(set.mNumber),
             slot);
    }
    // ISlotConsole
    void ClearConsoleParameterNames(uint32_t slot) override { Step("console names", slot); }
    // ISlotEngineStreams
    void BindEngineStreams(uint32_t instrumentId, uint32_t slot) override
    {
        Step("bind streams " + std::to_string(instrumentId), slot);
    }

    struct Edit
    {
        int mOrigin;
        ParamId mId;
        float mValue;
    };

    uint32_t mBank = 0;
    bool mHasSlotActive = true;
    bool mMalformedActions = false;
    std::map<uint32_t, std::string> mNames{
        {kHosted, "Hostable"}, {kUndescribed, "Nowhere"}, {kCarried, "Carried"}, {kOther, "Otherable"}};
    std::vector<std::string> mSteps;
    std::vector<Edit> mEdits;
    std::vector<ParamId> mNoted;

    ReservedIds mReservedIds;
    EngineSwapControl::SlotBank mSlots;
    EngineSwapControl::SlotBank mAltSlots;
    Steinberg::Vst::ParameterContainer mLiveParameters;
    Steinberg::Vst::ParameterContainer mAltParameters;
    std::unique_ptr<ParameterNotifier> mNotifier = std::make_unique<ParameterNotifier>();
    std::unique_ptr<IEngineHost> mEngineHost;
    std::atomic<uint32_t> mEngineSlotCount{0};
    std::atomic<bool> mAudioRunning{false};
    std::atomic<bool> mSettingState{false};
    std::unique_ptr<Quenmar::JuceQuenmarLib::PresetManager> mPresetManager;
    Steinberg::Vst::ProcessSetup mProcessSetup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 256,
                                               48000.0};
    std::string mHostName = "Test Host";

private:
    bool Step(const std::string& what, uint32_t slot)
    {
        mSteps.push_back(what + " " + std::to_string(slot));
        return true;
    }

    const std::string mNoFile;
};

class SlotsOnFakes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Quenmar::Resources::GetInstance().AddNewResourcesPath(DescriptionFolder());
        mWorld.mSlots[0].mInstrumentId = kMainInstrument;
        mWorld.mAltSlots[0].mInstrumentId = kMainInstrument;
    }

    /// Loads into the given bank and gives the steps the load took.
    std::vector<std::string> Load(uint32_t slot, uint32_t instrument, uint32_t bank = 0)
    {
        mWorld.mSteps.clear();
        mWorld.mBank = bank;
        mSlots.LoadInstrumentInSlot(slot, instrument);
        mWorld.mBank = 0;
        return mWorld.mSteps;
    }
    FakeEngineHost& UseEngines()
    {
        auto engines = std::make_unique<FakeEngineHost>(3);
        FakeEngineHost& fake = *engines;
        mWorld.mEngineHost = std::move(engines);
        mWorld.mEngineSlotCount = 3;
        return fake;
    }

    World mWorld;
    ControllerSlots mSlots{{mWorld,
                            mWorld,
                            mWorld,
                            mWorld,
                            mWorld,
                            mWorld,
                            mWorld,
                            mWorld,
                            mWorld,
                            mWorld,
                            mWorld,
                            mWorld,
                            mWorld,
                            mWorld.mReservedIds,
                            mWorld.mSlots,
                            mWorld.mAltSlots,
                            mWorld.mLiveParameters,
                            mWorld.mAltParameters,
                            mWorld.mNotifier,
                            mWorld.mEngineHost,
                            mWorld.mEngineSlotCount,
                            mWorld.mAudioRunning,
                            mWorld.mSettingState,
                            mWorld.mPresetManager,
                            mWorld.mProcessSetup,
                            mWorld.mHostName}};
};

TEST_F(SlotsOnFakes, ALiveLoadTakesItsStepsInOrder)
{
    EXPECT_EQ(Load(1, kHosted), (std::vector<std::string>{
                                    "unload mappings 1",
                                    "gui off 1",
                                    "create 1 bank 0 tables 0 instrument 9301",
                                    "hosted controllers 5 9301 Hostable tables 0 1",
                                    "console names 1",
                                    "init mappings 9301 1",
                                    "actions Hostable 1",
                                    "apply preferences 1",
                                }));
    const Slot& slot = mWorld.mSlots[1];
    EXPECT_EQ(slot.mInstrumentId, kHosted);
    EXPECT_EQ(slot.mInstrumentUI, "Hostable");
    EXPECT_EQ(slot.mInstrumentChanged, 1);
    EXPECT_EQ(slot.mMappingsPending, 1) << "the new table waits for the exchange";
    EXPECT_NE(slot.mPreferences.GetFilePath().find("/Quenmar/Hostable/"), std::string::npos)
        << slot.mPreferences.GetFilePath();
    // A hosted instrument's parameters take no MIDI learn of their own.
    ASSERT_NE(GetInstrumentParamDesc(kHosted), nullptr);
    for (const ParamDescriptor& descriptor : GetInstrumentParamDesc(kHosted)->GetVstParamDescriptors())
        EXPECT_FALSE(descriptor.HasFlag(ParamFlags::kMidiAssignable)) << descriptor.mName;

    // The same instrument again into the live bank: nothing to do.
    EXPECT_TRUE(Load(1, kHosted).empty());

    // Another instrument: the former one's preferences are saved before its GUI goes; emptied,
    // slot 0's macros let go of the part.
    EXPECT_EQ(Load(1, 0), (std::vector<std::string>{
                              "unload mappings, rebase 1",
                              "save preferences 1",
                              "gui off 1",
                              "create 1 bank 0 tables 0 instrument 0",
                              "console names 1",
                              "init mappings 0 1",
                          }));
    EXPECT_EQ(slot.mInstrumentId, 0u);
    EXPECT_TRUE(slot.mInstrumentUI.empty());
}

TEST_F(SlotsOnFakes, TheLoadingBankIsPreparedWithoutTouchingTheLiveOne)
{
    mWorld.mSlots[2].mInstrumentId = kCarried;
    mWorld.mSlots[2].mInstrumentUI = "Carried";
    EXPECT_EQ(Load(2, kHosted, 1), (std::vector<std::string>{
                                       "create 2 bank 1 tables 1 instrument 9301",
                                       "hosted controllers 5 9301 Hostable tables 1 2",
                                       "console names 2",
                                       "init mappings 9301 2",
                                       "actions Hostable 2",
                                       "apply loading preferences 2",
                                   }))
        << "no mapping unloaded, no live preferences saved or applied, no GUI taken down";
    EXPECT_EQ(mWorld.mAltSlots[2].mInstrumentId, kHosted);
    EXPECT_EQ(mWorld.mSlots[2].mInstrumentId, kCarried);
    EXPECT_EQ(mWorld.mSlots[2].mInstrumentUI, "Carried");

    // The same instrument again is read afresh into the loading bank (a preset brings it anew),
    // its mapping table is already waiting.
    EXPECT_EQ(Load(2, kHosted, 1), (std::vector<std::string>{
                                       "create 2 bank 1 tables 1 instrument 9301",
                                       "hosted controllers 5 9301 Hostable tables 1 2",
                                       "console names 2",
                                       "actions Hostable 2",
                                       "apply loading preferences 2",
                                   }));
}

TEST_F(SlotsOnFakes, OnlyPartsTakeAnotherInstrument)
{
    for (const uint32_t slot : {0u, 3u, 7u})
    {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(Load(slot, kHosted).empty());
        EXPECT_TRUE(Load(slot, kHosted, 1).empty());
    }
    EXPECT_EQ(mWorld.mSlots[0].mInstrumentId, kMainInstrument);
    EXPECT_EQ(mWorld.mAltSlots[0].mInstrumentId, kMainInstrument);
}

TEST_F(SlotsOnFakes, AFailedLoadLeavesThePartEmpty)
{
    // An instrument without a description file, or without a name, into an empty part: the
    // part stays empty and takes none of the steps of an instrument.
    constexpr uint32_t kNameless = 9399;
    for (const uint32_t instrument : {kUndescribed, kNameless})
    {
        SCOPED_TRACE(instrument);
        EXPECT_EQ(Load(1, instrument), (std::vector<std::string>{
                                           "unload mappings 1",
                                           "create 1 bank 0 tables 0 instrument 0",
                                           "console names 1",
                                       }));
        EXPECT_EQ(mWorld.mSlots[1].mInstrumentId, 0u);
        EXPECT_TRUE(mWorld.mSlots[1].mInstrumentUI.empty());
        EXPECT_TRUE(mWorld.mSlots[1].mInternalParameters.empty());
        EXPECT_EQ(mWorld.mSlots[1].mMappingsPending, 0);
    }

    // Into a part that plays an instrument: the former one leaves as for an emptied part.
    ASSERT_FALSE(Load(1, kHosted).empty());
    EXPECT_EQ(Load(1, kUndescribed), (std::vector<std::string>{
                                         "unload mappings 1",
                                         "save preferences 1",
                                         "gui off 1",
                                         "create 1 bank 0 tables 0 instrument 0",
                                         "console names 1",
                                         "init mappings 0 1",
                                     }));
    EXPECT_EQ(mWorld.mSlots[1].mInstrumentId, 0u);
    EXPECT_TRUE(mWorld.mSlots[1].mInstrumentUI.empty());
    EXPECT_TRUE(mWorld.mSlots[1].mInternalParameters.empty());
}

TEST_F(SlotsOnFakes, AMalformedActionsFileDoesNotStopTheLoad)
{
    mWorld.mMalformedActions = true;
    const std::vector<std::string> steps = Load(1, kHosted);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[steps.size() - 2], "actions Hostable 1");
    EXPECT_EQ(steps.back(), "apply preferences 1") << "the preferences still apply";
    EXPECT_EQ(mWorld.mSlots[1].mInstrumentId, kHosted);
}

TEST_F(SlotsOnFakes, WithoutTheSwapControlOnlyTheHandOverCompletes)
{
    FakeEngineHost& engines = UseEngines();
    engines.mInfo.mStreamCount = 2;
    engines.mIncoming[1] = "incoming";
    ASSERT_FALSE(Load(1, kHosted).empty());
    mWorld.mSteps.clear();

    mSlots.ExchangeBanks(1, false);
    // The loaded engine becomes the active one and the former one is released, its displays
    // read the new engine's streams, the part is marked active and its mapping table committed.
    EXPECT_EQ(engines.mActive[1], "incoming");
    EXPECT_EQ(engines.mReleased, (std::vector<std::string>{"engine1"}));
    EXPECT_EQ(engines.mStreamCounts[1], 2u);
    EXPECT_EQ(mWorld.mSteps, (std::vector<std::string>{"bind streams 9301 1", "commit mappings 1"}));
    ASSERT_EQ(mWorld.mEdits.size(), 1u);
    EXPECT_EQ(mWorld.mEdits[0].mOrigin, OriginCode(ChangeOrigin::kProgram));
    EXPECT_EQ(mWorld.mEdits[0].mId, kSlotActiveId);
    EXPECT_FLOAT_EQ(mWorld.mEdits[0].mValue, 1.0f);
    EXPECT_EQ(mWorld.mSlots[1].mInstrumentId, kHosted) << "no bank was exchanged";
    EXPECT_EQ(mWorld.mAltSlots[1].mInstrumentId, 0u);
    EXPECT_EQ(mWorld.mSlots[1].mInstrumentChanged, 0);
    EXPECT_EQ(mWorld.mSlots[1].mMappingsPending, 0);

    // Handed over once: a second exchange only tells the part's state again.
    mWorld.mSteps.clear();
    mSlots.ExchangeBanks(1, false);
    EXPECT_TRUE(mWorld.mSteps.empty());
    EXPECT_EQ(engines.mReleased.size(), 1u);
    EXPECT_EQ(mWorld.mEdits.size(), 2u);
}

TEST_F(SlotsOnFakes, TheSwapControlExchangesAPartsBanks)
{
    UseEngines();
    ASSERT_FALSE(Load(1, kOther).empty());
    mSlots.ExchangeBanks(1, false);
    ASSERT_FALSE(Load(1, kHosted, 1).empty());
    const InternalParam* loaded = mWorld.mAltSlots[1].mInternalParameters.at(0).get();
    auto& live = mWorld.mReservedIds.GetReservedIdTableSet(0).mReservedIds[1];
    auto& loading = mWorld.mReservedIds.GetReservedIdTableSet(1).mReservedIds[1];
    live[0] = 111;
    loading[0] = 222;
    mWorld.mSteps.clear();
    mWorld.mEdits.clear();

    mSlots.ExchangeBanks(1, true);
    // The live instrument leaves (its preferences saved, its GUI gone) before the loading bank's
    // instrument takes its place with its parameter objects, reserved ids and mapping table.
    EXPECT_EQ(mWorld.mSteps, (std::vector<std::string>{
                                 "unload mappings 1",
                                 "save preferences 1",
                                 "gui off 1",
                                 "bind streams 9301 1",
                                 "commit mappings 1",
                             }));
    EXPECT_EQ(mWorld.mSlots[1].mInstrumentId, kHosted);
    EXPECT_EQ(mWorld.mSlots[1].mInstrumentUI, "Hostable");
    EXPECT_EQ(mWorld.mSlots[1].mInternalParameters.at(0).get(), loaded);
    EXPECT_EQ(mWorld.mAltSlots[1].mInstrumentId, kOther);
    EXPECT_EQ(live[0], 222);
    EXPECT_EQ(loading[0], 111);
    ASSERT_EQ(mWorld.mEdits.size(), 1u);
    EXPECT_FLOAT_EQ(mWorld.mEdits[0].mValue, 1.0f);

    // An emptied part: slot 0's macros let go of it and it is marked inactive.
    ASSERT_FALSE(Load(1, 0, 1).empty());
    mWorld.mSteps.clear();
    mWorld.mEdits.clear();
    mSlots.ExchangeBanks(1, true);
    ASSERT_FALSE(mWorld.mSteps.empty());
    EXPECT_EQ(mWorld.mSteps[0], "unload mappings, rebase 1");
    EXPECT_EQ(mWorld.mSlots[1].mInstrumentId, 0u);
    ASSERT_EQ(mWorld.mEdits.size(), 1u);
    EXPECT_FLOAT_EQ(mWorld.mEdits[0].mValue, 0.0f);
}

TEST_F(SlotsOnFakes, TheSameInstrumentInBothBanksKeepsItsPartOnScreen)
{
    ASSERT_FALSE(Load(1, kHosted).empty());
    ASSERT_FALSE(Load(1, kHosted, 1).empty());
    mWorld.mSteps.clear();
    mSlots.ExchangeBanks(1, true);
    for (const std::string& step : mWorld.mSteps)
    {
        EXPECT_EQ(step.find("gui off"), std::string::npos) << step;
        EXPECT_EQ(step.find("unload mappings"), std::string::npos) << step;
        EXPECT_EQ(step.find("save preferences"), std::string::npos) << step;
    }
    EXPECT_EQ(mWorld.mSlots[1].mInstrumentId, kHosted);
}

TEST_F(SlotsOnFakes, SlotZerosHostParametersChangeContainers)
{
    ParamDescriptor descriptor;
    descriptor.mName = "Cutoff";
    Steinberg::IPtr<VstParam> loading =
        Steinberg::owned(new VstParam(MakeParamId(0, 0), descriptor, nullptr));
    mWorld.mAltParameters.init(1);
    mWorld.mAltParameters.addParameter(loading.get());
    loading->addRef(); // the container's reference

    mSlots.ExchangeBanks(0, true);
    ASSERT_EQ(mWorld.mLiveParameters.getParameterCount(), 1);
    EXPECT_EQ(mWorld.mLiveParameters.getParameterByIndex(0), loading.get());
    EXPECT_EQ(mWorld.mAltParameters.getParameterCount(), 0);
    EXPECT_TRUE(mWorld.mEdits.empty()) << "slot 0 has no active flag";
}

TEST_F(SlotsOnFakes, EnginesSwitchedOnTheAudioThreadAreLeftToIt)
{
    struct Case
    {
        int32_t mTransition;
        bool mAudioRunning;
        bool mSwitchedHere;
    };
    for (const Case& c : {Case{0, true, true}, Case{1, false, true}, Case{1, true, false}})
    {
        SCOPED_TRACE(testing::Message() << c.mTransition << " " << c.mAudioRunning);
        FakeEngineHost& engines = UseEngines();
        engines.mTransitionKind = c.mTransition;
        engines.mIncoming[2] = "incoming";
        mWorld.mAudioRunning = c.mAudioRunning;
        mWorld.mSlots[2].mInstrumentId = 0;
        ASSERT_FALSE(Load(2, kHosted).empty());
        mWorld.mSteps.clear();
        mSlots.ExchangeBanks(2, false);
        EXPECT_EQ(engines.mActive[2], c.mSwitchedHere ? "incoming" : "engine2");
        EXPECT_EQ(mWorld.mSteps.front(), "bind streams 9301 2") << "the displays follow either way";
    }
}

TEST_F(SlotsOnFakes, APresetsApplicationCoversTheSlotsItPrepared)
{
    // A whole preset: slot 0 and the parts this load prepared in the loading bank; once.
    ASSERT_FALSE(Load(2, kHosted, 1).empty());
    mWorld.mAltSlots[0].mInstrumentId = 77;
    mWorld.mAltSlots[1].mInstrumentId = 78;
    mSlots.ApplyLoadedSlot(0, true);
    EXPECT_EQ(mWorld.mSlots[0].mInstrumentId, 77u);
    EXPECT_EQ(mWorld.mSlots[1].mInstrumentId, 0u) << "not prepared by this load";
    EXPECT_EQ(mWorld.mSlots[2].mInstrumentId, kHosted);
    mSlots.ApplyLoadedSlot(0, true);
    EXPECT_EQ(mWorld.mSlots[0].mInstrumentId, kMainInstrument) << "slot 0 always";
    EXPECT_EQ(mWorld.mSlots[2].mInstrumentId, kHosted) << "prepared once, applied once";

    // One part: that slot only, prepared or not.
    mSlots.ApplyLoadedSlot(1, true);
    EXPECT_EQ(mWorld.mSlots[1].mInstrumentId, 78u);
    EXPECT_EQ(mWorld.mSlots[0].mInstrumentId, kMainInstrument);
    // Without the swap control nothing is exchanged.
    mWorld.mAltSlots[1].mInstrumentId = 79;
    mSlots.ApplyLoadedSlot(1, false);
    EXPECT_EQ(mWorld.mSlots[1].mInstrumentId, 78u);
}

TEST_F(SlotsOnFakes, TheExchangeMarksWhatItChangesAndKeepsRunTimeTitles)
{
    const ParamDescriptor descriptor;
    auto add = [&](Slot& slot, uint32_t index, float value, const std::string& title)
    {
        slot.mInternalParameters.push_back(
            std::make_unique<InternalParam>(MakeParamId(0, kInternalParamBit | index), descriptor, nullptr));
        slot.mInternalParameters.back()->SetTitle(title);
        slot.mInternalParameters.back()->SetValue(ParamValue(value), OriginCode(ChangeOrigin::kSilent),
                                                  NotifyMode::Never);
    };
    add(mWorld.mSlots[0], 0, 0.5f, "Same");
    add(mWorld.mSlots[0], 1, 0.5f, "Macro 1 (renamed)");
    add(mWorld.mAltSlots[0], 0, 0.5f, "Same");
    add(mWorld.mAltSlots[0], 1, 0.7f, "Macro 1");
    const ParamId changed = MakeParamId(0, kInternalParamBit | 1);

    mSlots.ApplyLoadedSlot(0, true);
    EXPECT_EQ(mWorld.mNoted, (std::vector<ParamId>{changed}));
    EXPECT_EQ(mWorld.mSlots[0].mInternalParameters[1]->GetTitle(), "Macro 1 (renamed)");
    EXPECT_FLOAT_EQ(mWorld.mSlots[0].mInternalParameters[1]->GetValue().GetFloat(), 0.7f);

    // Another instrument in the loading bank: every one of its values is news.
    mWorld.mNoted.clear();
    mWorld.mAltSlots[0].mInstrumentId = 77;
    mSlots.ApplyLoadedSlot(0, true);
    EXPECT_EQ(mWorld.mNoted.size(), 2u);
    // Without the swap control nothing is marked.
    mWorld.mNoted.clear();
    mSlots.ApplyLoadedSlot(0, false);
    EXPECT_TRUE(mWorld.mNoted.empty());
}

TEST_F(SlotsOnFakes, ValuesNoPresetHoldsFollowIntoTheLoadingBank)
{
    if (GetInternalParamDescriptorCount(kCarried) == 0)
    {
        AddInstrument(kCarried);
        InstrumentParamDesc& description = *GetInstrumentParamDesc(kCarried);
        ParamDescriptor descriptor;
        descriptor.mName = "Unsaved";
        descriptor.mFlags = 0;
        description.AddDescriptor(descriptor, kInternalParamBit | 0);
        descriptor.mName = "State Only";
        descriptor.mFlags = ParamFlags::kSavedInState;
        description.AddDescriptor(descriptor, kInternalParamBit | 1);
        descriptor.mName = "In Presets";
        descriptor.mFlags = ParamFlags::kDefault;
        description.AddDescriptor(descriptor, kInternalParamBit | 2);
    }
    const InstrumentParamDesc& description = *GetInstrumentParamDesc(kCarried);
    struct Case
    {
        bool mSettingState;
        float mStateOnlyAfter;
    };
    for (const Case& c : {Case{false, 0.9f}, Case{true, 0.1f}})
    {
        SCOPED_TRACE(c.mSettingState);
        for (Slot* slot : {&mWorld.mSlots[1], &mWorld.mAltSlots[1]})
        {
            slot->mInstrumentId = kCarried;
            slot->mInternalParameters.clear();
            const float value = slot == &mWorld.mSlots[1] ? 0.9f : 0.1f;
            for (uint32_t index = 0; index < 3; ++index)
            {
                slot->mInternalParameters.push_back(std::make_unique<InternalParam>(
                    MakeParamId(1, kInternalParamBit | index),
                    description.GetInternalParamDescriptors()[index], nullptr));
                slot->mInternalParameters.back()->SetValue(
                    ParamValue(value), OriginCode(ChangeOrigin::kSilent), NotifyMode::Never);
            }
        }
        mWorld.mSettingState = c.mSettingState;
        mSlots.CarryOverParameters(1);
        const auto& loading = mWorld.mAltSlots[1].mInternalParameters;
        EXPECT_FLOAT_EQ(loading[0]->GetValue().GetFloat(), 0.9f) << "no preset or state holds it";
        EXPECT_FLOAT_EQ(loading[1]->GetValue().GetFloat(), c.mStateOnlyAfter) << "a restore brings its own";
        EXPECT_FLOAT_EQ(loading[2]->GetValue().GetFloat(), 0.1f) << "the preset's value";
    }

    // Another instrument in the loading bank takes nothing.
    mWorld.mAltSlots[1].mInstrumentId = kHosted;
    mWorld.mSettingState = false;
    mWorld.mAltSlots[1].mInternalParameters[0]->SetValue(ParamValue(0.3f), OriginCode(ChangeOrigin::kSilent),
                                                         NotifyMode::Never);
    mSlots.CarryOverParameters(1);
    EXPECT_FLOAT_EQ(mWorld.mAltSlots[1].mInternalParameters[0]->GetValue().GetFloat(), 0.3f);
}

TEST_F(SlotsOnFakes, EachPartHasOneActiveFlagAfterSlotZeros)
{
    const std::map<uint32_t, std::optional<ParamId>> cases = {
        {0, std::nullopt}, {1, kSlotActiveId}, {2, kSlotActiveId + 1}, {3, std::nullopt}};
    for (const auto& [slot, id] : cases)
    {
        SCOPED_TRACE(slot);
        mWorld.mEdits.clear();
        mSlots.SetSlotActive(slot, true);
        if (!id)
        {
            EXPECT_TRUE(mWorld.mEdits.empty());
            continue;
        }
        ASSERT_EQ(mWorld.mEdits.size(), 1u);
        EXPECT_EQ(mWorld.mEdits[0].mId, *id);
    }
    // An instrument without the flags.
    mWorld.mHasSlotActive = false;
    mWorld.mEdits.clear();
    mSlots.SetSlotActive(1, true);
    EXPECT_TRUE(mWorld.mEdits.empty());
}

} // namespace
