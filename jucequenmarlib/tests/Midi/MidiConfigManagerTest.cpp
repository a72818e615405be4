#include "jucequenmarlib/tests/Midi/MidiTestSupport.h"

#include <gtest/gtest.h>

namespace MidiTest
{

TEST(MidiConfigManager, UnassigningAParameterSparesItsNonExclusiveController)
{
    TestAssignmentManager manager;
    MidiAssignmentConfig config = NamedConfig("Mine");
    config.AssignCC(7, 0, 42, false, false);
    config.SetNonExclusive(7, 0, true);
    config.AssignCC(8, 0, 42, false, false);
    manager.UseConfig(config);
    RecordingListener listener;
    manager.AddListener(&listener);

    EXPECT_TRUE(manager.SetMIDICCAssigned(42, -1, -1, false, false));
    EXPECT_EQ(manager.GetCurrentMIDIConfig(false).GetParamId(7, 0), 42);
    EXPECT_FALSE(manager.GetCurrentMIDIConfig(false).HasCCAssignment(8, 0));
    ASSERT_EQ(listener.mAssignments.size(), 1u);
    EXPECT_EQ(listener.mAssignments[0].mParamId, -1);
    EXPECT_EQ(listener.mAssignments[0].mController, 8);
    EXPECT_TRUE(manager.GetCurrentMIDIConfig(false).IsModified());

    // Nothing left to remove but the non-exclusive one: with only
    // non-exclusive controllers, nothing is removed but the call succeeds.
    EXPECT_TRUE(manager.SetMIDICCAssigned(42, -1, -1, false, false));
    EXPECT_EQ(manager.GetCurrentMIDIConfig(false).GetParamId(7, 0), 42);
    EXPECT_FALSE(manager.SetMIDICCAssigned(77, -1, -1, false, false));
    manager.RemoveListener(&listener);
}

TEST(MidiConfigManager, OutOfRangeAssignmentsChangeNothing)
{
    TestAssignmentManager manager;
    manager.UseConfig(NamedConfig("Mine"));
    RecordingListener listener;
    manager.AddListener(&listener);
    EXPECT_FALSE(manager.SetMIDICCAssigned(5, 130, 0, false, false));
    EXPECT_FALSE(manager.SetMIDICCAssigned(5, 7, 16, false, false));
    EXPECT_TRUE(manager.GetCurrentMIDIConfig(false).GetCCTable().empty());
    EXPECT_FALSE(manager.GetCurrentMIDIConfig(false).IsModified());
    EXPECT_TRUE(listener.mAssignments.empty());
    manager.RemoveListener(&listener);
}

TEST(MidiConfigManager, AssigningNotifiesWithTheFullRangeAndLogs)
{
    LogCapture log;
    TestAssignmentManager manager;
    manager.UseConfig(NamedConfig("Mine"));
    RecordingListener listener;
    manager.AddListener(&listener);
    ASSERT_TRUE(manager.SetMIDICCAssigned(12, 74, 2, false, false));
    ASSERT_EQ(listener.mAssignments.size(), 1u);
    const auto& notice = listener.mAssignments[0];
    EXPECT_EQ(notice.mParamId, 12);
    EXPECT_EQ(notice.mController, 74);
    EXPECT_EQ(notice.mChannel, 2);
    EXPECT_EQ(notice.mMin, 0.0f);
    EXPECT_EQ(notice.mMax, 1.0f);
    EXPECT_TRUE(log.Contains("MidiConfigManager::SetMIDICCAssigned [CC 74,Ch2]"));
    EXPECT_EQ(manager.GetAssignmentWithFallback(74, 2, true).mParamId, 12);
    manager.RemoveListener(&listener);
}

TEST(MidiConfigManager, EditingAFactoryConfigurationMakesANumberedUserCopy)
{
    TestAssignmentManager manager;
    manager.AddOrReplaceMIDIConfig({"Generic", true}, NamedConfig("Generic", true), false);
    manager.AddOrReplaceMIDIConfig({"Generic", false}, NamedConfig("Generic"), false);
    manager.AddOrReplaceMIDIConfig({"Generic_1", false}, NamedConfig("Generic_1"), false);
    manager.SetCurrentMidiConfigName({"Generic", true});
    ASSERT_TRUE(manager.GetCurrentMIDIConfig(false).IsFactory());

    manager.SetMIDICCAssigned(3, 7, 0, false, false);
    EXPECT_EQ(manager.GetCurrentMIDIConfigName(), "Generic_2");
    EXPECT_EQ(manager.GetCurrentMIDIConfig(false).GetName(), "Generic_2");
    EXPECT_FALSE(manager.GetCurrentMIDIConfig(false).IsFactory());

    manager.SetMinMax(0.1f, 0.9f, 7, 0, false);
    EXPECT_EQ(manager.GetCurrentMIDIConfigName(), "Generic_2");

    // Stored back into the main list under its new identity.
    manager.StoreCurrentConfig(false);
    EXPECT_TRUE(manager.HasMIDIConfig({"Generic_2", false}));
    EXPECT_FALSE(manager.GetCurrentMIDIConfig(false).IsModified());
    EXPECT_EQ(manager.GetMIDIConfig({"Generic", true}).GetCCTable().size(), 0u);
}

TEST(MidiConfigManager, EditingAFactoryConfigurationWithAFreeNameKeepsTheName)
{
    TestAssignmentManager manager;
    manager.AddOrReplaceMIDIConfig({"Tessark", true}, NamedConfig("Tessark", true), false);
    manager.SetCurrentMidiConfigName({"Tessark", true});
    manager.SetRelative(true, 7, 0, false);
    EXPECT_EQ(manager.GetCurrentMIDIConfigName(), "Tessark");
    EXPECT_FALSE(manager.GetCurrentMIDIConfig(false).IsFactory());
    EXPECT_TRUE(manager.GetCurrentMIDIConfig(false).IsModified());
}

TEST(MidiConfigManager, StoringAConfigurationMissingFromItsListAppendsIt)
{
    LogCapture log;
    TestAssignmentManager manager;
    // A configuration restored from a host's project is current without
    // being in the list.
    ASSERT_TRUE(manager.SetCurrentMIDIConfigFromXml(
        "<rootnode><midiconfig name=\"Restored\" factory=\"0\">"
        "<assignment controller=\"7\" paramid=\"3\" channel=\"0\"/></midiconfig></rootnode>"));
    ASSERT_TRUE(manager.GetCurrentMIDIConfig(false).IsModified());
    manager.StoreCurrentConfig(false);
    EXPECT_TRUE(log.Contains("Cannot find current midi config in list. A new one will be created."));
    EXPECT_EQ(manager.GetMIDIConfig({"Restored", false}).GetParamId(7, 0), 3);
    EXPECT_FALSE(manager.GetCurrentMIDIConfig(false).IsModified());
}

TEST(MidiConfigManager, SelectingAMissingNameCopiesTheFirstConfiguration)
{
    TestAssignmentManager manager;
    MidiAssignmentConfig first = NamedConfig("First");
    first.AssignCC(1, 0, 10, false, false);
    manager.AddOrReplaceMIDIConfig(first.GetKey(), first, false);
    manager.AddOrReplaceMIDIConfig({"Second", false}, NamedConfig("Second"), false);
    manager.SetCurrentMidiConfigName({"Nowhere", false});
    EXPECT_EQ(manager.GetCurrentMIDIConfigName(), "Nowhere");
    EXPECT_EQ(manager.GetCurrentMIDIConfig(false).GetName(), "First");
    EXPECT_EQ(manager.GetCurrentMIDIConfig(false).GetParamId(1, 0), 10);
}

TEST(MidiConfigManager, SelectingAnUnknownFallbackEmptiesItAndTellsOnce)
{
    TestAssignmentManager manager;
    MidiAssignmentConfig pad = NamedConfig("Generic 9 Knobs", true, true);
    pad.AssignCC(20, 0, 5, false, false);
    manager.UseFallback(pad);
    RecordingListener listener;
    manager.AddListener(&listener);

    manager.SetCurrentFallbackMidiConfigName("Nothing like it");
    EXPECT_EQ(manager.GetCurrentFallbackMidiConfigName(), "");
    EXPECT_TRUE(manager.GetCurrentMIDIConfig(true).GetName().empty());
    EXPECT_TRUE(manager.GetCurrentMIDIConfig(true).GetCCTable().empty());
    EXPECT_EQ(listener.mFallbackChanged, 1);
    // The same name again changes nothing and tells nobody.
    manager.SetCurrentFallbackMidiConfigName("");
    EXPECT_EQ(listener.mFallbackChanged, 1);
    manager.RemoveListener(&listener);
}

TEST(MidiConfigManager, LeavingAFallbackConfigurationStoresItsEdits)
{
    TestAssignmentManager manager;
    MidiAssignmentConfig pad = NamedConfig("Generic 9 Knobs", true);
    pad.AssignCC(20, 0, 5, false, false);
    pad.SetEditable(20, 0, true);
    manager.UseFallback(pad);
    manager.AddOrReplaceMIDIConfig({"Tinvox", true}, NamedConfig("Tinvox", true), true);
    manager.SetMIDICCAssigned(6, 20, 0, true, false);
    manager.SetCurrentFallbackMidiConfigName("Tinvox");
    EXPECT_EQ(manager.GetMIDIConfig({"Generic 9 Knobs", true}, manager.GetFallbackList()).GetParamId(20, 0),
              6);
}

TEST(MidiConfigManager, DeletingTheCurrentConfigurationSelectsEmpty)
{
    TestAssignmentManager manager;
    manager.AddOrReplaceMIDIConfig({"Empty", true}, NamedConfig("Empty", true), false);
    manager.UseConfig(NamedConfig("Mine"));
    manager.SetControllerDefaultConfig(2, "Mine");
    manager.DeleteMIDIConfig({"Mine", false});
    EXPECT_EQ(manager.GetCurrentMIDIConfigName(), "Empty");
    EXPECT_TRUE(manager.GetCurrentMIDIConfig(false).IsFactory());
    EXPECT_FALSE(manager.HasMIDIConfig({"Mine", false}));
    EXPECT_EQ(manager.GetControllerDefaultConfig(2), "");
}

TEST(MidiConfigManager, ControllersSelectTheirDefaultOrTheirLayout)
{
    struct Case
    {
        std::string mController;
        std::string mExpectedName;
        bool mExpectedFactory;
        bool mUnknown;
    };
    const Case cases[] = {
        {"Generic 9 Knobs", "Generic", true, false},
        {"Tessark mk3", "Tessark", true, false},
        {"Pocketra 3", "Pocketra 3", true, false},
        {"Pocketra", "Generic", true, false},
        {"", "Mine", false, false}, // an empty name means row 0, which has a default here
        {"Some Keyboard", "Mine", false, true},
        {"Generic MIDI Controller", "Mine", false, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mController);
        LogCapture log;
        TestAssignmentManager manager;
        for (const char* layout : {"Generic", "Pocketra 3", "Tessark"})
            manager.AddOrReplaceMIDIConfig({layout, true}, NamedConfig(layout, true), false);
        manager.AddOrReplaceMIDIConfig({"Mine", false}, NamedConfig("Mine"), false);
        manager.SetControllerDefaultConfig(0, "Mine");
        RecordingListener listener;
        manager.AddListener(&listener);
        manager.SelectConfigForController(test.mController);
        EXPECT_EQ(manager.GetCurrentMIDIConfigName(), test.mExpectedName);
        EXPECT_EQ(manager.GetCurrentMIDIConfig(false).IsFactory(), test.mExpectedFactory);
        EXPECT_EQ(listener.mConfigChanged, 1);
        EXPECT_EQ(log.Contains("Unknown midi controller name required " + test.mController), test.mUnknown);
        manager.RemoveListener(&listener);
    }
}

// What SelectConfigForController would select, without selecting it.
TEST(MidiConfigManager, TheConfigurationForAControllerIsFoundWithoutSelectingIt)
{
    TestAssignmentManager manager;
    manager.AddOrReplaceMIDIConfig({"Generic", true}, NamedConfig("Generic", true), false);
    manager.AddOrReplaceMIDIConfig({"Pocketra 3", true}, NamedConfig("Pocketra 3", true), false);
    manager.AddOrReplaceMIDIConfig({"Mine", false}, NamedConfig("Mine"), false);
    manager.SetControllerDefaultConfig(1, "Mine");
    manager.SetCurrentMidiConfigName({"Generic", true});
    const std::pair<std::string, std::string> cases[] = {
        {"Pocketra 3", "Pocketra 3"},
        {"Generic 9 Knobs", "Mine"}, // its own default
        {"Generic MIDI Controller", "Generic"},
        {"Tessark", ""}, // the list has no "Tessark": the empty configuration
    };
    for (const auto& [controller, expected] : cases)
        EXPECT_EQ(manager.GetConfigForController(controller).GetName(), expected) << controller;
    EXPECT_EQ(manager.GetCurrentMIDIConfigName(), "Generic") << "nothing was selected";
}

// The user's pick-up mode reaches every reader of the assignments, on both
// sides: entries of mode none of the current configuration take it, entries
// of mode global follow it in the takeover.
TEST(MidiConfigManager, TheGlobalTakeoverModeReachesTheReaders)
{
    TestAssignmentManager manager;
    MidiAssignmentConfig current = NamedConfig("Mine");
    current.AssignCC(7, 0, 100, false, false);
    current.AssignCC(8, 0, 101, false, false);
    current.SetTakeoverMode(8, 0, TakeoverMode::Hook);
    current.AssignCC(9, 0, 102, false, false);
    current.SetTakeoverMode(9, 0, TakeoverMode::Global);
    manager.AddOrReplaceMIDIConfig({"Mine", false}, current, false);
    manager.SetCurrentMidiConfigName({"Mine", false});

    for (const TakeoverMode mode : {TakeoverMode::Scale, TakeoverMode::Hook, TakeoverMode::None})
    {
        manager.SetGlobalTakeoverMode(mode);
        EXPECT_EQ(manager.GetGlobalTakeoverMode(), mode);
        for (const int side : {MidiConfigManager::kMessageSide, MidiConfigManager::kAudioSide})
        {
            EXPECT_EQ(manager.GetAssignmentWithFallback(7, 0, false, side).mTakeover, mode);
            EXPECT_EQ(manager.GetAssignmentWithFallback(8, 0, false, side).mTakeover, TakeoverMode::Hook);
            EXPECT_EQ(manager.GetAssignmentWithFallback(9, 0, false, side).mTakeover, TakeoverMode::Global)
                << "the takeover reads the global mode for it";
        }
        // Mode global applies the global mode in the takeover itself: Scale
        // applies nothing without a previous value.
        float value = 0.8f;
        manager.ResetAllTakeover();
        EXPECT_EQ(
            manager.ApplyTakeover(MidiConfigManager::kMessageSide, 9, 0, TakeoverMode::Global, 0.1f, value),
            mode == TakeoverMode::None);
    }
}

TEST(MidiConfigManager, ListsAreSearchedByNameAndFactoryFlag)
{
    TestAssignmentManager manager;
    MidiAssignmentConfig user = NamedConfig("Generic");
    user.AssignCC(1, 0, 100, false, false);
    manager.AddOrReplaceMIDIConfig(user.GetKey(), user, false);
    manager.AddOrReplaceMIDIConfig({"Generic", true}, NamedConfig("Generic", true), false);
    manager.AddOrReplaceMIDIConfig({"Pads", false}, NamedConfig("Pads"), false);
    EXPECT_EQ(manager.GetNbMIDIConfigs(), 3);
    EXPECT_EQ(manager.GetMIDIConfig({"Generic", false}).GetParamId(1, 0), 100);
    EXPECT_EQ(manager.GetMIDIConfig({"Generic", true}).GetParamId(1, 0), -1);
    EXPECT_EQ(manager.GetMIDIConfigNames(false), (std::vector<std::string>{"Generic", "Pads"}));
    EXPECT_EQ(manager.GetMIDIConfigNames(true), (std::vector<std::string>{"Generic"}));
    EXPECT_TRUE(manager.GetMIDIConfig({"Absent", false}).GetName().empty());
    EXPECT_EQ(manager.FindMIDIConfig({"Pads", false}, manager.GetMainList()), 2);
}

TEST(MidiConfigManager, ListenersMayLeaveWhileBeingTold)
{
    struct Leaving : RecordingListener
    {
        MidiConfigManager* mManager = nullptr;
        RecordingListener* mOther = nullptr;
        void OnMIDIConfigChanged() override
        {
            RecordingListener::OnMIDIConfigChanged();
            mManager->RemoveListener(this);
            mManager->RemoveListener(mOther);
        }
    };
    TestAssignmentManager manager;
    Leaving first;
    RecordingListener second;
    first.mManager = &manager;
    first.mOther = &second;
    manager.AddListener(&first);
    manager.AddListener(&second);
    manager.NotifyMIDIConfigChanged();
    EXPECT_EQ(first.mConfigChanged, 1);
    EXPECT_EQ(second.mConfigChanged, 0);
}

TEST(MidiConfigManager, BasicManagerAnswersNothing)
{
    BasicMidiAssignmentManager& basic = BasicMidiAssignmentManager::GetInstance();
    EXPECT_FALSE(basic.IsChannelPressure(128));
    EXPECT_FALSE(basic.IsPitchBend(129));
    // The layout check holds for the tables' own layout only.
    const struct
    {
        int32_t channels;
        int32_t perChannel;
        bool matches;
    } layouts[] = {{16, 130, true}, {16, 128, false}, {15, 130, false}, {0, 0, false}, {130, 16, false}};
    for (const auto& layout : layouts)
        EXPECT_EQ(basic.CheckAssignmentLimits(layout.channels, layout.perChannel), layout.matches)
            << layout.channels << " x " << layout.perChannel;
    EXPECT_FALSE(basic.IsMidiLearnActive());
    EXPECT_EQ(basic.GetMidiLearnParamId(), -1);
    EXPECT_EQ(basic.GetMidiLearnActiveParamId(), -1);
    EXPECT_EQ(basic.GetAssignmentNotificationParamId(), -1);
    EXPECT_EQ(basic.GetParamName(3), "");
    EXPECT_FALSE(basic.LearnMidiController(7, 0));
}

} // namespace MidiTest
