// A plug-in instance's life: construction, initialize, terminate, and what
// they set up (parameters, buses, reserved ids).
#include "tests/VST3/ControllerFixture.h"
#include "tests/VST3/LogLines.h"
#include "wrapperlib/tests/VST3/UserFolders.h"

#include "log/CLog.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include "Preset/PresetArchive.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using namespace Steinberg;

namespace
{
const InstrumentParamDesc& Description()
{
    return *GetInstrumentParamDesc(5);
}

std::string BusName(const Vst::BusInfo& info)
{
    std::string name;
    for (size_t i = 0; i < 128 && info.name[i] != 0; ++i)
        name.push_back(static_cast<char>(info.name[i]));
    return name;
}
} // namespace

TEST_F(InitialisedController, CreatesTheParametersOfTheDescription)
{
    const auto& vst = Description().GetVstParamDescriptors();
    const auto& internal = Description().GetInternalParamDescriptors();
    ASSERT_GT(vst.size(), 0u);
    ASSERT_EQ(mController->getParameterCount(), static_cast<int32>(vst.size()));
    for (int32 i = 0; i < mController->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info{};
        ASSERT_EQ(mController->getParameterInfo(i, info), kResultOk);
        ASSERT_EQ(info.id, static_cast<Vst::ParamID>(i));
        std::string title;
        for (size_t c = 0; c < 128 && info.title[c] != 0; ++c)
            title.push_back(static_cast<char>(info.title[c]));
        ASSERT_EQ(title, vst[static_cast<size_t>(i)].mDisplayName) << i;
    }
    Slot& slot = mController->GetSlot(0);
    ASSERT_EQ(slot.mInternalParameters.size(), internal.size());
    for (size_t i = 0; i < internal.size(); ++i)
        ASSERT_EQ(slot.mInternalParameters[i]->GetId(), 0x80000000u + static_cast<uint32_t>(i));
    EXPECT_EQ(slot.mInstrumentId, 5u);
    EXPECT_EQ(mController->GetHostName(), "Test Host");
}

TEST_F(InitialisedController, LaysOutTheBusesOfAnInstrument)
{
    Vst::BusInfo info{};
    EXPECT_EQ(mController->getBusCount(Vst::kAudio, Vst::kInput), 0);
    ASSERT_EQ(mController->getBusCount(Vst::kAudio, Vst::kOutput), 1);
    ASSERT_EQ(mController->getBusInfo(Vst::kAudio, Vst::kOutput, 0, info), kResultTrue);
    EXPECT_EQ(BusName(info), "Stereo Out");
    EXPECT_EQ(info.channelCount, 2);
    ASSERT_EQ(mController->getBusCount(Vst::kEvent, Vst::kInput), 1);
    ASSERT_EQ(mController->getBusInfo(Vst::kEvent, Vst::kInput, 0, info), kResultTrue);
    EXPECT_EQ(BusName(info), "Midi In");
    EXPECT_EQ(info.channelCount, 16);
    EXPECT_EQ(mController->getBusCount(Vst::kEvent, Vst::kOutput), 0);
}

TEST(ControllerBuses, FollowTheEngineInformation)
{
    struct Row
    {
        const char* name;
        int32_t audioInput, sidechain;
        uint8_t midiOutput;
        std::vector<std::string> inputs;
        int32 eventOutputs;
    };
    const Row rows[] = {
        {"instrument", 0, 0, 0, {}, 0},
        {"effect", 1, 0, 0, {"Stereo In"}, 0},
        {"with sidechain", 1, 1, 1, {"Stereo In", "Sidechain"}, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Released<NamedHost> host(new NamedHost(u"Test Host"));
        Released<TestController> controller(TestController::Make());
        controller->mInfo.mAudioInput = row.audioInput;
        controller->mInfo.mSidechain = row.sidechain;
        controller->mInfo.mMidiOutput = row.midiOutput;
        ASSERT_EQ(controller->initialize(host.get()), kResultOk);
        ASSERT_EQ(controller->getBusCount(Vst::kAudio, Vst::kInput), static_cast<int32>(row.inputs.size()));
        for (size_t i = 0; i < row.inputs.size(); ++i)
        {
            Vst::BusInfo info{};
            controller->getBusInfo(Vst::kAudio, Vst::kInput, static_cast<int32>(i), info);
            EXPECT_EQ(BusName(info), row.inputs[i]);
        }
        EXPECT_EQ(controller->getBusCount(Vst::kEvent, Vst::kOutput), row.eventOutputs);
        controller->terminate();
    }
}

TEST(ControllerBuses, AcceptOnlyTwoSpeakerArrangements)
{
    Released<TestController> controller(TestController::Make());
    using namespace Vst::SpeakerArr;
    struct Row
    {
        const char* name;
        std::vector<Vst::SpeakerArrangement> inputs;
        std::vector<Vst::SpeakerArrangement> outputs;
        tresult expected;
    };
    const Row rows[] = {
        {"stereo out", {}, {kStereo}, kResultTrue},
        {"two other speakers", {}, {Vst::kSpeakerLs | Vst::kSpeakerRs}, kResultTrue},
        {"stereo in and out", {kStereo}, {kStereo}, kResultTrue},
        {"only the first entry counts", {}, {kStereo, k51}, kResultTrue},
        {"mono out", {}, {kMono}, kResultFalse},
        {"5.1 out", {}, {k51}, kResultFalse},
        {"empty out", {}, {kEmpty}, kResultFalse},
        {"mono in", {kMono}, {kStereo}, kResultFalse},
        {"nothing", {}, {}, kResultTrue},
    };
    for (Row row : rows)
    {
        EXPECT_EQ(controller->setBusArrangements(row.inputs.data(), static_cast<int32>(row.inputs.size()),
                                                 row.outputs.data(), static_cast<int32>(row.outputs.size())),
                  row.expected)
            << row.name;
    }
}

TEST_F(InitialisedController, ASecondInitializeOnAPlainHostChangesNothing)
{
    Vst::Parameter* before = mController->getParameterObject(0);
    EXPECT_EQ(mController->initialize(mHost), kResultOk);
    EXPECT_EQ(mController->getParameterObject(0), before);
    EXPECT_EQ(mController->getBusCount(Vst::kAudio, Vst::kOutput), 1);
}

#if defined(TARVEX_THREAD_CHECKS) || !defined(NDEBUG)
TEST_F(InitialisedController, HostEntryPointsReportTheWrongThread)
{
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* report;
    };
    const std::vector<Case> cases = {
        {"an edit on the audio thread", [&] { mController->setParamNormalized(0, 0.5); },
         "called on the audio thread"},
        {"a value read on the audio thread", [&] { mController->getParamNormalized(0); },
         "called on the audio thread"},
        {"deactivation on the audio thread", [&] { mController->setActive(false); },
         "called on the audio thread"},
        {"a timer on the audio thread", [&] { mController->HandleTimer(-1); },
         "called off the message thread"},
    };
    for (const Case& c : cases)
    {
        LogLines log;
        {
            const ScopedThreadRole audio(ThreadRole::kAudio);
            c.call();
        }
        EXPECT_NE(log.Text().find(c.report), std::string::npos) << c.name << "\n" << log.Text();
    }
    // The same calls from a host thread (the timer holding the message thread's lock) report nothing.
    LogLines log;
    mController->getParamNormalized(0);
    {
        const ScopedMessageThreadAccess access;
        mController->HandleTimer(-1);
    }
    EXPECT_EQ(log.Text().find("assert fail"), std::string::npos) << log.Text();
}
#endif

TEST(ControllerLifecycle, ASecondInitializeUnderAWrapperHostFails)
{
    Released<NamedHost> host(new NamedHost(u"VST2 Wrapper"));
    Released<TestController> controller(TestController::Make());
    ASSERT_EQ(controller->initialize(host.get()), kResultOk);
    EXPECT_TRUE(controller->IsVst2WrapperHost());
    EXPECT_EQ(controller->initialize(host.get()), kResultFalse);
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST(ControllerLifecycle, TerminateThenInitializeAgain)
{
    Released<NamedHost> host(new NamedHost(u"Test Host"));
    Released<TestController> controller(TestController::Make());
    ASSERT_EQ(controller->initialize(host.get()), kResultOk);
    const int32 count = controller->getParameterCount();
    EXPECT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(controller->getParameterCount(), 0);
    EXPECT_EQ(controller->getBusCount(Vst::kAudio, Vst::kOutput), 0);
    EXPECT_EQ(controller->GetSlot(0).mInstrumentId, 0u);
    EXPECT_EQ(BaseController::GetJuceGuiUserCount(), 0u);

    ASSERT_EQ(controller->initialize(host.get()), kResultOk);
    EXPECT_EQ(controller->getParameterCount(), count);
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST(ControllerLifecycle, InitializeFailsWhenTheEngineHostDoes)
{
    struct Row
    {
        const char* name;
        bool noEngine;
        bool initResult;
        bool factoriesResult;
        const char* logged;
    };
    const Row rows[] = {
        {"no engine host", true, true, true, "No engine host could be made"},
        {"engine host init", false, false, true, "mPlugInsManager->Init(this) failed: "},
        {"engine factories", false, true, false, "mPlugInsManager->LoadPlugInsFactories() failed: "},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Released<NamedHost> host(new NamedHost(u"Test Host"));
        Released<TestController> controller(TestController::Make());
        LogLines log;
        controller->mNoEngine = row.noEngine;
        controller->mInitResult = row.initResult;
        controller->mFactoriesResult = row.factoriesResult;
        EXPECT_EQ(controller->initialize(host.get()), kResultFalse);
        EXPECT_TRUE(log.Contains(row.logged)) << log.Text();
        EXPECT_EQ(controller->terminate(), kResultOk);
    }
}

TEST(ControllerLifecycle, APresetDatabaseThatCannotBeOpenedCostsTheBrowserNotTheInstrument)
{
    TempFolder user;
    UseUserFolders(user);
    // A folder stands where the database file belongs: no database can be opened there.
    user.MakeFolder("data/Quenmar/Presets/db.db3");
    Released<NamedHost> host(new NamedHost(u"Test Host"));
    Released<TestController> controller(TestController::Make());
    LogLines log;
    ASSERT_EQ(controller->initialize(host.get()), kResultOk);
    EXPECT_GT(controller->getParameterCount(), 0);
    // The browser's worker meets the file once the editor or processing starts it.
    Quenmar::WrapperLib::Testing::WaitForBrowserPopulation(*controller);
    EXPECT_TRUE(log.Contains("Failed to open/create database")) << log.Text();
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST(ControllerLifecycle, TheFirstInstanceReadsLogConf)
{
    ASSERT_EQ(BaseControllerInitFirst::GetInstanceCount(), 0);
    TempFolder folder;
    const std::string conf = folder.Write("log.conf", "vst3lifecycle debug\n");
    Resources::GetInstance().AddNewResourcesPath(folder.String());
    {
        Released<TestController> first(TestController::Make());
        EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("vst3lifecycle"), LogLevel::Debug);
        folder.Write("log.conf", "vst3lifecycle error\n");
        Released<TestController> second(TestController::Make());
        EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("vst3lifecycle"), LogLevel::Debug)
            << "only the first instance reads the file";
    }
    // The last instance took the log with it; the next first instance reads the file again.
    EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("vst3lifecycle"), -1);
    {
        Released<TestController> again(TestController::Make());
        EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("vst3lifecycle"), LogLevel::Error);
    }
    std::filesystem::remove(conf);
}

TEST(ControllerLifecycle, FindsTheDescriptionFilesFromTheModuleName)
{
    EXPECT_EQ(BaseController::ModuleNameFromPath("/x/y/libTarvex3.so"), "Tarvex3.so");
    EXPECT_EQ(BaseController::ModuleNameFromPath("/x/y/Tarvex3.so"), "Tarvex3.so");
    EXPECT_EQ(BaseController::ModuleNameFromPath("/lib/x/Tarvex3.so"), "Tarvex3.so");

    Resources::GetInstance().AddNewResourcesPath(SourceResources());
    Released<TestController> controller(new TestController(1, "Tarvex3.so"));
    EXPECT_EQ(controller->GetParamXML(), SourceResources() + "/Tarvex3.xml");
    // The controllers' MIDI file beside the description: the specific one, else the common one, else none.
    std::string expected;
    for (const char* name :
         {"/controllers/controllers.prefmidi.xml", "/controllers/controllers-common.prefmidi.xml"})
    {
        if (expected.empty() && std::filesystem::is_regular_file(SourceResources() + name))
            expected = SourceResources() + name;
    }
    EXPECT_EQ(controller->GetControllersPrefMidiXML(), expected);

    LogLines log;
    Released<TestController> missing(new TestController(1, "NoSuchProduct.so"));
    EXPECT_EQ(missing->GetParamXML(), "");
    EXPECT_TRUE(log.Contains("Condition failed  => fileStatus")) << log.Text();
    EXPECT_TRUE(log.Contains("[LOG] ## filename = NoSuchProduct.xml")) << log.Text();
}

TEST(ControllerLifecycle, TheMessageThreadLivesWhileInstancesExist)
{
    ASSERT_EQ(PluginMessageThread::GetUserCount(), 0);
    {
        Released<TestController> controller(TestController::Make());
        EXPECT_EQ(PluginMessageThread::GetUserCount(), 1);
        EXPECT_TRUE(PluginMessageThread::IsOffMessageThread());
        ScopedMessageThreadAccess access;
        EXPECT_TRUE(access.TookLock());
        EXPECT_TRUE(PluginMessageThread::IsMessageThreadOrLocked());
    }
    EXPECT_EQ(PluginMessageThread::GetUserCount(), 0);
    EXPECT_FALSE(PluginMessageThread::IsOffMessageThread());
}

TEST(ControllerLifecycle, AnExceptionDuringInitializeIsReportedAsAFailure)
{
    Released<NamedHost> host(new NamedHost(u"Test Host"));
    Released<TestController> controller(TestController::Make());
    LogLines log;
    controller->mThrowInInit = true;
    EXPECT_EQ(controller->initialize(host.get()), kResultFalse);
    EXPECT_TRUE(log.Contains("assert fail  => engine host failure")) << log.Text();
    EXPECT_EQ(controller->terminate(), kResultOk);
}

TEST(ControllerLifecycle, AnExceptionOnTheMessageThreadStopsThereAndTheThreadGoesOn)
{
    /// Throws from the work of one message kind.
    class Throwing : public TestController
    {
    public:
        void HandleMessage(int32_t kind, int32_t first, int32_t second, const ParamValue& value) override
        {
            ++handled;
            if (kind == 99)
                throw std::runtime_error("message failure");
            TestController::HandleMessage(kind, first, second, value);
        }
        std::atomic<int> handled{0};
    };
    Resources::GetInstance().AddNewResourcesPath(SourceResources());
    Released<NamedHost> host(new NamedHost(u"Test Host"));
    Released<Throwing> controller(new Throwing());
    ASSERT_EQ(controller->initialize(host.get()), kResultOk);
    LogLines log;
    // Posted from this thread: both run on the message thread, the second after the first threw.
    controller->PostToMessageThread(99, 0, 0.0f);
    controller->SetParamValue(OriginCode(ChangeOrigin::kProgram), 1, ParamValue(0.1f));
    for (int i = 0; i < 500 && controller->handled.load() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(controller->handled.load(), 2);
    EXPECT_TRUE(log.Contains("Exception in the message thread's message: message failure")) << log.Text();
    EXPECT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(1)), 0.1f);
    controller->terminate();
}

TEST(ControllerLifecycle, TheGuiDescriptionNamesTheInstrumentsOfThePresetBrowser)
{
    struct Row
    {
        const char* name;
        const char* gui;
        const char* logged;
    };
    // Whatever the description says of the database, the browser keeps the presets
    // folder's and the opening preset loads.
    const Row rows[] = {
        {"listed instruments", "<rootnode><database instruments=\" Tarvex3 ,Tarvex3\"/></rootnode>", nullptr},
        {"the product's instrument", "<rootnode><database/></rootnode>", nullptr},
        {"no database element", "<rootnode/>", nullptr},
        {"no rootnode", "<other/>", "GUI XML file not found for database initialization "},
        {"not a description", "<rootnode", "GUI XML file not found for database initialization "},
    };
    TempFolder user;
    UseUserFolders(user);
    JuceQuenmarLib::PresetData opening;
    opening.mId.mName = "Opening";
    opening.mId.mPack = "User";
    opening.mParams["Filter_Cutoff"] = 0.3f;
    user.Write("state/Quenmar/Tarvex3/tmp/defaultpreset.pref",
               JuceQuenmarLib::WritePresetArchiveText(opening));
    // The GUI file is looked up in the newest resources folder first.
    TempFolder resources;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        resources.Write("Tarvex3_gui.xml", row.gui);
        Resources::GetInstance().AddNewResourcesPath(SourceResources());
        Resources::GetInstance().AddNewResourcesPath(resources.String());
        Released<NamedHost> host(new NamedHost(u"Test Host"));
        Released<TestController> controller(new TestController(1));
        ASSERT_EQ(controller->GetGUIXML(), resources.String() + "/Tarvex3_gui.xml");
        LogLines log;
        ASSERT_EQ(controller->initialize(host.get()), kResultOk) << log.Text();
        JuceQuenmarLib::PresetManager& manager = *controller->GetPresetManager();
        const JuceQuenmarLib::PresetBrowserController* browser = manager.GetPresetBrowserController();
        ASSERT_NE(browser, nullptr) << log.Text();
        EXPECT_EQ(browser->GetDatabasePath(), manager.GetPresetsFolder() + "/db.db3");
        EXPECT_TRUE(controller->WasInitialStateApplied());
        EXPECT_EQ(manager.GetCurrentPreset().mId.mName, "Opening");
        EXPECT_EQ(row.logged != nullptr && log.Contains(row.logged), row.logged != nullptr) << log.Text();
        EXPECT_EQ(controller->terminate(), kResultOk);
    }
}

TEST(ControllerLifecycle, AnUnknownInstrumentInTheGuiDescriptionFailsTheInstance)
{
    TempFolder user;
    UseUserFolders(user);
    TempFolder resources;
    resources.Write("Tarvex3_gui.xml", "<rootnode><database instruments=\"Tarvex3, Nope\"/></rootnode>");
    Resources::GetInstance().AddNewResourcesPath(SourceResources());
    Resources::GetInstance().AddNewResourcesPath(resources.String());
    Released<NamedHost> host(new NamedHost(u"Test Host"));
    Released<TestController> controller(new TestController(1));
    LogLines log;
    EXPECT_EQ(controller->initialize(host.get()), kResultFalse);
    EXPECT_TRUE(log.Contains("assert fail")) << log.Text();
    EXPECT_TRUE(log.Contains("Error: Unknown instrument name 'Nope' in gui xml. ")) << log.Text();
    EXPECT_EQ(controller->terminate(), kResultOk);
}
