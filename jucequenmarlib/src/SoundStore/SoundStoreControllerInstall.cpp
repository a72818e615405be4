// The store controller's downloads, installations and the progression of the current pack.
#include "SoundStore/SoundStoreController.h"

#include "SoundStore/PackDescription.h"
#include "SoundStore/PackNames.h"
#include "SoundStore/StoreLog.h"
#include "timing/CTiming.h"

#include "NoFollowFiles.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
namespace fs = boost::filesystem;

const char* const kTemporaryPrefix = "store-";
const char* const kPreviewKind = "presets";
const char* const kSamplesKind = "samples";
const char* const kWholePackKind = "";
/// The store's note beside a download's folders: whether it is a preview.
const char* const kDownloadNoteName = "download.json";
/// The usage events of an installation's outcome.
const char* const kUsageInstalled = "Install Pack";
const char* const kUsageInstallFailed = "Error Installing";
/// The pack lists whose grids show downloads.
constexpr StoreList kDownloadLists[] = {StoreList::Promotions, StoreList::AllPacks, StoreList::Library,
                                        StoreList::FreePacks};

bool IsRegularFile(const fs::path& path)
{
    boost::system::error_code error;
    return fs::symlink_status(path, error).type() == fs::regular_file;
}
} // namespace

bool SoundStoreController::CreateTemporaryFolder()
{
    boost::system::error_code error;
    if (!mTemporaryFolder.empty() && fs::symlink_status(mTemporaryFolder, error).type() == fs::directory_file)
        return true;
    std::string problem;
    std::string path;
    if (!Platform::MakePrivateFolder(mTemporaryParent, kTemporaryPrefix, path, problem))
    {
        StoreLog::Log(StoreLog::kInit, LogLevel::Error,
                      "SoundStoreController: failed to create temporary directory: ", problem);
        return false;
    }
    mTemporaryFolder = path;
    return true;
}

std::string SoundStoreController::GetPackDownloadFolder(std::int32_t productId) const
{
    const std::string name = PackFolderName(productId);
    if (mTemporaryFolder.empty() || name.empty())
        return {};
    return mTemporaryFolder + "/" + name;
}

std::string SoundStoreController::DownloadedDescriptionPath(std::int32_t productId) const
{
    const std::string folder = GetPackDownloadFolder(productId);
    return folder.empty() ? folder : folder + "/Presets/" + PackDescriptionFileName(productId);
}

std::string SoundStoreController::InstalledDescriptionPath(std::int32_t productId) const
{
    const std::string name = PackDescriptionFileName(productId);
    return name.empty() ? name : (GetModel().GetPresetsFolder() / name).string();
}

bool SoundStoreController::IsPackInstalled(std::int32_t productId) const
{
    const std::string marker = InstalledDescriptionPath(productId);
    if (marker.empty() || !IsRegularFile(marker) || mCacheLoading)
        return false;
    const auto found =
        std::find_if(mPackCache.begin(), mPackCache.end(),
                     [productId](const auto& entry) { return entry.second.mProductId == productId; });
    return found != mPackCache.end() && found->second.mInstalledPresetCount != 0;
}

bool SoundStoreController::IsPackDownloaded(std::int32_t productId) const
{
    const std::string description = DownloadedDescriptionPath(productId);
    return !description.empty() && IsRegularFile(description);
}

bool SoundStoreController::HasDownloadedPackage(std::int32_t productId, bool preview) const
{
    if (!IsPackDownloaded(productId))
        return false;
    // The store's own note of what the download holds wins over the pack's description.
    const fs::path note = fs::path(GetPackDownloadFolder(productId)) / kDownloadNoteName;
    PresetPackDescription description;
    // An unreadable description counts as a full copy (its defaults).
    if (!IsRegularFile(note) || !description.Read(note.string()))
        description.Read(DownloadedDescriptionPath(productId));
    return description.mIsPreview == preview;
}

bool SoundStoreController::SetDownloadedPackagePreviewFlag(std::int32_t productId, bool preview)
{
    if (!IsPackDownloaded(productId))
        return false;
    // The pack's own files stay as the manifest describes them: the flag goes into a note beside them.
    PresetPackDescription description;
    description.Read(DownloadedDescriptionPath(productId));
    description.mIsPreview = preview;
    return description.Write((fs::path(GetPackDownloadFolder(productId)) / kDownloadNoteName).string());
}

void SoundStoreController::SetPackDownloading(std::int32_t productId, bool downloading)
{
    mDownloading[productId] = downloading;
    SetPackDownloadProgress(productId, 0.0f);
    const std::string name = GetPackName(productId);
    if (name.empty())
        return;
    for (const StoreList list : kDownloadLists)
        List(list).ShowDownloadButtons(name);
    if (mDisplay != nullptr)
        mDisplay->ShowDownloadButtons(name, downloading);
}

void SoundStoreController::SetPackDownloadProgress(std::int32_t productId, float progress)
{
    // The figure comes from another process: keep it a fraction.
    const float fraction = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    mDownloadProgress[productId] = fraction;
    if (mPackPage != nullptr && productId != 0 && productId == mCurrentPack.mProductId)
        mPackPage->ShowProgress(fraction);
    const std::string name = GetPackName(productId);
    if (name.empty())
        return;
    for (const StoreList list : kDownloadLists)
        List(list).ShowPackProgress(name, fraction);
    if (mDisplay != nullptr)
        mDisplay->ShowPackProgress(name, fraction);
}

float SoundStoreController::GetPackDownloadProgress(std::int32_t productId) const
{
    const auto found = mDownloadProgress.find(productId);
    return found == mDownloadProgress.end() ? 0.0f : found->second;
}

void SoundStoreController::RetryDownload()
{
    const std::int32_t id = mRetryProductId;
    mRetryProductId = 0;
    if (id == 0)
        return;
    // The current pack is fetched again only while it still waits for its
    // package; any other pack is fetched again as asked.
    if (id != mCurrentPack.mProductId || mStep == PackStep::Selected)
        DownloadPack(id, mDownloadRetryCounter);
    else
        SetPackDownloading(id, false);
}

bool SoundStoreController::IsPackDownloading(std::int32_t productId) const
{
    const auto found = mDownloading.find(productId);
    return found != mDownloading.end() && found->second;
}

bool SoundStoreController::DownloadPack(std::int32_t productId, int retries)
{
    const std::string name = GetPackName(productId);
    if (productId <= 0 || name.empty() || mService == nullptr)
    {
        StoreLog::Log(StoreLog::kStore, LogLevel::Error, "Can't download pack \"", name, "\" product id ",
                      productId, " :", productId <= 0 ? " - bad product id" : "",
                      name.empty() ? " - bad name" : "", mService == nullptr ? " - no preset manager" : "");
        if (productId == mCurrentPack.mProductId)
            mAutoInstall = false;
        return false;
    }
    // Without a folder of its own the store has nowhere safe to put the pack. Checked before the
    // pack shows its download in progress: a request never sent must leave its state alone.
    if (!CreateTemporaryFolder())
    {
        StoreLog::Log(StoreLog::kStore, LogLevel::Error, "Can't download pack \"", name,
                      "\": no temporary folder");
        return false;
    }
    std::string kind = kPreviewKind;
    if (IsPackOwned(productId))
    {
        kind = HasDownloadedPackage(productId, true) ? kSamplesKind : kWholePackKind;
        SetPackState(productId, PackState::InProgress);
    }
    StoreLog::Log(StoreLog::kTiming, LogLevel::Notice, "[SoundStore] Download pack ", name, " starting...");
    mDownloadRetryCounter = retries;
    SetPackDownloading(productId, true);
    const std::string folder = GetPackDownloadFolder(productId);
    StoreLog::Log(StoreLog::kInternal, LogLevel::Notice, "Start QHub Preset Pack download ", kind, " ",
                  folder);
    if (!mService->DownloadPresetPack(productId, folder, kind))
    {
        const int left = mDownloadRetryCounter--;
        if (left <= 0)
        {
            SetPackDownloading(productId, false);
            return false;
        }
        mRetryProductId = productId;
        mTimers.Start(kTimerDownloadRetry, kDownloadRetryMs);
        return false;
    }
    if (productId == mCurrentPack.mProductId)
        SetPackStep(PackStep::Downloading);
    return true;
}

void SoundStoreController::AddPackPresetsToDB(std::int32_t productId, bool hideInBrowser)
{
    CTiming timing("[SoundStore] AddPackPresetsToDB " + std::to_string(productId), LogLevel::Info,
                   StoreLog::kTiming);
    const std::string problem = ScanPackPresets(productId, hideInBrowser);
    if (!problem.empty())
        StoreLog::Log(StoreLog::kStore, LogLevel::Error,
                      "Error when adding presets from downloaded pack:", problem);
    RefreshStore(false);
    if (productId == mCurrentPack.mProductId)
        RefreshPackPresetList();
    else if (!hideInBrowser && !mStoreOpen)
        // Installed while the store is closed: the browser lists the pack's presets at once.
        RefreshPresetList(true, true);
}

std::string SoundStoreController::ScanPackPresets(std::int32_t productId, bool hideInBrowser)
{
    const std::string name = GetPackName(productId);
    fs::path source = GetPackDownloadFolder(productId);
    boost::system::error_code error;
    if (source.empty() || fs::symlink_status(source / "Presets", error).type() != fs::directory_file)
        source = GetModel().GetPresetsFolder();
    else
        source /= "Presets";
    PresetPathsAndStamps stamps;
    CTiming processing("[SoundStore] Processing Files " + std::to_string(productId), LogLevel::Info,
                       StoreLog::kTiming);
    // The scan below raises what it meets in a folder (a link loop, an unreadable folder): the
    // download or the preset folder must not take the store down with it.
    try
    {
        for (fs::directory_iterator it(source, error), end; it != end && !error; it.increment(error))
        {
            if (fs::symlink_status(it->path(), error).type() == fs::directory_file)
                processPresetsFiles(it->path().generic_string(), true, stamps, name, hideInBrowser);
        }
    }
    catch (const fs::filesystem_error& failure)
    {
        return failure.what();
    }
    return error ? error.message() : std::string();
}

bool SoundStoreController::InstallPack(std::int32_t productId)
{
    const std::string name = GetPackName(productId);
    StoreLog::Log(StoreLog::kTiming, LogLevel::Notice, "[SoundStore] Install pack ", name, " starting...");
    CTiming timing("[SoundStore] InstallPack", LogLevel::Info, StoreLog::kTiming);
    if (!IsPackOwned(productId) || IsPackInstalled(productId) || IsPackDownloading(productId))
        return false;
    if (!IsPackDownloaded(productId))
    {
        // A mark left by an installation whose presets are gone would have the download's hidden
        // presets count as installed, and the queue would then copy nothing.
        RemoveStaleInstalledDescription(productId);
        DownloadPack(productId);
        return false;
    }
    SetPackState(productId, PackState::InProgress);
    const PackInstallOutcome outcome = mInstaller.Install(productId, GetPackDownloadFolder(productId));
    if (!outcome.mInstalled)
    {
        StoreLog::Log(StoreLog::kStore, LogLevel::Error, "Error when installing downloaded preset pack. ",
                      outcome.mProblem);
        mMessages.push_back({kPurchaseErrorTitle, kInstallErrorText});
        UpdatePackState(productId);
        ReportUsage(kUsageInstallFailed, name);
        StoreLog::Log(StoreLog::kTiming, LogLevel::Notice, "[SoundStore] Install pack ", name, "NOK");
        return false;
    }
    if (productId == mCurrentPack.mProductId)
    {
        if (mStep != PackStep::Installed)
            ChangeStep(PackStep::Installed);
        mAutoInstall = false;
    }
    DeleteMissingPresets();
    AddPackPresetsToDB(productId, false);
    SetPackDownloading(productId, false);
    RefreshStore(false);
    UpdatePackState(productId);
    ReportUsage(kUsageInstalled, name);
    StoreLog::Log(StoreLog::kTiming, LogLevel::Notice, "[SoundStore] Install pack ", name, "OK");
    return true;
}

void SoundStoreController::InstallCurrentPack()
{
    CTiming timing("[SoundStore] InstallCurrentPack", LogLevel::Info, StoreLog::kTiming);
    if (mStep == PackStep::Downloading || mTimers.IsRunning(kTimerDownloadRetry))
    {
        mAutoInstall = true;
        return;
    }
    if (CurrentPackPackageReady())
    {
        if (mStep == PackStep::ReadyToInstall)
        {
            if (IsPackInstalled(mCurrentPack.mProductId))
            {
                ChangeStep(PackStep::Installed);
                mAutoInstall = false;
            }
            else
            {
                InstallPack(mCurrentPack.mProductId);
            }
        }
        return;
    }
    mAutoInstall = true;
    RemoveStaleInstalledDescription(mCurrentPack.mProductId);
    AdvanceCurrentPack();
}

void SoundStoreController::RemoveDownloadedPackage(std::int32_t productId)
{
    // The pack is installed: the copy downloaded beside it goes, and with it the database rows of
    // its presets. The pack's download folder holds only this pack, its shared files included.
    const fs::path download = GetPackDownloadFolder(productId);
    for (const char* folder : {"Presets", "Samples", "Shared"})
    {
        std::string error;
        if (!Platform::RemoveBelowNoFollow(download.parent_path().string(),
                                           download.filename().string() + "/" + folder, error))
            StoreLog::Log(StoreLog::kStore, LogLevel::Error, "Failed to remove folder ",
                          (download / folder).generic_string(), " : ", error);
    }
    DeleteMissingPresets();
}

void SoundStoreController::RemoveStaleInstalledDescription(std::int32_t productId)
{
    // While the cache loads an installed pack does not count as installed: its mark is not stale.
    if (mCacheLoading)
        return;
    // The mark of an installation whose presets are gone would make the coming download count as
    // installed before anything was copied.
    const std::string marker = InstalledDescriptionPath(productId);
    if (marker.empty() || !IsRegularFile(marker))
        return;
    boost::system::error_code error;
    if (!fs::remove(marker, error) && error)
        StoreLog::Log(StoreLog::kFilesystem, LogLevel::Error, "Error when deleting file :", error.message());
}

bool SoundStoreController::InstallNextQueuedPack()
{
    if (mInstallQueue.empty())
        return false;
    const std::int32_t id = mInstallQueue.front();
    mInstallQueue.pop_front();
    InstallPack(id);
    return true;
}

void SoundStoreController::OnPackDownloadDone(std::int32_t productId, bool success,
                                              const std::string& component)
{
    if (!IsPackDownloading(productId))
    {
        SetPackDownloadProgress(productId, 0.0f);
        return;
    }
    const std::string name = GetPackName(productId);
    StoreLog::Log(StoreLog::kTiming, LogLevel::Notice,
                  component.empty() ? "[SoundStore] Download full for pack "
                                    : "[SoundStore] Download component ",
                  component, component.empty() ? "" : " for pack ", name, success ? " OK" : " NOK");
    const bool full = component.empty() || component == kSamplesKind;
    if (!success)
    {
        // A failed download is over: left marked as running, the pack could
        // never be fetched or installed again.
        SetPackDownloading(productId, false);
        if (productId == mCurrentPack.mProductId && mStep != PackStep::Selected)
            ChangeStep(PackStep::Selected);
        mAutoInstall = false;
        return;
    }
    SetDownloadedPackagePreviewFlag(productId, !full);
    if (productId == mCurrentPack.mProductId)
    {
        SetPackStep(full ? PackStep::PackageReady : PackStep::PreviewReady);
        AddPackPresetsToDB(productId, true);
        SetPackDownloading(productId, false);
        AdvanceCurrentPack();
        // On the pack's own page its first preset is ready to play.
        if (mDisplay != nullptr && !mDisplay->IsListPageShown())
            mDisplay->SelectFirstPreset();
        return;
    }
    AddPackPresetsToDB(productId, true);
    SetPackDownloading(productId, false);
    if (IsPackOwned(productId) && full)
    {
        SetPackDownloadProgress(productId, 1.0f);
        QueueInstall(productId);
    }
}

// ---- Progression ----------------------------------------------------------------------------

namespace
{
bool HoldsPackage(PackStep step)
{
    return step == PackStep::PackageReady || step == PackStep::PreviewReady;
}
} // namespace

void SoundStoreController::ChangeStep(PackStep step)
{
    // The download indicator goes off once a package is there or its download is left.
    if (mDisplay != nullptr &&
        (HoldsPackage(mStep) || (mStep == PackStep::Downloading && !HoldsPackage(step))))
        mDisplay->ShowPackDownloading(false);
    mStep = step;
    if (mPackPage != nullptr)
        mPackPage->ShowPackStep(static_cast<int>(step));
    UpdateCurrentPackState();
}

void SoundStoreController::SetPackStep(PackStep step)
{
    if (step == mStep)
        return;
    if (step == PackStep::None)
    {
        mCurrentPack = PurchasablePack{};
        mSelectedPackName.clear();
    }
    const bool downloadStarts = step == PackStep::Downloading && !HoldsPackage(mStep);
    ChangeStep(step);
    if (downloadStarts && mDisplay != nullptr)
    {
        if (mPackPage != nullptr)
            mPackPage->ShowProgress(0.0f);
        mDisplay->ShowPackDownloading(true);
    }
}

void SoundStoreController::UpdateCurrentPackState()
{
    const std::int32_t id = mCurrentPack.mProductId;
    if (id == 0 || mStep == PackStep::None)
        return;
    PackState state;
    if (mPendingPurchases.count(id) != 0)
        state = mPurchasePollCountdown != 0 ? PackState::Syncing : PackState::Retry;
    else if (mStep == PackStep::AwaitingPurchase)
        state = PackState::Busy;
    else if (mStep == PackStep::FreeToGet)
        state = PackState::Get;
    else if (mStep == PackStep::ReadyToInstall)
        state = PackState::Owned;
    else if (mStep == PackStep::Installed)
        state = IsPackDownloaded(id) || IsPackInstalled(id) ? PackState::Installed : PackState::Owned;
    else if (IsPackOwned(id))
        state = PackState::Owned;
    else if (mCurrentPack.mIsFree || mCurrentPack.mIsCurrentlyFree)
        state = PackState::Get;
    else if (IsCurrentPackInCart())
        state = PackState::InCart;
    else
        state = PackState::Buy;
    SetPackState(id, state);
}

bool SoundStoreController::CurrentPackPreviewReady()
{
    const std::int32_t id = mCurrentPack.mProductId;
    if (IsPackInstalled(id))
        return false;
    const bool ready = HasDownloadedPackage(id, true);
    if (ready && GetModel().GetResultRows().empty())
        AddPackPresetsToDB(id, true);
    return ready;
}

bool SoundStoreController::CurrentPackPackageReady()
{
    const std::int32_t id = mCurrentPack.mProductId;
    const bool full = HasDownloadedPackage(id, false);
    const bool installed = IsPackInstalled(id);
    if (!full && !installed)
        return false;
    if (GetModel().GetResultRows().empty())
        AddPackPresetsToDB(id, full);
    return true;
}

void SoundStoreController::AdvanceCurrentPack()
{
    const std::int32_t id = mCurrentPack.mProductId;
    for (;;)
    {
        switch (mStep)
        {
        case PackStep::Selected:
            if (CurrentPackPreviewReady())
                ChangeStep(PackStep::PreviewReady);
            else if (CurrentPackPackageReady())
                ChangeStep(PackStep::PackageReady);
            else
            {
                DownloadPack(id);
                return;
            }
            break;
        case PackStep::PackageReady:
            if (IsPackOwned(id))
            {
                ChangeStep(PackStep::ReadyToInstall);
                break;
            }
            mAutoInstall = false;
            ChangeStep(mCurrentPack.mIsFree || mCurrentPack.mIsCurrentlyFree ? PackStep::FreeToGet
                                                                             : PackStep::NeedsPurchase);
            return;
        case PackStep::NeedsPurchase:
        case PackStep::AwaitingPurchase:
        case PackStep::FreeToGet:
            if (!IsPackOwned(id))
                return;
            ChangeStep(PackStep::ReadyToInstall);
            break;
        case PackStep::ReadyToInstall:
            if (CurrentPackPreviewReady())
            {
                DownloadPack(id);
                return;
            }
            if (IsPackInstalled(id))
            {
                if (HasDownloadedPackage(id, false))
                    RemoveDownloadedPackage(id);
                mAutoInstall = false;
                ChangeStep(PackStep::Installed);
                return;
            }
            if (!mAutoInstall)
                return;
            // Without a package there is nothing to install yet: fetch it
            // (installing would come straight back here, for ever).
            if (CurrentPackPackageReady())
                InstallCurrentPack();
            else
                DownloadPack(id);
            return;
        case PackStep::PreviewReady:
            if (IsPackOwned(id))
            {
                DownloadPack(id);
                return;
            }
            mAutoInstall = false;
            ChangeStep(PackStep::NeedsPurchase);
            return;
        case PackStep::None:
        case PackStep::Downloading:
        case PackStep::Installed:
            return;
        }
    }
}

} // namespace Quenmar::JuceQuenmarLib
