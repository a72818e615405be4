#pragma once

#include "UserPresets/IPlaylistStore.h"

namespace Quenmar::JuceQuenmarLib
{

class PresetBrowserController;

/// The browser controller's database and loading as the playlists reach them.
class PresetBrowserPlaylistStore : public IPlaylistStore
{
public:
    explicit PresetBrowserPlaylistStore(PresetBrowserController& controller) : mController(controller) {}

    PresetBrowserController& GetController() const { return mController; }

    std::string GetPresetsFolder() const override;
    std::int64_t GetInstrumentKey() const override;
    std::string GetInstrumentFolder(std::int64_t instrumentKey) const override;
    std::int64_t GetInstrumentKeyOfFolder(const std::string& folder) const override;
    std::string GetRelativePresetPath(const std::string& path) const override;
    std::vector<std::string> GetPlaylistNames(std::int64_t instrumentKey) override;
    std::vector<PlaylistRow> GetPlaylistRows() override;
    int QueryPlaylistRows(const std::string& sql, const std::vector<PlaylistQueryValue>& values,
                          const PlaylistRowCallback& row) override;
    void InsertPlaylist(const std::string& name, std::int64_t instrumentKey, int idx) override;
    void SetPlaylistLastChange(const std::string& name) override;
    std::int64_t GetPlaylistKey(const std::string& name, std::int64_t instrumentKey) override;
    void DeletePlaylist(std::int64_t key) override;
    void InsertPlaylistSong(std::int64_t playlistKey, const std::string& song, int idx) override;
    void SetPlaylistSongIdx(std::int64_t playlistKey, const std::string& song, int idx) override;
    std::int64_t GetPlaylistSongKey(std::int64_t playlistKey, const std::string& song) override;
    bool SongExists(const std::string& playlist, std::int64_t instrumentKey,
                    const std::string& song) override;
    std::int64_t GetPresetKeyFromPath(const std::string& path) override;
    void AddPresetToDatabase(const PresetDataId& id, const std::string& path) override;
    void DeletePresetRows(std::int64_t key) override;
    void DeletePreset(std::int64_t key, const std::string& path) override;
    bool ReplacePlaylistPresetRows(std::int64_t playlistKey,
                                   const std::vector<PlaylistPresetRow>& rows) override;
    void RenamePlaylistRow(std::int64_t key, const std::string& name) override;
    void SetPlaylistIdx(std::int64_t key, int idx) override;
    void RenamePlaylistSong(std::int64_t playlistKey, const std::string& oldName,
                            const std::string& newName) override;
    void DeletePlaylistSong(std::int64_t playlistKey, const std::string& name) override;
    void UpdatePresetNameAndPath(const std::string& oldPath, const std::string& newName,
                                 const std::string& newPath) override;
    void UpdatePresetFilePath(const std::string& oldPath, const std::string& newPath) override;
    void ScanInstrumentPresets() override;
    void RefreshBrowserDisplay(std::uint64_t first, std::uint64_t second, std::uint64_t third) override;
    void RebuildPlaylistsCategory() override;
    void OpenThreadConnection() override;
    void CloseThreadConnection() override;
    bool LoadPlaylistPreset(const std::string& path, int playlistMarker) override;

private:
    PresetBrowserController& mController;
};

} // namespace Quenmar::JuceQuenmarLib
