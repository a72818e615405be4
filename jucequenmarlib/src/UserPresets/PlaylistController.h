#pragma once

#include "constants/FrameworkConstants.h"
#include "UserPresets/IPlaylistController.h"
#include "UserPresets/IPlaylistStore.h"
#include "UserPresets/IPlaylistsMenu.h"
#include "UserPresets/IPresetDragSource.h"
#include "UserPresets/PlaylistFile.h"
#include "UserPresets/PlaylistLegacyImporter.h"

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IPlaylistStore;
class IPresetManager;

/// The playlist controller of one plug-in instance: the instrument's
/// playlists, the current playlist's flat entry list (song headers, each
/// followed by its preset entries), the current, highlighted and pending
/// entries, and playlist mode. Message thread, except RemoveOrphanPlaylistRows,
/// which touches only database rows.
class PlaylistController : public IPlaylistController
{
public:
    /// `store` may be null: the creator refuses such a controller.
    PlaylistController(IPlaylistStore* store, IPresetManager* manager, bool notifyView);
    ~PlaylistController() override;
    PlaylistController(const PlaylistController&) = delete;
    PlaylistController& operator=(const PlaylistController&) = delete;

    IPlaylistStore* GetStore() const { return mStore; }

    std::string GetCurrentPlaylistName() const override { return mCurrentPlaylist; }
    std::string GetCurrentEntryId() const override;
    bool HasPlaylistNamed(const std::string& name) const override;
    void SetCurrentPlaylist(const std::string& name) override;
    /// To the store's browser, when there is a store.
    void ForwardToBrowser(std::uint64_t first, std::uint64_t second, std::uint64_t third) override;
    bool SelectEntryById(const std::string& entryId) override;
    void SelectEntry(int playlistIndex, int entryIndex, bool notify) override;

    bool IsActive() const override { return mActive; }
    void SetActive(bool active) override;
    std::vector<std::string> GetPlaylistNames() const override { return mPlaylists; }
    void LoadPlaylists() override;
    const std::vector<PlaylistEntry>& GetEntries() const override { return mEntries; }
    bool HasPresetEntries() const override;
    int GetCurrentEntryIndex() const override { return mCurrentEntry; }
    int GetHighlightedEntryIndex() const override { return mHighlightedEntry; }
    int GetPendingEntryIndex() const override { return mPendingEntry; }
    void SetPendingEntryIndex(int index) override { mPendingEntry = index; }

    void SelectPlaylist(const std::string& name, int index) override;
    bool SelectRelativePreset(int position) override;
    void EnsureCurrentEntry() override;
    std::string GetCurrentSongName() const override;
    std::string GetEntryDisplayName(int entryIndex, bool withIndex) const override;
    std::string GetHighlightedEntryDisplayName() const override;
    void LoadNextPreset() override;
    void LoadPreviousPreset() override;
    void SelectAdjacentSong(bool next) override;
    void SelectEntry(int index, bool stepOverHeader) override;
    void SelectCurrentEntry(int index, bool load) override;

    // ---- Editing (message thread) -------------------------------------------------------------
    // Each returns false with `error` set to the text to show when it refuses.
    static std::string GetPlaylistWord(bool plural) { return plural ? "Playlists" : "Playlist"; }
    static std::string GetSongWord(bool plural) { return plural ? "Songs" : "Song"; }
    static std::string GetArchiveExtension() { return std::string(::Quenmar::kPlaylistExtension); }
    /// Whether the name is taken: the database lists the playlist, or its
    /// folder is on disk (not registered yet), whose file a new playlist of
    /// that name would write over.
    bool PlaylistExists(const std::string& name) const;
    /// Reloads the list; the views highlight the open playlist again and the menu rebuilds.
    void RefreshPlaylists();
    /// With makeUnique a taken name becomes name " (n)", n = 1, 2, ...
    bool CheckNewPlaylistName(std::string& name, std::string& error, bool makeUnique) const;
    /// Whether the database lists a song of that name in the playlist.
    bool SongExists(const std::string& playlist, const std::string& song) const;
    /// The same for a song of that playlist.
    bool CheckNewSongName(const std::string& playlist, std::string& name, std::string& error,
                          bool makeUnique) const;
    /// Makes a playlist (file and row) holding copies of the presets' files
    /// in one song (none when the list is empty); it is not opened.
    bool CreatePlaylist(std::string& name, std::string& error, bool makeUnique,
                        const std::vector<DraggedPreset>& presets = {});
    bool RenamePlaylist(const std::string& oldName, const std::string& newName, std::string& error);
    /// Deletes the playlist's copies, rows and folder; closes it when it is open.
    bool DeletePlaylist(const std::string& name);
    /// A copy of the playlist under a new name with copies of its presets
    /// under new identifiers; the copy is opened. Refused, nothing made, when
    /// the source's file does not read.
    bool DuplicatePlaylist(const std::string& source, const std::string& newName, std::string& error);
    /// Copies the preset files into the playlist's last song (one made when it has none).
    void AddPresetFiles(const std::vector<std::string>& paths, const std::string& playlist);
    /// Dropped presets: with target -1 as AddPresetFiles; any other target
    /// adds nothing (only a fixed-slot layout places them, and this one has none).
    /// Returns how many copies were added (a preset that cannot be copied adds none).
    int AddPresets(const std::vector<std::string>& paths, const std::string& playlist, int target);
    /// Copies a preset into the named song (the last song, or a new one, when
    /// the playlist has no song of that name).
    void AddPresetToNamedSong(const std::string& path, const std::string& playlist, const std::string& song);
    /// The same for (path, place in the song) pairs; place -1 is the end.
    void AddPresetsToNamedSong(const std::vector<std::pair<std::string, int>>& items,
                               const std::string& playlist, const std::string& song);
    /// Moves the last `count` entries of the playlist (opened first) after
    /// the entry at `target`; nothing for target -2.
    void MoveLastEntries(const std::string& playlist, int count, int target);
    /// Reads the open playlist again when it is still listed.
    void RefreshCurrentPlaylist();
    std::vector<PlaylistPresetEntry> GetPresetsOfEntries(const std::set<int>& indexes) const;
    std::vector<PlaylistSongEntry> GetSongsOfEntries(const std::set<int>& indexes) const;
    bool AddSong(const std::string& playlist, std::string& name, std::string& error, bool makeUnique);
    bool RenameSong(const std::string& playlist, const std::string& oldName, const std::string& newName,
                    std::string& error);
    void RemoveSongs(const std::string& playlist, const std::vector<std::string>& names);
    /// The first "Song n" that the database does not list in the playlist.
    std::string GetUniqueSongName(const std::string& playlist) const;

    // ---- Reordering, renaming and removing entries (message thread) ---------------------------
    /// Moves the playlist at place `idx` to just after the one at `target`
    /// (the front for -1) and numbers every playlist by its new place, in its
    /// file and row. False (logged, nothing changed) for a place outside the list.
    bool MovePlaylist(int idx, int target);
    /// Moves the named songs to just after the song at `target` (the front for
    /// -1), keeping their order, and numbers the songs again.
    bool OrderSongs(const std::string& playlist, const std::vector<std::string>& moving, int target);
    /// Moves the preset entries with the listed identifiers to just after the
    /// entry at `target` of the flat list `entries` (which is reordered), then
    /// rebuilds the playlist's songs from that order, moving copies between songs.
    bool OrderPresets(const std::string& playlist, std::vector<PlaylistEntry>& entries,
                      const std::vector<std::string>& movingUuids, int target);
    bool RenamePreset(const std::string& playlist, const std::string& oldName, const std::string& uuid,
                      const std::string& newName, std::string& error);
    /// Removes the preset entries (by identifier) and their copies from the playlist.
    void RemovePresets(const std::string& playlist, const std::vector<PlaylistEntry>& presets);
    /// Removes the open playlist's preset entries at those places (song
    /// headers are skipped), and drops them from the clipboard.
    void DeleteEntries(const std::set<int>& indexes);
    /// Keeps copies of the open playlist's preset entries at those places.
    void CopyEntries(const std::set<int>& indexes);
    const std::vector<PlaylistEntry>& GetClipboard() const { return mClipboard; }
    /// Pastes new copies (new identifiers) of the clipboard's presets into the
    /// playlist `name` (the open one when empty) after the entry at `target`
    /// (at the end for -2). False when there is nothing to paste, no such
    /// place, or a copy cannot be made; the clipboard stays for another paste.
    bool PasteCopiedElements(int target, const std::string& name);
    /// The flat entry list of a playlist, read from the database mirror.
    std::vector<PlaylistEntry> BuildEntries(const std::string& name) const;

    // ---- The model read from the database mirror (message thread) ------------------------------
    /// Adds a listener unless it is there already; RemoveView drops every occurrence.
    void AddView(IView* view);
    void RemoveView(IView* view);
    static std::string GetPresetWord(bool plural) { return plural ? "Presets" : "Preset"; }
    const std::vector<PlaylistRef>& GetPlaylists() const { return mPlaylistRefs; }
    /// A copy of the playlist at that place, or (logged) the empty one.
    PlaylistRef GetPlaylist(int index) const;
    PlaylistRef GetPlaylist(const std::string& name) const;
    /// The playlist's songs in their order, each with its presets; false for
    /// an empty name or a failed read.
    bool GetSongs(const std::string& name, std::vector<PlaylistSongEntry>& songs) const;
    void GetSongPresets(std::vector<PlaylistPresetEntry>& presets, const std::string& name,
                        std::int64_t songKey) const;
    /// Songs and the flat list: one header per song followed by its presets.
    void BuildEntries(const std::string& name, std::vector<PlaylistSongEntry>& songs,
                      std::vector<PlaylistEntry>& entries) const;
    /// Reads the open playlist again, tells the listeners, and makes the
    /// pending copy current again, or no entry when the copy has left the
    /// playlist (nothing while a load runs).
    void RebuildEntries();

    // ---- The fixed-slot layout ----------------------------------------------------------------
    // A controller that plays a grid of songs and presets overrides these
    // three; this one has no grid, so its playlists are listed as they are.
    virtual bool UsesFixedSlots() const { return false; }
    virtual std::optional<int> GetMaxSongs() const { return std::nullopt; }
    virtual std::optional<int> GetMaxPresetsPerSong() const { return std::nullopt; }
    static constexpr const char* kFillerName = "Init";
    /// The flat list of a grid: every song and preset position exists, empty
    /// ones as placeholders ("Init"); songs missing from the file are added
    /// to it (and the file written).
    void BuildFixedSlotEntries(const std::string& name, std::vector<PlaylistSongEntry>& songs,
                               std::vector<PlaylistEntry>& entries);
    /// Stamps the playlist's last change and reads it again when it is open.
    void PlaylistChanged(const std::string& name);
    const std::vector<PlaylistSongEntry>& GetSongs() const { return mSongs; }
    /// "3 Songs - Last updated on 05/03/2024 - 09:07"; empty with no playlist open.
    std::string GetCurrentPlaylistInfo() const;
    const std::string& GetPendingUuid() const { return mPendingUuid; }
    /// The playlists menu sets itself (null when it goes).
    void SetMenu(IPlaylistsMenu* menu) { mMenu = menu; }
    IPlaylistsMenu* GetMenu() const { return mMenu; }
    /// Whether the menu was told that the current playlist is open; the
    /// browser's hardware browsing clears it so that opening it again tells the menu again.
    bool IsPlaylistOpened() const override { return mPlaylistOpened; }
    void SetPlaylistOpened(bool opened) { mPlaylistOpened = opened; }
    void LeaveOpenPlaylist(bool clearHighlight) override;

    // ---- Navigation (message thread) --------------------------------------------------------
    /// Makes the entry current (-1: none), loading its preset unless
    /// `selectOnly`; true when the position was taken. A refused load leaves
    /// the positions as they were; a call during another returns false.
    bool SelectEntryAndLoad(int index, bool selectOnly);
    /// Tells the listeners to show the entry (-1: the current one).
    void ShowEntry(int index);
    /// Marks the entry holding that copy current without loading it.
    bool SelectEntryByUuid(const std::string& uuid);
    bool SelectSongPreset(int songIdx, int presetIndex, bool selectOnly) override;
    int GetCurrentSongIndex() const override;
    /// The cursor to the next (previous) preset entry; no wrap.
    void SelectNextPreset() override;
    void SelectPreviousPreset() override;
    /// The cursor to the first preset of the next (previous) song that has presets.
    void SelectNextSong() override;
    void SelectPreviousSong() override;
    void LoadSelectedEntry() override;
    /// Loads the n-th preset counted from the hardware song's first preset,
    /// skipping the song headers in between.
    bool SelectPresetBySongCounter(int counter) override;
    /// The hardware song: -1 for none; refused outside the songs.
    bool SetHardwareSong(int song) override;
    int GetHardwareSong() const { return mHardwareSong; }
    /// The song of the nearest header at or before the entry, or the empty song.
    PlaylistSongEntry GetSongOfEntry(int index) const;
    std::pair<std::string, std::string> GetCurrentSongAndPreset() const override;
    /// "3 *Pad": the number and a mark for the loaded entry under the cursor;
    /// the small keyboard shows the mark before the number, the compact one
    /// none (its screen marks the loaded entry itself).
    std::string GetEntryDisplayName(const PlaylistPresetEntry& preset, bool withNumber) const;
    std::string GetSelectedEntryDisplayName(bool withNumber) const override;

    // ---- Archives -----------------------------------------------------------------------------
    /// Writes the playlist's folder as an archive under `rootName`.
    bool Export(const std::string& playlist, const std::string& archivePath, const std::string& rootName);
    /// What an import tells when it ends (on the message thread): whether it
    /// succeeded and the imported playlist's name.
    using ImportCompletion = std::function<void(bool success, const std::string& name)>;
    /// Starts importing an archive on a worker thread and returns at once;
    /// `completion` runs on the message thread when it ends, after the
    /// playlist list was reloaded. False (nothing started) while another
    /// import runs, or without a store or a message thread to report to. The
    /// message thread is never held.
    bool ImportPlaylistFile(const std::string& path, ImportCompletion completion);
    bool IsImporting() const { return mImporting.load(); }
    /// Waits for a running import's worker (the completion may still be posted).
    void WaitForImport();
    /// Writes one playlist file per legacy project (the database population's migration).
    void SaveLegacyPlaylists(const LegacyProjectPlaylists& playlists) override;

    void RemoveOrphanPlaylistRows() override;
    void SetView(IPlaylistView* view) override { mView = view; }
    void ClearViewHighlight() override;
    void HighlightPlaylistInView(int playlistIndex) override;

private:
    /// The songs and flat list of the current playlist, in the layout in use.
    void ReadCurrentEntries();
    /// Takes the clipboard's entries as the playlist they were copied from holds
    /// them now: moved, renamed or carried along by a renamed song since the copy.
    void FollowClipboard();
    /// Runs `show` on the view on the message thread (at once without one);
    /// dropped when the controller or the view is gone by then.
    void PostToView(std::function<void(IPlaylistView&)> show);
    bool IsPresetEntry(int index) const;
    /// The first preset entry after (before) `from`, or -1.
    int NextPresetEntry(int from) const;
    int PreviousPresetEntry(int from) const;
    void NotifyHighlight();
    std::string InstrumentFolder() const;
    /// Deletes the rows and the file a playlist without a name left behind.
    void CleanEmptyPlaylist();
    /// The file's last song, made first (uniquely named) when it has none.
    int LastSongOrNew(PlaylistFile& file, const std::string& playlist) const;
    /// Appends each file, its path with "\\" turned into "/", to the playlist's last song (a new
    /// one when it has none).
    /// The number of copies added.
    int AddPresetsToLastSong(PlaylistFile& file, const std::vector<std::string>& paths,
                             const std::string& playlist) const;
    bool AddPresetToNamedSong(PlaylistFile& file, const std::string& path, const std::string& playlist,
                              const std::string& song, int index);

    /// Announces the cursor to the listeners and shows it.
    void AnnounceSelection(int index);
    bool IsHeader(int index) const;
    bool IsValidEntry(int index) const;
    int HeaderOfSong(int songIdx) const;
    int RunPresetQuery(std::vector<PlaylistPresetEntry>& presets, const std::string& sql,
                       const std::vector<PlaylistQueryValue>& values) const;

    IPlaylistStore* mStore;
    IPresetManager* mManager;
    bool mNotifyView;
    IPlaylistView* mView = nullptr;
    bool mActive = false;
    std::vector<std::string> mPlaylists;
    /// The same playlists with their places.
    std::vector<PlaylistRef> mPlaylistRefs;
    std::vector<PlaylistSongEntry> mSongs;
    std::vector<IView*> mViews;
    /// The copy to make current again after the list is read again.
    std::string mPendingUuid;
    /// A load runs: no second one, and no rebuild under it.
    bool mBusy = false;
    int mHardwareSong = -1;
    IPlaylistsMenu* mMenu = nullptr;
    bool mPlaylistOpened = false;
    /// Tells the menu, later on the message thread, that the current playlist opened.
    void PostPlaylistOpened();
    std::string mCurrentPlaylist;
    int mCurrentPlaylistIndex = -1;
    std::vector<PlaylistEntry> mEntries;
    int mCurrentEntry = -1;
    int mHighlightedEntry = -1;
    int mPendingEntry = -1;
    /// Runs `work` on the message thread (at once without one) while the controller lives.
    void PostToMessageThread(std::function<void()> work);

    /// Rereads the open playlist after it was changed by name.
    void RefreshIfOpen(const std::string& playlist);
    /// Writes a changed playlist, marks it changed and rereads it when open,
    /// the loaded copy kept current. A failed write sets error (when given)
    /// and gives false.
    bool SaveChanged(PlaylistFile& file, const std::string& playlist, std::string* error = nullptr);

    std::vector<PlaylistEntry> mClipboard;
    std::string mClipboardSource;
    std::thread mImportWorker;
    std::atomic<bool> mImporting{false};
    /// Work posted to the message thread runs only while this lives.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Quenmar::JuceQuenmarLib
