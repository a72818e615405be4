// Another instrument in a slot, the exchange of a slot's live and loading
// banks, the naming rules of the instruments that group their own undo
// steps, key colours, knob assignments, mono routing and the accessibility
// file: over a small instrument of the test's own.

#include "tests/VST3/FakeEngineHost.h"
#include "wrapperlib/tests/VST3State/OwnInstrumentFixture.h"

#include "resources/Resources.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManager.h"
#include "encoding/Accessibility.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "basictools/tests/TestFolders.h"
#include "wrapperlib/tests/VST3/UserFolders.h"
#include "wrapperlib/tests/VST3/Mp3Tone.h"
#include "wrapperlib/tests/RemoteConsole/RuntimeFolder.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "Preset/PresetManager.h"
#include "Preset/Loader/PresetLoadRequest.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr int kEditor = OriginCode(ChangeOrigin::kFirstRegistered);
constexpr int64_t kSecond = 1'000'000'000LL;

/// A description; the plug-in's own lists the processors of every instrument.
std::string Description(const std::string& processor, const std::string& vst)
{
    std::string processors;
    for (const char* name : {"Fixture", "Lumeris", "Decavox"})
        if (processor == "Fixture" || processor == name)
            processors += std::string("<processor instance=\"") + name +
                          "\" libname=\"fixtureEngine\" libpath=\".\" libpath64=\".\"" +
                          (processor == "Fixture" && std::string(name) == "Fixture" ? " is_main=\"1\"" : "") +
                          "/>\n";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1.0.0\">\n" + processors +
           "<vst>"
           "<param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/>" +
           vst + "</vst>\n<internal></internal>\n</rootnode>\n";
}

/// The test's instruments: the plug-in's own ("Fixture"), a sequencer and a
/// voice converter of the catalogue that slot 1 can host.
const std::string& Resources()
{
    static Quenmar::Testing::TempFolder folder;
    static Quenmar::Testing::TempFolder user;
    static const std::string path = []
    {
        UseUserFolders(user);
        std::string notes;
        for (int n = 1; n <= 128; ++n)
            notes += "<param name=\"NoteColor" + std::to_string(n) + "\"/>";
        folder.Write(
            "Fixture.xml",
            Description("Fixture",
                        "<param name=\"Filter Cutoff\" parent_group_name=\"Filter\" group_name=\"Main\"/>"
                        "<param name=\"Filter Env Amount\" parent_group_name=\"Filter\" group_name=\"Env\"/>"
                        "<param name=\"Mono\"/><param name=\"MonoInput\"/><param name=\"MonoOutput\"/>"
                        "<param name=\"SlotActive1\"/><param name=\"SlotActive2\"/>"
                        "<param name=\"SlotActive3\"/>"
                        "<param name=\"FirstPlayableNote\" default_item=\"0\"><item text=\"C0\"/>"
                        "<item text=\"C1\"/><item text=\"C2\"/><item text=\"C3\"/></param>"
                        "<param name=\"Split Mode\"/><param name=\"Split Point\"/>"
                        "<param name=\"Bass On/Off\"/><param name=\"Grey Keys\"/>"
                        "<param name=\"Lower Split\"/><param name=\"Upper Split\"/>"
                        "<param name=\"MIDI Mode\"/><param name=\"UrlAudioStreamerPlay\"/>"
                        "<param name=\"Loop Lock\"/><param name=\"Loop Kept\"/>" +
                            notes +
                            "<param name=\"Glide\"/><param name=\"Edit Page\" resetvalnorm=\"0.25\"/>"
                            // Kept in presets and undone, but never the preset's edited mark.
                            "<param name=\"Wheel Trim\" notsetmodified=\"1\" savedinpreset=\"1\"/>"));
        // While "Bass On/Off" is on, presets leave the filter envelope's amount alone; the
        // instrument glides less in a multi preset; every preset opens the editor's first page.
        folder.Write("Fixture_actions.xml",
                     "<?xml version=\"1.0\"?>\n<rootnode><preset_parameters_lock lock=\"Bass On/Off\">"
                     "<param name=\"Filter Env Amount\"/></preset_parameters_lock>"
                     "<poly_limiter><instrument name=\"" +
                         JuceQuenmarLib::GetInstrumentName(5, true) +
                         "\"><param name=\"Glide\" scaled_value_single=\"0.75\" scaled_value_multi=\"0.25\"/>"
                         "</instrument></poly_limiter>"
                         // One lock per name of a discrete parameter's values.
                         "<for src=\"NOTE\" in=\"item_list(FirstPlayableNote)\"><preset_parameters_lock "
                         "lock=\"Loop Lock\"><param name=\"Loop Kept\"/></preset_parameters_lock></for>"
                         "<param_reseter_onload param=\"Edit Page\"/>"
                         "</rootnode>\n");
        folder.Write("Lumeris.xml",
                     Description("Lumeris", "<param name=\"ArpSeq_Randomize\" defaultvalnorm=\"0\"/>"
                                            "<param name=\"ArpSeq_GeneratePitch\" defaultvalnorm=\"0\"/>"
                                            "<param name=\"ArpSeq_Pitch1\"/>"
                                            "<param name=\"ArpSeq_Pitch2\"/>"
                                            "<param name=\"ArpSeq_Swing\" savedinpreffile=\"1\"/>"));
        folder.Write("Decavox V.xml", Description("Decavox", "<param name=\"Voice1_Lumicor_Voice_Analyse\" "
                                                             "defaultvalnorm=\"0\"/>"
                                                             "<param name=\"Voice1_Gain\"/>"
                                                             "<param name=\"Voice1_WavetableVoicePath\"/>"));
        return folder.String();
    }();
    return path;
}

class FixtureController : public BaseController
{
public:
    FixtureController() : BaseController("Fixture") {}

    uint32_t GetLoadTargetBank() const override
    {
        return mLoadBank ? *mLoadBank : BaseController::GetLoadTargetBank();
    }
    void SendKeyColour(int key, int colour) override
    {
        mColours.emplace_back(key, colour);
        if (mSendColoursToHost)
            BaseController::SendKeyColour(key, colour);
    }
    int32_t GetAssignedParamForController(const std::string& controller, int number) const override
    {
        const auto found = mKnobs.find(number);
        return controller == "Pocketra 3" && found != mKnobs.end() ? found->second : -1;
    }

    FakeEngineHost* mEngine = nullptr;
    /// A bank forced by a test; none: the product's choice.
    std::optional<uint32_t> mLoadBank;
    std::vector<std::pair<int, int>> mColours;
    bool mSendColoursToHost = false;
    std::map<int, int32_t> mKnobs;

protected:
    std::unique_ptr<IEngineHost> CreateEngineHost() override
    {
        auto engine = std::make_unique<FakeEngineHost>(3);
        mEngine = engine.get();
        return engine;
    }
};

class Slots : public OwnInstrumentFixture<FixtureController, Resources>
{
protected:
    void Load(uint32_t slot, uint32_t instrument)
    {
        ScopedMessageThreadAccess access;
        mController->GetSlotLoader().LoadInstrumentInSlot(slot, instrument);
    }

    /// A multi preset whose second part plays the sequencer instrument.
    static JuceQuenmarLib::PresetData MultiWithSequencerPart(const std::string& name)
    {
        JuceQuenmarLib::PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "Factory";
        preset.mId.mInstrumentId = 60;
        preset.mId.mMode = JuceQuenmarLib::PresetDataId::eMode_Multi;
        JuceQuenmarLib::PresetDataId part;
        part.mName = "Sequence";
        part.mPack = "Factory";
        part.mInstrumentId = 22;
        preset.mChildren.push_back(part);
        return preset;
    }

    /// Loads the preset file through the queued path and waits for the load to end.
    void LoadQueued(const std::string& path)
    {
        {
            ScopedMessageThreadAccess access;
            JuceQuenmarLib::PresetLoadRequest request;
            request.mPath = path;
            request.mAsync = 1;
            ASSERT_TRUE(mController->GetPresetManager()->LoadPresetAsync(request));
        }
        for (int round = 0; round < 2000 && mController->GetPresetLoader().IsLoading(); ++round)
        {
            PluginMessageThread::WaitForPostedWork();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        PluginMessageThread::WaitForPostedWork();
    }
};

TEST_F(Slots, AnotherInstrumentIsLoadedIntoASlotAndRemovedAgain)
{
    Load(1, 22);
    Slot& slot = mController->GetSlot(1);
    EXPECT_EQ(slot.mInstrumentId, 22u);
    EXPECT_EQ(slot.mInstrumentUI, "Lumeris");
    ASSERT_FALSE(slot.mSlotVstParameters.empty());
    const ParamId randomize = Id("ArpSeq_Randomize", 1, 22);
    EXPECT_EQ(randomize, 1000000u + *GetParamIdFromName(22, "ArpSeq_Randomize"));
    EXPECT_TRUE(Set(randomize, 1.0f));
    EXPECT_FLOAT_EQ(Get(randomize), 1.0f);
    // The hosted instrument's preferences live in this user's folder, never beside its description.
    EXPECT_EQ(slot.mPreferences.GetFilePath().rfind(::Quenmar::WrapperLib::Testing::Resources(), 0),
              std::string::npos);
    EXPECT_NE(slot.mPreferences.GetFilePath().find("/Quenmar/Lumeris/tmp/plugin.pref.xml"), std::string::npos)
        << slot.mPreferences.GetFilePath();
    // The same instrument again keeps its parameter objects.
    const VstParam* before = slot.mSlotVstParameters[0].get();
    Load(1, 22);
    EXPECT_EQ(slot.mSlotVstParameters[0].get(), before);
    // The instrument of the main description keeps its MIDI learn, a hosted one takes none.
    EXPECT_FALSE(
        GetInstrumentParamDesc(22)->GetVstParamDescriptors()[0].HasFlag(ParamFlags::kMidiAssignable));
    // An empty slot.
    Load(1, 0);
    EXPECT_EQ(slot.mInstrumentId, 0u);
    EXPECT_TRUE(slot.mSlotVstParameters.empty());
    EXPECT_TRUE(slot.mInternalParameters.empty());
    // An instrument without a description leaves the slot empty.
    Load(2, 30);
    EXPECT_EQ(mController->GetSlot(2).mInstrumentId, 0u);
}

TEST_F(Slots, AnActionsFilesItemListReadsTheValueNamesOfADiscreteParameter)
{
    // The file's first lock, then one per value name of "FirstPlayableNote" (C0 to C3).
    EXPECT_EQ(mController->GetSlot(0).mActionSet.mPresetLocks.size(), 5u);
}

TEST_F(Slots, SlotActiveFlagsAreTheConsecutiveParametersOfSlotZero)
{
    const ParamId first = Id("SlotActive1");
    {
        ScopedMessageThreadAccess access;
        mController->GetSlotLoader().SetSlotActive(2, true);
    }
    const float untouched = Get(first);
    EXPECT_FLOAT_EQ(Get(first + 1), 1.0f);
    EXPECT_FLOAT_EQ(Get(first), untouched);
    {
        ScopedMessageThreadAccess access;
        mController->GetSlotLoader().SetSlotActive(2, false);
    }
    EXPECT_FLOAT_EQ(Get(first + 1), 0.0f);
}

TEST_F(Slots, BanksAreExchangedWithTheirParametersAndReservedIds)
{
    // Slot 1 loaded into the loading bank while the live one stays empty.
    mController->mLoadBank = 1;
    Load(1, 22);
    mController->mLoadBank = 0;
    EXPECT_EQ(mController->GetSlot(1, 0).mInstrumentId, 0u);
    EXPECT_EQ(mController->GetSlot(1, 1).mInstrumentId, 22u);
    // Without the swap flag only the hand-over completes (the slot-active flag follows the live bank).
    {
        ScopedMessageThreadAccess access;
        mController->ExchangeBanks(1, false);
    }
    EXPECT_EQ(mController->GetSlot(1, 0).mInstrumentId, 0u);
    EXPECT_FLOAT_EQ(Get(Id("SlotActive1")), 0.0f);
    {
        ScopedMessageThreadAccess access;
        mController->ExchangeBanks(1, true);
    }
    EXPECT_EQ(mController->GetSlot(1, 0).mInstrumentId, 22u);
    EXPECT_EQ(mController->GetSlot(1, 1).mInstrumentId, 0u);
    EXPECT_FLOAT_EQ(Get(Id("SlotActive1")), 1.0f);
    // The reserved rows follow the parameters they name, also when no audio-side switch is pending.
    EXPECT_EQ(mController->GetSharedControllerId(ReservedParams::kAllSoundsOff, 0, 1),
              std::optional<ParamId>(Id("VST3_CtrlAllSoundsOff", 1, 22)));
    const ParamId pitch = Id("ArpSeq_Pitch1", 1, 22);
    EXPECT_TRUE(Set(pitch, 0.3f));
    EXPECT_FLOAT_EQ(Get(pitch), 0.3f);

    // Slot 0: the loading bank's host-visible parameters become the live ones.
    const ParamId cutoff = Id("Filter Cutoff");
    {
        ScopedMessageThreadAccess access;
        mController->EnsureSlotParameters(0, 1, 5);
        BaseParameter* loading = mController->FindParam(cutoff, mController->GetBankSlotData(0, 1));
        ASSERT_NE(loading, nullptr);
        loading->SetValue(ParamValue(0.123f), OriginCode(ChangeOrigin::kSilent), NotifyMode::Never);
        mController->ExchangeBanks(0, true);
    }
    EXPECT_FLOAT_EQ(Get(cutoff), 0.123f);
    EXPECT_EQ(mController->GetSlot(0, 0).mInstrumentId, 5u);
    EXPECT_TRUE(mController->GetReservedParamId(ReservedParams::kSlotActive1, 0).has_value());
}

TEST_F(Slots, AQueuedMultiPresetPreparesItsPartInTheLoadingBankAndExchangesIt)
{
    JuceQuenmarLib::PresetData preset = MultiWithSequencerPart("Two Parts");
    preset.mParams["_Slot1_ArpSeq_Pitch1"] = 0.7f;
    Quenmar::Testing::TempFolder folder;
    const std::string path = folder.String() + "/Two Parts";
    ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(path, preset));

    JuceQuenmarLib::PresetManager* manager = mController->GetPresetManager();
    ASSERT_NE(manager, nullptr);
    LoadQueued(path);

    EXPECT_EQ(mController->GetPresetLoader().GetLastResult(), JuceQuenmarLib::ePresetLoaded);
    EXPECT_EQ(mController->GetSlot(1, 0).mInstrumentId, 22u) << "the part's instrument is live";
    EXPECT_EQ(mController->GetSlot(1, 1).mInstrumentId, 0u)
        << "the former empty part waits in the loading bank";
    EXPECT_FLOAT_EQ(Get(Id("ArpSeq_Pitch1", 1, 22)), 0.7f);
    EXPECT_FLOAT_EQ(Get(Id("SlotActive1")), 1.0f);
    EXPECT_EQ(manager->GetCurrentPreset().mId.mName, "Two Parts");
    EXPECT_EQ(manager->GetCurrentPreset().GetInstrumentOfChild(1), 22) << "the new preset keeps its part";
}

TEST_F(Slots, APartKeepsItsPreferencesWhenAPresetBringsItsInstrument)
{
    // The part's preference is set while its instrument is live, then the part is emptied.
    Load(1, 22);
    const ParamId swing = Id("ArpSeq_Swing", 1, 22);
    ASSERT_TRUE(Set(swing, 0.8f));
    Load(1, 0);

    // A queued multi preset brings the instrument back through the loading bank.
    Quenmar::Testing::TempFolder folder;
    const std::string path = folder.String() + "/Swung";
    JuceQuenmarLib::PresetData preset = MultiWithSequencerPart("Swung");
    ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(path, preset));
    LoadQueued(path);
    ASSERT_EQ(mController->GetSlot(1, 0).mInstrumentId, 22u);
    EXPECT_FLOAT_EQ(Get(swing), 0.8f);

    // The part's next save keeps the musician's value, not the instrument's default.
    Load(1, 0);
    Load(1, 22);
    EXPECT_FLOAT_EQ(Get(swing), 0.8f);
}

TEST_F(Slots, ValuesOutsidePresetsAreCarriedIntoTheLoadingBank)
{
    const auto channel = mController->GetReservedInternalParamId(ReservedParams::kMidiChannel, 0);
    ASSERT_TRUE(channel.has_value());
    Set(*channel, 0.3f, OriginCode(ChangeOrigin::kProgram));
    ScopedMessageThreadAccess access;
    mController->EnsureSlotParameters(0, 1, 5);
    const SlotData loading = mController->GetBankSlotData(0, 1);
    mController->GetSlotLoader().CarryOverParameters(0);
    EXPECT_FLOAT_EQ(mController->FindParam(*channel, loading)->GetValue().GetFloat(), 0.3f);
    // Another instrument in the loading bank takes nothing.
    mController->mLoadBank = 1;
    mController->GetSlotLoader().LoadInstrumentInSlot(1, 22);
    mController->GetSlotLoader().CarryOverParameters(1);
    mController->mLoadBank = 0;
}

TEST_F(Slots, PresetLoadsGiveLockedParametersTheirKeptValuesBack)
{
    const ParamId lock = Id("Bass On/Off");
    const ParamId amount = Id("Filter Env Amount");
    const ParamId cutoff = Id("Filter Cutoff");
    JuceQuenmarLib::PresetData preset;
    preset.mId.mName = "Bright";
    preset.mId.mInstrumentId = 5;
    preset.mParams["Filter Env Amount"] = 0.8f;
    preset.mParams["Filter Cutoff"] = 0.8f;
    const auto load = [&]
    {
        ScopedMessageThreadAccess access;
        JuceQuenmarLib::PresetData record = preset;
        ASSERT_TRUE(mController->GetPresetManager()->LoadPresetData(record, {}));
    };
    const struct
    {
        float mLock;
        float mAmountAfter;
    } cases[] = {{1.0f, 0.3f}, {0.5f, 0.8f}, {0.0f, 0.8f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLock);
        Set(lock, c.mLock);
        Set(amount, 0.3f);
        Set(cutoff, 0.3f);
        // The lock is saved in presets: this one keeps it as it is.
        preset.mParams["Bass On/Off"] = c.mLock;
        load();
        EXPECT_FLOAT_EQ(Get(amount), c.mAmountAfter);
        EXPECT_FLOAT_EQ(Get(cutoff), 0.8f) << "not locked";
    }

    // A restored session keeps the values it was saved with, locked or not.
    Set(lock, 1.0f);
    Set(amount, 0.3f);
    preset.mParams["Bass On/Off"] = 1.0f;
    preset.mParams["Filter Env Amount"] = 0.6f;
    {
        ScopedMessageThreadAccess access;
        JuceQuenmarLib::PresetData record = preset;
        ASSERT_TRUE(mController->setStateFromPresetData(record, false));
    }
    EXPECT_FLOAT_EQ(Get(amount), 0.6f);
}

TEST_F(Slots, PolyLimiterFollowsTheModeOfEveryAppliedPreset)
{
    const ParamId glide = Id("Glide");
    EXPECT_FLOAT_EQ(Get(glide), 0.75f) << "single mode at initialize";
    const struct
    {
        int32_t mMode;
        float mGlide;
    } cases[] = {{1, 0.25f}, {0, 0.75f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mMode);
        JuceQuenmarLib::PresetData preset;
        preset.mId.mName = "Mode";
        preset.mId.mInstrumentId = 5;
        preset.mId.mMode = c.mMode;
        preset.mParams["Glide"] = 0.5f;
        ScopedMessageThreadAccess access;
        ASSERT_TRUE(mController->GetPresetManager()->LoadPresetData(preset, {}));
        EXPECT_FLOAT_EQ(mController->GetParamFloatValue(glide), c.mGlide);
    }
}

/// Counts what the preset views and the parameter actions hear of the current preset.
class CurrentPresetCounter : public JuceQuenmarLib::IPresetManager::IListener
{
public:
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override { ++mCurrent; }
    void PartPresetChanged(const JuceQuenmarLib::PresetDataId&, unsigned, int) override { ++mParts; }
    // Told on JUCE's message thread, read by the test's.
    std::atomic<int> mCurrent{0};
    std::atomic<int> mParts{0};
};

TEST_F(Slots, EveryPresetListenerHearsEachLoadOnceAndAnEditAsAPartChange)
{
    JuceQuenmarLib::PresetManager& presets = *mController->GetPresetManager();
    CurrentPresetCounter counter;
    presets.AddListener(&counter);
    JuceQuenmarLib::PresetData preset;
    preset.mId.mName = "Heard";
    preset.mId.mInstrumentId = 5;
    preset.mParams["Filter Cutoff"] = 0.6f;
    {
        ScopedMessageThreadAccess access;
        ASSERT_TRUE(presets.LoadPresetData(preset, {}));
    }
    // A host thread's notices reach the views on JUCE's message thread.
    PluginMessageThread::WaitForPostedWork();
    EXPECT_EQ(counter.mCurrent, 1) << "the load";
    EXPECT_FALSE(presets.IsCurrentPresetEdited());

    // The first edit marks the preset edited; the preset itself stays current.
    counter.mParts = 0;
    Set(Id("Filter Cutoff"), 0.2f);
    PluginMessageThread::WaitForPostedWork();
    EXPECT_TRUE(presets.IsCurrentPresetEdited());
    EXPECT_GE(counter.mParts, 1);
    EXPECT_EQ(counter.mCurrent, 1) << "an edit is no new preset";
    presets.RemoveListener(&counter);
}

/// What the preset views see when they hear of a new preset: whether the load
/// still shows, and whether the audio side of slot 0 is held.
class LoadWitness : public JuceQuenmarLib::IPresetManager::IListener
{
public:
    LoadWitness(const JuceQuenmarLib::PresetManager& presets, const FakeEngineHost& engine)
        : mPresets(presets), mEngine(engine)
    {
    }
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override
    {
        mLoading.push_back(mPresets.IsPresetLoading());
        mLocked.push_back(mEngine.mLocks[0].load() != 0);
    }
    const JuceQuenmarLib::PresetManager& mPresets;
    const FakeEngineHost& mEngine;
    std::vector<bool> mLoading;
    std::vector<bool> mLocked;
};

TEST_F(Slots, EveryPresetLoadResetsTheParameterThatResetsOnLoadButARestoredStateKeepsIt)
{
    const ParamId page = Id("Edit Page");
    JuceQuenmarLib::PresetManager& presets = *mController->GetPresetManager();
    auto& history = mController->GetUndoHistory();
    Quenmar::Testing::TempFolder folder;
    LoadWitness witness(presets, *mController->mEngine);
    presets.AddListener(&witness);
    for (const int async : {0, 1})
    {
        SCOPED_TRACE(async);
        mNow += kSecond;
        Set(page, 0.9f);
        JuceQuenmarLib::PresetData preset;
        preset.mId.mName = "Paged " + std::to_string(async);
        preset.mId.mPack = "Factory";
        preset.mId.mInstrumentId = 5;
        preset.mParams["Edit Page"] = 0.6f;
        const float cutoff = 0.4f + 0.1f * static_cast<float>(async);
        preset.mParams["Filter Cutoff"] = cutoff;
        const std::string path = folder.String() + "/" + preset.mId.mName;
        ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(path, preset));
        const int steps = history.GetNumTransactions();
        mNow += kSecond;
        // The browser asks on the message thread.
        JuceQuenmarLib::PresetLoadRequest request;
        request.mPath = path;
        request.mAsync = async;
        std::atomic<bool> requested{false};
        ASSERT_TRUE(juce::MessageManager::callAsync([&] { requested = presets.LoadPresetAsync(request); }));
        PluginMessageThread::WaitForPostedWork();
        ASSERT_TRUE(requested);
        for (int round = 0; round < 2000 && mController->GetPresetLoader().IsLoading(); ++round)
        {
            PluginMessageThread::WaitForPostedWork();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        PluginMessageThread::WaitForPostedWork();

        ASSERT_EQ(presets.GetCurrentPreset().mId.mName, preset.mId.mName);
        EXPECT_FLOAT_EQ(Get(Id("Filter Cutoff")), cutoff) << "the preset is in";
        EXPECT_FLOAT_EQ(Get(page), 0.25f) << "the reset value, not the preset's";
        EXPECT_FALSE(presets.IsPresetModified()) << "the reset is part of the load, no edit";
        EXPECT_FALSE(presets.IsPresetLoading());
        EXPECT_EQ(history.GetNumTransactions(), steps + 1) << "one undo step, the reset with the load";
    }
    // The views heard of each preset while it still showed as loading, with the audio side free.
    EXPECT_EQ(witness.mLoading, (std::vector<bool>{true, true}));
    EXPECT_EQ(witness.mLocked, (std::vector<bool>{false, false}));

    // A restored session keeps the value it was saved with.
    mNow += kSecond;
    Set(page, 0.9f);
    JuceQuenmarLib::PresetData state;
    state.mId.mName = "Session";
    state.mId.mInstrumentId = 5;
    state.mParams["Edit Page"] = 0.6f;
    {
        ScopedMessageThreadAccess access;
        ASSERT_TRUE(mController->setStateFromPresetData(state, false));
    }
    PluginMessageThread::WaitForPostedWork();
    EXPECT_FLOAT_EQ(Get(page), 0.6f);
    presets.RemoveListener(&witness);
}

TEST_F(Slots, ANewInstrumentEmptiesTheRemoteConsolesNamesOfItsSlotOnly)
{
    // A runtime folder of the test's own: no other console holds the name there.
    const ScopedRuntimeFolder runtime;
    ASSERT_TRUE(runtime.IsSet());
    mController->OnStandaloneHostNotification(2, nullptr, 0);
    const std::shared_ptr<RemoteController> remote = mController->GetStandaloneLink().GetRemoteConsole();
    ASSERT_NE(remote, nullptr);
    CommandConsole* console = remote->GetConsole();
    ASSERT_NE(console, nullptr);
    // The parameter names the console completes for a slot, gathered at first use.
    const auto names = [console](const std::string& command)
    {
        ScopedMessageThreadAccess access;
        return console->ExecuteCommandLine(command + " --complete 1");
    };
    const std::string mainNames = names("set");
    ASSERT_NE(mainNames, "");
    EXPECT_EQ(names("set1"), "") << "no instrument in Part 1 yet";
    EXPECT_EQ(names("set2"), "");

    Load(1, 22);
    const std::string partNames = names("set1");
    EXPECT_NE(("\n" + partNames + "\n").find("\nArpSeq_Randomize\n"), std::string::npos) << partNames;
    EXPECT_EQ(names("set"), mainNames);
    EXPECT_EQ(names("set2"), "");
    Load(1, 22);
    EXPECT_EQ(names("set1"), partNames) << "the same instrument again";
    Load(1, 0);
    EXPECT_EQ(names("set1"), "");
    remote->ClearParameterNames(RemoteController::kSlotCount); // past the slots: nothing
    EXPECT_EQ(names("set"), mainNames);
    remote->Shutdown();
}

TEST_F(Slots, InstrumentsNameAndGroupTheirOwnUndoSteps)
{
    auto& history = mController->GetUndoHistory();
    // The sequencer: a regenerate command names the step values that follow it.
    Load(1, 22);
    mNow += kSecond;
    Set(Id("ArpSeq_Randomize", 1, 22), 1.0f);
    mNow += 10'000'000;
    Set(Id("ArpSeq_Pitch1", 1, 22), 0.9f, OriginCode(ChangeOrigin::kEngine));
    Set(Id("ArpSeq_Pitch2", 1, 22), 0.8f, OriginCode(ChangeOrigin::kEngine));
    ASSERT_EQ(history.GetNumTransactions(), 1);
    EXPECT_EQ(history.GetTransactionName(1), "Sequencer Regen");
    EXPECT_EQ(history.GetTransaction(0)->changes.size(), 3u);
    // A step value that the engine sends by itself is not recorded.
    mNow += kSecond;
    Set(Id("ArpSeq_Pitch1", 1, 22), 0.2f, OriginCode(ChangeOrigin::kEngine));
    EXPECT_EQ(history.GetNumTransactions(), 1);
    mNow += kSecond;
    Set(Id("ArpSeq_GeneratePitch", 1, 22), 0.7f);
    EXPECT_EQ(history.GetTransactionName(2), "Pitch Random Generation");

    // The voice converter: analysing a voice opens a transaction undone from
    // first to last; its path change closes it.
    Load(1, 26);
    mNow += kSecond;
    Set(Id("Voice1_Lumicor_Voice_Analyse", 1, 26), 1.0f);
    mNow += kSecond;
    Set(Id("Voice1_Gain", 1, 26), 0.1f);
    mNow += 50'000'000;
    Set(Id("Voice1_WavetableVoicePath", 1, 26), 0.6f);
    mNow += kSecond;
    Set(Id("Voice1_Gain", 1, 26), 0.9f);
    const int count = history.GetNumTransactions();
    ASSERT_GE(count, 2);
    EXPECT_EQ(history.GetTransactionName(count - 1), "Track 1 Convert To Synthesis");
    EXPECT_FALSE(history.GetTransaction(count - 2)->reverseUndoOrder);
    EXPECT_EQ(history.GetTransaction(count - 2)->changes.size(), 3u);
    EXPECT_EQ(history.GetTransactionName(count).rfind("Voice1_Gain", 0), 0u)
        << history.GetTransactionName(count);
}

TEST_F(Slots, UndoAndRedoMarkThePresetEditedOnlyWhereTheEditDoes)
{
    JuceQuenmarLib::PresetManager& manager = *mController->GetPresetManager();
    auto& history = mController->GetUndoHistory();
    const struct
    {
        const char* name;
        bool marks;
    } cases[] = {{"Filter Cutoff", true}, {"Wheel Trim", false}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        const ParamId id = Id(each.name);
        auto markAfter = [&](const std::function<void()>& step)
        {
            ScopedMessageThreadAccess access;
            manager.ClearPresetModified();
            step();
            return manager.IsPresetModified();
        };
        const int steps = history.GetNumTransactions();
        mNow += kSecond;
        EXPECT_EQ(markAfter([&] { mController->SetParamValue(kEditor, id, ParamValue(0.9f)); }), each.marks);
        ASSERT_EQ(history.GetNumTransactions(), steps + 1) << "the edit is an undo step";
        mNow += kSecond;
        EXPECT_EQ(markAfter([&] { history.Undo(); }), each.marks);
        EXPECT_NE(Get(id), 0.9f);
        mNow += kSecond;
        EXPECT_EQ(markAfter([&] { history.Redo(); }), each.marks);
        EXPECT_FLOAT_EQ(Get(id), 0.9f);
    }
}

TEST_F(Slots, KeyColoursFollowTheKeyboardParameters)
{
    auto colours = [&](const std::string& name, float value)
    {
        mController->mColours.clear();
        Set(Id(name), value, OriginCode(ChangeOrigin::kSilent));
        ScopedMessageThreadAccess access;
        mController->UpdateKeyboardColours(static_cast<int32_t>(Id(name)));
        return mController->mColours;
    };
    Set(Id("Split Mode"), 1.0f, OriginCode(ChangeOrigin::kSilent));
    auto all = colours("Split Point", 1.0f);
    ASSERT_EQ(all.size(), 128u);
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](auto c) { return c.first < 128 && c.second == 1; }));
    all = colours("Split Point", 0.5f);
    EXPECT_EQ(all[63], std::make_pair(63, 1));
    EXPECT_EQ(all[64], std::make_pair(64, 6));
    all = colours("FirstPlayableNote", 0.6f); // the third of four entries: two keys below it
    EXPECT_EQ(all, (std::vector<std::pair<int, int>>{{0, 17}, {1, 17}}));
    all = colours("NoteColor2", 1.0f);
    EXPECT_EQ(all, (std::vector<std::pair<int, int>>{{1, 1}}));
    all = colours("MIDI Mode", 0.5f); // mode 2
    ASSERT_EQ(all.size(), 128u + 13u);
    EXPECT_EQ(all[128 + 0], std::make_pair(36, 10));
    EXPECT_EQ(all.back(), std::make_pair(48, 10));
    Set(Id("Bass On/Off"), 1.0f, OriginCode(ChangeOrigin::kSilent));
    all = colours("Grey Keys", 1.0f);
    EXPECT_EQ(std::count(all.begin(), all.end(), std::make_pair(59, 1)), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), std::make_pair(60, 6)), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), std::make_pair(127, 17)), 1);
}

/// An NKS host that records the key colours it is sent.
class KeyColourHost : public nks::INKSHostInterface
{
public:
    Steinberg::int32 PLUGIN_API OnPluginRequest(Steinberg::int32 code, Steinberg::int64 size, void* data,
                                                float) override
    {
        if (code == static_cast<Steinberg::int32>(NKSHostNotifier::kPluginPrefix |
                                                  NKSHostNotifier::kSetKeyColor) &&
            size == 2)
        {
            const auto* bytes = static_cast<const uint8_t*>(data);
            mColours.emplace_back(bytes[0], bytes[1]);
        }
        return 1;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<std::pair<int, int>> mColours;
};

TEST_F(Slots, KeyColoursReachTheNksHost)
{
    KeyColourHost host;
    mController->GetNksHostNotifier().SetVst3Host(&host);
    mController->mSendColoursToHost = true;
    Set(Id("Split Mode"), 1.0f, OriginCode(ChangeOrigin::kSilent));
    Set(Id("Split Point"), 0.5f, OriginCode(ChangeOrigin::kSilent));
    {
        ScopedMessageThreadAccess access;
        mController->UpdateKeyboardColours(static_cast<int32_t>(Id("Split Point")));
    }
    ASSERT_EQ(host.mColours.size(), 128u);
    EXPECT_EQ(host.mColours, mController->mColours) << "every computed colour is sent, in order";
    EXPECT_EQ(host.mColours[63], std::make_pair(63, 1));
    EXPECT_EQ(host.mColours[64], std::make_pair(64, 6));

    host.mColours.clear();
    mController->BaseController::SendKeyColour(128, 1);
    mController->BaseController::SendKeyColour(-1, 1);
    EXPECT_TRUE(host.mColours.empty()) << "keys off the keyboard are not sent";
    mController->BaseController::SendKeyColour(5, 300);
    EXPECT_EQ(host.mColours, (std::vector<std::pair<int, int>>{{5, 127}}))
        << "a colour is kept in one MIDI byte";
    mController->GetNksHostNotifier().SetVst3Host(nullptr);
}

TEST_F(Slots, KnobsMonoRoutingAndTheAccessibilityFile)
{
    EXPECT_TRUE(mController->GetSmallKeyboardKnobAssignments().empty());
    mController->mKnobs = {{16, static_cast<int32_t>(Id("Mono"))},
                           {74, static_cast<int32_t>(Id("Filter Cutoff"))}};
    const auto knobs = mController->GetSmallKeyboardKnobAssignments();
    ASSERT_EQ(knobs.size(), 2u);
    EXPECT_EQ(knobs[0].mName, "Filter Cutoff");
    EXPECT_EQ(knobs[1].mName, "Mono");

    {
        ScopedMessageThreadAccess access;
        EXPECT_TRUE(mController->GetFrontEndServices().SetMonoIO(true, false));
    }
    EXPECT_FLOAT_EQ(Get(Id("Mono")), 0.0f);
    EXPECT_FLOAT_EQ(Get(Id("MonoInput")), 1.0f);
    EXPECT_FLOAT_EQ(Get(Id("MonoOutput")), 0.0f);

    Quenmar::Testing::TempFolder folder;
    const std::string path = folder.MakeFolder("Quenmar") + "/AccessibilityState.txt";
    mController->SetAccessibilityStatePath(path);
    EXPECT_EQ(mController->GetFrontEndServices().ReadAccessibilityState(), std::make_pair(false, false));
    const std::vector<std::pair<std::string, bool>> cases = {{"1\n", true},   {"1", true},  {"1 ", false},
                                                             {"true", false}, {"0", false}, {"", false}};
    for (const auto& [text, on] : cases)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(mController->GetFrontEndServices().ReadAccessibilityState(), std::make_pair(on, true))
            << text;
    }
    mController->GetFrontEndServices().WriteAccessibilityState(true);
    EXPECT_TRUE(Quenmar::GetAccessibilityState());
    std::ifstream written(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "1");
    mController->GetFrontEndServices().WriteAccessibilityState(false);
    EXPECT_FALSE(Quenmar::GetAccessibilityState());
}

TEST_F(Slots, SwitchingTheAccessibilityOptionSavesItAndTurnsAnnouncementsOnAndOff)
{
    Quenmar::Testing::TempFolder folder;
    const std::string path = folder.MakeFolder("Quenmar") + "/AccessibilityState.txt";
    mController->SetAccessibilityStatePath(path);
    const auto option = mController->GetReservedInternalParamId(ReservedParams::kEnableAccessibility, 0);
    ASSERT_TRUE(option.has_value());
    std::vector<std::string> spoken;
    static std::vector<std::string>* sSpoken = nullptr;
    sSpoken = &spoken;
    for (const auto& [value, text] : {std::pair{1.0f, "1"}, std::pair{0.0f, "0"}, std::pair{1.0f, "1"}})
    {
        ASSERT_TRUE(Set(*option, value));
        std::ifstream written(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), text);
        EXPECT_EQ(Quenmar::GetAccessibilityState(), value > 0.5f);
        // What the front end speaks follows the option the user switched.
        Quenmar::SetAnnouncementHandler([](const std::string& line) { sSpoken->push_back(line); });
        Quenmar::AnnounceForAccessibility(text);
    }
    EXPECT_EQ(spoken, (std::vector<std::string>{"1", "1"}));
    Quenmar::SetAnnouncementHandler(nullptr);
    ASSERT_TRUE(Set(*option, 0.0f));
}

TEST_F(Slots, BanksAreExchangedWhileTheAudioThreadPlays)
{
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 256, 48000.0};
    ASSERT_EQ(mController->setupProcessing(setup), Steinberg::kResultOk);
    mController->setActive(true);
    mController->setProcessing(true);
    std::atomic<bool> stop{false};
    std::thread audio(
        [&]
        {
            std::vector<float> left(256), right(256);
            float* channels[2] = {left.data(), right.data()};
            Steinberg::Vst::AudioBusBuffers output{};
            output.numChannels = 2;
            output.channelBuffers32 = channels;
            Steinberg::Vst::ProcessData data{};
            data.processMode = Steinberg::Vst::kRealtime;
            data.symbolicSampleSize = Steinberg::Vst::kSample32;
            data.numSamples = 256;
            data.numOutputs = 1;
            data.outputs = &output;
            while (!stop.load())
                mController->process(data);
        });
    const ParamId cutoff = Id("Filter Cutoff");
    for (int round = 0; round < 50; ++round)
    {
        ScopedMessageThreadAccess access;
        mController->mLoadBank = 1;
        mController->GetSlotLoader().LoadInstrumentInSlot(1, round % 2 == 0 ? 22 : 26);
        mController->mLoadBank = 0;
        mController->EnsureSlotParameters(0, 1, 5);
        mController->GetProcessing().LockSlotProcessing(true, 1);
        mController->ExchangeBanks(1, true);
        mController->GetProcessing().LockSlotProcessing(false, 1);
        mController->GetProcessing().LockSlotProcessing(true, 0);
        mController->GetSlotLoader().CarryOverParameters(0);
        mController->ExchangeBanks(0, true);
        mController->GetProcessing().LockSlotProcessing(false, 0);
        mController->SetParamValue(kEditor, cutoff, ParamValue(round / 50.0f));
    }
    stop = true;
    audio.join();
    mController->setProcessing(false);
    mController->setActive(false);
    EXPECT_EQ(mController->GetSlot(1).mInstrumentId, 26u);
}

/// A product that plays the store's demo songs: the test's instrument with the stream asked for.
class StreamingController : public FixtureController
{
public:
    bool UsesUrlAudioStreamer() const override { return true; }
};

class DemoSongStream : public OwnInstrumentFixture<StreamingController, Resources>
{
protected:
    static constexpr int kFrames = 256;

    /// One block through process(); the largest magnitude of its left channel.
    float Block()
    {
        std::fill(mLeft.begin(), mLeft.end(), 0.0f);
        std::fill(mRight.begin(), mRight.end(), 0.0f);
        float* channels[2] = {mLeft.data(), mRight.data()};
        Steinberg::Vst::AudioBusBuffers output{};
        output.numChannels = 2;
        output.channelBuffers32 = channels;
        Steinberg::Vst::ProcessData data{};
        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        data.numSamples = kFrames;
        data.numOutputs = 1;
        data.outputs = &output;
        EXPECT_EQ(mController->process(data), Steinberg::kResultOk);
        float loudest = 0.0f;
        for (float sample : mLeft)
            loudest = std::max(loudest, std::abs(sample));
        return loudest;
    }
    bool TidyUpTimerRuns() const
    {
        return mController->GetMessageListener()->isTimerRunning(
            BaseControllerMessageListener::kUrlStreamTimer);
    }

    std::vector<float> mLeft = std::vector<float>(kFrames);
    std::vector<float> mRight = std::vector<float>(kFrames);
};

TEST_F(DemoSongStream, ThePlaySwitchMixesTheStoresSongIntoTheOutputUntilItFadesAndIsTidiedUp)
{
    static Quenmar::Testing::TempFolder songs;
    const std::string song = MakeMp3Tone(songs.String() + "/tone", 441.0, 48000.0, 2.0);
    ASSERT_FALSE(song.empty()) << "lame could not encode the test tone";
    const std::string url = "file://" + songs.Write("demo.mp3", song);
    ASSERT_NE(mController->GetAudioStreamer(), nullptr);
    // A silent engine: what the output holds is the stream.
    mController->mEngine->mRecord = false;
    mController->mEngine->mOutputValue = 0.0f;
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kFrames,
                                       48000.0};
    ASSERT_EQ(mController->setupProcessing(setup), Steinberg::kResultOk);
    mController->setActive(true);
    mController->setProcessing(true);

    // The store hands the pack's address over through the preset manager.
    {
        ScopedMessageThreadAccess access;
        mController->GetPresetManager()->SetAudioStreamerUrl(url);
    }
    EXPECT_EQ(mController->GetAudioStreamer()->GetAddress(), url);
    EXPECT_EQ(Block(), 0.0f) << "nothing plays before the switch";

    const ParamId play = Id("UrlAudioStreamerPlay");
    ASSERT_TRUE(Set(play, 1.0f));
    EXPECT_TRUE(TidyUpTimerRuns());
    float loudest = 0.0f;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (loudest < 0.4f && std::chrono::steady_clock::now() < deadline)
    {
        loudest = std::max(loudest, Block());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(loudest, 0.4f) << "the song's 0.5 sine reaches the output at full gain";

    // A stop fades out over 24 blocks of 48 kHz; then the output is the engine's alone.
    ASSERT_TRUE(Set(play, 0.0f));
    for (int block = 0; block < 24; ++block)
        Block();
    EXPECT_EQ(Block(), 0.0f);
    const auto tidied = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (TidyUpTimerRuns() && std::chrono::steady_clock::now() < tidied)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(TidyUpTimerRuns()) << "the tidy-up stops once the faded source is freed";
    EXPECT_FALSE(mController->GetAudioStreamer()->IsPlaying());
    mController->setProcessing(false);
    mController->setActive(false);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
