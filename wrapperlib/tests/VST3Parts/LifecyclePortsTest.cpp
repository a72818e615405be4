// initialize and terminate alone, on one double of the instance and of every
// collaborator they start and stop: the order of the steps both ways, what a
// step that fails or throws leaves undone, and an instance initialized again
// after it terminated.
#include "wrapperlib/src/VST3/ControllerLifecycle.h"

#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/ProductInfo.h"
#include "wrapperlib/tests/VST3/FakeEngineHost.h"

#include "basictools/tests/TestFolders.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetManager.h"

#include "pluginterfaces/vst/ivsthostapplication.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quenmar::WrapperLib;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

namespace
{
using Steps = std::vector<std::string>;

/// The id initialize gives slot 0 (the product's instrument).
constexpr uint32_t kInstrument = ProductInfo::kInstrumentId;
/// What the double's reserved look-ups answer: one id among the host-visible
/// parameters the double makes, one beyond them.
constexpr uint32_t kHostParameterCount = 3;
constexpr ParamId kReservedId = MakeParamId(0, 1);
constexpr ParamId kReservedIdBeyond = MakeParamId(0, 40);

/// The description file initialize reads: the two parameters every main file
/// declares, and the panic button.
std::string DescriptionText()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1.2.3\">\n"
           "<processor instance=\"engine\" libname=\"synth\" libpath=\"unused\" libpath64=\"C:\\Engines\"/>\n"
           "<vst><param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/>"
           "<param name=\"Panic\"/></vst>\n<internal></internal>\n</rootnode>\n";
}

/// The host application the context offers: its name is what initialize keeps.
class HostContext : public Steinberg::Vst::IHostApplication
{
public:
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override
    {
        const char16_t text[] = u"Test Host";
        for (size_t i = 0; i < sizeof(text) / sizeof(text[0]); ++i)
            name[i] = static_cast<Steinberg::Vst::TChar>(text[i]);
        return kResultOk;
    }
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Vst::IHostApplication::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
        {
            addRef();
            *object = this;
            return kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++mReferences; }
    Steinberg::uint32 PLUGIN_API release() override { return --mReferences; }

    Steinberg::uint32 mReferences = 1;
};

/// An engine host whose deactivation and destruction go into the journal.
class JournalEngineHost : public Testing::FakeEngineHost
{
public:
    explicit JournalEngineHost(Steps& steps) : FakeEngineHost(3), mSteps(steps) {}
    ~JournalEngineHost() override { mSteps.push_back("engine host gone"); }
    void SetActive(bool active) override
    {
        mSteps.push_back(active ? "engine active" : "engine inactive");
        FakeEngineHost::SetActive(active);
    }

private:
    Steps& mSteps;
};

/// The instance and every collaborator initialize and terminate reach, in one
/// double: each step asked of any of them goes into one journal, so that a
/// test reads their order across peers. mFailAt names a step that answers
/// false, mThrowAt one that throws.
class Peers : public ILifecycleHost,
              public ILifecycleEditor,
              public ILifecycleParams,
              public ILifecycleParamCreation,
              public IInstrumentDescriptions,
              public ISlotDataSource,
              public ILifecycleServices,
              public ILifecyclePresetLoader,
              public ILifecycleSampleExport,
              public ILifecycleMidiSettings,
              public ILifecycleMappings,
              public ILifecycleProcessing,
              public ILifecycleSlots,
              public IParamListener,
              public Quenmar::JuceQuenmarLib::IPresetManager::IListener
{
public:
    bool Step(const std::string& name)
    {
        mSteps.push_back(name);
        if (name == mThrowAt)
            throw std::runtime_error(name + " went wrong");
        return name != mFailAt;
    }

    // ILifecycleHost
    bool IsInitialized() const override { return mInitialized; }
    void SetInitialized(bool initialized) override
    {
        Step(initialized ? "initialized" : "not initialized");
        mInitialized = initialized;
    }
    void SetTerminating(bool terminating) override { Step(terminating ? "terminating" : "not terminating"); }
    void JoinJuceGui() override { Step("join gui"); }
    void LeaveJuceGui() override { Step("leave gui"); }
    std::unique_ptr<BaseControllerMessageListener> MakeMessageListener() override
    {
        Step("message listener");
        return nullptr;
    }
    void ListenEditorToPresets() override
    {
        Step("editor listens");
        mPresetManager->AddListener(static_cast<Quenmar::JuceQuenmarLib::IPresetManager::IListener*>(this));
    }
    bool HasHostContext() const override { return mHasContext; }
    Steinberg::tresult InitializeBase(Steinberg::FUnknown*) override
    {
        if (!Step("base initialize"))
            return kResultFalse;
        mHasContext = true;
        return kResultOk;
    }
    void RemoveAllBuses() override { Step("remove buses"); }
    Steinberg::tresult TerminateBase() override
    {
        Step("base terminate");
        mHasContext = false;
        return kResultOk;
    }

    // ILifecycleParams
    std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t slot) const override
    {
        return index == 0 && slot == 0 ? std::optional<ParamId>(kReservedId) : std::nullopt;
    }
    std::optional<ParamId> GetReservedVstParamId(uint32_t index, uint32_t slot) const override
    {
        return index == 0 && slot == 0 ? std::optional<ParamId>(kReservedIdBeyond) : std::nullopt;
    }
    std::optional<ParamId> GetReservedInternalParamId(uint32_t, uint32_t) const override
    {
        return std::nullopt;
    }
    BaseParameter* FindParam(ParamId, const SlotData&) const override { return nullptr; }
    void SendParamToProcessor(ParamId, const ParamValue&) override {}

    // ILifecycleParamCreation: the host-visible parameters of slot 0 go into the VST3 base's container.
    bool CreateParameters(const SlotData& slotData, IParametersModifier::ReservedIdTableSet&,
                          uint32_t instrumentId) override
    {
        if (!Step("create parameters " + std::to_string(instrumentId)))
            return false;
        for (uint32_t i = 0; i < kHostParameterCount; ++i)
            slotData.mVstParameters->addParameter(STR16("p"), nullptr, 0, 0, 0, MakeParamId(0, i));
        return true;
    }
    void LoadActions(const SlotData&, const std::string&) override { Step("load actions"); }

    // IInstrumentDescriptions
    const InstrumentParamDesc* GetMainInstrumentParamDesc() const override { return nullptr; }
    uint32_t GetMainInstrumentId() const override { return kInstrument; }
    uint32_t GetFirstSlotInstrumentId() const override { return mSlots[0].mInstrumentId; }
    std::string GetInstrumentName(uint32_t, bool) const override { return {}; }
    bool IsPlainVst3Host() const override { return mPlainVst3Host; }
    std::string WorkingFolder() const override { return mWorkingFolder; }
    const std::string& GetParamXML() const override { return mParamXml; }
    const std::string& GetControllersPrefMidiXML() const override { return mNoFile; }
    bool GetSlotSetting(const std::string&, std::string&, uint32_t) const override { return false; }
    void SetFirstSlotSetting(const std::string&, const std::string&) override {}

    // ISlotDataSource
    SlotData MakeSlotData(uint32_t slot, uint32_t bank) const override
    {
        auto& slots = const_cast<EngineSwapControl::SlotBank&>(bank == 1 ? mAltSlots : mSlots);
        return {&slots[slot], const_cast<Steinberg::Vst::ParameterContainer*>(&mHostParameters),
                mParamNotifiers.get(), slot, bank};
    }
    uint32_t SelectedBank() const override { return 0; }

    // ILifecycleServices
    void CreateFrontEndServices() override { Step("create services"); }
    void MergeSessionStartStatistics() override { Step("merge statistics of " + mHostName); }
    bool InitDefaultPreset(const std::string&) override { return Step("default preset"); }
    void StartFrontEndServices() override { Step("start services"); }
    void SendDisplayReleaseText() override { Step("display release"); }
    void StopFrontEndServices() override { Step("stop services"); }

    // ILifecyclePresetLoader, ILifecycleSampleExport
    void Start() override { Step("start preset loads"); }
    void Stop() override { Step("stop preset loads"); }
    void Attach() override { Step("attach sample export"); }
    void Detach() override { Step("detach sample export"); }

    // ILifecycleMidiSettings
    std::vector<std::string> ReadMidiControllerNames() const override
    {
        const_cast<Peers*>(this)->Step("controller names");
        return {"Keys 49", "Pads"};
    }
    void InitializeMidiAssignment() override { Step("midi assignment"); }

    // ILifecycleMappings
    void SetControllerNames(std::vector<std::string> names) override
    {
        Step("mapping names " + std::to_string(names.size()));
    }
    bool PrepareMappings(uint32_t instrument) override
    {
        return Step("prepare mappings " + std::to_string(instrument));
    }
    void LoadInitialMappings() override { Step("load mappings"); }
    void TerminateMappings() override { Step("terminate mappings"); }

    // ILifecycleProcessing: binding the engines makes the engine host, as processing does.
    bool InitProcessing() override
    {
        if (!Step("init processing"))
            return false;
        mEngineHost = std::make_unique<JournalEngineHost>(mSteps);
        mEngineSlotCount = 3;
        return true;
    }
    void LockSlotProcessing(bool lock, uint32_t slot) override
    {
        Step((lock ? "lock " : "unlock ") + std::to_string(slot));
    }
    bool SetUpEngineSlots(int32_t) override
    {
        return Step(mPresetLoading && mBindingEngines ? "set up engines while loading" : "set up engines");
    }
    void UnbindEngineStreams(uint32_t instrumentId, uint32_t slot) override
    {
        Step("unbind " + std::to_string(instrumentId) + " from " + std::to_string(slot));
    }

    // ILifecycleSlots
    void SetSlotActive(uint32_t slot, bool active) override
    {
        Step("part " + std::to_string(slot) + (active ? " active" : " inactive"));
    }

    // IParamListener, IPresetManager::IListener
    void ParamChangedNotification(ParamId, const ParamValue&, int) override {}
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override { Step("current preset changed"); }

    Steps mSteps;
    std::string mFailAt;
    std::string mThrowAt;
    bool mInitialized = false;
    bool mHasContext = false;
    bool mPlainVst3Host = true;
    std::string mWorkingFolder;
    std::string mParamXml;
    const std::string mNoFile;
    Quenmar::NKSHostNotifier mNksHost;
    Steinberg::Vst::ParameterContainer mHostParameters;
    IParametersModifier::ReservedIdTableSet mReservedIds{};
    InstrumentParamDescProxy mParamDescProxy{IParametersModifier::kSlotCount};

    std::unique_ptr<ParameterNotifier> mParamNotifiers = std::make_unique<ParameterNotifier>();
    std::unique_ptr<Quenmar::JuceQuenmarLib::PresetManager> mPresetManager;
    std::unique_ptr<OutputMidiManager> mOutputMidiManager;
    std::unique_ptr<IEngineHost> mEngineHost;
    std::atomic<uint32_t> mEngineSlotCount{0};
    EngineSwapControl::SlotBank mSlots;
    EngineSwapControl::SlotBank mAltSlots;
    uint32_t mMainInstrumentId = 0;
    std::string mHostName;
    std::atomic<int> mHostKind{-1};
    std::atomic<bool> mPresetLoading{false};
    std::atomic<bool> mBindingEngines{false};
    int mMidiChannelIndex = 0;
};

/// The steps of a whole initialize, in order, for an instance whose parts 1
/// and 2 hold no instrument.
const Steps kInitializeSteps = {
    "join gui",
    "message listener",
    "base initialize",
    "make preset manager",
    "editor listens",
    "controller names",
    "mapping names 2",
    "create services",
    "start preset loads",
    "attach sample export",
    "merge statistics of Test Host",
    "default preset",
    "create parameters " + std::to_string(kInstrument),
    "prepare mappings " + std::to_string(kInstrument),
    "load actions",
    "init processing",
    "lock 0",
    "set up engines while loading",
    "unlock 0",
    "lock 0",
    "unlock 0",
    "start services",
    "midi assignment",
    "initialized",
    "not terminating",
    "current preset changed",
    "load mappings",
    "part 1 inactive",
    "part 2 inactive",
};

class LifecycleOnFakes : public ::testing::Test
{
protected:
    // One folder per process, of its own: ctest runs each case in a process of
    // its own, many at once, and a folder shared among them went away under a
    // running case. Within a process every test reads the same description file,
    // since a description is read once per file and process.
    static void SetUpTestSuite()
    {
        sFolder = std::make_unique<Quenmar::Testing::TempFolder>();
        sFolder->Write("description.xml", DescriptionText());
    }
    static void TearDownTestSuite() { sFolder.reset(); }

    void SetUp() override
    {
        mPeers.mParamXml = (sFolder->Path() / "description.xml").string();
        mPeers.mWorkingFolder = (sFolder->Path() / "user").string();
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(mPeers.mWorkingFolder, error);
    }

    Steinberg::tresult Initialize()
    {
        mPeers.mSteps.clear();
        return mLifecycle.initialize(&mContext);
    }
    Steinberg::tresult Terminate()
    {
        mPeers.mSteps.clear();
        return mLifecycle.terminate();
    }

    static inline std::unique_ptr<Quenmar::Testing::TempFolder> sFolder;
    HostContext mContext;
    Peers mPeers;
    ControllerLifecycle mLifecycle{{mPeers,
                                    mPeers,
                                    mPeers,
                                    mPeers,
                                    mPeers,
                                    mPeers,
                                    mPeers,
                                    mPeers,
                                    mPeers,
                                    mPeers,
                                    mPeers,
                                    mPeers,
                                    mPeers,
                                    mPeers.mNksHost,
                                    mPeers.mHostParameters,
                                    mPeers.mReservedIds,
                                    mPeers.mParamDescProxy,
                                    mPeers,
                                    [this]
                                    {
                                        mPeers.Step("make preset manager");
                                        return std::make_unique<Quenmar::JuceQuenmarLib::PresetManager>();
                                    },
                                    mPeers.mParamNotifiers,
                                    mPeers.mPresetManager,
                                    mPeers.mOutputMidiManager,
                                    mPeers.mEngineHost,
                                    mPeers.mEngineSlotCount,
                                    mPeers.mSlots,
                                    mPeers.mAltSlots,
                                    mPeers.mMainInstrumentId,
                                    mPeers.mHostName,
                                    mPeers.mHostKind,
                                    mPeers.mPresetLoading,
                                    mPeers.mBindingEngines,
                                    mPeers.mMidiChannelIndex}};
};

TEST_F(LifecycleOnFakes, InitializeStartsEachPeerInItsOrderAndSetsWhatOthersRead)
{
    ASSERT_EQ(Initialize(), kResultOk);

    EXPECT_EQ(mPeers.mSteps, kInitializeSteps);
    EXPECT_TRUE(mPeers.IsInitialized());
    EXPECT_FALSE(mPeers.mPresetLoading) << "lowered once the engines are set up";
    EXPECT_FALSE(mPeers.mBindingEngines) << "lowered once the engines are set up";
    EXPECT_EQ(mPeers.mMainInstrumentId, kInstrument);
    EXPECT_EQ(mPeers.mSlots[0].mInstrumentId, kInstrument);
    EXPECT_EQ(mPeers.mAltSlots[0].mInstrumentId, kInstrument);
    EXPECT_EQ(mPeers.mHostName, "Test Host");
    EXPECT_NE(mPeers.mHostKind.load(), -1);
    EXPECT_NE(mPeers.mPresetManager, nullptr);
    EXPECT_NE(mPeers.mOutputMidiManager, nullptr);
    EXPECT_NE(mPeers.mEngineHost, nullptr);
    EXPECT_EQ(mLifecycle.GetPanicParamId(), static_cast<int32_t>(*GetParamIdFromName(kInstrument, "Panic")));
    EXPECT_EQ(mLifecycle.GetResourcesVersion(), "1.2.3");
    EXPECT_TRUE(std::filesystem::is_directory(mPeers.mWorkingFolder + "/tmp"));

    // The reserved parameters the instance has are listened to once; one beyond them is not.
    EXPECT_EQ(mLifecycle.GetListenedReservedParams().count(kReservedId), 1u);
    EXPECT_EQ(mLifecycle.GetListenedReservedParams().count(kReservedIdBeyond), 0u);
    mLifecycle.ListenToReservedParams();
    EXPECT_EQ(mPeers.mParamNotifiers->GetListenerCount(kReservedId, false), 1u);
}

TEST_F(LifecycleOnFakes, TerminateStopsThePeersBeforeTheEnginesGoAndTheBaseLast)
{
    ASSERT_EQ(Initialize(), kResultOk);
    // Part 2 holds an instrument: its engine streams are unbound too.
    mPeers.mSlots[2].mInstrumentId = 7;

    ASSERT_EQ(Terminate(), kResultOk);

    const Steps expected = {
        "terminating",          "display release", "stop preset loads",
        "detach sample export", "stop services",   "unbind " + std::to_string(kInstrument) + " from 0",
        "unbind 7 from 2",      "engine inactive", "engine host gone",
        "terminate mappings",   "remove buses",    "base terminate",
        "not initialized",      "leave gui",
    };
    EXPECT_EQ(mPeers.mSteps, expected);
    EXPECT_FALSE(mPeers.IsInitialized());
    EXPECT_EQ(mPeers.mEngineHost, nullptr);
    EXPECT_EQ(mPeers.mEngineSlotCount.load(), 0u);
    EXPECT_EQ(mPeers.mPresetManager, nullptr);
    EXPECT_TRUE(mPeers.mParamNotifiers->IsCleared());
    EXPECT_TRUE(mLifecycle.GetListenedReservedParams().empty());
    EXPECT_EQ(mPeers.mHostParameters.getParameterCount(), 0);
    for (const Slot& slot : mPeers.mSlots)
        EXPECT_EQ(slot.mInstrumentId, 0u);
}

TEST_F(LifecycleOnFakes, AFailingOrThrowingStepEndsInitializeThereAndLeavesTheFlagDown)
{
    struct Case
    {
        const char* mName;
        std::string mFailAt;
        std::string mThrowAt;
        bool mNoDescriptionFile;
        std::string mLastStep;
    };
    const std::string create = "create parameters " + std::to_string(kInstrument);
    const std::string prepare = "prepare mappings " + std::to_string(kInstrument);
    const std::vector<Case> cases = {
        {"the VST3 base", "base initialize", "", false, "base initialize"},
        {"no description file", "", "", true, "merge statistics of Test Host"},
        {"the parameters", create, "", false, create},
        {"the mappings", prepare, "", false, prepare},
        {"the engines", "init processing", "", false, "init processing"},
        {"a throwing service", "", "create services", false, "create services"},
        {"a throwing default preset", "", "default preset", false, "default preset"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Peers& peers = mPeers;
        peers.mFailAt = c.mFailAt;
        peers.mThrowAt = c.mThrowAt;
        const std::string file = peers.mParamXml;
        if (c.mNoDescriptionFile)
            peers.mParamXml.clear();

        EXPECT_EQ(Initialize(), kResultFalse);
        ASSERT_FALSE(peers.mSteps.empty());
        EXPECT_EQ(peers.mSteps.back(), c.mLastStep) << "nothing after the step that failed";
        EXPECT_FALSE(peers.IsInitialized());

        // What was started is stopped, and the next initialize starts afresh.
        peers.mFailAt.clear();
        peers.mThrowAt.clear();
        peers.mParamXml = file;
        EXPECT_EQ(Terminate(), kResultOk);
        EXPECT_FALSE(peers.mHasContext);
        ASSERT_EQ(Initialize(), kResultOk);
        EXPECT_EQ(peers.mSteps, kInitializeSteps);
        ASSERT_EQ(Terminate(), kResultOk);
    }
}

TEST_F(LifecycleOnFakes, ASecondInitializeKeepsAPlainHostsInstanceAndFailsUnderAWrapper)
{
    ASSERT_EQ(Initialize(), kResultOk);
    IEngineHost* engines = mPeers.mEngineHost.get();

    // A plain VST3 host that initializes twice gets the instance it has.
    EXPECT_EQ(Initialize(), kResultOk);
    EXPECT_TRUE(mPeers.mSteps.empty());
    EXPECT_EQ(mPeers.mEngineHost.get(), engines);

    // Under a wrapper the VST3 base refuses a second context.
    mPeers.mPlainVst3Host = false;
    EXPECT_EQ(Initialize(), kResultFalse);
    EXPECT_EQ(mPeers.mSteps, (Steps{"join gui", "message listener"}));
    EXPECT_TRUE(mPeers.IsInitialized()) << "the first initialize still stands";
}

TEST_F(LifecycleOnFakes, InitializeAfterTerminateRunsTheSameStepsOnFreshManagers)
{
    ASSERT_EQ(Initialize(), kResultOk);
    const ParameterNotifier* firstNotifier = mPeers.mParamNotifiers.get();
    ASSERT_EQ(Terminate(), kResultOk);

    ASSERT_EQ(Initialize(), kResultOk);
    EXPECT_EQ(mPeers.mSteps, kInitializeSteps);
    EXPECT_TRUE(mPeers.IsInitialized());
    EXPECT_NE(mPeers.mParamNotifiers.get(), firstNotifier) << "a cleared notifier is replaced";
    EXPECT_EQ(mPeers.mParamNotifiers->GetListenerCount(kReservedId, false), 1u);
    EXPECT_EQ(mLifecycle.GetListenedReservedParams().count(kReservedId), 1u);
    EXPECT_EQ(mPeers.mSlots[0].mInstrumentId, kInstrument);
    EXPECT_NE(mPeers.mEngineHost, nullptr);
}

TEST_F(LifecycleOnFakes, ATerminateThatThrowsStillReleasesTheBaseAndTheGui)
{
    ASSERT_EQ(Initialize(), kResultOk);
    mPeers.mThrowAt = "stop services";

    EXPECT_EQ(Terminate(), kResultFalse);

    const Steps expected = {
        "terminating",          "display release", "stop preset loads",
        "detach sample export", "stop services",   "remove buses",
        "base terminate",       "not initialized", "leave gui",
    };
    EXPECT_EQ(mPeers.mSteps, expected);
    EXPECT_EQ(mPeers.mHostParameters.getParameterCount(), 0);

    // A plain VST3 host that initializes the instance again gets it made anew, not answered "done".
    mPeers.mThrowAt.clear();
    ASSERT_EQ(Initialize(), kResultOk);
    const auto ran = [this](const std::string& step)
    { return std::find(mPeers.mSteps.begin(), mPeers.mSteps.end(), step) != mPeers.mSteps.end(); };
    EXPECT_TRUE(ran("base initialize"));
    EXPECT_TRUE(ran("create parameters " + std::to_string(kInstrument)));
    EXPECT_EQ(mPeers.mSteps.back(), kInitializeSteps.back());
}

} // namespace
