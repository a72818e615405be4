// The front end's services and the preset manager's host alone, on fakes of
// what they reach: what the host answers for parts and built-in parameters,
// where it sends a load's steps (the undo history, the slot loader, the
// state, the editor), the engine-swap rules it keeps, and the services' start
// and stop steps, mono routing, controller lock, mono/stereo default and
// accessibility option.
#include "tests/VST3/FakeEngineHost.h"
#include "tests/VST3Midi/MidiPortFakes.h"

#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/VST3/ControllerPresetHost.h"
#include "wrapperlib/src/VST3/ControllerServices.h"
#include "wrapperlib/src/VST3/HostRecognition.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/VST3/UndoSystem.h"

#include "Midi/MidiConfigManager.h"
#include "Preset/PresetManager.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "Preset/IPresetParamWrapper.h"
#include "encoding/Accessibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using namespace Quenmar;
using IHost = JuceQuenmarLib::PresetManager::IHost;

namespace
{

/// The parameters as both the MIDI side and the edits read and write them; the writes that
/// change nothing are recorded apart.
class FakeServiceParams : public FakeMidiParams, public IEditsParameters
{
public:
    const ParamDescriptor& GetDescriptor(ParamId id) const override
    {
        return FakeMidiParams::GetDescriptor(id);
    }
    float GetParamFloatValue(ParamId id) const override { return FakeMidiParams::GetParamFloatValue(id); }
    VstParam* FindVstParam(ParamId, const SlotData&) const override { return nullptr; }
    std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t slot) const override
    {
        return FakeMidiParams::GetReservedParamId(index, slot);
    }
    std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const override
    {
        return FakeMidiParams::GetReservedInternalParamId(index, slot);
    }
    bool SetParamValue(int origin, ParamId id, const ParamValue& value) override
    {
        return FakeMidiParams::SetParamValue(origin, id, value);
    }
    bool SetParamValueIfChanged(int origin, ParamId id, const ParamValue& value) override
    {
        mChanges.push_back({origin, id, value});
        return true;
    }

    std::vector<ParamEdit> mChanges;
};

/// An engine host that also records the cached values and the discarded staged engines.
class RecordingEngineHost : public FakeEngineHost
{
public:
    bool QueueCachedValue(ParamId id, float value) override
    {
        mCached.emplace_back(id, value);
        return true;
    }
    void DiscardStagedEngine(uint32_t slot) override { mDiscarded.push_back(slot); }

    std::vector<std::pair<ParamId, float>> mCached;
    std::vector<uint32_t> mDiscarded;
};

/// A keyboard's shared port that no instance holds yet; whether taking it succeeds is the test's.
class LockablePort : public IMidiOutputPort
{
public:
    explicit LockablePort(const bool& lockSucceeds) : mLockSucceeds(lockSucceeds) {}
    bool LockPort() override { return mLockSucceeds; }
    bool UnlockPort() override { return true; }
    bool SendMidiMessage(const juce::MidiMessage&) override { return true; }
    bool SendMidiBuffer(const juce::MidiBuffer&) override { return true; }
    bool SendSoftDisconnect() override { return true; }
    bool CanSpeak() override { return true; }
    int32_t GetLockState() override { return ControllerServices::kNotLocked; }

private:
    const bool& mLockSucceeds;
};

class LockablePortFactory : public IMidiOutputPortFactory
{
public:
    explicit LockablePortFactory(const bool& lockSucceeds) : mLockSucceeds(lockSucceeds) {}
    std::unique_ptr<IMidiOutputPort> OpenPortByIdentifier(const std::string&) override { return nullptr; }
    std::unique_ptr<IMidiOutputPort> OpenPortByIndex(int32_t) override
    {
        return std::make_unique<LockablePort>(mLockSucceeds);
    }
    std::string GetOpenFailureMessage(const std::string&) override { return {}; }

private:
    const bool& mLockSucceeds;
};

/// Every collaborator the services and the host reach, writing what it is asked into one log
/// (so that the order of steps shows).
class FakeWorld : public IPresetLoadUndo,
                  public JuceQuenmarLib::IUndoSystemGetter,
                  public IPresetStore,
                  public IPresetSlotLoading,
                  public ISlotPreferences,
                  public IPresetProcessing,
                  public IPresetPreloading,
                  public INksTextExport,
                  public IControllerPortOpening,
                  public IPresetStateRecord,
                  public IMappingManagerSource,
                  public IServicesEditor,
                  public ISlotInstruments,
                  public IProcessingHost,
                  public IStateHost,
                  public IUnitsLists,
                  public IHardwareBrowsingActions,
                  public IRelativeControllerChange
{
public:
    void BeforePresetLoad(int part) override { Note("before load " + std::to_string(part)); }
    void AfterPresetLoad() override { Note("after load"); }
    void CancelPresetLoad() override { Note("cancel load"); }
    void ForgetPresetLoad() override { Note("forget load"); }

    void AddUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener*) override { Note("undo listener"); }
    void RemoveUndoSystemListener(JuceQuenmarLib::IUndoSystem::Listener*) override { Note("undo unlisten"); }
    JuceQuenmarLib::IUndoSystem* GetUndoSystem() override { return &mHistory; }

    bool GetProductDescription(std::map<std::string, std::string>& result, std::int32_t id) override
    {
        Note("describe " + std::to_string(id));
        result["BuyProductUrl"] = "none";
        return true;
    }
    void UpdatePurchasablePacks(bool convert, bool refresh) override
    {
        Note(std::string("packs ") + (convert ? "convert" : "keep") + (refresh ? " refresh" : ""));
    }

    std::pair<bool, std::string> ParseParamXml(uint32_t id) override
    {
        Note("parse " + std::to_string(id));
        return {mReadable, ""};
    }
    void LoadInstrumentInSlot(uint32_t slot, uint32_t id) override
    {
        Note("load " + std::to_string(id) + " in " + std::to_string(slot));
    }
    void ApplyLoadedSlot(uint32_t part, bool swap) override
    {
        Note("apply slot " + std::to_string(part) + (swap ? " swap" : ""));
    }

    bool ApplySlotPreferences(uint32_t slot, uint32_t bank) override
    {
        Note("apply preferences " + std::to_string(slot) + (bank == 0 ? "" : " loading"));
        return true;
    }

    bool SaveSlotPreferences(uint32_t slot, std::optional<ParamId> id) override
    {
        Note("preferences " + std::to_string(slot) + (id ? " one" : " all"));
        return true;
    }

    void LockSlotProcessing(bool lock, uint32_t slot) override
    {
        Note((lock ? "lock " : "unlock ") + std::to_string(slot));
    }
    UrlAudioStreamer* GetAudioStreamer() const override { return nullptr; }

    void SetPreloading(bool on) override { Note(on ? "preloading" : "live"); }
    void ExportNks2Text() const override { const_cast<FakeWorld*>(this)->Note("nks text"); }
    void OpenControllerPort(const std::string& name) override { Note("open " + name); }

    bool setStateFromPresetData(JuceQuenmarLib::PresetData& record, bool mark) override
    {
        Note("apply " + record.mId.mName + (mark ? " marked" : " unmarked"));
        return mApplyResult;
    }
    void OnPresetValuesApplied() override { Note("values applied"); }
    JuceQuenmarLib::PresetData& GetDefaultPresetData() override { return mDefaultPreset; }

    // No test reaches the mapping manager.
    ParamMappingMgr& GetMappingManager() override { throw std::logic_error("no mapping manager"); }

    void ListenEditorToPresets() override { Note("editor listens"); }
    JuceQuenmarLib::DeclarativeUI::UIBuilder* FindSlotUIBuilder(uint32_t slot) const override
    {
        const_cast<FakeWorld*>(this)->Note("find builder " + std::to_string(slot));
        return nullptr;
    }
    std::shared_ptr<JuceQuenmarLib::DeclarativeUI::UIBuilder>
    MakeSharedUIBuilder(uint32_t slot, JuceQuenmarLib::DeclarativeUI::SmartComponent*) override
    {
        Note("make builder " + std::to_string(slot));
        return nullptr;
    }
    void BuildSlotGui(uint32_t slot) override { Note("build gui " + std::to_string(slot)); }
    JuceQuenmarLib::PresetData GetCurrentPresetData() const override { return mDefaultPreset; }
    void ShowMessageOverlay(const std::string& text) override { Note("overlay " + text); }

    uint32_t GetSlotInstrument(uint32_t slot) const override { return 40 + slot; }

    // IProcessingHost and IStateHost: only the host family is read.
    Steinberg::tresult StoreProcessSetup(const Steinberg::Vst::ProcessSetup&) override { return 0; }
    void AddAudioInput(const Steinberg::Vst::TChar*, Steinberg::Vst::SpeakerArrangement,
                       Steinberg::Vst::BusType) override
    {
    }
    void AddAudioOutput(const Steinberg::Vst::TChar*, Steinberg::Vst::SpeakerArrangement) override {}
    void AddEventInput(const Steinberg::Vst::TChar*, Steinberg::int32) override {}
    void AddEventOutput(const Steinberg::Vst::TChar*, Steinberg::int32) override {}
    Steinberg::int32 GetHostParameterCount() override { return 0; }
    bool IsInitialized() const override { return true; }
    bool IsStandaloneHost() const override { return false; }
    bool IsVst2WrapperHost() const override { return false; }
    bool IsAAXShimHost() const override { return false; }
    bool IsAuWrapperHost() const override { return false; }
    std::unique_ptr<IEngineHost> CreateEngineHost() override { return nullptr; }
    bool UsesUrlAudioStreamer() const override { return false; }
    void RestartComponent(Steinberg::int32) override {}
    void ResetControllerTakeover() override {}
    bool GetMidiConfigStateText(std::string&, bool&) const override { return false; }
    bool ImportMidiConfigStateText(const std::string&) override { return false; }
    void ReselectCurrentMidiConfig() override {}
    void SelectControllerByName(const std::string& name) override { Note("select " + name); }

    void InitUnitsAndProgramLists() override { Note("units"); }
    void ClearUnitsAndProgramLists() override { Note("no units"); }

    void ValidatePresetFromHardware(bool pressed) override
    {
        Note(pressed ? "validate down" : "validate up");
    }
    void OnValidateLongPress(bool fromTimer) override { Note(fromTimer ? "long press held" : "long press"); }
    void BrowseFilterFromHardware(int32_t steps, float, bool fromEncoder) override
    {
        Note("filter " + std::to_string(steps) + (fromEncoder ? " encoder" : ""));
    }
    void ValidateFilterFromHardware(bool) override { Note("filter validate"); }
    void StepPartKeyRange(int32_t delta) override { Note("key range " + std::to_string(delta)); }
    void StepPartTransposeOrOctave(int32_t part, int32_t delta, bool transpose) override
    {
        Note((transpose ? "transpose " : "octave ") + std::to_string(part) + " " + std::to_string(delta));
    }
    void StepPartMidiChannel(int32_t part, int32_t delta) override
    {
        Note("channel " + std::to_string(part) + " " + std::to_string(delta));
    }
    void OpenPresetBrowser() override { Note("open browser"); }
    void ApplyRelativeControllerChange(ParamId id, std::pair<int32_t, float> step) override
    {
        Note("step " + std::to_string(id) + " by " + std::to_string(step.first));
    }

    void Note(const std::string& step) { mLog.push_back(step); }

    std::vector<std::string> mLog;
    UndoSystem mHistory;
    JuceQuenmarLib::PresetData mDefaultPreset;
    bool mReadable = true;
    bool mApplyResult = true;
};

/// The services and their preset host over one world of fakes and the instance's data.
class ServicesPortsTest : public ::testing::Test
{
protected:
    ServicesPorts MakePorts()
    {
        return {{mParams,      mParams,          mWorld,         mWorld,          mWorld,
                 mWorld,       mWorld,           mWorld,         mWorld,          mWorld,
                 mWorld,       mWorld,           mWorld,         mWorld,          mDescriptions,
                 mWorld,       mDescProxy,       mPresetManager, mEngineHost,     mSlots,
                 mEngineSwaps, mEngineSlotCount, mPresetLoading, mBindingEngines, mSettingState},
                mWorld,
                mWorld,
                mWorld,
                mWorld,
                mWorld,
                [](JuceQuenmarLib::PresetManager&)
                { return std::unique_ptr<JuceQuenmarLib::IPresetParamWrapper>(); },
                mMidi,
                mStateReceived,
                mOutputMidiManager,
                mGUIXML,
                mMainInstrumentId,
                mHostName,
                mHostKind};
    }

    RecordingEngineHost& InstallEngines(int32_t transitionKind, uint32_t boundSlots)
    {
        auto engines = std::make_unique<RecordingEngineHost>();
        engines->mTransitionKind = transitionKind;
        RecordingEngineHost& result = *engines;
        mEngineHost = std::move(engines);
        mEngineSlotCount = boundSlots;
        return result;
    }

    FakeServiceParams mParams;
    FakeMidiDescriptions mDescriptions;
    FakeWorld mWorld;
    InstrumentParamDescProxy mDescProxy{IParametersModifier::kSlotCount};
    std::unique_ptr<JuceQuenmarLib::PresetManager> mPresetManager;
    std::unique_ptr<IEngineHost> mEngineHost;
    EngineSwapControl::SlotBank mSlots;
    std::atomic<bool> mAudioRunning{false};
    std::atomic<bool> mAnySlotSounding{false};
    EngineSwapControl mEngineSwaps{mSlots, mAudioRunning, mAnySlotSounding};
    std::atomic<uint32_t> mEngineSlotCount{0};
    std::atomic<bool> mPresetLoading{false};
    std::atomic<bool> mBindingEngines{false};
    std::atomic<bool> mSettingState{false};
    JuceQuenmarLib::MidiConfigManager mMidiConfigs;
    MidiFrontEnd mMidi{mMidiConfigs};
    std::atomic<bool> mStateReceived{false};
    std::unique_ptr<OutputMidiManager> mOutputMidiManager;
    std::string mGUIXML;
    uint32_t mMainInstrumentId = 5;
    std::string mHostName = "Test Host";
    std::atomic<int> mHostKind{0};

    ControllerServices mServices{MakePorts()};
    ControllerPresetHost mHost{MakePorts().mPresetHost, mServices};
};

// ---- The preset host ------------------------------------------------------------------------

TEST_F(ServicesPortsTest, LoadStepsGoToTheirOwners)
{
    mHost.BeforePresetLoad(2);
    mHost.SelectMidiController("Keys 49");
    JuceQuenmarLib::PresetData data;
    data.mId.mName = "Bells";
    EXPECT_TRUE(mHost.ApplyPresetData(data, true));
    mHost.SetPreloading(true);
    mHost.LoadSlotInstrument(1, 12);
    mHost.ApplyLoadedSlot(1, true);
    mHost.SetPreloading(false);
    // Without a preset manager there are no locks to restore: the state goes on at once.
    mHost.OnPresetValuesApplied();
    mHost.AfterPresetLoad();
    mHost.CancelPresetLoad();
    mHost.DumpNksInfo();
    EXPECT_EQ(mWorld.mLog,
              (std::vector<std::string>{"before load 2", "open Keys 49", "apply Bells marked", "preloading",
                                        "load 12 in 1", "apply slot 1 swap", "live", "values applied",
                                        "after load", "cancel load", "nks text"}));
    // The history is the undo owner's, never the instance's.
    EXPECT_EQ(mHost.GetUndoSystem(), &mWorld.mHistory);
    EXPECT_EQ(mHost.GetUndoSystemGetter(), static_cast<JuceQuenmarLib::IUndoSystemGetter*>(&mWorld));
}

TEST_F(ServicesPortsTest, StoreAnswersComeFromTheStore)
{
    std::map<std::string, std::string> texts;
    EXPECT_TRUE(mHost.GetProductDescription(7, texts));
    EXPECT_EQ(texts.at("BuyProductUrl"), "none");
    mHost.UpdatePurchasablePacks(true, false);
    EXPECT_EQ(mWorld.mLog, (std::vector<std::string>{"describe 7", "packs convert"}));
}

TEST_F(ServicesPortsTest, PresetLoadingAndModeWriteOnlyChangedValuesOfTheLoadedPart)
{
    const ParamId loading = mParams.AddGeneral(ReservedParams::kPresetLoading, 31);
    const ParamId mode = mParams.AddGeneral(ReservedParams::kPresetMode, 32);
    mHost.SetPresetLoadingParam(true);
    mHost.SetPresetModeParam(-1, true);
    mHost.SetPresetModeParam(1, false);
    mHost.SetPresetLoadingParam(false);
    ASSERT_EQ(mParams.mChanges.size(), 3u);
    const std::vector<std::pair<ParamId, float>> expected{{loading, 1.0f}, {mode, 0.0f}, {loading, 0.0f}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(mParams.mChanges[i].mOrigin, OriginCode(ChangeOrigin::kMapping));
        EXPECT_EQ(mParams.mChanges[i].mId, expected[i].first);
        EXPECT_FLOAT_EQ(mParams.mChanges[i].mValue.GetFloat(), expected[i].second);
    }
    // No plain write goes around the change check.
    EXPECT_TRUE(mParams.mEdits.empty());
}

TEST_F(ServicesPortsTest, BuiltInParamsAreFoundInTheirOwnTables)
{
    const ParamId tab = mParams.AddGeneral(ReservedParams::kMapControllerTab, 41, {"A", "B", "C"});
    const ParamId filter = mParams.AddInternal(ReservedParams::kHardwareFilterMode, {"Off", "On"});
    mParams.SetParamValue(0, tab, ParamValue(0.5f));
    mParams.mEdits.clear();

    struct Case
    {
        IHost::BuiltInParam mParam;
        int mSlot;
        bool mKnown;
        int mValueCount;
    };
    const Case cases[] = {
        {IHost::BuiltInParam::kMapControllerTab, 0, true, 3},
        {IHost::BuiltInParam::kMapControllerTab, -1, false, 0},
        {IHost::BuiltInParam::kHardwareFilterMode, 1, true, 2},
        // Absent from this instrument's tables.
        {IHost::BuiltInParam::kUrlAudioStreamerPlay, 0, false, 0},
        {IHost::BuiltInParam::kHardwareFilterDisplay, 0, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mParam) * 10 + c.mSlot);
        const IHost::BuiltInValue value = mHost.GetBuiltInParam(c.mParam, c.mSlot);
        EXPECT_EQ(value.mKnown, c.mKnown);
        EXPECT_EQ(mHost.GetBuiltInParamValueCount(c.mParam, c.mSlot), c.mValueCount);
    }
    EXPECT_FLOAT_EQ(mHost.GetBuiltInParam(IHost::BuiltInParam::kMapControllerTab, 0).mValue.value(), 0.5f);

    // A write goes through the full edit path with the program's origin; an unknown one nowhere.
    mHost.SetBuiltInParam(IHost::BuiltInParam::kHardwareFilterMode, 0, 1.0f);
    mHost.SetBuiltInParam(IHost::BuiltInParam::kUrlAudioStreamerPlay, 0, 1.0f);
    ASSERT_EQ(mParams.mEdits.size(), 1u);
    EXPECT_EQ(mParams.mEdits[0].mId, filter);
    EXPECT_EQ(mParams.mEdits[0].mOrigin, OriginCode(ChangeOrigin::kProgram));
}

TEST_F(ServicesPortsTest, EachPartReachesItsOwnSlot)
{
    struct Case
    {
        int mPart;
        std::int32_t mInstrument;
        std::vector<std::string> mSteps;
    };
    const Case cases[] = {
        {-1, 0, {}},
        // Part 0's GUI is the main editor's, never rebuilt as a part's.
        {0, 40, {"load 9 in 0", "apply slot 0", "lock 0", "make builder 0"}},
        {2, 42, {"load 9 in 2", "apply slot 2", "lock 2", "build gui 2", "make builder 2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPart);
        mWorld.mLog.clear();
        EXPECT_EQ(mHost.GetSlotInstrument(c.mPart), c.mInstrument);
        mHost.LoadSlotInstrument(c.mPart, 9);
        mHost.ApplyLoadedSlot(c.mPart, false);
        mHost.LockSlots(c.mPart, true);
        mHost.BuildSlotGui(c.mPart);
        EXPECT_TRUE(mHost.CreateUIBuilder(static_cast<unsigned>(c.mPart), nullptr) == nullptr);
        EXPECT_EQ(mWorld.mLog, c.mSteps);
    }
    // Past the last slot there is neither an instrument nor a builder to ask for.
    mWorld.mLog.clear();
    EXPECT_EQ(mHost.GetSlotInstrument(3), 0);
    EXPECT_TRUE(mHost.CreateUIBuilder(3, nullptr) == nullptr);
    // A negative instrument loads nothing.
    mHost.LoadSlotInstrument(1, -1);
    EXPECT_TRUE(mWorld.mLog.empty());
}

TEST_F(ServicesPortsTest, SlotSettingsLiveInTheLiveSlots)
{
    mHost.SetSlotTextSetting("Skin", "Dark", 1);
    mHost.SetSlotTextSetting("Skin", "Light", 3);
    mHost.SetSlotValueSetting("Zoom", 1.5f, 2);
    mHost.SetSlotValueSetting("Zoom", 9.0f, 3);
    EXPECT_EQ(mSlots[1].mSettings.at("Skin"), "Dark");
    EXPECT_EQ(mHost.GetSlotValueSetting("Zoom", 2), std::optional<float>(1.5f));
    EXPECT_EQ(mHost.GetSlotValueSetting("Zoom", 1), std::nullopt);
    EXPECT_EQ(mHost.GetSlotValueSetting("Zoom", 3), std::nullopt);
    EXPECT_EQ(mSlots[0].mSettings.count("Skin") + mSlots[2].mSettings.count("Skin"), 0u);

    // Text settings are read through the descriptions, which know the bank a lookup reads.
    mDescriptions.mSettings["MidiController"] = "Keys 49";
    std::string text;
    EXPECT_TRUE(mHost.GetSlotTextSetting("MidiController", text, 0));
    EXPECT_EQ(text, "Keys 49");

    mHost.SaveSlotPreferences(3);
    mHost.SaveSlotPreferences(1);
    EXPECT_EQ(mWorld.mLog, (std::vector<std::string>{"preferences 1 all"}));
}

TEST_F(ServicesPortsTest, OnlyARealInstrumentIsAskedWhetherItReads)
{
    EXPECT_FALSE(mHost.CanReadInstrument(0));
    EXPECT_TRUE(mWorld.mLog.empty());
    EXPECT_TRUE(mHost.CanReadInstrument(12));
    mWorld.mReadable = false;
    EXPECT_FALSE(mHost.CanReadInstrument(12));
    EXPECT_EQ(mWorld.mLog, (std::vector<std::string>{"parse 12", "parse 12"}));
}

TEST_F(ServicesPortsTest, EnginesSwapOnlyWithATransitionAndSeveralBoundSlots)
{
    EXPECT_FALSE(mHost.IsEngineSwapping()); // no engines yet
    struct Case
    {
        int32_t mTransition;
        uint32_t mBound;
        bool mSwapping;
    };
    for (const Case& c : {Case{0, 3, false}, Case{1, 1, false}, Case{1, 2, true}})
    {
        SCOPED_TRACE(c.mTransition * 10 + static_cast<int>(c.mBound));
        InstallEngines(c.mTransition, c.mBound);
        EXPECT_EQ(mHost.IsEngineSwapping(), c.mSwapping);
        // A fade is cleared only where the swap's hand-shake put one.
        mSlots[1].mMuteState = 2;
        mHost.ClearSlotTransition(1);
        EXPECT_EQ(mSlots[1].mMuteState.load(), c.mSwapping ? 0 : 2);
    }
    mSlots[2].mMuteState = 2;
    mHost.ClearSlotTransition(3);
    EXPECT_EQ(mSlots[2].mMuteState.load(), 2);
}

TEST_F(ServicesPortsTest, StagedEnginesAndCachedValuesGoToTheBoundEngines)
{
    RecordingEngineHost& engines = InstallEngines(1, 2);
    mHost.DiscardPendingProcessors();
    EXPECT_EQ(engines.mDiscarded, (std::vector<uint32_t>{0, 1}));

    mHost.SetProcessCachedValue(7, 0.25f);
    // A preset load's macros still reach the engines.
    mHost.SetPresetLoadingFlag(true);
    mHost.SetProcessCachedValue(9, 0.75f);
    // While initialize binds the engines nothing is queued.
    mBindingEngines = true;
    mHost.SetProcessCachedValue(8, 0.5f);
    EXPECT_EQ(engines.mCached, (std::vector<std::pair<ParamId, float>>{{7, 0.25f}, {9, 0.75f}}));
}

TEST_F(ServicesPortsTest, RestoringFollowsTheSettingStateFlag)
{
    EXPECT_FALSE(mHost.IsRestoringState());
    mSettingState = true;
    EXPECT_TRUE(mHost.IsRestoringState());
}

TEST_F(ServicesPortsTest, HardwareRequestsWithoutAManagerDoNothing)
{
    EXPECT_EQ(mHost.GetOutputHWManager(), nullptr);
    mHost.ShowHardwareText("Hello");
    mHost.SendPresetNameToHardware("Bells");
    mHost.RefreshHardwareDisplay();
    mHost.SetAudioStreamerUrl("http://example.invalid/song");
    EXPECT_FALSE(mHost.HasSysexBankConverter());
    EXPECT_TRUE(mHost.CreateSysexBankConverter("bank.syx") == nullptr);
    EXPECT_FALSE(mHost.HasActiveSlot());
    EXPECT_FALSE(mHost.IsSimilarPresetsDiscoveryAvailable());
}

// ---- The services -----------------------------------------------------------------------------

TEST_F(ServicesPortsTest, MonoRoutingSetsTheThreeRoutingParams)
{
    EXPECT_FALSE(mServices.SetMonoIO(true, true)); // the instrument has none
    const ParamId mono = mParams.AddGeneral(ReservedParams::kMono, 51);
    const ParamId input = mParams.AddGeneral(ReservedParams::kMonoInput, 52);
    const ParamId output = mParams.AddGeneral(ReservedParams::kMonoOutput, 53);
    EXPECT_TRUE(mServices.SetMonoIO(true, false));
    const std::vector<std::pair<ParamId, float>> expected{{mono, 0.0f}, {input, 1.0f}, {output, 0.0f}};
    ASSERT_EQ(mParams.mEdits.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(mParams.mEdits[i].mId, expected[i].first);
        EXPECT_FLOAT_EQ(mParams.mEdits[i].mValue.GetFloat(), expected[i].second);
        EXPECT_EQ(mParams.mEdits[i].mOrigin, OriginCode(ChangeOrigin::kEngine));
    }
}

TEST_F(ServicesPortsTest, TheLockParamShowsOnlyThisInstancesLock)
{
    const ParamId lock = mParams.AddGeneral(ReservedParams::kMidiControllerLock, 61);
    struct Case
    {
        int mState;
        std::optional<float> mWritten;
    };
    const Case cases[] = {{ControllerServices::kLockFailed, 0.0f},
                          {ControllerServices::kNotLocked, 0.0f},
                          {ControllerServices::kLockedByThisInstance, 1.0f},
                          {7, std::nullopt}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mState);
        mParams.mChanges.clear();
        mServices.SetControllerLockState(c.mState);
        ASSERT_EQ(mParams.mChanges.size(), c.mWritten ? 1u : 0u);
        if (!c.mWritten)
            continue;
        EXPECT_EQ(mParams.mChanges[0].mId, lock);
        // The program's origin: the lock's own reaction ignores it.
        EXPECT_EQ(mParams.mChanges[0].mOrigin, OriginCode(ChangeOrigin::kProgram));
        EXPECT_FLOAT_EQ(mParams.mChanges[0].mValue.GetFloat(), *c.mWritten);
    }
}

// A preset manager whose database would not open has no browser to show the lock: a keyboard
// announcing itself, or a link asked for, still takes the port and the lock parameter follows.
TEST_F(ServicesPortsTest, TheLockIsAppliedWithoutABrowserAndTheMissingBrowserIsLogged)
{
    const ParamId lock = mParams.AddGeneral(ReservedParams::kMidiControllerLock, 61);
    bool lockSucceeds = true;
    mOutputMidiManager =
        std::make_unique<OutputMidiManager>(std::make_unique<LockablePortFactory>(lockSucceeds));
    OutputMidiManager::FrontEnd devices;
    devices.mOutputDevices = [] { return std::vector<std::string>{"Keys"}; };
    mOutputMidiManager->SetFrontEnd(devices);
    Quenmar::Testing::TempFolder folder;
    mOutputMidiManager->LoadMIDIControllers(
        folder.Write("controllers.xml", "<?xml version=\"1.0\"?><rootnode><defaultcontroller name=\"G\"/>"
                                        "<controller name=\"G\" midiname=\"G\" openoutput=\"0\"/>"
                                        "<controller name=\"K\" midiname=\"Keys\"/></rootnode>"),
        {});
    mPresetManager = std::make_unique<JuceQuenmarLib::PresetManager>();
    ScopedMessageThreadAccess access;
    ASSERT_TRUE(mOutputMidiManager->SelectControllerByName("K"));
    mServices.CreateOutputHWManager();

    const struct
    {
        const char* mName;
        bool mSoftConnect;
        bool mLockSucceeds;
        float mWritten;
    } cases[] = {
        {"the keyboard announces itself", true, true, 1.0f},
        {"the keyboard announces itself, the port is taken", true, false, 0.0f},
        {"the link is asked for", false, true, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        lockSucceeds = c.mLockSucceeds;
        mParams.mChanges.clear();
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\nmidi error\n");
        if (c.mSoftConnect)
            EXPECT_NO_THROW(
                mServices.OnSoftConnectReceived(ParamValue(0.0f), OriginCode(ChangeOrigin::kMidiLearn)));
        else
            EXPECT_NO_THROW(
                mServices.OnControllerLockChanged(ParamValue(1.0f), OriginCode(ChangeOrigin::kHost)));
        const auto written = std::find_if(mParams.mChanges.begin(), mParams.mChanges.end(),
                                          [lock](const ParamEdit& edit) { return edit.mId == lock; });
        ASSERT_NE(written, mParams.mChanges.end());
        EXPECT_EQ(written->mOrigin, OriginCode(ChangeOrigin::kProgram));
        EXPECT_FLOAT_EQ(written->mValue.GetFloat(), c.mWritten);
        EXPECT_EQ(log.Count("midi", "error", JuceQuenmarLib::IPresetManager::kNoBrowserControllerText), 1);
    }
    EXPECT_NE(std::find(mWorld.mLog.begin(), mWorld.mLog.end(), "select K"), mWorld.mLog.end())
        << "the link selects the keyboard's own entry";
}

TEST_F(ServicesPortsTest, StartBuildsTheUnitsBeforeApplyingTheStartPreset)
{
    mWorld.mDefaultPreset.mId.mName = "Init";
    mWorld.mDefaultPreset.mId.mPack = "Factory";
    mWorld.mApplyResult = true;
    mServices.StartFrontEndServices();
    EXPECT_EQ(mWorld.mLog, (std::vector<std::string>{"units", "apply Init marked"}));
    EXPECT_TRUE(mServices.WasInitialStateApplied());
}

TEST_F(ServicesPortsTest, AStartPresetWithoutItsPackIsNotApplied)
{
    mWorld.mDefaultPreset.mId.mName = "Init";
    mWorld.mApplyResult = true;
    mServices.StartFrontEndServices();
    EXPECT_EQ(mWorld.mLog, (std::vector<std::string>{"units"}));
    EXPECT_FALSE(mServices.WasInitialStateApplied());
}

TEST_F(ServicesPortsTest, StopForgetsTheLoadTheDefaultPresetAndTheHistory)
{
    mWorld.mDefaultPreset.mId.mName = "Init";
    mWorld.mHistory.AddLambdaChange([] { return true; }, [] { return true; }, "step");
    ASSERT_GT(mWorld.mHistory.GetNumTransactions(), 0);
    mServices.StopFrontEndServices();
    EXPECT_EQ(mWorld.mLog, (std::vector<std::string>{"no units", "forget load"}));
    EXPECT_TRUE(mWorld.mDefaultPreset.mId.mName.empty());
    EXPECT_EQ(mWorld.mHistory.GetNumTransactions(), 0);
}

TEST_F(ServicesPortsTest, TheKeyboardsFrontEndReachesTheOwnersOfWhatItDrives)
{
    const ParamId cutoff = mParams.Add(MakeParamId(0, 3));
    constexpr int32_t kDescribedDecimals = 0;
    mParams.mDescriptors[cutoff].mMapping.SetPrecisions(kDescribedDecimals, -1);
    HardwareFrontEnd frontEnd = mServices.MakeHardwareFrontEnd();

    // A knob's write skips unchanged values and is the program's (its own listeners ignore it).
    frontEnd.mSetParam(static_cast<int32_t>(cutoff), ParamValue(1.0f));
    ASSERT_EQ(mParams.mChanges.size(), 1u);
    EXPECT_EQ(mParams.mChanges[0].mOrigin, OriginCode(ChangeOrigin::kProgram));
    EXPECT_TRUE(mParams.mEdits.empty());
    // The pop-up shows the parameter's own title; a parameter the instrument lacks has none.
    const auto popup = frontEnd.mPopupParam(static_cast<int32_t>(cutoff));
    ASSERT_TRUE(popup.has_value());
    EXPECT_EQ(popup->mTitle, mParams.GetParamInterface(cutoff).GetTitle());
    EXPECT_TRUE(popup->mHostVisible);
    // Its value text keeps the decimals the description gives the parameter.
    EXPECT_EQ(popup->mPrecision, kDescribedDecimals);
    EXPECT_FALSE(frontEnd.mPopupParam(static_cast<int32_t>(cutoff) + 1).has_value());
    EXPECT_EQ(frontEnd.mFindSlotParam("Cutoff", IParametersModifier::kSlotCount), -1);

    // Without an output MIDI manager the keyboard sees no controller.
    EXPECT_EQ(frontEnd.mControllerName(), "");
    EXPECT_EQ(frontEnd.mControllerFlags(), 0u);
    EXPECT_FALSE(frontEnd.mControllerConnected());
    EXPECT_EQ(frontEnd.mOutputPort(), nullptr);
    EXPECT_EQ(frontEnd.mPresetManager(), nullptr);

    // The undo buttons read the undo owner's history.
    EXPECT_FALSE(frontEnd.mCanUndoOrRedo(true));
    mWorld.mHistory.AddLambdaChange([] { return true; }, [] { return true; }, "step");
    EXPECT_TRUE(frontEnd.mCanUndoOrRedo(true));
    EXPECT_FALSE(frontEnd.mCanUndoOrRedo(false));

    frontEnd.mApplyRelativeChange(static_cast<int32_t>(cutoff), 2, 0.5f);
    frontEnd.mValidatePreset(1);
    frontEnd.mToggleCurrentPresetLike();
    frontEnd.mBrowseFilter(-1, 0.0f, true);
    frontEnd.mChangeMultiPartValue(3);
    frontEnd.mChangePartOctave(2, -1);
    frontEnd.mChangePartMidiChannel(1, 4);
    EXPECT_EQ(mWorld.mLog, (std::vector<std::string>{"step " + std::to_string(cutoff) + " by 2",
                                                     "validate down", "long press", "filter -1 encoder",
                                                     "key range 3", "octave 2 -1", "channel 1 4"}));
}

TEST_F(ServicesPortsTest, TheMonoStereoDefaultLoadsOnlyForTheBusLayoutsItKnows)
{
    struct Case
    {
        float mValue;
        int mHostKind;
        bool mStateReceived;
        bool mApplied;
    };
    const Case cases[] = {
        {1.0f, 0, false, true},
        {0.5f, 0, false, true},
        // Stereo has its own default only under Reaper.
        {0.0f, 0, false, false},
        {0.0f, HostKinds::kHostReaper, false, true},
        {0.7f, HostKinds::kHostReaper, false, false},
        // The host's own state wins.
        {1.0f, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mValue * 100 + c.mHostKind + (c.mStateReceived ? 1000 : 0));
        mWorld.mLog.clear();
        mHostKind = c.mHostKind;
        mStateReceived = c.mStateReceived;
        mWorld.mDefaultPreset.mId.mName = "Default";
        mServices.LoadMonoStereoDefault(ParamValue(c.mValue));
        // The default preset goes in unmarked: it is no edit of the user's.
        EXPECT_EQ(mWorld.mLog, c.mApplied ? std::vector<std::string>{"apply Default unmarked"}
                                          : std::vector<std::string>{});
    }
}

TEST_F(ServicesPortsTest, TheAccessibilityOptionAndItsFileFollowEachOther)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("services-ports-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string path = (folder / "prefs" / "accessibility").string();
    mServices.SetAccessibilityStatePath(path);
    const ParamId option = mParams.AddInternal(ReservedParams::kEnableAccessibility);
    auto fileText = [&]
    {
        std::ifstream file(path);
        std::string text;
        std::getline(file, text);
        return text;
    };

    // No file yet: it is written from the option's value.
    mParams.SetParamValue(0, option, ParamValue(1.0f));
    mServices.StartFrontEndServices();
    EXPECT_EQ(fileText(), "1");
    EXPECT_TRUE(GetAccessibilityState());

    // A file the user left: the option takes its value.
    std::ofstream(path, std::ios::trunc) << "0";
    mParams.mEdits.clear();
    mServices.StartFrontEndServices();
    ASSERT_EQ(mParams.EditsOf(option).size(), 1u);
    EXPECT_FLOAT_EQ(mParams.EditsOf(option)[0].mValue.GetFloat(), 0.0f);
    EXPECT_FALSE(GetAccessibilityState());

    // Switching the option rewrites the file; another parameter's change does not.
    mServices.OnAccessibilityOptionChanged(option + 1, ParamValue(1.0f));
    EXPECT_EQ(fileText(), "0");
    mServices.OnAccessibilityOptionChanged(option, ParamValue(1.0f));
    EXPECT_EQ(fileText(), "1");
    EXPECT_TRUE(GetAccessibilityState());

    SetAccessibilityState(false);
    std::filesystem::remove_all(folder);
}

} // namespace
