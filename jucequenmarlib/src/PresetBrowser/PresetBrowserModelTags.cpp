// The database mirror of the tag and playlist files.

#include "PresetBrowser/PresetBrowserModel.h"

#include "PresetBrowser/DefaultTags.h"
#include "PresetBrowser/SqlListBuilders.h"

#include <cstdlib>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

RowCallback CollectFirstColumn(std::vector<std::string>& out)
{
    return [&out](int count, const char* const* values)
    {
        if (count >= 1 && values[0] != nullptr)
        {
            out.emplace_back(values[0]);
        }
    };
}

} // namespace

std::vector<TagListEntry> PresetBrowserModel::GetTags(bool onlyShownInMenu)
{
    std::vector<TagListEntry> tags;
    tags.reserve(kDefaultTagCount);
    mDatabase.execute(
        std::string("SELECT name, display_name, color, show_in_menu FROM Tags_V2 ") +
            (onlyShownInMenu ? "WHERE show_in_menu = 1 " : "") + "ORDER BY idx",
        [&tags](int count, const char* const* values)
        {
            if (count == 4)
            {
                tags.push_back({values[0] != nullptr ? values[0] : "", values[1] != nullptr ? values[1] : "",
                                values[2] != nullptr ? values[2] : "",
                                values[3] != nullptr && std::strtol(values[3], nullptr, 10) != 0});
            }
        });
    return tags;
}

void PresetBrowserModel::DeleteNonDefaultTags()
{
    std::vector<SqlValue> names;
    for (const JsonData::Tag& tag : kDefaultTags)
    {
        names.emplace_back(tag.mName);
    }
    mDatabase.Execute(
        {"DELETE FROM Tags_V2 WHERE name NOT IN (" + SqlPlaceholders(names.size()) + ")", names});
}

std::vector<std::string> PresetBrowserModel::GetPresetTags(const std::string& path)
{
    std::vector<std::string> tags;
    mDatabase.Execute(
        {"SELECT t.name FROM Tags_V2 t INNER JOIN Preset_Tags_V2 pt ON pt.tag_key = t.key_id INNER JOIN "
         "Preset_Id pi ON pi.key_id = pt.preset_key WHERE pi.file_path = ?",
         {path}},
        CollectFirstColumn(tags));
    return tags;
}

std::set<std::string> PresetBrowserModel::GetTagsOfPresets(const std::vector<std::string>& paths)
{
    if (paths.empty())
    {
        return {};
    }
    std::vector<std::string> tags;
    mDatabase.Execute(
        {"SELECT DISTINCT t.name FROM Tags_V2 t INNER JOIN Preset_Tags_V2 pt ON pt.tag_key = t.key_id "
         "INNER JOIN Preset_Id pi ON pi.key_id = pt.preset_key WHERE pi.file_path IN (" +
             SqlPlaceholders(paths.size()) + ")",
         std::vector<SqlValue>(paths.begin(), paths.end())},
        CollectFirstColumn(tags));
    return {tags.begin(), tags.end()};
}

std::int64_t PresetBrowserModel::GetTagKey(const std::string& name)
{
    return name.empty() ? 0 : QueryKey({"SELECT key_id FROM Tags_V2 WHERE name = ?", {name}});
}

std::string PresetBrowserModel::GetTagName(const std::string& displayName)
{
    return displayName.empty()
               ? std::string()
               : mDatabase.QueryText({"SELECT name FROM Tags_V2 WHERE display_name = ?", {displayName}});
}

void PresetBrowserModel::InsertTag(const std::string& name, const std::string& displayName, int idx,
                                   bool showInMenu, const std::string& color)
{
    mDatabase.Execute(
        {"INSERT INTO Tags_V2 (name, display_name, idx, show_in_menu, color) VALUES (?, ?, ?, ?, ?)",
         {name, displayName, std::int64_t{idx}, std::int64_t{showInMenu}, color}});
}

void PresetBrowserModel::UpdateTag(std::int64_t key, const std::string& name, const std::string& displayName,
                                   int idx, bool showInMenu, const std::string& color)
{
    mDatabase.Execute(
        {"UPDATE Tags_V2 SET name = ?, display_name = ?, idx = ?, show_in_menu = ?, color = ? WHERE "
         "key_id = ?",
         {name, displayName, std::int64_t{idx}, std::int64_t{showInMenu}, color, key}});
}

void PresetBrowserModel::SetTagShowInMenu(std::int64_t key, bool showInMenu)
{
    mDatabase.Execute(
        {"UPDATE Tags_V2 SET show_in_menu = ? WHERE key_id = ?", {std::int64_t{showInMenu}, key}});
}

std::vector<std::string> PresetBrowserModel::GetPlaylistNames(std::int64_t instrumentKey)
{
    std::vector<std::string> names;
    mDatabase.Execute(
        {"SELECT name FROM Playlists_V2 WHERE instrument_key = ? ORDER BY idx", {instrumentKey}},
        CollectFirstColumn(names));
    return names;
}

void PresetBrowserModel::InsertPlaylist(const std::string& name, std::int64_t instrumentKey, int idx)
{
    mDatabase.Execute(
        {"INSERT OR IGNORE INTO Playlists_V2 (name, instrument_key, idx, last_change) VALUES (?, ?, ?, ?)",
         {name, instrumentKey, std::int64_t{idx}, std::to_string(NowInSeconds())}});
}

void PresetBrowserModel::SetPlaylistLastChange(const std::string& name)
{
    mDatabase.Execute(
        {"UPDATE Playlists_V2 SET last_change = ? WHERE name = ?", {std::to_string(NowInSeconds()), name}});
}

std::int64_t PresetBrowserModel::GetPlaylistKey(const std::string& name, std::int64_t instrumentKey)
{
    return QueryKey(
        {"SELECT key_id FROM Playlists_V2 WHERE name = ? AND instrument_key = ?", {name, instrumentKey}});
}

void PresetBrowserModel::DeletePlaylist(std::int64_t key)
{
    mDatabase.Execute({"DELETE FROM Playlists_V2 WHERE key_id = ?", {key}});
    mDatabase.Execute({"DELETE FROM Playlist_Songs WHERE playlist_key = ?", {key}});
    DeletePlaylistPresets(key);
}

void PresetBrowserModel::DeletePlaylistPresets(std::int64_t key)
{
    mDatabase.Execute({"DELETE FROM Playlist_Presets WHERE playlist_key = ?", {key}});
}

void PresetBrowserModel::InsertPlaylistSong(std::int64_t playlistKey, const std::string& song, int idx)
{
    mDatabase.Execute({"INSERT OR IGNORE INTO Playlist_Songs (playlist_key, name, idx) VALUES (?, ?, ?)",
                       {playlistKey, song, std::int64_t{idx}}});
}

void PresetBrowserModel::SetPlaylistSongIdx(std::int64_t playlistKey, const std::string& song, int idx)
{
    mDatabase.Execute({"UPDATE Playlist_Songs SET idx = ? WHERE playlist_key = ? AND name = ?",
                       {std::int64_t{idx}, playlistKey, song}});
}

std::int64_t PresetBrowserModel::GetPlaylistSongKey(std::int64_t playlistKey, const std::string& song)
{
    return song.empty() ? 0
                        : QueryKey({"SELECT key_id FROM Playlist_Songs WHERE playlist_key = ? AND name = ?",
                                    {playlistKey, song}});
}

void PresetBrowserModel::RenamePlaylistSong(std::int64_t playlistKey, const std::string& oldName,
                                            const std::string& newName)
{
    mDatabase.Execute({"UPDATE Playlist_Songs SET name = ? WHERE name = ? AND playlist_key = ?",
                       {newName, oldName, playlistKey}});
}

bool PresetBrowserModel::SongExists(const std::string& playlist, std::int64_t instrumentKey,
                                    const std::string& song)
{
    return QueryKey({"SELECT ps.key_id FROM Playlist_Songs ps INNER JOIN Playlists_V2 p ON p.key_id = "
                     "ps.playlist_key WHERE p.name = ? AND p.instrument_key = ? AND ps.name = ?",
                     {playlist, instrumentKey, song}}) != 0;
}

} // namespace Quenmar::JuceQuenmarLib
