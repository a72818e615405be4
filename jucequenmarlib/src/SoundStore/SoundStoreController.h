#pragma once

#include "PresetBrowser/PresetBrowserController.h"
#include "Preset/IPresetManager.h"
#include "SoundStore/FilterStoreControllers.h"
#include "SoundStore/InstallerService.h"
#include "SoundStore/PackInstaller.h"
#include "SoundStore/PurchasableCatalogue.h"
#include "SoundStore/PurchasablePack.h"
#include "SoundStore/PurchasablePacksController.h"
#include "SoundStore/StoreDatabaseSync.h"
#include "SoundStore/StoreDisplay.h"
#include "SoundStore/StoreQueries.h"
#include "SoundStore/StoreTimers.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The progression of the pack shown on the store's pack page.
enum class PackStep : int
{
    None = 0,
    Selected = 1,
    Downloading = 2,
    PackageReady = 3,
    NeedsPurchase = 4,
    AwaitingPurchase = 5,
    FreeToGet = 6,
    ReadyToInstall = 7,
    Installed = 8,
    PreviewReady = 9,
};

/// A pop-up the store panel shows (title and text), queued by the model.
struct StoreMessage
{
    std::string mTitle;
    std::string mText;
};

/// The store's pack lists.
enum class StoreList : int
{
    Promotions = 0,
    AllPacks,
    Library,
    Cart,
    FreePacks,
    Count,
};

/// What the store panel shows above its lists after a refresh.
struct StoreHeadline
{
    bool mShowPromos = false;
    bool mShowCollectionTitle = false;
    bool mShowNoResults = false;
    std::string mNoResultsMessage;
};

/// The preset browser's controller of the sound store: the store's pack
/// lists with their search and genre filters, the pack cache, the cart, the
/// pack states, the current pack and its progression, and the download and
/// installation of packs through the installer service.
///
/// Everything the store creates on disk is named by product id (never by the
/// name the service gives a pack) inside one temporary folder of the user's
/// own, made with mkdtemp (mode 0700) below `temporaryParent`; without one
/// nothing is downloaded. Installation copies only a download that matches
/// its manifest, into the pack's own files (PackInstaller); what an
/// installation killed half way left is removed when the store is made.
///
/// Threads: the message thread. The database-filling flag of the base is
/// atomic and read here without a lock.
class SoundStoreController : public PresetBrowserController
{
public:
    SoundStoreController(std::string databasePath, IPresetManager* manager,
                         std::vector<std::string> instrumentNames, std::int32_t instrumentId,
                         IInstallerService* service, PackDestinations destinations,
                         std::string temporaryParent);
    /// Removes the temporary folder with everything never installed.
    ~SoundStoreController() override;

    std::int32_t GetInstrumentId() const { return mInstrumentId; }

    // ---- Catalogue -------------------------------------------------------------------------
    StoreSyncResult SyncPurchasablePacks(const std::vector<PurchasablePack>& packs);
    /// Converts the held catalogue into the store tables and refreshes the
    /// store's display (RefreshDisplay). Nothing while the preset database is being filled, and nothing
    /// before a first catalogue arrived (the tables keep what they hold).
    /// False when nothing was converted.
    bool UpdatePurchasablePacks(const PurchasableCatalogue& catalogue);
    /// Owned products that the service reported (they count as owned until the catalogue says so too).
    void SetOwnedProducts(const std::vector<std::int32_t>& productIds);
    /// The browser's display refresh in the store's form: the store's lists and, while it is open,
    /// the shown pack's presets again; a shown pack that the account owns by now moves on.
    void RefreshDisplay();

    // ---- Opening, filters and search -----------------------------------------------------
    /// Showing opens the store at once; hiding starts the close timer, so a
    /// showing that follows within its period keeps the store open.
    void OnStoreShown(bool shown);
    bool IsStoreOpen() const { return mStoreOpen; }
    /// The store's preset list selected `row` (of the result rows): the
    /// preset is tried once the selection has rested for the selection delay.
    void OnStorePresetSelected(int row);
    /// A row of the store's preset list was clicked: its preset is tried at once.
    void OnStorePresetChosen(int row);
    int GetSelectedStorePreset() const { return mSelectedStorePreset; }
    /// The views that show pack states and download progress; null: none.
    void SetDisplay(IStoreDisplay* display) { mDisplay = display; }
    IStoreDisplay* GetDisplay() const { return mDisplay; }
    /// The page that shows the current pack; null: none.
    void SetPackPage(IPackPage* page) { mPackPage = page; }
    IPackPage* GetPackPage() const { return mPackPage; }
    /// The pack page's action button: acts on the current pack by its state.
    void OnPackInfoViewerAction();
    void SetSearchText(const std::string& text) { mSearchText = text; }
    const std::string& GetSearchText() const { return mSearchText; }
    /// Chooses genres and sub-genres as their views would (no refresh).
    void SetGenreSelection(const std::vector<std::string>& genres, const std::vector<std::string>& subgenres);
    void RefreshStore(bool rebuildAll);
    const PurchasablePacksController& GetList(StoreList list) const { return mLists[static_cast<int>(list)]; }
    PurchasablePacksController& GetPackList(StoreList list) { return mLists[static_cast<int>(list)]; }
    FilterGenresController& GetGenresFilter() { return mGenres; }
    FilterSubgenresController& GetSubgenresFilter() { return mSubgenres; }
    const std::vector<std::string>& GetGenreNames() const { return mGenres.GetNames(); }
    const std::vector<std::string>& GetSubgenreNames() const { return mSubgenres.GetNames(); }
    /// A pack list's selection changed through its views: the cart's means nothing, the others pick the pack.
    void OnPackListSelectionChanged(PurchasablePacksController& list);
    /// Opens the store on the pack: chosen in the first of the all-packs,
    /// library, promotions and free-packs lists that lists it. Nothing
    /// without a store panel; false when no list has the pack.
    bool SelectFilterByName(const std::string& packName);
    /// The store's preset list sorted by a column (0 name, 1 sound designer,
    /// 2 instrument, 3 type; others keep the query's order), then rebuilt.
    void SetPresetSort(int column, bool ascending);
    int GetPresetSortColumn() const { return mPresetSortColumn; }
    bool IsPresetSortAscending() const { return mPresetSortAscending; }
    /// The comment stored with the preset at that path; empty when none.
    std::string GetPresetComment(const std::string& filePath);
    const StoreHeadline& GetHeadline() const { return mHeadline; }
    const CartSummary& GetCartSummary() const { return mCartSummary; }
    std::vector<std::string> GetSubgenresOfGenre(const std::string& genre);
    std::optional<std::string> GetGenreOfSubgenre(const std::string& subgenre);
    std::string GetVisibilityCondition(int ignoreStore) const override;
    /// While the store is open, stepping walks the store's preset list (no
    /// wrap-around) and tries the preset once the selection has rested; the
    /// result is then -1. With the store closed, the browser's own stepping.
    int SelectNextPreset(bool wrap) override;
    int SelectPreviousPreset(bool wrap) override;
    void LoadPreviousPreset(bool plain) override;
    void LoadNextPreset(bool plain) override;

    // ---- Pack cache and look-ups ---------------------------------------------------------
    void LoadPackCache();
    PresetPackShortInfo GetPresetPackShortInfo(const std::string& name) const;
    bool PackIsFree(std::int32_t productId) const;
    bool PackIsInCart(std::int32_t productId) const;
    std::string GetPackName(std::int32_t productId) const;
    std::int32_t GetPackProductId(const std::string& name) const;
    bool IsPackOwned(std::int32_t productId);

    // ---- Cart ------------------------------------------------------------------------------
    void AddToCart(std::int32_t productId);
    void RemoveFromCart(std::int32_t productId);
    void RemovePacksFromCart(std::vector<std::int32_t>& productIds);
    std::vector<std::int32_t> GetCartProductIds();
    void RemoveOwnedPacksFromCart();
    bool IsCurrentPackInCart();
    void UpdateCartSummary();

    // ---- Pack states and selection -------------------------------------------------------
    void UpdatePackState(std::int32_t productId);
    void SetPackState(std::int32_t productId, PackState state);
    PackState GetPackState(std::int32_t productId) const;
    /// A pack list's selection became `name` (empty: none).
    void SelectPack(StoreList list, const std::string& name);
    void OnPackButtonAction(const std::string& name);
    const PurchasablePack& GetCurrentPack() const { return mCurrentPack; }
    PackStep GetPackStep() const { return mStep; }
    void SetPackStep(PackStep step);
    void UpdateCurrentPackState();
    void AdvanceCurrentPack();

    // ---- Download and installation -------------------------------------------------------
    /// Makes the temporary folder when there is none yet; false without one.
    bool CreateTemporaryFolder();
    const std::string& GetTemporaryFolder() const { return mTemporaryFolder; }
    /// The folder a pack is downloaded into; empty without a temporary folder or for a bad id.
    std::string GetPackDownloadFolder(std::int32_t productId) const;
    /// Asks the service for the pack; a refusal is asked again `retries`
    /// times, each after the retry delay, before the pack is given up.
    bool DownloadPack(std::int32_t productId, int retries = 1);
    void OnPackDownloadDone(std::int32_t productId, bool success, const std::string& component);
    void SetPackDownloading(std::int32_t productId, bool downloading);
    bool IsPackDownloading(std::int32_t productId) const;
    /// The service's report of a pack's download, 0 to 1 (anything else is clamped, NaN is 0).
    void SetPackDownloadProgress(std::int32_t productId, float progress);
    float GetPackDownloadProgress(std::int32_t productId) const;
    void AddPackPresetsToDB(std::int32_t productId, bool hideInBrowser);
    bool InstallPack(std::int32_t productId);
    void InstallCurrentPack();
    /// Installs the oldest queued pack (the front end's install timer); false when the queue is empty.
    bool InstallNextQueuedPack();
    /// The installed description is in the preset folder and the database knows presets of the pack.
    /// Never deletes anything (while the cache loads it answers false).
    bool IsPackInstalled(std::int32_t productId) const;
    bool IsPackDownloaded(std::int32_t productId) const;
    bool HasDownloadedPackage(std::int32_t productId, bool preview) const;
    bool SetDownloadedPackagePreviewFlag(std::int32_t productId, bool preview);

    // ---- Purchase confirmation, account and timers -----------------------------------------
    /// The store controller's timers.
    static constexpr int kTimerClose = 1;
    static constexpr int kTimerDownloadRetry = 2;
    static constexpr int kTimerPurchasePoll = 3;
    static constexpr int kTimerInstallQueue = 4;
    static constexpr int kTimerPresetSelection = 5;
    static constexpr int kCloseMs = 20;
    static constexpr int kDownloadRetryMs = 500;
    static constexpr int kPurchasePollMs = 2000;
    static constexpr int kInstallQueueMs = 50;
    static constexpr int kPresetSelectionMs = 1000;
    /// Confirmation polls after a purchase before the store gives up and shows "Error".
    static constexpr int kPurchasePolls = 5;
    static constexpr const char* kPurchaseErrorTitle = "Error";
    static constexpr const char* kPurchaseErrorText =
        "We couldn't confirm the purchase of your preset packs.\nThis might be because the payment takes "
        "some time to be processed.\nPlease retry in a few minutes.\n\nIf the problem persists, please "
        "contact the Quenmar support.";
    /// Shown when a downloaded pack is refused (an unsigned or altered download, or a clash with the user's
    /// files).
    static constexpr const char* kInstallErrorText =
        "This preset pack could not be installed: its download could not be verified or would overwrite "
        "your own files.\nNothing was changed. Please download it again later.\n\nIf the problem "
        "persists, please contact the Quenmar support.";

    StoreTimers& GetTimers() { return mTimers; }
    void OnStoreTimer(int timerId);
    /// A purchase request for these products succeeded: they wait for the service's confirmation.
    void OnPurchaseRequestDone(const std::vector<std::int32_t>& productIds);
    /// Installs the pending purchases the service now reports owned, counts the polls down and
    /// moves the current pack on; `synchronised`: a synchronisation with the service succeeded.
    void ConfirmPendingPurchases(bool synchronised);
    /// The "Retry" button of a pack whose confirmation gave up.
    void RetryPurchaseConfirmation();
    const std::set<std::int32_t>& GetPendingPurchases() const { return mPendingPurchases; }
    int GetPurchasePollCountdown() const { return mPurchasePollCountdown; }
    int GetSyncRetryCounter() const { return mSyncRetryCounter; }
    /// The pop-ups queued for the panel since the last call.
    std::vector<StoreMessage> TakeMessages();
    /// The result of a sign-in: 0 success, 2 wrong e-mail or password, 3 offline, others failures.
    void OnSignInResult(int code, bool silent, const std::string& email, const std::string& token,
                        bool noSync, bool accountChanged);
    void SetAccountName(const std::string& name, bool signedIn);
    /// Passes a sign-in to the installer service; false when it refused or there is none.
    bool RequestSignIn(const std::string& email, const std::string& password);
    /// Asks the installer service to buy the products; false for none or when it refused.
    bool RequestPurchase(const std::vector<std::int32_t>& productIds);
    const std::string& GetAccountName() const { return mAccountName; }
    /// Every pack of every instrument counts as seen: no new-pack badge or "new" marker any more.
    void MarkAllPacksSeen();
    /// The number the new-pack badges show; the free ones alone when `freeOnly`.
    int CountNewPacks(bool freeOnly = false);

private:
    void QueueInstall(std::int32_t productId);
    void CloseStore();
    /// Records a user action of the store in the usage statistics (content: null or the pack name).
    void ReportUsage(const char* event, const nlohmann::json& content);
    /// The sound that comes back when the store closes: a copy of part 0 when the manager can write one.
    void RememberCurrentSound();
    /// Publishes how many packs the store lists and tells the panel whether it is still empty.
    void PublishViewedPackCount();
    void RegisterCurrentFreePack();
    void RegisterFreePack(std::int32_t productId);
    /// The store's preset list: the current pack's presets while the store is open, else none.
    void RefreshPackPresetList();
    /// One row on or back in the store's preset list; the preset is tried after the selection delay.
    void StepStorePresets(bool forward);
    /// The current pack's presets, and on the panel its page and its demo song; a newly picked
    /// pack's page also chooses its first preset.
    void ShowCurrentPack(bool newPack);
    /// Hands the current pack's first demo song (empty without one) to the preset manager's demo stream.
    void PlayCurrentPackDemo();
    void SortPackPresets();
    void RetryDownload();
    void TryStorePreset();
    /// Loads the preset of that result row, when it has a file, and remembers that one was tried.
    void TryStorePresetRow(int row, int asynchronous, int options);
    void ShowDownloadState(std::int32_t productId);
    PurchasablePacksController& List(StoreList list) { return mLists[static_cast<int>(list)]; }
    void InitFilters();
    void ReloadFilterDescriptions();
    /// Lists the pack list's names: its query under `where` with the search rank column.
    void LoadPackList(StoreList list, const SqlStatement& where, const SqlStatement& ranking, bool prune);
    std::vector<std::string> QueryNames(const SqlStatement& query);
    void InitCurrentPresetPackInfo(const std::string& name);
    /// The first cached pack with the id; null (logged) while the cache loads or when missing.
    const PresetPackShortInfo* FindCachedPack(std::int32_t productId, const char* lookup,
                                              const char* whileLoading) const;
    void ChangeStep(PackStep step);
    /// Adds the presets of the pack's download (or, once installed, of the preset folder) to the
    /// database; what stopped the scan, empty when nothing did.
    std::string ScanPackPresets(std::int32_t productId, bool hideInBrowser);
    bool CurrentPackPreviewReady();
    bool CurrentPackPackageReady();
    /// Deletes the pack's downloaded copy and the database rows of its presets.
    void RemoveDownloadedPackage(std::int32_t productId);
    /// Deletes the pack's installed description file when the pack is not installed after all.
    void RemoveStaleInstalledDescription(std::int32_t productId);
    std::string InstalledDescriptionPath(std::int32_t productId) const;
    std::string DownloadedDescriptionPath(std::int32_t productId) const;
    Database& GetStoreDatabase() { return GetModel().GetDatabase(); }

    const std::int32_t mInstrumentId;
    IInstallerService* mService;
    PackInstaller mInstaller;
    const std::string mTemporaryParent;
    std::string mTemporaryFolder;

    PurchasablePacksController mLists[static_cast<int>(StoreList::Count)];
    FilterSubgenresController mSubgenres;
    FilterGenresController mGenres{mSubgenres};
    StoreHeadline mHeadline;
    CartSummary mCartSummary;
    StoreList mCurrentList = StoreList::AllPacks;

    IStoreDisplay* mDisplay = nullptr;
    IPackPage* mPackPage = nullptr;
    bool mStoreOpen = false;
    /// The sound before the store was opened, loaded again when it closes
    /// after the user tried one of its presets.
    std::string mRememberedPresetPath;
    bool mTriedStorePreset = false;
    int mSelectedStorePreset = -1;
    int mPresetSortColumn = 0;
    bool mPresetSortAscending = true;
    int mDownloadRetryCounter = 0;
    std::int32_t mRetryProductId = 0;
    std::map<std::int32_t, float> mDownloadProgress;
    bool mFirstOpeningDone = false;
    std::string mSearchText;
    std::string mSelectedPackName;
    PurchasablePack mCurrentPack;
    std::unordered_map<std::string, PresetPackShortInfo> mPackCache;
    bool mCacheLoading = false;
    PackStep mStep = PackStep::None;
    bool mAutoInstall = false;
    std::map<std::int32_t, PackState> mPackStates;
    std::map<std::int32_t, bool> mDownloading;
    std::deque<std::int32_t> mInstallQueue;
    std::set<std::int32_t> mPendingPurchases;
    int mPurchasePollCountdown = -1;
    int mSyncRetryCounter = 1;
    std::vector<StoreMessage> mMessages;
    std::string mAccountName;
    StoreTimers mTimers{[this](int timerId) { OnStoreTimer(timerId); }};
    std::set<std::int32_t> mOwnedProducts;
};

} // namespace Quenmar::JuceQuenmarLib
