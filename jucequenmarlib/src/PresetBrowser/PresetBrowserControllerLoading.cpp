// Loading presets from the browser, stepping through the list, the
// variation filter and the favourite mark.
#include "PresetBrowser/PresetBrowserControllerLoading.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/IBrowserToolbar.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/PresetBrowserPlaces.h"
#include "PresetBrowser/PresetListMode.h"
#include "PresetBrowser/PresetDatabaseLog.h"
#include "UserPresets/IPlaylistController.h"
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

bool PresetBrowserLoading::LoadPresetFromPath(int asynchronous, int playlistMarker, const std::string& path,
                                              int options)
{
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
    request.mHostInstrumentId = static_cast<std::int32_t>(PresetBrowserPlaces::kOwnInstrumentId);
    request.mReadFlags = WithoutRewrite(options & ~kClearedLoadFlag);
    request.mAsync = asynchronous;
    request.mPlaylistMarker = playlistMarker;
    ClearPlaylistEntryUnlessFrom(request);
    mHooks.BeforeLoad(resolved);
    if (mRequestSender)
        return mRequestSender(request);
    if (auto* manager = dynamic_cast<PresetManager*>(mHooks.GetPresetManager()))
        return manager->LoadPresetAsync(request);
    return false;
}

void PresetBrowserLoading::ClearPlaylistEntryUnlessFrom(const PresetLoadRequest& request)
{
    // A preset loaded from outside the playlist leaves no playlist entry current.
    if (request.mPlaylistMarker == 0 && mHooks.GetPlaylistController() != nullptr)
        mHooks.GetPlaylistController()->SelectCurrentEntry(-1, false);
}

bool PresetBrowserLoading::LoadPresetIntoPart(int asynchronous, unsigned part, const std::string& path,
                                              int readFlags)
{
    if (part == 0)
        return false;
    PresetLoadRequest request;
    request.mPath = path;
    request.mPart = part;
    request.mHostInstrumentId = static_cast<std::int32_t>(PresetBrowserPlaces::kOwnInstrumentId);
    request.mReadFlags = readFlags;
    request.mAsync = asynchronous;
    return SendLoadRequest(request);
}

bool PresetBrowserLoading::SendLoadRequest(const PresetLoadRequest& request)
{
    ClearPlaylistEntryUnlessFrom(request);
    mHooks.BeforeLoad(request.mPath);
    if (mRequestSender)
        return mRequestSender(request);
    if (auto* manager = dynamic_cast<PresetManager*>(mHooks.GetPresetManager()))
        return manager->LoadPresetAsync(request);
    return false;
}

bool PresetBrowserLoading::LoadPresetAtRow(int row)
{
    const auto& rows = mModel.GetResultRows();
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return false;
    const PresetResultRow& found = rows[static_cast<std::size_t>(row)];
    if (found.mFilePath.empty())
        return false;
    if (HasInstrument(found.mId))
        mModel.SetCurrentPreset(found.mId, found.mFilePath, row);
    if (mHooks.GetPresetManager() == nullptr)
        return false;
    PresetLoadRequest request;
    request.mPath = mModel.GetCurrentPresetPath();
    request.mHostInstrumentId = static_cast<std::int32_t>(PresetBrowserPlaces::kOwnInstrumentId);
    request.mReadFlags = PresetData::eReadShowFileSystem;
    request.mAsync = 1;
    SendLoadRequest(request);
    return true;
}

void PresetBrowserLoading::NotifyPresetLoaded(int part)
{
    CTiming timing("Quenmar::JuceQuenmarLib::PresetBrowserController::NotifyPresetLoaded", LogLevel::Info,
                   "timing");
    if (part != 0 || mHooks.GetPresetManager() == nullptr)
        return;
    const PresetData& current = mHooks.GetPresetManager()->GetCurrentPreset();
    const std::string path = GetCanonicalPathString(mHooks.GetPresetManager()->GetCurrentPresetPath(), false);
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

void PresetBrowserLoading::SelectResultRowByPath(const PresetDataId& id, const std::string& path)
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
    if (mHooks.GetBrowserPanel() != nullptr)
        mHooks.GetBrowserPanel()->SelectRow(index, true);
}

void PresetBrowserLoading::ClearResultSelection()
{
    mModel.ResetCurrentPreset();
    mModel.mSelectedRows.clear();
    // The panel's list and its count show that nothing is selected any more.
    if (mHooks.GetBrowserPanel() != nullptr)
        mHooks.GetBrowserPanel()->SelectRow(-1, true);
}

std::string PresetBrowserLoading::GetPresetFilePath(const PresetDataId& id) const
{
    return GetCanonicalPathString(id.GetPresetFileUnder(mModel.GetPresetsFolder()), false);
}

void PresetBrowserLoading::UpdateTimeLastOpen(const std::string& path)
{
    const std::uint64_t now = NowInSeconds();
    try
    {
        // A load completes on the message thread, which need not be the one that made the browser.
        mHooks.ConnectCallingThread();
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

void PresetBrowserLoading::LoadPresetByIndex(int index)
{
    if (auto* manager = dynamic_cast<PresetManager*>(mHooks.GetPresetManager());
        manager != nullptr && manager->IsLoadingPreset())
        return;
    if (index < 0 || static_cast<std::size_t>(index) >= mModel.GetResultRows().size())
        return;
    mHooks.LoadPresetAtRow(index);
}

// ---- Stepping ---------------------------------------------------------------------------------------

void PresetBrowserLoading::LoadRelativePreset(int steps)
{
    mHooks.DropEncoderFraction();
    (void)mHooks.GetRelativePreset(steps, 0.0f);
    mHooks.LoadSelectedPreset();
}

PresetDataId PresetBrowserLoading::GetRelativePreset(int steps, float fraction)
{
    if (mHooks.IsPlaylistModeActive())
    {
        // One entry at most per call, whatever the size of the step.
        if (steps >= 1)
            mHooks.GetPlaylistController()->SelectNextPreset();
        else if (steps < 0)
            mHooks.GetPlaylistController()->SelectPreviousPreset();
        else
            mHooks.GetPlaylistController()->EnsureCurrentEntry();
        AnnounceForAccessibility(mHooks.GetPlaylistController()->GetHighlightedEntryDisplayName());
        return GetSelectedPresetId();
    }
    steps += mHooks.FoldEncoderFraction(fraction, kEncoderStepThreshold);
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
    if (mHooks.GetBrowserPanel() != nullptr)
    {
        // A step taken from the home page brings up the list it steps through.
        if (mHooks.GetBrowserPanel()->GetWidgetState(kHomePageButtonName) ==
            IPresetBrowserPanel::WidgetState::On)
            mHooks.OpenLibraryAndExplorePages();
        mHooks.GetBrowserPanel()->SelectRow(mModel.mPendingRow, true);
        if (mHooks.GetPresetManager() != nullptr)
            mHooks.GetPresetManager()->SetBrowsingValue(kBrowsingActive);
    }
    // The toolbar's lists follow the step whether or not the GUI has a browser panel: one shown
    // from the toolbar alone would otherwise keep pointing at the row left behind.
    if (IBrowserToolbar* toolbar = mHooks.GetToolbarBrowser())
        toolbar->OnPresetStepped(mModel.mPendingRow);
    return result;
}

PresetDataId PresetBrowserLoading::GetSelectedPresetId() const
{
    if (mHooks.IsPlaylistModeActive())
    {
        const int index = mHooks.GetPlaylistController()->GetHighlightedEntryIndex();
        const auto& entries = mHooks.GetPlaylistController()->GetEntries();
        if (index < 1 || static_cast<std::size_t>(index) >= entries.size() ||
            entries[static_cast<std::size_t>(index)].mIsSong)
            return {};
        const PlaylistEntry& entry = entries[static_cast<std::size_t>(index)];
        PresetDataId id;
        id.mName = entry.mName;
        id.mInstrumentId = PresetBrowserPlaces::kOwnInstrumentId;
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

void PresetBrowserLoading::LoadSelectedPreset()
{
    try
    {
        if (mHooks.IsPlaylistModeActive())
        {
            mHooks.GetPlaylistController()->LoadSelectedEntry();
            return;
        }
        const int row = mModel.ApplyPendingRow();
        if (row != -1)
            mHooks.LoadPresetAtRow(row);
        // A preset the user chose is heard on the instrument's page; the first
        // result a list change loads leaves the user where they browse.
        if (mHooks.GetBrowserPanel() != nullptr && !mHooks.IsLoadingFirstResult())
            mHooks.GetBrowserPanel()->OpenGuiPage("OpenGuiPageInstrument");
    }
    catch (const std::exception& error)
    {
        PresetLog::Log("preset", LogLevel::Error, "Error during preset loading ! ", error.what());
        if (mHooks.GetPresetManager() != nullptr)
            mHooks.GetPresetManager()->SetPresetLoading(false, 0);
    }
    catch (...)
    {
        PresetLog::Log("preset", LogLevel::Error, "Error during preset loading !");
        if (mHooks.GetPresetManager() != nullptr)
            mHooks.GetPresetManager()->SetPresetLoading(false, 0);
    }
}

int PresetBrowserLoading::SelectNextPreset(bool wrap)
{
    if (mHooks.IsPlaylistModeActive())
    {
        mHooks.GetPlaylistController()->LoadNextPreset();
        return -1;
    }
    return SelectNeighbourPreset(1, wrap);
}

int PresetBrowserLoading::SelectPreviousPreset(bool wrap)
{
    if (mHooks.IsPlaylistModeActive())
    {
        mHooks.GetPlaylistController()->LoadPreviousPreset();
        return -1;
    }
    return SelectNeighbourPreset(-1, wrap);
}

int PresetBrowserLoading::SelectNeighbourPreset(int step, bool wrap)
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

void PresetBrowserLoading::LoadPreviousPreset(bool plain)
{
    LoadAdjacentPreset(-1, plain);
}

void PresetBrowserLoading::LoadNextPreset(bool plain)
{
    LoadAdjacentPreset(1, plain);
}

void PresetBrowserLoading::LoadAdjacentPreset(int step, bool plain)
{
    // A keyboard browsing its categories steps them instead of the presets, unless it asks for
    // plain steps.
    const bool byCategory = mHooks.IsHardwareBrowsing() && !plain;
    if (!mHooks.IsPlaylistModeActive())
    {
        if (byCategory)
            mHooks.StepBackBrowseNode(step);
        else
            LoadRelativePreset(step);
        return;
    }
    IPlaylistController& playlist = *mHooks.GetPlaylistController();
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

void PresetBrowserLoading::SelectVariation(const std::string& name)
{
    const bool changed = name != mVariationName;
    mVariationName = name;
    if (!name.empty())
    {
        std::string key;
        mModel.GetDatabase().Execute(
            {"SELECT key_id FROM Variations WHERE name = ? AND instrument_id = ?",
             {name, static_cast<std::int64_t>(PresetBrowserPlaces::kOwnInstrumentId)}},
            [&key](int count, const char* const* values)
            {
                if (count >= 1 && values[0] != nullptr && key.empty())
                    key = values[0];
            });
        if (!key.empty())
        {
            mHooks.SetVariationKey(static_cast<int>(std::strtol(key.c_str(), nullptr, 10)));
        }
        else
        {
            mHooks.SetVariationKey(std::nullopt);
            PresetLog::Log("preset", LogLevel::Error, "Could not find variation ", name, " in database !");
        }
    }
    else
    {
        mHooks.SetVariationKey(std::nullopt);
    }
    if (changed)
    {
        mHooks.UpdateSmartFilledControllers(true);
        mHooks.RefreshPresetList(true, true);
    }
}

bool PresetBrowserLoading::SetFavorite(const std::string& key, bool favorite, bool notify, int row,
                                       bool updateDatabase)
{
    CTiming timing("SetFavorite", LogLevel::Info, "timing");
    if (key.empty())
        return false;
    const std::string path = mHooks.GetPresetFilePathByKey(key);
    PresetData preset;
    if (path.empty() || !PresetData::ReadPresetFile(path, preset, PresetBrowserPlaces::kBrowserReadFlags))
    {
        PresetLog::Log("preset", LogLevel::Error,
                       "[PresetBrowserController::SetFavorite] Cannot read preset ", path);
        return false;
    }
    if (mHooks.GetPresetManager() != nullptr)
        mHooks.GetPresetManager()->AddUsageEventWithContent("Preset", favorite ? "Liked" : "Unliked",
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
        if (mHooks.GetBrowserPanel() != nullptr)
            mHooks.GetBrowserPanel()->ShowRowFavorite(*marked, favorite);
    }
    if (notify && mHooks.GetPresetManager() != nullptr)
    {
        mHooks.GetPresetManager()->SetCurrentPresetFavorite(favorite);
        if (IBrowserToolbar* toolbar = mHooks.GetToolbarBrowser())
            toolbar->SetFavoriteButton(favorite);
        mHooks.RefreshHardwarePresetDisplay(false);
    }
    AnnounceForAccessibility(preset.mId.mName + " : " + (favorite ? "Liked" : "Unliked"));
    if (updateDatabase && (mModel.mListMode == ePresetListFavorites || mModel.mFavoritesFirst))
        mHooks.RefreshPresetList(true, true);
    return true;
}

void PresetBrowserLoading::SetCurrentPresetFavorite(bool favorite)
{
    if (mHooks.GetPresetManager() == nullptr)
        return;
    PresetDataId id = mHooks.GetPresetManager()->GetCurrentPreset().mId;
    const auto& children = mHooks.GetPresetManager()->GetCurrentPreset().mChildren;
    if (IsHostInstrument(id.mInstrumentId) && id.mMode == 0 && !children.empty())
        id = children.front();
    const std::string path = mHooks.GetPresetPath(id, true);
    if (path.empty())
        return;
    mHooks.SetFavorite(std::to_string(mModel.GetPresetKeyFromPath(path)), favorite, true, -1, true);
}

bool PresetBrowserLoading::ToggleSelectedPresetFavorite()
{
    mModel.ApplyPendingRow();
    const std::string path = mModel.GetCurrentPresetPath();
    if (path.empty())
        return false;
    const PresetDataId stored = mHooks.GetPresetInfoByPath(path);
    const std::int64_t key = mModel.GetPresetKeyFromPath(path);
    const bool mark = !stored.mIsFavorite;
    bool loaded = false;
    if (mHooks.GetPresetManager() != nullptr)
    {
        const PresetDataId& current = mHooks.GetPresetManager()->GetCurrentPreset().mId;
        loaded = current.GetPresetFilePath("", current.mIsFactory) ==
                 stored.GetPresetFilePath("", stored.mIsFactory);
    }
    mHooks.SetFavorite(std::to_string(key), mark, loaded, mModel.GetCurrentRow(), true);
    return mark;
}

} // namespace Quenmar::JuceQuenmarLib
