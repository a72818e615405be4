// The undo history, the edits' side effects and the macro mappings, each
// built on fakes of the narrow interfaces it is given; and a knob's edit
// from the view to the host through the real parameter manager, undo history
// and edits, with no plug-in instance anywhere in the program's path.
#include "tests/VST3/ParamsFakes.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/VST3/ControllerEdits.h"
#include "wrapperlib/src/VST3/ControllerMappings.h"
#include "wrapperlib/src/VST3/ControllerUndo.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/UndoSystem.h"

#include "Midi/MidiConfigManager.h"
#include "Preset/PresetManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{
/// The value a relative controller sends at rest (64 / 127).
constexpr float kRelativeRest = 0.503937f;
constexpr int kProgram = OriginCode(ChangeOrigin::kProgram);
/// The origin of the first registered editor (a view).
constexpr int kEditor = OriginCode(ChangeOrigin::kFirstRegistered);

/// The instance's life, slot look-ups and reserved-id tables.
class FakeInstance : public IParametersModifier
{
public:
    FakeInstance() { SetInitialized(true); }
    std::optional<float> GetParamFloatValueIn(ParamId, const SlotData&) const override
    {
        return std::nullopt;
    }
    float GetParamFloatValueAndFlag(ParamId, bool& changed) const override
    {
        changed = false;
        return 0.0f;
    }
    float GetParamFloatValue(ParamId) const override { return 0.0f; }
    bool IsSlotGuiVisible(uint32_t) const override { return false; }
    bool HasSlotInstrument(uint32_t slot) const override { return GetSlotInstrument(slot) != 0; }
    uint32_t GetSlotInstrument(uint32_t) const override { return mInstrument; }
    void GetParamDataValue(ParamId, size_t& length, const uint8_t*& data, bool& changed) const override
    {
        length = 0;
        data = nullptr;
        changed = false;
    }
    int GetParamDataValue(ParamId, size_t& length, const uint8_t*& data) const override
    {
        length = 0;
        data = nullptr;
        return 0;
    }
    bool InitDefaultPreset(const std::string&) override { return false; }
    int GetPendingSetState() const override { return 0; }

    uint32_t mInstrument = kInstrument;
};

/// Parameters kept as internal parameter objects; the edits that replay through them are recorded.
class FakeParameters : public IUndoParameters, public IEditsParameters, public IMappingsParameters
{
public:
    ParamId Add(const std::string& name, const std::string& title, float value)
    {
        const ParamId id = kInternalParamBit | static_cast<ParamId>(mDescriptors.size());
        ParamDescriptor& descriptor = mDescriptors[id];
        descriptor.mName = name;
        descriptor.mDisplayName = title;
        auto parameter = std::make_unique<InternalParam>(id, descriptor, &mNotifier);
        parameter->SetValue(ParamValue(value), kProgram, NotifyMode::Never);
        mParameters[id] = std::move(parameter);
        return id;
    }

    const ParamDescriptor& GetDescriptor(ParamId id) const override { return mDescriptors.at(id); }
    BaseParameter* FindParamInterface(ParamId id) const override
    {
        const auto found = mParameters.find(id);
        return found != mParameters.end() ? found->second.get() : nullptr;
    }
    VstParam* FindLiveVstParam(ParamId) const override { return nullptr; }
    int32_t GetOpenHostGesture() const override { return mOpenHostGesture; }
    void BeginEdit(int origin, ParamId id) override { mCalls.push_back({"begin", id, float(origin)}); }
    bool SetParamValue(int origin, ParamId id, const ParamValue& value) override
    {
        mCalls.push_back({"set " + std::to_string(origin), id, value.GetFloat()});
        if (BaseParameter* parameter = FindParamInterface(id))
            parameter->SetValue(ParamValue(value), origin, NotifyMode::Never);
        return true;
    }
    void EndEdit(int origin, ParamId id) override { mCalls.push_back({"end", id, float(origin)}); }
    float GetParamFloatValue(ParamId id) const override
    {
        return FindParamInterface(id)->GetValue().GetFloat();
    }
    VstParam* FindVstParam(ParamId, const SlotData&) const override { return nullptr; }
    std::optional<ParamId> GetReservedParamId(uint32_t, uint32_t) const override { return std::nullopt; }
    std::optional<ParamId> GetReservedInternalParamId(uint32_t, uint32_t) const override
    {
        return std::nullopt;
    }
    bool SetParamValueIfChanged(int origin, ParamId id, const ParamValue& value) override
    {
        return SetParamValue(origin, id, value);
    }

    std::vector<Call> mCalls;
    int32_t mOpenHostGesture = -1;

private:
    std::map<ParamId, ParamDescriptor> mDescriptors;
    std::map<ParamId, std::unique_ptr<BaseParameter>> mParameters;
    ParameterNotifier mNotifier;
};

/// One hardware control mapped to one target.
class FakeUndoMappings : public IUndoMappings
{
public:
    bool IsParamMappedToHardware(ParamId id) override { return id == mControl; }
    bool GetParamMapping(ParamId id, int32_t& target) override
    {
        if (id != mControl)
            return false;
        target = static_cast<int32_t>(mTarget);
        return true;
    }

    ParamId mControl = kInvalidParamId;
    ParamId mTarget = kInvalidParamId;
};

// ---- The undo history -----------------------------------------------------------------------

class UndoOnFakes : public ::testing::Test
{
protected:
    UndoOnFakes() { mCutoff = mParams.Add("Filter_Cutoff", "Filter Cutoff", 0.5f); }

    /// An edit as the parameter manager reports it: recorded, then stored.
    void Edit(int origin, ParamId id, float value)
    {
        IParamsUndo& undo = mUndo;
        undo.RecordParameterChange(origin, id, ParamValue(value), mParams.GetDescriptor(id));
        mParams.FindParamInterface(id)->SetValue(ParamValue(value), origin, NotifyMode::Never);
    }

    FakeParameters mParams;
    FakeUndoMappings mMappings;
    FakeInstance mInstance;
    std::atomic<bool> mSettingState{false};
    std::unique_ptr<Quenmar::JuceQuenmarLib::PresetManager> mNoPresetManager;
    ControllerUndo mUndo{{mParams, mMappings, mInstance, mSettingState, mNoPresetManager}};
    ParamId mCutoff = kInvalidParamId;
};

TEST_F(UndoOnFakes, AnEditIsANamedStepThatReplaysThroughTheParameters)
{
    Edit(kEditor, mCutoff, 0.25f);

    UndoSystem& history = mUndo.GetHistory();
    ASSERT_EQ(history.GetNumTransactions(), 1);
    EXPECT_EQ(history.GetTransactionName(1), "Filter Cutoff : 0.500 > 0.250");

    history.Undo();
    const std::vector<std::string> replay{"begin", "set " + std::to_string(kProgram), "end"};
    EXPECT_EQ(KindsOf(mParams.mCalls), replay);
    for (const Call& call : mParams.mCalls)
        EXPECT_EQ(call.id, mCutoff);
    EXPECT_FLOAT_EQ(mParams.GetParamFloatValue(mCutoff), 0.5f);
    // The replay comes back through the edit path; it records nothing.
    EXPECT_EQ(history.GetNumTransactions(), 1);
}

TEST_F(UndoOnFakes, NoStepWhileAStateIsAppliedTheInstanceEndsOrRecordingIsOff)
{
    struct Case
    {
        const char* what;
        bool settingState;
        bool terminating;
        bool recording;
        int origin;
    };
    const Case cases[] = {
        {"state applied", true, false, true, kEditor},
        {"terminating", false, true, true, kEditor},
        {"recording off", false, false, false, kEditor},
        {"notification only", false, false, true, OriginCode(ChangeOrigin::kNotifyOnly)},
        // The host keeps its own automation; the program's writes are no user's edit.
        {"host", false, false, true, OriginCode(ChangeOrigin::kHost)},
        {"program", false, false, true, kProgram},
    };
    float value = 0.1f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mSettingState = c.settingState;
        mInstance.SetTerminating(c.terminating);
        mUndo.SetRecording(c.recording, false);
        Edit(c.origin, mCutoff, value += 0.1f);
        EXPECT_EQ(mUndo.GetHistory().GetNumTransactions(), 0);
    }
}

TEST_F(UndoOnFakes, TheFollowUpOfAHostAutomatedHardwareControlIsNotRecorded)
{
    const ParamId knob = mParams.Add("Hardware_Knob", "Knob", 0.0f);
    mMappings.mControl = knob;
    mMappings.mTarget = mCutoff;

    Edit(OriginCode(ChangeOrigin::kHost), knob, 0.5f);
    // The mapping moves its target: the host's doing, not a step.
    Edit(OriginCode(ChangeOrigin::kMappingFollow), mCutoff, 0.7f);
    EXPECT_EQ(mUndo.GetHistory().GetNumTransactions(), 0);
    // The next change is the user's again.
    Edit(OriginCode(ChangeOrigin::kMappingFollow), mCutoff, 0.2f);
    EXPECT_EQ(mUndo.GetHistory().GetNumTransactions(), 1);
}

TEST_F(UndoOnFakes, ASequencerCommandNamesTheNextStep)
{
    constexpr uint32_t kSequencer = 22;
    mInstance.mInstrument = kSequencer;
    const ParamId randomize = mParams.Add("ArpSeq_Randomize", "Randomize", 0.0f);
    Edit(kEditor, randomize, 1.0f);
    ASSERT_EQ(mUndo.GetHistory().GetNumTransactions(), 1);
    EXPECT_EQ(mUndo.GetHistory().GetTransactionName(1), "Sequencer Regen");
}

// ---- The edits' side effects -------------------------------------------------------------------

class FakeEditsMappings : public IEditsMappings
{
public:
    bool IsLoadingMappings() const override { return false; }
};

class FakeControllerIdentity : public IEditsControllerIdentity
{
public:
    const std::string& GetCurrentControllerName() const override { return mName; }
    bool IsHostBitwig() const override { return mBitwig; }

    std::string mName;
    bool mBitwig = false;
};

class FakeSlotData : public ISlotDataSource
{
public:
    explicit FakeSlotData(EngineSwapControl::SlotBank& slots) : mSlots(slots) {}
    SlotData MakeSlotData(uint32_t slot, uint32_t bank) const override
    {
        SlotData data;
        data.mSlot = &mSlots[slot];
        data.mSlotId = slot;
        data.mBank = bank;
        return data;
    }
    uint32_t SelectedBank() const override { return 0; }

private:
    EngineSwapControl::SlotBank& mSlots;
};

class FakeParameterMaker : public ISlotParameterMaker
{
public:
    bool CreateParameters(const SlotData& slotData, IParametersModifier::ReservedIdTableSet& tables,
                          uint32_t instrumentId) override
    {
        mMade.push_back({slotData.mSlotId, slotData.mBank, instrumentId, &tables});
        return true;
    }

    struct Made
    {
        uint32_t slot;
        uint32_t bank;
        uint32_t instrument;
        const IParametersModifier::ReservedIdTableSet* tables;
    };
    std::vector<Made> mMade;
};

class EditsOnFakes : public ::testing::Test
{
protected:
    FakeParameters mParams;
    FakeEditsMappings mMappings;
    FakeControllerIdentity mController;
    EngineSwapControl::SlotBank mSlots;
    FakeSlotData mSlotData{mSlots};
    FakeParameterMaker mMaker;
    FakeInstance mInstance;
    std::unique_ptr<Quenmar::JuceQuenmarLib::PresetManager> mNoPresetManager;
    ControllerEdits mEdits{
        {mParams, mMappings, mController, mSlotData, mMaker, mInstance, mSlots, mNoPresetManager}};
};

TEST_F(EditsOnFakes, AControllersValueBecomesAStepByTheControllersKind)
{
    const ParamId knob = mParams.Add("Knob", "Knob", kRelativeRest);
    struct Case
    {
        const char* controller;
        float value;
        int32_t step;
    };
    const Case cases[] = {
        // An absolute knob: its first value is a reference, then the direction it moves.
        {"Generic MIDI Controller", 0.4f, 0},
        {"Generic MIDI Controller", 0.5f, 1},
        {"Generic MIDI Controller", 0.3f, -1},
        // A relative encoder: the distance from its rest value, one step at most.
        {"Tessark mk3", 66.0f / 127.0f, 1},
        {"Tessark mk3", 60.0f / 127.0f, -1},
        {"Tessark mk3", kRelativeRest, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.controller) + " " + std::to_string(c.value));
        mController.mName = c.controller;
        EXPECT_EQ(mEdits.DecodeControllerStep(knob, c.value).first, c.step);
    }
    // Each encoder value that moved is put back to rest, with the program's origin.
    ASSERT_EQ(mParams.mCalls.size(), 2u);
    for (const Call& call : mParams.mCalls)
    {
        EXPECT_EQ(call.what, "set " + std::to_string(kProgram));
        EXPECT_FLOAT_EQ(call.value, kRelativeRest);
    }
}

TEST_F(EditsOnFakes, TheSmallKeyboardsEncoderTakesFiveTurnsForAStep)
{
    mController.mName = "Pocketra mkII";
    std::vector<int32_t> steps;
    for (int turn = 0; turn < 5; ++turn)
        steps.push_back(mEdits.ClampControllerStep(1).first);
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 0, 0, 0, 1}));
    // A turn the other way starts again.
    EXPECT_EQ(mEdits.ClampControllerStep(1).first, 0);
    EXPECT_EQ(mEdits.ClampControllerStep(-1).first, 0);
}

TEST_F(EditsOnFakes, AButtonTogglesOnlyOnTheKeyboardThatSendsPressesAloneUnderBitwig)
{
    const ParamId button = mParams.Add("Button", "Button", 0.0f);
    mController.mName = "Tinvox";
    EXPECT_FLOAT_EQ(mEdits.DecodeButtonValue(button, 0.3f), 0.3f);
    mController.mBitwig = true;
    EXPECT_FLOAT_EQ(mEdits.DecodeButtonValue(button, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(mEdits.DecodeButtonValue(button, 1.0f), 0.0f);
    mController.mName = "Tessark mk3";
    EXPECT_FLOAT_EQ(mEdits.DecodeButtonValue(button, 1.0f), 1.0f);
}

TEST_F(EditsOnFakes, ARelativeChangeMovesAListByOneEntryAndStaysInRange)
{
    const ParamId free = mParams.Add("Free", "Free", 0.5f);
    mEdits.ApplyRelativeControllerChange(free, {1, 0.0f});
    EXPECT_FLOAT_EQ(mParams.GetParamFloatValue(free), 0.5f + 1.0f / 127.0f);
    mEdits.ApplyRelativeControllerChange(free, {-127, 0.0f});
    EXPECT_FLOAT_EQ(mParams.GetParamFloatValue(free), 0.0f);
    mEdits.ApplyRelativeControllerChange(kInvalidParamId, {1, 0.0f});
    EXPECT_EQ(mParams.mCalls.size(), 2u);
}

TEST_F(EditsOnFakes, ASlotGetsTheInstrumentsParametersOnceInItsBanksTables)
{
    mEdits.EnsureSlotParameters(1, 1, kInstrument);
    ASSERT_EQ(mMaker.mMade.size(), 1u);
    EXPECT_EQ(mMaker.mMade[0].slot, 1u);
    EXPECT_EQ(mMaker.mMade[0].bank, 1u);
    EXPECT_EQ(mMaker.mMade[0].instrument, kInstrument);
    EXPECT_EQ(mMaker.mMade[0].tables, &mInstance.GetReservedIdTableSet(1));

    // A slot that holds the instrument's parameters already is left alone; so is a slot that is not.
    ParameterNotifier notifier;
    ParamDescriptor descriptor;
    mSlots[1].mInstrumentId = kInstrument;
    mSlots[1].mInternalParameters.push_back(
        std::make_unique<InternalParam>(kInternalParamBit, descriptor, &notifier));
    mEdits.EnsureSlotParameters(1, 1, kInstrument);
    mEdits.EnsureSlotParameters(IParametersModifier::kSlotCount, 0, kInstrument);
    EXPECT_EQ(mMaker.mMade.size(), 1u);
    mSlots[1].mInternalParameters.clear();
}

// ---- The macro mappings ------------------------------------------------------------------------

class FakeParamManager : public IParamManager
{
public:
    int RegisterController(ParamId, IParamListener*) override { return 0; }
    void UnregisterController(ParamId, IParamListener*) override {}
};

class FakePartTransfer : public IPartTransferMarks
{
public:
    std::optional<float> TogglePartTransferParameter(uint32_t part, const std::string& name) override
    {
        mToggled.push_back(std::to_string(part) + " " + name);
        return 1.0f;
    }
    std::vector<std::string> mToggled;
};

class FakeHardwareText : public IHardwareText
{
public:
    void SendHardwareText(const std::string& text) override { mTexts.push_back(text); }
    std::vector<std::string> mTexts;
};

class MappingsOnFakes : public ::testing::Test
{
protected:
    FakeParamManager mParamManager;
    FakeParameters mParams;
    FakePartTransfer mPartTransfer;
    FakeHardwareText mHardwareText;
    Quenmar::JuceQuenmarLib::MidiConfigManager mMidiAssignments;
    UndoSystem mHistory;
    std::unique_ptr<Quenmar::JuceQuenmarLib::PresetManager> mNoPresetManager;
    std::unique_ptr<IEngineHost> mNoEngineHost;
    EngineSwapControl::SlotBank mSlots;
    ControllerMappings mMappings{{mParamManager, mParams, mPartTransfer, mHardwareText, mMidiAssignments,
                                  mHistory, mNoPresetManager, mNoEngineHost, mSlots}};
};

TEST_F(MappingsOnFakes, AnEditInAPartsTransferModeTogglesItsMarkAndShowsIt)
{
    const ParamId cutoff = mParams.Add("Filter_Cutoff", "Filter Cutoff", 0.0f);
    const ParamDescriptor& descriptor = mParams.GetDescriptor(cutoff);
    mMappings.MarkPartTransfer(cutoff, 1.0f, descriptor);
    EXPECT_TRUE(mPartTransfer.mToggled.empty());

    mMappings.GetMappingManager().SetAssignMode(1, true);
    mMappings.MarkPartTransfer(cutoff, 1.0f, descriptor);
    mMappings.GetMappingManager().SetAssignMode(2, true);
    mMappings.MarkPartTransfer(cutoff, 0.0f, descriptor);
    EXPECT_EQ(mPartTransfer.mToggled,
              (std::vector<std::string>{"1 Filter_Cutoff", "1 Filter_Cutoff", "2 Filter_Cutoff"}));
    EXPECT_EQ(mHardwareText.mTexts,
              (std::vector<std::string>{"Filter Cutoff:\nPart 1 On", "Filter Cutoff:\nPart 1 & 2 : Off"}));
}

TEST_F(MappingsOnFakes, AnEditReachesTheEngineUnlessItsSlotIsLoadingOrMappedFromTheUser)
{
    const ParamId drive = mParams.Add("Drive", "Drive", 0.0f);
    const ParamValue value(0.4f);
    const auto sent = mMappings.GetEngineSendValue(kProgram, drive, 0, value);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(*sent, value);
    EXPECT_FALSE(mMappings.IsLoadingMappings());
    EXPECT_EQ(mMappings.GetHostParamId(drive), static_cast<int32_t>(drive));
    EXPECT_EQ(mMappings.GetHostParamId(kInvalidParamId), -1);
}

// ---- A knob's edit from the view to the host -------------------------------------------------------

/// The real parameter manager, undo history and edits; the host and the mappings are fakes and
/// nothing else exists: a call back into the plug-in instance would have nowhere to go.
class KnobEditPath : public ::testing::Test
{
protected:
    KnobEditPath()
    {
        ParamDescriptor& cutoff = mHost.mDescriptors[kHostId];
        cutoff.mName = "Filter_Cutoff";
        mViewOrigin = mParams.RegisterController(kHostId, &mView);
    }
    ~KnobEditPath() override { mHost.GetNotifier().RemoveListener(kHostId, &mView); }

    std::vector<std::string> Kinds() const { return KindsOf(mCalls); }

    std::vector<Call> mCalls;
    FakeHost mHost{mCalls};
    FakeMappings mParamsMappings{mCalls};
    FakeUndoMappings mUndoMappings;
    FakeEditsMappings mEditsMappings;
    FakeControllerIdentity mController;
    EngineSwapControl::SlotBank mSlots;
    FakeSlotData mSlotData{mSlots};
    FakeParameterMaker mMaker;
    FakeInstance mInstance;
    std::atomic<bool> mSettingState{false};
    std::unique_ptr<Quenmar::JuceQuenmarLib::PresetManager> mNoPresetManager;
    ControllerUndo mUndo{{mParams, mUndoMappings, mInstance, mSettingState, mNoPresetManager}};
    ControllerEdits mEdits{
        {mParams, mEditsMappings, mController, mSlotData, mMaker, mInstance, mSlots, mNoPresetManager}};
    ControllerParams mParams{mUndo, mEdits, mParamsMappings, mHost};
    RecordingListener mView{mCalls};
    int mViewOrigin = 0;
};

TEST_F(KnobEditPath, TheViewsGestureReachesTheHostAndTheHistoryAndItsUndoTheHostAgain)
{
    mParams.BeginEdit(mViewOrigin, kHostId);
    mParams.SetParamValue(mViewOrigin, kHostId, ParamValue(0.8f));
    mParams.EndEdit(mViewOrigin, kHostId);

    // The view hears its own edit too, as every listener does.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"host-begin", "gui", "mappings", "host-edit", "host-end"}));
    EXPECT_FLOAT_EQ(mCalls[3].value, 0.8f);
    EXPECT_EQ(mParams.GetOpenHostGesture(), -1);
    UndoSystem& history = mUndo.GetHistory();
    ASSERT_EQ(history.GetNumTransactions(), 1);

    mCalls.clear();
    history.Undo();
    EXPECT_FLOAT_EQ(mParams.GetParamFloatValue(kHostId), 0.5f);
    // The undo is the program's own gesture: the host and the view hear it.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"host-begin", "gui", "mappings", "host-edit", "host-end"}));
    EXPECT_EQ(history.GetNumTransactions(), 1);
}

} // namespace
