// The undo history on its own: grouping by time, gesture and transaction,
// names, moves through the history, the time windows, and the limits that
// keep it from growing or sticking.

#include "Preset/PresetManager.h"
#include "wrapperlib/src/VST3/UndoSystem.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr int64_t kMs = 1'000'000;

/// A value of a named knob: merges with later changes of the same knob and
/// writes its value into the shared table when undone or redone.
class KnobChange : public UndoableChange
{
public:
    KnobChange(std::map<std::string, int>& values, std::vector<std::string>& log, std::string knob, int from,
               int to)
        : mValues(values), mLog(log), mKnob(std::move(knob)), mFrom(from), mTo(to)
    {
        Rename();
    }
    bool Redo() override
    {
        mValues[mKnob] = mTo;
        mLog.push_back("redo " + GetName());
        return true;
    }
    bool Undo() override
    {
        mValues[mKnob] = mFrom;
        mLog.push_back("undo " + GetName());
        return true;
    }
    bool TryMerge(const UndoableChange& later) override
    {
        const auto* other = dynamic_cast<const KnobChange*>(&later);
        if (other == nullptr || other->mKnob != mKnob)
            return false;
        mTo = other->mTo;
        Rename();
        return true;
    }
    bool IsNoOp() const override { return mFrom == mTo; }

private:
    void Rename() { SetName(mKnob + " : " + std::to_string(mFrom) + " > " + std::to_string(mTo)); }

    std::map<std::string, int>& mValues;
    std::vector<std::string>& mLog;
    std::string mKnob;
    int mFrom;
    int mTo;
};

class UndoHistory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mHistory.SetClock([this] { return mNow; });
        mHistory.SetPoster([this](std::function<void()> task) { mPosted.push_back(std::move(task)); });
    }

    /// Records a change of a knob from its current value, some time after the previous one.
    void Turn(const std::string& knob, int to, int64_t after = 500 * kMs)
    {
        mNow += after;
        const int from = mValues[knob];
        mValues[knob] = to;
        mHistory.AddChange(std::make_unique<KnobChange>(mValues, mLog, knob, from, to));
    }
    void Wait(int64_t nanoseconds) { mNow += nanoseconds; }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i <= mHistory.GetNumTransactions(); ++i)
            names.push_back(mHistory.GetTransactionName(i));
        return names;
    }
    void RunPosted()
    {
        while (!mPosted.empty())
        {
            auto task = std::move(mPosted.front());
            mPosted.pop_front();
            task();
        }
    }

    UndoSystem mHistory;
    int64_t mNow = 100'000 * kMs;
    std::map<std::string, int> mValues;
    std::vector<std::string> mLog;
    std::deque<std::function<void()>> mPosted;
};

TEST_F(UndoHistory, AFreshHistoryHoldsOnlyTheInitialState)
{
    EXPECT_EQ(mHistory.GetCurrentIndex(), 0);
    EXPECT_EQ(mHistory.GetNumTransactions(), 0);
    EXPECT_FALSE(mHistory.CanUndo());
    EXPECT_FALSE(mHistory.CanRedo());
    EXPECT_EQ(mHistory.GetTransactionName(0), "Initial State");
}

TEST_F(UndoHistory, ChangesAreGroupedByTimeGestureAndTransaction)
{
    // Two changes 50 ms apart: one transaction named by both.
    Turn("Cutoff", 3);
    Turn("Drive", 7, 50 * kMs);
    // A change after a pause starts another.
    Turn("Cutoff", 5);
    // A gesture keeps its changes together however slow they are; moving the
    // knob back to where it started leaves nothing, and the empty transaction
    // goes when the gesture ends.
    Wait(kMs);
    mHistory.BeginGesture(1);
    Turn("Resonance", 2);
    Turn("Resonance", 4);
    Turn("Resonance", 0);
    mHistory.EndGesture(1);
    // An open transaction takes every change until it ends; then a quick
    // change joins the last transaction only when merging is allowed.
    mHistory.BeginTransaction("Randomise", false);
    Turn("Cutoff", 9);
    Turn("Drive", 1);
    mHistory.EndTransaction(false);
    Turn("Drive", 2, 10 * kMs);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Initial State", "Cutoff : 0 > 3 | Drive : 0 > 7",
                                                 "Cutoff : 3 > 5", "Randomise", "Drive : 1 > 2"}));
    EXPECT_EQ(mHistory.GetCurrentIndex(), 4);
}

TEST_F(UndoHistory, UndoAndRedoFollowEachTransactionsOrder)
{
    Turn("A", 1);
    Turn("B", 1, 10 * kMs);
    mHistory.BeginTransaction("Forward", false);
    Turn("C", 1);
    Turn("D", 1);
    mHistory.EndTransaction(false);
    Wait(kMs);
    mHistory.GoTo(0);
    EXPECT_EQ(mLog, (std::vector<std::string>{"undo C : 0 > 1", "undo D : 0 > 1", "undo B : 0 > 1",
                                              "undo A : 0 > 1"}));
    EXPECT_EQ(mValues, (std::map<std::string, int>{{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}}));
    mLog.clear();
    mHistory.GoTo(2);
    EXPECT_EQ(mLog, (std::vector<std::string>{"redo A : 0 > 1", "redo B : 0 > 1", "redo C : 0 > 1",
                                              "redo D : 0 > 1"}));
    EXPECT_FALSE(mHistory.CanRedo());
}

TEST_F(UndoHistory, TimeWindowsAroundStepsClearsAndNames)
{
    Turn("A", 1);
    Turn("A", 2);
    mHistory.Undo();
    // Within 120 ms after an undo step nothing is recorded.
    Turn("B", 1, 100 * kMs);
    EXPECT_EQ(mHistory.GetNumTransactions(), 2);
    // After that a new change drops the redo history.
    Turn("B", 2, 30 * kMs);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Initial State", "A : 0 > 1", "B : 1 > 2"}));
    // For 3 s after a clear nothing is recorded.
    mHistory.Clear();
    Turn("C", 1, 2900 * kMs);
    EXPECT_EQ(mHistory.GetNumTransactions(), 0);
    Turn("C", 2, 200 * kMs);
    EXPECT_EQ(mHistory.GetNumTransactions(), 1);
    // A pending name lives 120 ms and is ignored while a transaction is open.
    mHistory.SetNextTransactionName("Named");
    Turn("D", 1, 100 * kMs);
    mHistory.SetNextTransactionName("Too Late");
    Turn("D", 2, 130 * kMs);
    mHistory.BeginTransaction("Open", true);
    mHistory.SetNextTransactionName("Ignored");
    EXPECT_FALSE(mHistory.HasPendingTransactionName());
    Turn("E", 1);
    mHistory.EndTransaction(false);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Initial State", "C : 1 > 2", "Named", "D : 1 > 2", "Open"}));
}

TEST_F(UndoHistory, TheHistoryKeepsItsLatestStepsWithinItsLimit)
{
    for (int i = 1; i <= 450; ++i)
        Turn("Knob" + std::to_string(i), i);
    EXPECT_EQ(mHistory.GetNumTransactions(), static_cast<int>(UndoSystem::kMaxTransactions));
    EXPECT_GE(UndoSystem::kMaxTransactions, 100u);
    EXPECT_EQ(mHistory.GetCurrentIndex(), mHistory.GetNumTransactions());
    EXPECT_EQ(mHistory.GetTransactionName(mHistory.GetNumTransactions()), "Knob450 : 0 > 450");
    Wait(kMs);
    mHistory.GoTo(0);
    EXPECT_EQ(mValues["Knob450"], 0);
    EXPECT_EQ(mValues["Knob250"], 250); // older than what the history keeps
}

TEST_F(UndoHistory, AChangeThatThrowsDoesNotLeaveTheHistoryBusy)
{
    Turn("A", 1);
    Wait(500 * kMs);
    mHistory.AddLambdaChange([] { return true; }, []() -> bool { throw std::runtime_error("broken"); },
                             "Broken");
    Wait(kMs);
    mHistory.Undo();
    EXPECT_FALSE(mHistory.IsPerformingUndoRedo());
    // The history goes on recording and moving.
    Turn("B", 1);
    EXPECT_EQ(mHistory.GetNumTransactions(), 3);
    Wait(kMs);
    mHistory.Undo();
    EXPECT_EQ(mValues["B"], 0);
    EXPECT_EQ(mValues["A"], 1);
}

TEST_F(UndoHistory, APresetLoadThatCannotBeUndoneLeavesTheLaterStepsInForce)
{
    // Without a preset browser the load cannot be replayed.
    JuceQuenmarLib::PresetManager presets;
    Turn("A", 1);
    Wait(500 * kMs);
    JuceQuenmarLib::PresetData loaded;
    loaded.mId.mName = "Bright";
    mHistory.AddChange(
        std::make_unique<PresetUndoableChange>(presets, JuceQuenmarLib::PresetData(), loaded, false, 0));
    Turn("B", 1);
    Turn("C", 1);
    ASSERT_EQ(mHistory.GetCurrentIndex(), 4);

    Wait(500 * kMs);
    mHistory.GoTo(1);
    EXPECT_FALSE(mHistory.IsPerformingUndoRedo());
    EXPECT_EQ(mHistory.GetCurrentIndex(), 4) << "the knobs after the load still hold their values";

    // The steps after the load are still there to undo, one by one.
    Wait(500 * kMs);
    mHistory.Undo();
    EXPECT_EQ(mHistory.GetCurrentIndex(), 3);
    EXPECT_EQ(mValues["C"], 0);
    EXPECT_EQ(mValues["B"], 1);
    Wait(500 * kMs);
    mHistory.Undo();
    EXPECT_EQ(mValues["B"], 0);
    EXPECT_EQ(mHistory.GetCurrentIndex(), 2);
}

TEST_F(UndoHistory, AnUnfinishedChangeIsRetriedAndGivenUpAfterALimit)
{
    int tries = 0;
    mHistory.AddLambdaChange([] { return true; }, [&] { return ++tries >= 3; }, "Slow");
    Wait(kMs);
    mHistory.Undo();
    EXPECT_TRUE(mHistory.IsPerformingUndoRedo());
    RunPosted();
    EXPECT_EQ(tries, 3);
    EXPECT_FALSE(mHistory.IsPerformingUndoRedo());
    EXPECT_EQ(mHistory.GetCurrentIndex(), 0);

    Wait(kMs);
    mHistory.AddLambdaChange([] { return false; }, [] { return true; }, "Never");
    Wait(kMs);
    mHistory.Redo(); // the redo history went with the new change: nothing to redo
    mHistory.Undo();
    Wait(kMs);
    mHistory.Redo();
    RunPosted();
    EXPECT_FALSE(mHistory.IsPerformingUndoRedo());
    EXPECT_TRUE(mPosted.empty());
}

TEST_F(UndoHistory, ListenersHearEveryChangeOfTheHistory)
{
    struct Counter : JuceQuenmarLib::IUndoSystem::Listener
    {
        int count = 0;
        void UndoSystemChanged() override { ++count; }
    } counter;
    mHistory.AddListener(&counter);
    mHistory.AddListener(&counter);
    Turn("A", 1);
    EXPECT_EQ(counter.count, 1);
    Wait(kMs);
    mHistory.Undo();
    EXPECT_EQ(counter.count, 2);
    mHistory.Clear();
    EXPECT_EQ(counter.count, 3);
    mHistory.RemoveListener(&counter);
    Turn("B", 1, 4000 * kMs);
    EXPECT_EQ(counter.count, 3);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
