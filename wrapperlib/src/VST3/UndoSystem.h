#pragma once

#include "Undo/IUndoSystem.h"
#include "wrapperlib/src/VST3/UndoableChange.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The undo history of one plug-in instance: recorded changes grouped into
/// transactions (by time, gesture or explicit transaction), and the moves
/// through them. A preset load inside the steps of an undo or redo is
/// replayed alone: the changes made before it in the same direction are
/// skipped. A change that cannot finish at once is retried from the message
/// thread, at most kMaxRetries times in a row.
///
/// Threads: the message thread only; no lock.
class UndoSystem : public JuceQuenmarLib::IUndoSystem
{
public:
    /// Nanoseconds of a monotonic clock.
    using Clock = std::function<int64_t()>;
    /// Runs a task later on the message thread.
    using Poster = std::function<void(std::function<void()>)>;

    static constexpr int64_t kQuickNs = 120000000;
    static constexpr int64_t kAfterClearNs = 3000000000LL;
    /// The oldest transactions are dropped beyond this many.
    static constexpr size_t kMaxTransactions = 200;
    /// Consecutive unfinished answers after which an undo or redo gives up.
    static constexpr int kMaxRetries = 100;

    UndoSystem();
    ~UndoSystem() override;
    UndoSystem(const UndoSystem&) = delete;
    UndoSystem& operator=(const UndoSystem&) = delete;

    // ---- IUndoSystem ------------------------------------------------------------------
    void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo,
                         const std::string& name) override;
    bool IsEnabled() const override { return mEnabled; }
    void SetEnabled(bool enabled) override { mEnabled = enabled; }
    int GetCurrentIndex() const override { return mCurrentIndex; }
    int GetNumTransactions() const override { return static_cast<int>(mTransactions.size()); }
    std::string GetTransactionName(int index) const override;
    void Undo() override;
    bool CanUndo() const override { return mCurrentIndex > 0; }
    void Redo() override;
    bool CanRedo() const override { return mCurrentIndex < GetNumTransactions(); }
    bool IsPerformingUndoRedo() const override { return mPerforming; }
    void Clear() override;
    void GoTo(int index) override;
    void BeginTransaction(const std::string& name, bool reverseUndoOrder) override;
    void EndTransaction(bool allowMerge) override;
    void SetNextTransactionName(const std::string& name) override;
    void ResumeTransaction() override { mTransactionOpen = true; }
    void MarkChangeTime() override { mLastChangeTime = Now(); }
    bool IsTransactionOpen() const override { return mTransactionOpen; }
    bool HasPendingTransactionName() const override;
    bool WillStartNewTransaction() const override;
    void SetTransactionUndoOrder(bool reverse) override;

    // ---- Recording ---------------------------------------------------------------------
    /// Takes ownership; drops the change while performing, within 120 ms after
    /// an undo or redo step, while disabled or within 3 s after a clear.
    void AddChange(std::unique_ptr<UndoableChange> change);
    void RemoveEmptyTransactions();

    // ---- Gestures (begin-edit / end-edit) ---------------------------------------------------
    /// Adds the parameter to the gesture; a gesture that starts while no other
    /// runs is fresh until a change is recorded.
    void BeginGesture(int32_t paramId);
    /// Removes the parameter; a gesture that recorded a change marks the time.
    void EndGesture(int32_t paramId);
    bool IsInGesture() const { return !mGestureParams.empty(); }

    // ---- For tests and tools -------------------------------------------------------------
    void SetClock(Clock clock) { mClock = std::move(clock); }
    void SetPoster(Poster poster) { mPoster = std::move(poster); }
    const UndoTransaction* GetTransaction(int index) const
    {
        return index >= 0 && index < GetNumTransactions() ? mTransactions[static_cast<size_t>(index)].get()
                                                          : nullptr;
    }

private:
    int64_t Now() const;
    bool IsDropped(int64_t now) const;
    bool JoinsLastTransaction(bool quick) const;
    void Perform();
    /// True when the walk finished; false when a change asked to be retried.
    bool PerformSteps();
    void Finish();
    void PostRetry();
    void KeepPositionsBeforeMove();
    void RestorePositionsBeforeMove();
    void TrimHistory();

    int32_t mCurrentIndex = 0;
    int32_t mTargetIndex = 0;
    std::vector<std::unique_ptr<UndoTransaction>> mTransactions;
    bool mPerforming = false;
    bool mTransactionOpen = false;
    bool mOpenTransactionReverseOrder = true;
    bool mNewTransactionRequested = false;
    bool mEnabled = true;
    std::string mTransactionName;
    std::set<int32_t> mGestureParams;
    bool mGestureFresh = false;
    int64_t mLastChangeTime = 0;
    int64_t mLastStepTime = 0;
    std::string mPendingName;
    bool mPendingNameSet = false;
    int64_t mPendingNameTime = 0;
    /// Far in the past: a new history records at once.
    int64_t mLastClearTime;
    int mRetries = 0;
    /// Where the history stood when the current move began, so that a step
    /// that fails can leave it telling what the sound still holds.
    int32_t mIndexBeforeMove = 0;
    std::vector<int32_t> mAppliedBeforeMove;

    Clock mClock;
    Poster mPoster;
    /// Lets a posted retry find out that the history is gone.
    std::shared_ptr<UndoSystem*> mAlive;
};

} // namespace Quenmar::WrapperLib
