#include "UserPresets/PlaylistController.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetNameValidity.h"
#include "UserPresets/IPlaylistStore.h"
#include "UserPresets/PlaylistImport.h"

#include <boost/filesystem/operations.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

bool IsValidName(const std::string& kind, const std::string& name, std::string& error)
{
    const NameValidity code = ValidateName(name);
    if (code == eNameValid)
        return true;
    error = GetNameValidityMessage(kind, code);
    return false;
}

/// The name check shared by playlists and songs: a valid name that is taken
/// is refused, or with makeUnique becomes name " (n)" for the first free n.
bool CheckNewName(const std::string& kind, std::string& name, std::string& error, bool makeUnique,
                  const std::function<bool(const std::string&)>& exists)
{
    if (!IsValidName(kind, name, error))
        return false;
    if (!exists(name))
        return true;
    if (!makeUnique)
    {
        error = GetNameValidityMessage(kind, eNameExists);
        return false;
    }
    for (int n = 1;; ++n)
    {
        const std::string candidate = name + " (" + std::to_string(n) + ")";
        if (!exists(candidate))
        {
            name = candidate;
            return true;
        }
    }
}

std::string WithForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace

void PlaylistController::PostToMessageThread(std::function<void()> work)
{
    IPresetManager::IMessageThread* thread = mManager != nullptr ? mManager->GetMessageThread() : nullptr;
    if (thread == nullptr)
    {
        work();
        return;
    }
    thread->Post(
        [alive = std::weak_ptr<bool>(mAlive), work = std::move(work)]
        {
            if (!alive.expired())
                work();
        });
}

void PlaylistController::RefreshPlaylists()
{
    LoadPlaylists();
    const auto found = std::find(mPlaylists.begin(), mPlaylists.end(), mCurrentPlaylist);
    mCurrentPlaylistIndex = found == mPlaylists.end() ? -1 : static_cast<int>(found - mPlaylists.begin());
    HighlightPlaylistInView(mCurrentPlaylistIndex);
    PostToMessageThread(
        [this]
        {
            if (mMenu != nullptr)
                mMenu->UpdatePlaylists(true);
        });
    // A controller keyboard browses the playlists too.
    if (mStore != nullptr)
        mStore->RebuildPlaylistsCategory();
}

bool PlaylistController::PlaylistExists(const std::string& name) const
{
    if (mStore == nullptr)
        return false;
    if (mStore->GetPlaylistKey(name, mStore->GetInstrumentKey()) != 0)
        return true;
    if (!PlaylistFile::IsUsableName(name))
        return false;
    const boost::filesystem::path folder =
        boost::filesystem::path(PlaylistFile::PathFor(mStore->GetPresetsFolder(), InstrumentFolder(), name))
            .parent_path();
    boost::system::error_code error;
    return boost::filesystem::exists(boost::filesystem::symlink_status(folder, error));
}

bool PlaylistController::CheckNewPlaylistName(std::string& name, std::string& error, bool makeUnique) const
{
    return CheckNewName(GetPlaylistWord(false), name, error, makeUnique,
                        [this](const std::string& candidate) { return PlaylistExists(candidate); });
}

bool PlaylistController::SongExists(const std::string& playlist, const std::string& song) const
{
    return mStore != nullptr && mStore->SongExists(playlist, mStore->GetInstrumentKey(), song);
}

bool PlaylistController::CheckNewSongName(const std::string& playlist, std::string& name, std::string& error,
                                          bool makeUnique) const
{
    if (mStore == nullptr)
        return false;
    return CheckNewName(GetSongWord(false), name, error, makeUnique,
                        [this, &playlist](const std::string& candidate)
                        { return SongExists(playlist, candidate); });
}

std::string PlaylistController::GetUniqueSongName(const std::string& playlist) const
{
    for (int n = 1;; ++n)
    {
        const std::string candidate = GetSongWord(false) + " " + std::to_string(n);
        if (!SongExists(playlist, candidate))
            return candidate;
    }
}

bool PlaylistController::CreatePlaylist(std::string& name, std::string& error, bool makeUnique,
                                        const std::vector<DraggedPreset>& presets)
{
    if (mStore == nullptr || !CheckNewPlaylistName(name, error, makeUnique))
        return false;
    if (mManager != nullptr)
        mManager->AddUsageEventWithContent("Playlist", "Add", nlohmann::json(name), 1);
    PlaylistFile file(name, InstrumentFolder(), *mStore, false, static_cast<int>(mPlaylists.size()));
    // Only the files are copied: a preset without one (an unsaved current preset) adds nothing.
    std::vector<std::string> paths;
    for (const DraggedPreset& preset : presets)
        paths.push_back(preset.mPath);
    AddPresetsToLastSong(file, paths, name);
    if (!file.Save(true))
    {
        error = "This playlist could not be written.";
        return false;
    }
    RefreshPlaylists();
    return true;
}

bool PlaylistController::RenamePlaylist(const std::string& oldName, const std::string& newName,
                                        std::string& error)
{
    if (mStore == nullptr)
        return false;
    if (newName != oldName)
    {
        if (!PlaylistExists(oldName))
        {
            error = "This playlist does not exist";
            return false;
        }
        if (PlaylistExists(newName))
        {
            error = "This playlist already exists";
            return false;
        }
        if (!IsValidName(GetPlaylistWord(false), newName, error))
            return false;
    }
    PlaylistFile file(oldName, InstrumentFolder(), *mStore, true, 0);
    if (!file.Rename(newName, error))
        return false;
    mStore->SetPlaylistLastChange(newName);
    if (mClipboardSource == oldName)
        mClipboardSource = newName;
    const bool wasOpen = oldName == mCurrentPlaylist;
    RefreshPlaylists();
    if (wasOpen)
    {
        // The renamed playlist holds the same copies: the loaded one stays current.
        const std::string loaded = mPendingUuid;
        mCurrentPlaylist.clear();
        SetCurrentPlaylist(newName);
        if (!loaded.empty())
            SelectEntryByUuid(loaded);
    }
    return true;
}

bool PlaylistController::DuplicatePlaylist(const std::string& source, const std::string& newName,
                                           std::string& error)
{
    if (mStore == nullptr)
        return false;
    if (newName == source)
        error = "You must select a different name";
    else if (!PlaylistExists(source))
        error = "This playlist you try to duplicate does not exist";
    else if (PlaylistExists(newName))
        error = "This playlist already exists";
    else if (IsValidName(GetPlaylistWord(false), newName, error))
        error.clear();
    if (!error.empty())
        return false;
    const PlaylistFile original(source, InstrumentFolder(), *mStore, true, 0);
    if (original.IsDamaged())
    {
        // Its file did not read: a copy of it would hold none of its presets.
        error = "This playlist could not be read.";
        return false;
    }
    PlaylistFile copy(newName, InstrumentFolder(), *mStore, false, static_cast<int>(mPlaylists.size()));
    const std::string root = mStore->GetPresetsFolder();
    for (const JsonData::PlaylistSong& song : original.SongsInListOrder())
    {
        const int index = copy.AddSong(song.mName, -1);
        // A copy that cannot be read or written is left out (logged); the others follow.
        for (const JsonData::PlaylistPreset& preset : PlaylistFile::PresetsInListOrder(song))
            copy.AddPresetToSong(PlaylistFile::FullPath(root, preset.mPath), index, -1);
    }
    if (!copy.Save(true))
    {
        error = "This playlist could not be written.";
        return false;
    }
    RefreshPlaylists();
    SetCurrentPlaylist(newName);
    return true;
}

int PlaylistController::LastSongOrNew(PlaylistFile& file, const std::string& playlist) const
{
    if (file.GetData().mSongs.empty())
        file.AddSong(GetUniqueSongName(playlist), -1);
    // The last song the list shows, whatever the file's order.
    return file.FindSong(file.SongsInListOrder().back().mName);
}

int PlaylistController::AddPresetsToLastSong(PlaylistFile& file, const std::vector<std::string>& paths,
                                             const std::string& playlist) const
{
    int added = 0;
    for (const std::string& path : paths)
        added += file.AddPresetToSong(WithForwardSlashes(path), LastSongOrNew(file, playlist), -1) ? 1 : 0;
    return added;
}

void PlaylistController::AddPresetFiles(const std::vector<std::string>& paths, const std::string& playlist)
{
    if (mStore == nullptr)
        return;
    PlaylistFile file(playlist, InstrumentFolder(), *mStore, true, 0);
    AddPresetsToLastSong(file, paths, playlist);
    file.Save(true);
    PlaylistChanged(playlist);
}

int PlaylistController::AddPresets(const std::vector<std::string>& paths, const std::string& playlist,
                                   int target)
{
    if (mStore == nullptr)
        return 0;
    PlaylistFile file(playlist, InstrumentFolder(), *mStore, true, 0);
    // Presets dropped at a place are added at the end and then moved there (MoveLastEntries).
    const int added = target == -1 ? AddPresetsToLastSong(file, paths, playlist) : 0;
    file.Save(true);
    RefreshCurrentPlaylist();
    return added;
}

bool PlaylistController::AddPresetToNamedSong(PlaylistFile& file, const std::string& path,
                                              const std::string& playlist, const std::string& song, int index)
{
    const int found = file.FindSong(song);
    if (found >= 0)
        return file.AddPresetToSong(WithForwardSlashes(path), found, index);
    return file.AddPresetToSong(WithForwardSlashes(path), LastSongOrNew(file, playlist), -1);
}

void PlaylistController::AddPresetToNamedSong(const std::string& path, const std::string& playlist,
                                              const std::string& song)
{
    AddPresetsToNamedSong({{path, -1}}, playlist, song);
}

void PlaylistController::AddPresetsToNamedSong(const std::vector<std::pair<std::string, int>>& items,
                                               const std::string& playlist, const std::string& song)
{
    if (mStore == nullptr)
        return;
    PlaylistFile file(playlist, InstrumentFolder(), *mStore, true, 0);
    for (const auto& [path, index] : items)
        AddPresetToNamedSong(file, path, playlist, song, index);
    file.Save(true);
    PlaylistChanged(playlist);
}

void PlaylistController::RefreshCurrentPlaylist()
{
    if (!mCurrentPlaylist.empty() && HasPlaylistNamed(mCurrentPlaylist))
        PlaylistChanged(mCurrentPlaylist);
}

std::vector<PlaylistPresetEntry> PlaylistController::GetPresetsOfEntries(const std::set<int>& indexes) const
{
    std::vector<PlaylistPresetEntry> presets;
    for (const int index : indexes)
        if (index >= 0 && static_cast<std::size_t>(index) < mEntries.size())
            presets.push_back(mEntries[static_cast<std::size_t>(index)].mPreset);
    return presets;
}

std::vector<PlaylistSongEntry> PlaylistController::GetSongsOfEntries(const std::set<int>& indexes) const
{
    std::vector<PlaylistSongEntry> songs;
    for (const int index : indexes)
        if (index >= 0 && static_cast<std::size_t>(index) < mEntries.size())
            songs.push_back(mEntries[static_cast<std::size_t>(index)].mSong);
    return songs;
}

void PlaylistController::MoveLastEntries(const std::string& playlist, int count, int target)
{
    if (target == -2 || count <= 0)
        return;
    SetCurrentPlaylist(playlist);
    const int size = static_cast<int>(mEntries.size());
    std::set<int> last;
    for (int i = std::max(size - count, 0); i < size; ++i)
        last.insert(i);
    std::vector<std::string> uuids;
    for (const PlaylistPresetEntry& preset : GetPresetsOfEntries(last))
        if (!preset.mUuid.empty())
            uuids.push_back(preset.mUuid);
    // The list is rebuilt while the order is written: the move works on a copy.
    std::vector<PlaylistEntry> entries = mEntries;
    OrderPresets(mCurrentPlaylist, entries, uuids, target);
    RefreshCurrentPlaylist();
}

void PlaylistController::CleanEmptyPlaylist()
{
    // A row without a name has no folder of its own: only its rows and a nameless file can be left.
    const std::int64_t key = mStore->GetPlaylistKey(std::string(), mStore->GetInstrumentKey());
    if (key != 0)
        mStore->DeletePlaylist(key);
    const boost::filesystem::path file =
        boost::filesystem::path(mStore->GetPresetsFolder()) / InstrumentFolder() / "Playlists" / ".json";
    boost::system::error_code error;
    if (boost::filesystem::exists(file, error))
        boost::filesystem::remove(file, error);
}

bool PlaylistController::DeletePlaylist(const std::string& name)
{
    if (mStore == nullptr)
        return false;
    const PlaylistRef found = GetPlaylist(name);
    const auto listed = std::find(mPlaylists.begin(), mPlaylists.end(), name);
    if (found.mIdx < 0 || listed == mPlaylists.end())
    {
        PRESET_LOG_LOCATED("playlists", LogLevel::Warning, "Error: The playlist ", name, " does not exist");
        return false;
    }
    const int removed = static_cast<int>(listed - mPlaylists.begin());
    if (found.mName.empty())
    {
        PRESET_LOG_LOCATED("playlists", LogLevel::Warning,
                           "Cleaning an empty playlist. That should not be possible.");
        CleanEmptyPlaylist();
    }
    else
        PlaylistFile(name, InstrumentFolder(), *mStore, true, removed).DeleteAll();
    // The open playlist closes: the listeners see the empty list.
    if (name == mCurrentPlaylist)
    {
        SelectPlaylist(std::string(), -1);
        mPlaylistOpened = false;
    }
    LoadPlaylists();
    // The later playlists move up one place, in their files and rows.
    for (std::size_t i = static_cast<std::size_t>(removed); i < mPlaylists.size(); ++i)
    {
        PlaylistFile file(mPlaylists[i], InstrumentFolder(), *mStore, true, static_cast<int>(i));
        file.SetIdx(static_cast<int>(i));
        file.Save(false);
    }
    RefreshPlaylists();
    return true;
}

bool PlaylistController::AddSong(const std::string& playlist, std::string& name, std::string& error,
                                 bool makeUnique)
{
    if (!CheckNewSongName(playlist, name, error, makeUnique))
        return false;
    PlaylistFile file(playlist, InstrumentFolder(), *mStore, true, 0);
    file.AddSong(name, -1);
    return SaveChanged(file, playlist, &error);
}

bool PlaylistController::RenameSong(const std::string& playlist, const std::string& oldName,
                                    const std::string& newName, std::string& error)
{
    if (oldName == newName)
        return true;
    if (mStore == nullptr)
        return false;
    if (!SongExists(playlist, oldName))
    {
        error = "This song does not exist";
        return false;
    }
    if (SongExists(playlist, newName))
    {
        error = "This song already exists";
        return false;
    }
    if (!IsValidName(GetSongWord(false), newName, error))
        return false;
    PlaylistFile file(playlist, InstrumentFolder(), *mStore, true, 0);
    if (!file.RenameSong(oldName, newName, error))
        return false;
    return SaveChanged(file, playlist, &error);
}

void PlaylistController::RemoveSongs(const std::string& playlist, const std::vector<std::string>& names)
{
    if (mStore == nullptr)
        return;
    PlaylistFile file(playlist, InstrumentFolder(), *mStore, true, 0);
    for (const std::string& name : names)
        file.RemoveSong(name);
    file.Save(true);
    mStore->SetPlaylistLastChange(playlist);
    RefreshIfOpen(playlist);
}

// ---- Archives ------------------------------------------------------------------------------------

bool PlaylistController::Export(const std::string& playlist, const std::string& archivePath,
                                const std::string& rootName)
{
    if (mStore == nullptr)
        return false;
    const PlaylistFile file(playlist, InstrumentFolder(), *mStore, false, 0);
    return file.IsValid() && PlaylistImport::Export(file.GetFolder(), archivePath, rootName);
}

bool PlaylistController::ImportPlaylistFile(const std::string& path, ImportCompletion completion)
{
    // The worker reports through the message thread: without one there is no safe way back.
    if (mStore == nullptr || mManager == nullptr || mManager->GetMessageThread() == nullptr ||
        mImporting.exchange(true))
        return false;
    WaitForImport();
    IPlaylistStore* store = mStore;
    mImportWorker = std::thread(
        [this, store, path, completion = std::move(completion)]() mutable
        {
            std::string name;
            bool imported = false;
            try
            {
                // Opening this thread's database connection can fail too: no
                // exception may leave the thread, or the host ends.
                store->OpenThreadConnection();
                imported = PlaylistImport::Import(path, *store, name);
            }
            catch (const std::exception& failure)
            {
                PRESET_LOG_LOCATED("playlists", LogLevel::Error, "[PlaylistController::Import] ",
                                   failure.what());
            }
            store->CloseThreadConnection();
            mImporting.store(false);
            // The list and the caller are told on the message thread, never from here.
            PostToMessageThread(
                [this, imported, name, completion = std::move(completion)]
                {
                    if (imported)
                        RefreshPlaylists();
                    if (completion)
                        completion(imported, name);
                });
        });
    return true;
}

void PlaylistController::WaitForImport()
{
    if (mImportWorker.joinable() && mImportWorker.get_id() != std::this_thread::get_id())
        mImportWorker.join();
}

void PlaylistController::SaveLegacyPlaylists(const LegacyProjectPlaylists& playlists)
{
    if (mStore != nullptr)
        PlaylistImport::SaveLegacyPlaylists(playlists, *mStore);
}

} // namespace Quenmar::JuceQuenmarLib
