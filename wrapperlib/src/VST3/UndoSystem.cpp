#include "wrapperlib/src/VST3/UndoSystem.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "log/CLog.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>

namespace Quenmar::WrapperLib
{

namespace
{
int64_t SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool IsPresetChange(const UndoableChange& change)
{
    return dynamic_cast<const PresetUndoableChange*>(&change) != nullptr;
}

/// Where an undo or redo of the transaction starts when it holds a preset
/// load: sets its applied count so that the walk begins with the load.
bool FindPresetChange(UndoTransaction& transaction, bool forUndo)
{
    const auto& changes = transaction.changes;
    const int32_t count = static_cast<int32_t>(changes.size());
    if (forUndo && transaction.reverseUndoOrder)
    {
        for (int32_t k = 0; k < count; ++k)
        {
            if (IsPresetChange(*changes[static_cast<size_t>(k)]))
            {
                transaction.appliedCount = k + 1;
                return true;
            }
        }
        return false;
    }
    for (int32_t k = count - 1; k >= 0; --k)
    {
        if (IsPresetChange(*changes[static_cast<size_t>(k)]))
        {
            transaction.appliedCount = forUndo ? count - k : k;
            return true;
        }
    }
    return false;
}

bool HoldsPresetChange(const UndoTransaction& transaction)
{
    return std::any_of(transaction.changes.begin(), transaction.changes.end(),
                       [](const auto& change) { return IsPresetChange(*change); });
}
} // namespace

// ---- UndoTransaction --------------------------------------------------------------------------

void UndoTransaction::Add(std::unique_ptr<UndoableChange> change)
{
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
    {
        if (!(*it)->TryMerge(*change))
            continue;
        if ((*it)->IsNoOp())
            changes.erase(std::next(it).base());
        appliedCount = static_cast<int32_t>(changes.size());
        return;
    }
    changes.push_back(std::move(change));
    appliedCount = static_cast<int32_t>(changes.size());
}

// ---- UndoSystem ----------------------------------------------------------------------------------

UndoSystem::UndoSystem() : mLastClearTime(0), mAlive(std::make_shared<UndoSystem*>(this)) {}

UndoSystem::~UndoSystem()
{
    *mAlive = nullptr;
}

int64_t UndoSystem::Now() const
{
    return mClock ? mClock() : SteadyNow();
}

bool UndoSystem::IsDropped(int64_t now) const
{
    return mPerforming || now - mLastStepTime < kQuickNs || !mEnabled || now - mLastClearTime < kAfterClearNs;
}

bool UndoSystem::JoinsLastTransaction(bool quick) const
{
    return CanUndo() && !CanRedo() && !mNewTransactionRequested &&
           (mTransactionOpen || quick || (!mGestureParams.empty() && !mGestureFresh));
}

void UndoSystem::AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo,
                                 const std::string& name)
{
    AddChange(std::make_unique<LambdaUndoableChange>(std::move(redo), std::move(undo), name));
}

void UndoSystem::AddChange(std::unique_ptr<UndoableChange> change)
{
    if (change == nullptr)
        return;
    const int64_t now = Now();
    if (IsDropped(now))
        return;
    const bool quick = now - mLastChangeTime < kQuickNs;
    mLastChangeTime = now;
    if (mPendingNameSet && now - mPendingNameTime < kQuickNs)
    {
        mNewTransactionRequested = true;
        mTransactionName = mPendingName;
    }
    mPendingNameSet = false;

    if (JoinsLastTransaction(quick))
    {
        mTransactions[static_cast<size_t>(mCurrentIndex - 1)]->Add(std::move(change));
    }
    else
    {
        mTransactions.erase(mTransactions.begin() + mCurrentIndex, mTransactions.end());
        auto transaction = std::make_unique<UndoTransaction>();
        transaction->name = mTransactionName;
        transaction->reverseUndoOrder = mTransactionOpen ? mOpenTransactionReverseOrder : true;
        transaction->Add(std::move(change));
        mTransactions.push_back(std::move(transaction));
        mCurrentIndex = static_cast<int32_t>(mTransactions.size());
        mNewTransactionRequested = false;
        mTransactionName.clear();
        TrimHistory();
    }
    mGestureFresh = false;
    RemoveEmptyTransactions();
    NotifyListeners();
}

void UndoSystem::TrimHistory()
{
    if (mTransactions.size() <= kMaxTransactions)
        return;
    const size_t excess = mTransactions.size() - kMaxTransactions;
    mTransactions.erase(mTransactions.begin(), mTransactions.begin() + static_cast<std::ptrdiff_t>(excess));
    mCurrentIndex = std::max<int32_t>(0, mCurrentIndex - static_cast<int32_t>(excess));
}

void UndoSystem::RemoveEmptyTransactions()
{
    if (!mGestureParams.empty())
        return;
    int32_t below = 0;
    for (int32_t i = 0; i < mCurrentIndex && i < GetNumTransactions(); ++i)
        if (mTransactions[static_cast<size_t>(i)]->changes.empty())
            ++below;
    const size_t before = mTransactions.size();
    mTransactions.erase(std::remove_if(mTransactions.begin(), mTransactions.end(),
                                       [](const auto& transaction) { return transaction->changes.empty(); }),
                        mTransactions.end());
    mCurrentIndex -= below;
    if (mTransactions.size() != before)
        NotifyListeners();
}

std::string UndoSystem::GetTransactionName(int index) const
{
    if (index == 0)
        return "Initial State";
    const UndoTransaction* transaction = GetTransaction(index - 1);
    if (transaction == nullptr)
        return {};
    if (!transaction->name.empty())
        return transaction->name;
    if (transaction->changes.empty())
        return "<Empty Transaction>";
    std::string text;
    for (const auto& change : transaction->changes)
    {
        if (!text.empty())
            text += " | ";
        text += change->GetName();
    }
    return text;
}

void UndoSystem::Undo()
{
    if (CanUndo())
        GoTo(mCurrentIndex - 1);
}

void UndoSystem::Redo()
{
    if (CanRedo())
        GoTo(mCurrentIndex + 1);
}

void UndoSystem::Clear()
{
    mPerforming = true;
    mTransactions.clear();
    mCurrentIndex = 0;
    mTargetIndex = 0;
    mLastClearTime = Now();
    mPerforming = false;
    NotifyListeners();
}

void UndoSystem::GoTo(int index)
{
    if (mPerforming || index < 0 || index > GetNumTransactions())
        return;
    mTargetIndex = index;
    mPerforming = true;
    mRetries = 0;
    KeepPositionsBeforeMove();
    if (mTargetIndex < mCurrentIndex)
    {
        // A preset load among the steps: the walk starts with the earliest
        // load; what came after it in the history is not replayed.
        for (int32_t j = mTargetIndex; j < mCurrentIndex; ++j)
        {
            UndoTransaction& transaction = *mTransactions[static_cast<size_t>(j)];
            if (!HoldsPresetChange(transaction))
                continue;
            for (int32_t above = j + 1; above < mCurrentIndex; ++above)
                mTransactions[static_cast<size_t>(above)]->appliedCount = 0;
            FindPresetChange(transaction, true);
            mCurrentIndex = j + 1;
            break;
        }
    }
    else if (mTargetIndex > mCurrentIndex)
    {
        for (int32_t j = mTargetIndex - 1; j >= mCurrentIndex; --j)
        {
            UndoTransaction& transaction = *mTransactions[static_cast<size_t>(j)];
            if (!HoldsPresetChange(transaction))
                continue;
            for (int32_t below = mCurrentIndex; below < j; ++below)
            {
                UndoTransaction& skipped = *mTransactions[static_cast<size_t>(below)];
                skipped.appliedCount = static_cast<int32_t>(skipped.changes.size());
            }
            FindPresetChange(transaction, false);
            mCurrentIndex = j;
            break;
        }
    }
    Perform();
}

void UndoSystem::Perform()
{
    try
    {
        if (PerformSteps())
            Finish();
        else
            PostRetry();
    }
    catch (const std::exception& e)
    {
        Log().Log("internal", LogLevel::Error, "Undo/redo step failed: ", e.what());
        RestorePositionsBeforeMove();
        Finish();
    }
    catch (...)
    {
        Log().Log("internal", LogLevel::Error, "Undo/redo step failed");
        RestorePositionsBeforeMove();
        Finish();
    }
}

void UndoSystem::KeepPositionsBeforeMove()
{
    mIndexBeforeMove = mCurrentIndex;
    mAppliedBeforeMove.clear();
    for (const auto& transaction : mTransactions)
        mAppliedBeforeMove.push_back(transaction->appliedCount);
}

// The step that fails is the first of the move (a preset load leads every
// walk that holds one), so the sound is still where the move began: the
// preset shortcut must not leave later steps marked undone or redone.
void UndoSystem::RestorePositionsBeforeMove()
{
    if (mAppliedBeforeMove.size() != mTransactions.size())
        return;
    mCurrentIndex = mIndexBeforeMove;
    for (size_t i = 0; i < mTransactions.size(); ++i)
        mTransactions[i]->appliedCount = mAppliedBeforeMove[i];
}

bool UndoSystem::PerformSteps()
{
    while (mCurrentIndex > mTargetIndex)
    {
        UndoTransaction& transaction = *mTransactions[static_cast<size_t>(mCurrentIndex - 1)];
        const int32_t count = static_cast<int32_t>(transaction.changes.size());
        while (transaction.appliedCount != 0)
        {
            const int32_t index = transaction.reverseUndoOrder ? transaction.appliedCount - 1
                                                               : count - transaction.appliedCount;
            if (!transaction.changes[static_cast<size_t>(index)]->Undo())
            {
                mLastStepTime = Now();
                return false;
            }
            --transaction.appliedCount;
        }
        mLastStepTime = Now();
        --mCurrentIndex;
    }
    while (mCurrentIndex < mTargetIndex)
    {
        UndoTransaction& transaction = *mTransactions[static_cast<size_t>(mCurrentIndex)];
        const int32_t count = static_cast<int32_t>(transaction.changes.size());
        while (transaction.appliedCount < count)
        {
            if (!transaction.changes[static_cast<size_t>(transaction.appliedCount)]->Redo())
            {
                mLastStepTime = Now();
                return false;
            }
            ++transaction.appliedCount;
        }
        mLastStepTime = Now();
        ++mCurrentIndex;
    }
    return true;
}

void UndoSystem::Finish()
{
    mPerforming = false;
    mRetries = 0;
    NotifyListeners();
}

void UndoSystem::PostRetry()
{
    if (++mRetries > kMaxRetries)
    {
        Log().Log("internal", LogLevel::Error, "Undo/redo gave up after ", kMaxRetries,
                  " tries: a change never finished");
        Finish();
        return;
    }
    std::weak_ptr<UndoSystem*> alive = mAlive;
    auto retry = [alive]
    {
        if (auto owner = alive.lock(); owner != nullptr && *owner != nullptr)
            (*owner)->Perform();
    };
    if (mPoster)
    {
        mPoster(retry);
        return;
    }
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        juce::MessageManager::callAsync(retry);
        return;
    }
    Log().Log("internal", LogLevel::Error, "Undo/redo cannot resume without a message thread");
    Finish();
}

void UndoSystem::BeginTransaction(const std::string& name, bool reverseUndoOrder)
{
    mTransactionOpen = true;
    mNewTransactionRequested = true;
    mOpenTransactionReverseOrder = reverseUndoOrder;
    mTransactionName = name;
    mPendingNameSet = false;
}

void UndoSystem::EndTransaction(bool allowMerge)
{
    mTransactionOpen = false;
    mTransactionName.clear();
    mNewTransactionRequested = !allowMerge;
}

void UndoSystem::SetNextTransactionName(const std::string& name)
{
    if (mTransactionOpen)
        return;
    mPendingName = name;
    mPendingNameTime = Now();
    mPendingNameSet = true;
}

bool UndoSystem::HasPendingTransactionName() const
{
    return mPendingNameSet && Now() - mPendingNameTime < kQuickNs;
}

bool UndoSystem::WillStartNewTransaction() const
{
    const int64_t now = Now();
    if (IsDropped(now))
        return false;
    return !JoinsLastTransaction(now - mLastChangeTime < kQuickNs);
}

void UndoSystem::SetTransactionUndoOrder(bool reverse)
{
    if (IsDropped(Now()))
        return;
    if (mNewTransactionRequested)
        mOpenTransactionReverseOrder = reverse;
    else if (!mTransactions.empty())
        mTransactions.back()->reverseUndoOrder = reverse;
}

void UndoSystem::BeginGesture(int32_t paramId)
{
    if (mGestureParams.empty())
        mGestureFresh = true;
    mGestureParams.insert(paramId);
}

void UndoSystem::EndGesture(int32_t paramId)
{
    mGestureParams.erase(paramId);
    if (!mGestureFresh)
        mLastChangeTime = Now();
    RemoveEmptyTransactions();
}

} // namespace Quenmar::WrapperLib
