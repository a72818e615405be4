// getState and setState of an initialised instance: round trips, failures
// that leave the instance as it was, the reserved keys and the MIDI
// configuration, the saved controller name, the debug dumps.

#include "tests/VST3State/StateTestSupport.h"

#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "Midi/MidiControllerNames.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/IPlaylistController.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/VST3/StateKeys.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::PresetData;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

constexpr int kEditor = OriginCode(ChangeOrigin::kFirstRegistered);

std::string SaveState(StateController& controller)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream());
    EXPECT_EQ(controller.getState(stream), kResultOk);
    return BytesOf(*stream);
}

PresetData ReadBack(StateController& controller, const std::string& bytes)
{
    PresetData record;
    auto stream = StreamOf(bytes);
    EXPECT_EQ(controller.readState(stream, record), kResultOk);
    return record;
}

class RecordingPlaylists : public JuceQuenmarLib::IPlaylistController
{
public:
    std::string GetCurrentPlaylistName() const override { return mCurrent; }
    std::string GetCurrentEntryId() const override { return mEntry; }
    bool HasPlaylistNamed(const std::string& name) const override { return name == "Live Set"; }
    void SetCurrentPlaylist(const std::string& name) override { mCalls.push_back("playlist " + name); }
    bool SelectEntryById(const std::string& id) override
    {
        mCalls.push_back("entry " + id);
        return id == "known";
    }
    void SelectEntry(int playlist, int entry, bool notify) override
    {
        mCalls.push_back("entry at " + std::to_string(playlist) + " " + std::to_string(entry) + " " +
                         std::to_string(notify));
    }
    bool SelectSongPreset(int song, int preset, bool selectOnly) override
    {
        mCalls.push_back("first " + std::to_string(song) + " " + std::to_string(preset) + " " +
                         std::to_string(selectOnly));
        return true;
    }

    std::string mCurrent;
    std::string mEntry;
    std::vector<std::string> mCalls;
};

TEST(StateRestore, AStateGivenBackRestoresValuesIdentityAndModifiedMark)
{
    std::string bytes;
    ParamId cutoff = kInvalidParamId;
    {
        LiveInstance source;
        ASSERT_TRUE(source.initialised);
        cutoff = source.Id("Filter_Cutoff");
        {
            ScopedMessageThreadAccess access;
            ASSERT_TRUE(source.controller->SetParamValue(kEditor, cutoff, ParamValue(0.25f)));
        }
        EXPECT_TRUE(source.controller->GetPresetManager()->IsPresetModified());
        bytes = SaveState(*source.controller);
        const PresetData saved = ReadBack(*source.controller, bytes);
        EXPECT_EQ(saved.mId.mName, "STATE");
        EXPECT_EQ(saved.mId.mPack, "STATE");
        EXPECT_EQ(saved.mData.at(StateKeys::kModified), "1");
        EXPECT_FLOAT_EQ(saved.mParams.at("Filter_Cutoff"), 0.25f);
        // Only what the state keeps: nothing the description leaves out of it.
        EXPECT_EQ(saved.mParams.count("CPU"), 0u);
    }
    LiveInstance target;
    ASSERT_TRUE(target.initialised);
    target.controller->mEngine->mPushed.clear();
    target.handler->mCalls.clear();
    auto stream = StreamOf(bytes);
    ASSERT_EQ(target.controller->setState(stream), kResultOk);
    EXPECT_TRUE(target.controller->HasReceivedState());
    EXPECT_FLOAT_EQ(target.Value("Filter_Cutoff"), 0.25f);
    EXPECT_TRUE(target.controller->GetPresetManager()->IsPresetModified());
    EXPECT_EQ(target.controller->GetPresetManager()->GetCurrentPreset().mId.mName, "STATE");
    // The engine hears the value the state changed, and only that one of the sound's parameters
    // (the restored preset is also shown on the hardware display, an internal parameter).
    const ParamId display = target.Id("Hardware Display");
    std::vector<std::pair<ParamId, float>> pushed;
    for (const auto& push : target.controller->mEngine->mPushed)
        if (push.first != display)
            pushed.push_back(push);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].first, cutoff);
    EXPECT_FLOAT_EQ(pushed[0].second, 0.25f);
    // The host reads the values again; a state is no edit.
    EXPECT_EQ(target.handler->Edits(), std::vector<std::string>());
    EXPECT_NE(std::find(target.handler->mCalls.begin(), target.handler->mCalls.end(),
                        "restart " + std::to_string(Steinberg::Vst::kParamValuesChanged)),
              target.handler->mCalls.end());
    // The same state again changes nothing more.
    target.controller->mEngine->mPushed.clear();
    stream = StreamOf(bytes);
    ASSERT_EQ(target.controller->setState(stream), kResultOk);
    EXPECT_TRUE(target.controller->mEngine->mPushed.empty());
}

// The browser is off when its database cannot be opened: a project's sound is
// still saved and comes back, and the browser's views the state names are dropped.
TEST(StateRestore, WithoutThePresetBrowserTheSoundIsStillSavedAndRestored)
{
    std::string bytes;
    {
        LiveInstance source;
        ASSERT_TRUE(source.initialised);
        source.controller->GetPresetManager()->SetPresetBrowserController(nullptr);
        source.Edit(source.Id("Filter_Cutoff"), 0.25f);
        bytes = SaveState(*source.controller);
    }
    LiveInstance target;
    ASSERT_TRUE(target.initialised);
    auto* manager = target.controller->GetPresetManager();
    manager->SetPresetBrowserController(nullptr);
    {
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\nstate error\n");
        auto stream = StreamOf(bytes);
        ASSERT_EQ(target.controller->setState(stream), kResultOk);
        EXPECT_TRUE(log.HasMessage(JuceQuenmarLib::IPresetManager::kNoBrowserControllerText));
    }
    EXPECT_FLOAT_EQ(target.Value("Filter_Cutoff"), 0.25f);
    EXPECT_EQ(manager->GetCurrentPreset().mId.mName, "STATE");

    PresetData record;
    record.mId.mName = "Liked One";
    record.mId.mPack = "Bank";
    record.mParams["Filter_Cutoff"] = 0.6f;
    record.mData = {{StateKeys::kLiked, "1"},
                    {StateKeys::kStageView, "1"},
                    {StateKeys::kPlaylist, "Live Set"},
                    {StateKeys::kPlaylistEntry, "known"}};
    {
        ScopedMessageThreadAccess access;
        ASSERT_TRUE(target.controller->setStateFromPresetData(record, true));
    }
    EXPECT_TRUE(record.mData.empty());
    EXPECT_FLOAT_EQ(target.Value("Filter_Cutoff"), 0.6f);
    EXPECT_EQ(manager->GetCurrentPreset().mId.mName, "Liked One");
}

TEST(StateRestore, FailuresLeaveTheInstanceAsItWas)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    const ParamId cutoff = instance.Id("Filter_Cutoff");
    instance.Edit(cutoff, 0.75f);
    const std::string good = ArchiveOf("Other", 0.1f);

    struct Case
    {
        const char* label;
        std::string bytes;
        bool null;
        Steinberg::tresult result;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"null", "", true, kResultOk, "Empty state"},
        {"empty", "", false, kResultOk, "setState error2"},
        {"damaged archive", good.substr(0, good.size() - 40), false, kResultFalse, "setState error1"},
        {"no archive", "just some bytes", false, kResultFalse, "setState error1"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.label);
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\nstate notice\n");
        auto stream = StreamOf(each.bytes);
        EXPECT_EQ(instance.controller->setState(each.null ? nullptr : stream.get()), each.result);
        EXPECT_TRUE(log.HasMessage(each.message));
        EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.75f);
        EXPECT_FALSE(instance.controller->HasReceivedState());
    }
}

TEST(StateRestore, ReservedKeysRestoreTheBrowserViewsAndAreConsumed)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    auto* manager = instance.controller->GetPresetManager();
    auto& browser = manager->RequirePresetBrowserController();
    RecordingPlaylists playlists;
    browser.SetPlaylistController(&playlists);

    struct Case
    {
        const char* label;
        std::map<std::string, std::string> keys;
        std::vector<std::string> calls;
        std::vector<std::string> left; // reserved keys still in the record afterwards
        int mode;
        bool stage;
        bool restored;
    };
    const std::vector<Case> cases = {
        {"none", {}, {}, {}, 0, false, false},
        {"liked", {{StateKeys::kLiked, "1"}}, {}, {}, 1, false, true},
        {"stage view", {{StateKeys::kStageView, "1"}}, {}, {}, 0, true, true},
        {"stage view hidden", {{StateKeys::kStageView, "yes"}}, {}, {}, 0, false, true},
        {"known playlist and entry",
         {{StateKeys::kPlaylist, "Live Set"}, {StateKeys::kPlaylistEntry, "known"}},
         {"playlist Live Set", "entry known"},
         {},
         0,
         false,
         true},
        {"known playlist, unknown entry",
         {{StateKeys::kPlaylist, "Live Set"}, {StateKeys::kPlaylistEntry, "gone"}},
         {"playlist Live Set", "entry gone", "first 0 0 1"},
         {},
         0,
         false,
         true},
        {"unknown playlist",
         {{StateKeys::kPlaylist, "Nope"}, {StateKeys::kPlaylistEntry, "known"}},
         {},
         {},
         0,
         false,
         true},
        {"entry without playlist",
         {{StateKeys::kPlaylistEntry, "known"}},
         {},
         {StateKeys::kPlaylistEntry},
         0,
         false,
         false},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.label);
        browser.SetBrowserMode(0, false);
        browser.ShowStageView(false);
        playlists.mCalls.clear();
        PresetData record;
        record.mId.mName = "P";
        record.mId.mPack = "B";
        record.mData = each.keys;
        {
            // As the host's setState does: the state is applied under the message thread's access.
            ScopedMessageThreadAccess access;
            ASSERT_TRUE(instance.controller->setStateFromPresetData(record, true));
        }
        EXPECT_EQ(playlists.mCalls, each.calls);
        EXPECT_EQ(browser.GetBrowserMode(), each.mode);
        EXPECT_EQ(browser.IsStageViewShown(), each.stage);
        EXPECT_EQ(browser.GetRestoredView(), each.restored);
        std::vector<std::string> left;
        for (const auto& [key, value] : record.mData)
            left.push_back(key);
        EXPECT_EQ(left, each.left);
    }

    // getState writes what the browser shows.
    browser.SetBrowserMode(1, false);
    manager->GetCurrentPreset().mId.mIsFavorite = true;
    browser.ShowStageView(true);
    playlists.mCurrent = "Live Set";
    playlists.mEntry = "known";
    const PresetData saved = ReadBack(*instance.controller, SaveState(*instance.controller));
    EXPECT_EQ(saved.mData.at(StateKeys::kLiked), "1");
    EXPECT_EQ(saved.mData.at(StateKeys::kStageView), "1");
    EXPECT_EQ(saved.mData.at(StateKeys::kPlaylist), "Live Set");
    EXPECT_EQ(saved.mData.at(StateKeys::kPlaylistEntry), "known");
    browser.SetPlaylistController(nullptr);
}

// A keyboard with screens of its own shows the restored preset's filters again when the
// preset comes back modified.
TEST(StateRestore, TheModifiedMarkIsTakenOnlyWhenAskedAndInitialised)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    auto* manager = instance.controller->GetPresetManager();
    OutputHWManager* hardware = instance.controller->GetOutputHWManager();
    ASSERT_NE(hardware, nullptr);
    int filterRefreshes = 0;
    boost::signals2::scoped_connection refreshes;
    {
        ScopedMessageThreadAccess access;
        // The shipped keyboard's screens, without a port to open.
        ControllerDefinition keyboard;
        keyboard.mName = JuceQuenmarLib::MidiControllerNames::kThirdGenKeyboard;
        keyboard.mOpenOutput = false;
        instance.controller->GetOutputMidiManager()->SetCurrentController(keyboard, {}, "", "");
        // What the front end does once a controller is selected.
        ASSERT_TRUE(hardware->BuildSysexBrowser(keyboard.mName, false));
        ASSERT_NE(hardware->GetControllerBrowser(), nullptr);
        refreshes = hardware->GetControllerBrowser()->mRefreshFilters.connect([&] { ++filterRefreshes; });
    }
    for (const bool take : {false, true})
    {
        SCOPED_TRACE(take ? "taken" : "not taken");
        filterRefreshes = 0;
        PresetData record;
        record.mId.mName = "P";
        record.mId.mPack = "B";
        record.mData[StateKeys::kModified] = "1";
        ScopedMessageThreadAccess access;
        ASSERT_TRUE(instance.controller->setStateFromPresetData(record, take));
        EXPECT_EQ(manager->IsPresetModified(), take);
        EXPECT_EQ(record.mData.count(StateKeys::kModified), take ? 0u : 1u);
        EXPECT_EQ(filterRefreshes, take ? 1 : 0);
    }
}

TEST(StateRestore, TheMidiConfigurationTravelsWithTheState)
{
    for (const bool standalone : {false, true})
    {
        for (const bool modified : {false, true})
        {
            SCOPED_TRACE(std::string(standalone ? "standalone" : "plain host") +
                         (modified ? ", modified" : ""));
            LiveInstance instance(standalone ? u"Standalone Quenmar" : u"Test Host");
            ASSERT_TRUE(instance.initialised);
            instance.controller->mHasMidiConfig = true;
            instance.controller->mMidiConfigModified = modified;
            instance.controller->mMidiConfigText = "<midiconfig name=\"Mine\"/>";
            const std::string bytes = SaveState(*instance.controller);
            const PresetData saved = ReadBack(*instance.controller, bytes);
            const bool written = !standalone || modified;
            EXPECT_EQ(saved.mData.count(StateKeys::kMidiConfig), written ? 1u : 0u);

            auto stream = StreamOf(bytes);
            ASSERT_EQ(instance.controller->setState(stream), kResultOk);
            EXPECT_EQ(instance.controller->mImportedMidiConfig.size(), written ? 1u : 0u);
            EXPECT_EQ(instance.controller->mReselections, !written && !standalone ? 1 : 0);
            // The key stays in the state record.
            EXPECT_EQ(instance.controller->GetStateRecord().mData.count(StateKeys::kMidiConfig),
                      written ? 1u : 0u);
        }
    }
}

TEST(StateRestore, TheSavedControllerIsSelectedByItsCurrentName)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    const std::string state = [&]
    {
        PresetData record = ReadBack(*instance.controller, SaveState(*instance.controller));
        record.mData["MidiControllerName"] = "Tessark 49";
        return JuceQuenmarLib::WritePresetArchiveText(record);
    }();
    auto stream = StreamOf(state);
    ASSERT_EQ(instance.controller->setState(stream), kResultOk);
    EXPECT_EQ(instance.controller->mSelectedControllers, std::vector<std::string>{"Tessark"});
    // This machine offers no such controller: the first one offered is in use.
    EXPECT_EQ(instance.controller->GetCurrentControllerName(), "Generic MIDI Controller");
}

// A saved controller name selects the "MIDI Controller" entry it names, compared without a two-digit
// model size and whatever the case; a name no entry has leaves the selection as it is. The entry chosen
// becomes the controller in use.
TEST(StateRestore, ASavedControllerNameSelectsItsEntry)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    ScopedMessageThreadAccess access;
    const auto id = instance.controller->GetReservedInternalParamId(ReservedParams::kMidiController, 0);
    ASSERT_TRUE(id.has_value());
    const BaseParameter* parameter = instance.controller->FindParamInterface(*id);
    ASSERT_NE(parameter, nullptr);
    const auto& texts = parameter->GetValueStrings();
    const auto entry = std::find(texts.begin(), texts.end(), "Generic 9 Knobs");
    ASSERT_NE(entry, texts.end()) << "the factory controllers are offered";
    const float expected = static_cast<float>(entry - texts.begin()) / static_cast<float>(texts.size() - 1);

    struct Case
    {
        std::string mName;
        float mValue;
        std::string mInUse;
    };
    for (const Case& c :
         {Case{"Generic 9 Knobs", expected, *entry}, Case{"GENERIC 9 knobs", expected, *entry},
          Case{"Generic 49 9 Knobs", expected, *entry}, Case{"No Such Keyboard", expected, *entry}})
    {
        SCOPED_TRACE(c.mName);
        instance.controller->SelectControllerByName(c.mName);
        EXPECT_FLOAT_EQ(instance.controller->GetParamFloatValue(*id), c.mValue);
        EXPECT_EQ(instance.controller->GetCurrentControllerName(), c.mInUse);
    }
}

TEST(StateRestore, DebugDumpsAreNumberedPerStateRead)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    const std::string bytes = SaveState(*instance.controller);
    const std::string folder = UserRoot() + "/state/Quenmar/Tarvex3/tmp";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("debug_", 0) == 0)
            std::filesystem::remove(entry.path());
    {
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\nstate debug\n");
        for (int i = 0; i < 2; ++i)
        {
            auto stream = StreamOf(bytes);
            ASSERT_EQ(instance.controller->setState(stream), kResultOk);
        }
    }
    for (const char* name : {"debug_setStateControllerIBStream1.bin", "debug_setStateControllerIBStream2.bin",
                             "debug_setStateController1.bin", "debug_setStateController2.bin"})
    {
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << name;
        std::filesystem::remove(path);
    }
    // Without the debug level nothing is written.
    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\nstate info\n");
    auto stream = StreamOf(bytes);
    ASSERT_EQ(instance.controller->setState(stream), kResultOk);
    EXPECT_FALSE(std::filesystem::exists(folder + "/debug_setStateControllerIBStream3.bin"));
}

TEST(StateRestore, ComponentAndControllerStatesFromTwoThreadsAreAppliedOneAtATime)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    const ParamId cutoff = instance.Id("Filter_Cutoff");
    std::vector<std::string> states;
    for (const float value : {0.1f, 0.9f})
    {
        instance.Edit(cutoff, value);
        states.push_back(SaveState(*instance.controller));
    }
    for (int round = 0; round < 20; ++round)
    {
        std::thread component(
            [&]
            {
                auto stream = StreamOf(states[0]);
                EXPECT_EQ(instance.controller->setState(stream), kResultOk);
            });
        std::thread editor(
            [&]
            {
                auto stream = StreamOf(states[1]);
                EXPECT_EQ(instance.controller->setState(stream), kResultOk);
            });
        component.join();
        editor.join();
        const float value = instance.Value("Filter_Cutoff");
        EXPECT_TRUE(value == 0.1f || value == 0.9f) << value;
        // The record applied last is the one the instance holds.
        EXPECT_FLOAT_EQ(instance.controller->GetStateRecord().mParams.at("Filter_Cutoff"), value);
    }
}

// The audio thread keeps processing while a host thread restores states: the
// flags both read (restoring, initialised, supported rate...) are atomics, so
// the thread sanitizer run (run-tsan.sh) finds no data race here.
TEST(StateRestore, StatesAreRestoredWhileTheAudioThreadPlays)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    const ParamId cutoff = instance.Id("Filter_Cutoff");
    std::vector<std::string> states;
    for (const float value : {0.2f, 0.8f})
    {
        instance.Edit(cutoff, value);
        states.push_back(SaveState(*instance.controller));
    }
    instance.controller->mEngine->mRecord = false;
    constexpr Steinberg::int32 kFrames = 256;
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kFrames,
                                       48000.0};
    ASSERT_EQ(instance.controller->setupProcessing(setup), kResultOk);
    ASSERT_EQ(instance.controller->setActive(true), kResultOk);
    instance.controller->setProcessing(true);

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio(
        [&]
        {
            std::vector<float> left(kFrames), right(kFrames);
            float* channels[2] = {left.data(), right.data()};
            Steinberg::Vst::AudioBusBuffers output{};
            output.numChannels = 2;
            output.channelBuffers32 = channels;
            Steinberg::Vst::ProcessData data{};
            data.processMode = Steinberg::Vst::kRealtime;
            data.symbolicSampleSize = Steinberg::Vst::kSample32;
            data.numSamples = kFrames;
            data.numOutputs = 1;
            data.outputs = &output;
            while (!stop.load())
            {
                instance.controller->process(data);
                blocks.fetch_add(1);
            }
        });
    // A host thread of its own, as hosts restore projects off the audio thread.
    std::thread host(
        [&]
        {
            for (int round = 0; round < 20; ++round)
            {
                auto stream = StreamOf(states[static_cast<size_t>(round % 2)]);
                EXPECT_EQ(instance.controller->setState(stream), kResultOk);
            }
        });
    host.join();
    while (blocks.load() < 10)
        std::this_thread::yield();
    stop = true;
    audio.join();
    instance.controller->setProcessing(false);
    instance.controller->setActive(false);
    EXPECT_FALSE(instance.controller->IsSettingState());
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.8f);
}

TEST(StateRestore, AStartStateKeepsItsModifiedMarkUntilInitialised)
{
    const std::string folder = UserRoot() + "/state/Quenmar/Tarvex3/tmp";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/defaultpreset.pref";
    {
        PresetData preset;
        preset.mId.mName = "Start";
        preset.mId.mPack = "User";
        preset.mParams["Filter_Cutoff"] = 0.3f;
        preset.mData[StateKeys::kModified] = "1";
        std::ofstream(file, std::ios::binary) << JuceQuenmarLib::WritePresetArchiveText(preset);
    }
    {
        LiveInstance instance;
        ASSERT_TRUE(instance.initialised);
        EXPECT_TRUE(instance.controller->WasInitialStateApplied());
        EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.3f);
        EXPECT_FALSE(instance.controller->GetPresetManager()->IsPresetModified());
        EXPECT_EQ(instance.controller->GetPresetManager()->GetCurrentPreset().mId.mName, "Start");
    }
    std::filesystem::remove(file);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
