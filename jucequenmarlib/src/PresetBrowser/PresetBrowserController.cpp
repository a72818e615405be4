// The controller itself: construction, the start-up population under the
// machine-wide update lock, the poll timer and the list mode.
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/PresetBrowserControllerPorts.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetLog.h"
#include "PresetBrowser/DefaultTags.h"
#include "PresetBrowser/PresetDatabaseLog.h"
#include "PresetBrowser/PresetListSql.h"
#include "PresetBrowser/ScopedTransaction.h"
#include "PresetBrowser/TagFile.h"
#include "UserPresets/PlaylistController.h"
#include "UserPresets/PlaylistLegacyImporter.h"

#include "resources/Resources.h"
#include "timing/CTiming.h"

#include <algorithm>
#include <boost/filesystem/operations.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <iomanip>
#include <random>
#include <sstream>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

const std::string PresetBrowserController::kOwnFolder = PresetBrowserPlaces::kOwnFolder;
const std::string PresetBrowserController::kCopyToBankMenu = PresetBrowserMenus::kCopyToBankMenu;

namespace
{
const std::string kLockTaken = "1";
const std::string kLockFree = "0";

std::uint64_t AbsoluteDifference(std::uint64_t a, std::uint64_t b)
{
    return a > b ? a - b : b - a;
}

/// A name no other instance, in this process or another, has.
std::string MakeLockOwner()
{
    std::random_device device;
    std::ostringstream text;
    text << std::hex << std::setfill('0');
    for (int part = 0; part < 4; ++part)
        text << std::setw(8) << device();
    return text.str();
}

/// The controller whose population runs on this thread (null elsewhere):
/// only that thread renews the update lock.
thread_local const void* tFiller = nullptr;

class FillerScope
{
public:
    explicit FillerScope(const void* controller) : mPrevious(std::exchange(tFiller, controller)) {}
    ~FillerScope() { tFiller = mPrevious; }
    FillerScope(const FillerScope&) = delete;
    FillerScope& operator=(const FillerScope&) = delete;

private:
    const void* mPrevious;
};
} // namespace

PresetBrowserController::PresetBrowserController(std::string databasePath, IPresetManager* manager,
                                                 std::vector<std::string> instrumentNames)
    : PresetBrowserController(std::move(databasePath), manager, std::move(instrumentNames),
                              DatabaseOpening::kNow)
{
}

PresetBrowserController::PresetBrowserController(std::string databasePath, IPresetManager* manager,
                                                 std::vector<std::string> instrumentNames,
                                                 DatabaseOpening opening)
    : mModel(databasePath, instrumentNames, opening), mPresetManager(manager),
      mDatabasePath(std::move(databasePath)), mInstrumentNames(std::move(instrumentNames)),
      mPorts(std::make_unique<Ports>(*this)), mList(ListPorts{mModel, *mPorts, *mPorts}),
      mScan(ScanPorts{mModel, mPlaylistStore, *mPorts, *mPorts}),
      mBanks(BankPorts{mModel, *mPorts, *mPorts, *mPorts}),
      mViews(ViewsPorts{mModel, mDatabasePath, mList, *mPorts, *mPorts}), mPanelLink(*mPorts),
      mMenus(mModel, *mPorts), mHardwareBrowse(HardwarePorts{mModel, mList, *mPorts}), mInfo(mModel, *mPorts),
      mLoading(mModel, *mPorts), mLockOwner(MakeLockOwner())
{
}

PresetBrowserController::~PresetBrowserController()
{
    StopPopulation();
}

void PresetBrowserController::StopPopulation()
{
    mTimerPeriodMs.store(0);
    // The task stops at its next preset file or batch, and frees the lock
    // as unfinished, so that the next instance fills again.
    {
        const std::lock_guard<std::mutex> lock(mStopMutex);
        mStopRequested.store(true);
    }
    mStopSignal.notify_all();
    mModel.GetDatabase().StopWaiting();
    WaitForPopulation();
}

std::shared_future<void> PresetBrowserController::PopulationTask() const
{
    const std::lock_guard<std::mutex> lock(mPopulationMutex);
    return mPopulationFuture;
}

std::shared_future<void> PresetBrowserController::TakeEndedPopulationTask(std::chrono::milliseconds wait)
{
    const std::shared_future<void> task = PopulationTask();
    if (!task.valid() || task.wait_for(wait) != std::future_status::ready)
        return {};
    const std::lock_guard<std::mutex> lock(mPopulationMutex);
    // Another caller may have collected it between the wait and the lock.
    if (!mPopulationFuture.valid())
        return {};
    return std::exchange(mPopulationFuture, {});
}

void PresetBrowserController::WaitForPopulation() const
{
    const std::shared_future<void> task = PopulationTask();
    if (task.valid())
        task.wait();
}

void PresetBrowserController::WaitForPopulation()
{
    const std::shared_future<void> task = PopulationTask();
    if (!task.valid())
        return;
    try
    {
        task.get();
    }
    catch (const std::exception& error)
    {
        PresetDatabaseLog::Log(LogLevel::Error, "The preset database population failed: ", error.what());
    }
}

// ---- Start-up population -----------------------------------------------------------------------

void PresetBrowserController::Start(bool populate)
{
    if (mStarted)
        return;
    Init(populate);
}

void PresetBrowserController::Init(bool asynchronous)
{
    mStarted = true;
    // Made before the population task starts, which checks its rows.
    if (mOwnedPlaylists == nullptr)
    {
        mOwnedPlaylists = CreatePlaylistController();
        if (mPlaylistController == nullptr)
            mPlaylistController = mOwnedPlaylists.get();
    }
    mPopulating.exchange(asynchronous);
    mWaitingForUpdate.store(true);
    if (asynchronous)
    {
        StartPopulationTask();
        mTimerPeriodMs.store(kTimerFirstFillMs);
    }
    else
    {
        mModel.Open();
        const LockOutcome outcome = AcquireUpdateLock(false);
        FollowLockOutcome(outcome, true);
        switch (outcome)
        {
        case LockOutcome::kTaken:
            ReloadPlaylists();
            break;
        case LockOutcome::kCurrent:
            mPopulating.exchange(false);
            mWaitingForUpdate.store(false);
            mTimerPeriodMs.store(kTimerFirstSyncMs);
            break;
        case LockOutcome::kHeld:
        case LockOutcome::kStopped:
            mTimerPeriodMs.store(kTimerFirstSyncMs);
            break;
        }
        if (mModel.GetDatabase().IsReady())
            mInfo.AddPendingRows();
    }
    SetUpFilters();
}

void PresetBrowserController::SetUpFilters()
{
    for (const BrowserFilterRow& row : kBrowserFilterRows)
    {
        FilterSetup setup(row.mTable, row.mColumn, row.mTitle, row.mAlias);
        setup.mSortNames = row.mSortNames;
        setup.mMultiSelect = row.mMultiSelect;
        GetFilter(row.mFilter).Init(setup, this);
    }
    const auto& table = InstrumentTables::GetDefault().GetVariations();
    const auto own = table.find(static_cast<std::int32_t>(kOwnInstrumentId));
    GetFilter(BrowserFilter::kVariations).mEnabled = own != table.end() && own->second.mListed;
}

void PresetBrowserController::StartPopulationTask()
{
    std::shared_future<void> task = std::async(std::launch::async, [this] { RunPopulation(); });
    const std::lock_guard<std::mutex> lock(mPopulationMutex);
    mPopulationFuture = std::move(task);
}

void PresetBrowserController::RunPopulation()
{
    Database& database = mModel.GetDatabase();
    try
    {
        // The model checks the file before this thread holds a connection to
        // it: one held open would keep a damaged file that the check moves aside.
        mModel.Open();
        // A later task (a stale lock taken over) finds the file open already.
        database.OpenWorkerConnection();
        if (database.IsReady())
        {
            FollowLockOutcome(AcquireUpdateLock(true), false);
            // Presets saved while the file was not ready: another instance's
            // recent fill did not see them, and no later scan may come soon.
            mInfo.AddPendingRows();
            mWaitingForUpdate.store(false);
        }
    }
    catch (...)
    {
        database.CloseThreadConnection();
        throw;
    }
    mPopulating.exchange(false);
    database.CloseThreadConnection();
}

PresetBrowserController::LockOutcome PresetBrowserController::AcquireUpdateLock(bool asynchronous)
{
    bool sawHeld = false;
    for (bool first = true;; first = false)
    {
        if (mStopRequested.load())
            return LockOutcome::kStopped;
        std::string value;
        std::uint64_t stamp = 0;
        const bool read = mModel.GetStatus(PresetBrowserModel::kUpdateLockName, value, stamp) == 0;
        // A free lock without a stamp was left by a filling stopped half-way.
        const bool filled = read && value == kLockFree && stamp != 0;
        const bool fresh = AbsoluteDifference(NowInSeconds(), stamp) < kLockFreshSeconds;
        if (filled && (sawHeld || (first && asynchronous && fresh)))
            return LockOutcome::kCurrent;
        if (read && mModel.TryTakeUpdateLock(mLockOwner, mLockStaleSeconds.load()))
            return LockOutcome::kTaken;
        sawHeld = sawHeld || (read && value == kLockTaken);
        if (!asynchronous)
            return LockOutcome::kHeld;
        if (!SleepUnlessStopped(kLockPollMs))
            return LockOutcome::kStopped;
    }
}

void PresetBrowserController::FillUnderLock(bool synchronous)
{
    const FillerScope filler(this);
    mLockLost = false;
    mLastLockRefresh = std::chrono::steady_clock::now();
    populateDatabase(synchronous);
    if (mLockLost)
        PresetDatabaseLog::Log(LogLevel::Warning,
                               "Another instance took the update lock over while this one filled");
    else if (mStopRequested.load())
        mModel.AbandonUpdateLock(mLockOwner);
    else if (mModel.ReleaseUpdateLock(mLockOwner))
        mModel.SetStatus(PresetBrowserModel::kUpdateCounterName, "0");
    mModel.GetDatabase().Checkpoint();
    mWaitingForUpdate.store(false);
}

void PresetBrowserController::FollowLockOutcome(LockOutcome outcome, bool synchronous)
{
    if (outcome == LockOutcome::kTaken)
        FillUnderLock(synchronous);
    else if (outcome == LockOutcome::kCurrent)
        // The tag files are the tags' truth and may have been edited since
        // that filling read them; the preset files' scan is what is skipped.
        ReadTagFiles();
}

void PresetBrowserController::ReadTagFiles()
{
    try
    {
        InitDefaultTags();
    }
    catch (const std::exception& error)
    {
        PresetDatabaseLog::Log(LogLevel::Error, "The tag files could not be read: ", error.what());
    }
}

void PresetBrowserController::KeepUpdateLock()
{
    if (tFiller != this || mLockLost)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - mLastLockRefresh < std::chrono::milliseconds(kLockRefreshMs))
        return;
    mLastLockRefresh = now;
    if (mModel.RefreshUpdateLock(mLockOwner))
        return;
    // A busy file is no lost lock: only another owner's name is.
    std::string holder;
    std::uint64_t stamp = 0;
    if (mModel.GetStatus(PresetBrowserModel::kUpdateLockOwner, holder, stamp) == 0 && holder != mLockOwner)
        mLockLost = true;
}

bool PresetBrowserController::IsFillStopped() const
{
    return mStopRequested.load() || (tFiller == this && mLockLost);
}

bool PresetBrowserController::SleepUnlessStopped(int ms)
{
    std::unique_lock<std::mutex> lock(mStopMutex);
    return !mStopSignal.wait_for(lock, std::chrono::milliseconds(ms),
                                 [this] { return mStopRequested.load(); });
}

bool PresetBrowserController::TakeOverStaleLock()
{
    std::string value;
    std::uint64_t stamp = 0;
    if (mModel.GetStatus(PresetBrowserModel::kUpdateLockName, value, stamp) != 0 || value != kLockTaken ||
        NowInSeconds() < stamp + mLockStaleSeconds.load())
        return false;
    // The worker takes the lock over, fills, and the next tick collects it.
    mPopulating.exchange(true);
    mWaitingForUpdate.store(true);
    StartPopulationTask();
    return true;
}

void PresetBrowserController::populateDatabase(bool synchronous)
{
    CTiming timing("populateDatabase", LogLevel::Notice, "timing");
    if (!IsFillStopped())
    {
        try
        {
            // Only database rows and files: the playlist lists stay with the message thread.
            if (mOwnedPlaylists != nullptr)
                mOwnedPlaylists->RemoveOrphanPlaylistRows();
            DeleteMissingPresets();
            KeepUpdateLock();
            const boost::filesystem::path& root = mModel.GetPresetsFolder();
            ImportLegacyPlaylists(root);
            if (!root.empty())
            {
                {
                    ScopedTransaction transaction(mModel.GetDatabase());
                    const auto& variations = InstrumentTables::GetDefault().GetVariations();
                    for (unsigned id = 0; id < kInstrumentCount; ++id)
                    {
                        const auto found = variations.find(static_cast<std::int32_t>(id));
                        const std::size_t count = found == variations.end() ? 1 : found->second.mNames.size();
                        for (std::size_t index = 0; index < count; ++index)
                            mModel.GetOrAddVariation(static_cast<int>(index), id, true);
                    }
                    // A variation refers to its instrument's row: those of
                    // instruments without one go, as after a scan's instruments.
                    mModel.DeleteOrphanRows("Variations", "key_id", "Instruments", "", "instrument_id");
                    transaction.Commit();
                }
                PresetPathsAndStamps stamps;
                FillPathsAndStamps(stamps, kAllInstruments);
                const boost::filesystem::path own = root / kOwnFolder;
                if (boost::filesystem::is_directory(own))
                {
                    if (processPresetsFiles(own.generic_string(), synchronous, stamps, "", false))
                    {
                        IncrementUpdateCounter();
                        mRefreshPending.exchange(true);
                    }
                    FixDefaultVariationPresets();
                }
                bool anyChanged = false;
                for (const auto& entry : boost::filesystem::directory_iterator(root))
                {
                    KeepUpdateLock();
                    if (IsFillStopped())
                        break;
                    const std::string name = entry.path().filename().string();
                    if (name == kOwnFolder || name == "FactoryEdit" || name == "tmp" || name == "Shared" ||
                        !boost::filesystem::is_directory(entry.path()))
                        continue;
                    if (processPresetsFiles(entry.path().string(), synchronous, stamps, "", false))
                    {
                        anyChanged = true;
                        if (!mDeferCounter.load())
                        {
                            mRefreshPending.exchange(true);
                            IncrementUpdateCounter();
                        }
                    }
                }
                if (anyChanged || mRefreshPending.load())
                {
                    mRefreshPending.exchange(true);
                    if (mDeferCounter.load() && anyChanged)
                        IncrementUpdateCounter();
                }
                else
                {
                    mRefreshPending.exchange(false);
                }
                if (IsFillStopped())
                    return;
                KeepUpdateLock();
                FixRenamedAndUntypedPresets();
                // Rows an older version stored with keys of no row, which
                // their files could not type, are pointed at rows that exist.
                mModel.MendPresetReferences();
                KeepUpdateLock();
                mModel.LoadFeaturedPresets(kOwnInstrumentId);
                FixDefaultVariationPresets();
                LoadDescriptions();
                InitDefaultTags();
                mModel.GetDatabase().execute("UPDATE Types_V2 SET name = 'Lead' WHERE name = 'Synth Lead'");
            }
        }
        catch (const std::exception& error)
        {
            PresetDatabaseLog::Log(
                LogLevel::Error,
                "Exception caught in PresetBrowserController::populateDatabase: ", error.what());
        }
        catch (...)
        {
            PresetDatabaseLog::Log(LogLevel::Error,
                                   "Unknown Exception caught in PresetBrowserController::populateDatabase");
        }
    }
}

void PresetBrowserController::ImportLegacyPlaylists(const boost::filesystem::path& root)
{
    if (root.empty() || IsFillStopped())
        return;
    LegacyProjectPlaylists playlists;
    const LegacyImportFolders folders{root, Resources::GetInstance().GetResourcesFolderIfSet()};
    if (!PlaylistLegacyImporter::ImportLegacyCVN(playlists, folders))
        PRESET_LOG_LOCATED("init", LogLevel::Error,
                           "[PresetBrowserController::populateDatabase] Couldn't parse legacy playlists");
    else if (!playlists.empty() && mOwnedPlaylists != nullptr)
        // Files only: the scan that follows enters the copies and the playlists' rows.
        mOwnedPlaylists->SaveLegacyPlaylists(playlists);
}

void PresetBrowserController::IncrementUpdateCounter()
{
    std::string value;
    std::uint64_t stamp = 0;
    if (mModel.GetStatus(PresetBrowserModel::kUpdateCounterName, value, stamp) == 0)
    {
        std::string next = "0";
        if (!value.empty() && value[0] >= '0' && value[0] <= '9')
            next = std::to_string(std::strtoull(value.c_str(), nullptr, 10) + 1);
        mModel.SetStatus(PresetBrowserModel::kUpdateCounterName, next);
    }
    mModel.GetDatabase().Checkpoint();
}

void PresetBrowserController::timerCallback(int timerId)
{
    if (timerId != 0)
        return;
    mTimerPeriodMs.store(kTimerPollMs);
    try
    {
        if (const std::shared_future<void> ended = TakeEndedPopulationTask(std::chrono::milliseconds(1));
            ended.valid())
        {
            CollectPopulation(ended);
            return;
        }
        if (mRefreshPending.load())
        {
            UpdateSmartFilledControllers(false);
            mRefreshPending.exchange(false);
            RefreshPresetList(true, true);
            return;
        }
        if (IsPopulationRunning() || TakeOverStaleLock())
            return;
        std::string counter;
        std::uint64_t stamp = 0;
        const bool counterRead =
            mModel.GetStatus(PresetBrowserModel::kUpdateCounterName, counter, stamp) == 0;
        const bool changed = counterRead && counter != mLastCounter;
        bool released = false;
        if (mWaitingForUpdate.load())
        {
            std::string lock;
            released =
                mModel.GetStatus(PresetBrowserModel::kUpdateLockName, lock, stamp) == 0 && lock == kLockFree;
        }
        if (changed || released)
        {
            mLastCounter = counterRead ? counter : std::string();
            if (released)
            {
                mWaitingForUpdate.store(false);
                mPopulating.exchange(false);
                if (mPresetManager != nullptr)
                    mPresetManager->OnDatabaseReady();
                UpdateSmartFilledControllers(true);
            }
            else
            {
                UpdateSmartFilledControllers(false);
            }
        }
    }
    catch (const std::exception& error)
    {
        PresetDatabaseLog::Log(LogLevel::Error,
                               "Exception caught in PresetBrowserController::timerCallback: ", error.what());
    }
    catch (...)
    {
        PresetDatabaseLog::Log(LogLevel::Error,
                               "Unknown Exception caught in PresetBrowserController::timerCallback");
    }
}

void PresetBrowserController::OnDatabaseReady()
{
    WaitForPopulation();
    CollectPopulation(TakeEndedPopulationTask(std::chrono::milliseconds(0)));
}

void PresetBrowserController::CollectPopulation(const std::shared_future<void>& ended)
{
    if (ended.valid())
        ended.get();
    if (mPresetManager != nullptr)
        mPresetManager->OnDatabaseReady();
    mTagsModel.ReloadTags();
    PostTagsListRefresh();
    RefreshFavoritesFilter();
    ReloadPlaylists();
    ApplyPendingPlaylist();
    mRefreshPending.exchange(false);
    UpdateSmartFilledControllers(true);
}

// ---- Playlists ------------------------------------------------------------------------------------

std::unique_ptr<IPlaylistController> PresetBrowserController::CreatePlaylistController()
{
    auto controller = std::make_unique<PlaylistController>(&mPlaylistStore, mPresetManager, true);
    controller->SetPendingEntryIndex(-1);
    if (controller->GetStore() == nullptr)
        throw std::runtime_error(
            "Creating a PlaylistController without a PresetBrowserController is not allowed !");
    controller->LoadPlaylists();
    return controller;
}

void PresetBrowserController::ReloadPlaylists()
{
    if (mPlaylistController != nullptr)
        mPlaylistController->LoadPlaylists();
    RebuildPlaylistsCategory();
}

void PresetBrowserController::ApplyPendingPlaylist()
{
    if (!mPendingPlaylist || mPlaylistController == nullptr)
        return;
    const PendingPlaylist pending = *std::exchange(mPendingPlaylist, std::nullopt);
    if (!mPlaylistController->HasPlaylistNamed(pending.mName))
        return;
    mPlaylistController->SetCurrentPlaylist(pending.mName);
    if (pending.mEntry && !mPlaylistController->SelectEntryById(*pending.mEntry))
        mPlaylistController->SelectSongPreset(0, 0, true);
}

bool PresetBrowserController::IsPlaylistModeActive() const
{
    return mPlaylistController != nullptr && mPlaylistController->IsActive();
}

bool PresetBrowserController::IsCurrentPlaylistEntry(const boost::filesystem::path& path) const
{
    if (mPlaylistController == nullptr || mPresetManager == nullptr ||
        mPresetManager->GetCurrentPreset().mId.mPlaylistPreset == 0)
        return false;
    const int index = mPlaylistController->GetCurrentEntryIndex();
    const auto& entries = mPlaylistController->GetEntries();
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size() ||
        entries[static_cast<std::size_t>(index)].mIsSong)
        return false;
    return boost::filesystem::absolute(entries[static_cast<std::size_t>(index)].mPath) == path;
}

bool PresetBrowserController::SelectPlaylist(int index)
{
    if (mPlaylistController == nullptr)
        return false;
    const std::vector<std::string> names = mPlaylistController->GetPlaylistNames();
    if (index < 0 || static_cast<std::size_t>(index) >= names.size())
        return false;
    mPlaylistController->SelectPlaylist(names[static_cast<std::size_t>(index)], index);
    mPlaylistController->SetPendingEntryIndex(-1);
    // Preset selections count from the first song of a playlist opened anew.
    mPlaylistController->SetHardwareSong(-1);
    return true;
}

bool PresetBrowserController::SelectPlaylistPreset(int index)
{
    if (mPlaylistController == nullptr || !mPlaylistController->HasPresetEntries())
        return false;
    return mPlaylistController->SelectRelativePreset(index);
}

bool PresetBrowserController::SelectPlaylistSong(int index)
{
    // The song stays the one preset selections count from, even when it has no preset to load.
    return mPlaylistController != nullptr && mPlaylistController->SetHardwareSong(index) &&
           mPlaylistController->SelectSongPreset(index, 0, false);
}

bool PresetBrowserController::SelectCurrentSongPreset(int position)
{
    return mPlaylistController != nullptr && mPlaylistController->SelectPresetBySongCounter(position);
}

bool PresetBrowserController::SetPlaylistEntryIndex(int index)
{
    if (mPlaylistController == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= mPlaylistController->GetEntries().size())
        return false;
    mPlaylistController->SetPendingEntryIndex(index);
    return true;
}

void PresetBrowserController::PostTagsListRefresh()
{
    IPresetManager::IMessageThread* thread =
        mPresetManager != nullptr ? mPresetManager->GetMessageThread() : nullptr;
    if (thread == nullptr)
    {
        mTagsModel.RefreshListView();
        return;
    }
    // The controller may be gone when the message runs.
    thread->Post(
        [this, alive = std::weak_ptr<bool>(mAlive)]
        {
            if (!alive.expired())
                mTagsModel.RefreshListView();
        });
}

void PresetBrowserController::InitDefaultTags()
{
    boost::filesystem::create_directories(TagFile::FolderIn(mModel.GetPresetsFolder()));
    for (const JsonData::Tag& tag : kDefaultTags)
    {
        TagFile file(tag.mName, *this);
        file.Save(true);
    }
    mModel.DeleteNonDefaultTags();
}

bool PresetBrowserController::LoadDescriptions()
{
    const std::string resources = Resources::GetInstance().GetResourcesFolder();
    if (resources.empty())
        return false;
    boost::system::error_code error;
    const boost::filesystem::path folder = boost::filesystem::canonical(resources, error);
    if (error)
        return false;
    return mModel.LoadDescriptions(folder / "descriptions.xml");
}

// ---- The folder scan -----------------------------------------------------------------------------

bool PresetBrowserController::processPresetsFiles(const std::string& folder, bool synchronous,
                                                  PresetPathsAndStamps& stamps, const std::string& packFilter,
                                                  bool hidden)
{
    (void)synchronous;
    return mScan.processPresetsFiles(folder, stamps, packFilter, hidden);
}

void PresetBrowserController::FillPathsAndStamps(PresetPathsAndStamps& stamps, unsigned instrumentId)
{
    mScan.FillPathsAndStamps(stamps, instrumentId);
}

void PresetBrowserController::DeleteMissingPresets()
{
    mScan.DeleteMissingPresets();
}

void PresetBrowserController::FixDefaultVariationPresets()
{
    mScan.FixDefaultVariationPresets();
}

bool PresetBrowserController::FixPresetVariation(const std::string& path)
{
    return mScan.FixPresetVariation(path);
}

void PresetBrowserController::FixRenamedAndUntypedPresets()
{
    mScan.FixRenamedAndUntypedPresets();
}

// ---- The preset list -----------------------------------------------------------------------------

std::pair<std::string, std::string>
PresetBrowserController::BuildPresetInstrumentFilter(const std::vector<std::string>& keys, bool flag) const
{
    return PresetListSql::BuildInstrumentFilter(keys, flag);
}

void PresetBrowserController::filterPresetList(const std::string& searchText, int mode, bool favoritesFirst,
                                               bool featuredFirst, int primary, bool primaryDescending,
                                               int secondary, bool secondaryDescending)
{
    mList.filterPresetList(searchText, mode, favoritesFirst, featuredFirst, primary, primaryDescending,
                           secondary, secondaryDescending);
}

void PresetBrowserController::RefreshPresetList(bool refilter, bool showCurrent)
{
    mList.RefreshPresetList(refilter, showCurrent);
}

void PresetBrowserController::UpdateSmartFilledControllers(bool refilter)
{
    mList.UpdateSmartFilledControllers(refilter);
}

void PresetBrowserController::UpdateSmartFilledMatchingNames()
{
    mList.UpdateSmartFilledMatchingNames();
}

void PresetBrowserController::RefreshFilterViewStates()
{
    mList.RefreshFilterViewStates();
}

void PresetBrowserController::LoadFirstResult()
{
    mList.LoadFirstResult();
}

bool PresetBrowserController::SelectPresetInResults(const std::string& path)
{
    return mList.SelectPresetInResults(path);
}

std::vector<std::string> PresetBrowserController::GetTypeNames(int mode, const std::string& bank,
                                                               int factoryKind, int instrument)
{
    return mList.GetTypeNames(mode, bank, factoryKind, instrument);
}

std::vector<PresetDataId> PresetBrowserController::GetPresets(int mode, int instrument)
{
    return mList.GetPresets(mode, instrument);
}

std::vector<PresetDataId> PresetBrowserController::GetPresetsByTypesAndPacks(
    int mode, const std::string& bank, int factoryKind, const std::string& type, int instrument,
    const std::string& subtype, const std::vector<std::string>& characteristics, bool useBrowserInstruments)
{
    return mList.GetPresetsByTypesAndPacks(mode, bank, factoryKind, type, instrument, subtype,
                                           characteristics, useBrowserInstruments);
}

void PresetBrowserController::GetCharacteristicsByType(std::map<std::string, std::vector<std::string>>& out)
{
    mList.GetCharacteristicsByType(out);
}

void PresetBrowserController::GetAllCharacteristicNames(std::vector<std::string>& out)
{
    mList.GetAllCharacteristicNames(out);
}

// ---- Presets and banks ----------------------------------------------------------------------------

bool PresetBrowserController::DeletePreset(const std::string& key, const std::string& path)
{
    return mBanks.DeletePreset(key, path);
}

void PresetBrowserController::DeleteSelectedPresets()
{
    mBanks.DeleteSelectedPresets();
}

bool PresetBrowserController::DeleteBank(const std::string& name)
{
    return mBanks.DeleteBank(name);
}

void PresetBrowserController::DeleteBankContents(const std::string& bank, unsigned instrumentId)
{
    mBanks.DeleteBankContents(bank, instrumentId);
}

boost::filesystem::path PresetBrowserController::GetBankImagePath(const std::string& bank) const
{
    return mBanks.GetBankImagePath(bank);
}

bool PresetBrowserController::CreateBank(const std::string& bank, boost::filesystem::path& folder)
{
    return mBanks.CreateBank(bank, folder);
}

bool PresetBrowserController::CopyPresetToBank(PresetData preset, const std::string& bank)
{
    return mBanks.CopyPresetToBank(std::move(preset), bank);
}

void PresetBrowserController::CopyPresetsToBank(const std::string& bank,
                                                const std::vector<std::string>& paths)
{
    mBanks.CopyPresetsToBank(bank, paths);
}

void PresetBrowserController::RecordPresetFileMove(const std::string& from, const std::string& to)
{
    mModel.UpdatePresetFilePath(from, to);
    FollowMovedCurrentPreset(from, to);
}

void PresetBrowserController::RecordPresetFileRename(const std::string& from, const std::string& newName,
                                                     const std::string& to)
{
    mModel.RenamePreset(from, newName, to);
    FollowMovedCurrentPreset(from, to);
}

void PresetBrowserController::FollowMovedCurrentPreset(const std::string& from, const std::string& to)
{
    // The file on disk and the manager's path to it are one fact: when the
    // file moves the path must move with it, or the next save finds nothing.
    if (mPresetManager == nullptr || mPresetManager->GetCurrentPresetPath().empty())
        return;
    const std::string moved = GetCanonicalPathString(from, false);
    if (moved == GetCanonicalPathString(to, false) ||
        moved != GetCanonicalPathString(mPresetManager->GetCurrentPresetPath(), false))
        return;
    mPresetManager->CurrentPresetFileMoved(to);
}

bool PresetBrowserController::RenameBank(const std::string& oldName, const std::string& newName)
{
    return mBanks.RenameBank(oldName, newName);
}

void PresetBrowserController::MoveBankFiles(const std::string& oldName, const std::string& newName)
{
    mBanks.MoveBankFiles(oldName, newName);
}

bool PresetBrowserController::ApplyPresetInfo(const PresetInfoFields& edit, const std::string& key,
                                              bool characteristicsChanged)
{
    return mBanks.ApplyPresetInfo(edit, key, characteristicsChanged);
}

// ---- The views' side --------------------------------------------------------------------------------

void PresetBrowserController::setBrowserComponent(IPresetBrowserPanel* panel)
{
    mViews.setBrowserComponent(panel);
}

void PresetBrowserController::ClearBrowserComponent()
{
    mViews.ClearBrowserComponent();
}

void PresetBrowserController::SetBrowserShown(bool shown)
{
    mViews.SetBrowserShown(shown);
}

bool PresetBrowserController::HasActiveFiltersBesidesTypes() const
{
    return mViews.HasActiveFiltersBesidesTypes();
}

bool PresetBrowserController::HasActiveFilters() const
{
    return mViews.HasActiveFilters();
}

bool PresetBrowserController::HasSingleSelection() const
{
    return mViews.HasSingleSelection();
}

bool PresetBrowserController::CanOverwriteCurrentPreset() const
{
    return mViews.CanOverwriteCurrentPreset();
}

std::uint64_t PresetBrowserController::GetTotalPresetCount()
{
    return mViews.GetTotalPresetCount();
}

std::uint64_t PresetBrowserController::GetInstrumentPresetCount()
{
    return mViews.GetInstrumentPresetCount();
}

void PresetBrowserController::RequestRefilter()
{
    mViews.RequestRefilter();
}

std::string PresetBrowserController::GetDefaultPresetPath() const
{
    return mViews.GetDefaultPresetPath();
}

bool PresetBrowserController::IsCurrentPresetOutsidePlaylist() const
{
    return mViews.IsCurrentPresetOutsidePlaylist();
}

bool PresetBrowserController::SavePresetIntoPart(const PresetDataId& identity, unsigned partIndex)
{
    return mViews.SavePresetIntoPart(identity, partIndex);
}

void PresetBrowserController::AdoptSavedPreset()
{
    mViews.AdoptSavedPreset();
}

void PresetBrowserController::SetPresetExtensions(const std::string& extension,
                                                  const std::string& backupExtension)
{
    mViews.SetPresetExtensions(extension, backupExtension);
}

void PresetBrowserController::BuildImportFilePattern()
{
    mViews.BuildImportFilePattern();
}

// ---- The panel's list and the toolbar -----------------------------------------------------------

void PresetBrowserController::ApplyResultListPreferences()
{
    mPanelLink.ApplyResultListPreferences();
}

void PresetBrowserController::SetToolbarBrowser(IBrowserToolbar* toolbar)
{
    mPanelLink.SetToolbarBrowser(toolbar);
}

void PresetBrowserController::ForgetToolbarBrowser(const IBrowserToolbar* toolbar)
{
    mPanelLink.ForgetToolbarBrowser(toolbar);
}

bool PresetBrowserController::IsToolbarPresetListShown() const
{
    return mPanelLink.IsToolbarPresetListShown();
}

bool PresetBrowserController::HandleBrowserKey(int key)
{
    return mPanelLink.HandleBrowserKey(key);
}

// ---- Menus and dialogs ---------------------------------------------------------------------------

bool PresetBrowserController::TakesAnotherFile(const boost::filesystem::path& presetsRoot,
                                               const PresetDataId& identity)
{
    return mMenus.TakesAnotherFile(presetsRoot, identity);
}

ContextMenuDescription PresetBrowserController::CreateContextMenuDescription()
{
    return {};
}

ContextMenuDescription PresetBrowserController::BuildBankMenu(const std::vector<std::string>& paths,
                                                              IBrowserMessagePopup* message,
                                                              IBrowserTextInputPopup* input)
{
    return mMenus.BuildBankMenu(paths, message, input);
}

bool PresetBrowserController::CreateBankFromDialog(const std::string& name,
                                                   const std::vector<std::string>& paths,
                                                   IBrowserMessagePopup* message)
{
    return mMenus.CreateBankFromDialog(name, paths, message);
}

bool PresetBrowserController::SaveCurrentPreset(bool saveAs, IBrowserMessagePopup* message,
                                                IBrowserTextInputPopup* input)
{
    return mMenus.SaveCurrentPreset(saveAs, message, input);
}

bool PresetBrowserController::SaveAsFromDialog(const std::string& name, const PresetDataId& source,
                                               int partIndex, IBrowserMessagePopup* message)
{
    return mMenus.SaveAsFromDialog(name, source, partIndex, message);
}

// ---- Browsing from a controller keyboard ---------------------------------------------------------

void PresetBrowserController::BuildHardwareBrowseTree()
{
    mHardwareBrowse.BuildHardwareBrowseTree();
}

void PresetBrowserController::RefreshFavoritesFilter()
{
    mHardwareBrowse.RefreshFavoritesFilter();
}

void PresetBrowserController::RebuildPlaylistsCategory()
{
    mHardwareBrowse.RebuildPlaylistsCategory();
}

void PresetBrowserController::SetCurrentFilterCategory(int kind)
{
    mHardwareBrowse.SetCurrentFilterCategory(kind);
}

void PresetBrowserController::StartHardwareBrowsing()
{
    mHardwareBrowse.StartHardwareBrowsing();
}

void PresetBrowserController::ReturnToBrowseRoot()
{
    mHardwareBrowse.ReturnToBrowseRoot();
}

HardwareBrowseDisplay PresetBrowserController::HardwareBrowseTurn(HardwareBrowseStep step, bool singleStep)
{
    return mHardwareBrowse.HardwareBrowseTurn(step, singleStep);
}

HardwareBrowseDisplay PresetBrowserController::HardwareBrowsePush(bool apply)
{
    return mHardwareBrowse.HardwareBrowsePush(apply);
}

PresetDataId PresetBrowserController::ResetHardwareBrowsing(bool resetPanel)
{
    return mHardwareBrowse.ResetHardwareBrowsing(resetPanel);
}

HardwareBrowseDisplay PresetBrowserController::GetHardwareBrowseDisplay()
{
    return mHardwareBrowse.GetHardwareBrowseDisplay();
}

bool PresetBrowserController::SelectHardwareType(int currentType, int pressedType)
{
    return mHardwareBrowse.SelectHardwareType(currentType, pressedType);
}

void PresetBrowserController::RefreshHardwarePresetDisplay(bool force)
{
    mHardwareBrowse.RefreshHardwarePresetDisplay(force);
}

void PresetBrowserController::SetHardwarePartMode(unsigned int mode)
{
    mHardwareBrowse.SetHardwarePartMode(mode);
}

void PresetBrowserController::ResetHardwarePartMapping()
{
    mHardwareBrowse.ResetHardwarePartMapping();
}

void PresetBrowserController::RefreshHardwareBrowserState()
{
    mHardwareBrowse.RefreshHardwareBrowserState();
}

void PresetBrowserController::ShowPresetOnHardware(const PresetDataId& id)
{
    mHardwareBrowse.ShowPresetOnHardware(id);
}

void PresetBrowserController::ShowHardwareBrowseDisplay(const HardwareBrowseDisplay& display)
{
    mHardwareBrowse.ShowHardwareBrowseDisplay(display);
}

void PresetBrowserController::RefreshHardwareDisplay(std::uint64_t first, std::uint64_t second,
                                                     std::uint64_t third)
{
    mHardwareBrowse.RefreshHardwareDisplay(first, second, third);
}

void PresetBrowserController::SetMidiControllerName(const std::string& name)
{
    mHardwareBrowse.SetMidiControllerName(name);
}

void PresetBrowserController::SetMidiFocusButtonState(unsigned int state)
{
    mHardwareBrowse.SetMidiFocusButtonState(state);
}

void PresetBrowserController::FlashMidiLed()
{
    mHardwareBrowse.FlashMidiLed();
}

void PresetBrowserController::AnnounceBrowsing(const HardwareBrowseDisplay& display)
{
    mHardwareBrowse.AnnounceBrowsing(display);
}

std::string PresetBrowserController::BrowseAnnouncementPrefix(const HardwareBrowseDisplay& display) const
{
    return mHardwareBrowse.BrowseAnnouncementPrefix(display);
}

void PresetBrowserController::AnnouncePresetBrowsing(const std::string& presetName)
{
    mHardwareBrowse.AnnouncePresetBrowsing(presetName);
}

void PresetBrowserController::StepBackBrowseNode(int step)
{
    mHardwareBrowse.StepBackBrowseNode(step);
}

void PresetBrowserController::StepBrowsingUpFromFilterValue()
{
    mHardwareBrowse.StepBrowsingUpFromFilterValue();
}

// ---- Look-ups, rows and save checks --------------------------------------------------------------

bool PresetBrowserController::PresetExists(const PresetDataId& id, bool testFactory)
{
    return mInfo.PresetExists(id, testFactory);
}

std::string PresetBrowserController::GetPresetPath(const PresetDataId& id, bool testFactory)
{
    return mInfo.GetPresetPath(id, testFactory);
}

bool PresetBrowserController::PresetNameExists(const std::string& name)
{
    return mInfo.PresetNameExists(name);
}

bool PresetBrowserController::PackExists(const std::string& name)
{
    return mInfo.PackExists(name);
}

PresetDataId PresetBrowserController::GetPresetInfoByKey(std::int64_t key)
{
    return mInfo.GetPresetInfoByKey(key);
}

PresetDataId PresetBrowserController::GetPresetInfoByPath(const std::string& path)
{
    return mInfo.GetPresetInfoByPath(path);
}

std::string PresetBrowserController::GetPresetFilePathByKey(const std::string& key)
{
    return mInfo.GetPresetFilePathByKey(key);
}

PresetInfoFields PresetBrowserController::GetPresetInfoFields(const std::vector<std::string>& keys)
{
    return mInfo.GetPresetInfoFields(keys);
}

void PresetBrowserController::AddPresetToDatabase(const PresetDataId& id, const std::string& path,
                                                  std::uint64_t time, bool useTransaction)
{
    mInfo.AddPresetToDatabase(id, path, time, useTransaction);
}

std::int64_t PresetBrowserController::AddPresetRowWithCaches(const PresetDataId& id, const std::string& path,
                                                             NameKeyCaches& caches, std::uint64_t time,
                                                             bool useTransaction, int hidden)
{
    return mInfo.AddPresetRowWithCaches(id, path, caches, time, useTransaction, hidden);
}

std::vector<std::string> PresetBrowserController::GetBankNames(int factoryChoice, int mode, int instrumentKey)
{
    return mInfo.GetBankNames(factoryChoice, mode, instrumentKey);
}

std::vector<std::string> PresetBrowserController::GetBankNamesByKey(int factoryChoice)
{
    return mInfo.GetBankNamesByKey(factoryChoice);
}

bool PresetBrowserController::ValidatePresetSaveTarget(const PresetInfoFields& target,
                                                       const PresetInfoFields& source, std::string& message)
{
    return mInfo.ValidatePresetSaveTarget(target, source, message);
}

PresetDataId PresetBrowserController::CheckSaveAllowed(SaveRequest& request)
{
    return mInfo.CheckSaveAllowed(request);
}

void PresetBrowserController::FindPresetFiles(std::vector<FoundPresetFile>& out, const std::string& name,
                                              const std::string& bank, int instrumentKey)
{
    mInfo.FindPresetFiles(out, name, bank, instrumentKey);
}

void PresetBrowserController::FindPresets(std::vector<FoundPreset>& out, const std::string& bank, int kind,
                                          int instrumentKey, bool includeHidden)
{
    mInfo.FindPresets(out, bank, kind, instrumentKey, includeHidden);
}

void PresetBrowserController::FindPresetNamesLike(std::vector<std::string>& out, const std::string& prefix,
                                                  const std::string& bank, int instrumentKey)
{
    mInfo.FindPresetNamesLike(out, prefix, bank, instrumentKey);
}

void PresetBrowserController::FindBankNamesLike(std::vector<std::string>& out, const std::string& prefix,
                                                const std::string& preset, int instrumentKey)
{
    mInfo.FindBankNamesLike(out, prefix, preset, instrumentKey);
}

void PresetBrowserController::FindInstrumentNamesLike(std::vector<std::string>& out,
                                                      const std::string& prefix, const std::string& preset,
                                                      const std::string& bank)
{
    mInfo.FindInstrumentNamesLike(out, prefix, preset, bank);
}

// ---- Loading and stepping ----------------------------------------------------------------------

bool PresetBrowserController::LoadPresetFromPath(int asynchronous, int playlistMarker,
                                                 const std::string& path, int options, bool flag)
{
    (void)flag;
    return mLoading.LoadPresetFromPath(asynchronous, playlistMarker, path, options);
}

bool PresetBrowserController::LoadPresetIntoPart(int asynchronous, unsigned part, const std::string& path,
                                                 int readFlags)
{
    return mLoading.LoadPresetIntoPart(asynchronous, part, path, readFlags);
}

void PresetBrowserController::SendLoadRequest(const PresetLoadRequest& request)
{
    mLoading.SendLoadRequest(request);
}

bool PresetBrowserController::LoadPresetAtRow(int row)
{
    return mLoading.LoadPresetAtRow(row);
}

void PresetBrowserController::NotifyPresetLoaded(int part)
{
    mLoading.NotifyPresetLoaded(part);
}

void PresetBrowserController::SelectResultRowByPath(const PresetDataId& id, const std::string& path)
{
    mLoading.SelectResultRowByPath(id, path);
}

void PresetBrowserController::ClearResultSelection()
{
    mLoading.ClearResultSelection();
}

std::string PresetBrowserController::GetPresetFilePath(const PresetDataId& id) const
{
    return mLoading.GetPresetFilePath(id);
}

void PresetBrowserController::UpdateTimeLastOpen(const std::string& path)
{
    mLoading.UpdateTimeLastOpen(path);
}

void PresetBrowserController::LoadPresetByIndex(int index)
{
    mLoading.LoadPresetByIndex(index);
}

void PresetBrowserController::LoadRelativePreset(int steps)
{
    mLoading.LoadRelativePreset(steps);
}

PresetDataId PresetBrowserController::GetRelativePreset(int steps, float fraction)
{
    return mLoading.GetRelativePreset(steps, fraction);
}

void PresetBrowserController::LoadSelectedPreset()
{
    mLoading.LoadSelectedPreset();
}

PresetDataId PresetBrowserController::GetSelectedPresetId() const
{
    return mLoading.GetSelectedPresetId();
}

int PresetBrowserController::SelectNextPreset(bool wrap)
{
    return mLoading.SelectNextPreset(wrap);
}

int PresetBrowserController::SelectPreviousPreset(bool wrap)
{
    return mLoading.SelectPreviousPreset(wrap);
}

void PresetBrowserController::LoadPreviousPreset(bool plain)
{
    mLoading.LoadPreviousPreset(plain);
}

void PresetBrowserController::LoadNextPreset(bool plain)
{
    mLoading.LoadNextPreset(plain);
}

void PresetBrowserController::SelectVariation(const std::string& name)
{
    mLoading.SelectVariation(name);
}

bool PresetBrowserController::SetFavorite(const std::string& key, bool favorite, bool notify, int row,
                                          bool updateDatabase)
{
    return mLoading.SetFavorite(key, favorite, notify, row, updateDatabase);
}

void PresetBrowserController::SetCurrentPresetFavorite(bool favorite)
{
    mLoading.SetCurrentPresetFavorite(favorite);
}

bool PresetBrowserController::ToggleSelectedPresetFavorite()
{
    return mLoading.ToggleSelectedPresetFavorite();
}

// ---- List mode -----------------------------------------------------------------------------------

void PresetBrowserController::ActivateList()
{
    if (!mList.Activate())
        return;
    if (const std::shared_future<void> ended = TakeEndedPopulationTask(std::chrono::milliseconds(0));
        ended.valid())
    {
        CollectPopulation(ended);
        return;
    }
    UpdateSmartFilledControllers(true);
}

void PresetBrowserController::RefreshList()
{
    RefreshPresetList(true, true);
}

void PresetBrowserController::SetSearchText(const std::string& text)
{
    mModel.mSearchText = text;
    if (!text.empty() && mPresetManager != nullptr)
        mPresetManager->AddUsageEventWithContent("Filter", "Search", nlohmann::json(text), 1);
}

void PresetBrowserController::ClearFilters(bool refresh)
{
    const int selectedRows =
        mViews.GetBrowserPanel() != nullptr ? mViews.GetBrowserPanel()->GetSelectedRowCount() : 0;
    mModel.mSearchText.clear();
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        if (row.mClearedWithFilters || refresh)
            GetFilter(row.mFilter).ClearSelection(false);
    if (mViews.GetBrowserPanel() != nullptr)
    {
        mViews.GetBrowserPanel()->ClearSearchAndActiveFilters();
        mViews.GetBrowserPanel()->ShowBanksPanel(false);
    }
    if (refresh)
        RefreshPresetList(true, true);
    if (mViews.GetBrowserPanel() != nullptr)
    {
        mViews.GetBrowserPanel()->SelectRow(mModel.GetCurrentRow(), true);
        if (selectedRows >= 2)
            mViews.GetBrowserPanel()->OnResultSelectionChanged();
    }
}

void PresetBrowserController::SetBrowseMode(int mode, bool clearFilters)
{
    if (mode == mModel.mListMode)
        return;
    const int old = mModel.mListMode;
    mModel.mListMode = mode;
    // Before the list is first shown (a state restore) only the mode is kept:
    // the first activation computes the list with it.
    if (!mList.IsActivated())
    {
        if (mode != ePresetListAll && mode != ePresetListUserBanks)
            ClearFilters(false);
        return;
    }
    if (mode != ePresetListAll)
    {
        if (mode != ePresetListUserBanks)
            ClearFilters(false);
        // Another list starts at its top.
        if (mViews.GetBrowserPanel() != nullptr)
            mViews.GetBrowserPanel()->ScrollResultListToRow(0);
        RefreshPresetList(true, true);
    }
    else if (clearFilters && old != ePresetListUserBanks)
    {
        ClearFilters(true);
    }
    else
    {
        RefreshPresetList(true, true);
    }
    mHardwareBrowse.FollowBrowseModeOnHardware(old, mode);
    SelectPresetInResults(mModel.GetCurrentPresetPath());
}

PresetDataId PresetBrowserController::GetCurrentPresetId() const
{
    return mPresetManager != nullptr ? mPresetManager->GetCurrentPreset().mId : PresetDataId();
}

std::string PresetBrowserController::GetInstrumentDisplayName(const PresetDataId& id) const
{
    return GetInstrumentDisplayName(static_cast<unsigned>(id.mInstrumentId));
}

std::string PresetBrowserController::GetInstrumentDisplayName(unsigned instrumentId) const
{
    if (instrumentId >= kInstrumentCount)
        return {};
    // The catalogue's own name for an instrument that has one (a short name, a host's edition).
    const InstrumentAliasTable& overrides = GetInstrumentAliasTableData();
    const auto found = overrides.find(static_cast<std::int32_t>(instrumentId));
    return found != overrides.end() ? found->second : GetInstrumentName(instrumentId, false);
}

bool PresetBrowserController::IsSoundDesignerMode() const
{
    return mPresetManager != nullptr && mPresetManager->IsSoundDesignMode();
}

} // namespace Quenmar::JuceQuenmarLib
