#pragma once

// An initialised plug-in instance whose user files (MIDI configurations,
// preferences) live in a folder of the test's own, over the instrument's real
// description and factory MIDI configuration.

#include "tests/VST3/ControllerFixture.h"

#include "wrapperlib/tests/VST3/BrowserPopulation.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{

/// Records the restart flags the instance asks of its host.
class RestartRecorder : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        mRestarts.push_back(flags);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Vst::IComponentHandler::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
        {
            *obj = this;
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    /// How many restarts asked the host to read the MIDI mapping again.
    size_t MappingRestarts() const
    {
        size_t count = 0;
        for (const Steinberg::int32 flags : mRestarts)
            count += (flags & Steinberg::Vst::kMidiCCAssignmentChanged) != 0 ? 1 : 0;
        return count;
    }

    std::vector<Steinberg::int32> mRestarts;
};

/// The instance with a record of the usage events it reports.
class MidiTestController : public TestController
{
public:
    static MidiTestController* Make()
    {
        Resources::GetInstance().AddNewResourcesPath(SourceResources());
        return new MidiTestController();
    }
    void ReportUsageEvent(const std::string& category, const std::string& event, int revision) override
    {
        mUsageEvents.push_back(category + "/" + event + "/" + std::to_string(revision));
        TestController::ReportUsageEvent(category, event, revision);
    }

    std::vector<std::string> mUsageEvents;
};

class MidiController : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mStateHome = std::filesystem::temp_directory_path() /
                     ("tarvex-midi-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mStateHome);
        std::filesystem::create_directories(UserFolder());
        ::setenv("XDG_STATE_HOME", mStateHome.c_str(), 1);
        BeforeInitialize();
        Initialise();
        // The test is the message thread's work: nothing it sets is posted.
        mAccess = std::make_unique<ScopedMessageThreadAccess>();
    }

    void TearDown() override
    {
        mAccess.reset();
        Release();
        std::filesystem::remove_all(mStateHome);
    }

    /// Runs before the instance is made (user files to write, for example).
    virtual void BeforeInitialize() {}

    void Initialise()
    {
        mHost = new NamedHost(u"Test Host");
        mController = MidiTestController::Make();
        ASSERT_EQ(mController->initialize(mHost), Steinberg::kResultOk);
        Testing::WaitForBrowserPopulation(*mController);
        mController->setComponentHandler(&mHandler);
    }

    void Release()
    {
        if (mController != nullptr)
        {
            mController->terminate();
            mController->release();
            mController = nullptr;
        }
        if (mHost != nullptr)
        {
            mHost->release();
            mHost = nullptr;
        }
    }

    /// The user's working folder of the instrument ("tmp" of the working folder).
    std::filesystem::path UserFolder() const { return mStateHome / "Quenmar" / "Tarvex3" / "tmp"; }

    /// The slot-0 id of a parameter of the instrument's description.
    ParamId Id(const std::string& name) const
    {
        const auto index = GetParamIdFromName(5, name);
        EXPECT_TRUE(index.has_value()) << name;
        return index ? static_cast<ParamId>(*index) : kInvalidParamId;
    }

    /// The controller helper of (controller, channel) as the host's mapping gives it.
    Steinberg::Vst::ParamID Helper(int controller, int channel = 0)
    {
        Steinberg::Vst::ParamID id = 0;
        EXPECT_EQ(
            mController->getMidiControllerAssignment(0, static_cast<Steinberg::int16>(channel),
                                                     static_cast<Steinberg::Vst::CtrlNumber>(controller), id),
            Steinberg::kResultOk);
        return id;
    }

    float Value(ParamId id) const { return mController->GetParamFloatValue(id); }

    /// The host sends a controller value (0..1) on a channel (0..15).
    Steinberg::tresult Send(int controller, double value, int channel = 0)
    {
        // The helper's tag as the host learnt it (a filtered channel included).
        const int32_t first = mController->GetMidiFrontEnd().mFirstHelper;
        return mController->setParamNormalized(
            static_cast<Steinberg::Vst::ParamID>(first + channel * 130 + controller), value);
    }
    /// The same with a 7-bit MIDI value.
    Steinberg::tresult Send7(int controller, int value, int channel = 0)
    {
        return Send(controller, value / 127.0, channel);
    }

    /// Sets a parameter as the editor would.
    void Set(ParamId id, float value)
    {
        mController->SetParamValue(OriginCode(ChangeOrigin::kProgram), id, ParamValue(value));
    }

    /// Makes the configuration in the text ("midiconfig" elements of the user
    /// form, extra attributes allowed) the current one.
    void UseConfig(const std::string& assignments)
    {
        ASSERT_TRUE(mController->ImportMidiConfigStateText(
            "<rootnode><midiconfig name=\"Test\" factory=\"0\">" + assignments + "</midiconfig></rootnode>"));
    }

    /// "MIDI Channel" set to channel n (0: every channel).
    void SetMidiChannel(int channel)
    {
        const auto id = mController->GetReservedInternalParamId(ReservedParams::kMidiChannel, 0);
        ASSERT_TRUE(id.has_value());
        Set(*id, (static_cast<float>(channel) + 0.5f) / 17.0f);
    }

    std::filesystem::path mStateHome;
    std::unique_ptr<ScopedMessageThreadAccess> mAccess;
    RestartRecorder mHandler;
    NamedHost* mHost = nullptr;
    MidiTestController* mController = nullptr;
};

} // namespace Quenmar::WrapperLib::Testing
