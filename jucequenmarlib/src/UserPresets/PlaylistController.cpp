#include "UserPresets/PlaylistController.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetLog.h"
#include "UserPresets/IPlaylistStore.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

PlaylistController::PlaylistController(IPlaylistStore* store, IPresetManager* manager, bool notifyView)
    : mStore(store), mManager(manager), mNotifyView(notifyView)
{
}

PlaylistController::~PlaylistController()
{
    WaitForImport();
}

// ---- The lists ---------------------------------------------------------------------------------

std::string PlaylistController::InstrumentFolder() const
{
    return mStore == nullptr ? std::string() : mStore->GetInstrumentFolder(mStore->GetInstrumentKey());
}

bool PlaylistController::HasPlaylistNamed(const std::string& name) const
{
    return std::find(mPlaylists.begin(), mPlaylists.end(), name) != mPlaylists.end();
}

void PlaylistController::SelectPlaylist(const std::string& name, int index)
{
    mCurrentEntry = mHighlightedEntry = mPendingEntry = -1;
    mPendingUuid.clear();
    mCurrentPlaylist = name;
    mCurrentPlaylistIndex = index;
    ReadCurrentEntries();
    for (IView* view : std::vector<IView*>(mViews))
        view->PlaylistUpdated();
    // A playlist without presets leaves the browser's own stepping in place.
    SetActive(HasPresetEntries());
    if (mNotifyView && mView != nullptr)
        mView->HighlightPlaylist(index, -1);
}

void PlaylistController::SetCurrentPlaylist(const std::string& name)
{
    if (mManager != nullptr)
        mManager->AddUsageEventWithContent("Playlist", "Set", name, 1);
    if (mPlaylistOpened && name == mCurrentPlaylist)
        return;
    if (name != mCurrentPlaylist || mEntries.empty())
    {
        const auto found = std::find(mPlaylists.begin(), mPlaylists.end(), name);
        SelectPlaylist(name, found == mPlaylists.end() ? -1 : static_cast<int>(found - mPlaylists.begin()));
    }
    else
    {
        // The same playlist before the menu heard of it: read again, positions kept.
        RebuildEntries();
    }
    PostPlaylistOpened();
}

void PlaylistController::PostPlaylistOpened()
{
    PostToMessageThread(
        [this]
        {
            if (!mCurrentPlaylist.empty() && mMenu != nullptr)
            {
                mMenu->PlaylistOpened();
                mPlaylistOpened = true;
            }
            if (mMenu != nullptr)
                mMenu->UpdatePlaylists(false);
        });
}

void PlaylistController::SetActive(bool active)
{
    const bool ended = mActive && !active;
    mActive = active;
    if (!ended || !mNotifyView)
        return;
    PostToView([](IPlaylistView& view) { view.OnPlaylistModeEnded(true); });
}

void PlaylistController::LeaveOpenPlaylist(bool clearHighlight)
{
    if (clearHighlight && mMenu != nullptr)
        mMenu->SetHighlightedPlaylist(-1);
    mPlaylistOpened = false;
    if (mMenu == nullptr)
        return;
    // The list stays as it is; the menu of the moment the message runs lays
    // itself out again and, with nothing open, marks no playlist.
    PostToMessageThread(
        [this]
        {
            if (mMenu != nullptr)
                mMenu->UpdatePlaylists(false);
        });
}

void PlaylistController::ClearViewHighlight()
{
    PostToView([](IPlaylistView& view) { view.HighlightEntry(-1); });
}

void PlaylistController::HighlightPlaylistInView(int playlistIndex)
{
    PostToView([playlistIndex](IPlaylistView& view) { view.HighlightPlaylist(playlistIndex, -1); });
}

void PlaylistController::PostToView(std::function<void(IPlaylistView&)> show)
{
    if (!mNotifyView)
        return;
    IPresetManager::IMessageThread* thread = mManager != nullptr ? mManager->GetMessageThread() : nullptr;
    if (thread == nullptr)
    {
        if (mView != nullptr)
            show(*mView);
        return;
    }
    thread->Post(
        [this, alive = std::weak_ptr<bool>(mAlive), show = std::move(show)]
        {
            if (!alive.expired() && mView != nullptr)
                show(*mView);
        });
}

bool PlaylistController::IsPresetEntry(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mEntries.size() &&
           !mEntries[static_cast<std::size_t>(index)].mIsSong;
}

bool PlaylistController::HasPresetEntries() const
{
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [](const PlaylistEntry& entry) { return !entry.mIsSong; });
}

int PlaylistController::NextPresetEntry(int from) const
{
    for (int i = std::max(from + 1, 0); i < static_cast<int>(mEntries.size()); ++i)
        if (IsPresetEntry(i))
            return i;
    return -1;
}

int PlaylistController::PreviousPresetEntry(int from) const
{
    for (int i = std::min(from, static_cast<int>(mEntries.size())) - 1; i >= 0; --i)
        if (IsPresetEntry(i))
            return i;
    return -1;
}

void PlaylistController::NotifyHighlight()
{
    if (mNotifyView && mView != nullptr)
        mView->HighlightEntry(mHighlightedEntry);
    AnnounceSelection(mHighlightedEntry);
}

// ---- Entries -------------------------------------------------------------------------------------

std::string PlaylistController::GetCurrentEntryId() const
{
    return mPendingUuid;
}

bool PlaylistController::SelectEntryById(const std::string& entryId)
{
    if (entryId.empty())
        return false;
    if (SelectEntryByUuid(entryId))
        return true;
    // States saved before kept the copy's path relative to the presets folder.
    if (mStore == nullptr)
        return false;
    for (std::size_t i = 0; i < mEntries.size(); ++i)
    {
        if (!mEntries[i].mIsSong && mStore->GetRelativePresetPath(mEntries[i].mPath) == entryId)
        {
            SelectCurrentEntry(static_cast<int>(i), false);
            return true;
        }
    }
    return false;
}

void PlaylistController::SelectEntry(int playlistIndex, int entryIndex, bool notify)
{
    if (playlistIndex >= 0 && static_cast<std::size_t>(playlistIndex) < mPlaylists.size() &&
        mPlaylists[static_cast<std::size_t>(playlistIndex)] != mCurrentPlaylist)
        SelectPlaylist(mPlaylists[static_cast<std::size_t>(playlistIndex)], playlistIndex);
    if (entryIndex < -1 || entryIndex >= static_cast<int>(mEntries.size()))
        return;
    mCurrentEntry = mHighlightedEntry = entryIndex;
    if (notify)
        NotifyHighlight();
}

void PlaylistController::SelectEntry(int index, bool stepOverHeader)
{
    const int count = static_cast<int>(mEntries.size());
    if (index >= count)
        return;
    // The cursor only: the current entry stays the one that was loaded. A
    // negative index clears the cursor.
    mHighlightedEntry = index;
    if (stepOverHeader && index >= 0 && index < count - 1 && IsHeader(index))
        ++mHighlightedEntry;
    NotifyHighlight();
}

void PlaylistController::SelectCurrentEntry(int index, bool load)
{
    SelectEntryAndLoad(index, !load);
}

bool PlaylistController::SelectRelativePreset(int position)
{
    std::vector<int> presets;
    for (int i = 0; i < static_cast<int>(mEntries.size()); ++i)
        if (IsPresetEntry(i))
            presets.push_back(i);
    if (presets.empty())
        return false;
    const auto found = std::find(presets.begin(), presets.end(), mCurrentEntry);
    const int base = found == presets.end() ? 0 : static_cast<int>(found - presets.begin());
    const int target = std::clamp(base + position, 0, static_cast<int>(presets.size()) - 1);
    mHighlightedEntry = presets[static_cast<std::size_t>(target)];
    NotifyHighlight();
    return true;
}

void PlaylistController::EnsureCurrentEntry()
{
    // With a loaded entry the cursor stays where the user took it: a query of
    // 0 steps answers the entry being browsed, as it does in the result list.
    if (IsPresetEntry(mCurrentEntry) && mEntries[static_cast<std::size_t>(mCurrentEntry)].mPreset.mIdx != -1)
        return;
    SelectEntry(0, true);
}

std::string PlaylistController::GetCurrentSongName() const
{
    if (mHighlightedEntry < 0 || static_cast<std::size_t>(mHighlightedEntry) >= mEntries.size())
        return {};
    return mEntries[static_cast<std::size_t>(mHighlightedEntry)].mSongName;
}

std::string PlaylistController::GetEntryDisplayName(int entryIndex, bool withIndex) const
{
    if (entryIndex < 0 || static_cast<std::size_t>(entryIndex) >= mEntries.size())
        return {};
    const PlaylistEntry& entry = mEntries[static_cast<std::size_t>(entryIndex)];
    std::string text;
    if (withIndex && !entry.mIsSong)
    {
        // The number counts the preset entries of the entry's song.
        int number = 0;
        for (int i = entryIndex; i >= 0 && !mEntries[static_cast<std::size_t>(i)].mIsSong; --i)
            ++number;
        text = std::to_string(number) + " ";
    }
    text += entry.mName;
    if (entryIndex == mCurrentEntry && !entry.mIsSong && mManager != nullptr &&
        mManager->IsCurrentPresetEdited())
        text += "*";
    return text;
}

std::string PlaylistController::GetHighlightedEntryDisplayName() const
{
    return IsPresetEntry(mHighlightedEntry) ? GetEntryDisplayName(mHighlightedEntry, false) : std::string();
}

// ---- Stepping --------------------------------------------------------------------------------------

void PlaylistController::LoadNextPreset()
{
    const int last = static_cast<int>(mEntries.size()) - 1;
    int i = mCurrentEntry;
    if (i >= last)
        return;
    // Headers passed over become current on the way, so that a refused load stops after them.
    while (IsHeader(i + 1))
    {
        mCurrentEntry = i + 1;
        if (i + 1 >= last)
            return;
        ++i;
    }
    SelectEntryAndLoad(i + 1, false);
}

void PlaylistController::LoadPreviousPreset()
{
    for (int i = std::min(mCurrentEntry, static_cast<int>(mEntries.size())); i > 0; --i)
    {
        if (IsPresetEntry(i - 1))
        {
            SelectEntryAndLoad(i - 1, false);
            return;
        }
        mCurrentEntry = i - 1;
    }
}

void PlaylistController::SelectAdjacentSong(bool next)
{
    const int count = static_cast<int>(mSongs.size());
    if (count < 2)
        return;
    const int current = GetSongOfEntry(mCurrentEntry).mIdx;
    const int step = next ? 1 : -1;
    const auto wrap = [count](int song) { return song >= count ? 0 : (song < 0 ? count - 1 : song); };
    int target = wrap(current + step);
    if (target == current)
        return;
    // Songs without presets are passed over; a full round without one finds nothing.
    for (int looked = 1; mSongs[static_cast<std::size_t>(target)].mPresets.empty(); ++looked)
    {
        target = wrap(target + step);
        if (target == current || looked >= count)
            return;
    }
    SelectSongPreset(target, 0, false);
}

// ---- Upkeep ------------------------------------------------------------------------------------------

void PlaylistController::RemoveOrphanPlaylistRows()
{
    if (mStore == nullptr)
        return;
    const std::string root = mStore->GetPresetsFolder();
    for (const PlaylistRow& row : mStore->GetPlaylistRows())
    {
        const std::string folder = mStore->GetInstrumentFolder(row.mInstrumentKey);
        // Every instrument's rows are checked against its own folder; rows of a key that
        // names no instrument, or of names no file can have, are left alone.
        if (folder.empty() || !PlaylistFile::IsUsableName(row.mName))
            continue;
        // Only a folder that is surely absent counts: an unreadable one keeps the rows, and
        // a folder without its file keeps them for the scan to rebuild the playlist from its copies.
        boost::system::error_code error;
        const auto state = boost::filesystem::status(
            boost::filesystem::path(PlaylistFile::PathFor(root, folder, row.mName)).parent_path(), error);
        if (state.type() != boost::filesystem::file_not_found)
            continue;
        PresetLog::Log("preset", LogLevel::Notice,
                       "[PlaylistController] Removing the rows of the missing playlist ", row.mName);
        mStore->DeletePlaylist(row.mKey);
    }
}

void PlaylistController::ForwardToBrowser(std::uint64_t first, std::uint64_t second, std::uint64_t third)
{
    if (mStore != nullptr)
        mStore->RefreshBrowserDisplay(first, second, third);
}

} // namespace Quenmar::JuceQuenmarLib
