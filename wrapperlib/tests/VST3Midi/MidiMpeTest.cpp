// MPE settings of an instrument that declares them: each change of
// "MPE_Enabled", "MPE_GlobalChannel", "MPE_NoteChannelsNb" or "MPE_SlideCC"
// that changes a setting asks the host to read the MIDI mapping again, and
// the mapping then follows the MPE zone. The same instrument's engine flags
// ("MultiCore", "LatencyUpdated") and note light ("MidiEvent"). Over a small
// instrument of the test's own (its own program: the descriptions are per
// process).

#include "tests/VST3/FakeEngineHost.h"
#include "tests/VST3/ProcessBlocks.h"
#include "tests/VST3Midi/MidiFixture.h"

#include "resources/Resources.h"
#include "basictools/tests/ObservedLogCapture.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "Preset/PresetManager.h"
#include "wrapperlib/src/Params/ParamsLog.h"
#include "basictools/tests/TestFolders.h"
#include "wrapperlib/tests/VST3/UserFolders.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/tests/VST3/NamedHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

const std::string& MpeResources()
{
    static Quenmar::Testing::TempFolder folder;
    static Quenmar::Testing::TempFolder user;
    static const std::string path = []
    {
        UseUserFolders(user);
        folder.Write(
            "Fixture.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1.0.0\">\n"
            "<processor instance=\"Fixture\" libname=\"fixtureEngine\" libpath=\".\" libpath64=\".\" "
            "is_main=\"1\"/>\n<vst>"
            "<param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/>"
            "<param name=\"VST3_PitchBend\"/><param name=\"Filter Cutoff\"/>"
            "<param name=\"MPE_Enabled\" defaultvalnorm=\"0\"/>"
            "<param name=\"MPE_GlobalChannel\" defaultvalnorm=\"0\"/>"
            "<param name=\"MPE_NoteChannelsNb\" defaultvalnorm=\"1\"/>"
            "<param name=\"MPE_SlideCC\" defaultvalnorm=\"0.62\"/>"
            "<param name=\"MultiCore\" defaultvalnorm=\"0\"/>"
            "<param name=\"LatencyUpdated\" defaultvalnorm=\"0\"/>"
            "<param name=\"MidiEvent\" defaultvalnorm=\"0\"/>"
            "</vst>\n<internal></internal>\n</rootnode>\n");
        return folder.String();
    }();
    return path;
}

class MpeController : public BaseController
{
public:
    MpeController() : BaseController("Fixture") {}

    FakeEngineHost* mEngine = nullptr;

protected:
    std::unique_ptr<IEngineHost> CreateEngineHost() override
    {
        auto engine = std::make_unique<FakeEngineHost>(1);
        mEngine = engine.get();
        return engine;
    }
};

/// A browser controller that counts the flashes of its MIDI light.
class LightCountingBrowser : public JuceQuenmarLib::PresetBrowserController
{
public:
    LightCountingBrowser(const std::string& database, JuceQuenmarLib::IPresetManager* manager)
        : PresetBrowserController(database, manager, {"Fixture"})
    {
    }
    void FlashMidiLed() override { ++mFlashes; }
    int mFlashes = 0;
};

class Mpe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Resources::GetInstance().AddNewResourcesPath(MpeResources());
        mHost = new NamedHost();
        mController = new MpeController();
        ASSERT_EQ(mController->initialize(mHost), Steinberg::kResultOk);
        mController->setComponentHandler(&mHandler);
        mAccess = std::make_unique<ScopedMessageThreadAccess>();
    }
    void TearDown() override
    {
        mAccess.reset();
        mController->terminate();
        mController->release();
        mHost->release();
    }

    ParamId Id(const std::string& name) const
    {
        const auto index = GetParamIdFromName(5, name);
        EXPECT_TRUE(index.has_value()) << name;
        return index ? MakeParamId(0, *index) : kInvalidParamId;
    }
    void Set(const std::string& name, float value, ChangeOrigin origin = ChangeOrigin::kFirstRegistered)
    {
        mController->SetParamValue(OriginCode(origin), Id(name), ParamValue(value));
    }
    /// The parallel-mixing flag the engines get with the next block (a host thread plays it).
    int ParallelOfNextBlock()
    {
        mAccess.reset();
        Block block(64, false);
        mController->process(block.data);
        mAccess = std::make_unique<ScopedMessageThreadAccess>();
        return mController->mEngine->mParallel;
    }
    /// The host's answer for (channel, controller) on bus 0: the id, or -1 when refused.
    int64_t Mapping(int channel, int controller)
    {
        Steinberg::Vst::ParamID id = 0;
        const auto result =
            mController->getMidiControllerAssignment(0, static_cast<Steinberg::int16>(channel),
                                                     static_cast<Steinberg::Vst::CtrlNumber>(controller), id);
        return result == Steinberg::kResultOk ? static_cast<int64_t>(id) : -1;
    }

    NamedHost* mHost = nullptr;
    MpeController* mController = nullptr;
    RestartRecorder mHandler;
    std::unique_ptr<ScopedMessageThreadAccess> mAccess;
};

} // namespace

TEST_F(Mpe, ChangedSettingsAskTheHostToReadTheMappingAgain)
{
    struct Step
    {
        const char* mName;
        const char* mParam;
        float mValue;
        size_t mRestarts; // in total since the start
    };
    const Step steps[] = {
        {"MPE on", "MPE_Enabled", 1.0f, 1},
        {"on again: no change", "MPE_Enabled", 0.8f, 1},
        {"upper zone", "MPE_GlobalChannel", 1.0f, 2},
        {"note channels 15 -> 8", "MPE_NoteChannelsNb", 0.5f, 3},
        {"note channels still 8", "MPE_NoteChannelsNb", 0.52f, 3},
        {"slide controller 74 -> 0", "MPE_SlideCC", 0.0f, 4},
        {"MPE off", "MPE_Enabled", 0.0f, 5},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mName);
        Set(step.mParam, step.mValue);
        EXPECT_EQ(mHandler.MappingRestarts(), step.mRestarts);
    }
}

// With MPE on, the host is offered the MPE zone only: pitch bend and pressure
// of a note channel go to that channel's MPE parameters, the global channel
// to the channel-independent ones.
TEST_F(Mpe, TheMappingFollowsTheZone)
{
    const int32_t first = mController->GetMidiFrontEnd().mFirstHelper;
    ASSERT_GE(first, 0);
    const auto helper = [first](int channel, int controller)
    { return int64_t{first} + channel * 130 + controller; };
    const int64_t pitchBend = Id("VST3_PitchBend");
    EXPECT_EQ(Mapping(3, 129), pitchBend) << "MPE off: the instrument's own pitch bend";

    Set("MPE_Enabled", 1.0f);
    Set("MPE_NoteChannelsNb", 3.5f / 15.0f); // 4 note channels after the global channel 0
    struct Case
    {
        const char* mName;
        int mChannel;
        int mController;
        int64_t mId;
    };
    const Case cases[] = {
        {"pitch bend of note channel 2", 2, 129, Id("MPE_PitchBend_2")},
        {"pressure of note channel 4", 4, 128, Id("MPE_Aftertouch_4")},
        {"slide of note channel 1", 1, 74, Id("MPE_Brightness_1")},
        {"slide of the global channel", 0, 74, Id("MPE_GlobalBrightness")},
        {"pitch bend of the global channel", 0, 129, pitchBend},
        {"a plain controller in the zone", 3, 7, helper(3, 7)},
        {"outside the zone", 5, 129, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mapping(c.mChannel, c.mController), c.mId) << c.mName;

    // The upper zone: global channel 15, note channels below it.
    Set("MPE_GlobalChannel", 1.0f);
    EXPECT_EQ(Mapping(14, 129), Id("MPE_PitchBend_14"));
    EXPECT_EQ(Mapping(15, 74), Id("MPE_GlobalBrightness"));
    EXPECT_EQ(Mapping(2, 129), -1) << "below the upper zone";
}

TEST_F(Mpe, EngineFlagsReachTheEnginesAndTheHostOutsideLearnModeAndPreviews)
{
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 64, 48000.0};
    ASSERT_EQ(mController->setupProcessing(setup), Steinberg::kResultOk);
    ASSERT_EQ(mController->setActive(true), Steinberg::kResultOk);
    const auto latencyRestarts = [this]
    {
        return std::count_if(mHandler.mRestarts.begin(), mHandler.mRestarts.end(),
                             [](Steinberg::int32 flags)
                             { return (flags & Steinberg::Vst::kLatencyChanged) != 0; });
    };
    struct Step
    {
        const char* mName;
        const char* mParam;
        float mValue;
        ChangeOrigin mOrigin;
        int mParallel;
        long mLatencyRestarts; // in total since the start
    };
    const Step steps[] = {
        {"learn mode on", "MIDI Assign", 1.0f, ChangeOrigin::kHost, 0, 0},
        {"multi-core waits while a control is learned", "MultiCore", 1.0f, ChangeOrigin::kHost, 0, 0},
        {"learn mode off", "MIDI Assign", 0.0f, ChangeOrigin::kHost, 0, 0},
        {"multi-core on", "MultiCore", 0.9f, ChangeOrigin::kFirstRegistered, 1, 0},
        {"a preview changes nothing", "MultiCore", 0.0f, ChangeOrigin::kNotifyOnly, 1, 0},
        {"multi-core off", "MultiCore", 0.2f, ChangeOrigin::kHost, 0, 0},
        {"latency reported", "LatencyUpdated", 1.0f, ChangeOrigin::kFirstRegistered, 0, 1},
        {"still reported: the host is not asked again", "LatencyUpdated", 0.9f, ChangeOrigin::kHost, 0, 1},
        {"latency back to none", "LatencyUpdated", 0.0f, ChangeOrigin::kHost, 0, 1},
        {"reported again", "LatencyUpdated", 1.0f, ChangeOrigin::kHost, 0, 2},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mName);
        Set(step.mParam, step.mValue, step.mOrigin);
        EXPECT_EQ(ParallelOfNextBlock(), step.mParallel);
        EXPECT_EQ(latencyRestarts(), step.mLatencyRestarts);
    }
    mController->setActive(false);
}

// Without a browser (its database would not open) there is no light to
// flash: the note goes on to its other reactions without an error.
TEST_F(Mpe, ANoteEventFlashesTheBrowsersMidiLightWhenThereIsOne)
{
    Quenmar::Testing::TempFolder folder;
    JuceQuenmarLib::PresetManager& presets = *mController->GetPresetManager();
    auto browser = std::make_shared<LightCountingBrowser>((folder.Path() / "db.db3").string(), &presets);
    presets.SetPresetBrowserController(browser);
    Set("MidiEvent", 1.0f, ChangeOrigin::kMidiLearn);
    EXPECT_EQ(browser->mFlashes, 1);

    Quenmar::Testing::ObservedLogCapture<ParamsLog::Channel> log;
    presets.SetPresetBrowserController(nullptr);
    Set("MidiEvent", 0.0f, ChangeOrigin::kMidiLearn);
    EXPECT_FALSE(log.Contains("The preset Browser Controller hasn't been created yet"));
    EXPECT_FALSE(log.Contains("failed"));
    EXPECT_EQ(browser->mFlashes, 1);
}

} // namespace Quenmar::WrapperLib::Testing
