// The link with the maker's standalone application: message kinds and bytes,
// what waits for the application, and the notifications it sends back.
#include "tests/VST3/ControllerFixture.h"

#include "wrapperlib/src/VST3/ReservedParams.h"

#include <gtest/gtest.h>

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

TEST(StandaloneHostNotifier, MessagesWaitPerKindWithTheirLatestBytes)
{
    StandaloneHostNotifier notifier;
    notifier.SendToStandalone(StandaloneHostNotifier::kGlobalInputChannel, {3});
    notifier.SendToStandalone(StandaloneHostNotifier::kGlobalInputChannel, {5});
    notifier.SendToStandalone(StandaloneHostNotifier::kOpenMidiPort, {'A'});
    RecordingApplication application;
    notifier.SetStandaloneListener(&application);
    EXPECT_EQ(application.Of(14), (std::vector<std::vector<uint8_t>>{{5}}));
    EXPECT_EQ(application.Of(1), (std::vector<std::vector<uint8_t>>{{'A'}}));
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
    const char device[] = "No Such Keyboard";
    mController->OnStandaloneHostNotification(0, device, sizeof(device));
    mController->OnStandaloneHostNotification(0, nullptr, 0);
    mController->OnStandaloneHostNotification(1, nullptr, 0);
    mController->OnStandaloneHostNotification(2, nullptr, 0);
    mController->OnStandaloneHostNotification(99, device, sizeof(device));
    PluginMessageThread::WaitForPostedWork();
    EXPECT_EQ(mController->GetParamFloatValue(*id), before);
}
