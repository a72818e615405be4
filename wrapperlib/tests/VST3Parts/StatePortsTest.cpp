// The plug-in state alone, on fakes of the parameters, the mappings, the
// messages, the services and the instance's host side: a host's state read
// and applied (the saved MIDI controller and configuration, the mappings held
// back until the end), a state posted to the message thread, what a finished
// load sends to the engines and the host, and the controller chosen by name.
#include "tests/VST3Midi/MidiPortFakes.h"

#include "wrapperlib/src/VST3/ControllerState.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/VST3/StateKeys.h"

#include "math/mapping/IPotardMapping.h"
#include "Preset/PresetArchive.h"

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using namespace Steinberg;
using namespace Quenmar;

namespace
{
class FakeStateHost : public IStateHost
{
public:
    bool IsStandaloneHost() const override { return mStandalone; }
    bool IsAuWrapperHost() const override { return false; }
    bool IsInitialized() const override { return mInitialized; }
    void RestartComponent(int32 flags) override { mRestarts.push_back(flags); }
    void ResetControllerTakeover() override { ++mTakeoverResets; }
    bool GetMidiConfigStateText(std::string&, bool&) const override { return false; }
    bool ImportMidiConfigStateText(const std::string& text) override
    {
        mImported.push_back(text);
        return true;
    }
    void ReselectCurrentMidiConfig() override { ++mReselections; }
    void SelectControllerByName(const std::string& name) override { mSelected.push_back(name); }

    bool mStandalone = false;
    bool mInitialized = true;
    std::vector<int32> mRestarts;
    int mTakeoverResets = 0;
    std::vector<std::string> mImported;
    int mReselections = 0;
    std::vector<std::string> mSelected;
};

/// The MIDI side's parameter fake, with data bytes and a record of what went to the engines.
class FakeStateParams : public IStateParams
{
public:
    std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const override
    {
        return mParams.GetReservedInternalParamId(index, slot);
    }
    ParamBytes GetParamData(ParamId id) const override
    {
        const auto found = mData.find(id);
        if (found == mData.end())
            return {nullptr, 0};
        return {reinterpret_cast<const uint8_t*>(found->second.data()), found->second.size()};
    }
    BaseParameter* FindParamInterface(ParamId id) const override { return mParams.FindParamInterface(id); }
    const ParamDescriptor& GetDescriptor(ParamId id) const override { return mParams.GetDescriptor(id); }
    void SendParamToProcessor(ParamId id, const ParamValue& value) override
    {
        mSent.push_back({0, id, value});
    }
    bool SetParamValueIfChanged(int origin, ParamId id, const ParamValue& value) override
    {
        return mParams.SetParamValue(origin, id, value);
    }

    FakeMidiParams mParams;
    std::map<ParamId, std::string> mData;
    std::vector<ParamEdit> mSent;
};

/// Records the restoring flag's changes and the mapping loads, in order.
class FakeStateMappings : public IStateMappings
{
public:
    void SetRestoringState(bool on) override { mSteps.push_back(on ? "restoring" : "restored"); }
    void LoadSlotMappings(uint32_t part) override { mSteps.push_back("load " + std::to_string(part)); }

    std::vector<std::string> mSteps;
};

class FakeStateMessages : public IStateMessages
{
public:
    bool PostApplyRestoredState() override
    {
        ++mPosts;
        return mOffMessageThread;
    }
    int RenotifySlots(uint32_t slot, int kind, const std::function<int()>&) override
    {
        mRenotified.emplace_back(slot, kind);
        return 0;
    }

    bool mOffMessageThread = false;
    int mPosts = 0;
    std::vector<std::pair<uint32_t, int>> mRenotified;
};

class FakeHostApplication : public IStateServices
{
public:
    bool IsFlStudioApplication() const override { return false; }
};

IPtr<MemoryStream> StreamOf(const std::string& bytes)
{
    auto stream = owned(new MemoryStream());
    int32 written = 0;
    if (!bytes.empty())
        stream->write(const_cast<char*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    return stream;
}

/// The archive of a state, with the reserved keys given.
std::string StateArchive(const std::map<std::string, std::string>& keys = {})
{
    JuceQuenmarLib::PresetData record;
    record.mId.mName = "Saved";
    record.mId.mPack = "Bank";
    for (const auto& [key, value] : keys)
        record.mData[key] = value;
    return JuceQuenmarLib::WritePresetArchiveText(record);
}

class StatePortsTest : public ::testing::Test
{
protected:
    StatePortsTest()
    {
        mNameId = mParams.mParams.AddInternal(ReservedParams::kMidiControllerName);
        mControllerId = mParams.mParams.AddInternal(ReservedParams::kMidiController,
                                                    {"Keys 49 Mk2", "Tessark", "Pocketra mkII"});
    }

    FakeStateHost mHost;
    FakeStateParams mParams;
    FakeStateMappings mMappings;
    FakeStateMessages mMessages;
    FakeMidiServices mServices;
    FakeHostApplication mHostApplication;
    FakeMidiDescriptions mDescriptions;
    EngineSwapControl::SlotBank mSlots;
    std::atomic<bool> mStateReceived{false};
    std::atomic<bool> mSettingState{false};
    ControllerState mState{{mHost, mParams, mMappings, mMessages, mServices, mHostApplication, mDescriptions,
                            mSlots, mStateReceived, mSettingState}};
    ParamId mNameId = 0;
    ParamId mControllerId = 0;
};

TEST_F(StatePortsTest, AppliedStateSelectsTheSavedControllerAndConfigurationThenReadsTheMappings)
{
    struct Case
    {
        const char* label;
        bool standalone;
        bool withConfig;
        std::vector<std::string> selected;
        std::vector<std::string> imported;
        int reselections;
    };
    const std::vector<Case> cases{
        {"plug-in, no configuration", false, false, {"Tessark"}, {}, 1},
        {"plug-in, configuration", false, true, {"Tessark"}, {"<config/>"}, 0},
        {"standalone, no configuration", true, false, {}, {}, 0},
        {"standalone, configuration", true, true, {}, {"<config/>"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mHost = FakeStateHost();
        mHost.mStandalone = c.standalone;
        mMappings.mSteps.clear();
        mStateReceived = false;
        // A size after the name and a terminator with bytes behind it, as hosts keep them.
        mParams.mData[mNameId] = std::string("Tessark 49\0xx", 13);
        std::map<std::string, std::string> keys;
        if (c.withConfig)
            keys[StateKeys::kMidiConfig] = "<config/>";

        EXPECT_EQ(mState.setState(StreamOf(StateArchive(keys))), kResultOk);
        EXPECT_TRUE(mStateReceived);
        EXPECT_EQ(mHost.mSelected, c.selected);
        EXPECT_EQ(mHost.mImported, c.imported);
        EXPECT_EQ(mHost.mReselections, c.reselections);
        // Held back over the whole restore, read once at its end.
        EXPECT_EQ(mMappings.mSteps,
                  (std::vector<std::string>{"restoring", "restored", "load 0", "restored"}));
        EXPECT_FALSE(mSettingState);
    }
}

TEST_F(StatePortsTest, ControllerNameThatIsNoTextIsRepairedOrIgnored)
{
    mParams.mData[mNameId] = "Pocketra\xff";
    ASSERT_EQ(mState.setState(StreamOf(StateArchive())), kResultOk);
    ASSERT_EQ(mHost.mSelected.size(), 1u);
    EXPECT_EQ(mHost.mSelected[0].rfind("Pocketra", 0), 0u);
    EXPECT_NE(mHost.mSelected[0], "Pocketra\xff");

    mHost.mSelected.clear();
    mParams.mData[mNameId] = std::string("\0\0", 2);
    ASSERT_EQ(mState.setState(StreamOf(StateArchive())), kResultOk);
    EXPECT_TRUE(mHost.mSelected.empty());
}

TEST_F(StatePortsTest, StateReadOffTheMessageThreadIsPostedNotApplied)
{
    mMessages.mOffMessageThread = true;
    mParams.mData[mNameId] = "Tessark";
    EXPECT_EQ(mState.setState(StreamOf(StateArchive({{StateKeys::kMidiConfig, "<config/>"}}))), kResultOk);
    EXPECT_EQ(mMessages.mPosts, 1);
    EXPECT_TRUE(mStateReceived);
    EXPECT_TRUE(mHost.mSelected.empty());
    EXPECT_TRUE(mHost.mImported.empty());
    EXPECT_TRUE(mMappings.mSteps.empty());

    // The posted message applies the record kept.
    EXPECT_FALSE(mState.ApplyRestoredState());
    EXPECT_EQ(mHost.mSelected, std::vector<std::string>{"Tessark"});
    EXPECT_EQ(mHost.mImported, std::vector<std::string>{"<config/>"});
}

TEST_F(StatePortsTest, StreamsThatHoldNoStateApplyNothing)
{
    struct Case
    {
        const char* label;
        bool null;
        std::string bytes;
        tresult expected;
    };
    const std::string archive = StateArchive();
    const std::vector<Case> cases{
        {"no stream", true, "", kResultOk},
        {"empty stream", false, "", kResultOk},
        {"damaged archive", false, archive.substr(0, archive.size() / 2), kResultFalse},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(mState.setState(c.null ? nullptr : StreamOf(c.bytes).get()), c.expected);
        EXPECT_FALSE(mStateReceived);
        EXPECT_EQ(mMessages.mPosts, 0);
        EXPECT_TRUE(mMappings.mSteps.empty());
    }
}

TEST_F(StatePortsTest, StateIsNotWrittenWithoutItsParametersAndIdentity)
{
    EXPECT_EQ(mState.getState(nullptr), kInvalidArgument);
    // No preset manager: nothing that could be read back is written.
    auto stream = owned(new MemoryStream());
    EXPECT_EQ(mState.getState(stream), kResultFalse);
    EXPECT_EQ(stream->getSize(), 0);
}

TEST_F(StatePortsTest, FinishedLoadSendsOnlyTheChangedTransmittedValues)
{
    const ParamId sent = mParams.mParams.Add(0x10);
    const ParamId kept = mParams.mParams.Add(0x11);
    mParams.mParams.mDescriptors[kept].mTransmission = Transmission::NotTransmitted;
    mParams.FindParamInterface(sent)->SetValue(ParamValue(0.75f), 0, NotifyMode::Never);
    mState.NoteLoadChangedParam(sent);
    mState.NoteLoadChangedParam(kept);
    mState.NoteLoadChangedParam(0x99); // gone since the load began

    mState.OnPresetValuesApplied();
    ASSERT_EQ(mParams.mSent.size(), 1u);
    EXPECT_EQ(mParams.mSent[0].mId, sent);
    EXPECT_FLOAT_EQ(mParams.mSent[0].mValue.GetFloat(), 0.75f);
    EXPECT_EQ(mHost.mTakeoverResets, 1);
    for (const Slot& slot : mSlots)
        EXPECT_EQ(slot.mRenotifyPending, 1);
    EXPECT_EQ(mMessages.mRenotified, (std::vector<std::pair<uint32_t, int>>{{0u, 4}}));
    EXPECT_EQ(mMappings.mSteps, std::vector<std::string>{"load 0"});
    EXPECT_EQ(mHost.mRestarts, std::vector<int32>{Vst::kParamValuesChanged});

    // The changes are sent once; before initialize the host is not told.
    mHost.mInitialized = false;
    mState.OnPresetValuesApplied();
    EXPECT_EQ(mParams.mSent.size(), 1u);
    EXPECT_EQ(mHost.mRestarts.size(), 1u);
}

TEST_F(StatePortsTest, ControllerIsChosenByNameWithoutModelSizeOrCase)
{
    struct Case
    {
        const char* name;
        std::string chosen;
        int index;
    };
    const std::vector<Case> cases{
        {"keys 61 mk2", "Keys 49 Mk2", 0},
        {"POCKETRA MKII", "Pocketra mkII", 2},
        {"Unknown", "", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mServices.mControllerName.clear();
        mParams.mParams.mEdits.clear();
        mState.SelectControllerByName(c.name);
        EXPECT_EQ(mServices.mControllerName, c.chosen);
        const auto edits = mParams.mParams.EditsOf(mControllerId);
        if (c.index < 0)
        {
            EXPECT_TRUE(edits.empty());
            continue;
        }
        ASSERT_EQ(edits.size(), 1u);
        EXPECT_EQ(edits[0].mOrigin, OriginCode(ChangeOrigin::kProgram));
        EXPECT_FLOAT_EQ(edits[0].mValue.GetFloat(), MappingTools::IndexToNormalized(c.index, 3));
    }
}
} // namespace
