#include "PresetBrowser/PresetBrowserPlaylistStore.h"

#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/ScopedTransaction.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetLog.h"

#include <boost/filesystem/operations.hpp>

#include <cstdlib>

namespace Quenmar::JuceQuenmarLib
{

std::string PresetBrowserPlaylistStore::GetPresetsFolder() const
{
    return mController.GetModel().GetPresetsFolder().generic_string();
}

std::int64_t PresetBrowserPlaylistStore::GetInstrumentKey() const
{
    const std::vector<std::string>& keys = mController.GetModel().GetInstrumentKeys();
    return keys.empty() ? 0 : std::atoll(keys.front().c_str());
}

std::string PresetBrowserPlaylistStore::GetInstrumentFolder(std::int64_t instrumentKey) const
{
    const std::int64_t own = GetInstrumentKey();
    if (own != 0 && instrumentKey == own)
        return PresetBrowserController::kOwnFolder;
    // Another instrument of the same database keeps its presets under its display name.
    return instrumentKey > 0 && instrumentKey < PresetBrowserController::kAllInstruments
               ? GetInstrumentName(static_cast<unsigned>(instrumentKey), true)
               : std::string();
}

std::int64_t PresetBrowserPlaylistStore::GetInstrumentKeyOfFolder(const std::string& folder) const
{
    return folder == PresetBrowserController::kOwnFolder ? GetInstrumentKey() : 0;
}

std::string PresetBrowserPlaylistStore::GetRelativePresetPath(const std::string& path) const
{
    return mController.GetModel().GetRelativePresetPath(path);
}

std::vector<std::string> PresetBrowserPlaylistStore::GetPlaylistNames(std::int64_t instrumentKey)
{
    return mController.GetModel().GetPlaylistNames(instrumentKey);
}

std::vector<PlaylistRow> PresetBrowserPlaylistStore::GetPlaylistRows()
{
    std::vector<PlaylistRow> rows;
    mController.GetModel().GetDatabase().Execute(
        {"SELECT key_id, name, instrument_key FROM Playlists_V2", {}},
        [&rows](int count, const char* const* values)
        {
            if (count < 3 || values[0] == nullptr)
                return;
            rows.push_back({std::atoll(values[0]), values[1] != nullptr ? values[1] : "",
                            values[2] != nullptr ? std::atoll(values[2]) : 0});
        });
    return rows;
}

void PresetBrowserPlaylistStore::InsertPlaylist(const std::string& name, std::int64_t instrumentKey, int idx)
{
    mController.GetModel().InsertPlaylist(name, instrumentKey, idx);
}

int PresetBrowserPlaylistStore::QueryPlaylistRows(const std::string& sql,
                                                  const std::vector<PlaylistQueryValue>& values,
                                                  const PlaylistRowCallback& row)
{
    SqlStatement statement{sql, {}};
    for (const PlaylistQueryValue& value : values)
        statement.mValues.push_back(std::visit([](const auto& v) { return SqlValue(v); }, value));
    return mController.GetModel().GetDatabase().Execute(statement, row);
}

void PresetBrowserPlaylistStore::SetPlaylistLastChange(const std::string& name)
{
    mController.GetModel().SetPlaylistLastChange(name);
}

std::int64_t PresetBrowserPlaylistStore::GetPlaylistKey(const std::string& name, std::int64_t instrumentKey)
{
    return mController.GetModel().GetPlaylistKey(name, instrumentKey);
}

void PresetBrowserPlaylistStore::DeletePlaylist(std::int64_t key)
{
    mController.GetModel().DeletePlaylist(key);
}

void PresetBrowserPlaylistStore::InsertPlaylistSong(std::int64_t playlistKey, const std::string& song,
                                                    int idx)
{
    mController.GetModel().InsertPlaylistSong(playlistKey, song, idx);
}

void PresetBrowserPlaylistStore::SetPlaylistSongIdx(std::int64_t playlistKey, const std::string& song,
                                                    int idx)
{
    mController.GetModel().SetPlaylistSongIdx(playlistKey, song, idx);
}

std::int64_t PresetBrowserPlaylistStore::GetPlaylistSongKey(std::int64_t playlistKey, const std::string& song)
{
    return mController.GetModel().GetPlaylistSongKey(playlistKey, song);
}

bool PresetBrowserPlaylistStore::SongExists(const std::string& playlist, std::int64_t instrumentKey,
                                            const std::string& song)
{
    return mController.GetModel().SongExists(playlist, instrumentKey, song);
}

std::int64_t PresetBrowserPlaylistStore::GetPresetKeyFromPath(const std::string& path)
{
    return mController.GetModel().GetPresetKeyFromPath(path);
}

void PresetBrowserPlaylistStore::DeletePreset(std::int64_t key, const std::string& path)
{
    mController.DeletePreset(key, path);
}

bool PresetBrowserPlaylistStore::ReplacePlaylistPresetRows(std::int64_t playlistKey,
                                                           const std::vector<PlaylistPresetRow>& rows)
{
    Database& database = mController.GetModel().GetDatabase();
    // Joins a transaction the caller has open on this thread; else one of its own.
    ScopedTransaction transaction(database);
    bool written =
        database.Execute({"DELETE FROM Playlist_Presets WHERE playlist_key = ?", {playlistKey}}) == 0;
    for (const PlaylistPresetRow& row : rows)
    {
        if (!written)
            break;
        written = database.Execute(
                      {"INSERT INTO Playlist_Presets (preset_key, playlist_key, song_key, idx, uuid) "
                       "VALUES (?, ?, ?, ?, ?)",
                       {row.mPresetKey, playlistKey, row.mSongKey, std::int64_t{row.mIdx}, row.mUuid}}) == 0;
    }
    return transaction.HasBegun() ? transaction.Commit() && written : written;
}

bool PresetBrowserPlaylistStore::LoadPlaylistPreset(const std::string& path, int playlistMarker)
{
    return mController.LoadPresetFromPath(1, playlistMarker, path, 0, false);
}

} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib
{

void PresetBrowserPlaylistStore::RenamePlaylistRow(std::int64_t key, const std::string& name)
{
    mController.GetModel().GetDatabase().Execute(
        {"UPDATE Playlists_V2 SET name = ? WHERE key_id = ?", {name, key}});
}

void PresetBrowserPlaylistStore::SetPlaylistIdx(std::int64_t key, int idx)
{
    mController.GetModel().GetDatabase().Execute(
        {"UPDATE Playlists_V2 SET idx = ? WHERE key_id = ?", {std::int64_t{idx}, key}});
}

void PresetBrowserPlaylistStore::RenamePlaylistSong(std::int64_t playlistKey, const std::string& oldName,
                                                    const std::string& newName)
{
    mController.GetModel().RenamePlaylistSong(playlistKey, oldName, newName);
}

void PresetBrowserPlaylistStore::DeletePlaylistSong(std::int64_t playlistKey, const std::string& name)
{
    mController.GetModel().GetDatabase().Execute(
        {"DELETE FROM Playlist_Songs WHERE name = ? AND playlist_key = ?", {name, playlistKey}});
}

void PresetBrowserPlaylistStore::UpdatePresetNameAndPath(const std::string& oldPath,
                                                         const std::string& newName,
                                                         const std::string& newPath)
{
    mController.RecordPresetFileRename(oldPath, newName, newPath);
}

void PresetBrowserPlaylistStore::UpdatePresetFilePath(const std::string& oldPath, const std::string& newPath)
{
    mController.RecordPresetFileMove(oldPath, newPath);
}

void PresetBrowserPlaylistStore::ScanInstrumentPresets()
{
    PresetPathsAndStamps stamps;
    mController.FillPathsAndStamps(stamps, PresetBrowserController::kAllInstruments);
    const boost::filesystem::path folder =
        mController.GetModel().GetPresetsFolder() / PresetBrowserController::kOwnFolder;
    mController.processPresetsFiles(folder.generic_string(), true, stamps, "", false);
}

void PresetBrowserPlaylistStore::OpenThreadConnection()
{
    mController.GetModel().GetDatabase().OpenThreadConnection();
}

void PresetBrowserPlaylistStore::CloseThreadConnection()
{
    mController.GetModel().GetDatabase().CloseThreadConnection();
}

} // namespace Quenmar::JuceQuenmarLib

void Quenmar::JuceQuenmarLib::PresetBrowserPlaylistStore::DeletePresetRows(std::int64_t key)
{
    mController.GetModel().DeletePresetRows(key, true);
}

void Quenmar::JuceQuenmarLib::PresetBrowserPlaylistStore::AddPresetToDatabase(const PresetDataId& id,
                                                                              const std::string& path)
{
    mController.AddPresetToDatabase(id, path, 0, true);
}

void Quenmar::JuceQuenmarLib::PresetBrowserPlaylistStore::RefreshBrowserDisplay(std::uint64_t first,
                                                                                std::uint64_t second,
                                                                                std::uint64_t third)
{
    mController.RefreshHardwareDisplay(first, second, third);
}

void Quenmar::JuceQuenmarLib::PresetBrowserPlaylistStore::RebuildPlaylistsCategory()
{
    mController.RebuildPlaylistsCategory();
}
