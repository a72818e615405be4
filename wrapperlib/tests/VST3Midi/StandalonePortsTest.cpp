// The standalone application's link alone, on fakes: what goes out when the
// application connects, the MIDI channel filter and the keyboard keys it is
// told of, the tempo it sets, the remote console it asks for and the
// controllers it finds.
#include "tests/VST3Midi/MidiPortFakes.h"

#include "math/mapping/IPotardMapping.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "wrapperlib/src/VST3/ControllerStandalone.h"
#include "wrapperlib/src/VST3/NKSHostNotifier.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/VST3/StandaloneHostNotifier.h"

#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{
using Link = StandaloneHostNotifier;
using Message = std::pair<int32_t, std::vector<uint8_t>>;

// The notifications of the application (its own numbering).
constexpr int32_t kControllerFound = 0;
constexpr int32_t kRecreateRemoteConsole = 2;
constexpr int32_t kTempo = 3;

constexpr ParamId kFirstKeyId = 1000;
constexpr int kKeyCount = 128;

class RecordingApplication : public IStandaloneApplication
{
public:
    void OnPluginMessage(int32_t kind, const std::vector<uint8_t>& bytes) override
    {
        mMessages.emplace_back(kind, bytes);
    }

    std::vector<Message> mMessages;
};

class RecordingNks : public NKSHostNotifier
{
public:
    bool SetKeyState(uint8_t key, uint8_t state) override
    {
        mKeys.emplace_back(key, state);
        return true;
    }

    std::vector<std::pair<uint8_t, uint8_t>> mKeys;
};

/// The services with a real output MIDI manager that knows no controller.
class ServicesWithOutput : public FakeMidiServices
{
public:
    OutputMidiManager* GetMidiOutputManager() const override { return mOutput.get(); }

    std::unique_ptr<OutputMidiManager> mOutput;
};

std::vector<uint8_t> TempoBytes(float tempo, uint8_t sync)
{
    std::vector<uint8_t> bytes(sizeof tempo + 1);
    std::memcpy(bytes.data(), &tempo, sizeof tempo);
    bytes[sizeof tempo] = sync;
    return bytes;
}

class StandalonePorts : public ::testing::Test
{
protected:
    StandalonePorts()
    {
        mParams.AddGeneral(ReservedParams::kKeyboardNote1, kFirstKeyId);
        mChannel = mParams.AddInternal(
            static_cast<uint32_t>(*ReservedParams::FindReservedInternalIndex("GlobalInputMidiChannel")),
            ChannelItems());
        mController = mParams.AddInternal(ReservedParams::kMidiController, {"Generic", "Keyboard", "Pads"});
        mTempo = mParams.AddGeneral(
            static_cast<uint32_t>(*ReservedParams::FindReservedIndex("StandaloneTempo")), 2000);
        mParams.mDescriptors[mTempo].mMapping.SetRange(20.0f, 300.0f);
        mSync = mParams.AddGeneral(
            static_cast<uint32_t>(*ReservedParams::FindReservedIndex("StandaloneTempoExternalSync")), 2001,
            {"Off", "On"});
    }
    ~StandalonePorts() override
    {
        mStandalone.ShutDownRemoteConsole();
        mLink.SetStandaloneListener(nullptr);
    }

    void Notify(int32_t type, const std::vector<uint8_t>& bytes)
    {
        mStandalone.OnNotification(type, bytes.data(), static_cast<int32_t>(bytes.size()));
    }

    FakeMidiParams mParams;
    ServicesWithOutput mServices;
    Link mLink;
    RecordingNks mNks;
    RecordingApplication mApplication;
    int mConsolesMade = 0;
    ControllerStandalone mStandalone{{mParams, mServices, mLink, mNks,
                                      [this]
                                      {
                                          ++mConsolesMade;
                                          return std::make_unique<RemoteController>(nullptr, "test.console");
                                      }}};
    ParamId mChannel = 0;
    ParamId mController = 0;
    ParamId mTempo = 0;
    ParamId mSync = 0;
};

TEST_F(StandalonePorts, ConnectionSendsTheCollectedValuesAndTheRateRange)
{
    mLink.SetStandaloneListener(&mApplication);
    mStandalone.OnApplicationConnected({7, 9}, {44100, 96000});
    EXPECT_EQ(mApplication.mMessages,
              (std::vector<Message>{{Link::kCollectedValues, Link::Int32Bytes({2, 7, 9})},
                                    {Link::kRateRange, Link::Int32Bytes({44100, 96000})}}));

    // Nothing collected: only the range goes out.
    mApplication.mMessages.clear();
    mStandalone.OnApplicationConnected({}, {22050, 48000});
    EXPECT_EQ(mApplication.mMessages,
              (std::vector<Message>{{Link::kRateRange, Link::Int32Bytes({22050, 48000})}}));
}

TEST_F(StandalonePorts, GlobalInputChannelGoesToTheApplication)
{
    mLink.SetStandaloneListener(&mApplication);
    mStandalone.OnGlobalInputChannelChanged(mChannel, ParamValue(MappingTools::IndexToNormalized(3, 17)));
    EXPECT_EQ(mApplication.mMessages, (std::vector<Message>{{Link::kGlobalInputChannel, {3}}}));

    // Another parameter, or a value that is not a number, tells it nothing.
    mApplication.mMessages.clear();
    mStandalone.OnGlobalInputChannelChanged(mController, ParamValue(1.0f));
    const char text[4] = "abc";
    mStandalone.OnGlobalInputChannelChanged(mChannel, ParamValue(text, sizeof text));
    EXPECT_TRUE(mApplication.mMessages.empty());
}

TEST_F(StandalonePorts, KeyboardKeysLightOnTheNksHostAndEngineKeysReachTheConsole)
{
    Notify(kRecreateRemoteConsole, {});
    const std::shared_ptr<RemoteController> console = mStandalone.GetRemoteConsole();
    ASSERT_NE(console, nullptr);

    const int engine = OriginCode(ChangeOrigin::kEngine);
    const int program = OriginCode(ChangeOrigin::kProgram);
    mStandalone.OnKeyboardNoteChanged(kFirstKeyId + 60, ParamValue(1.0f), engine);
    mStandalone.OnKeyboardNoteChanged(kFirstKeyId + 64, ParamValue(1.0f), program);
    mStandalone.OnKeyboardNoteChanged(kFirstKeyId + kKeyCount - 1, ParamValue(0.0f), engine);
    // Outside the keys: nothing.
    mStandalone.OnKeyboardNoteChanged(kFirstKeyId + kKeyCount, ParamValue(1.0f), engine);
    mStandalone.OnKeyboardNoteChanged(kFirstKeyId - 1, ParamValue(1.0f), engine);

    EXPECT_EQ(mNks.mKeys, (std::vector<std::pair<uint8_t, uint8_t>>{{60, 1}, {64, 1}, {kKeyCount - 1, 0}}));
    EXPECT_TRUE(console->GetPlayedKeys().test(60));
    EXPECT_FALSE(console->GetPlayedKeys().test(64));
    EXPECT_EQ(console->GetPlayedKeys().count(), 1u);
}

TEST_F(StandalonePorts, TheApplicationReplacesTheConsole)
{
    EXPECT_EQ(mStandalone.GetRemoteConsole(), nullptr);
    Notify(kRecreateRemoteConsole, {});
    const std::shared_ptr<RemoteController> first = mStandalone.GetRemoteConsole();
    Notify(kRecreateRemoteConsole, {});
    const std::shared_ptr<RemoteController> second = mStandalone.GetRemoteConsole();

    EXPECT_EQ(mConsolesMade, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);

    mStandalone.ShutDownRemoteConsole();
    EXPECT_EQ(mStandalone.GetRemoteConsole(), nullptr);
}

TEST_F(StandalonePorts, TempoAndSyncFollowTheApplicationOnlyWhenTheyChange)
{
    Notify(kTempo, TempoBytes(160.0f, 1));
    ASSERT_EQ(mParams.EditsOf(mTempo).size(), 1u);
    EXPECT_NEAR(mParams.EditsOf(mTempo)[0].mValue.GetFloat(), 0.5f, 1e-6f);
    ASSERT_EQ(mParams.EditsOf(mSync).size(), 1u);
    EXPECT_EQ(mParams.EditsOf(mSync)[0].mValue.GetFloat(), 1.0f);

    // The same again edits nothing; a short message is ignored.
    Notify(kTempo, TempoBytes(160.0f, 1));
    Notify(kTempo, std::vector<uint8_t>(sizeof(float)));
    EXPECT_EQ(mParams.mEdits.size(), 2u);
}

TEST_F(StandalonePorts, FoundControllersNeedAnOutputManagerThatKnowsThem)
{
    const std::vector<uint8_t> name{'K', 'e', 'y', 's', 0};
    // Without an output manager, and with one that has no controller for the device, nothing is chosen.
    Notify(kControllerFound, name);
    mServices.mOutput = std::make_unique<OutputMidiManager>();
    Notify(kControllerFound, name);

    EXPECT_TRUE(mParams.EditsOf(mController).empty());
    EXPECT_TRUE(mServices.mOutput->GetDevices().empty());
}

/// "Keyboard" is known by its input "Keys" inside longer device names, "Pads" by the exact
/// name "Pads In"; "Unlisted" is no choice of "MIDI Controller". None opens a port.
constexpr const char* kControllersByInput =
    "<?xml version=\"1.0\"?><rootnode><defaultcontroller name=\"Generic\"/>"
    "<controller name=\"Generic\" midiname=\"Generic\" openoutput=\"0\"/>"
    "<controller name=\"Keyboard\" openoutput=\"0\" substr=\"1\">"
    "<device outputname=\"Keys Out\" inputname=\"Keys\"/></controller>"
    "<controller name=\"Pads\" midiname=\"Pads In\" openoutput=\"0\"/>"
    "<controller name=\"Unlisted\" midiname=\"Other\" openoutput=\"0\"/>"
    "</rootnode>";

TEST_F(StandalonePorts, AFoundDeviceSelectsTheControllerThatKnowsItsInput)
{
    Quenmar::Testing::TempFolder folder;
    mServices.mOutput = std::make_unique<OutputMidiManager>();
    mServices.mOutput->LoadMIDIControllers(folder.Write("controllers.xml", kControllersByInput), {});
    ASSERT_EQ(mServices.mOutput->GetControllers().size(), 4u);
    // The choices of "MIDI Controller": "Generic", "Keyboard", "Pads" (values 0, 0.5, 1).

    struct Case
    {
        const char* device;
        const char* controller;     // the current controller after the notification
        std::optional<float> value; // the edit of "MIDI Controller", none when unchanged
    };
    const Case cases[] = {
        {"Keys MIDI 1", "Keyboard", 0.5f},   // the input name inside the machine's name
        {"Pads In", "Pads", 1.0f},           // an exact input name
        {"Pads In 2", "Pads", std::nullopt}, // no substring match for "Pads": unknown
        {"Keyboard", "Pads", std::nullopt},  // a controller's name is no device name
        {"Other", "Unlisted", std::nullopt}, // selected, but no choice of the parameter
    };
    // In order: each case starts from the controller the one before left.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.device);
        mParams.mEdits.clear();
        const std::string device = c.device;
        std::vector<uint8_t> bytes(device.begin(), device.end());
        bytes.push_back(0);
        Notify(kControllerFound, bytes);

        EXPECT_EQ(mServices.mOutput->GetCurrentControllerName(), c.controller);
        const std::vector<ParamEdit> edits = mParams.EditsOf(mController);
        ASSERT_EQ(edits.size(), c.value ? 1u : 0u);
        if (c.value)
        {
            EXPECT_FLOAT_EQ(edits[0].mValue.GetFloat(), *c.value);
            EXPECT_EQ(edits[0].mOrigin, 0);
        }
    }
    EXPECT_EQ(mServices.mOutput->GetInputDeviceName(), "") << "no port was opened";
    // The application's devices, as it named them, for it to remove later.
    EXPECT_EQ(mServices.mOutput->GetDevices(), (std::vector<std::string>{"Keys MIDI 1", "Pads In", "Other"}));
}

} // namespace
