#pragma once

#include "SoundStore/PurchasablePack.h"

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// What the store's views show of the packs the controller drives: the
/// pack lists (by pack name) and the current pack's page. The views
/// implement it; the controller only calls it.
///
/// Threads: the message thread.
class IStoreDisplay
{
public:
    virtual ~IStoreDisplay() = default;
    virtual void ShowPackState(const std::string& packName, PackState state) = 0;
    /// `progress` 0 to 1; 0 also when a download starts or ends.
    virtual void ShowPackProgress(const std::string& packName, float progress) = 0;
    virtual void ShowDownloadButtons(const std::string& packName, bool downloading) = 0;
    /// The pack lists, the cart or the headline were rebuilt.
    virtual void ListsChanged() = 0;
    /// The store's preset list (the model's result rows) was rebuilt.
    virtual void PresetListChanged() = 0;
    /// Another pack was picked: its page starts afresh (no preset chosen, no comment).
    virtual void PackPageOpened() {}
    /// The store is asked to show itself (a pack is opened from elsewhere).
    virtual void OpenStoreRequested() {}
    /// `initializing`: the store has nothing to list yet (the catalogue or
    /// the preset database is still coming).
    virtual void ShowStoreInitializing(bool initializing) { (void)initializing; }
    /// The preset database is filling: the store shows neither promotions nor a collection title
    /// until its lists can be built.
    virtual void HideHeadline() {}
    /// The counts of new packs changed (the packs were marked seen).
    virtual void UpdateNewPackBadges() {}
    /// The current pack's download indicator.
    virtual void ShowPackDownloading(bool downloading) { (void)downloading; }
    /// Whether one of the pages that list packs (home, browse, library) is
    /// showing, rather than the current pack's own.
    virtual bool IsListPageShown() const { return false; }
    /// The first preset of the current pack is chosen and tried.
    virtual void SelectFirstPreset() {}
    /// Moves the selection of the store's preset list one row on (or back),
    /// without wrapping around: from no selection, on goes to the first row
    /// and back goes nowhere. The new row, or -1 when the selection stayed.
    virtual int StepPresetList(bool forward)
    {
        (void)forward;
        return -1;
    }
    /// The sign-in pop-up with the message of a failed sign-in (2 wrong
    /// e-mail or password, 3 failure); any other code hides the message.
    virtual void ShowSignInResult(int code) { (void)code; }
    /// A sign-in succeeded: the sign-in pop-up and its progress go.
    virtual void HideSignIn() {}
    /// The installer service is offline: the store closes behind the offline pop-up.
    virtual void ShowOffline() {}
    /// The signed-in account changed: its e-mail address, empty when none is signed in.
    virtual void ShowAccount(const std::string& account) { (void)account; }
    /// The store closed with its search text emptied: its search bar empties too.
    virtual void ClearSearch() {}
};

/// The page that shows the current pack (its information viewer).
class IPackPage
{
public:
    virtual ~IPackPage() = default;
    virtual void SetPack(const PurchasablePack& pack) = 0;
    /// The progression moved on: the price and the count follow it.
    virtual void ShowPackStep(int step) = 0;
    virtual void ApplyButtonState(PackState state) = 0;
    /// The current pack's download, 0 to 1; 0 resets the bar.
    virtual void ShowProgress(float progress) = 0;
};

} // namespace Quenmar::JuceQuenmarLib
