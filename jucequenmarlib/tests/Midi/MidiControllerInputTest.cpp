#include "jucequenmarlib/tests/Midi/MidiTestSupport.h"

#include "basictools/tests/SingletonLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace MidiTest
{

namespace
{
constexpr int kMsg = MidiConfigManager::kMessageSide;
constexpr int kAudio = MidiConfigManager::kAudioSide;
} // namespace

// ---- Lookup with the fall-back rules ---------------------------------------------------

TEST(MidiLookup, FallbackRules)
{
    enum Expect
    {
        kFromCurrent,
        kFromFallback,
        kNotFound,
    };
    struct Case
    {
        const char* mWhat;
        std::string mCurrentName;
        bool mCurrentHasSlot;
        bool mCurrentSlotUnassigned; // an editable entry kept without parameter
        std::string mFallbackName;
        bool mFallbackReadonly;
        bool mFallbackHasSlot;
        bool mFallbackIgnore;
        bool mCurrentFirst;
        bool mUseFallback;
        Expect mExpect;
    };
    const Case cases[] = {
        {"current first wins", "Mine", true, false, "Generic 9 Knobs", true, true, false, true, true,
         kFromCurrent},
        {"current first skips a slot without parameter", "Mine", true, true, "Generic 9 Knobs", false, true,
         false, true, true, kFromFallback},
        {"without fallback: the current one", "Mine", false, false, "Generic 9 Knobs", true, true, false,
         false, false, kNotFound},
        {"fallback lacks the slot, readonly and named", "Mine", true, false, "Generic 9 Knobs", true, false,
         false, false, true, kNotFound},
        {"fallback lacks the slot, not readonly", "Mine", true, false, "Generic 9 Knobs", false, false, false,
         false, true, kFromCurrent},
        {"fallback has the slot", "Mine", true, false, "Generic 9 Knobs", false, true, false, false, true,
         kFromFallback},
        {"fallback with ignore", "Mine", true, false, "Generic 9 Knobs", false, true, true, false, true,
         kNotFound},
        {"ignore yields to the current one when it comes first", "Mine", true, false, "Generic 9 Knobs",
         false, true, true, true, true, kFromCurrent},
        {"shared fallback, readonly", "Mine", true, false, "Generic 9 Knobs + 9 Faders", true, true, false,
         false, true, kFromFallback},
        {"shared fallback, editable", "Mine", true, false, "Generic 9 Knobs + 9 Faders", false, true, false,
         false, true, kFromCurrent},
        {"shared fallback, current without name", "", true, false, "Generic 9 Knobs + 9 Faders", false, true,
         false, false, true, kFromFallback},
        {"no fallback selected", "Mine", true, false, "", false, false, false, false, true, kFromCurrent},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        TestAssignmentManager manager;
        MidiAssignmentConfig current = NamedConfig(test.mCurrentName);
        if (test.mCurrentHasSlot)
        {
            current.AssignCC(7, 3, 100, false, false);
            current.SetMinMax(7, 3, 0.0f, 0.5f);
            if (test.mCurrentSlotUnassigned)
            {
                current.SetEditable(7, 3, true);
                current.UnassignCC(7, 3);
            }
        }
        manager.UseConfig(current);
        if (!test.mFallbackName.empty())
        {
            MidiAssignmentConfig fallback = NamedConfig(test.mFallbackName, true, test.mFallbackReadonly);
            if (test.mFallbackHasSlot)
            {
                fallback.AssignCC(7, 3, 200, test.mFallbackIgnore, false);
                fallback.SetTakeoverMode(7, 3, TakeoverMode::Hook);
            }
            manager.UseFallback(fallback);
        }
        manager.SetCurrentFirst(test.mCurrentFirst);

        for (const int side : {kMsg, kAudio})
        {
            const MidiAssignmentInfo info = manager.GetAssignmentWithFallback(7, 3, test.mUseFallback, side);
            switch (test.mExpect)
            {
            case kFromCurrent:
                EXPECT_TRUE(info.mFound);
                EXPECT_EQ(info.mParamId, test.mCurrentSlotUnassigned ? -1 : 100);
                EXPECT_FLOAT_EQ(info.mMax, 64.0f / 127.0f);
                break;
            case kFromFallback:
                EXPECT_TRUE(info.mFound);
                EXPECT_EQ(info.mParamId, 200);
                EXPECT_EQ(info.mTakeover, TakeoverMode::Hook);
                break;
            case kNotFound:
                EXPECT_FALSE(info.mFound);
                break;
            }
        }
    }
}

TEST(MidiLookup, EditsReachReadersAtOnce)
{
    TestAssignmentManager manager;
    manager.UseConfig(NamedConfig("Mine"));
    EXPECT_FALSE(manager.GetAssignmentWithFallback(1, 0, true, kAudio).mFound);
    manager.SetMIDICCAssigned(9, 1, 0, false, false);
    EXPECT_EQ(manager.GetAssignmentWithFallback(1, 0, true, kAudio).mParamId, 9);
    manager.SetMinMax(0.2f, 0.6f, 1, 0, false);
    EXPECT_FLOAT_EQ(manager.GetAssignmentWithFallback(1, 0, true, kAudio).mMin, 25.0f / 127.0f);
    manager.SetRelative(true, 1, 0, false);
    EXPECT_TRUE(manager.GetAssignmentWithFallback(1, 0, true, kMsg).mRelative);
    manager.SetMIDICCAssigned(9, -1, -1, false, false);
    EXPECT_FALSE(manager.GetAssignmentWithFallback(1, 0, true, kAudio).mFound);
    // Out-of-range slots are simply not assigned.
    EXPECT_FALSE(manager.GetAssignmentWithFallback(130, 0, true, kAudio).mFound);
    EXPECT_FALSE(manager.GetAssignmentWithFallback(0, 16, true, kAudio).mFound);
}

TEST(MidiLookup, ReadersOnOtherThreadsWhileTheMessageThreadEdits)
{
    TestAssignmentManager manager;
    manager.UseConfig(NamedConfig("Mine"));
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::atomic<long> reads{0};
    auto reader = [&](int side)
    {
        while (!stop.load())
        {
            const MidiAssignmentInfo info = manager.GetAssignmentWithFallback(7, 0, true, side);
            // Either unassigned or one of the two parameters, never anything torn.
            if (info.mFound && info.mParamId != 1 && info.mParamId != 2)
                ++wrong;
            ++reads;
        }
    };
    // The audio thread and two threads of the host's parameter calls.
    std::thread audio(reader, kAudio);
    std::thread host(reader, kMsg);
    std::thread another(reader, kMsg);
    for (int round = 0; round < 400; ++round)
    {
        manager.SetMIDICCAssigned(1 + round % 2, 7, 0, false, false);
        if (round % 3 == 0)
            manager.SetMIDICCAssigned(1 + round % 2, -1, -1, false, false);
    }
    while (reads.load() < 3000)
        std::this_thread::yield();
    stop = true;
    audio.join();
    host.join();
    another.join();
    EXPECT_EQ(wrong.load(), 0);
}

// ---- Takeover ---------------------------------------------------------------------------------

TEST(MidiTakeover, LegacyRelativeSteps)
{
    struct Case
    {
        int mStep; // v x 128 truncated
        float mExpected;
    };
    const Case cases[] = {{1, 65.0f / 127.0f},  {65, 63.0f / 127.0f}, {127, 1.0f / 127.0f},
                          {64, 64.0f / 127.0f}, {0, 64.0f / 127.0f},  {63, 1.0f}};
    TestAssignmentManager manager;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mStep);
        float value = 0.3f;
        EXPECT_TRUE(manager.ApplyTakeover(kMsg, 1, 0, TakeoverMode::LegacyRelative,
                                          (static_cast<float>(test.mStep) + 0.5f) / 128.0f, value));
        EXPECT_FLOAT_EQ(value, test.mExpected);
        // No state is kept for this mode.
        EXPECT_EQ(manager.GetTakeoverState(kMsg, 1, 0).mLastIncoming, -1.0f);
    }
}

TEST(MidiTakeover, HookWaitsForTheControllerToReachTheParameter)
{
    struct Case
    {
        const char* mWhat;
        std::vector<float> mIncoming;
        std::vector<bool> mApplied;
    };
    const Case cases[] = {
        {"comes within 1/128", {0.1f, 0.2f, 0.5f, 0.797f, 0.6f}, {false, false, false, true, true}},
        {"crosses between two values", {0.7f, 0.9f, 0.95f}, {false, true, true}},
        {"the same value twice is applied once", {0.1f, 0.1f}, {false, false}},
        {"from above", {0.95f, 0.85f, 0.79f}, {false, false, true}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        TestAssignmentManager manager;
        float parameter = 0.8f;
        for (std::size_t step = 0; step < test.mIncoming.size(); ++step)
        {
            float value = parameter;
            const bool applied =
                manager.ApplyTakeover(kMsg, 7, 0, TakeoverMode::Hook, test.mIncoming[step], value);
            EXPECT_EQ(applied, test.mApplied[step]) << "step " << step;
            if (applied)
            {
                EXPECT_EQ(value, test.mIncoming[step]);
                parameter = value;
            }
            else
            {
                EXPECT_EQ(value, parameter);
            }
        }
    }
}

TEST(MidiTakeover, HookedControllerLetsGoWhenSomethingElseMovesTheParameter)
{
    TestAssignmentManager manager;
    float value = 0.5f;
    ASSERT_TRUE(manager.ApplyTakeover(kMsg, 7, 0, TakeoverMode::Hook, 0.5f, value));
    value = 0.5f;
    ASSERT_TRUE(manager.ApplyTakeover(kMsg, 7, 0, TakeoverMode::Hook, 0.55f, value));
    EXPECT_EQ(manager.GetTakeoverState(kMsg, 7, 0).mHooked, 1);
    // The host automation moved the parameter to 0.2.
    value = 0.2f;
    EXPECT_FALSE(manager.ApplyTakeover(kMsg, 7, 0, TakeoverMode::Hook, 0.6f, value));
    EXPECT_EQ(value, 0.2f);
    EXPECT_EQ(manager.GetTakeoverState(kMsg, 7, 0).mHooked, 0);
}

TEST(MidiTakeover, ScaleMovesTowardsTheController)
{
    struct Case
    {
        const char* mWhat;
        float mParameter;
        float mFirst;
        float mSecond;
        float mExpected;
        bool mHooked;
    };
    const Case cases[] = {
        {"little room: slowed down", 0.8f, 0.2f, 0.3f, 0.8f + 0.1f * 0.2f / 0.7f * 0.8f, false},
        {"room to spare: sped up", 0.2f, 0.5f, 0.6f, 0.4f, false},
        {"at least 1/64 a step", 0.2f, 0.5f, 0.5001f, 0.2f + 1.0f / 64.0f, false},
        {"passing the controller hooks", 0.5f, 0.40f, 0.52f, 0.52f, true},
        {"down with room to spare", 0.9f, 0.6f, 0.5f, 0.9f - 0.1f * 0.9f / 0.5f, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        TestAssignmentManager manager;
        float value = test.mParameter;
        EXPECT_FALSE(manager.ApplyTakeover(kMsg, 3, 1, TakeoverMode::Scale, test.mFirst, value));
        EXPECT_EQ(value, test.mParameter);
        value = test.mParameter;
        EXPECT_TRUE(manager.ApplyTakeover(kMsg, 3, 1, TakeoverMode::Scale, test.mSecond, value));
        EXPECT_NEAR(value, test.mExpected, 1e-5f);
        EXPECT_EQ(manager.GetTakeoverState(kMsg, 3, 1).mHooked, test.mHooked ? 1 : 0);
        // The same value again does nothing.
        float again = value;
        if (!test.mHooked)
        {
            EXPECT_FALSE(manager.ApplyTakeover(kMsg, 3, 1, TakeoverMode::Scale, test.mSecond, again));
        }
    }
}

TEST(MidiTakeover, NoneKnobAndOtherModesApplyAtOnceOrNever)
{
    TestAssignmentManager manager;
    for (const TakeoverMode mode : {TakeoverMode::None, TakeoverMode::Knob, TakeoverMode::Global})
    {
        float value = 0.9f;
        EXPECT_TRUE(manager.ApplyTakeover(kMsg, 1, 0, mode, 0.1f, value));
        EXPECT_EQ(value, 0.1f);
    }
    float value = 0.9f;
    EXPECT_FALSE(manager.ApplyTakeover(kMsg, 1, 0, static_cast<TakeoverMode>(9), 0.1f, value));
}

TEST(MidiTakeover, SidesKeepTheirOwnStateAndResetsReachBoth)
{
    TestAssignmentManager manager;
    float value = 0.8f;
    manager.ApplyTakeover(kMsg, 7, 0, TakeoverMode::Hook, 0.1f, value);
    EXPECT_EQ(manager.GetTakeoverState(kMsg, 7, 0).mLastIncoming, 0.1f);
    EXPECT_EQ(manager.GetTakeoverState(kAudio, 7, 0).mLastIncoming, -1.0f);
    value = 0.8f;
    manager.ApplyTakeover(kAudio, 7, 0, TakeoverMode::Hook, 0.3f, value);
    manager.ResetTakeover(7, 0);
    EXPECT_EQ(manager.GetTakeoverState(kMsg, 7, 0).mLastIncoming, -1.0f);
    EXPECT_EQ(manager.GetTakeoverState(kAudio, 7, 0).mLastIncoming, -1.0f);

    value = 0.8f;
    manager.ApplyTakeover(kAudio, 8, 2, TakeoverMode::Hook, 0.3f, value);
    // Selecting another configuration forgets every slot.
    manager.SetCurrentMidiConfigName({"Other", false});
    EXPECT_EQ(manager.GetTakeoverState(kAudio, 8, 2).mLastIncoming, -1.0f);
    EXPECT_EQ(manager.GetTakeoverIndex(129, 15), 2079);
}

// A slot out of range is reported by the first of the three checks it fails, with that check's
// condition and message (a logged assertion throws).
TEST(MidiTakeover, ASlotOutOfRangeIsReportedByItsCheck)
{
    const struct
    {
        int32_t mController;
        int32_t mChannel;
        const char* mCondition;
        const char* mMessage;
    } cases[] = {
        {130, 0, "inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel", "out of range CC"},
        {0, 16, "channel < MidiAssignmentConfig::kNbChannels", "out of range channel"},
        {-1, 0, "result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers",
         "out of range controller index"},
    };
    for (const auto& c : cases)
    {
        Quenmar::Testing::SingletonLogCapture log;
        TestAssignmentManager manager;
        std::string condition;
        try
        {
            manager.ResetTakeover(c.mController, c.mChannel);
        }
        catch (const std::logic_error& e)
        {
            condition = e.what();
        }
        EXPECT_EQ(condition, c.mCondition);
        EXPECT_EQ(log.LinesWith(c.mMessage), 1) << c.mMessage;
    }
}

// ---- From controller value to parameter value --------------------------------------------------

TEST(MidiControllerValue, ScalingRelativeAndOnlyIfChanged)
{
    struct Case
    {
        const char* mWhat;
        float mMin;
        float mMax;
        bool mRelative;
        TakeoverMode mMode;
        bool mOnlyIfChanged;
        float mValue;
        float mCurrent;
        bool mApply;
        float mExpected;
        bool mPosition;
    };
    const Case cases[] = {
        {"scaled into the range", 0.2f, 0.6f, false, TakeoverMode::None, false, 0.5f, 0.1f, true, 0.4f, true},
        {"reversed range", 0.6f, 0.2f, false, TakeoverMode::None, false, 0.25f, 0.1f, true, 0.5f, true},
        {"relative up", 0.0f, 1.0f, true, TakeoverMode::None, false, 65.0f / 127.0f, 0.5f, true,
         0.5f + 1.0f / 127.0f, false},
        {"relative down", 0.0f, 1.0f, true, TakeoverMode::None, false, 63.0f / 127.0f, 0.5f, true,
         0.5f - 1.0f / 127.0f, false},
        {"relative centre stays", 0.0f, 1.0f, true, TakeoverMode::None, false, 64.0f / 127.0f, 0.5f, true,
         0.5f, false},
        {"relative held at max", 0.0f, 0.6f, true, TakeoverMode::None, false, 1.0f, 0.59f, true, 0.6f, false},
        {"relative held at min", 0.2f, 1.0f, true, TakeoverMode::None, false, 0.0f, 0.21f, true, 0.2f, false},
        {"legacy relative", 0.0f, 1.0f, false, TakeoverMode::LegacyRelative, false, 1.5f / 128.0f, 0.3f, true,
         65.0f / 127.0f, false},
        {"only if changed, unchanged", 0.0f, 1.0f, false, TakeoverMode::None, true, 0.25f, 0.25f, false,
         0.25f, false},
        {"only if changed, changed", 0.0f, 1.0f, false, TakeoverMode::None, true, 0.3f, 0.25f, true, 0.3f,
         true},
        {"hook far away: position only", 0.0f, 1.0f, false, TakeoverMode::Hook, false, 0.1f, 0.8f, false,
         0.8f, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        TestAssignmentManager manager;
        MidiAssignmentInfo info;
        info.mFound = true;
        info.mParamId = 3;
        info.mMin = test.mMin;
        info.mMax = test.mMax;
        info.mRelative = test.mRelative;
        info.mTakeover = test.mMode;
        info.mOnlyIfChanged = test.mOnlyIfChanged;
        const MidiControllerOutcome outcome =
            manager.ComputeControllerValue(kMsg, 7, 0, info, test.mValue, test.mCurrent);
        EXPECT_EQ(outcome.mApply, test.mApply);
        EXPECT_NEAR(outcome.mValue, test.mExpected, 1e-5f);
        EXPECT_EQ(outcome.mSendPosition, test.mPosition);

        // The audio side ignores only-if-changed and sends no position notice.
        TestAssignmentManager audio;
        const MidiControllerOutcome onAudio =
            audio.ComputeControllerValue(kAudio, 7, 0, info, test.mValue, test.mCurrent);
        EXPECT_FALSE(onAudio.mSendPosition);
        if (test.mOnlyIfChanged)
        {
            EXPECT_TRUE(onAudio.mApply);
        }
    }
}

TEST(MidiControllerValue, AudioProcessModeOneTreatsHookAndScaleAsNone)
{
    TestAssignmentManager manager;
    MidiAssignmentInfo info;
    info.mFound = true;
    info.mTakeover = TakeoverMode::Hook;
    EXPECT_FALSE(manager.ComputeControllerValue(kAudio, 7, 0, info, 0.1f, 0.8f, false).mApply);
    const MidiControllerOutcome outcome =
        manager.ComputeControllerValue(kAudio, 7, 0, info, 0.1f, 0.8f, true);
    EXPECT_TRUE(outcome.mApply);
    EXPECT_FLOAT_EQ(outcome.mValue, 0.1f);
}

} // namespace MidiTest
