#pragma once

#include "UserPresets/IPlaylistController.h"
#include "UserPresets/JsonFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IPlaylistStore;
struct PresetData;

namespace JsonData
{

/// One preset entry of a song.
struct PlaylistPreset
{
    std::string mName;
    /// Relative to the presets folder, beginning with "/".
    std::string mPath;
    /// The identifier of the entry: the name of the folder that holds its preset.
    std::string mUuid;
    /// The entry's place in its song, from 0.
    std::int32_t mIdx{0};
    bool operator==(const PlaylistPreset& other) const
    {
        return mName == other.mName && mPath == other.mPath && mUuid == other.mUuid && mIdx == other.mIdx;
    }
};

struct PlaylistSong
{
    std::string mName;
    std::int32_t mIdx{0};
    std::vector<PlaylistPreset> mPresets;
    bool operator==(const PlaylistSong& other) const
    {
        return mName == other.mName && mIdx == other.mIdx && mPresets == other.mPresets;
    }
};

/// The content of one playlist file.
struct Playlist
{
    std::int32_t mVersion{2};
    std::int32_t mIdx{0};
    std::string mName;
    /// The display name (with version) of the instrument the playlist belongs to.
    std::string mInstrument;
    std::vector<PlaylistSong> mSongs;
    bool operator==(const Playlist& other) const
    {
        return mVersion == other.mVersion && mIdx == other.mIdx && mName == other.mName &&
               mInstrument == other.mInstrument && mSongs == other.mSongs;
    }
};

nlohmann::json ToJson(const Playlist& playlist);
/// Throws std::exception on a missing key or a value of the wrong type, so
/// that a damaged file is refused as a whole. Files of version 1 keep no
/// "idx" of the playlist: it reads as 0 there.
Playlist PlaylistFromJson(const nlohmann::json& document);
inline void FromJson(const nlohmann::json& document, Playlist& playlist)
{
    playlist = PlaylistFromJson(document);
}

} // namespace JsonData

/// One playlist's JSON file (presets folder / instrument folder /
/// "Playlists" / name / name ".json") and its mirror rows in Playlists_V2,
/// Playlist_Songs and Playlist_Presets.
///
/// A file that exists but cannot be read is logged, copied beside as
/// "<file>.unreadable" and kept as it is: the playlist is marked damaged and
/// never written over. The file is replaced whole (a temporary file renamed
/// over it), and only when its text changes.
class PlaylistFile : public JsonFile<JsonData::Playlist>
{
public:
    /// `idx` for a maker that does not know the playlist's place: the file
    /// read gives it, or else the playlist goes to the end of the
    /// instrument's list when its row is made.
    static constexpr int kNoPlace = -1;

    /// Reads the file when `readFile`. A name that cannot be a folder name
    /// (empty, "." or "..", or holding a path separator), or that is not
    /// UTF-8, makes an invalid playlist that is never written.
    PlaylistFile(const std::string& name, const std::string& instrumentFolder, IPlaylistStore& store,
                 bool readFile, int idx);

    /// The songs by their places, as the list shows them: a file written
    /// elsewhere need not keep them in that order.
    std::vector<JsonData::PlaylistSong> SongsInListOrder() const;
    /// The song's entries by their places, as the list shows them: a file
    /// written elsewhere may number them with gaps or out of order.
    static std::vector<JsonData::PlaylistPreset> PresetsInListOrder(const JsonData::PlaylistSong& song);
    /// Index of the song with exactly that name, or -1.
    int FindSong(const std::string& name) const;
    /// Appends a song with that idx (the number of songs before it when
    /// `idx` is negative) and makes its folder. Returns its index; -1 (logged,
    /// nothing added) for a name that is not UTF-8, which the file cannot hold.
    int AddSong(const std::string& name, int idx);
    /// Writes the file (folders made). With `syncDatabase` the rows come
    /// first: the playlist's and its songs' rows, then its preset rows, after
    /// entries whose preset file or row is gone are dropped (and logged); when
    /// the preset rows cannot be written the file is not written either.
    /// False, and nothing written, for a damaged or invalid playlist.
    bool Save(bool syncDatabase) override;

    // ---- The whole playlist -----------------------------------------------------------------
    /// Gives the playlist a new name: its folder is moved, the file is written
    /// under the new name and only then is the old file removed, so that a
    /// failure at any step leaves the playlist readable under one of its two
    /// names (the folder is moved back when the new file cannot be written).
    /// Refused (false, `error` set, nothing changed) for a name that cannot be
    /// a folder name or whose folder exists already.
    bool Rename(const std::string& newName, std::string& error);
    /// The playlist's place among the instrument's playlists (record and row).
    void SetIdx(int idx);
    /// Deletes the preset copies, the rows and the playlist's folder.
    void DeleteAll();

    // ---- Songs and preset copies -------------------------------------------------------------
    /// Moves the song's folder and gives its copies their new paths. Refused
    /// for a name that cannot be a folder name or whose folder exists.
    bool RenameSong(const std::string& oldName, const std::string& newName, std::string& error);
    /// Deletes the song's copies, its row and its folder; later songs move up.
    void RemoveSong(const std::string& name);
    /// Gives a copy a new identifier: its folder is renamed. False (logged)
    /// for an unknown identifier or a failed rename.
    bool UpdateUUID(const std::string& song, const std::string& oldUuid, const std::string& newUuid);
    /// Gives the copy with that identifier a new name: its file is renamed
    /// within its folder and its row follows. False, nothing changed, for an
    /// unknown identifier, a name that cannot be a file name, a file of that
    /// name there already, or a copy that is not this playlist's own.
    bool RenamePreset(const std::string& uuid, const std::string& newName);
    /// Removes every entry of the song at `song` whose identifier is listed;
    /// the others are numbered again. The copies stay (RemovePresetFile).
    void RemoveListedPresets(const std::vector<std::string>& uuids, int song);
    /// Rebuilds the songs from a flat list (each song header followed by its
    /// entries), numbering songs and entries by their places; each copy moves
    /// into its new song's folder. Entries before the first header, and the
    /// empty slots of a grid, are dropped, and so is a song whose name is not
    /// UTF-8 (logged) with its entries.
    void SetSongsFromEntries(const std::vector<PlaylistEntry>& entries);
    /// Moves one copy into the song's folder (song / identifier / file name)
    /// and points the entry and its row there. A copy that is not this
    /// playlist's own, or a file in the way, is left where it is (logged).
    void MovePresetCopyToSong(JsonData::PlaylistPreset& preset, const std::string& song);
    /// The first entry of any song with that identifier, or null.
    const JsonData::PlaylistPreset* FindPresetByUuid(const std::string& uuid) const;
    /// Lists copies found on disk (identifier, full path) in the song at
    /// `song` unless an entry has that path already. Each new copy of this
    /// playlist is converted in place first (one that does not convert is
    /// not listed); a listed host preset in a single instrument's playlist
    /// is converted in place. Each entry is named by its file; a copy whose
    /// path or identifier is not UTF-8 is not listed (logged). True when a
    /// file was written over by its conversion. The folder scan rebuilds the
    /// playlists with it.
    bool AddPresetFilesToSong(int song, const std::vector<std::pair<std::string, std::string>>& files);
    /// Copies a preset file into the song at `song` under a new identifier,
    /// as a user playlist preset, and files the copy's row; placed at `index`
    /// (the end when -1 or past it), later entries renumbered. False (nothing
    /// added) when the preset does not read or the copy cannot be written, or
    /// (logged, nothing copied) when the copy's path would not be UTF-8.
    bool AddPresetToSong(const std::string& sourcePath, int song, int index);
    /// Reads `source`, makes it a user playlist preset (a factory preset
    /// remembers its origin) of the playlist's instrument and writes it to
    /// `destination`: a host preset becomes the single of its first part in
    /// a single instrument's playlist, a single becomes a host preset's first
    /// part in a host playlist. False (logged) when it does not read or write.
    bool ConvertPresetToPlaylistPreset(const std::string& source, const std::string& destination,
                                       PresetData& preset) const;
    /// Deletes one copy: its rows, and its file and identifier folder when they
    /// lie inside this playlist's folder (an entry pointing elsewhere loses only
    /// its rows: a playlist never deletes presets it does not own).
    void RemovePresetFile(const std::string& fullPath);
    /// Keeps only the entries whose copy lies where this playlist keeps it
    /// (its folder / song / identifier / name, all plain names) and exists;
    /// the others are dropped and logged. Used on files from elsewhere.
    void KeepOwnCopiesOnly();
    /// The folder holding this playlist's songs.
    std::string GetFolder() const;

    bool IsDamaged() const { return mDamaged; }
    bool IsValid() const { return mValid; }
    const std::string& GetName() const { return mData.mName; }

    /// The file's path for a playlist of that name in that instrument folder.
    static std::string PathFor(const std::string& presetsFolder, const std::string& instrumentFolder,
                               const std::string& name);
    static bool IsUsableName(const std::string& name);
    /// A new identifier for a preset copy (also its folder's name): four
    /// groups of four lower-case hexadecimal digits joined by "-".
    static std::string NewPresetUuid();
    /// The full path of a preset path as the file stores it.
    static std::string FullPath(const std::string& presetsFolder, const std::string& storedPath);

private:
    /// Puts the song's entries in the order the list shows and numbers them
    /// 0, 1, 2, ..., so that an edit keeps what the musician sees.
    static void NumberPresetsByPlace(JsonData::PlaylistSong& song);
    /// Whether the file is a copy this playlist keeps: inside its folder, in
    /// a song's identifier folder.
    bool IsOwnCopy(const std::string& fullPath) const;
    /// The song folder (inside this playlist's folder) holding the copy at that path; empty when
    /// the copy lies elsewhere.
    std::string SongFolderOf(const std::string& copyPath) const;
    /// Removes each of these folders that is empty and names no song of the playlist.
    void RemoveEmptySongFolders(const std::set<std::string>& folders) const;
    /// Whether the file is a host preset while the playlist is not the host's.
    bool IsMistakenHostCopy(const std::string& path) const;
    void Read();
    /// Whether `text` can go into the file (UTF-8 only); otherwise logs that
    /// no `what` (naming `shown`) is given to the playlist.
    bool CanHold(const char* what, const std::string& text, const std::string& shown) const;
    bool CanHoldSongName(const std::string& name) const;
    /// Writes the record to mPath; false (logged) when it cannot.
    bool WriteFile();
    /// The playlist's row key for this instrument; 0 when none.
    std::int64_t Key() const;
    /// The stored (relative) path of a copy of this playlist.
    std::string StoredCopyPath(const std::string& song, const std::string& uuid,
                               const std::string& name) const;
    /// False when no copy could be kept.
    bool KeepUnreadableCopy() const;
    /// Keeps a copy of the file before a playlist that did not read it
    /// replaces it, when that file does not read; false when no copy could be kept.
    bool KeepCopyOfAnUnreadFile() const;
    /// Makes the playlist's row and its songs' rows where they are missing
    /// (a playlist keeping no place goes to the end of the instrument's
    /// list); the playlist's row key, 0 when none could be made.
    std::int64_t MakeRows(std::int64_t instrument);
    /// False when the preset rows could not be written.
    bool SyncDatabase() override;
    /// Drops the entries whose preset file or row is gone (deleting a row
    /// left without its file) and numbers each shortened song's entries
    /// again; gives the preset row of every entry kept, by stored path.
    std::map<std::string, std::int64_t> CheckPresets();
    /// For each copy's full path, the listing (song, place) that keeps it.
    std::map<std::string, std::pair<std::size_t, std::size_t>>
    KeptListings(const std::string& presetsFolder) const;

    IPlaylistStore& mStore;
    std::string mInstrumentFolder;
    bool mValid = false;
    bool mDamaged = false;
    bool mRead = false;
    /// The playlist's place is known: given by the maker, or kept by the file
    /// read (files of version 1 keep none).
    bool mHasStoredIdx;
};

} // namespace Quenmar::JuceQuenmarLib
