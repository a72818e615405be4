#include "SoundStore/SoundStoreController.h"

#include "SoundStore/StoreLog.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// Sign-in result codes.
constexpr int kSignInSuccess = 0;
constexpr int kSignInWrongCredentials = 2;
constexpr int kSignInOffline = 3;
/// The code that has the sign-in pop-up say that signing in failed.
constexpr int kSignInFailed = 3;
/// Load options of a preset tried from the store's list (and of the sound restored after it).
constexpr int kStorePresetLoadOptions = 3;
/// A clicked row's preset loads in the background, with the plain load options.
constexpr int kChosenPresetAsynchronous = 1;
constexpr int kChosenPresetLoadOptions = 2;
} // namespace

// ---- Timers ---------------------------------------------------------------------------------

void SoundStoreController::OnStoreTimer(int timerId)
{
    switch (timerId)
    {
    case kTimerClose:
        CloseStore();
        return;
    case kTimerDownloadRetry:
        mTimers.Stop(kTimerDownloadRetry);
        RetryDownload();
        return;
    case kTimerPresetSelection:
        mTimers.Stop(kTimerPresetSelection);
        TryStorePreset();
        return;
    case kTimerPurchasePoll:
        mTimers.Stop(kTimerPurchasePoll);
        if (mStoreOpen && (mService == nullptr || !mService->SyncPurchases()))
            ConfirmPendingPurchases(false);
        return;
    case kTimerInstallQueue:
        if (!InstallNextQueuedPack() || mInstallQueue.empty())
            mTimers.Stop(kTimerInstallQueue);
        return;
    default:
        return;
    }
}

void SoundStoreController::CloseStore()
{
    mTimers.Stop(kTimerClose);
    mTimers.Stop(kTimerPresetSelection);
    SetPackStep(PackStep::None);
    mStoreOpen = false;
    mSearchText.clear();
    if (mDisplay != nullptr)
        mDisplay->ClearSearch();
    mSelectedStorePreset = -1;
    for (PurchasablePacksController& list : mLists)
        list.SetSelectedNames({}, false);
    GetPacksFilter().ClearSelection(false);
    RefreshPresetList(true, true);
    // A preset tried in the store may be a preview that is not installed:
    // the sound from before the store comes back.
    if (mTriedStorePreset && !mRememberedPresetPath.empty())
        LoadPresetFromPath(0, 0, mRememberedPresetPath, kStorePresetLoadOptions, false);
    mTriedStorePreset = false;
    mRememberedPresetPath.clear();
    MarkAllPacksSeen();
}

void SoundStoreController::OnStorePresetSelected(int row)
{
    mSelectedStorePreset = row;
    mTimers.Start(kTimerPresetSelection, kPresetSelectionMs);
}

int SoundStoreController::SelectNextPreset(bool wrap)
{
    if (!mStoreOpen)
        return PresetBrowserController::SelectNextPreset(wrap);
    StepStorePresets(true);
    return -1;
}

int SoundStoreController::SelectPreviousPreset(bool wrap)
{
    if (!mStoreOpen)
        return PresetBrowserController::SelectPreviousPreset(wrap);
    StepStorePresets(false);
    return -1;
}

void SoundStoreController::LoadPreviousPreset(bool plain)
{
    if (!mStoreOpen)
        return PresetBrowserController::LoadPreviousPreset(plain);
    StepStorePresets(false);
}

void SoundStoreController::LoadNextPreset(bool plain)
{
    if (!mStoreOpen)
        return PresetBrowserController::LoadNextPreset(plain);
    StepStorePresets(true);
}

void SoundStoreController::StepStorePresets(bool forward)
{
    if (mDisplay == nullptr)
        return;
    const int row = mDisplay->StepPresetList(forward);
    if (row >= 0)
        OnStorePresetSelected(row);
}

void SoundStoreController::OnStorePresetChosen(int row)
{
    // The click is the choice: its preset is not tried a second time once the selection rests.
    mTimers.Stop(kTimerPresetSelection);
    mSelectedStorePreset = row;
    TryStorePresetRow(row, kChosenPresetAsynchronous, kChosenPresetLoadOptions);
}

void SoundStoreController::TryStorePreset()
{
    if (mStoreOpen)
        TryStorePresetRow(mSelectedStorePreset, 0, kStorePresetLoadOptions);
}

void SoundStoreController::TryStorePresetRow(int row, int asynchronous, int options)
{
    const std::vector<PresetResultRow>& rows = GetModel().GetResultRows();
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    const std::string& path = rows[static_cast<std::size_t>(row)].mFilePath;
    if (path.empty())
        return;
    if (LoadPresetFromPath(asynchronous, 0, path, options, false))
        mTriedStorePreset = true;
}

void SoundStoreController::QueueInstall(std::int32_t productId)
{
    mInstallQueue.push_back(productId);
    if (!mTimers.IsRunning(kTimerInstallQueue))
        mTimers.Start(kTimerInstallQueue, kInstallQueueMs);
}

// ---- Purchase confirmation ------------------------------------------------------------------

void SoundStoreController::OnPurchaseRequestDone(const std::vector<std::int32_t>& productIds)
{
    std::vector<std::int32_t> purchased = productIds;
    RemovePacksFromCart(purchased);
    mPendingPurchases.insert(productIds.begin(), productIds.end());
    mPurchasePollCountdown = kPurchasePolls;
    for (const std::int32_t id : productIds)
        UpdatePackState(id);
    const bool current =
        std::find(productIds.begin(), productIds.end(), mCurrentPack.mProductId) != productIds.end();
    if (current && mCurrentPack.mProductId != 0)
    {
        ChangeStep(PackStep::AwaitingPurchase);
        mAutoInstall = true;
    }
}

void SoundStoreController::ConfirmPendingPurchases(bool synchronised)
{
    if (synchronised && !mPendingPurchases.empty() && mService != nullptr)
    {
        const std::set<std::int32_t> owned = mService->GetOwnedProducts(mPendingPurchases, true);
        // The set iterates in ascending order, and erasing ids while walking a copy is safe.
        const std::set<std::int32_t> pending = mPendingPurchases;
        for (const std::int32_t id : pending)
        {
            if (owned.count(id) == 0)
                continue;
            mPendingPurchases.erase(id);
            QueueInstall(id);
            UpdatePackState(id);
        }
    }
    // A countdown of -1 (no purchase made yet) is left alone: the packs show "syncing".
    if (!mPendingPurchases.empty() && mPurchasePollCountdown > 0)
    {
        --mPurchasePollCountdown;
        if (mPurchasePollCountdown > 0)
            mTimers.Start(kTimerPurchasePoll, kPurchasePollMs);
        else
        {
            mMessages.push_back({kPurchaseErrorTitle, kPurchaseErrorText});
            for (const std::int32_t id : mPendingPurchases)
                UpdatePackState(id);
        }
    }
    if (!mStoreOpen)
        return;
    RemoveOwnedPacksFromCart();
    RefreshStore(false);
    if (mDisplay != nullptr)
        mDisplay->ShowStoreInitializing(IsPopulating());
    // The confirmed purchase changes the page's price and button.
    if (mStep != PackStep::None && mPackPage != nullptr)
        mPackPage->SetPack(mCurrentPack);
    if (mStep == PackStep::AwaitingPurchase)
    {
        if (IsPackOwned(mCurrentPack.mProductId))
            AdvanceCurrentPack();
        else if (mSyncRetryCounter <= 0)
        {
            ChangeStep(PackStep::Selected);
            AdvanceCurrentPack();
        }
        return;
    }
    if (synchronised)
    {
        if (mStep != PackStep::None)
            AdvanceCurrentPack();
        return;
    }
    if (mSyncRetryCounter-- > 0)
        mTimers.Start(kTimerPurchasePoll, kPurchasePollMs);
}

void SoundStoreController::RetryPurchaseConfirmation()
{
    mPurchasePollCountdown = kPurchasePolls;
    for (const std::int32_t id : mPendingPurchases)
        UpdatePackState(id);
    mTimers.Start(kTimerPurchasePoll, kPurchasePollMs);
}

std::vector<StoreMessage> SoundStoreController::TakeMessages()
{
    std::vector<StoreMessage> messages;
    messages.swap(mMessages);
    return messages;
}

// ---- Account --------------------------------------------------------------------------------

void SoundStoreController::OnSignInResult(int code, bool silent, const std::string& email,
                                          const std::string& token, bool noSync, bool accountChanged)
{
    if (code == kSignInSuccess && !token.empty())
        SetAccountName(email, true);
    else if (!email.empty())
        SetAccountName(email, false);
    if (!mStoreOpen)
        return;
    if (code != kSignInSuccess)
    {
        if (mDisplay == nullptr)
            return;
        if (!silent)
            mDisplay->ShowSignInResult(code == kSignInWrongCredentials ? kSignInWrongCredentials
                                                                       : kSignInFailed);
        else if (code == kSignInOffline)
            mDisplay->ShowOffline();
        else
            mDisplay->ShowSignInResult(kSignInSuccess);
        return;
    }
    if (token.empty())
    {
        // A silent sign-in without an account asks for one.
        if (silent && mDisplay != nullptr)
            mDisplay->ShowSignInResult(kSignInSuccess);
        return;
    }
    if (mDisplay != nullptr)
        mDisplay->HideSignIn();
    if (noSync || accountChanged)
        return;
    mSyncRetryCounter = 1;
    if (mService == nullptr || !mService->SyncPurchases())
        ConfirmPendingPurchases(false);
}

void SoundStoreController::SetAccountName(const std::string& name, bool signedIn)
{
    mAccountName = signedIn ? name : std::string();
    if (mDisplay != nullptr)
        mDisplay->ShowAccount(mAccountName);
}

// ---- New packs ------------------------------------------------------------------------------

void SoundStoreController::MarkAllPacksSeen()
{
    GetStoreDatabase().Execute(SqlStatement{"UPDATE `Purchasable_Packs` SET is_new=0", {}});
    // The cached records follow the table: a seen pack's cell shows it new no more.
    for (auto& [name, info] : mPackCache)
        info.mIsNew = false;
    if (mDisplay != nullptr)
        mDisplay->UpdateNewPackBadges();
}

bool SoundStoreController::RequestSignIn(const std::string& email, const std::string& password)
{
    return mService != nullptr && mService->SignIn(email, password);
}

bool SoundStoreController::RequestPurchase(const std::vector<std::int32_t>& productIds)
{
    return mService != nullptr && !productIds.empty() && mService->BuyProducts(productIds);
}

int SoundStoreController::CountNewPacks(bool freeOnly)
{
    const std::string count =
        "SELECT COUNT(DISTINCT pp.product_id) FROM Purchasable_Packs pp WHERE pp.is_new=1";
    return GetStoreDatabase().QueryInt(SqlStatement{freeOnly ? count + " AND pp.is_free=1" : count, {}});
}

} // namespace Quenmar::JuceQuenmarLib
