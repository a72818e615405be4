// The console served by running plug-in instances: one socket per name
// across instances, replacement, and instances that come and go while
// clients talk to them.
#include "tests/VST3/ControllerFixture.h"

#include "KnownFolders.h"
#include "resources/Resources.h"
#include "tests/VST3/BrowserPopulation.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/Slot.h"

#include "ipc/IPCClient.h"
#include "ipc/MessageFormat.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "wrapperlib/tests/RemoteConsole/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace Quenmar::WrapperLib
{
namespace
{
using namespace Testing;

constexpr int kRecreateConsole = 2;
constexpr const char* kServerName = "Tarvex3.control";

/// Instances of the plug-in in this process, with the runtime folder (where
/// the console's socket lives) a fresh folder of the test's own.
class ConsoleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRuntime.IsSet());
        mHost = new NamedHost(u"Standalone Quenmar");
    }
    void TearDown() override
    {
        if (mHost != nullptr)
            mHost->release();
    }

    TestController* MakeInstance()
    {
        TestController* controller = TestController::Make();
        EXPECT_EQ(controller->initialize(mHost), Steinberg::kResultOk);
        PluginMessageThread::WaitForPostedWork();
        return controller;
    }
    static void Destroy(TestController* controller)
    {
        controller->terminate();
        controller->release();
    }
    static void AskForConsole(TestController& controller)
    {
        controller.OnStandaloneHostNotification(kRecreateConsole, nullptr, 0);
    }

    std::string SocketPath() const { return IPC::SocketPath(kServerName); }

    /// The reply of whichever console answers the name; empty when none does.
    std::string Ask(const std::string& line)
    {
        // A bound, not a speed: a sanitizer build on a loaded machine may take seconds to answer.
        constexpr uint32_t kReplyTimeoutMs = 20000;
        IPC::IPCClient client("test", kServerName, {}, kReplyTimeoutMs);
        std::string reply;
        if (!(client.Request(line) == IPC::IPCErrorCode::kSuccess) ||
            !(client.GetReply(reply) == IPC::IPCErrorCode::kSuccess))
            return std::string();
        return reply;
    }

    ScopedRuntimeFolder mRuntime;
    NamedHost* mHost = nullptr;
};

TEST_F(ConsoleInstanceTest, OneInstanceAnswersCommandsOverItsSocket)
{
    TestController* instance = MakeInstance();
    EXPECT_EQ(Ask("help"), "") << "no console before the application asks";
    AskForConsole(*instance);
    ASSERT_NE(instance->GetStandaloneLink().GetRemoteConsole(), nullptr);
    EXPECT_TRUE(instance->GetStandaloneLink().GetRemoteConsole()->IsServing());
    EXPECT_EQ(std::filesystem::status(SocketPath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(Ask("help").rfind("Available commands:", 0), 0u);
    EXPECT_EQ(Ask("get NoSuchParameter"), "Error: invalid parameter name: NoSuchParameter");
    EXPECT_FALSE(Ask("set --complete 1").empty()) << "the instrument's parameter names";
    EXPECT_EQ(Ask("is_loading_preset"), "false");
    EXPECT_EQ(Ask("show_macro Filter_Cutoff"), "Filter_Cutoff (0.750000n) -> empty");
    // The macros the mapping manager lists, for the listing without a name and for completion.
    const std::string macros = Ask("show_macro \"\" 0");
    EXPECT_NE(("\n" + macros + "\n").find("\n__Macro1 (0.000000n)\n"), std::string::npos) << macros;
    EXPECT_NE(("\n" + macros + "\n").find("\n__Macro4 (0.000000n)\n"), std::string::npos) << macros;
    EXPECT_EQ(Ask("show_macro __Macro --complete 1").rfind("__Macro1\n__Macro2\n__Macro3\n__Macro4", 0), 0u);
    // A part's name is looked up in the instrument that part holds: Part 1 holds none.
    EXPECT_EQ(Ask("show_macro _Slot1___Macro1"), "_Slot1___Macro1 [param not found]");
    EXPECT_EQ(Ask("set Filter_Cutoff 0.5n"), "\"Filter_Cutoff\" -> 0.500000n");
    EXPECT_EQ(Ask("get Filter_Cutoff").rfind("Filter_Cutoff: ", 0), 0u);
    EXPECT_FLOAT_EQ(instance->GetParamFloatValue(*GetParamIdFromName(5, "Filter_Cutoff")), 0.5f);
    // A variable-size data parameter takes a text longer than its default, as typed; a fixed-size
    // one refuses it.
    EXPECT_EQ(Ask("set __Macro1_Name \"Wide Stereo Field\""), "\"__Macro1_Name\" -> \"Wide Stereo Field\"");
    EXPECT_EQ(Ask("get __Macro1_Name"), "__Macro1_Name: Wide Stereo Field");
    EXPECT_EQ(Ask("set Highlight_Osc1 123456789"),
              "Error: data is too big for this parameter. Expected Data Size: 8");
    EXPECT_EQ(Ask("saveto /etc/x.cvn").rfind("Error: '/etc/x.cvn' is outside", 0), 0u);
    Destroy(instance);
    EXPECT_FALSE(std::filesystem::exists(SocketPath())) << "the socket goes with the instance";
    EXPECT_EQ(Ask("help"), "");
}

TEST_F(ConsoleInstanceTest, ASecondInstanceRefusesTheNameUntilTheFirstIsGone)
{
    TestController* first = MakeInstance();
    TestController* second = MakeInstance();
    AskForConsole(*first);
    AskForConsole(*second);
    ASSERT_NE(second->GetStandaloneLink().GetRemoteConsole(), nullptr);
    EXPECT_TRUE(first->GetStandaloneLink().GetRemoteConsole()->IsServing());
    EXPECT_FALSE(second->GetStandaloneLink().GetRemoteConsole()->IsServing())
        << "never two servers on one name";
    EXPECT_EQ(Ask("help").rfind("Available commands:", 0), 0u) << "the first instance answers";

    Destroy(first);
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
    EXPECT_EQ(Ask("help"), "") << "the second instance did not take over by itself";
    AskForConsole(*second);
    EXPECT_TRUE(second->GetStandaloneLink().GetRemoteConsole()->IsServing());
    EXPECT_EQ(Ask("help").rfind("Available commands:", 0), 0u);
    Destroy(second);
}

TEST_F(ConsoleInstanceTest, ReplacingTheConsoleFreesTheNameFirst)
{
    TestController* instance = MakeInstance();
    AskForConsole(*instance);
    // Another thread of the instance may still hold the old console.
    const std::shared_ptr<RemoteController> held = instance->GetStandaloneLink().GetRemoteConsole();
    AskForConsole(*instance);
    const std::shared_ptr<RemoteController> fresh = instance->GetStandaloneLink().GetRemoteConsole();
    ASSERT_NE(fresh, held);
    EXPECT_FALSE(held->IsServing()) << "the old console stopped although it is still held";
    EXPECT_TRUE(fresh->IsServing()) << "the new console got the name";
    EXPECT_EQ(Ask("help").rfind("Available commands:", 0), 0u);
    Destroy(instance);
    EXPECT_FALSE(held->IsServing());
}

TEST_F(ConsoleInstanceTest, InstancesComeAndGoWhileAClientKeepsAsking)
{
    constexpr int kCycles = 6;
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::thread client(
        [&]
        {
            while (!stop)
            {
                if (Ask("is_loading_preset") == "false")
                    ++answered;
            }
        });
    for (int cycle = 0; cycle < kCycles; ++cycle)
    {
        TestController* a = MakeInstance();
        TestController* b = MakeInstance();
        AskForConsole(*a);
        AskForConsole(*b);
        AskForConsole(*a);
        const int before = answered;
        for (int wait = 0; wait < 200 && answered == before; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GT(answered, before) << "cycle " << cycle << ": a console answered";
        Destroy(cycle % 2 == 0 ? a : b);
        Destroy(cycle % 2 == 0 ? b : a);
        EXPECT_FALSE(std::filesystem::exists(SocketPath())) << "cycle " << cycle;
    }
    stop = true;
    client.join();
}

/// Destroys an instance when a case ends, also on a failed assertion.
struct InstanceGuard
{
    TestController* mInstance;
    ~InstanceGuard()
    {
        mInstance->terminate();
        mInstance->release();
    }
};

/// Records the edits an instance reports to its host.
class EditRecorder : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue value) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEdits.emplace_back(id, value);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<std::pair<Steinberg::Vst::ParamID, double>> Edits()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mEdits;
    }

private:
    std::mutex mMutex;
    std::vector<std::pair<Steinberg::Vst::ParamID, double>> mEdits;
};

TEST_F(ConsoleInstanceTest, AConsoleEditReachesTheHostLikeTheSystemsOwnWrite)
{
    EditRecorder recorder;
    TestController* instance = MakeInstance();
    InstanceGuard guard{instance};
    instance->setComponentHandler(&recorder);
    AskForConsole(*instance);
    const ParamId cutoff = *GetParamIdFromName(5, "Filter_Cutoff");
    EXPECT_EQ(Ask("set Filter_Cutoff 0.25n"), "\"Filter_Cutoff\" -> 0.250000n");
    PluginMessageThread::WaitForPostedWork();
    const auto edits = recorder.Edits();
    ASSERT_EQ(edits.size(), 1u) << "the host (and through it the engine) hears of the new value";
    EXPECT_EQ(edits[0].first, cutoff);
    EXPECT_FLOAT_EQ(static_cast<float>(edits[0].second), 0.25f);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        out.push_back(line);
    return out;
}

TEST_F(ConsoleInstanceTest, PresetListsFollowTheBrowsersDatabase)
{
    TestController* instance = MakeInstance();
    InstanceGuard guard{instance};
    WaitForBrowserPopulation(*instance);
    AskForConsole(*instance);
    auto& browser = instance->GetPresetManager()->RequirePresetBrowserController();
    // The test's thread opened the database: the console, on the plug-in's
    // message thread, must get a connection of its own to see these presets.
    // Two factory presets and two user presets of the instrument, filed in the database.
    const std::filesystem::path root =
        std::filesystem::path(browser.GetModel().GetPresetsFolder().string()) / "Tarvex3";
    // Banks of this run's own (a program run again in the same user folders finds the last run's).
    const std::string run = std::to_string(::getpid());
    const std::string factoryBank = "Console Factory " + run;
    const std::string userBank = "Console Bank " + run;
    const struct
    {
        const char* mFolder;
        std::string mBank;
        const char* mName;
    } files[] = {{"Factory", factoryBank, "Deep Bass"},
                 {"Factory", factoryBank, "Bright Lead"},
                 {"User", userBank, "Warm Pad"},
                 {"User", userBank, "Soft Keys"}};
    for (const auto& file : files)
    {
        const std::filesystem::path bank = root / file.mFolder / file.mBank;
        std::filesystem::create_directories(bank);
        JuceQuenmarLib::PresetData preset;
        preset.mId = JuceQuenmarLib::PresetDataId(file.mBank, file.mName, "Bass", "Me");
        preset.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
        preset.mId.mIsFactory = std::string(file.mFolder) == "Factory";
        preset.mParams["Filter_Cutoff"] = 0.5f;
        ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile((bank / file.mName).string(), preset));
    }
    {
        ScopedMessageThreadAccess access;
        JuceQuenmarLib::PresetPathsAndStamps stamps;
        browser.FillPathsAndStamps(stamps, JuceQuenmarLib::PresetBrowserController::kAllInstruments);
        browser.processPresetsFiles(root.generic_string(), true, stamps, "", false);
    }
    const std::string instrument = JuceQuenmarLib::GetInstrumentName(5, true);
    const auto row = [&](const char* name, const std::string& bank)
    { return "\"" + std::string(name) + "\" \"" + bank + "\" \"" + instrument + "\""; };

    // Sorted by name within the bank, a line each.
    EXPECT_EQ(Ask("list_presets factory \"" + factoryBank + "\""),
              row("Bright Lead", factoryBank) + "\n" + row("Deep Bass", factoryBank));
    EXPECT_EQ(Ask("list_presets user \"" + userBank + "\" Tarvex"),
              row("Soft Keys", userBank) + "\n" + row("Warm Pad", userBank));
    EXPECT_EQ(Ask("list_presets user \"" + factoryBank + "\""), "");
    EXPECT_EQ(Ask("list_presets all \"\" NoSuchInstrument"), "Could not find instrument NoSuchInstrument");
    const std::vector<std::string> factory = Lines(Ask("list factory_only"));
    const std::vector<std::string> every = Lines(Ask("list"));
    const auto has = [](const std::vector<std::string>& lines, const std::string& line)
    { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has(factory, row("Deep Bass", factoryBank)));
    EXPECT_FALSE(has(factory, row("Warm Pad", userBank))) << "factory_only leaves user presets out";
    EXPECT_TRUE(has(every, row("Deep Bass", factoryBank)));
    EXPECT_TRUE(has(every, row("Warm Pad", userBank)));
    EXPECT_EQ(Lines(Ask("list_presets all")), every);

    // A bank exported into the data folder and read back as user presets; an unknown bank refused.
    // What the browser hides stays out of the export, as it does from the lists.
    {
        ScopedMessageThreadAccess access;
        browser.GetModel().GetDatabase().Execute(
            {"UPDATE Preset_Id SET hide_in_browser=1 WHERE name=? AND pack IN (SELECT key_id FROM Packs "
             "WHERE name=?)",
             {std::string("Bright Lead"), factoryBank}});
    }
    EXPECT_EQ(Ask("list_presets factory \"" + factoryBank + "\""), row("Deep Bass", factoryBank));
    std::string appData;
    ASSERT_TRUE(Platform::GetKnownFolder(Platform::KnownFolder::AppData, appData));
    const std::filesystem::path data = std::filesystem::path(appData) / Resources::kMakerFolder;
    const std::filesystem::path archive = data / "console-export.cvnx";
    std::filesystem::remove(archive);
    EXPECT_EQ(Ask("export \"" + factoryBank + "\" " + archive.string()), "Export ok !");
    ASSERT_TRUE(std::filesystem::exists(archive));
    EXPECT_GT(std::filesystem::file_size(archive), 0u);
    EXPECT_EQ(Ask("export NoSuchBank " + (data / "none.cvnx").string())
                  .rfind("Error : Something went wrong during the export of bank NoSuchBank : ", 0),
              0u);
    EXPECT_FALSE(std::filesystem::exists(data / "none.cvnx"));
    const std::size_t userBefore = Lines(Ask("list_presets user")).size();
    EXPECT_EQ(Ask("import " + archive.string()), "");
    EXPECT_EQ(Lines(Ask("list_presets user")).size(), userBefore + 1) << "the one shown preset exported";
    EXPECT_EQ(Ask("import " + (data / "missing.cvnx").string()),
              "Error: An error occured while importing " + (data / "missing.cvnx").string());
    // This instrument reads no hardware bank dumps: a dump, whatever the case of its extension, gives
    // nothing.
    const std::filesystem::path dump = data / "bank.SYX";
    std::ofstream(dump, std::ios::binary) << std::string("\xF0\x00\xF7", 3);
    EXPECT_EQ(Ask("import " + dump.string()), "Error: The Sysex file could not be converted.");
    EXPECT_EQ(Lines(Ask("list_presets user")).size(), userBefore + 1) << "nothing imported";
    // A playlist archive goes to the playlists' own import, whose worker reports
    // the end: the reply comes then (a broken archive: a failure).
    const std::filesystem::path playlist = data / "broken.qplst";
    std::ofstream(playlist, std::ios::binary) << "not an archive";
    EXPECT_EQ(Ask("import " + playlist.string()), "Error: Couldn't import playlist");
}

TEST_F(ConsoleInstanceTest, APartLoadFillsThatPartAndKeepsTheMainSound)
{
    TestController* instance = MakeInstance();
    InstanceGuard guard{instance};
    WaitForBrowserPopulation(*instance);
    AskForConsole(*instance);
    auto& browser = instance->GetPresetManager()->RequirePresetBrowserController();
    const std::filesystem::path root =
        std::filesystem::path(browser.GetModel().GetPresetsFolder().string()) / "Tarvex3";
    const std::string bank = "Console Parts " + std::to_string(::getpid());
    const std::filesystem::path folder = root / "User" / bank;
    std::filesystem::create_directories(folder);
    JuceQuenmarLib::PresetData preset;
    preset.mId = JuceQuenmarLib::PresetDataId(bank, "Part Pad", "Pad", "Me");
    preset.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
    preset.mParams["Filter_Cutoff"] = 0.125f;
    ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile((folder / "Part Pad").string(), preset));
    {
        ScopedMessageThreadAccess access;
        JuceQuenmarLib::PresetPathsAndStamps stamps;
        browser.FillPathsAndStamps(stamps, JuceQuenmarLib::PresetBrowserController::kAllInstruments);
        browser.processPresetsFiles(root.generic_string(), true, stamps, "", false);
    }
    const auto settle = [&]
    {
        for (int round = 0;
             round < 2000 && (instance->GetPresetLoader().IsLoading() || Ask("is_loading_preset") == "true");
             ++round)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        PluginMessageThread::WaitForPostedWork();
    };
    const ParamId cutoff = *GetParamIdFromName(5, "Filter_Cutoff");
    const float mainCutoff = instance->GetParamFloatValue(cutoff);
    ASSERT_NE(mainCutoff, 0.125f);

    EXPECT_EQ(Ask("load1 \"Part Pad\" \"" + bank + "\""), "");
    settle();
    EXPECT_FLOAT_EQ(instance->GetParamFloatValue(cutoff), mainCutoff) << "the main slot keeps its sound";
    EXPECT_EQ(Ask("get_preset1"), "Part Pad\n" + bank);
    EXPECT_EQ(Ask("get_preset2"), "") << "the other part stays empty";
    // An empty name empties the part again, and still leaves the main slot alone.
    EXPECT_EQ(Ask("load1 \"\""), "");
    settle();
    EXPECT_NE(Ask("get_preset1"), "Part Pad\n" + bank);
    EXPECT_FLOAT_EQ(instance->GetParamFloatValue(cutoff), mainCutoff);
}

TEST_F(ConsoleInstanceTest, APresetLoadStillQueuedCountsAsLoading)
{
    TestController* instance = MakeInstance();
    InstanceGuard guard{instance};
    WaitForBrowserPopulation(*instance);
    AskForConsole(*instance);
    const std::shared_ptr<RemoteController> remote = instance->GetStandaloneLink().GetRemoteConsole();
    ASSERT_NE(remote, nullptr);
    ASSERT_NE(remote->GetConsole(), nullptr);
    std::string appData;
    ASSERT_TRUE(Platform::GetKnownFolder(Platform::KnownFolder::AppData, appData));
    const std::filesystem::path path =
        std::filesystem::path(appData) / Resources::kMakerFolder / "Console Queued";
    std::filesystem::create_directories(path.parent_path());
    JuceQuenmarLib::PresetData preset;
    preset.mId = JuceQuenmarLib::PresetDataId("Mine", "Console Queued", "Bass", "Me");
    preset.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
    preset.mParams["Filter_Cutoff"] = 0.25f;
    ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(path.string(), preset));

    EXPECT_EQ(Ask("is_loading_preset"), "false");
    {
        // Queued and polled in one go on the message thread: the load cannot have started yet.
        ScopedMessageThreadAccess access;
        JuceQuenmarLib::PresetLoadRequest request;
        request.mPath = path.string();
        request.mAsync = 1;
        ASSERT_TRUE(instance->GetPresetManager()->LoadPresetAsync(request));
        EXPECT_EQ(remote->GetConsole()->ExecuteCommandLine("is_loading_preset"), "true");
    }
    constexpr int kMaxRounds = 2000;
    for (int round = 0; round < kMaxRounds && instance->GetPresetLoader().IsLoading(); ++round)
    {
        PluginMessageThread::WaitForPostedWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    PluginMessageThread::WaitForPostedWork();
    EXPECT_EQ(Ask("is_loading_preset"), "false");
    EXPECT_FLOAT_EQ(instance->GetParamFloatValue(*GetParamIdFromName(5, "Filter_Cutoff")), 0.25f)
        << "the queued load did arrive";
}

// A slot still switching to the newly loaded sound (requested, or accepted
// by the audio side and fading over) is still loading; a finished switch is not.
TEST_F(ConsoleInstanceTest, ASlotStillChangingOverCountsAsLoading)
{
    TestController* instance = MakeInstance();
    InstanceGuard guard{instance};
    AskForConsole(*instance);
    ASSERT_EQ(Ask("is_loading_preset"), "false");
    struct Case
    {
        uint32_t mSlot;
        int32_t mSwapState;
        const char* mReply;
    };
    for (const Case& c : {Case{1, 1, "true"}, Case{2, 2, "true"}, Case{0, 2, "true"}, Case{1, 3, "false"}})
    {
        std::atomic<int32_t>& swap = instance->GetSlot(c.mSlot).mSwapState;
        const int32_t before = swap.exchange(c.mSwapState);
        EXPECT_EQ(Ask("is_loading_preset"), c.mReply)
            << "slot " << c.mSlot << ", swap state " << c.mSwapState;
        swap.store(before);
    }
}

TEST_F(ConsoleInstanceTest, TransitionsAndPerformanceCommandsReachTheInstance)
{
    TestController* instance = MakeInstance();
    InstanceGuard guard{instance};
    AskForConsole(*instance);
    IEngineHost* host = instance->GetEngineHost();
    ASSERT_NE(host, nullptr);
    const EngineCache* cache = instance->GetSlot(0).mActionSet.mEngineCache.get();
    const int expectedKind =
        cache != nullptr && cache->GetTransitionKind() != 0 ? cache->GetTransitionKind() : 3;
    const bool expectedWait = cache != nullptr && cache->GetWaitForAsyncLoad();
    EXPECT_EQ(Ask("smooth_preset_transition on"), "Successfully enabled smooth preset transition");
    EXPECT_EQ(host->GetTransitionKind(), expectedKind);
    EXPECT_EQ(host->GetWaitForAsyncLoad(), expectedWait);
    EXPECT_EQ(Ask("smooth_preset_transition off"), "Successfully disabled smooth preset transition");
    EXPECT_EQ(host->GetTransitionKind(), 0);
    EXPECT_FALSE(host->GetWaitForAsyncLoad());
    EXPECT_EQ(Ask("smooth_preset_transition ON"), "Error: invalid parameter, please use 'on' or 'off'");
    EXPECT_EQ(host->GetTransitionKind(), 0);

    // The front end's start-up figures reached the instance's manager.
    JuceQuenmarLib::Performance::DataPointUnit unit{};
    float boot = 0.0f;
    for (int wait = 0; wait < 5000 &&
                       !instance->GetPerformanceManager().GetNamedDataPoint("Boot first message", unit, boot);
         ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(boot, 0.0f) << "Boot first message";
    EXPECT_EQ(unit, (JuceQuenmarLib::Performance::DataPointUnit{'s', '\0'}));
    float creation = 0.0f;
    EXPECT_TRUE(instance->GetPerformanceManager().GetNamedDataPoint("Audio Engine Creation", unit, creation));
    EXPECT_EQ(unit, (JuceQuenmarLib::Performance::DataPointUnit{'m', 's'}));

    instance->GetPerformanceManager().SetNamedDataPoint("Console Probe", "ms", 2.5f);
    EXPECT_EQ(Ask("perf get_named_dp_value \"Console Probe\""), "2.500000");
    EXPECT_EQ(Ask("perf stop"), "Stopped recording performance statistics.")
        << "no recording: still answered";
    EXPECT_EQ(Ask("perf start"), "Started recording performance statistics.");
    EXPECT_EQ(Ask("perf stop"), "Stopped recording performance statistics.");

    std::string root;
    ASSERT_TRUE(Platform::GetKnownFolder(Platform::KnownFolder::AppData, root));
    const std::filesystem::path data = std::filesystem::path(root) / Resources::kMakerFolder;
    const auto read = [](const std::filesystem::path& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::filesystem::remove(data / "only_named_dps");
    EXPECT_EQ(Ask("perf dump only_named_dps"), "Dumped performance statistics to file 'only_named_dps'.");
    const std::string named = read(data / "only_named_dps");
    EXPECT_NE(named.find("              \"name\": \"Console Probe\",\n"
                         "              \"unit\": \"ms\",\n"
                         "              \"values\":[2.5]\n"),
              std::string::npos)
        << named;
    // The recording started without a name takes the console's default one.
    EXPECT_NE(named.find("          \"name\": \"FromQrc\",\n"), std::string::npos) << named;
    EXPECT_EQ(named.find("RenderFrame"), std::string::npos) << "only the named data points";
    std::filesystem::remove(data / "perflog.json");
    EXPECT_EQ(Ask("perf dump"), "Dumped performance statistics to file 'perflog.json'.");
    const std::string whole = read(data / "perflog.json");
    EXPECT_NE(whole.find("\"name\": \"RenderFrame::SwapBuffers\""), std::string::npos) << whole;
    EXPECT_NE(whole.find("Console Probe"), std::string::npos) << whole;
    EXPECT_NE(whole.find("          \"name\": \"Unnamed\",\n"), std::string::npos)
        << "the first dump cleared the recording's name: " << whole;
    EXPECT_EQ(Ask("perf dump /etc/perflog.json"),
              "Error: '/etc/perflog.json' is outside the user's data folders.");
    EXPECT_EQ(Ask("perf clean_named_dps"), "");
    EXPECT_EQ(Ask("perf get_named_dp_value \"Console Probe\""), "null");
}

} // namespace
} // namespace Quenmar::WrapperLib
