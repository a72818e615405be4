#include "UserPresets/PlaylistFile.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetData.h"
#include "Preset/PresetIdentityUpkeep.h"
#include "Preset/PresetLog.h"
#include "UserPresets/IPlaylistStore.h"
#include "UserPresets/PlaylistArchive.h"

#include "encoding/Encoding.h"
#include "stlutils/UnreadableCopy.h"
#include "stlutils/utils.h"
#include "xml/xml_tools.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <exception>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

const char* const kVersion = "version";
const char* const kIdx = "idx";
const char* const kName = "name";
const char* const kSongs = "songs";
const char* const kPresets = "presets";
const char* const kPath = "path";
const char* const kUuid = "uuid";
const char* const kInstrument = "instrument";
const char* const kPlaylistsFolder = "Playlists";
constexpr std::int32_t kPlaylistFileVersion = 2;
/// Files of this version and older keep no place among the instrument's playlists.
constexpr std::int32_t kLastVersionWithoutIdx = 1;
const char* const kUserPack = "User";
const char* const kPresetWhosePath = "preset whose path";

using JsonFields::ReadInteger;
using JsonFields::ReadList;
using JsonFields::ReadText;

/// A playlist's copy is the user's, wherever it came from.
void MakeUserPlaylistPreset(PresetDataId& id)
{
    id.mPlaylistPreset = 1;
    id.mIsFactory = false;
    id.mPack = kUserPack;
}

} // namespace

namespace JsonData
{

nlohmann::json ToJson(const Playlist& playlist)
{
    nlohmann::json songs = nlohmann::json::array();
    for (const PlaylistSong& song : playlist.mSongs)
    {
        nlohmann::json presets = nlohmann::json::array();
        for (const PlaylistPreset& preset : song.mPresets)
            presets.push_back(
                {{kIdx, preset.mIdx}, {kName, preset.mName}, {kPath, preset.mPath}, {kUuid, preset.mUuid}});
        songs.push_back({{kIdx, song.mIdx}, {kName, song.mName}, {kPresets, std::move(presets)}});
    }
    return {{kIdx, playlist.mIdx},
            {kInstrument, playlist.mInstrument},
            {kName, playlist.mName},
            {kSongs, std::move(songs)},
            {kVersion, playlist.mVersion}};
}

Playlist PlaylistFromJson(const nlohmann::json& document)
{
    Playlist playlist;
    playlist.mVersion = ReadInteger(document, kVersion);
    if (playlist.mVersion > kLastVersionWithoutIdx)
        playlist.mIdx = ReadInteger(document, kIdx);
    playlist.mInstrument = ReadText(document, kInstrument);
    playlist.mName = ReadText(document, kName);
    for (const nlohmann::json& entry : ReadList(document, kSongs))
    {
        PlaylistSong song;
        song.mIdx = ReadInteger(entry, kIdx);
        song.mName = ReadText(entry, kName);
        for (const nlohmann::json& preset : ReadList(entry, kPresets))
            song.mPresets.push_back({ReadText(preset, kName), ReadText(preset, kPath),
                                     ReadText(preset, kUuid), ReadInteger(preset, kIdx)});
        playlist.mSongs.push_back(std::move(song));
    }
    return playlist;
}

} // namespace JsonData

PlaylistFile::PlaylistFile(const std::string& name, const std::string& instrumentFolder,
                           IPlaylistStore& store, bool readFile, int idx)
    : mStore(store), mInstrumentFolder(instrumentFolder),
      // The file holds UTF-8 only: a playlist of another name could never be written.
      mValid(IsUsableName(name) && IsValidUtf8(name) && IsUsableName(instrumentFolder)),
      mHasStoredIdx(idx != kNoPlace)
{
    mData.mVersion = kPlaylistFileVersion;
    mData.mName = name;
    mData.mInstrument = instrumentFolder;
    mData.mIdx = mHasStoredIdx ? idx : 0;
    if (!mValid)
    {
        PresetLog::Log("preset", LogLevel::Error, "[PlaylistFile] Refused playlist name ", RepairUtf8(name));
        return;
    }
    mPath = PathFor(store.GetPresetsFolder(), instrumentFolder, name);
    mName = name;
    if (readFile)
        Read();
}

std::string PlaylistFile::NewPresetUuid()
{
    return RandomizeHexPlaceholders("%%%%-%%%%-%%%%-%%%%");
}

bool PlaylistFile::IsUsableName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string PlaylistFile::PathFor(const std::string& presetsFolder, const std::string& instrumentFolder,
                                  const std::string& name)
{
    return (boost::filesystem::path(presetsFolder) / instrumentFolder / kPlaylistsFolder / name /
            (name + ".json"))
        .generic_string();
}

std::string PlaylistFile::FullPath(const std::string& presetsFolder, const std::string& storedPath)
{
    std::string relative = storedPath;
    relative.erase(0, relative.find_first_not_of("/\\"));
    return (boost::filesystem::path(presetsFolder) / relative).generic_string();
}

void PlaylistFile::Read()
{
    mRead = true;
    JsonData::Playlist read = mData;
    const JsonReadResult result = ParseJsonFile(mPath, mJson, read);
    if (result == JsonReadResult::Missing)
        return;
    if (result == JsonReadResult::Unreadable)
    {
        mDamaged = true;
        KeepUnreadableCopy();
        return;
    }
    mHasStoredIdx = read.mVersion > kLastVersionWithoutIdx;
    // The folder names the playlist and the instrument; the file's own words are not trusted.
    read.mName = mData.mName;
    read.mInstrument = mData.mInstrument;
    read.mVersion = kPlaylistFileVersion;
    mData = std::move(read);
}

bool PlaylistFile::KeepUnreadableCopy() const
{
    std::error_code error;
    const std::string copy = ::Quenmar::KeepUnreadableCopy(mPath, error);
    if (copy.empty())
    {
        PresetLog::Log("preset", LogLevel::Error, "Could not keep a copy of the unreadable playlist file ",
                       mPath, ": ", error.message());
        return false;
    }
    PresetLog::Log("preset", LogLevel::Warning, "The playlist file ", mPath,
                   " could not be read: a copy of it is kept in ", copy);
    return true;
}

bool PlaylistFile::KeepCopyOfAnUnreadFile() const
{
    boost::system::error_code error;
    if (mRead || !boost::filesystem::exists(mPath, error) || error)
        return true;
    try
    {
        JsonData::PlaylistFromJson(JsonFileDetail::ParseFile(mPath));
        return true;
    }
    catch (const std::exception&)
    {
        return KeepUnreadableCopy();
    }
}

std::vector<JsonData::PlaylistSong> PlaylistFile::SongsInListOrder() const
{
    std::vector<JsonData::PlaylistSong> songs = mData.mSongs;
    std::stable_sort(songs.begin(), songs.end(),
                     [](const JsonData::PlaylistSong& first, const JsonData::PlaylistSong& second)
                     { return first.mIdx < second.mIdx; });
    return songs;
}

std::vector<JsonData::PlaylistPreset> PlaylistFile::PresetsInListOrder(const JsonData::PlaylistSong& song)
{
    std::vector<JsonData::PlaylistPreset> presets = song.mPresets;
    std::stable_sort(presets.begin(), presets.end(),
                     [](const JsonData::PlaylistPreset& first, const JsonData::PlaylistPreset& second)
                     { return first.mIdx < second.mIdx; });
    return presets;
}

void PlaylistFile::NumberPresetsByPlace(JsonData::PlaylistSong& song)
{
    song.mPresets = PresetsInListOrder(song);
    for (std::size_t i = 0; i < song.mPresets.size(); ++i)
        song.mPresets[i].mIdx = static_cast<std::int32_t>(i);
}

int PlaylistFile::FindSong(const std::string& name) const
{
    for (std::size_t i = 0; i < mData.mSongs.size(); ++i)
        if (mData.mSongs[i].mName == name)
            return static_cast<int>(i);
    return -1;
}

bool PlaylistFile::CanHold(const char* what, const std::string& text, const std::string& shown) const
{
    if (IsValidUtf8(text))
        return true;
    // The file holds UTF-8 only: such an entry would stop every later write
    // of the playlist, and its edits would be lost at the next start.
    PresetLog::Log("playlists", LogLevel::Error, "Playlist ", RepairUtf8(mData.mName), " not given a ", what,
                   " is not UTF-8: ", RepairUtf8(shown));
    return false;
}

bool PlaylistFile::CanHoldSongName(const std::string& name) const
{
    return CanHold("song whose name", name, name);
}

int PlaylistFile::AddSong(const std::string& name, int idx)
{
    if (!CanHoldSongName(name))
        return -1;
    JsonData::PlaylistSong song;
    song.mName = name;
    song.mIdx = idx < 0 ? static_cast<std::int32_t>(mData.mSongs.size()) : idx;
    mData.mSongs.push_back(std::move(song));
    if (mValid)
    {
        boost::system::error_code error;
        boost::filesystem::create_directories(boost::filesystem::path(GetFolder()) / name, error);
        if (error)
            PresetLog::Log("playlists", LogLevel::Error, "[PlaylistFile::AddSong] Cannot make the folder of ",
                           name, ": ", error.message());
    }
    return static_cast<int>(mData.mSongs.size()) - 1;
}

bool PlaylistFile::Save(bool syncDatabase)
{
    if (!mValid)
        return false;
    if (mDamaged)
    {
        PresetLog::Log("preset", LogLevel::Error, "[PlaylistFile] Not saving over the damaged file ", mPath);
        return false;
    }
    // A playlist made without its file replaces it: a file there that does
    // not read is kept first.
    if (!KeepCopyOfAnUnreadFile())
    {
        PresetLog::Log("preset", LogLevel::Error, "[PlaylistFile] Not saving over the unreadable file ",
                       mPath);
        return false;
    }
    // The rows first: an entry whose preset is gone leaves the file too.
    if (syncDatabase && !SyncDatabase())
    {
        PresetLog::Log("playlists", LogLevel::Error, "[PlaylistFile] Not saving ", mPath,
                       ": its preset rows could not be written");
        return false;
    }
    // Written without its rows, a playlist that keeps no place still gets
    // its row now, so that the file takes the end place: saved at place 0,
    // playlists written one after another would all share the first place.
    if (!syncDatabase && !mHasStoredIdx)
    {
        const std::int64_t instrument = mStore.GetInstrumentKeyOfFolder(mInstrumentFolder);
        if (instrument != 0)
            MakeRows(instrument);
    }
    PresetLog::Log("playlists", LogLevel::Info, "Saving playlist ", mPath);
    return WriteFile();
}

bool PlaylistFile::WriteFile()
{
    return SerializeJsonFile(mPath, mData);
}

std::map<std::string, std::pair<std::size_t, std::size_t>>
PlaylistFile::KeptListings(const std::string& presetsFolder) const
{
    // A copy has one place, in the song whose folder holds it. A file written
    // elsewhere may list it again: that song's listing stays (the first one
    // when no listing is there), as no save could file a copy's row twice.
    std::map<std::string, std::pair<std::size_t, std::size_t>> kept;
    std::set<std::string> home;
    for (std::size_t s = 0; s < mData.mSongs.size(); ++s)
    {
        const JsonData::PlaylistSong& song = mData.mSongs[s];
        for (std::size_t p = 0; p < song.mPresets.size(); ++p)
        {
            const std::string full = FullPath(presetsFolder, song.mPresets[p].mPath);
            const bool inItsSong = boost::filesystem::path(SongFolderOf(full)).filename() == song.mName;
            const auto found = kept.find(full);
            if (found == kept.end() || (inItsSong && home.count(full) == 0))
                kept[full] = {s, p};
            if (inItsSong)
                home.insert(full);
        }
    }
    return kept;
}

std::map<std::string, std::int64_t> PlaylistFile::CheckPresets()
{
    std::map<std::string, std::int64_t> keys;
    const std::string presetsFolder = mStore.GetPresetsFolder();
    const std::map<std::string, std::pair<std::size_t, std::size_t>> kept = KeptListings(presetsFolder);
    for (std::size_t s = 0; s < mData.mSongs.size(); ++s)
    {
        JsonData::PlaylistSong& song = mData.mSongs[s];
        std::vector<JsonData::PlaylistPreset> presets;
        presets.reserve(song.mPresets.size());
        for (std::size_t p = 0; p < song.mPresets.size(); ++p)
        {
            JsonData::PlaylistPreset& preset = song.mPresets[p];
            const std::string full = FullPath(presetsFolder, preset.mPath);
            if (kept.at(full) != std::make_pair(s, p))
            {
                PresetLog::Log("playlists", LogLevel::Warning,
                               "[PlaylistFile::CheckPresets] Dropping a repeated listing of ", full,
                               " from song ", song.mName);
                continue;
            }
            const std::int64_t key = mStore.GetPresetKeyFromPath(full);
            boost::system::error_code error;
            if (key != 0 && boost::filesystem::exists(full, error))
            {
                keys[preset.mPath] = key;
                presets.push_back(std::move(preset));
                continue;
            }
            PresetLog::Log("playlists", LogLevel::Error,
                           "[PlaylistFile::CheckPresets] Couldn't find preset key or file : ", full);
            if (key != 0)
                mStore.DeletePreset(key, full);
        }
        const bool dropped = presets.size() != song.mPresets.size();
        song.mPresets = std::move(presets);
        if (dropped)
            NumberPresetsByPlace(song);
    }
    return keys;
}

bool PlaylistFile::SyncDatabase()
{
    // Playlists of instruments this database does not list keep their file only.
    const std::int64_t instrument = mStore.GetInstrumentKeyOfFolder(mInstrumentFolder);
    if (instrument == 0)
        return true;
    const std::int64_t key = MakeRows(instrument);
    mStore.SetPlaylistLastChange(mData.mName);
    if (key == 0)
        return false;
    for (const JsonData::PlaylistSong& song : mData.mSongs)
        mStore.SetPlaylistSongIdx(key, song.mName, song.mIdx);
    const std::map<std::string, std::int64_t> presetKeys = CheckPresets();
    std::vector<PlaylistPresetRow> rows;
    rows.reserve(presetKeys.size());
    for (const JsonData::PlaylistSong& song : mData.mSongs)
    {
        if (song.mPresets.empty())
            continue;
        const std::int64_t songKey = mStore.GetPlaylistSongKey(key, song.mName);
        for (const JsonData::PlaylistPreset& preset : song.mPresets)
            rows.push_back({presetKeys.at(preset.mPath), songKey, preset.mIdx, preset.mUuid});
    }
    return mStore.ReplacePlaylistPresetRows(key, rows);
}

std::int64_t PlaylistFile::MakeRows(std::int64_t instrument)
{
    // A playlist whose file keeps no place of its own goes to the end of the
    // instrument's list when its row is made; a row keeps the place it has.
    if (!mHasStoredIdx && mStore.GetPlaylistKey(mData.mName, instrument) == 0)
        mData.mIdx = static_cast<std::int32_t>(mStore.GetPlaylistNames(instrument).size());
    mStore.InsertPlaylist(mData.mName, instrument, mData.mIdx);
    const std::int64_t key = mStore.GetPlaylistKey(mData.mName, instrument);
    if (key != 0)
        for (const JsonData::PlaylistSong& song : mData.mSongs)
            mStore.InsertPlaylistSong(key, song.mName, song.mIdx);
    return key;
}

std::string PlaylistFile::GetFolder() const
{
    return boost::filesystem::path(mPath).parent_path().generic_string();
}

std::int64_t PlaylistFile::Key() const
{
    const std::int64_t instrument = mStore.GetInstrumentKeyOfFolder(mInstrumentFolder);
    return instrument == 0 ? 0 : mStore.GetPlaylistKey(mData.mName, instrument);
}

bool PlaylistFile::Rename(const std::string& newName, std::string& error)
{
    namespace fs = boost::filesystem;
    if (!mValid || mDamaged)
    {
        error = "This playlist cannot be renamed";
        return false;
    }
    if (!IsUsableName(newName))
    {
        error = "This playlist name is not allowed.";
        return false;
    }
    if (newName == mData.mName)
        return true;
    const std::int64_t key = Key();
    const fs::path oldFolder = GetFolder();
    const std::string newPath = PathFor(mStore.GetPresetsFolder(), mInstrumentFolder, newName);
    const fs::path newFolder = fs::path(newPath).parent_path();
    boost::system::error_code status;
    if (fs::exists(fs::symlink_status(newFolder, status)))
    {
        error = "This playlist already exists";
        return false;
    }
    const bool moveFolder = fs::exists(oldFolder, status);
    if (moveFolder)
    {
        fs::rename(oldFolder, newFolder, status);
        if (status)
        {
            error = "Cannot move " + oldFolder.generic_string() + " to " + newFolder.generic_string() + ": " +
                    status.message();
            PresetLog::Log("playlists", LogLevel::Error, "[PlaylistFile::Rename] ", error);
            return false;
        }
    }
    const JsonData::Playlist before = mData;
    const std::string oldPath = mPath;
    const std::string oldName = mData.mName;
    mData.mName = newName;
    mName = newName;
    mPath = newPath;
    std::vector<std::pair<std::string, std::string>> moves;
    const std::string databaseFolder = mStore.GetPresetsFolder();
    for (JsonData::PlaylistSong& song : mData.mSongs)
        for (JsonData::PlaylistPreset& preset : song.mPresets)
        {
            const std::string oldFull = FullPath(databaseFolder, preset.mPath);
            // Only the copies inside the folder moved with it.
            const fs::path below =
                fs::path(oldFull).lexically_normal().lexically_relative(oldFolder.lexically_normal());
            if (below.empty() || *below.begin() == "..")
                continue;
            const std::string newFull = (newFolder / below).generic_string();
            preset.mPath = mStore.GetRelativePresetPath(newFull);
            moves.emplace_back(oldFull, newFull);
        }
    // The new file first: until it is written the old one (moved with its folder) still describes the
    // playlist.
    if (!WriteFile())
    {
        mData = before;
        mName = before.mName;
        mPath = oldPath;
        if (moveFolder)
            fs::rename(newFolder, oldFolder, status);
        error = "Cannot write the playlist file " + newPath;
        return false;
    }
    fs::remove(newFolder / (oldName + ".json"), status);
    if (key != 0)
        mStore.RenamePlaylistRow(key, newName);
    for (const auto& [from, to] : moves)
        mStore.UpdatePresetFilePath(from, to);
    return true;
}

void PlaylistFile::SetIdx(int idx)
{
    mData.mIdx = idx;
    const std::int64_t key = Key();
    if (key != 0)
        mStore.SetPlaylistIdx(key, idx);
}

bool PlaylistFile::IsOwnCopy(const std::string& fullPath) const
{
    namespace fs = boost::filesystem;
    const fs::path uuidFolder = fs::path(fullPath).parent_path();
    // A copy lies in folder / song / uuid / name; anything else is not this playlist's to move or delete.
    return mValid && PlaylistArchive::IsInside(GetFolder(), fullPath) &&
           PlaylistArchive::IsInside(fs::path(GetFolder()), uuidFolder) &&
           fs::path(GetFolder()) != uuidFolder.parent_path();
}

void PlaylistFile::RemovePresetFile(const std::string& fullPath)
{
    namespace fs = boost::filesystem;
    const std::int64_t key = mStore.GetPresetKeyFromPath(fullPath);
    const fs::path uuidFolder = fs::path(fullPath).parent_path();
    if (!IsOwnCopy(fullPath))
    {
        if (key != 0)
            mStore.DeletePresetRows(key);
        PresetLog::Log("playlists", LogLevel::Warning, "[PlaylistFile] Not deleting ", fullPath,
                       ": it lies outside the playlist's folder");
        return;
    }
    if (key != 0)
        mStore.DeletePreset(key, fullPath);
    boost::system::error_code error;
    fs::remove(fullPath, error);
    fs::remove_all(uuidFolder, error);
}

void PlaylistFile::DeleteAll()
{
    if (!mValid)
        return;
    const std::string databaseFolder = mStore.GetPresetsFolder();
    for (const JsonData::PlaylistSong& song : mData.mSongs)
        for (const JsonData::PlaylistPreset& preset : song.mPresets)
            RemovePresetFile(FullPath(databaseFolder, preset.mPath));
    const std::int64_t key = Key();
    if (key != 0)
        mStore.DeletePlaylist(key);
    boost::system::error_code error;
    boost::filesystem::remove_all(GetFolder(), error);
    if (error)
        PresetLog::Log("playlists", LogLevel::Error, "[PlaylistFile::DeleteAll] Cannot delete ", GetFolder(),
                       ": ", error.message());
}

bool PlaylistFile::RenameSong(const std::string& oldName, const std::string& newName, std::string& error)
{
    namespace fs = boost::filesystem;
    if (!IsUsableName(newName))
    {
        error = "This Song name is not allowed.";
        return false;
    }
    if (oldName == newName)
        return true;
    const fs::path oldFolder = fs::path(GetFolder()) / oldName;
    const fs::path newFolder = fs::path(GetFolder()) / newName;
    boost::system::error_code status;
    if (FindSong(newName) >= 0 || fs::exists(fs::symlink_status(newFolder, status)))
    {
        error = "This song already exists";
        return false;
    }
    if (IsUsableName(oldName) && fs::exists(oldFolder, status))
    {
        fs::rename(oldFolder, newFolder, status);
        if (status)
        {
            error = "Cannot move " + oldFolder.generic_string() + " to " + newFolder.generic_string() + ": " +
                    status.message();
            return false;
        }
    }
    const int index = FindSong(oldName);
    if (index >= 0)
    {
        JsonData::PlaylistSong& song = mData.mSongs[static_cast<std::size_t>(index)];
        song.mName = newName;
        for (JsonData::PlaylistPreset& preset : song.mPresets)
        {
            // Only the copies inside the song's folder moved with it.
            const fs::path from = FullPath(mStore.GetPresetsFolder(), preset.mPath);
            const fs::path below = from.lexically_normal().lexically_relative(oldFolder.lexically_normal());
            if (below.empty() || *below.begin() == "..")
                continue;
            const std::string to = (newFolder / below).generic_string();
            mStore.UpdatePresetFilePath(from.generic_string(), to);
            preset.mPath = mStore.GetRelativePresetPath(to);
        }
    }
    const std::int64_t key = Key();
    if (key != 0)
        mStore.RenamePlaylistSong(key, oldName, newName);
    return true;
}

void PlaylistFile::RemoveSong(const std::string& name)
{
    const int index = FindSong(name);
    if (index < 0)
        return;
    const JsonData::PlaylistSong song = mData.mSongs[static_cast<std::size_t>(index)];
    for (const JsonData::PlaylistPreset& preset : song.mPresets)
        RemovePresetFile(FullPath(mStore.GetPresetsFolder(), preset.mPath));
    const std::int64_t key = Key();
    if (key != 0)
        mStore.DeletePlaylistSong(key, name);
    if (mValid && IsUsableName(name))
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(boost::filesystem::path(GetFolder()) / name, error);
    }
    mData.mSongs.erase(mData.mSongs.begin() + index);
    for (JsonData::PlaylistSong& later : mData.mSongs)
        if (later.mIdx > song.mIdx)
            --later.mIdx;
}

const JsonData::PlaylistPreset* PlaylistFile::FindPresetByUuid(const std::string& uuid) const
{
    for (const JsonData::PlaylistSong& song : mData.mSongs)
        for (const JsonData::PlaylistPreset& preset : song.mPresets)
            if (preset.mUuid == uuid)
                return &preset;
    return nullptr;
}

bool PlaylistFile::UpdateUUID(const std::string& song, const std::string& oldUuid, const std::string& newUuid)
{
    namespace fs = boost::filesystem;
    JsonData::PlaylistPreset* entry = const_cast<JsonData::PlaylistPreset*>(FindPresetByUuid(oldUuid));
    if (entry == nullptr)
    {
        PRESET_LOG_LOCATED("playlists", LogLevel::Error,
                           "[PlaylistFile::UpdateUUID] Preset not found : ", oldUuid);
        return false;
    }
    if (!IsUsableName(song) || !IsUsableName(oldUuid) || !IsUsableName(newUuid))
        return false;
    const fs::path folder = fs::path(GetFolder()) / song;
    const fs::path from = folder / oldUuid;
    const fs::path to = folder / newUuid;
    boost::system::error_code error;
    fs::rename(from, to, error);
    if (error)
    {
        PRESET_LOG_LOCATED("playlists", LogLevel::Error,
                           "[PlaylistFile::UpdateUUID] Failed to rename  : ", from.generic_string(), " to ",
                           to.generic_string(), error.message());
        return false;
    }
    // The copy keeps its file name, which the entry's own name need not be.
    const fs::path file = fs::path(entry->mPath).filename();
    entry->mPath = mStore.GetRelativePresetPath((to / file).generic_string());
    entry->mUuid = newUuid;
    mStore.UpdatePresetFilePath((from / file).generic_string(), (to / file).generic_string());
    return true;
}

bool PlaylistFile::IsMistakenHostCopy(const std::string& path) const
{
    PresetDataId id;
    return PresetData::ReadPresetId(path, id, PresetData::eReadDefault) &&
           id.mInstrumentId == kMultiHostInstrumentId &&
           mData.mInstrument != GetInstrumentName(kMultiHostInstrumentId, true);
}

bool PlaylistFile::AddPresetFilesToSong(int song,
                                        const std::vector<std::pair<std::string, std::string>>& files)
{
    bool rewritten = false;
    if (song < 0 || static_cast<std::size_t>(song) >= mData.mSongs.size())
        return rewritten;
    for (const auto& [uuid, path] : files)
    {
        const std::string stored = mStore.GetRelativePresetPath(path);
        if (!CanHold(kPresetWhosePath, stored, path) || !CanHold(kPresetWhosePath, uuid, path))
            continue;
        bool known = false;
        for (const JsonData::PlaylistSong& any : mData.mSongs)
            for (const JsonData::PlaylistPreset& preset : any.mPresets)
                known = known || preset.mPath == stored;
        PresetData preset;
        if (known)
        {
            if (IsOwnCopy(path) && IsMistakenHostCopy(path))
                rewritten = ConvertPresetToPlaylistPreset(path, path, preset) || rewritten;
            continue;
        }
        if (IsOwnCopy(path))
        {
            if (!ConvertPresetToPlaylistPreset(path, path, preset))
                continue;
            rewritten = true;
        }
        // A found copy joins the end of the song as the list shows it.
        JsonData::PlaylistSong& target = mData.mSongs[static_cast<std::size_t>(song)];
        NumberPresetsByPlace(target);
        target.mPresets.push_back({boost::filesystem::path(path).filename().string(), stored, uuid,
                                   static_cast<std::int32_t>(target.mPresets.size())});
    }
    return rewritten;
}

void PlaylistFile::KeepOwnCopiesOnly()
{
    namespace fs = boost::filesystem;
    const std::string databaseFolder = mStore.GetPresetsFolder();
    const fs::path folder = GetFolder();
    for (JsonData::PlaylistSong& song : mData.mSongs)
    {
        auto& presets = song.mPresets;
        const std::size_t before = presets.size();
        const auto foreign = [&](const JsonData::PlaylistPreset& preset)
        {
            // A copy lies at folder / song / uuid / file, inside the folder once links are followed.
            const fs::path full = FullPath(databaseFolder, preset.mPath);
            const fs::path below = full.lexically_normal().lexically_relative(folder.lexically_normal());
            std::vector<std::string> parts;
            for (const fs::path& part : below)
                parts.push_back(part.string());
            boost::system::error_code error;
            const bool own = parts.size() == 3 && parts[0] == song.mName && parts[1] == preset.mUuid &&
                             IsUsableName(parts[1]) && PlaylistArchive::IsInside(folder, full) &&
                             fs::is_regular_file(full, error);
            if (!own)
                PresetLog::Log("playlists", LogLevel::Warning, "[PlaylistFile] Dropping the entry ",
                               preset.mPath, ": it is not a copy of this playlist");
            return !own;
        };
        presets.erase(std::remove_if(presets.begin(), presets.end(), foreign), presets.end());
        if (presets.size() != before)
            NumberPresetsByPlace(song);
    }
}

bool PlaylistFile::ConvertPresetToPlaylistPreset(const std::string& source, const std::string& destination,
                                                 PresetData& preset) const
{
    if (!PresetData::ReadPresetFile(source, preset, PresetData::eReadDefault))
    {
        PresetLog::Log("internal", LogLevel::Error, "Preset ", source, " could not be read");
        return false;
    }
    const std::int32_t playlistInstrument = GetInstrumentIdFromDisplayName(mData.mInstrument);
    PresetDataId& id = preset.mId;
    StampCorvaneVersions(playlistInstrument, id, true);
    if (id.mIsFactory)
    {
        id.mOriginalFactory = true;
        id.mOriginalPackName = id.mPack;
        id.mOriginalPresetName = id.mName;
    }
    MakeUserPlaylistPreset(id);
    id.mIsFavorite = false;
    if (id.mInstrumentId == kMultiHostInstrumentId)
    {
        for (PresetDataId& part : preset.mChildren)
            MakeUserPlaylistPreset(part);
        if (playlistInstrument != kMultiHostInstrumentId)
        {
            // A host preset copied into a playlist of a single instrument is played as that instrument.
            PresetLog::Log("playlists", LogLevel::Warning, "[Playlist] Convert preset ", id.mName,
                           " from a (by mistake) Corvane preset to a ", mData.mInstrument, " preset.");
            preset.ConvertCorvaneSlotToPluginSingle(PresetData::kFirstPart, false);
        }
    }
    else if (playlistInstrument == kMultiHostInstrumentId)
    {
        preset.ConvertPresetToCorvaneSlot(PresetData::kFirstPart, PresetDataId::eMode_Multi);
        preset.ConvertFxSelectors();
    }
    boost::system::error_code error;
    boost::filesystem::create_directories(boost::filesystem::path(destination).parent_path(), error);
    if (error || !PresetData::WritePresetFile(destination, preset))
    {
        PresetLog::Log("internal", LogLevel::Error, "Preset ", destination, " could not be written");
        return false;
    }
    return true;
}

bool PlaylistFile::AddPresetToSong(const std::string& sourcePath, int song, int index)
{
    if (!mValid || song < 0 || static_cast<std::size_t>(song) >= mData.mSongs.size())
        return false;
    JsonData::PlaylistSong& target = mData.mSongs[static_cast<std::size_t>(song)];
    const std::string name = boost::filesystem::path(sourcePath).filename().string();
    if (!IsUsableName(target.mName) || !IsUsableName(name))
        return false;
    const std::string uuid = NewPresetUuid();
    const std::string destination =
        (boost::filesystem::path(GetFolder()) / target.mName / uuid / name).generic_string();
    const std::string stored = mStore.GetRelativePresetPath(destination);
    if (!CanHold(kPresetWhosePath, stored, sourcePath))
        return false;
    PresetData preset;
    if (!ConvertPresetToPlaylistPreset(sourcePath, destination, preset))
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(boost::filesystem::path(destination).parent_path(), error);
        return false;
    }
    mStore.AddPresetToDatabase(preset.mId, destination);
    // The index is a place in the list the musician sees, whatever the file's numbers.
    NumberPresetsByPlace(target);
    auto& presets = target.mPresets;
    const std::size_t at = index >= 0 && static_cast<std::size_t>(index) <= presets.size()
                               ? static_cast<std::size_t>(index)
                               : presets.size();
    presets.insert(presets.begin() + static_cast<std::ptrdiff_t>(at),
                   {name, stored, uuid, static_cast<std::int32_t>(at)});
    for (std::size_t i = at + 1; i < presets.size(); ++i)
        presets[i].mIdx = static_cast<std::int32_t>(i);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
