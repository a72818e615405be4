#pragma once

#include "Preset/IPresetDatabase.h"
#include "Preset/Loader/PresetLoadRequest.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/ActiveFiltersModel.h"
#include "PresetBrowser/BrowserFilterRegistry.h"
#include "PresetBrowser/ContextMenuDescription.h"
#include "PresetBrowser/FilterControllers.h"
#include "PresetBrowser/IBrowserHardware.h"
#include "PresetBrowser/IBrowserToolbar.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/PresetBrowserControllerBanks.h"
#include "PresetBrowser/PresetBrowserControllerHardware.h"
#include "PresetBrowser/PresetBrowserControllerInfo.h"
#include "PresetBrowser/PresetBrowserControllerList.h"
#include "PresetBrowser/PresetBrowserControllerLoading.h"
#include "PresetBrowser/PresetBrowserControllerMenus.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/PresetBrowserControllerPanel.h"
#include "PresetBrowser/PresetBrowserPlaces.h"
#include "PresetBrowser/PresetBrowserPlaylistStore.h"
#include "PresetBrowser/PresetBrowserControllerScan.h"
#include "PresetBrowser/PresetBrowserControllerViews.h"
#include "PresetBrowser/PresetInfoFields.h"
#include "PresetBrowser/SaveRequest.h"
#include "PresetBrowser/Subvisitable.h"
#include "PresetBrowser/TagsListModel.h"
#include "UserPresets/IPlaylistController.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IBrowserMessagePopup;
class IBrowserTextInputPopup;
class IPresetManager;

/// The logic behind the preset browser of one plug-in instance: it fills the
/// preset database from the preset files, turns the search text, the filter
/// selections, the list mode and the sort order into the preset list, loads
/// presets chosen in the browser or by program change, steps through the
/// list, marks favourites, and creates, fills, renames and deletes banks.
///
/// The SQL it writes takes every value from outside (names, paths, texts
/// typed by the user) as a bound value; only keys and counts read from the
/// database or fixed by the program are written into the text.
///
/// Threads: the message thread, except the population task (Init with
/// asynchronous true), which works on its own database connection and
/// shares only the atomic flags below with the message thread. The front
/// end drives the poll timer: it calls timerCallback(0) with the period
/// that GetTimerPeriodMs gives (0: no timer).
class PresetBrowserController : public IPresetDatabase
{
public:
    /// Browser modes (the list modes the plug-in state keeps).
    enum Mode : int
    {
        kModeAll = ePresetListAll,
        kModeLiked = ePresetListFavorites,
    };

    static constexpr unsigned kOwnInstrumentId = PresetBrowserPlaces::kOwnInstrumentId;
    static constexpr unsigned kAllInstruments = PresetBrowserPlaces::kAllInstruments;
    static constexpr int kTimerFirstSyncMs = 500;
    static constexpr int kTimerFirstFillMs = 1000;
    static constexpr int kTimerPollMs = 5000;
    static constexpr std::uint64_t kLockFreshSeconds = 10;
    /// How often a waiting instance looks at the update lock again.
    static constexpr int kLockPollMs = 250;
    /// How often a filling instance renews the lock's stamp.
    static constexpr int kLockRefreshMs = 1000;
    static constexpr int kScanBatch = PresetBrowserScan::kScanBatch;
    static constexpr int kTypeFixBatch = PresetBrowserScan::kTypeFixBatch;
    static constexpr unsigned kBrowserReadFlags = PresetBrowserPlaces::kBrowserReadFlags;
    static const std::string kOwnFolder;
    static constexpr const char* kUserFolderName = PresetBrowserPlaces::kUserFolderName;

    /// Hands a load request to the preset manager's loader; true when taken.
    using RequestSender = PresetBrowserLoading::RequestSender;

    /// Opens the database at `databasePath` through the model; a
    /// DatabaseError leaves the constructor (no controller without its database).
    PresetBrowserController(std::string databasePath, IPresetManager* manager,
                            std::vector<std::string> instrumentNames);
    /// With DatabaseOpening::kOnWorker the constructor does not touch the
    /// file: the population's worker opens it (Init with asynchronous true),
    /// and the browser's queries find no rows until then.
    PresetBrowserController(std::string databasePath, IPresetManager* manager,
                            std::vector<std::string> instrumentNames, DatabaseOpening opening);
    ~PresetBrowserController() override;
    PresetBrowserController(const PresetBrowserController&) = delete;
    PresetBrowserController& operator=(const PresetBrowserController&) = delete;

    // ---- Start-up population and the poll timer --------------------------------------------
    /// Fills the database (on a worker when `asynchronous`) under the
    /// machine-wide update lock and sets up the filter categories. The
    /// asynchronous form leaves every database access to the worker: it
    /// opens the file, waits for a lock another instance holds (taking it
    /// over once its stamp has not been renewed for the stale time) and
    /// renews the stamp while it fills.
    void Init(bool asynchronous);
    /// How long a holder's lock is trusted without a renewed stamp.
    void SetLockStaleSeconds(std::uint64_t seconds) { mLockStaleSeconds.store(seconds); }
    /// Init, for callers that started the browser before it had a population.
    virtual void Start(bool populate);
    bool IsStarted() const { return mStarted; }
    void populateDatabase(bool synchronous);
    /// Migrates the legacy host's projects once (resources' "projects"
    /// folder) into playlist files, before the scan enters their copies.
    void ImportLegacyPlaylists(const boost::filesystem::path& root);
    virtual void timerCallback(int timerId);
    /// The period the front end runs timer 0 with; 0 while none runs.
    int GetTimerPeriodMs() const { return mTimerPeriodMs.load(); }
    void IncrementUpdateCounter();
    /// The population is over: collects the task and tells the preset manager.
    void OnDatabaseReady();
    bool IsPopulating() const { return mPopulating.load(); }
    bool IsPopulationRunning() const { return PopulationTask().valid(); }
    /// Blocks until a population started on the worker has ended (at once when none runs).
    void WaitForPopulation() const;
    /// Waits for the population task and logs its failure (tests and shutdown).
    /// Any thread may wait; the message thread's timer still collects the task.
    void WaitForPopulation();
    void SetDeferCounter(bool defer) { mDeferCounter.store(defer); }
    bool IsWaitingForUpdate() const { return mWaitingForUpdate.load(); }

    // ---- Folder scan -------------------------------------------------------------------------
    bool processPresetsFiles(const std::string& folder, bool synchronous, PresetPathsAndStamps& stamps,
                             const std::string& packFilter, bool hidden);
    void FillPathsAndStamps(PresetPathsAndStamps& stamps, unsigned instrumentId);
    void DeleteMissingPresets();
    void FixDefaultVariationPresets();
    bool FixPresetVariation(const std::string& path);
    void FixRenamedAndUntypedPresets();
    /// Sweeps the catalogue rows no preset uses; while populating it takes no
    /// transaction of its own, its statements committing one by one.
    void CleanUnusedEntries(bool ownTransaction)
    {
        mModel.CleanUnusedEntries(ownTransaction && OwnTransaction());
    }

    // ---- Population steps ---------------------------------------------------------------
    /// Makes sure the default tags have their files (presets folder/"Shared"/
    /// "Tags") and rows, with their tagged presets mirrored, and removes every
    /// other tag row. File-system errors leave it for the caller's handler.
    void InitDefaultTags();
    /// Merges the resources' "descriptions.xml" into the database; false when
    /// the file is missing or unreadable.
    bool LoadDescriptions();
    void SetDatabaseExisted(bool existed) { mDatabaseExisted = existed; }
    bool GetDatabaseExisted() const { return mDatabaseExisted; }
    std::string GetDatabasePath() const override { return mDatabasePath; }

    /// The front end's message thread need not be the thread that made the
    /// controller: gives the calling thread its own database connection
    /// (nothing when it has one). Throws DatabaseError when it cannot be opened.
    void ConnectCallingThread() { mModel.GetDatabase().OpenThreadConnection(); }
    PresetBrowserModel& GetModel() { return mModel; }
    const PresetBrowserModel& GetModel() const { return mModel; }
    IPresetManager* GetPresetManager() const { return mPresetManager; }
    /// A preset's file was moved (its bank or playlist renamed, or it moved to
    /// another bank or song): its database row follows it, and so do the
    /// browser's and the preset manager's current preset when it was that file.
    void RecordPresetFileMove(const std::string& from, const std::string& to);
    /// The same for a file renamed with its preset: the row takes the new name too.
    void RecordPresetFileRename(const std::string& from, const std::string& newName, const std::string& to);

    // ---- Filter categories -------------------------------------------------------------------
    PacksController& GetPacksFilter() { return FilterAs<PacksController>(BrowserFilter::kPacks); }
    FilterTypesController& GetTypesFilter() { return FilterAs<FilterTypesController>(BrowserFilter::kTypes); }
    FilterSubtypesController& GetSubtypesFilter()
    {
        return FilterAs<FilterSubtypesController>(BrowserFilter::kSubtypes);
    }
    FilterCharacteristicsController& GetCharacteristicsFilter()
    {
        return FilterAs<FilterCharacteristicsController>(BrowserFilter::kCharacteristics);
    }
    FilterVariationsController& GetVariationsFilter()
    {
        return FilterAs<FilterVariationsController>(BrowserFilter::kVariations);
    }
    SmartFilledController& GetArtistsFilter() { return GetFilter(BrowserFilter::kArtists); }
    FilterDesignersController& GetDesignersFilter()
    {
        return FilterAs<FilterDesignersController>(BrowserFilter::kDesigners);
    }
    PacksController& GetSoundBanksFilter() { return FilterAs<PacksController>(BrowserFilter::kSoundBanks); }
    /// The filter of a registry row, made by the row.
    SmartFilledController& GetFilter(BrowserFilter filter) { return mList.GetFilter(filter); }
    const SmartFilledController& GetFilter(BrowserFilter filter) const { return mList.GetFilter(filter); }
    /// The row's filter as the class its row makes (std::bad_cast for another).
    template <typename T> T& FilterAs(BrowserFilter filter) { return dynamic_cast<T&>(GetFilter(filter)); }

    // ---- Filtering and search ----------------------------------------------------------------
    void ActivateList();
    bool IsListActivated() const { return mList.IsActivated(); }
    virtual void RefreshList();
    void SetSearchText(const std::string& text);
    virtual void SetBrowseMode(int mode, bool clearFilters);
    virtual void ClearFilters(bool refresh);
    void filterPresetList(const std::string& searchText, int mode, bool favoritesFirst, bool featuredFirst,
                          int primary, bool primaryDescending, int secondary, bool secondaryDescending);
    void RefreshPresetList(bool refilter, bool showCurrent) override;
    void UpdateSmartFilledControllers(bool refilter) override;
    virtual void UpdateSmartFilledMatchingNames();
    virtual void RefreshFilterViewStates();
    void LoadFirstResult();
    bool SelectPresetInResults(const std::string& path);
    void SetRandomOrder(bool random) { mList.SetRandomOrder(random); }
    void SetCurrentTagName(const std::string& name)
    {
        mList.SetCurrentTagName(name);
        mTagsModel.SetCurrentTagName(name);
    }
    const SqlStatement& GetLastWhere() const { return mList.GetLastWhere(); }
    virtual std::string GetVisibilityCondition(int) const { return "(pi.hide_in_browser = 0)"; }
    virtual std::pair<std::string, std::string>
    BuildPresetInstrumentFilter(const std::vector<std::string>& keys, bool flag) const;

    // ---- Queries -----------------------------------------------------------------------------
    std::vector<std::string> GetTypeNames(int mode, const std::string& bank, int factoryKind, int instrument);
    std::vector<PresetDataId> GetPresets(int mode, int instrument);
    std::vector<PresetDataId> GetPresetsByTypesAndPacks(int mode, const std::string& bank, int factoryKind,
                                                        const std::string& type, int instrument,
                                                        const std::string& subtype,
                                                        const std::vector<std::string>& characteristics,
                                                        bool useBrowserInstruments);
    virtual void GetCharacteristicsByType(std::map<std::string, std::vector<std::string>>& out);
    virtual void GetAllCharacteristicNames(std::vector<std::string>& out);

    // ---- Information look-ups ----------------------------------------------------------------
    bool PresetExists(const PresetDataId& id, bool testFactory) override;
    std::string GetPresetPath(const PresetDataId& id, bool testFactory) override;
    bool PresetNameExists(const std::string& name) override;
    virtual bool PackExists(const std::string& name);
    bool BankExists(const std::string& name) override { return PackExists(name); }
    virtual PresetDataId GetPresetInfoByKey(std::int64_t key);
    PresetDataId GetPresetInfoByPath(const std::string& path);
    std::string GetPresetFilePathByKey(const std::string& key);
    /// The stored information of the presets with these keys. A field whose
    /// value differs from one set before it is blanked and marked; one that
    /// was empty before takes the later value.
    PresetInfoFields GetPresetInfoFields(const std::vector<std::string>& keys);
    /// True when the file of `identity` below `presetsRoot` would take the
    /// place of a file that is not that preset: one the disk takes for its
    /// name although the name differs in letter case, or one of exactly that
    /// name that the database does not know under this identity.
    bool TakesAnotherFile(const boost::filesystem::path& presetsRoot, const PresetDataId& identity);

    // ---- Rows and name lists -----------------------------------------------------------------
    /// Files a saved preset's row. Before a database opened on a worker is
    /// ready the row waits, and the worker files it once the file is set up.
    void AddPresetToDatabase(const PresetDataId& id, const std::string& path, std::uint64_t time,
                             bool useTransaction) override;
    virtual std::int64_t AddPresetRowWithCaches(const PresetDataId& id, const std::string& path,
                                                NameKeyCaches& caches, std::uint64_t time,
                                                bool useTransaction, int hidden);
    virtual std::vector<std::string> GetBankNames(int factoryChoice, int mode, int instrumentKey);
    virtual std::vector<std::string> GetBankNamesByKey(int factoryChoice);

    // ---- Loading -------------------------------------------------------------------------------
    /// Sends a load of the file at `path` (relative paths from the database
    /// folder) to the preset manager; false when refused.
    virtual bool LoadPresetFromPath(int asynchronous, int playlistMarker, const std::string& path,
                                    int options, bool flag);
    /// Sends a load of the file at `path` into part 1 or 2 of a host preset (an
    /// empty path empties the part), read with `readFlags`; false when refused.
    bool LoadPresetIntoPart(int asynchronous, unsigned part, const std::string& path, int readFlags);
    void SendLoadRequest(const PresetLoadRequest& request);
    virtual bool LoadPresetAtRow(int row);
    virtual void NotifyPresetLoaded(int part);
    void SelectResultRowByPath(const PresetDataId& id, const std::string& path);
    void ClearResultSelection();
    std::string GetPresetFilePath(const PresetDataId& id) const;
    void UpdateTimeLastOpen(const std::string& path) override;
    /// The browser adopts a synchronously loaded whole preset as its current row.
    void OnPresetLoaded(bool part) override { NotifyPresetLoaded(part ? 1 : 0); }
    /// A program change: loads the result row with that index (nothing out of range).
    void LoadPresetByIndex(int index);
    void SetRequestSender(RequestSender sender) { mLoading.SetRequestSender(std::move(sender)); }
    virtual PresetDataId GetCurrentPresetId() const;
    std::string GetInstrumentDisplayName(const PresetDataId& id) const;
    std::string GetInstrumentDisplayName(unsigned instrumentId) const;

    // ---- Stepping ------------------------------------------------------------------------------
    void LoadRelativePreset(int steps);
    virtual PresetDataId GetRelativePreset(int steps, float fraction);
    virtual void LoadSelectedPreset();
    PresetDataId GetSelectedPresetId() const;
    virtual int SelectNextPreset(bool wrap);
    virtual int SelectPreviousPreset(bool wrap);
    virtual void LoadPreviousPreset(bool plain);
    virtual void LoadNextPreset(bool plain);

    // ---- Variations and favourites -------------------------------------------------------------
    void SelectVariation(const std::string& name);
    const std::optional<int>& GetVariationKey() const { return mList.GetVariationKey(); }
    virtual bool SetFavorite(const std::string& key, bool favorite, bool notify, int row,
                             bool updateDatabase);
    void SetCurrentPresetFavorite(bool favorite);
    bool ToggleSelectedPresetFavorite();

    // ---- Deleting ------------------------------------------------------------------------------
    virtual bool DeletePreset(const std::string& key, const std::string& path);
    /// The key as a number (callers of the first browser).
    void DeletePreset(std::int64_t key, const std::string& path) { DeletePreset(std::to_string(key), path); }
    void DeleteSelectedPresets();
    bool DeleteBank(const std::string& name);
    void DeleteBankContents(const std::string& bank, unsigned instrumentId);

    // ---- Saving checks and banks -----------------------------------------------------------------
    bool ValidatePresetSaveTarget(const PresetInfoFields& target, const PresetInfoFields& source,
                                  std::string& message);
    PresetDataId CheckSaveAllowed(SaveRequest& request);
    void FindPresetFiles(std::vector<FoundPresetFile>& out, const std::string& name, const std::string& bank,
                         int instrumentKey);
    /// The presets of the bank (empty: any) of one instrument (0: of the
    /// browsed ones), factory only (kind 0), user only (1) or both (2),
    /// sorted by name then bank; presets hidden from the browser only when asked.
    void FindPresets(std::vector<FoundPreset>& out, const std::string& bank, int kind, int instrumentKey,
                     bool includeHidden);
    void FindPresetNamesLike(std::vector<std::string>& out, const std::string& prefix,
                             const std::string& bank, int instrumentKey);
    void FindBankNamesLike(std::vector<std::string>& out, const std::string& prefix,
                           const std::string& preset, int instrumentKey);
    void FindInstrumentNamesLike(std::vector<std::string>& out, const std::string& prefix,
                                 const std::string& preset, const std::string& bank);
    bool CreateBank(const std::string& bank, boost::filesystem::path& folder);
    bool CopyPresetToBank(PresetData preset, const std::string& bank);
    void CopyPresetsToBank(const std::string& bank, const std::vector<std::string>& paths);
    bool RenameBank(const std::string& oldName, const std::string& newName);
    /// Where the bank's picture lives; empty without a preset manager, a
    /// pictures folder, or for a name that is not one entry of that folder.
    boost::filesystem::path GetBankImagePath(const std::string& bank) const;
    void MoveBankFiles(const std::string& oldName, const std::string& newName);
    virtual bool ApplyPresetInfo(const PresetInfoFields& edit, const std::string& key,
                                 bool characteristicsChanged);

    // ---- Menus -----------------------------------------------------------------------------------
    /// The title of the result list's sub-menu that copies the selected presets into a bank.
    static const std::string kCopyToBankMenu;
    /// A new, empty menu description.
    virtual ContextMenuDescription CreateContextMenuDescription();
    /// The "Copy To Bank" sub-menu for the presets at `paths`: one entry per
    /// user bank, then "+ New Bank", which asks for a name in `input` and
    /// reports a refused name in `message`. The pop-ups are the calling
    /// view's; it shows the menu and runs the chosen entry while it lives.
    virtual ContextMenuDescription BuildBankMenu(const std::vector<std::string>& paths,
                                                 IBrowserMessagePopup* message,
                                                 IBrowserTextInputPopup* input);
    /// The new-bank dialog's confirmation: a valid name becomes a bank (or
    /// one that exists) holding copies of the presets; a refused one is
    /// reported and not accepted.
    bool CreateBankFromDialog(const std::string& name, const std::vector<std::string>& paths,
                              IBrowserMessagePopup* message);
    /// The editor's save command. A plain save writes the current preset over
    /// its own file when CheckSaveAllowed lets it; "save as", or a save that
    /// must be one (a factory preset, a sound with no name or bank), asks for
    /// a name in `input`, keeps the preset's user bank (a factory or unnamed
    /// sound goes to kSaveAsBank) and saves it as a new user preset, making it
    /// current; a refused name is reported in `message` and not accepted.
    /// Without `input` a save that needs a name does nothing. Returns whether
    /// a preset was written now (false while the name is being asked for).
    bool SaveCurrentPreset(bool saveAs, IBrowserMessagePopup* message, IBrowserTextInputPopup* input);
    /// The "save as" pop-up's confirmation.
    bool SaveAsFromDialog(const std::string& name, const PresetDataId& source, int partIndex,
                          IBrowserMessagePopup* message);
    /// The user bank a preset without one of its own is saved into.
    static constexpr const char* kSaveAsBank = PresetBrowserMenus::kSaveAsBank;

    // ---- Views the plug-in state keeps ----------------------------------------------------------
    int GetBrowserMode() const { return mModel.mListMode; }
    /// The list mode restored from a state (SetBrowseMode).
    void SetBrowserMode(int mode, bool clearFilters) { SetBrowseMode(mode, clearFilters); }
    bool IsStageViewShown() const { return mViews.IsStageViewShown(); }
    virtual void ShowStageView(bool show) { mViews.ShowStageView(show); }
    void SetRestoredView(bool restored) { mViews.SetRestoredView(restored); }
    bool GetRestoredView() const { return mViews.GetRestoredView(); }
    void ShowControllerName(const std::string& name) { mViews.ShowControllerName(name); }
    const std::string& GetControllerName() const { return mViews.GetControllerName(); }
    /// The number of selected rows of the browser's list (0 while no list shows).
    void SetSelectionCount(int count) { mViews.SetSelectionCount(count); }

    // ---- Binding to the browser views ------------------------------------------------------------
    /// Binds the panel's filter lists to the filters. A null panel throws
    /// std::runtime_error; a panel without a banks or a types list throws
    /// CException after the panel is kept and before any list is bound.
    virtual void setBrowserComponent(IPresetBrowserPanel* panel);
    /// Forgets the panel and its active-filters bar (before they are destroyed).
    virtual void ClearBrowserComponent();
    IPresetBrowserPanel* GetBrowserPanel() const { return mViews.GetBrowserPanel(); }
    /// The browser panel shows or hides: hiding forgets the panel and every
    /// filter's views, and keeps the selections.
    virtual void SetBrowserShown(bool shown);
    bool IsBrowserShown() const { return mViews.IsBrowserShown(); }
    /// More than one type, or any other filter or a search text.
    bool HasActiveFilters() const;
    /// Any filter besides the types, or a search text.
    bool HasActiveFiltersBesidesTypes() const;
    /// At most one row of the panel's result list is selected (true without a panel).
    virtual bool HasSingleSelection() const;

    // ---- The browser panel's list and the main toolbar --------------------------------------------
    /// The preferences that keep the result list's settings (numbers of preference set 0).
    static constexpr const char* kThirdColumnPreference = PresetBrowserPanelLink::kThirdColumnPreference;
    static constexpr const char* kFavoritesFirstPreference =
        PresetBrowserPanelLink::kFavoritesFirstPreference;
    static constexpr const char* kFeaturedPreference = PresetBrowserPanelLink::kFeaturedPreference;
    /// What the third column can show: the sound designer (0) or the bank (1).
    static constexpr int kThirdColumnKinds = PresetBrowserPanelLink::kThirdColumnKinds;
    /// Gives the bound panel's list the stored settings (nothing without a
    /// manager or a panel): an unknown third-column kind shows the designer,
    /// and the featured order is on unless stored off.
    void ApplyResultListPreferences();
    /// Keeps the main toolbar (not owned); null throws std::runtime_error.
    void SetToolbarBrowser(IBrowserToolbar* toolbar);
    /// A toolbar going away: the controller stops calling it (another one stays).
    void ForgetToolbarBrowser(const IBrowserToolbar* toolbar);
    IBrowserToolbar* GetToolbarBrowser() const { return mPanelLink.GetToolbarBrowser(); }
    /// False without a toolbar; else whether one of its preset lists shows.
    bool IsToolbarPresetListShown() const;
    /// JUCE key codes of the arrows the browser's keys hook handles.
    static constexpr int kKeyUp = PresetBrowserPanelLink::kKeyUp;
    static constexpr int kKeyDown = PresetBrowserPanelLink::kKeyDown;
    /// The result list's keys hook: in playlist mode Down loads the next
    /// preset entry and Up the previous one (true, also at the start);
    /// any other key, or outside playlist mode, is not handled.
    virtual bool HandleBrowserKey(int key);
    /// Sound designers overwrite anything; others anything but a factory
    /// preset outside a playlist.
    virtual bool CanOverwriteCurrentPreset() const;
    virtual bool CanSavePreset() const { return CanOverwriteCurrentPreset(); }
    virtual std::uint64_t GetTotalPresetCount();
    virtual std::uint64_t GetInstrumentPresetCount();
    /// Refilters in the all-presets mode only.
    virtual void RequestRefilter();
    virtual std::string GetDefaultPresetName() const { return "Default"; }
    /// The database's folder / the instrument's folder / "Factory" / "Factory"
    /// (an effect's variation instead of the second) / "Default".
    virtual std::string GetDefaultPresetPath() const;
    /// The current preset is not a preset of a playlist (false for an effect).
    virtual bool IsCurrentPresetOutsidePlaylist() const;
    /// The toolbar's preset file extensions (without the dot).
    void SetPresetExtensions(const std::string& extension, const std::string& backupExtension);
    /// The export file extension the toolbar gave (without the dot).
    const std::string& GetPresetExtension() const { return mViews.GetPresetExtension(); }
    /// The import dialog's pattern from the extensions: "*.a;*.b", or the one that is set.
    void BuildImportFilePattern();
    const std::string& GetImportFilePattern() const { return mViews.GetImportFilePattern(); }
    /// Saves the current preset with `identity` as its own (part 0, as this
    /// instrument) or as that of its part `partIndex`; false when the
    /// identity lacks a name or a bank, or the preset has no such part.
    virtual bool SavePresetIntoPart(const PresetDataId& identity, unsigned partIndex);
    /// Makes the preset manager's current preset, just saved, the model's
    /// current preset (and its row when the list shows it).
    void AdoptSavedPreset();
    ActiveFiltersModel& GetActiveFiltersModel() { return mActiveFilters; }
    /// Shows the controller's chosen filter names in its active-filters bar.
    static void RefreshActiveFiltersOf(PresetBrowserController& controller)
    {
        controller.mActiveFilters.Refresh();
    }
    TagsListModel& GetTagsModel() { return mTagsModel; }

    // ---- Hardware browsing -----------------------------------------------------------------------
    /// The hardware manager that shows the browsing (null: none; not owned).
    void SetBrowserHardware(IBrowserHardware* hardware) { mHardwareBrowse.SetBrowserHardware(hardware); }
    IBrowserHardware* GetBrowserHardware() const { return mHardwareBrowse.GetBrowserHardware(); }
    /// The display refresh the playlists forward: a connected controller
    /// keyboard shows the current preset again.
    void RefreshHardwareDisplay(std::uint64_t first, std::uint64_t second, std::uint64_t third);
    HardwareBrowseOptions& GetHardwareBrowseOptions() { return mHardwareBrowse.GetHardwareBrowseOptions(); }
    /// Builds the tree of categories a controller keyboard walks; drops the current node.
    virtual void BuildHardwareBrowseTree();
    /// Rebuilds the "My Favorites" category: the liked sounds, then the tags shown in menus.
    void RefreshFavoritesFilter();
    /// Rebuilds the "My Playlists" category, one child per listed playlist (made once there is one).
    void RebuildPlaylistsCategory();
    /// Jumps to the root's category of that kind (logged when the tree lacks it).
    void SetCurrentFilterCategory(int kind);
    virtual void BrowseSoundBanks() { SetCurrentFilterCategory(eBrowseSoundBanks); }
    virtual void StartHardwareBrowsing();
    virtual void ReturnToBrowseRoot();
    /// The browser's own say over a browsing change a controller keyboard makes with that change
    /// source (the parameter edit's origin): true refuses it. This browser refuses none.
    virtual bool IsHardwareBrowseChangeIgnored(int /*source*/) const { return false; }
    /// A keyboard's multi-filter button (pressed or let go): true when the browser took it. This
    /// browser keeps one value per filter and refuses it, so the keyboard's button goes dark again.
    virtual bool ToggleMultiFilterSelection(bool /*pressed*/) { return false; }
    /// A keyboard's filter snapshot (numbered from 1) of a filter page, applied after the filters
    /// were cleared. This browser stores no snapshots: the keyboard gets the cleared filters.
    virtual void ApplyFilterSnapshot(int /*snapshot*/, int /*page*/) {}
    virtual HardwareBrowseDisplay HardwareBrowseTurn(HardwareBrowseStep step, bool singleStep);
    virtual HardwareBrowseDisplay HardwareBrowsePush(bool apply);
    virtual PresetDataId ResetHardwareBrowsing(bool resetPanel);
    virtual HardwareBrowseDisplay GetHardwareBrowseDisplay();
    /// A type button of the controller (1..8 types, 9 multi-part presets; a second press releases).
    virtual bool SelectHardwareType(int currentType, int pressedType);
    virtual void RefreshHardwarePresetDisplay(bool force);
    virtual void SetHardwarePartMode(unsigned int mode);
    virtual void ResetHardwarePartMapping();
    virtual void RefreshHardwareBrowserState();
    virtual void ShowPresetOnHardware(const PresetDataId& id);
    virtual void ShowHardwareBrowseDisplay(const HardwareBrowseDisplay& display);
    /// A keyboard's browser enters (true) or leaves its keyboard-settings or edit-preset page. An
    /// instrument with settings of its own there follows it; this one has none.
    virtual void OnHardwareKeyboardSettings(bool /*entering*/) {}
    virtual void OnHardwareEditPreset(bool /*entering*/) {}
    /// The name and the focus state are kept, and an open panel shows them.
    virtual void SetMidiControllerName(const std::string& name);
    virtual void SetMidiFocusButtonState(unsigned int state);
    virtual void FlashMidiLed();
    const std::string& GetMidiControllerName() const { return mHardwareBrowse.GetMidiControllerName(); }
    unsigned int GetMidiFocusButtonState() const { return mHardwareBrowse.GetMidiFocusButtonState(); }
    /// Speaks the display for screen readers, its category part only when it changed.
    void AnnounceBrowsing(const HardwareBrowseDisplay& display);
    /// The category part AnnounceBrowsing would speak for the display.
    std::string BrowseAnnouncementPrefix(const HardwareBrowseDisplay& display) const;
    /// Speaks a preset stepped to from the keyboard, after "Browsing presets, " only
    /// when the last announcement was not of presets too.
    void AnnouncePresetBrowsing(const std::string& presetName);
    /// Previous/next inside a category's presets: the category's previous/next value.
    void StepBackBrowseNode(int step);
    /// When the hardware browsing stands on the value chosen in a filter's
    /// list, it steps up to that list (the value's filter was emptied).
    void StepBrowsingUpFromFilterValue();
    bool IsHardwareBrowsing() const { return mHardwareBrowse.IsHardwareBrowsing(); }
    /// The keyboard's buttons as pressed and let go (all let go at first).
    void SetHardwareButtonHeld(HardwareButton button, bool held)
    {
        mHardwareBrowse.SetHardwareButtonHeld(button, held);
    }
    bool IsHardwareButtonHeld(HardwareButton button) const
    {
        return mHardwareBrowse.IsHardwareButtonHeld(button);
    }
    const Subvisitable& GetBrowseRoot() const { return mHardwareBrowse.GetBrowseRoot(); }
    /// Null when not browsing a node.
    const Subvisitable* GetCurrentBrowseNode() const { return mHardwareBrowse.GetCurrentBrowseNode(); }

    // ---- Playlists -----------------------------------------------------------------------------
    /// Null until Init made the browser's own one (or one was set).
    IPlaylistController* GetPlaylistController() const { return mPlaylistController; }
    /// A playlist (and entry) restored from a state before the database is
    /// ready: selected when the population ends, if the playlist exists then.
    void RestorePlaylistWhenReady(std::string playlist, std::optional<std::string> entry)
    {
        mPendingPlaylist = PendingPlaylist{std::move(playlist), std::move(entry)};
    }
    /// Replaces the playlist controller the browser uses (not owned; null: none).
    void SetPlaylistController(IPlaylistController* controller) { mPlaylistController = controller; }
    /// Makes the browser's own playlist controller with the instrument's
    /// playlists read; throws std::runtime_error when it has no store.
    virtual std::unique_ptr<IPlaylistController> CreatePlaylistController();
    PresetBrowserPlaylistStore& GetPlaylistStore() { return mPlaylistStore; }
    /// Playlist mode: a playlist controller exists and its mode is on.
    virtual bool IsPlaylistModeActive() const;
    /// Makes the playlist with that index current; false out of range.
    virtual bool SelectPlaylist(int index);
    /// Highlights the preset `index` preset entries from the current one;
    /// false when the playlist holds no preset entries.
    virtual bool SelectPlaylistPreset(int index);
    /// Makes the current playlist's song with that index the one program
    /// changes count from and loads its first preset (a bank select from
    /// MIDI); false without such a song or preset.
    virtual bool SelectPlaylistSong(int index);
    /// Loads the preset at that position counted from the first preset of
    /// the song last selected (a program change; the first song until one
    /// is, and after a playlist is opened), going on into the following
    /// songs; false past the last entry.
    virtual bool SelectCurrentSongPreset(int position);
    /// The pending playlist entry; false out of range.
    virtual bool SetPlaylistEntryIndex(int index);

protected:
    /// Asks a population running on the worker to stop and waits for it. A derived
    /// controller calls it first in its destructor: the worker may still call its
    /// overrides while its members are going.
    void StopPopulation();
    /// Hook before a load request leaves (nothing here).
    virtual void BeforeLoad(const std::string& path) { (void)path; }
    bool IsSoundDesignerMode() const;

private:
    /// A copy of the population task (invalid when none runs or it was collected).
    std::shared_future<void> PopulationTask() const;
    /// Takes the task when it has ended, leaving none; invalid while it runs.
    std::shared_future<void> TakeEndedPopulationTask(std::chrono::milliseconds wait);
    /// Rethrows the ended task's failure, then refreshes the filters.
    void CollectPopulation(const std::shared_future<void>& ended);
    /// Has the message thread show the tags model's tags in its list.
    void PostTagsListRefresh();
    /// When `from` is the preset manager's current file, tells it the file is now at `to`.
    void FollowMovedCurrentPreset(const std::string& from, const std::string& to);
    /// The current preset is a playlist preset loaded from the playlist's current entry at `path`.
    bool IsCurrentPlaylistEntry(const boost::filesystem::path& path) const;
    /// Re-reads the playlist names and the hardware browsing's playlists branch.
    void ReloadPlaylists();
    void ApplyPendingPlaylist();
    struct PendingPlaylist
    {
        std::string mName;
        std::optional<std::string> mEntry;
    };
    std::optional<PendingPlaylist> mPendingPlaylist;
    void SpeakBrowsing(const HardwareBrowseDisplay& display);
    bool OwnTransaction() const { return !mPopulating.load(); }

    // ---- The update lock of the population -------------------------------------------------
    enum class LockOutcome
    {
        kTaken,   ///< this instance fills
        kCurrent, ///< another instance has just filled
        kHeld,    ///< another instance fills (synchronous form: no wait)
        kStopped, ///< the controller is closing
    };
    void StartPopulationTask();
    /// The worker's body: checks and opens the file, takes the lock or waits, fills.
    void RunPopulation();
    /// Takes the lock for this instance; the asynchronous form waits while a
    /// live holder renews it.
    LockOutcome AcquireUpdateLock(bool asynchronous);
    /// Fills under the lock this thread has just taken, then frees it.
    void FillUnderLock(bool synchronous);
    /// What a start does once it knows who fills: fills under its own lock,
    /// or, when another instance has just filled, still reads the tag files.
    void FollowLockOutcome(LockOutcome outcome, bool synchronous);
    /// InitDefaultTags outside a filling: its errors are logged here.
    void ReadTagFiles();
    /// The filler renews its stamp (at most every kLockRefreshMs); learns
    /// when another instance took the lock over.
    void KeepUpdateLock();
    /// The filling was stopped: the controller closes or lost its lock.
    bool IsFillStopped() const;
    /// Waits up to `ms` unless the controller closes; false when it does.
    bool SleepUnlessStopped(int ms);
    /// The timer's look at a lock whose holder stopped renewing it.
    bool TakeOverStaleLock();
    void SetUpFilters();

    // First member: built before and destroyed after everything that uses it.
    PresetBrowserModel mModel;
    IPresetManager* mPresetManager;
    std::string mDatabasePath;
    std::vector<std::string> mInstrumentNames;

    class Ports;
    /// The parts' ports (made before them).
    std::unique_ptr<Ports> mPorts;
    PresetBrowserList mList;
    PresetBrowserScan mScan;
    PresetBrowserBanks mBanks;
    PresetBrowserViews mViews;
    PresetBrowserPanelLink mPanelLink;
    PresetBrowserMenus mMenus;
    PresetBrowserHardware mHardwareBrowse;
    PresetBrowserInfo mInfo;
    PresetBrowserLoading mLoading;

    std::atomic<bool> mPopulating{false};
    // Waiters on other threads (shutdown, tests) copy the task under the
    // lock and wait outside it, so the message thread's poll never blocks.
    mutable std::mutex mPopulationMutex;
    std::shared_future<void> mPopulationFuture;
    std::atomic<bool> mRefreshPending{false};
    std::atomic<bool> mStopRequested{false};
    std::mutex mStopMutex;
    std::condition_variable mStopSignal;
    /// This instance's name in the update lock.
    const std::string mLockOwner;
    std::atomic<std::uint64_t> mLockStaleSeconds{PresetBrowserModel::kUpdateLockStaleSeconds};
    // The filling thread's own: when it renewed the stamp, whether it lost the lock.
    std::chrono::steady_clock::time_point mLastLockRefresh;
    bool mLockLost = false;
    std::string mLastCounter = "0";
    std::atomic<bool> mWaitingForUpdate{false};
    std::atomic<bool> mDeferCounter{true};
    std::atomic<int> mTimerPeriodMs{0};

    bool mStarted = false;
    bool mDatabaseExisted = false;
    IPlaylistController* mPlaylistController = nullptr;
    PresetBrowserPlaylistStore mPlaylistStore{*this};
    /// Made by Init; the population task checks its rows (it touches no list).
    std::unique_ptr<IPlaylistController> mOwnedPlaylists;
    ActiveFiltersModel mActiveFilters;
    TagsListModel mTagsModel{mModel, this};
    /// Work posted to the message thread runs only while this lives.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Quenmar::JuceQuenmarLib
