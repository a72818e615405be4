#include "jucequenmarlib/tests/Midi/MidiTestSupport.h"

#include <gtest/gtest.h>

namespace MidiTest
{

TEST(MidiAssignmentConfig, NewConfigurationIsReadonlyUserUnmodified)
{
    const MidiAssignmentConfig config;
    EXPECT_TRUE(config.IsReadonly());
    EXPECT_FALSE(config.IsFactory());
    EXPECT_FALSE(config.IsModified());
    EXPECT_TRUE(config.GetName().empty());
}

TEST(MidiAssignmentConfig, LongNamesAreCutAtACharacterBoundary)
{
    struct Case
    {
        std::string mName;
        std::string mExpected;
    };
    const std::string e = "\xC3\xA9"; // two bytes
    const Case cases[] = {
        {std::string(200, 'a'), std::string(127, 'a')},
        {std::string(127, 'b'), std::string(127, 'b')},
        // The 127th byte would be the first half of a two-byte character.
        {std::string(126, 'c') + e + "zz", std::string(126, 'c')},
        {std::string(125, 'd') + e + "zz", std::string(125, 'd') + e},
    };
    for (const Case& test : cases)
    {
        MidiAssignmentConfig config;
        config.SetName(test.mName, true);
        EXPECT_EQ(config.GetName(), test.mExpected);
        EXPECT_TRUE(config.IsFactory());
    }
}

TEST(MidiAssignmentConfig, MalformedUtf8InNamesIsReplaced)
{
    struct Case
    {
        std::string mName;
        std::string mExpected;
    };
    const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD
    const Case cases[] = {
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"bad \xFF byte", "bad " + replacement + " byte"},
        {"cut \xE2\x82", "cut " + replacement},
        {"surrogate \xED\xA0\x80", "surrogate " + replacement},
        // Replaced first, then cut at a character boundary.
        {std::string(125, 'a') + "\xFF", std::string(125, 'a')},
    };
    for (const Case& test : cases)
    {
        MidiAssignmentConfig config;
        config.SetName(test.mName, false);
        EXPECT_EQ(config.GetName(), test.mExpected) << test.mName;
    }
}

TEST(MidiAssignmentConfig, AbsentSlotsAnswerTheDefaults)
{
    const MidiAssignmentConfig config;
    const MidiAssignmentInfo info = config.GetAssignment(7, 0);
    EXPECT_EQ(info.mParamId, 0);
    EXPECT_FALSE(info.mFound);
    EXPECT_EQ(info.mMin, 0.0f);
    EXPECT_EQ(info.mMax, 1.0f);
    EXPECT_EQ(info.mTakeover, TakeoverMode::None);
    EXPECT_EQ(config.GetParamId(7, 0), -1);
    EXPECT_EQ(config.GetMin(7, 0), 0.0f);
    EXPECT_EQ(config.GetMax(7, 0), 1.0f);
    float min = -1.0f;
    float max = -1.0f;
    config.GetRPNMinMax(3, 0, true, min, max);
    EXPECT_EQ(min, 0.0f);
    EXPECT_EQ(max, 1.0f);
}

TEST(MidiAssignmentConfig, RangeEndsAreKeptInSevenAndFourteenBits)
{
    MidiAssignmentConfig config;
    config.AssignCC(7, 0, 10, false, false);
    config.SetMinMax(7, 0, 0.25f, 0.6f);
    // 31.75 -> 32 and 76.2 -> 76.
    EXPECT_FLOAT_EQ(config.GetMin(7, 0), 32.0f / 127.0f);
    EXPECT_FLOAT_EQ(config.GetMax(7, 0), 76.0f / 127.0f);
    // Out-of-range ends are held, never wrapped.
    config.SetMinMax(7, 0, -3.0f, 300.0f);
    EXPECT_EQ(config.GetMin(7, 0), 0.0f);
    EXPECT_EQ(config.GetMax(7, 0), 1.0f);

    config.AssignRPN(300, 1, 11, false, false);
    config.SetRPNMinMax(300, 1, false, 0.25f, 0.5f);
    float min = 0.0f;
    float max = 0.0f;
    config.GetRPNMinMax(300, 1, false, min, max);
    EXPECT_FLOAT_EQ(min, 4096.0f / 16383.0f); // 4095.75 -> 4096
    EXPECT_FLOAT_EQ(max, 8192.0f / 16383.0f); // 8191.5 -> 8192, half away from zero
}

TEST(MidiAssignmentConfig, AssigningTakesTheParameterFromItsOtherExclusivePlaces)
{
    struct Case
    {
        const char* mWhat;
        bool mOldNonExclusive;
        bool mNewSlotNonExclusive;
        bool mNewIsNrpn;
        bool mOldKept;
    };
    const Case cases[] = {
        {"plain move", false, false, false, false},
        {"old slot non-exclusive", true, false, false, true},
        {"new slot non-exclusive", false, true, false, true},
        {"NRPN takes the CC", false, false, true, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        MidiAssignmentConfig config;
        config.AssignCC(7, 0, 42, false, false);
        config.SetNonExclusive(7, 0, test.mOldNonExclusive);
        if (test.mNewSlotNonExclusive)
        {
            // A kept entry without parameter carries the flag into the assignment.
            config.AssignCC(8, 0, 99, false, false);
            config.SetNonExclusive(8, 0, true);
            config.UnassignCC(8, 0);
            ASSERT_EQ(config.GetParamId(8, 0), -1);
        }
        if (test.mNewIsNrpn)
            config.AssignRPN(3, 0, 42, false, true);
        else
            config.AssignCC(8, 0, 42, false, false);
        EXPECT_EQ(config.GetParamId(7, 0), test.mOldKept ? 42 : -1);
        EXPECT_EQ(config.HasCCAssignment(7, 0), test.mOldKept || test.mOldNonExclusive);
        const auto* places = config.FindReverseEntries(42);
        ASSERT_NE(places, nullptr);
        EXPECT_EQ(places->size(), test.mOldKept ? 2u : 1u);
    }
}

// An ignored slot keeps its entry through the unassignment that starts a
// reassignment; its former parameter must still lose the slot, or assigning
// that parameter elsewhere later clears the slot's new parameter.
TEST(MidiAssignmentConfig, ReassigningASlotMovesItsReverseEntry)
{
    for (const bool ignored : {false, true})
    {
        SCOPED_TRACE(ignored ? "ignored slot" : "plain slot");
        MidiAssignmentConfig config;
        config.AssignCC(7, 0, 42, ignored, false);
        config.AssignCC(7, 0, 43, false, false);
        EXPECT_EQ(config.FindReverseEntries(42), nullptr);
        ASSERT_NE(config.FindReverseEntries(43), nullptr);
        EXPECT_EQ(config.GetParamId(7, 0), 43);
        config.AssignCC(8, 0, 42, false, false);
        EXPECT_EQ(config.GetParamId(7, 0), 43);
    }
}

TEST(MidiAssignmentConfig, UnassigningKeepsEditableEntriesAndLeavesIgnoreEntries)
{
    MidiAssignmentConfig config;
    config.AssignCC(1, 2, 50, false, false);
    config.SetEditable(1, 2, true);
    config.SetMinMax(1, 2, 0.2f, 0.8f);
    config.UnassignCC(1, 2);
    ASSERT_TRUE(config.HasCCAssignment(1, 2));
    EXPECT_EQ(config.GetParamId(1, 2), -1);
    EXPECT_FLOAT_EQ(config.GetMin(1, 2), 25.0f / 127.0f);
    EXPECT_EQ(config.FindReverseEntries(50), nullptr);

    config.AssignCC(64, 0, 51, true, false);
    config.UnassignCC(64, 0);
    EXPECT_EQ(config.GetParamId(64, 0), 51);

    config.AssignCC(10, 0, 52, false, false);
    config.UnassignCC(10, 0);
    EXPECT_FALSE(config.HasCCAssignment(10, 0));
}

TEST(MidiAssignmentConfig, SlotsWithoutParameterDoNotCompete)
{
    // Files declare editable or ignored slots without a parameter; a later
    // one must not remove an earlier one.
    MidiAssignmentConfig config;
    config.AssignCC(20, 0, -1, false, false);
    config.SetTakeoverMode(20, 0, TakeoverMode::Hook);
    config.AssignCC(21, 0, -1, false, false);
    EXPECT_TRUE(config.HasCCAssignment(20, 0));
    EXPECT_EQ(config.GetAssignment(20, 0).mTakeover, TakeoverMode::Hook);
}

TEST(MidiAssignmentConfig, AssigningKeepsTakeoverAndEditingFlagsButResetsRange)
{
    MidiAssignmentConfig config;
    config.AssignCC(74, 3, 5, false, false);
    config.SetTakeoverMode(74, 3, TakeoverMode::Scale);
    config.SetEditable(74, 3, true);
    config.SetRelative(74, 3, true);
    config.SetMinMax(74, 3, 0.5f, 0.5f);
    config.AssignCC(74, 3, 6, false, true);
    const MidiAssignmentInfo info = config.GetAssignment(74, 3);
    EXPECT_EQ(info.mParamId, 6);
    EXPECT_EQ(info.mTakeover, TakeoverMode::Scale);
    EXPECT_TRUE(config.IsEditable(74, 3));
    EXPECT_FALSE(info.mRelative);
    EXPECT_EQ(info.mMin, 0.0f);
    EXPECT_EQ(info.mMax, 1.0f);
    EXPECT_TRUE(info.mOnlyIfChanged);
}

TEST(MidiAssignmentConfig, MergeChangesOnlyEditableEntries)
{
    MidiAssignmentConfig factory;
    factory.AssignCC(1, 0, 10, false, false);
    factory.SetEditable(1, 0, true);
    factory.AssignCC(2, 0, 20, false, false); // not editable
    factory.AssignCC(3, 0, 30, false, false);
    factory.SetEditable(3, 0, true);
    factory.AssignRPN(100, 0, 40, false, true);
    factory.SetRPNEditable(100, 0, true, true);

    MidiAssignmentConfig user;
    user.AssignCC(1, 0, 11, false, false);
    user.SetMinMax(1, 0, 0.5f, 1.0f);
    user.SetRelative(1, 0, true);
    user.AssignCC(2, 0, 21, false, false);
    user.AssignCC(5, 0, 51, false, false); // the factory has no such slot
    user.AssignRPN(100, 0, 41, false, true);

    factory.MergeEditableFrom(user);
    EXPECT_EQ(factory.GetParamId(1, 0), 11);
    EXPECT_TRUE(factory.IsRelative(1, 0));
    EXPECT_FLOAT_EQ(factory.GetMin(1, 0), 64.0f / 127.0f);
    EXPECT_EQ(factory.GetParamId(2, 0), 20);
    EXPECT_EQ(factory.GetParamId(3, 0), -1); // editable, absent from the user's file
    EXPECT_FALSE(factory.HasCCAssignment(5, 0));
    ASSERT_NE(factory.FindNRPN(100, 0), nullptr);
    EXPECT_EQ(factory.FindNRPN(100, 0)->mParamId, 41);
    // The reverse table follows the merged entries.
    ASSERT_NE(factory.FindReverseEntries(11), nullptr);
    EXPECT_EQ(factory.FindReverseEntries(10), nullptr);
}

} // namespace MidiTest
