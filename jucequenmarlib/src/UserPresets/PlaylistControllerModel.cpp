#include "UserPresets/PlaylistController.h"

#include "Preset/PresetLog.h"
#include "stlutils/utils.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// A column's text; a NULL column reads as empty.
std::string Text(const char* const* values, int column)
{
    return values[column] != nullptr ? std::string(values[column]) : std::string();
}

/// A column's decimal value; an empty column or one that is no number reads as 0.
std::int32_t Number(const char* const* values, int column)
{
    const std::string text = Text(values, column);
    std::int32_t value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return 0;
    return value;
}

constexpr int kSongColumns = 3;
constexpr int kPresetColumns = 14;
constexpr const char* kInfoTimeFormat = "%d/%m/%Y - %H:%M";

const char* const kPresetQuery =
    "SELECT pp.idx, pi.name, pi.file_path, t.name, st.name, pi.instrument_key, ps.idx, ps.name, pp.uuid,"
    " pi.instrument_key_part1, pi.instrument_key_part2, pi.instrument_version, pi.instrument_version_part1,"
    " pi.instrument_version_part2 FROM Preset_Id pi"
    " INNER JOIN Playlist_Presets pp ON pp.preset_key = pi.key_id"
    " INNER JOIN Playlists_V2 p ON p.key_id = pp.playlist_key"
    " INNER JOIN Playlist_Songs ps ON ps.key_id = pp.song_key"
    " INNER JOIN Types_V2 t ON t.key_id = pi.type_v2"
    " INNER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2"
    " WHERE p.name = ? AND p.instrument_key = ? AND ps.key_id = ? ORDER BY pp.idx";

PlaylistEntry HeaderEntry(const PlaylistSongEntry& song)
{
    PlaylistEntry header;
    header.mIsSong = true;
    header.mName = song.mName;
    header.mSongName = song.mName;
    header.mSong = song;
    return header;
}

PlaylistEntry PresetEntry(const PlaylistPresetEntry& preset, const std::string& song)
{
    PlaylistEntry entry;
    entry.mName = preset.mName;
    entry.mPath = preset.mFilePath;
    entry.mSongName = song;
    entry.mUuid = preset.mUuid;
    entry.mPreset = preset;
    return entry;
}

} // namespace

// ---- Listeners ------------------------------------------------------------------------------------

void PlaylistController::AddView(IView* view)
{
    if (view != nullptr && std::find(mViews.begin(), mViews.end(), view) == mViews.end())
        mViews.push_back(view);
}

void PlaylistController::RemoveView(IView* view)
{
    mViews.erase(std::remove(mViews.begin(), mViews.end(), view), mViews.end());
}

// ---- The playlists ---------------------------------------------------------------------------------

void PlaylistController::LoadPlaylists()
{
    mPlaylistRefs.clear();
    mPlaylists.clear();
    if (mStore == nullptr)
        return;
    mStore->QueryPlaylistRows(
        "SELECT p.name, p.idx FROM Playlists_V2 p WHERE instrument_key = ? ORDER BY p.idx",
        {mStore->GetInstrumentKey()},
        [this](int count, const char* const* values)
        {
            if (count < 2)
                return;
            mPlaylistRefs.push_back({Text(values, 0), Number(values, 1)});
            mPlaylists.push_back(mPlaylistRefs.back().mName);
        });
}

PlaylistRef PlaylistController::GetPlaylist(int index) const
{
    if (index >= 0 && static_cast<std::size_t>(index) < mPlaylistRefs.size())
        return mPlaylistRefs[static_cast<std::size_t>(index)];
    PRESET_LOG_LOCATED("playlists", LogLevel::Error,
                       "[PlaylistController] Error : GetPlaylist() called with argument ", index,
                       " when there is only ", mPlaylistRefs.size(), " playlists.");
    return {};
}

PlaylistRef PlaylistController::GetPlaylist(const std::string& name) const
{
    const auto found = std::find_if(mPlaylistRefs.begin(), mPlaylistRefs.end(),
                                    [&name](const PlaylistRef& playlist) { return playlist.mName == name; });
    if (found != mPlaylistRefs.end())
        return *found;
    PRESET_LOG_LOCATED("playlists", LogLevel::Error,
                       "[PlaylistController] Error : GetPlaylist() called with argument ", name,
                       " which does not exist.");
    return {};
}

// ---- Songs and presets from the mirror tables --------------------------------------------------------

bool PlaylistController::GetSongs(const std::string& name, std::vector<PlaylistSongEntry>& songs) const
{
    if (name.empty() || mStore == nullptr)
        return false;
    std::vector<PlaylistSongEntry> read;
    const int code = mStore->QueryPlaylistRows(
        "SELECT ps.idx, ps.name, ps.key_id FROM Playlist_Songs ps INNER JOIN Playlists_V2 p"
        " ON p.key_id = ps.playlist_key WHERE p.name = ? AND p.instrument_key = ? ORDER BY ps.idx ASC",
        {name, mStore->GetInstrumentKey()},
        [&read](int count, const char* const* values)
        {
            if (count < kSongColumns)
                return;
            PlaylistSongEntry song;
            song.mIdx = Number(values, 0);
            song.mName = Text(values, 1);
            song.mKey = Number(values, 2);
            read.push_back(std::move(song));
        });
    // The presets are read after the songs' rows, so that no read runs inside another's rows.
    for (PlaylistSongEntry& song : read)
    {
        GetSongPresets(song.mPresets, name, song.mKey);
        songs.push_back(std::move(song));
    }
    return code == 0;
}

void PlaylistController::GetSongPresets(std::vector<PlaylistPresetEntry>& presets, const std::string& name,
                                        std::int64_t songKey) const
{
    if (mStore == nullptr)
        return;
    RunPresetQuery(presets, kPresetQuery, {name, mStore->GetInstrumentKey(), songKey});
}

int PlaylistController::RunPresetQuery(std::vector<PlaylistPresetEntry>& presets, const std::string& sql,
                                       const std::vector<PlaylistQueryValue>& values) const
{
    return mStore->QueryPlaylistRows(sql, values,
                                     [&presets](int count, const char* const* values)
                                     {
                                         if (count < kPresetColumns)
                                             return;
                                         PlaylistPresetEntry preset;
                                         preset.mIdx = Number(values, 0);
                                         preset.mName = Text(values, 1);
                                         preset.mFilePath = Text(values, 2);
                                         preset.mType = Text(values, 3);
                                         preset.mSubtype = Text(values, 4);
                                         preset.mInstrumentKey = Number(values, 5);
                                         preset.mSongIdx = Number(values, 6);
                                         preset.mSongName = Text(values, 7);
                                         preset.mUuid = Text(values, 8);
                                         preset.mInstrumentKeyPart1 = Number(values, 9);
                                         preset.mInstrumentKeyPart2 = Number(values, 10);
                                         preset.mInstrumentVersion = Text(values, 11);
                                         preset.mInstrumentVersionPart1 = Text(values, 12);
                                         preset.mInstrumentVersionPart2 = Text(values, 13);
                                         // This product's browser takes every preset it filed as available.
                                         preset.mAvailable = true;
                                         presets.push_back(std::move(preset));
                                     });
}

void PlaylistController::BuildEntries(const std::string& name, std::vector<PlaylistSongEntry>& songs,
                                      std::vector<PlaylistEntry>& entries) const
{
    entries.clear();
    songs.clear();
    GetSongs(name, songs);
    // A file written elsewhere may number its songs and presets with gaps (0, 7, 2); the list, the
    // steps, the live panel's buttons and the moves all count a song and a preset by its place, so
    // both are numbered by place here.
    for (std::size_t place = 0; place < songs.size(); ++place)
    {
        PlaylistSongEntry& song = songs[place];
        song.mIdx = static_cast<std::int32_t>(place);
        for (std::size_t presetPlace = 0; presetPlace < song.mPresets.size(); ++presetPlace)
        {
            PlaylistPresetEntry& preset = song.mPresets[presetPlace];
            preset.mIdx = static_cast<std::int32_t>(presetPlace);
            preset.mSongIdx = song.mIdx;
        }
        entries.push_back(HeaderEntry(song));
        for (const PlaylistPresetEntry& preset : song.mPresets)
            entries.push_back(PresetEntry(preset, song.mName));
    }
}

std::vector<PlaylistEntry> PlaylistController::BuildEntries(const std::string& name) const
{
    std::vector<PlaylistSongEntry> songs;
    std::vector<PlaylistEntry> entries;
    BuildEntries(name, songs, entries);
    return entries;
}

void PlaylistController::BuildFixedSlotEntries(const std::string& name, std::vector<PlaylistSongEntry>& songs,
                                               std::vector<PlaylistEntry>& entries)
{
    entries.clear();
    songs.clear();
    const int maxSongs = GetMaxSongs().value_or(0);
    const int maxPresets = GetMaxPresetsPerSong().value_or(0);
    std::vector<PlaylistSongEntry> stored;
    GetSongs(name, stored);
    // Appends fillers to the last song (and the list) up to preset position `upTo`.
    const auto fill = [&](int from, int upTo)
    {
        PlaylistSongEntry& song = songs.back();
        for (int i = from; i < upTo; ++i)
        {
            PlaylistPresetEntry filler;
            filler.mName = kFillerName;
            filler.mPlaceholder = true;
            filler.mIdx = i;
            filler.mSongIdx = song.mIdx;
            filler.mSongName = song.mName;
            filler.mUuid = PlaylistFile::NewPresetUuid();
            song.mPresets.push_back(filler);
            entries.push_back(PresetEntry(filler, song.mName));
        }
    };
    // Makes the missing songs from `from` up to `upTo`, in the file too.
    const auto makeSongs = [&](int from, int upTo)
    {
        for (int index = from; index < upTo; ++index)
        {
            PlaylistSongEntry song;
            song.mIdx = index;
            song.mName = GetSongWord(false) + " " + std::to_string(index + 1);
            if (mStore != nullptr)
            {
                PlaylistFile file(name, InstrumentFolder(), *mStore, true, 0);
                file.AddSong(song.mName, -1);
                file.Save(true);
            }
            songs.push_back(song);
            entries.push_back(HeaderEntry(song));
            fill(0, maxPresets);
            entries[entries.size() - songs.back().mPresets.size() - 1].mSong = songs.back();
        }
    };
    int counter = 0;
    for (const PlaylistSongEntry& song : stored)
    {
        makeSongs(counter, std::min(song.mIdx, maxSongs));
        counter = std::max(counter, song.mIdx) + 1;
        PlaylistSongEntry shown = song;
        shown.mPresets.clear();
        songs.push_back(shown);
        const std::size_t headerAt = entries.size();
        entries.push_back(HeaderEntry(shown));
        int next = 0;
        for (const PlaylistPresetEntry& preset : song.mPresets)
        {
            fill(next, std::min(preset.mIdx, maxPresets));
            next = std::max(next, preset.mIdx + 1);
            if (preset.mIdx >= maxPresets)
                continue;
            songs.back().mPresets.push_back(preset);
            entries.push_back(PresetEntry(preset, song.mName));
        }
        fill(static_cast<int>(songs.back().mPresets.size()), maxPresets);
        entries[headerAt].mSong = songs.back();
    }
    makeSongs(counter, maxSongs);
}

void PlaylistController::ReadCurrentEntries()
{
    if (UsesFixedSlots())
        BuildFixedSlotEntries(mCurrentPlaylist, mSongs, mEntries);
    else
        BuildEntries(mCurrentPlaylist, mSongs, mEntries);
}

void PlaylistController::RebuildEntries()
{
    if (mBusy)
        return;
    ReadCurrentEntries();
    for (IView* view : std::vector<IView*>(mViews))
        view->PlaylistUpdated();
    // Emptied of its presets, the playlist gives the arrows back to the
    // browser's own stepping, as opening such a playlist does.
    if (!HasPresetEntries())
        SetActive(false);
    if (mPendingUuid.empty() || SelectEntryByUuid(mPendingUuid))
        return;
    // The loaded copy has left the playlist: its old place now holds another
    // entry, which must not be marked (nor stepped from) as the loaded one.
    mCurrentEntry = -1;
    mPendingUuid.clear();
    for (IView* view : std::vector<IView*>(mViews))
        view->CurrentEntryChanged(mCurrentEntry);
}

void PlaylistController::PlaylistChanged(const std::string& name)
{
    if (mStore != nullptr)
        mStore->SetPlaylistLastChange(name);
    if (name == mCurrentPlaylist)
        RebuildEntries();
}

// ---- The information line ------------------------------------------------------------------------------

std::string PlaylistController::GetCurrentPlaylistInfo() const
{
    if (mCurrentPlaylist.empty() || mStore == nullptr)
        return {};
    const PlaylistFile file(mCurrentPlaylist, InstrumentFolder(), *mStore, true, 0);
    std::string lastChange;
    mStore->QueryPlaylistRows("SELECT last_change FROM Playlists_V2 WHERE key_id = ?",
                              {mStore->GetPlaylistKey(mCurrentPlaylist, mStore->GetInstrumentKey())},
                              [&lastChange](int count, const char* const* values)
                              {
                                  if (count >= 1)
                                      lastChange = Text(values, 0);
                              });
    const std::size_t songs = file.GetData().mSongs.size();
    std::ostringstream info;
    info.imbue(std::locale::classic());
    info << songs << " " << GetSongWord(songs != 1) << " - Last updated on ";
    unsigned long long seconds = 0;
    const auto [end, error] =
        std::from_chars(lastChange.data(), lastChange.data() + lastChange.size(), seconds);
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (error != std::errc() || end != lastChange.data() + lastChange.size() ||
        localtime_r(&time, &local) == nullptr)
    {
        PRESET_LOG_LOCATED(
            "playlists", LogLevel::Error,
            "[PlaylistController] Error : GetCurrentPlaylistInfo() could not get the right time ",
            lastChange);
        return info.str();
    }
    info << std::put_time(&local, kInfoTimeFormat);
    return info.str();
}

} // namespace Quenmar::JuceQuenmarLib
