// The engine-switch and slot-fade hand-shake between the message thread and
// the audio thread.
#include "wrapperlib/src/VST3/EngineSwapControl.h"
#include "wrapperlib/src/VST3/IEnginePositions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace Quenmar::WrapperLib;

namespace
{
/// Engine positions as numbers (0 = empty), safe to use from two threads.
class Positions : public IEnginePositions
{
public:
    explicit Positions(uint32_t slots) : mSlots(slots)
    {
        for (uint32_t i = 0; i < 3; ++i)
            mActive[i] = static_cast<int>(10 + i);
    }

    uint32_t GetSlotCount() const override { return mSlots; }
    void SwapActiveAndRetiring(uint32_t slot) override
    {
        mRetiring[slot] = mActive[slot].exchange(mRetiring[slot]);
    }
    void SwapIncomingAndActive(uint32_t slot) override
    {
        mActive[slot] = mIncoming[slot].exchange(mActive[slot]);
    }
    void RaiseProcessWaitingFlag(uint32_t slot) override { mWaiting[slot] = true; }
    TryLockResult TryLockRetiring(uint32_t slot) override
    {
        int expected = 0;
        return mRetiringLock[slot].compare_exchange_strong(expected, 1) ? TryLockResult::Taken
                                                                        : TryLockResult::Busy;
    }
    void UnlockRetiring(uint32_t slot) override { mRetiringLock[slot] = 0; }
    void LockRetiring(uint32_t slot) override
    {
        int expected = 0;
        while (!mRetiringLock[slot].compare_exchange_strong(expected, 2))
        {
            expected = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void ReleaseRetiredEngine(uint32_t slot) override
    {
        if (mRetiring[slot].exchange(0) != 0)
            ++mReleased;
    }
    void NotifySwitchEnded(uint32_t) override { ++mSwitchEnded; }
    void GetHeldNotes(std::bitset<128>& notes, int32_t& count) override
    {
        notes.reset();
        notes.set(4);
        notes.set(5);
        count = 2;
    }

    uint32_t mSlots;
    std::array<std::atomic<int>, 3> mActive{};
    std::array<std::atomic<int>, 3> mIncoming{};
    std::array<std::atomic<int>, 3> mRetiring{};
    std::array<std::atomic<bool>, 3> mWaiting{};
    std::array<std::atomic<int>, 3> mRetiringLock{};
    std::atomic<int> mReleased{0};
    std::atomic<int> mSwitchEnded{0};
};

struct Harness
{
    explicit Harness(uint32_t slots = 3) : positions(slots), control(slots_, running, sounding)
    {
        control.SetPositions(&positions);
        control.SetTimerSwitch([this](bool start) { timerOn = start; });
        control.SetWaitLimits(50000, 20000);
        context.mQuickFadeStep = 200.0f / 48000.0f;
        context.mReleaseFadeStep = 0.5f / 48000.0f;
    }

    void Request(uint32_t slot, int32_t id)
    {
        slots_[slot].mRequestedEngineInstrument = id;
        slots_[slot].mSwapState.exchange(1);
    }

    EngineSwapControl::SlotBank slots_;
    EngineSwapControl::SlotBank changed;
    std::atomic<bool> running{false};
    std::atomic<bool> sounding{false};
    Positions positions;
    EngineSwapControl control;
    MixContext context;
    bool timerOn = false;
};
} // namespace

TEST(EngineSwap, WithoutAudioTheEnginesSwitchAtOnce)
{
    Harness h;
    h.positions.mIncoming[0] = 42;
    h.positions.mIncoming[2] = 44;
    h.changed[0].mInstrumentChanged = 1;
    h.changed[2].mInstrumentChanged = 1;
    h.slots_[0].mEngineInstrument = 5;
    h.control.RequestEngineSwaps({7, 8, 9}, h.changed);

    const int expectedActive[] = {42, 11, 44};
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(h.positions.mActive[i].load(), expectedActive[i]) << i;
    EXPECT_EQ(h.positions.mRetiring[0].load(), 10);
    EXPECT_TRUE(h.positions.mWaiting[0].load());
    EXPECT_EQ(h.slots_[0].mEngineInstrument, 7);
    EXPECT_EQ(h.slots_[0].mPreviousEngineInstrument, 5);
    EXPECT_EQ(h.slots_[1].mEngineInstrument, 0);
    EXPECT_EQ(h.slots_[2].mEngineInstrument, 9);
    EXPECT_EQ(h.slots_[0].mSwapState.load(), 0);
    EXPECT_FALSE(h.timerOn);
}

TEST(EngineSwap, StartOfBlockAcceptsRequests)
{
    struct Row
    {
        const char* name;
        std::array<int, 3> requested; // 1 = swap requested
        int32_t kind;
        std::array<int, 3> stateAfter;
        std::array<int, 3> directionAfter;
        int32_t modeAfter;
    };
    const Row rows[] = {
        // A request for slot 0 promotes every pending slot and accepts for all.
        {"slot 0 takes all", {1, 0, 1}, 1, {2, 2, 2}, {1, 1, 1}, 1},
        // Another slot only for itself.
        {"slot 1 alone", {0, 1, 0}, 2, {0, 2, 0}, {0, 1, 0}, 2},
        // Automatic: at most two slots with instruments -> play both.
        {"auto, one slot", {1, 0, 0}, 3, {2, 2, 2}, {1, 1, 1}, 2},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Harness h;
        for (uint32_t i = 0; i < 3; ++i)
        {
            h.positions.mIncoming[i] = static_cast<int>(20 + i);
            if (row.requested[i] != 0)
                h.Request(i, static_cast<int32_t>(100 + i));
        }
        h.control.StartOfBlock(h.context, row.kind);
        for (uint32_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(h.slots_[i].mSwapState.load(), row.stateAfter[i]) << i;
            EXPECT_EQ(h.context.mState[i], row.directionAfter[i]) << i;
            if (row.requested[i] != 0)
            {
                EXPECT_EQ(h.positions.mActive[i].load(), static_cast<int>(20 + i)) << i;
                EXPECT_EQ(h.positions.mRetiring[i].load(), static_cast<int>(10 + i)) << i;
                EXPECT_EQ(h.slots_[i].mEngineInstrument, static_cast<int32_t>(100 + i)) << i;
                EXPECT_EQ(h.context.mPromoted[i], 1) << i;
            }
            else
            {
                EXPECT_EQ(h.context.mPromoted[i], 0) << i;
                EXPECT_EQ(h.positions.mActive[i].load(), static_cast<int>(10 + i)) << i;
            }
        }
        EXPECT_EQ(h.context.mMode, row.modeAfter);
        EXPECT_TRUE(h.sounding.load());
        if (row.modeAfter == 2)
            EXPECT_EQ(h.context.mHeldNoteCount, 2);
    }
}

TEST(EngineSwap, AutomaticKindSwitchesAtFirstNoteWhenEverySlotHoldsAnInstrument)
{
    Harness h;
    for (uint32_t i = 0; i < 3; ++i)
    {
        h.slots_[i].mEngineInstrument = 5;
        h.slots_[i].mPreviousEngineInstrument = 5;
    }
    h.Request(0, 6);
    h.control.StartOfBlock(h.context, 3);
    EXPECT_EQ(h.context.mMode, 1);
}

TEST(EngineSwap, ASwitchTheMixerTriggeredIsFadedOutFirst)
{
    Harness h;
    h.context.mState[1] = 2;
    h.Request(0, 7);
    h.control.StartOfBlock(h.context, 1);
    EXPECT_EQ(h.slots_[1].mMuteState.load(), 2);
    EXPECT_EQ(h.context.mFadeDirection[1], 1);
    EXPECT_FLOAT_EQ(h.context.mFadeLevel[1], 1.0f);
    // The request waits for a later block.
    EXPECT_EQ(h.slots_[0].mSwapState.load(), 1);

    // While that fade runs, a further start of block changes nothing.
    h.context.mFadeLevel[1] = 0.5f;
    h.control.StartOfBlock(h.context, 1);
    EXPECT_FLOAT_EQ(h.context.mFadeLevel[1], 0.5f);
    EXPECT_EQ(h.slots_[0].mSwapState.load(), 1);
}

TEST(EngineSwap, FadeLengthsAt48k)
{
    struct Row
    {
        int32_t phase;
        int32_t frames;
    };
    for (const Row row : {Row{1, 240}, Row{2, 96000}})
    {
        SCOPED_TRACE(row.phase);
        Harness h;
        h.context.mMode = 0;
        h.context.mFadeDirection[0] = row.phase;
        h.context.mFadeLevel[0] = 1.0f;
        int32_t done = 0;
        const int32_t block = 16;
        while (h.slots_[0].mMuteState.load() != 3 && done < 200000)
        {
            h.control.EndOfBlock(h.context, block);
            done += block;
        }
        EXPECT_NEAR(done, row.frames, block) << "frames until silent";
        EXPECT_EQ(h.context.mFadeLevel[0], 0.0f);
    }
}

TEST(EngineSwap, SlotZerosFadeEndMarksEverySlotDone)
{
    Harness h;
    h.context.mMode = 1;
    for (uint32_t i = 0; i < 3; ++i)
    {
        h.slots_[i].mSwapState = 2;
        h.context.mState[i] = 1;
    }
    h.context.mFadeDirection[0] = 1;
    h.context.mFadeLevel[0] = 0.001f;
    h.control.EndOfBlock(h.context, 64);
    EXPECT_EQ(h.context.mAllSwitched, 1);
    EXPECT_EQ(h.positions.mSwitchEnded.load(), 1);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(h.slots_[i].mSwapState.load(), 3) << i;
        EXPECT_EQ(h.context.mState[i], 0) << i;
        EXPECT_EQ(h.context.mFadeDirection[i], 0) << i;
    }
    EXPECT_EQ(h.slots_[0].mMuteState.load(), 3);

    // A newer request for slot 0 keeps the old transition from being marked done.
    Harness newer;
    newer.context.mMode = 1;
    newer.slots_[1].mSwapState = 2;
    newer.Request(0, 9);
    newer.context.mFadeDirection[0] = 1;
    newer.context.mFadeLevel[0] = 0.001f;
    newer.control.EndOfBlock(newer.context, 64);
    EXPECT_EQ(newer.slots_[0].mSwapState.load(), 1);
    EXPECT_EQ(newer.slots_[1].mSwapState.load(), 2);
}

TEST(EngineSwap, MuteRequests)
{
    struct Row
    {
        const char* name;
        int32_t mode;
        int32_t direction;
        int32_t muteAfter;
        int32_t phaseAfter;
        bool swappedBack;
    };
    const Row rows[] = {
        {"idle slot fades", 0, 0, 2, 1, false},
        {"switching slot cancels the mute", 1, 1, 0, 0, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Harness h;
        h.positions.mIncoming[1] = 99;
        h.context.mMode = row.mode;
        h.context.mState[1] = row.direction;
        h.slots_[1].mMuteState = 1;
        h.control.MuteStep(h.context);
        EXPECT_EQ(h.slots_[1].mMuteState.load(), row.muteAfter);
        EXPECT_EQ(h.context.mFadeDirection[1], row.phaseAfter);
        EXPECT_EQ(h.positions.mActive[1].load() == 99, row.swappedBack);
    }
}

TEST(EngineSwap, FinishReleasesDoneSwapsAndStopsTheTimerWhenNothingIsPending)
{
    Harness h;
    h.positions.mRetiring[0] = 50;
    h.positions.mRetiring[2] = 52;
    h.slots_[0].mSwapState = 3;
    h.slots_[2].mSwapState = 3;
    h.slots_[1].mSwapState = 2;
    h.timerOn = true;
    h.control.FinishEngineSwaps();
    EXPECT_EQ(h.positions.mReleased.load(), 2);
    EXPECT_EQ(h.slots_[0].mSwapState.load(), 0);
    EXPECT_EQ(h.slots_[2].mSwapState.load(), 0);
    EXPECT_TRUE(h.timerOn) << "slot 1 is still switching";

    h.slots_[1].mSwapState = 3;
    h.control.FinishEngineSwaps();
    EXPECT_FALSE(h.timerOn);

    // Deactivation finishes a pending swap on the next pass.
    h.Request(0, 3);
    h.control.ResetOnDeactivation(h.context);
    EXPECT_EQ(h.slots_[0].mSwapState.load(), 3);
    h.control.FinishEngineSwaps();
    EXPECT_EQ(h.slots_[0].mSwapState.load(), 0);
}

TEST(EngineSwap, ARequestNobodyAcceptsTimesOutAndStaysPending)
{
    Harness h;
    h.running = true;
    h.changed[0].mInstrumentChanged = 1;
    const auto start = std::chrono::steady_clock::now();
    h.control.RequestEngineSwaps({7, 0, 0}, h.changed);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(45));
    EXPECT_EQ(h.slots_[0].mSwapState.load(), 1);
    EXPECT_TRUE(h.timerOn);
}

TEST(EngineSwap, MuteAndWaitOnlyWhileAudioRuns)
{
    Harness h;
    h.control.MuteSlotAndWait(0, false);
    EXPECT_EQ(h.slots_[0].mMuteState.load(), 0);
    h.running = true;
    h.control.MuteSlotAndWait(0, true);
    EXPECT_EQ(h.slots_[0].mMuteState.load(), 0);
}

// The message thread requests switches while the audio thread runs blocks: every
// request is accepted, faded and finished. Run under ThreadSanitizer by
// scripts/test-tsan.
TEST(EngineSwapThreads, RequestsFromTheMessageThreadCompleteAgainstTheAudioThread)
{
    Harness h;
    h.control.SetWaitLimits(500000, 100000);
    h.running = true;
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};

    std::thread audio(
        [&]
        {
            while (!stop.load())
            {
                h.control.StartOfBlock(h.context, 1);
                h.control.MuteStep(h.context);
                // The mixer's part: the first note switches, the old engine fades fast.
                for (uint32_t i = 0; i < 3; ++i)
                {
                    if (h.context.mState[i] == 1 && h.context.mFadeDirection[i] == 0)
                    {
                        h.context.mState[i] = 2;
                        h.context.mFadeDirection[i] = 1;
                        h.context.mFadeLevel[i] = 1.0f;
                    }
                }
                h.control.EndOfBlock(h.context, 64);
                ++blocks;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });

    int completed = 0;
    for (int round = 0; round < 20; ++round)
    {
        h.changed[0].mInstrumentChanged = 1;
        h.changed[round % 3].mInstrumentChanged = 1;
        h.positions.mIncoming[0] = 1000 + round;
        h.control.RequestEngineSwaps({round, round, round}, h.changed);
        for (int wait = 0; wait < 500 && h.control.IsSwapPending(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (int wait = 0; wait < 500; ++wait)
        {
            h.control.FinishEngineSwaps();
            if (h.slots_[0].mSwapState.load() == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        completed += h.slots_[0].mSwapState.load() == 0;
        // The preset path's part: the slot is audible again.
        for (Slot& slot : h.slots_)
            slot.mMuteState.exchange(0);
        for (Slot& slot : h.changed)
            slot.mInstrumentChanged = 0;
    }
    stop = true;
    audio.join();
    EXPECT_EQ(completed, 20);
    EXPECT_GT(blocks.load(), 20);
    EXPECT_GE(h.positions.mReleased.load(), 20);
}
