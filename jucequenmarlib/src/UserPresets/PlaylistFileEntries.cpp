// Renaming, removing and regrouping the preset copies of one playlist.
#include "UserPresets/PlaylistFile.h"

#include "Preset/PresetLog.h"
#include "UserPresets/IPlaylistStore.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <set>

namespace Quenmar::JuceQuenmarLib
{

namespace fs = boost::filesystem;

namespace
{

bool SameFile(const fs::path& first, const fs::path& second)
{
    boost::system::error_code error;
    const fs::path a = fs::weakly_canonical(first, error);
    const fs::path b = error ? second : fs::weakly_canonical(second, error);
    return error ? first.lexically_normal() == second.lexically_normal() : a == b;
}

} // namespace

bool PlaylistFile::RenamePreset(const std::string& uuid, const std::string& newName)
{
    auto* entry = const_cast<JsonData::PlaylistPreset*>(FindPresetByUuid(uuid));
    if (entry == nullptr || !IsUsableName(newName))
        return false;
    const fs::path from(FullPath(mStore.GetPresetsFolder(), entry->mPath));
    const fs::path to = from.parent_path() / newName;
    if (from.filename() == to.filename())
    {
        entry->mName = newName;
        return true;
    }
    boost::system::error_code error;
    // Another copy's file is never replaced, and a file outside this playlist is never moved.
    if (!IsOwnCopy(from.generic_string()) || fs::exists(fs::symlink_status(to, error)))
    {
        PresetLog::Log("playlists", LogLevel::Error, "[PlaylistFile::RenamePreset] Cannot rename ",
                       from.generic_string(), " to ", newName);
        return false;
    }
    fs::rename(from, to, error);
    if (error)
    {
        PresetLog::Log("playlists", LogLevel::Error, "[PlaylistFile::RenamePreset] Failed to rename ",
                       from.generic_string(), " to ", to.generic_string(), ": ", error.message());
        return false;
    }
    entry->mPath = mStore.GetRelativePresetPath(to.generic_string());
    entry->mName = newName;
    mStore.UpdatePresetNameAndPath(from.generic_string(), newName, to.generic_string());
    return true;
}

void PlaylistFile::RemoveListedPresets(const std::vector<std::string>& uuids, int song)
{
    if (song < 0 || static_cast<std::size_t>(song) >= mData.mSongs.size())
        return;
    JsonData::PlaylistSong& listedSong = mData.mSongs[static_cast<std::size_t>(song)];
    auto& presets = listedSong.mPresets;
    const auto listed = [&uuids](const JsonData::PlaylistPreset& preset)
    { return std::find(uuids.begin(), uuids.end(), preset.mUuid) != uuids.end(); };
    presets.erase(std::remove_if(presets.begin(), presets.end(), listed), presets.end());
    NumberPresetsByPlace(listedSong);
}

void PlaylistFile::SetSongsFromEntries(const std::vector<PlaylistEntry>& entries)
{
    std::vector<JsonData::PlaylistSong> songs;
    // Folders that copies leave: one that ends empty and names no song is removed, else the
    // folder scan would list it as a song of its own.
    std::set<std::string> leftFolders;
    // Rows written before such names were refused may list a song the file cannot hold.
    bool refusedSong = false;
    for (const PlaylistEntry& entry : entries)
    {
        if (entry.mIsSong)
        {
            refusedSong = !CanHoldSongName(entry.mName);
            if (refusedSong)
                continue;
            JsonData::PlaylistSong song;
            song.mName = entry.mName;
            song.mIdx = static_cast<std::int32_t>(songs.size());
            songs.push_back(std::move(song));
            continue;
        }
        // An empty slot of a grid is no preset; a preset before the first song, or in a refused
        // one, belongs to none.
        if (entry.mPreset.mPlaceholder || songs.empty() || refusedSong)
            continue;
        auto& presets = songs.back().mPresets;
        JsonData::PlaylistPreset preset{entry.mName, mStore.GetRelativePresetPath(entry.mPath), entry.mUuid,
                                        static_cast<std::int32_t>(presets.size())};
        const std::string before = preset.mPath;
        MovePresetCopyToSong(preset, songs.back().mName);
        if (preset.mPath != before)
            leftFolders.insert(SongFolderOf(FullPath(mStore.GetPresetsFolder(), before)));
        presets.push_back(std::move(preset));
    }
    mData.mSongs = std::move(songs);
    RemoveEmptySongFolders(leftFolders);
    const std::int64_t key = Key();
    if (key == 0)
        return;
    for (const JsonData::PlaylistSong& song : mData.mSongs)
        mStore.SetPlaylistSongIdx(key, song.mName, song.mIdx);
}

std::string PlaylistFile::SongFolderOf(const std::string& copyPath) const
{
    // A copy lies at folder / song / uuid / file.
    const fs::path songFolder = fs::path(copyPath).parent_path().parent_path();
    return songFolder.parent_path().lexically_normal() == fs::path(GetFolder()).lexically_normal()
               ? songFolder.generic_string()
               : std::string();
}

void PlaylistFile::RemoveEmptySongFolders(const std::set<std::string>& folders) const
{
    for (const std::string& folder : folders)
    {
        if (folder.empty() || FindSong(fs::path(folder).filename().string()) >= 0)
            continue;
        boost::system::error_code error;
        // Removes only an empty folder: one that still holds anything stays.
        fs::remove(folder, error);
    }
}

void PlaylistFile::MovePresetCopyToSong(JsonData::PlaylistPreset& preset, const std::string& song)
{
    const fs::path current(FullPath(mStore.GetPresetsFolder(), preset.mPath));
    if (!IsUsableName(song) || !IsUsableName(preset.mUuid))
        return;
    // The copy keeps its file name, which the entry's own name need not be.
    const fs::path target = fs::path(GetFolder()) / song / preset.mUuid / current.filename();
    if (SameFile(current, target))
        return;
    boost::system::error_code error;
    if (!IsOwnCopy(current.generic_string()) || fs::exists(fs::symlink_status(target, error)))
    {
        PresetLog::Log("playlists", LogLevel::Error, "[PlaylistFile::MovePresetCopyToSong] Not moving ",
                       current.generic_string(), " to ", target.generic_string());
        return;
    }
    fs::create_directories(target.parent_path(), error);
    if (!error)
        fs::rename(current, target, error);
    if (error)
    {
        PresetLog::Log("playlists", LogLevel::Error, "[PlaylistFile::MovePresetCopyToSong] Failed to move ",
                       current.generic_string(), " to ", target.generic_string(), ": ", error.message());
        return;
    }
    fs::remove_all(current.parent_path(), error);
    preset.mPath = mStore.GetRelativePresetPath(target.generic_string());
    mStore.UpdatePresetFilePath(current.generic_string(), target.generic_string());
}

} // namespace Quenmar::JuceQuenmarLib
