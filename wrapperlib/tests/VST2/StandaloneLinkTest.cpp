// The link with the maker's standalone application: message kinds and bytes,
// what waits for the application, and the notifications it sends back.
#include "tests/VST3/ControllerFixture.h"

#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{
struct RecordingApplication : IStandaloneApplication
{
    void OnPluginMessage(int32_t kind, const std::vector<uint8_t>& bytes) override
    {
        mMessages.emplace_back(kind, bytes);
    }
    std::vector<std::vector<uint8_t>> Of(int32_t kind) const
    {
        std::vector<std::vector<uint8_t>> found;
        for (const auto& [k, bytes] : mMessages)
            if (k == kind)
                found.push_back(bytes);
        return found;
    }
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> mMessages;
};

std::optional<ParamId> Reserved(const BaseController& controller, const char* name)
{
    const auto& names = ReservedParams::kReservedNames;
    for (size_t i = 0; i < names.size(); ++i)
        if (std::strcmp(names[i], name) == 0)
            return controller.GetReservedParamId(i, 0);
    return std::nullopt;
}
} // namespace

TEST(StandaloneHostNotifier, MessagesWaitPerKindWithTheirLatestBytesExceptMomentaryOnes)
{
    StandaloneHostNotifier notifier;
    notifier.SendToStandalone(StandaloneHostNotifier::kGlobalInputChannel, {3});
    notifier.SendToStandalone(StandaloneHostNotifier::kGlobalInputChannel, {5});
    notifier.SendToStandalone(StandaloneHostNotifier::kOpenMidiPort, {'A'});
    notifier.SendToStandalone(StandaloneHostNotifier::kOpenOutputPort, {});
    notifier.SendToStandalone(StandaloneHostNotifier::kExcludedInputs, {'B', 0});
    notifier.SendToStandalone(3, {1, 2});
    notifier.SendToStandalone(11, {1});
    notifier.SendToStandalone(StandaloneHostNotifier::kCollectedValues, {1, 0, 0, 0});
    RecordingApplication application;
    notifier.SetStandaloneListener(&application);
    EXPECT_EQ(application.Of(14), (std::vector<std::vector<uint8_t>>{{5}}));
    // Port names, the pointer pair, the pass-through and the collected values
    // do not wait; a port message without a name and the other texts do.
    const std::vector<std::pair<int32_t, std::vector<uint8_t>>> delivered{{2, {}}, {5, {'B', 0}}, {14, {5}}};
    EXPECT_EQ(application.mMessages, delivered);
    notifier.SendToStandalone(StandaloneHostNotifier::kGlobalInputChannel, {7});
    EXPECT_EQ(application.Of(14).back(), std::vector<uint8_t>{7}) << "sent at once while connected";
    EXPECT_EQ(StandaloneHostNotifier::Int32Bytes({2, -1}),
              (std::vector<uint8_t>{2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(InitialisedController, ConnectingSendsTheInstancesMessages)
{
    mController->SetSampleRateRange(44100, 384000);
    mController->CollectStandaloneValue(7);
    mController->CollectStandaloneValue(9);
    mController->SendToStandalone(StandaloneHostNotifier::kGlobalInputChannel, {2});
    RecordingApplication application;
    mController->SetStandaloneListener(&application);
    EXPECT_EQ(application.Of(14), (std::vector<std::vector<uint8_t>>{{2}}));
    EXPECT_EQ(application.Of(5).size(), 1u);
    EXPECT_EQ(application.Of(6).size(), 1u);
    ASSERT_EQ(application.Of(16).size(), 1u);
    EXPECT_EQ(application.Of(16)[0], StandaloneHostNotifier::Int32Bytes({2, 7, 9}));
    ASSERT_EQ(application.Of(17).size(), 1u);
    EXPECT_EQ(application.Of(17)[0], StandaloneHostNotifier::Int32Bytes({44100, 384000}));

    RecordingApplication again;
    mController->SetStandaloneListener(&again);
    EXPECT_TRUE(again.Of(16).empty()) << "the collection was emptied";
}

TEST_F(InitialisedController, TempoNotificationsSetTheTempoParametersOnlyWhenTheyChange)
{
    const auto tempoId = Reserved(*mController, "StandaloneTempo");
    const auto syncId = Reserved(*mController, "StandaloneTempoExternalSync");
    if (!tempoId || !syncId)
        GTEST_SKIP() << "the description declares no standalone tempo parameters";
    unsigned char record[5];
    const float tempo = 133.0f;
    std::memcpy(record, &tempo, 4);
    record[4] = 1;
    mController->OnStandaloneHostNotification(3, record, sizeof(record));
    PluginMessageThread::WaitForPostedWork();
    const float expected = mController->GetDescriptor(*tempoId).mMapping.ValueToNormalized(tempo);
    EXPECT_FLOAT_EQ(mController->GetParamFloatValue(*tempoId), expected);
    EXPECT_EQ(mController->GetParamFloatValue(*syncId), 1.0f);
    mController->OnStandaloneHostNotification(3, nullptr, 5);
    mController->OnStandaloneHostNotification(3, record, 2);
    EXPECT_FLOAT_EQ(mController->GetParamFloatValue(*tempoId), expected);
}

TEST_F(InitialisedController, AnUnknownDeviceLeavesTheMidiControllerUnchanged)
{
    const auto id = mController->GetReservedInternalParamId(ReservedParams::kMidiController, 0);
    ASSERT_TRUE(id.has_value());
    const float before = mController->GetParamFloatValue(*id);
    const std::string controllerBefore = mController->GetOutputMidiManager()->GetCurrentControllerName();
    const char device[] = "No Such Keyboard";
    mController->OnStandaloneHostNotification(0, device, sizeof(device));
    mController->OnStandaloneHostNotification(0, nullptr, 0);
    mController->OnStandaloneHostNotification(1, nullptr, 0);
    mController->OnStandaloneHostNotification(2, nullptr, 0);
    mController->OnStandaloneHostNotification(99, device, sizeof(device));
    PluginMessageThread::WaitForPostedWork();
    EXPECT_EQ(mController->GetParamFloatValue(*id), before);
    EXPECT_EQ(mController->GetOutputMidiManager()->GetCurrentControllerName(), controllerBefore)
        << "a device no controller names leaves the current controller";
    EXPECT_TRUE(mController->GetOutputMidiManager()->GetDevices().empty());
}

TEST_F(InitialisedController, TheApplicationRecreatesTheRemoteConsoleAndRemovesItsDevices)
{
    EXPECT_EQ(mController->GetStandaloneLink().GetRemoteConsole(), nullptr)
        << "no console until the application asks";
    mController->OnStandaloneHostNotification(2, nullptr, 0);
    const std::shared_ptr<RemoteController> first = mController->GetStandaloneLink().GetRemoteConsole();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetServerName(), "Tarvex3.control");
    EXPECT_EQ(first->GetController(), mController);
    mController->OnStandaloneHostNotification(2, nullptr, 0);
    ASSERT_NE(mController->GetStandaloneLink().GetRemoteConsole(), nullptr);
    EXPECT_NE(mController->GetStandaloneLink().GetRemoteConsole(), first) << "a new console";
    EXPECT_EQ(mController->GetStandaloneLink().GetRemoteConsole()->GetServerName(), "Tarvex3.control");

    OutputMidiManager* output = mController->GetOutputMidiManager();
    ASSERT_NE(output, nullptr);
    // A controller that opens no port of the machine, so that selecting it cannot fail here.
    const auto& definitions = output->GetControllers();
    const auto portless =
        std::find_if(definitions.begin(), definitions.end(),
                     [](const ControllerDefinition& definition)
                     { return !definition.mName.empty() && !OutputMidiManager::OpensOutput(definition); });
    if (portless == definitions.end())
        GTEST_SKIP() << "the description names no MIDI controller without a port";
    ASSERT_FALSE(portless->mInputNames.empty());
    const std::string name = portless->mInputNames.front();
    // Found: the application's device becomes one of the manager's; a second removal and an
    // unknown device change nothing; the name is read no further than its size.
    mController->OnStandaloneHostNotification(0, name.c_str(), static_cast<int32_t>(name.size() + 1));
    PluginMessageThread::WaitForPostedWork();
    EXPECT_EQ(output->GetCurrentControllerName(), portless->mName);
    EXPECT_EQ(output->GetDevices(), std::vector<std::string>{name});
    const std::string longer = name + "XYZ";
    mController->OnStandaloneHostNotification(1, longer.c_str(), static_cast<int32_t>(name.size()) + 1);
    EXPECT_EQ(output->GetDevices(), std::vector<std::string>{name}) << "\"" << name << "X\" is not known";
    mController->OnStandaloneHostNotification(1, longer.c_str(), static_cast<int32_t>(name.size()));
    EXPECT_TRUE(output->GetDevices().empty());
    mController->OnStandaloneHostNotification(1, name.c_str(), static_cast<int32_t>(name.size() + 1));
    EXPECT_TRUE(output->GetDevices().empty());
}

TEST_F(InitialisedController, AFoundDeviceWithAPortSuffixSelectsItsControllerAndTheChoice)
{
    OutputMidiManager* output = mController->GetOutputMidiManager();
    ASSERT_NE(output, nullptr);
    const auto id = mController->GetReservedInternalParamId(ReservedParams::kMidiController, 0);
    ASSERT_TRUE(id.has_value());
    const BaseParameter* parameter = mController->FindParamInterface(*id);
    ASSERT_NE(parameter, nullptr);
    // A keyboard the machine names with a suffix after the name its definition gives.
    const auto& definitions = output->GetControllers();
    const auto keyboard =
        std::find_if(definitions.begin(), definitions.end(),
                     [](const ControllerDefinition& definition)
                     { return definition.mSubstringMatch && !definition.mInputNames.empty(); });
    if (keyboard == definitions.end())
        GTEST_SKIP() << "the description names no controller found by a part of its device name";
    const std::string controller = keyboard->mName;
    const auto& texts = parameter->GetValueStrings();
    const auto choice = std::find(texts.begin(), texts.end(), controller);
    ASSERT_NE(choice, texts.end()) << controller << " is a choice of \"MIDI Controller\"";
    ASSERT_NE(output->GetCurrentControllerName(), controller);

    const std::string device = keyboard->mInputNames.front() + " MIDI 1";
    mController->OnStandaloneHostNotification(0, device.c_str(), static_cast<int32_t>(device.size() + 1));
    PluginMessageThread::WaitForPostedWork();
    EXPECT_EQ(output->GetCurrentControllerName(), controller);
    EXPECT_EQ(output->GetDevices(), std::vector<std::string>{device});
    EXPECT_FLOAT_EQ(mController->GetParamFloatValue(*id),
                    static_cast<float>(choice - texts.begin()) / static_cast<float>(texts.size() - 1));

    // The choice is kept in the user's preferences: the next tests start from the generic one.
    {
        ScopedMessageThreadAccess access;
        const auto generic = std::find(texts.begin(), texts.end(), "Generic MIDI Controller");
        ASSERT_NE(generic, texts.end());
        mController->SetParamValue(
            2, *id,
            ParamValue(static_cast<float>(generic - texts.begin()) / static_cast<float>(texts.size() - 1)));
    }
    PluginMessageThread::WaitForPostedWork();
    EXPECT_EQ(output->GetCurrentControllerName(), "Generic MIDI Controller");
}

namespace
{
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

/// The normalized value of a list parameter's value text.
float ValueOf(const BaseParameter& parameter, const std::string& text)
{
    const auto& texts = parameter.GetValueStrings();
    const auto found = std::find(texts.begin(), texts.end(), text);
    EXPECT_NE(found, texts.end()) << text;
    return (static_cast<float>(found - texts.begin()) + 0.5f) / static_cast<float>(texts.size());
}
} // namespace

TEST_F(InitialisedController, ReservedParametersTellTheApplicationTheirPortsAndChannel)
{
    const auto& internalNames = ReservedParams::kReservedInternalNames;
    const auto globalIndex =
        std::find_if(internalNames.begin(), internalNames.end(),
                     [](const char* name) { return std::strcmp(name, "GlobalInputMidiChannel") == 0; });
    ASSERT_NE(globalIndex, internalNames.end());
    const auto globalChannel = mController->GetReservedInternalParamId(
        static_cast<uint32_t>(globalIndex - internalNames.begin()), 0);
    const auto midiController = mController->GetReservedInternalParamId(ReservedParams::kMidiController, 0);
    ASSERT_TRUE(globalChannel.has_value());
    ASSERT_TRUE(midiController.has_value());
    const BaseParameter* channelParameter = mController->FindParamInterface(*globalChannel);
    const BaseParameter* controllerParameter = mController->FindParamInterface(*midiController);
    ASSERT_TRUE(channelParameter && controllerParameter);
    ASSERT_GE(channelParameter->GetNbValueStrings(), 8u);
    const auto set = [&](int origin, ParamId id, float value)
    {
        {
            ScopedMessageThreadAccess access;
            mController->SetParamValue(origin, id, ParamValue(value));
        }
        PluginMessageThread::WaitForPostedWork();
    };
    const auto channelValue = [&](int index) {
        return (static_cast<float>(index) + 0.5f) / static_cast<float>(channelParameter->GetNbValueStrings());
    };

    // Before the application connects only the latest channel waits for it.
    set(2, *globalChannel, channelValue(5));
    set(2, *globalChannel, channelValue(6));
    RecordingApplication application;
    mController->SetStandaloneListener(&application);
    EXPECT_EQ(application.Of(14), (std::vector<std::vector<uint8_t>>{{6}}));
    set(2, *globalChannel, channelValue(3));
    EXPECT_EQ(application.Of(14).back(), std::vector<uint8_t>{3});

    // A controller chosen in the instance opens its port in the application; the host's choice
    // does not (the application made it).
    struct Case
    {
        int origin;
        const char* controller;
        bool sent;
    };
    // The choice is kept in the user's preferences: every case starts from a known one.
    const Case cases[] = {{0, "Generic MIDI Controller", false},
                          {2, "Generic 9 Knobs", true},
                          {0, "Generic MIDI Controller", false},
                          {2, "Generic 9 Knobs + 9 Faders", true},
                          {0, "Generic MIDI Controller", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.controller);
        const size_t before = application.Of(1).size();
        set(c.origin, *midiController, ValueOf(*controllerParameter, c.controller));
        ASSERT_EQ(application.Of(1).size(), before + (c.sent ? 1u : 0u));
        if (c.sent)
            EXPECT_EQ(application.Of(1).back(), Bytes(c.controller)) << "the controller's output port";
    }
    set(2, *globalChannel, channelValue(0));
}

TEST_F(InitialisedController, TheRemoteConsoleFollowsTheKeysTheEnginePlays)
{
    const auto first = mController->GetKeyboardNoteParamId(0);
    ASSERT_TRUE(first.has_value());
    mController->OnStandaloneHostNotification(2, nullptr, 0);
    const std::shared_ptr<RemoteController> console = mController->GetStandaloneLink().GetRemoteConsole();
    ASSERT_NE(console, nullptr);
    struct Step
    {
        int origin;
        int key;
        float value;
        bool played;
    };
    const Step steps[] = {
        {3, 60, 1.0f, true},  {3, 61, 0.5f, true},  {3, 60, 0.0f, false},
        {2, 62, 1.0f, false}, {3, 127, 1.0f, true},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.key);
        {
            ScopedMessageThreadAccess access;
            mController->SetParamValue(step.origin, *first + static_cast<ParamId>(step.key),
                                       ParamValue(step.value));
        }
        PluginMessageThread::WaitForPostedWork();
        EXPECT_EQ(console->IsKeyPlayed(step.key), step.played);
    }
    EXPECT_TRUE(console->IsKeyPlayed(61));
    EXPECT_FALSE(console->IsKeyPlayed(128));
    EXPECT_FALSE(console->IsKeyPlayed(-1));
}
