#include "UserPresets/PlaylistController.h"

#include "Preset/IOutputHWManager.h"
#include "Preset/IPresetManager.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

bool PlaylistController::IsValidEntry(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mEntries.size();
}

bool PlaylistController::IsHeader(int index) const
{
    return IsValidEntry(index) && mEntries[static_cast<std::size_t>(index)].mIsSong;
}

int PlaylistController::HeaderOfSong(int songIdx) const
{
    if (songIdx < 0)
        return -1;
    for (int i = 0; i < static_cast<int>(mEntries.size()); ++i)
        if (IsHeader(i) && mEntries[static_cast<std::size_t>(i)].mSong.mIdx == songIdx)
            return i;
    return -1;
}

void PlaylistController::AnnounceSelection(int index)
{
    for (IView* view : std::vector<IView*>(mViews))
        view->SelectedEntryChanged(index);
    if (index >= 0)
        ShowEntry(index);
}

void PlaylistController::ShowEntry(int index)
{
    if (index == -1)
        index = mCurrentEntry;
    if (!IsValidEntry(index))
        return;
    for (IView* view : std::vector<IView*>(mViews))
        view->ShowEntry(index);
}

bool PlaylistController::SelectEntryAndLoad(int index, bool selectOnly)
{
    if (index < -1 || index >= static_cast<int>(mEntries.size()) || mBusy)
        return false;
    mBusy = true;
    if (index == -1)
    {
        const bool hadEntry = mCurrentEntry != -1;
        mCurrentEntry = -1;
        mPendingUuid.clear();
        // A preset loaded from elsewhere: the views stop marking the entry loaded before.
        if (hadEntry)
            for (IView* view : std::vector<IView*>(mViews))
                view->CurrentEntryChanged(mCurrentEntry);
    }
    else if (IsPresetEntry(index))
    {
        const PlaylistEntry& entry = mEntries[static_cast<std::size_t>(index)];
        if (selectOnly)
        {
            mCurrentEntry = index;
            mPendingUuid = entry.mUuid;
        }
        else
        {
            if (mManager != nullptr && mManager->GetCurrentPreset().mId.mPlaylistPreset == 0)
                mPendingUuid.clear();
            const int previousEntry = mCurrentEntry;
            const std::string previousUuid = mPendingUuid;
            mCurrentEntry = index;
            mPendingUuid = entry.mUuid;
            // The marker is the entry's number, so that a load from outside the playlist (0) is told apart.
            if (mStore == nullptr || !mStore->LoadPlaylistPreset(entry.mPath, index + 1))
            {
                mCurrentEntry = previousEntry;
                mPendingUuid = previousUuid;
                mBusy = false;
                return false;
            }
        }
    }
    if (mCurrentEntry != -1)
    {
        ShowEntry(mCurrentEntry);
        SelectEntry(mCurrentEntry, false);
        for (IView* view : std::vector<IView*>(mViews))
            view->CurrentEntryChanged(mCurrentEntry);
    }
    mBusy = false;
    return true;
}

bool PlaylistController::SelectEntryByUuid(const std::string& uuid)
{
    for (std::size_t i = 0; i < mEntries.size(); ++i)
    {
        if (!mEntries[i].mIsSong && mEntries[i].mUuid == uuid)
        {
            SelectEntryAndLoad(static_cast<int>(i), true);
            return true;
        }
    }
    return false;
}

bool PlaylistController::SelectSongPreset(int songIdx, int presetIndex, bool selectOnly)
{
    if (songIdx < 0 || static_cast<std::size_t>(songIdx) >= mSongs.size())
        return false;
    const int header = HeaderOfSong(songIdx);
    const auto presets = static_cast<int>(mSongs[static_cast<std::size_t>(songIdx)].mPresets.size());
    if (header < 0 || presetIndex < 0 || presetIndex >= presets)
        return false;
    return SelectEntryAndLoad(header + 1 + presetIndex, selectOnly);
}

void PlaylistController::SelectNextPreset()
{
    const int next = NextPresetEntry(mHighlightedEntry);
    if (next < 0)
        return;
    mHighlightedEntry = next;
    NotifyHighlight();
}

void PlaylistController::SelectPreviousPreset()
{
    const int previous = PreviousPresetEntry(mHighlightedEntry);
    if (previous < 0)
        return;
    mHighlightedEntry = previous;
    NotifyHighlight();
}

void PlaylistController::SelectNextSong()
{
    const int lastHeader = HeaderOfSong(static_cast<int>(mSongs.size()) - 1);
    if (mEntries.empty() || mHighlightedEntry >= lastHeader)
        return;
    const std::string current = GetCurrentSongName();
    for (int i = mHighlightedEntry + 1; i < static_cast<int>(mEntries.size()); ++i)
    {
        const PlaylistEntry& entry = mEntries[static_cast<std::size_t>(i)];
        if (!entry.mIsSong || entry.mSong.mName == current || entry.mSong.mPresets.empty())
            continue;
        if (IsPresetEntry(i + 1))
            SelectEntry(i + 1, false);
        return;
    }
}

void PlaylistController::SelectPreviousSong()
{
    if (mHighlightedEntry < 2)
        return;
    const std::string current = GetCurrentSongName();
    int target = -1;
    for (int i = std::min(mHighlightedEntry, static_cast<int>(mEntries.size())) - 1; i >= 0; --i)
    {
        const PlaylistEntry& entry = mEntries[static_cast<std::size_t>(i)];
        if (entry.mIsSong && entry.mSong.mName != current && !entry.mSong.mPresets.empty())
        {
            target = IsPresetEntry(i + 1) ? i + 1 : i;
            break;
        }
    }
    mHighlightedEntry = target;
    NotifyHighlight();
}

void PlaylistController::LoadSelectedEntry()
{
    if (IsPresetEntry(mHighlightedEntry))
        SelectEntryAndLoad(mHighlightedEntry, false);
}

bool PlaylistController::SetHardwareSong(int song)
{
    if (song != -1 && (song < 0 || static_cast<std::size_t>(song) >= mSongs.size()))
        return false;
    mHardwareSong = song;
    return true;
}

bool PlaylistController::SelectPresetBySongCounter(int counter)
{
    if (counter < 0 || mHardwareSong >= static_cast<int>(mSongs.size()))
        return false;
    if (mHardwareSong == -1)
        mHardwareSong = 0;
    const int first = HeaderOfSong(mHardwareSong);
    const int position = counter + first;
    int headers = 0;
    int reach = position;
    // Every header from the hardware song's on that the count reaches pushes the position one further.
    for (const PlaylistSongEntry& song : mSongs)
    {
        const int header = HeaderOfSong(song.mIdx);
        if (header >= first && reach >= header)
        {
            ++headers;
            ++reach;
        }
    }
    // Without the song's header there is nothing to count from: nothing is selected, and the
    // caller is told so.
    if (first == -1 || position + headers >= static_cast<int>(mEntries.size()))
        return false;
    SelectEntryAndLoad(position + headers, false);
    return true;
}

int PlaylistController::GetCurrentSongIndex() const
{
    return mCurrentEntry == -1 ? -1 : GetSongOfEntry(mCurrentEntry).mIdx;
}

PlaylistSongEntry PlaylistController::GetSongOfEntry(int index) const
{
    if (!IsValidEntry(index))
        return {};
    for (int i = index; i >= 0; --i)
        if (IsHeader(i))
            return mEntries[static_cast<std::size_t>(i)].mSong;
    return {};
}

std::pair<std::string, std::string> PlaylistController::GetCurrentSongAndPreset() const
{
    if (mCurrentEntry == -1)
        return {};
    const int song = GetSongOfEntry(mCurrentEntry).mIdx;
    if (song < 0 || static_cast<std::size_t>(song) >= mSongs.size())
        return {};
    const PlaylistSongEntry& entry = mSongs[static_cast<std::size_t>(song)];
    if (!IsPresetEntry(mCurrentEntry) || mEntries[static_cast<std::size_t>(mCurrentEntry)].mPreset.mIdx < 0)
        return {entry.mName, "No preset"};
    const auto presetIdx =
        static_cast<std::size_t>(mEntries[static_cast<std::size_t>(mCurrentEntry)].mPreset.mIdx);
    return {entry.mName, presetIdx < entry.mPresets.size() ? entry.mPresets[presetIdx].mName : std::string()};
}

std::string PlaylistController::GetEntryDisplayName(const PlaylistPresetEntry& preset, bool withNumber) const
{
    const IOutputHWManager* keyboard = mManager != nullptr ? mManager->GetOutputHWManager() : nullptr;
    const bool compact = keyboard != nullptr && keyboard->IsTskm3Keyboard();
    const bool small = keyboard != nullptr && keyboard->IsPocketra3Keyboard();
    const bool loaded = mCurrentEntry == mHighlightedEntry;
    std::string text = loaded && small ? "*" : "";
    if (withNumber)
        text += std::to_string(preset.mIdx + 1) + " " + (loaded && !compact && !small ? "*" : "");
    return text + preset.mName;
}

std::string PlaylistController::GetSelectedEntryDisplayName(bool withNumber) const
{
    if (!IsPresetEntry(mHighlightedEntry))
        return {};
    return GetEntryDisplayName(mEntries[static_cast<std::size_t>(mHighlightedEntry)].mPreset, withNumber);
}

} // namespace Quenmar::JuceQuenmarLib
