#pragma once

#include "Preset/PresetDataId.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// One playlist row of the preset database.
struct PlaylistRow
{
    std::int64_t mKey = 0;
    std::string mName;
    std::int64_t mInstrumentKey = 0;
};

/// One preset of a playlist as the database mirrors it: which preset, in
/// which song, at which place, under which copy identifier.
struct PlaylistPresetRow
{
    std::int64_t mPresetKey = 0;
    std::int64_t mSongKey = 0;
    int mIdx = 0;
    std::string mUuid;
};

/// A value bound into a read of the mirror tables.
using PlaylistQueryValue = std::variant<std::int64_t, std::string>;
/// One result row: its column count and texts (a NULL column is null).
using PlaylistRowCallback = std::function<void(int columnCount, const char* const* values)>;

/// What the playlists need of the preset browser: its presets folder, the
/// mirror rows of playlists and songs, and preset loading. Calls run on the
/// calling thread's database connection.
class IPlaylistStore
{
public:
    virtual ~IPlaylistStore() = default;

    virtual std::string GetPresetsFolder() const = 0;
    /// The instrument row of this product.
    virtual std::int64_t GetInstrumentKey() const = 0;
    /// The folder under the presets folder that holds an instrument's
    /// presets (its display name with version); empty for a key that names
    /// no instrument.
    virtual std::string GetInstrumentFolder(std::int64_t instrumentKey) const = 0;
    /// The instrument row of an instrument folder; 0 when not known here.
    virtual std::int64_t GetInstrumentKeyOfFolder(const std::string& folder) const = 0;
    /// A full preset path as files store it (relative to the presets folder, from "/").
    virtual std::string GetRelativePresetPath(const std::string& path) const = 0;

    virtual std::vector<std::string> GetPlaylistNames(std::int64_t instrumentKey) = 0;
    /// Runs one read of the mirror tables with bound values (never values
    /// spliced into the text) and returns SQLite's result code, 0 on success.
    virtual int QueryPlaylistRows(const std::string& sql, const std::vector<PlaylistQueryValue>& values,
                                  const PlaylistRowCallback& row) = 0;
    virtual std::vector<PlaylistRow> GetPlaylistRows() = 0;
    virtual void InsertPlaylist(const std::string& name, std::int64_t instrumentKey, int idx) = 0;
    virtual void SetPlaylistLastChange(const std::string& name) = 0;
    /// 0 when none.
    virtual std::int64_t GetPlaylistKey(const std::string& name, std::int64_t instrumentKey) = 0;
    virtual void DeletePlaylist(std::int64_t key) = 0;
    virtual void InsertPlaylistSong(std::int64_t playlistKey, const std::string& song, int idx) = 0;
    virtual void SetPlaylistSongIdx(std::int64_t playlistKey, const std::string& song, int idx) = 0;
    /// 0 when none.
    virtual std::int64_t GetPlaylistSongKey(std::int64_t playlistKey, const std::string& song) = 0;
    /// Whether the named playlist of the instrument has a song row of this name.
    virtual bool SongExists(const std::string& playlist, std::int64_t instrumentKey,
                            const std::string& song) = 0;
    /// The preset row of a full preset path; 0 when none.
    virtual std::int64_t GetPresetKeyFromPath(const std::string& path) = 0;
    /// Files a new preset copy's row (its own transaction unless one is open).
    virtual void AddPresetToDatabase(const PresetDataId& id, const std::string& path) = 0;
    /// Deletes a preset's rows only; its file stays.
    virtual void DeletePresetRows(std::int64_t key) = 0;
    /// Deletes a preset's rows and its file (a playlist entry whose file is gone).
    virtual void DeletePreset(std::int64_t key, const std::string& path) = 0;
    /// Replaces the playlist's preset rows with these, all or nothing; false
    /// when they could not be written (the old rows then stay).
    virtual bool ReplacePlaylistPresetRows(std::int64_t playlistKey,
                                           const std::vector<PlaylistPresetRow>& rows) = 0;

    virtual void RenamePlaylistRow(std::int64_t key, const std::string& name) = 0;
    virtual void SetPlaylistIdx(std::int64_t key, int idx) = 0;
    virtual void RenamePlaylistSong(std::int64_t playlistKey, const std::string& oldName,
                                    const std::string& newName) = 0;
    virtual void DeletePlaylistSong(std::int64_t playlistKey, const std::string& name) = 0;
    /// Gives a preset row its renamed file's name and path (full paths).
    virtual void UpdatePresetNameAndPath(const std::string& oldPath, const std::string& newName,
                                         const std::string& newPath) = 0;
    /// Points a preset row at its moved file (full paths).
    virtual void UpdatePresetFilePath(const std::string& oldPath, const std::string& newPath) = 0;
    /// Enters the new and changed preset files of the instrument's folder
    /// (imported copies among them) into the database; throws (a
    /// std::exception) when the scan fails.
    virtual void ScanInstrumentPresets() = 0;
    /// Refreshes what the browser shows on a connected controller keyboard;
    /// nothing for a store without a browser.
    virtual void RefreshBrowserDisplay(std::uint64_t first, std::uint64_t second, std::uint64_t third)
    {
        (void)first, (void)second, (void)third;
    }
    /// Rebuilds the browser's playlists category on a controller keyboard
    /// from the listed playlists; nothing for a store without a browser.
    virtual void RebuildPlaylistsCategory() {}
    /// Opens (closes) the calling thread's own database connection: a worker
    /// that uses the store brackets its work with these.
    virtual void OpenThreadConnection() = 0;
    virtual void CloseThreadConnection() = 0;

    /// Loads the preset file of a playlist entry; false when refused.
    virtual bool LoadPlaylistPreset(const std::string& path, int playlistMarker) = 0;
};

} // namespace Quenmar::JuceQuenmarLib
