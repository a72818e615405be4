// Loading presets from the browser, stepping through the list, the
// variation filter and the favourite mark.
#include "PresetBrowser/PresetBrowserController.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetDatabaseLog.h"
#include "encoding/Accessibility.h"
#include "timing/CTiming.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// An encoder turn moves one row per whole step, with this dead band.
constexpr float kEncoderStepThreshold = 0.55f;
/// The toggle that shows the panel's home page instead of its lists.
constexpr const char* kHomePageButtonName = "Home Page Button";
/// The browsing value while a step waits to be loaded.
constexpr float kBrowsingActive = 1.0f;
/// The load flag that the loader does not take from the browser's callers.
constexpr int kClearedLoadFlag = 0x2;

bool HasInstrument(const PresetDataId& id)
{
    return id.mInstrumentId != 0;
}

/// A load from the browser reads the file as the list does: a check of the
/// file's place corrects the loaded record, never the file.
int WithoutRewrite(int flags)
{
    if ((flags & PresetData::eReadCheckFileSystem) == 0)
        return flags;
    return (flags & ~PresetData::eReadCheckFileSystem) | PresetData::eReadShowFileSystem;
}
} // namespace

// ---- Loading --------------------------------------------------------------------------------------

bool PresetBrowserController::LoadPresetFromPath(int asynchronous, int playlistMarker,
                                                 const std::string& path, int options, bool flag)
{
    (void)flag;
    if (playlistMarker == 0 && path.empty())
        return false;
    CTiming timing("Quenmar::JuceQuenmarLib::PresetBrowserController::LoadPresetFromPath", LogLevel::Info,
                   "timing");
    std::string resolved = path;
    boost::system::error_code error;
    if (!path.empty() && !boost::filesystem::exists(path, error))
    {
        // A path relative to the database folder, in either separator.
        std::string relative = path;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        relative.erase(0, relative.find_first_not_of('/'));
        resolved = (mModel.GetPresetsFolder() / relative).generic_string();
    }
    PresetLoadRequest request;
    request.mPath = resolved;
    request.mHostInstrumentId = static_cast<std::int32_t>(kOwnInstrumentId);
    request.mReadFlags = WithoutRewrite(options & ~kClearedLoadFlag);
    request.mAsync = asynchronous;
    request.mPlaylistMarker = playlistMarker;
    ClearPlaylistEntryUnlessFrom(request);
    BeforeLoad(resolved);
    if (mRequestSender)
        return mRequestSender(request);
    if (auto* manager = dynamic_cast<PresetManager*>(mPresetManager))
        return manager->LoadPresetAsync(request);
    return false;
}

void PresetBrowserController::ClearPlaylistEntryUnlessFrom(const PresetLoadRequest& request)
{
    // A preset loaded from outside the playlist leaves no playlist entry current.
    if (request.mPlaylistMarker == 0 && mPlaylistController != nullptr)
        mPlaylistController->SelectCurrentEntry(-1, false);
}

void PresetBrowserController::SendLoadRequest(const PresetLoadRequest& request)
{
    ClearPlaylistEntryUnlessFrom(request);
    BeforeLoad(request.mPath);
    if (mRequestSender)
        mRequestSender(request);
    else if (auto* manager = dynamic_cast<PresetManager*>(mPresetManager))
        manager->LoadPresetAsync(request);
}

bool PresetBrowserController::LoadPresetAtRow(int row)
{
    const auto& rows = mModel.GetResultRows();
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return false;
    const PresetResultRow& found = rows[static_cast<std::size_t>(row)];
    if (found.mFilePath.empty())
        return false;
    if (HasInstrument(found.mId))
        mModel.SetCurrentPreset(found.mId, found.mFilePath, row);
    if (mPresetManager == nullptr)
        return false;
    PresetLoadRequest request;
    request.mPath = mModel.GetCurrentPresetPath();
    request.mHostInstrumentId = static_cast<std::int32_t>(kOwnInstrumentId);
    request.mReadFlags = PresetData::eReadShowFileSystem;
    request.mAsync = 1;
    SendLoadRequest(request);
    return true;
}

void PresetBrowserController::NotifyPresetLoaded(int part)
{
    CTiming timing("Quenmar::JuceQuenmarLib::PresetBrowserController::NotifyPresetLoaded", LogLevel::Info,
                   "timing");
    if (part != 0 || mPresetManager == nullptr)
        return;
    const PresetData& current = mPresetManager->GetCurrentPreset();
    const std::string path = GetCanonicalPathString(mPresetManager->GetCurrentPresetPath(), false);
    if (current.mId.mPlaylistPreset != 0)
    {
        ClearResultSelection();
        return;
    }
    const auto& rows = mModel.GetResultRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        if (rows[i].mFilePath != path)
            continue;
        if (path.empty())
            mModel.ResetCurrentPreset();
        else if (HasInstrument(current.mId))
            mModel.SetCurrentPreset(current.mId, path, static_cast<int>(i));
        return;
    }
    ClearResultSelection();
}

void PresetBrowserController::SelectResultRowByPath(const PresetDataId& id, const std::string& path)
{
    const auto& rows = mModel.GetResultRows();
    int index = -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        if (rows[i].mFilePath == path)
        {
            index = static_cast<int>(i);
            break;
        }
    }
    mModel.SetCurrentPreset(id, path, index);
    if (mViews.GetBrowserPanel() != nullptr)
        mViews.GetBrowserPanel()->SelectRow(index, true);
}

void PresetBrowserController::ClearResultSelection()
{
    mModel.ResetCurrentPreset();
    mModel.mSelectedRows.clear();
    // The panel's list and its count show that nothing is selected any more.
    if (mViews.GetBrowserPanel() != nullptr)
        mViews.GetBrowserPanel()->SelectRow(-1, true);
}

std::string PresetBrowserController::GetPresetFilePath(const PresetDataId& id) const
{
    const boost::filesystem::path folder =
        mModel.GetPresetsFolder() / GetInstrumentName(static_cast<unsigned>(id.mInstrumentId), true);
    return GetCanonicalPathString(id.GetPresetFilePath(folder.generic_string(), id.mIsFactory), false);
}

void PresetBrowserController::UpdateTimeLastOpen(const std::string& path)
{
    const std::uint64_t now = NowInSeconds();
    try
    {
        // A load completes on the message thread, which need not be the one that made the browser.
        ConnectCallingThread();
    }
    catch (const std::exception& error)
    {
        PresetDatabaseLog::Log(LogLevel::Error, "The last opened time is not recorded: ", error.what());
        return;
    }
    Database& database = mModel.GetDatabase();
    const int key = database.QueryInt(
        SqlStatement{"SELECT key_id FROM Preset_Id WHERE file_path=?", {GetCanonicalPathString(path, true)}});
    if (key > 0)
        database.Execute({"UPDATE Preset_Id SET time_last_open=? WHERE key_id = ?",
                          {std::to_string(now), std::int64_t{key}}});
}

void PresetBrowserController::LoadPresetByIndex(int index)
{
    if (auto* manager = dynamic_cast<PresetManager*>(mPresetManager);
        manager != nullptr && manager->IsLoadingPreset())
        return;
    if (index < 0 || static_cast<std::size_t>(index) >= mModel.GetResultRows().size())
        return;
    LoadPresetAtRow(index);
}

// ---- Stepping ---------------------------------------------------------------------------------------

void PresetBrowserController::LoadRelativePreset(int steps)
{
    mHardwareBrowse.DropEncoderFraction();
    (void)GetRelativePreset(steps, 0.0f);
    LoadSelectedPreset();
}

PresetDataId PresetBrowserController::GetRelativePreset(int steps, float fraction)
{
    if (IsPlaylistModeActive())
    {
        // One entry at most per call, whatever the size of the step.
        if (steps >= 1)
            mPlaylistController->HighlightNextPresetEntry();
        else if (steps < 0)
            mPlaylistController->HighlightPreviousPresetEntry();
        else
            mPlaylistController->EnsureCurrentEntry();
        AnnounceForAccessibility(mPlaylistController->GetHighlightedEntryDisplayName());
        return GetSelectedPresetId();
    }
    steps += mHardwareBrowse.FoldEncoderFraction(fraction, kEncoderStepThreshold);
    const auto& rows = mModel.GetResultRows();
    const int count = static_cast<int>(rows.size());
    if (count == 0)
        return {};
    int start = mModel.mPendingRow;
    if (start < 0)
    {
        start = mModel.FindCurrentPresetRow(mModel.GetCurrentPreset(), mModel.GetCurrentRow());
        if (start < 0)
            start = 0;
    }
    PresetDataId result;
    for (int i = 1; i <= count; ++i)
    {
        const int candidate = (((start + i * steps) % count) + count) % count;
        mModel.mPendingRow = candidate;
        result = rows[static_cast<std::size_t>(candidate)].mId;
        if (HasInstrument(result) || steps == 0)
            break;
    }
    if (mViews.GetBrowserPanel() != nullptr)
    {
        // A step taken from the home page brings up the list it steps through.
        if (mViews.GetBrowserPanel()->GetWidgetState(kHomePageButtonName) ==
            IPresetBrowserPanel::WidgetState::On)
            mHardwareBrowse.OpenLibraryAndExplorePages();
        mViews.GetBrowserPanel()->SelectRow(mModel.mPendingRow, true);
        if (mPresetManager != nullptr)
            mPresetManager->SetBrowsingValue(kBrowsingActive);
    }
    // The toolbar's lists follow the step whether or not the GUI has a browser panel: one shown
    // from the toolbar alone would otherwise keep pointing at the row left behind.
    if (IBrowserToolbar* toolbar = mPanelLink.GetToolbarBrowser())
        toolbar->OnPresetStepped(mModel.mPendingRow);
    return result;
}

PresetDataId PresetBrowserController::GetSelectedPresetId() const
{
    if (IsPlaylistModeActive())
    {
        const int index = mPlaylistController->GetHighlightedEntryIndex();
        const auto& entries = mPlaylistController->GetEntries();
        if (index < 1 || static_cast<std::size_t>(index) >= entries.size() ||
            entries[static_cast<std::size_t>(index)].mIsSong)
            return {};
        const PlaylistEntry& entry = entries[static_cast<std::size_t>(index)];
        PresetDataId id;
        id.mName = entry.mName;
        id.mInstrumentId = kOwnInstrumentId;
        id.mPlaylistPreset = index;
        return id;
    }
    const auto& rows = mModel.GetResultRows();
    int start = mModel.mPendingRow;
    if (start < 0)
    {
        start = mModel.FindCurrentPresetRow(mModel.GetCurrentPreset(), mModel.GetCurrentRow());
        if (start < 0)
            start = 0;
    }
    if (start >= 0 && static_cast<std::size_t>(start) < rows.size())
        return rows[static_cast<std::size_t>(start)].mId;
    return {};
}

void PresetBrowserController::LoadSelectedPreset()
{
    try
    {
        if (IsPlaylistModeActive())
        {
            mPlaylistController->LoadHighlightedEntry();
            return;
        }
        const int row = mModel.ApplyPendingRow();
        if (row != -1)
            LoadPresetAtRow(row);
        // A preset the user chose is heard on the instrument's page; the first
        // result a list change loads leaves the user where they browse.
        if (mViews.GetBrowserPanel() != nullptr && !mList.IsLoadingFirstResult())
            mViews.GetBrowserPanel()->OpenGuiPage("OpenGuiPageInstrument");
    }
    catch (const std::exception& error)
    {
        PresetLog::Log("preset", LogLevel::Error, "Error during preset loading ! ", error.what());
        if (mPresetManager != nullptr)
            mPresetManager->SetPresetLoading(false, 0);
    }
    catch (...)
    {
        PresetLog::Log("preset", LogLevel::Error, "Error during preset loading !");
        if (mPresetManager != nullptr)
            mPresetManager->SetPresetLoading(false, 0);
    }
}

int PresetBrowserController::SelectNextPreset(bool wrap)
{
    if (IsPlaylistModeActive())
    {
        mPlaylistController->LoadNextPreset();
        return -1;
    }
    return SelectNeighbourPreset(1, wrap);
}

int PresetBrowserController::SelectPreviousPreset(bool wrap)
{
    if (IsPlaylistModeActive())
    {
        mPlaylistController->LoadPreviousPreset();
        return -1;
    }
    return SelectNeighbourPreset(-1, wrap);
}

int PresetBrowserController::SelectNeighbourPreset(int step, bool wrap)
{
    const bool forward = step > 0;
    // Rows without a file are passed over in the direction of the step.
    const auto select = [this, forward](int row)
    { forward ? mModel.SelectRowFrom(row) : mModel.SelectRowBackFrom(row); };
    const int count = static_cast<int>(mModel.GetResultRows().size());
    const int current = mModel.FindCurrentPresetRow(mModel.GetCurrentPreset(), mModel.GetCurrentRow());
    if (mModel.GetCurrentPreset().mName.empty() || current == -1)
    {
        if (count == 0)
            return -1;
        select(0);
        return 0;
    }
    int target = current + step;
    if (target < 0 || target >= count)
    {
        if (!wrap)
            return -1;
        target = forward ? 0 : count - 1;
    }
    select(target);
    return mModel.GetCurrentRow();
}

void PresetBrowserController::LoadPreviousPreset(bool plain)
{
    LoadAdjacentPreset(-1, plain);
}

void PresetBrowserController::LoadNextPreset(bool plain)
{
    LoadAdjacentPreset(1, plain);
}

void PresetBrowserController::LoadAdjacentPreset(int step, bool plain)
{
    // A keyboard browsing its categories steps them instead of the presets, unless it asks for
    // plain steps.
    const bool byCategory = mHardwareBrowse.IsHardwareBrowsing() && !plain;
    if (!IsPlaylistModeActive())
    {
        if (byCategory)
            StepBackBrowseNode(step);
        else
            LoadRelativePreset(step);
        return;
    }
    IPlaylistController& playlist = *mPlaylistController;
    const std::vector<PlaylistEntry>& entries = playlist.GetEntries();
    const auto songs = std::count_if(entries.begin(), entries.end(),
                                     [](const PlaylistEntry& entry) { return entry.mIsSong; });
    if (byCategory && songs > 1)
        playlist.SelectAdjacentSong(step > 0);
    else if (step > 0)
        playlist.LoadNextPreset();
    else
        playlist.LoadPreviousPreset();
    // The entry that is current now is the one the views highlight.
    const int current = playlist.GetCurrentEntryIndex();
    if (step > 0)
        playlist.SelectEntry(current, false);
    else if (current >= 0 && current < static_cast<int>(entries.size()))
        playlist.SelectEntry(-1, current, true);
}

// ---- Variations and favourites ------------------------------------------------------------------------

void PresetBrowserController::SelectVariation(const std::string& name)
{
    const bool changed = name != mVariationName;
    mVariationName = name;
    if (!name.empty())
    {
        std::string key;
        mModel.GetDatabase().Execute({"SELECT key_id FROM Variations WHERE name = ? AND instrument_id = ?",
                                      {name, static_cast<std::int64_t>(kOwnInstrumentId)}},
                                     [&key](int count, const char* const* values)
                                     {
                                         if (count >= 1 && values[0] != nullptr && key.empty())
                                             key = values[0];
                                     });
        if (!key.empty())
        {
            mList.SetVariationKey(static_cast<int>(std::strtol(key.c_str(), nullptr, 10)));
        }
        else
        {
            mList.SetVariationKey(std::nullopt);
            PresetLog::Log("preset", LogLevel::Error, "Could not find variation ", name, " in database !");
        }
    }
    else
    {
        mList.SetVariationKey(std::nullopt);
    }
    if (changed)
    {
        UpdateSmartFilledControllers(true);
        RefreshPresetList(true, true);
    }
}

bool PresetBrowserController::SetFavorite(const std::string& key, bool favorite, bool notify, int row,
                                          bool updateDatabase)
{
    CTiming timing("SetFavorite", LogLevel::Info, "timing");
    if (key.empty())
        return false;
    const std::string path = GetPresetFilePathByKey(key);
    PresetData preset;
    if (path.empty() || !PresetData::ReadPresetFile(path, preset, kBrowserReadFlags))
    {
        PresetLog::Log("preset", LogLevel::Error,
                       "[PresetBrowserController::SetFavorite] Cannot read preset ", path);
        return false;
    }
    if (mPresetManager != nullptr)
        mPresetManager->AddUsageEventWithContent("Preset", favorite ? "Liked" : "Unliked",
                                                 preset.mId.ToJson(), 1);
    preset.mId.mIsFavorite = favorite;
    // A factory preset's file is never rewritten: its mark goes to the side file.
    const bool written = preset.mId.mIsFactory ? PresetData::WriteFactoryEditInfo(path, preset.mId)
                                               : PresetData::WritePresetFile(path, preset);
    if (!written)
    {
        PresetLog::Log("preset", LogLevel::Error,
                       "[PresetBrowserController::SetFavorite] Cannot write preset ", path);
        return false;
    }
    const std::int64_t rowKey = std::strtoll(key.c_str(), nullptr, 10);
    if (updateDatabase)
        mModel.SetFavorite(rowKey, favorite);
    auto& rows = mModel.GetResultRowsForUpdate();
    std::optional<std::size_t> marked;
    if (row >= 0 && static_cast<std::size_t>(row) < rows.size())
        marked = static_cast<std::size_t>(row);
    else
    {
        const auto found = std::find_if(
            rows.begin(), rows.end(), [rowKey](const PresetResultRow& each) { return each.mKey == rowKey; });
        if (found != rows.end())
            marked = static_cast<std::size_t>(found - rows.begin());
    }
    if (marked)
    {
        rows[*marked].mId.mIsFavorite = favorite;
        if (mViews.GetBrowserPanel() != nullptr)
            mViews.GetBrowserPanel()->ShowRowFavorite(*marked, favorite);
    }
    if (notify && mPresetManager != nullptr)
    {
        mPresetManager->SetCurrentPresetFavorite(favorite);
        if (IBrowserToolbar* toolbar = mPanelLink.GetToolbarBrowser())
            toolbar->SetFavoriteButton(favorite);
        RefreshHardwarePresetDisplay(false);
    }
    AnnounceForAccessibility(preset.mId.mName + " : " + (favorite ? "Liked" : "Unliked"));
    if (updateDatabase && (mModel.mListMode == ePresetListFavorites || mModel.mFavoritesFirst))
        RefreshPresetList(true, true);
    return true;
}

void PresetBrowserController::SetCurrentPresetFavorite(bool favorite)
{
    if (mPresetManager == nullptr)
        return;
    PresetDataId id = mPresetManager->GetCurrentPreset().mId;
    const auto& children = mPresetManager->GetCurrentPreset().mChildren;
    if (IsHostInstrument(id.mInstrumentId) && id.mMode == 0 && !children.empty())
        id = children.front();
    const std::string path = GetPresetPath(id, true);
    if (path.empty())
        return;
    SetFavorite(std::to_string(mModel.GetPresetKeyFromPath(path)), favorite, true, -1, true);
}

bool PresetBrowserController::ToggleSelectedPresetFavorite()
{
    mModel.ApplyPendingRow();
    const std::string path = mModel.GetCurrentPresetPath();
    if (path.empty())
        return false;
    const PresetDataId stored = GetPresetInfoByPath(path);
    const std::int64_t key = mModel.GetPresetKeyFromPath(path);
    const bool mark = !stored.mIsFavorite;
    bool loaded = false;
    if (mPresetManager != nullptr)
    {
        const PresetDataId& current = mPresetManager->GetCurrentPreset().mId;
        loaded = current.GetPresetFilePath("", current.mIsFactory) ==
                 stored.GetPresetFilePath("", stored.mIsFactory);
    }
    SetFavorite(std::to_string(key), mark, loaded, mModel.GetCurrentRow(), true);
    return mark;
}

} // namespace Quenmar::JuceQuenmarLib
