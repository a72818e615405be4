// Reordering, renaming, removing, copying and pasting playlist entries.
#include "UserPresets/PlaylistController.h"

#include "Preset/PresetData.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetNameValidity.h"
#include "UserPresets/IPlaylistStore.h"
#include "UserPresets/MoveAfterTarget.h"

#include "stlutils/FileReplacement.h"
#include "stlutils/utils.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace fs = boost::filesystem;

namespace
{

/// A preset entry above the first song header would belong to no song and be lost.
bool StartsWithSong(const std::vector<PlaylistEntry>& entries)
{
    return !entries.empty() && entries.front().mIsSong;
}

bool IsValidTarget(int target, std::size_t size)
{
    return target >= -1 && target < static_cast<int>(size);
}

bool Listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> UuidsOf(const std::vector<PlaylistEntry>& presets)
{
    std::vector<std::string> uuids;
    for (const PlaylistEntry& preset : presets)
        if (!preset.mIsSong)
            uuids.push_back(preset.mUuid);
    return uuids;
}

} // namespace

void PlaylistController::RefreshIfOpen(const std::string& playlist)
{
    // The positions stay: the pending copy is made current again wherever it moved.
    if (playlist == mCurrentPlaylist)
        RebuildEntries();
}

bool PlaylistController::SaveChanged(PlaylistFile& file, const std::string& playlist, std::string* error)
{
    if (!file.Save(true))
    {
        if (error != nullptr)
            *error = "This playlist could not be written.";
        return false;
    }
    mStore->SetPlaylistLastChange(playlist);
    RefreshIfOpen(playlist);
    return true;
}

bool PlaylistController::MovePlaylist(int idx, int target)
{
    if (mStore == nullptr || idx < 0 || static_cast<std::size_t>(idx) >= mPlaylists.size() ||
        !IsValidTarget(target, mPlaylists.size()))
    {
        PresetLog::Log("playlists", LogLevel::Error, "Trying to move playlist to invalid index ", target);
        return false;
    }
    const std::string moving = mPlaylists[static_cast<std::size_t>(idx)];
    MoveAfterTarget(mPlaylists, target, [&moving](const std::string& name) { return name == moving; });
    for (std::size_t i = 0; i < mPlaylists.size(); ++i)
    {
        PlaylistFile file(mPlaylists[i], InstrumentFolder(), *mStore, true, static_cast<int>(i));
        file.SetIdx(static_cast<int>(i));
        file.Save(false);
    }
    RefreshPlaylists();
    return true;
}

bool PlaylistController::OrderSongs(const std::string& playlist, const std::vector<std::string>& moving,
                                    int target)
{
    if (mStore == nullptr)
        return false;
    PlaylistFile file(playlist, InstrumentFolder(), *mStore, true, 0);
    // The target is a place in the list the musician sees.
    std::vector<JsonData::PlaylistSong> songs = file.SongsInListOrder();
    if (!IsValidTarget(target, songs.size()))
    {
        PresetLog::Log("playlists", LogLevel::Error, "Trying to move songs to invalid index ", target);
        return false;
    }
    MoveAfterTarget(songs, target,
                    [&moving](const JsonData::PlaylistSong& song) { return Listed(moving, song.mName); });
    std::vector<PlaylistEntry> entries;
    for (const JsonData::PlaylistSong& song : songs)
    {
        entries.push_back({true, song.mName, std::string(), song.mName, std::string()});
        for (const JsonData::PlaylistPreset& preset : PlaylistFile::PresetsInListOrder(song))
            entries.push_back({false, preset.mName,
                               PlaylistFile::FullPath(mStore->GetPresetsFolder(), preset.mPath), song.mName,
                               preset.mUuid});
    }
    file.SetSongsFromEntries(entries);
    return SaveChanged(file, playlist);
}

bool PlaylistController::OrderPresets(const std::string& playlist, std::vector<PlaylistEntry>& entries,
                                      const std::vector<std::string>& movingUuids, int target)
{
    PresetLog::Log("playlists", LogLevel::Info, "Order Presets in playlist ", playlist, " moving to index ",
                   target);
    if (mStore == nullptr)
        return false;
    if (!IsValidTarget(target, entries.size()))
    {
        PresetLog::Log("playlists", LogLevel::Error, "Trying to move presets to invalid index ", target);
        return false;
    }
    const auto moving = [&movingUuids](const PlaylistEntry& entry)
    { return !entry.mIsSong && Listed(movingUuids, entry.mUuid); };
    std::vector<PlaylistEntry> ordered = entries;
    MoveAfterTarget(ordered, target, moving);
    if (!StartsWithSong(ordered))
    {
        PresetLog::Log("playlists", LogLevel::Error, "Trying to move presets to invalid index ", target,
                       ": they would belong to no song");
        return false;
    }
    entries = std::move(ordered);
    PlaylistFile file(playlist, InstrumentFolder(), *mStore, true, 0);
    file.SetSongsFromEntries(entries);
    return SaveChanged(file, playlist);
}

bool PlaylistController::RenamePreset(const std::string& playlist, const std::string& oldName,
                                      const std::string& uuid, const std::string& newName, std::string& error)
{
    if (oldName == newName)
        return true;
    const NameValidity code = ValidateName(newName);
    if (code != eNameValid)
    {
        error = GetNameValidityMessage("Preset", code);
        return false;
    }
    if (mStore == nullptr)
        return false;
    PlaylistFile file(playlist, InstrumentFolder(), *mStore, true, 0);
    if (!file.RenamePreset(uuid, newName))
    {
        error = "This preset does not exist.";
        return false;
    }
    return SaveChanged(file, playlist, &error);
}

void PlaylistController::RemovePresets(const std::string& playlist, const std::vector<PlaylistEntry>& presets)
{
    if (mStore == nullptr)
        return;
    PlaylistFile file(playlist, InstrumentFolder(), *mStore, true, 0);
    const std::vector<std::string> uuids = UuidsOf(presets);
    // Only the playlist's own entries lose their copies: a stale or foreign entry deletes nothing.
    std::vector<std::string> paths;
    for (const std::string& uuid : uuids)
        if (const JsonData::PlaylistPreset* preset = file.FindPresetByUuid(uuid))
            paths.push_back(PlaylistFile::FullPath(mStore->GetPresetsFolder(), preset->mPath));
    for (std::size_t song = 0; song < file.GetData().mSongs.size(); ++song)
        file.RemoveListedPresets(uuids, static_cast<int>(song));
    for (const std::string& path : paths)
        file.RemovePresetFile(path);
    file.Save(true);
    mStore->SetPlaylistLastChange(playlist);
    RefreshIfOpen(playlist);
}

void PlaylistController::DeleteEntries(const std::set<int>& indexes)
{
    std::vector<PlaylistEntry> presets;
    for (const int index : indexes)
        if (IsPresetEntry(index))
            presets.push_back(mEntries[static_cast<std::size_t>(index)]);
    if (presets.empty() || mCurrentPlaylist.empty())
        return;
    const std::vector<std::string> uuids = UuidsOf(presets);
    mClipboard.erase(std::remove_if(mClipboard.begin(), mClipboard.end(),
                                    [&uuids](const PlaylistEntry& entry)
                                    { return Listed(uuids, entry.mUuid); }),
                     mClipboard.end());
    RemovePresets(mCurrentPlaylist, presets);
}

void PlaylistController::CopyEntries(const std::set<int>& indexes)
{
    mClipboardSource = mCurrentPlaylist;
    mClipboard.clear();
    for (const int index : indexes)
        if (IsPresetEntry(index))
            mClipboard.push_back(mEntries[static_cast<std::size_t>(index)]);
}

void PlaylistController::FollowClipboard()
{
    const std::vector<PlaylistEntry> source =
        mClipboardSource == mCurrentPlaylist ? mEntries : BuildEntries(mClipboardSource);
    for (PlaylistEntry& copied : mClipboard)
    {
        const auto now = std::find_if(source.begin(), source.end(),
                                      [&copied](const PlaylistEntry& entry)
                                      { return !entry.mIsSong && entry.mUuid == copied.mUuid; });
        if (now != source.end())
            copied = *now;
    }
}

bool PlaylistController::PasteCopiedElements(int target, const std::string& name)
{
    if (mClipboard.empty() || mStore == nullptr)
        return false;
    FollowClipboard();
    const std::string playlist = name.empty() ? mCurrentPlaylist : name;
    if (playlist.empty())
        return false;
    std::vector<PlaylistEntry> entries = name.empty() ? mEntries : BuildEntries(playlist);
    const std::size_t at = target == -2 ? entries.size() : static_cast<std::size_t>(std::max(target, 0)) + 1;
    // Checked before any copy is made: a paste that cannot land leaves nothing behind.
    if (target < -2 || entries.size() < at || !StartsWithSong(entries))
        return false;
    PlaylistFile file(playlist, InstrumentFolder(), *mStore, true, 0);
    if (!file.IsValid() || file.IsDamaged())
        return false;
    std::vector<PlaylistEntry> pasted;
    std::vector<PresetDataId> ids;
    // The folders this paste made: a copy that fails takes the earlier ones away
    // too, or the next scan would find them and list them in the playlist.
    std::vector<fs::path> made;
    const auto removeMade = [&made]
    {
        boost::system::error_code ignored;
        for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
            fs::remove_all(*folder, ignored);
    };
    for (PlaylistEntry entry : mClipboard)
    {
        const std::string fileName = fs::path(entry.mPath).filename().string();
        if (!PlaylistFile::IsUsableName(entry.mSongName) || !PlaylistFile::IsUsableName(fileName))
        {
            removeMade();
            return false;
        }
        const std::string uuid = PlaylistFile::NewPresetUuid();
        const fs::path songFolder = fs::path(file.GetFolder()) / entry.mSongName;
        const fs::path folder = songFolder / uuid;
        const fs::path destination = folder / fileName;
        boost::system::error_code error;
        if (!fs::exists(songFolder, error))
            made.push_back(songFolder);
        made.push_back(folder);
        fs::create_directories(folder, error);
        std::error_code copyError;
        const bool copied =
            !error && CopyFileSafely(entry.mPath, destination.string(), CopyMode::KeepExisting, copyError);
        PresetDataId id;
        if (!copied || !PresetData::ReadPresetId(destination, id, PresetData::eReadDefault))
        {
            const std::string reason = error       ? error.message()
                                       : copyError ? copyError.message()
                                                   : std::string("not a preset");
            PresetLog::Log("playlists", LogLevel::Error,
                           "[PlaylistController::PasteCopiedElements] Failed to copy file : ", entry.mPath,
                           " to ", destination.generic_string(), " : ", reason);
            removeMade();
            return false;
        }
        entry.mUuid = uuid;
        entry.mPath = destination.generic_string();
        pasted.push_back(std::move(entry));
        ids.push_back(std::move(id));
    }
    // Filed only once every copy is made, so that a failed paste leaves no row behind.
    for (std::size_t i = 0; i < pasted.size(); ++i)
        mStore->AddPresetToDatabase(ids[i], pasted[i].mPath);
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), pasted.begin(), pasted.end());
    file.SetSongsFromEntries(entries);
    return SaveChanged(file, playlist);
}

} // namespace Quenmar::JuceQuenmarLib
