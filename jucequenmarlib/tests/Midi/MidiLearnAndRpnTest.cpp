#include "jucequenmarlib/tests/Midi/MidiTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace MidiTest
{

namespace
{
/// What a fed byte gives: nothing yet, a complete message, or nothing for an ordinary controller.
constexpr bool kWaits = false;
constexpr bool kCompletes = true;
constexpr bool kPasses = false;

float Byte(int value)
{
    return static_cast<float>(value) / 127.0f;
}
} // namespace

// ---- RPN and NRPN ---------------------------------------------------------------------------

TEST(MidiRpn, Sequences)
{
    struct Step
    {
        int32_t mController;
        int32_t mChannel;
        int mByte;
        bool mCompletes;
    };
    struct Case
    {
        const char* mWhat;
        std::vector<Step> mSteps;
        RpnMessage mExpected; // checked when the last step completes
    };
    const Case cases[] = {
        {"NRPN in order",
         {{99, 0, 1, kWaits}, {98, 0, 2, kWaits}, {6, 0, 3, kWaits}, {38, 0, 4, kCompletes}},
         {130, 388, true, 0}},
        {"RPN, data LSB first",
         {{101, 2, 0, kWaits}, {100, 2, 5, kWaits}, {38, 2, 127, kWaits}, {6, 2, 127, kCompletes}},
         {5, 16383, false, 2}},
        {"a second data entry needs the number again",
         {{99, 0, 1, kWaits},
          {98, 0, 2, kWaits},
          {6, 0, 3, kWaits},
          {38, 0, 4, kCompletes},
          {38, 0, 5, kWaits},
          {6, 0, 5, kWaits}},
         {}},
        {"data entry right after creation is RPN 0",
         {{6, 3, 2, kWaits}, {38, 3, 0, kCompletes}},
         {0, 256, false, 3}},
        {"the first channel clears the data of a new collector",
         {{38, 0, 5, kWaits},
          {101, 0, 0, kWaits},
          {100, 0, 7, kWaits},
          {6, 0, 2, kWaits},
          {38, 0, 5, kCompletes}},
         {7, 261, false, 0}},
        {"a number byte clears the data",
         {{101, 0, 0, kWaits},
          {100, 0, 0, kWaits},
          {6, 0, 3, kWaits},
          {99, 0, 1, kWaits},
          {98, 0, 2, kWaits},
          {6, 0, 7, kWaits},
          {38, 0, 8, kCompletes}},
         {130, 7 * 128 + 8, true, 0}},
        {"a change of channel clears the data",
         {{99, 0, 1, kWaits},
          {98, 0, 2, kWaits},
          {6, 0, 3, kWaits},
          {38, 1, 4, kWaits},
          {6, 1, 9, kCompletes}},
         {130, 9 * 128 + 4, true, 1}},
        {"the last number kind wins",
         {{99, 0, 1, kWaits}, {100, 0, 2, kWaits}, {6, 0, 0, kWaits}, {38, 0, 1, kCompletes}},
         {130, 1, false, 0}},
        {"ordinary controllers pass", {{7, 0, 3, kPasses}, {0, 0, 3, kPasses}}, {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        MidiRPN collector;
        std::optional<RpnMessage> last;
        for (std::size_t index = 0; index < test.mSteps.size(); ++index)
        {
            const Step& step = test.mSteps[index];
            last = collector.Feed(step.mController, step.mChannel, Byte(step.mByte));
            EXPECT_EQ(last.has_value(), step.mCompletes) << "step " << index;
        }
        if (test.mSteps.back().mCompletes)
        {
            ASSERT_TRUE(last.has_value());
            EXPECT_EQ(last->mNumber, test.mExpected.mNumber);
            EXPECT_EQ(last->mValue, test.mExpected.mValue);
            EXPECT_EQ(last->mNrpn, test.mExpected.mNrpn);
            EXPECT_EQ(last->mChannel, test.mExpected.mChannel);
        }
    }
}

// Asking for the message of an incomplete sequence gives nothing and keeps what came; a complete
// one is given once, and asking again finds the bytes cleared.
TEST(MidiRpn, TryGetMessageKeepsAnIncompleteSequence)
{
    MidiRPN collector;
    EXPECT_FALSE(collector.Feed(101, 0, Byte(0)));
    EXPECT_FALSE(collector.Feed(100, 0, Byte(7)));
    EXPECT_FALSE(collector.TryGetMessage());
    EXPECT_FALSE(collector.Feed(6, 0, Byte(2)));
    EXPECT_FALSE(collector.TryGetMessage());
    const std::optional<RpnMessage> message = collector.Feed(38, 0, Byte(5));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->mNumber, 7);
    EXPECT_EQ(message->mValue, 261);
    EXPECT_FALSE(collector.TryGetMessage());
}

TEST(MidiRpn, BytesAndValues)
{
    EXPECT_EQ(MidiRPN::ToByte(0.5f), 64);  // 63.5 rounds away from zero
    EXPECT_EQ(MidiRPN::ToByte(1.5f), 127); // held
    EXPECT_EQ(MidiRPN::ToByte(-1.0f), 0);
    EXPECT_EQ(MidiRPN::DataToNormalized(16383), 1.0f);
    EXPECT_FLOAT_EQ(MidiRPN::DataToNormalized(8192), 8192.0f / 16383.0f);

    // The signed format: 0 up to 8191 are 0 to just under 1, 8192 up are -1 to just under 0.
    const std::pair<int32_t, float> signedCases[] = {{0, 0.0f},     {4096, 0.5f},   {8191, 8191.0f / 8192.0f},
                                                     {8192, -1.0f}, {12288, -0.5f}, {16383, -1.0f / 8192.0f}};
    for (const auto& [data, expected] : signedCases)
        EXPECT_FLOAT_EQ(MidiRPN::DataToSigned(data), expected) << data;
}

TEST(MidiRpn, MessagesAreLookedUpInTheFallbackConfiguration)
{
    TestAssignmentManager manager;
    MidiAssignmentConfig current = NamedConfig("Mine");
    current.AssignRPN(130, 0, 99, false, true); // the current configuration maps nothing here
    manager.UseConfig(current);
    RpnMessage message{130, 388, true, 0};
    EXPECT_EQ(manager.FindRpnNrpnAssignment(message), -1);

    MidiAssignmentConfig controller = NamedConfig("Tessark", true, true);
    controller.AssignRPN(130, 0, 12, false, true);
    controller.AssignRPN(5, 2, 13, false, false);
    manager.UseFallback(controller);
    EXPECT_EQ(manager.FindRpnNrpnAssignment(message), 12);
    EXPECT_EQ(manager.FindRpnNrpnAssignment({5, 0, false, 2}), 13);
    EXPECT_EQ(manager.FindRpnNrpnAssignment({5, 0, true, 2}), -1);
    EXPECT_EQ(manager.FindRpnNrpnAssignment({130, 0, true, 1}), -1);

    manager.SetCurrentFallbackMidiConfigName("no such controller");
    EXPECT_EQ(manager.FindRpnNrpnAssignment(message), -1);
}

// ---- MIDI learn ------------------------------------------------------------------------------------

TEST(MidiLearn, TheFirstControllerMovedIsTakenFromItsParameter)
{
    TestAssignmentManager manager;
    MidiAssignmentConfig config = NamedConfig("Mine");
    config.AssignCC(7, 0, 20, false, false); // P's old controller
    config.AssignCC(1, 0, 21, false, false); // controller 1 drives Q
    config.AssignCC(2, 0, 21, false, false); // and so does controller 2
    config.SetNonExclusive(2, 0, true);
    manager.UseConfig(config);
    RecordingListener listener;
    manager.AddListener(&listener);
    manager.SetMidiLearnActive(true);
    manager.ArmLearnState(20);

    EXPECT_TRUE(manager.LearnMidiController(1, 0));
    const MidiAssignmentConfig& result = manager.GetCurrentMIDIConfig(false);
    EXPECT_EQ(result.GetParamId(1, 0), 20);
    EXPECT_FALSE(result.HasCCAssignment(7, 0)); // P left its old controller
    EXPECT_EQ(result.GetParamId(2, 0), 21);     // Q keeps its non-exclusive one
    EXPECT_EQ(manager.GetControllersAssignedToParam(20, false, false),
              (std::vector<MidiConfigManager::ControllerSlot>{{1, 0}}));
    // Q's removal does not ask the host to read the mapping again; P's assignment does.
    EXPECT_EQ(manager.mHostNotices, 1);
    ASSERT_FALSE(listener.mAssignments.empty());
    EXPECT_EQ(listener.mAssignments.back().mParamId, 20);
    EXPECT_EQ(manager.GetAssignmentWithFallback(1, 0, true, MidiConfigManager::kAudioSide).mParamId, 20);

    // Moving the same controller again changes nothing.
    const std::size_t notices = listener.mAssignments.size();
    EXPECT_FALSE(manager.LearnMidiController(1, 0));
    EXPECT_EQ(listener.mAssignments.size(), notices);
    manager.RemoveListener(&listener);
}

TEST(MidiLearn, NothingIsLearnedWithoutLearnModeOrParameter)
{
    struct Case
    {
        bool mActive;
        int32_t mParam;
    };
    for (const Case& test : {Case{false, 20}, Case{true, -1}})
    {
        TestAssignmentManager manager;
        manager.UseConfig(NamedConfig("Mine"));
        manager.SetMidiLearnActive(test.mActive);
        manager.ArmLearnState(test.mParam);
        EXPECT_FALSE(manager.LearnMidiController(7, 0));
        EXPECT_TRUE(manager.GetCurrentMIDIConfig(false).GetCCTable().empty());
    }
}

TEST(MidiLearn, LearningAFactoryConfigurationMakesAUserCopy)
{
    TestAssignmentManager manager;
    MidiAssignmentConfig factory = NamedConfig("Generic", true);
    factory.AssignCC(74, 0, 33, false, false);
    manager.AddOrReplaceMIDIConfig(factory.GetKey(), factory, false);
    manager.SetCurrentMidiConfigName(factory.GetKey());
    manager.SetMidiLearnActive(true);
    manager.ArmLearnState(34);
    ASSERT_TRUE(manager.LearnMidiController(74, 0));
    EXPECT_FALSE(manager.GetCurrentMIDIConfig(false).IsFactory());
    EXPECT_TRUE(manager.GetCurrentMIDIConfig(false).IsModified());
    EXPECT_EQ(manager.GetCurrentMIDIConfig(false).GetParamId(74, 0), 34);
    // The factory configuration in the list is untouched.
    EXPECT_EQ(manager.GetMIDIConfig({"Generic", true}).GetParamId(74, 0), 33);
}

// The learn state walks off -> armed -> learned, and a controller reader on
// another thread sees learn mode as the model last published it.
TEST(MidiLearn, TheLearnStateWalksFromArmedToLearnedAndReachesTheAudioSide)
{
    using Phase = MidiLearnState::Phase;
    TestAssignmentManager manager;
    manager.UseConfig(NamedConfig("Mine"));
    EXPECT_EQ(manager.GetLearnState().GetPhase(), Phase::kIdle);
    EXPECT_FALSE(manager.IsLearnActiveOnSide(MidiConfigManager::kAudioSide));

    // Choosing a parameter outside learn mode arms nothing yet.
    manager.SetMidiLearnParamId(20, false);
    EXPECT_EQ(manager.GetLearnState().GetPhase(), Phase::kIdle);
    manager.SetMidiLearnActive(true);
    EXPECT_EQ(manager.GetLearnState().GetPhase(), Phase::kArmed);
    EXPECT_TRUE(manager.IsLearnActiveOnSide(MidiConfigManager::kAudioSide));
    EXPECT_EQ(manager.GetMidiLearnParamId(), 20);

    ASSERT_TRUE(manager.LearnMidiController(5, 0));
    EXPECT_EQ(manager.GetLearnState().GetPhase(), Phase::kLearned);
    // An assignment made some other way does not count as learned.
    manager.SetMidiLearnParamId(21, false);
    EXPECT_EQ(manager.GetLearnState().GetPhase(), Phase::kArmed);
    manager.SetMIDICCAssigned(20, 6, 0, false, false);
    EXPECT_EQ(manager.GetLearnState().GetPhase(), Phase::kArmed);

    manager.SetMidiLearnActive(false);
    EXPECT_EQ(manager.GetLearnState().GetPhase(), Phase::kIdle);
    EXPECT_FALSE(manager.IsLearnActiveOnSide(MidiConfigManager::kAudioSide));
    EXPECT_EQ(manager.GetMidiLearnParamId(), 21) << "the choice stays for the next time";
    EXPECT_FALSE(manager.LearnMidiController(7, 0));
}

} // namespace MidiTest
