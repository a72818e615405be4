#pragma once

#include "UserPresets/PlaylistLegacyImporter.h"
#include "UserPresets/PlaylistRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// One row of a playlist's flat entry list: a song header, or a preset entry
/// of the song above it.
struct PlaylistEntry
{
    bool mIsSong = false;
    /// The song's name, or the entry's (the preset's) name.
    std::string mName;
    /// The preset file of a preset entry (full path); empty for a song.
    std::string mPath;
    /// The song a preset entry belongs to.
    std::string mSongName;
    /// The identifier of a preset entry's copy; empty for a song.
    std::string mUuid;
    /// A header's song with its presets; the empty song for a preset entry.
    PlaylistSongEntry mSong;
    /// A preset entry's record; the default record for a header.
    PlaylistPresetEntry mPreset;
};

/// What the playlist controller shows of itself: told on the message thread.
class IPlaylistView
{
public:
    virtual ~IPlaylistView() = default;
    virtual void OnPlaylistModeEnded(bool ended) = 0;
    /// -1: no entry highlighted.
    virtual void HighlightEntry(int entryIndex) = 0;
    virtual void HighlightPlaylist(int playlistIndex, int entryIndex) = 0;
};

/// The user's playlists as the preset browser and the plug-in state reach
/// them: the current playlist and entry, playlist mode, and stepping through
/// the entries. Message thread.
///
/// Every operation but the first six does nothing (or reports nothing) here,
/// so a controller that only restores a state need not give the rest.
class IPlaylistController
{
public:
    /// A listener of the model (the playlist and live panels), told on the
    /// message thread in the order the listeners were added.
    class IView
    {
    public:
        virtual ~IView() = default;
        /// The songs and the flat list were read again.
        virtual void PlaylistUpdated() = 0;
        virtual void CurrentEntryChanged(int index) = 0;
        /// Brings the entry at `index` into view.
        virtual void ShowEntry(int index) = 0;
        virtual void SelectedEntryChanged(int index) = 0;
    };

    virtual ~IPlaylistController() = default;

    virtual std::string GetCurrentPlaylistName() const = 0;
    /// The identifier of the copy loaded (or marked) last, kept across
    /// rebuilds of the list; empty when none.
    virtual std::string GetCurrentEntryId() const = 0;
    /// Whether the preset database knows a playlist of that name for the instrument.
    virtual bool HasPlaylistNamed(const std::string& name) const = 0;
    /// Makes the playlist current and loads it (nothing when it is current already).
    virtual void SetCurrentPlaylist(const std::string& name) = 0;
    /// Marks the current playlist's entry with that copy identifier current,
    /// without loading it; false when none has it.
    virtual bool SelectEntryById(const std::string& entryId) = 0;
    virtual void SelectEntry(int playlistIndex, int entryIndex, bool notify) = 0;

    // ---- Playlist mode and the lists --------------------------------------------------------
    /// Playlist mode: stepping walks the current playlist instead of the result list.
    virtual bool IsActive() const { return false; }
    /// Ending playlist mode tells the view (on the message thread).
    virtual void SetActive(bool active) { (void)active; }
    /// The instrument's playlists, by their order.
    virtual std::vector<std::string> GetPlaylistNames() const { return {}; }
    /// Reads the instrument's playlists from the database.
    virtual void LoadPlaylists() {}
    virtual const std::vector<PlaylistEntry>& GetEntries() const
    {
        static const std::vector<PlaylistEntry> none;
        return none;
    }
    virtual bool HasPresetEntries() const { return false; }
    virtual int GetCurrentEntryIndex() const { return -1; }
    virtual int GetHighlightedEntryIndex() const { return -1; }
    virtual int GetPendingEntryIndex() const { return -1; }
    virtual void SetPendingEntryIndex(int index) { (void)index; }

    // ---- Selecting and stepping -------------------------------------------------------------
    /// Makes the playlist of that name current (its entries read from its file).
    virtual void SelectPlaylist(const std::string& name, int index) { (void)name, (void)index; }
    /// Highlights the preset entry `position` preset entries away from the
    /// current one; false when the playlist holds no preset entries.
    virtual bool SelectRelativePreset(int position)
    {
        (void)position;
        return false;
    }
    /// Changes nothing when the current entry is a preset entry (the cursor
    /// stays), else moves the cursor to the first preset entry.
    virtual void EnsureCurrentEntry() {}
    /// Makes the preset `presetIndex` of song `songIdx` current, loading it unless
    /// `selectOnly`; false when the song or the preset does not exist.
    virtual bool SelectSongPreset(int songIdx, int presetIndex, bool selectOnly)
    {
        (void)songIdx, (void)presetIndex, (void)selectOnly;
        return false;
    }
    /// The song that MIDI and hardware preset selections count from (-1:
    /// none, which counts from the first); false, and unchanged, for an index
    /// outside the songs.
    virtual bool SetHardwareSong(int song)
    {
        (void)song;
        return false;
    }
    /// Loads the preset `counter` places after the hardware song's header,
    /// the headers of the songs on the way not counted (the count goes on
    /// into the following songs); false past the last entry.
    virtual bool SelectPresetBySongCounter(int counter)
    {
        (void)counter;
        return false;
    }
    /// The song index of the loaded entry; -1 without one.
    virtual int GetCurrentSongIndex() const { return -1; }
    /// The song holding the highlighted entry, or empty.
    virtual std::string GetCurrentSongName() const { return {}; }
    /// The loaded entry's song and preset ("No preset" on a header); empty without one.
    virtual std::pair<std::string, std::string> GetCurrentSongAndPreset() const { return {}; }
    /// The entry's text ("3 Name" with its number, "*" after the modified current preset).
    virtual std::string GetEntryDisplayName(int entryIndex, bool withIndex) const
    {
        (void)entryIndex, (void)withIndex;
        return {};
    }
    /// The highlighted entry's text; empty for a song header or none.
    virtual std::string GetHighlightedEntryDisplayName() const { return {}; }
    /// Moves to the next preset entry (headers skipped) and loads it; nothing at the end.
    virtual void LoadNextPreset() {}
    /// Steps back over song headers to the preset entry before and loads it.
    virtual void LoadPreviousPreset() {}
    /// The first preset entry of the next (previous) song that has any, wrapping.
    virtual void SelectAdjacentSong(bool next) { (void)next; }
    /// Highlights the entry (the one after it when it is a song header and
    /// `stepOverHeader`; -1 none); the current entry does not change.
    virtual void SelectEntry(int index, bool stepOverHeader) { (void)index, (void)stepOverHeader; }
    /// Makes an entry current (-1 clears it) and loads it when asked.
    virtual void SelectCurrentEntry(int index, bool load) { (void)index, (void)load; }
    /// Moves the highlight to the next (previous) preset entry, song headers
    /// skipped; nothing at the end (the start) of the list.
    virtual void SelectNextPreset() {}
    virtual void SelectPreviousPreset() {}
    /// Moves the highlight to the first preset entry of the next (previous)
    /// song that holds presets and differs from the highlighted one's; no
    /// wrap: nothing from the last song, and from the first the highlight is
    /// cleared.
    virtual void SelectNextSong() {}
    virtual void SelectPreviousSong() {}
    /// Loads the highlighted entry when it is a preset entry.
    virtual void LoadSelectedEntry() {}
    /// The highlighted preset's text for the controller keyboard ("3 *Pad":
    /// its number with `withNumber`, a mark when it is the loaded entry);
    /// empty on a song header or without a highlight.
    virtual std::string GetSelectedEntryDisplayName(bool withNumber) const
    {
        (void)withNumber;
        return {};
    }

    // ---- Upkeep -----------------------------------------------------------------------------
    /// Passes a refresh of the browser's display on to the browser (a
    /// connected controller keyboard shows it again); nothing here.
    virtual void ForwardToBrowser(std::uint64_t first, std::uint64_t second, std::uint64_t third)
    {
        (void)first, (void)second, (void)third;
    }
    /// Deletes the database rows of playlists whose folder is gone (any thread
    /// with its own connection: it touches no list of the controller).
    virtual void RemoveOrphanPlaylistRows() {}
    /// Writes one playlist file per legacy project, without its rows (the
    /// population's migration, on the thread that populates); nothing here.
    virtual void SaveLegacyPlaylists(const LegacyProjectPlaylists& playlists) { (void)playlists; }
    virtual void SetView(IPlaylistView* view) { (void)view; }
    /// Has the view show no highlighted entry (on the message thread).
    virtual void ClearViewHighlight() {}
    /// Has the view highlight the playlist of that index, -1 none (on the message thread).
    virtual void HighlightPlaylistInView(int playlistIndex) { (void)playlistIndex; }
    /// Whether the playlists menu shows the current playlist as open.
    virtual bool IsPlaylistOpened() const { return false; }
    /// The menu stops showing the open playlist (its forced highlight cleared
    /// first when asked); it is told later, on the message thread.
    virtual void LeaveOpenPlaylist(bool clearHighlight) { (void)clearHighlight; }
};

} // namespace Quenmar::JuceQuenmarLib
