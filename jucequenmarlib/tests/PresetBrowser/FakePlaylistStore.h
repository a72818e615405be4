#pragma once

// A playlist store with no playlists, for the browser's parts that only hand
// a store on: every read finds nothing and every write is dropped.
#include "UserPresets/IPlaylistStore.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace PresetDatabaseTest
{

class FakePlaylistStore : public Quenmar::JuceQuenmarLib::IPlaylistStore
{
public:
    using PresetDataId = Quenmar::JuceQuenmarLib::PresetDataId;
    using PlaylistRow = Quenmar::JuceQuenmarLib::PlaylistRow;
    using PlaylistPresetRow = Quenmar::JuceQuenmarLib::PlaylistPresetRow;
    using PlaylistQueryValue = Quenmar::JuceQuenmarLib::PlaylistQueryValue;
    using PlaylistRowCallback = Quenmar::JuceQuenmarLib::PlaylistRowCallback;

    std::string GetPresetsFolder() const override { return {}; }
    std::int64_t GetInstrumentKey() const override { return 0; }
    std::string GetInstrumentFolder(std::int64_t) const override { return {}; }
    std::int64_t GetInstrumentKeyOfFolder(const std::string&) const override { return 0; }
    std::string GetRelativePresetPath(const std::string& path) const override { return path; }
    std::vector<std::string> GetPlaylistNames(std::int64_t) override { return {}; }
    int QueryPlaylistRows(const std::string&, const std::vector<PlaylistQueryValue>&,
                          const PlaylistRowCallback&) override
    {
        return 0;
    }
    std::vector<PlaylistRow> GetPlaylistRows() override { return {}; }
    void InsertPlaylist(const std::string&, std::int64_t, int) override {}
    void SetPlaylistLastChange(const std::string&) override {}
    std::int64_t GetPlaylistKey(const std::string&, std::int64_t) override { return 0; }
    void DeletePlaylist(std::int64_t) override {}
    void InsertPlaylistSong(std::int64_t, const std::string&, int) override {}
    void SetPlaylistSongIdx(std::int64_t, const std::string&, int) override {}
    std::int64_t GetPlaylistSongKey(std::int64_t, const std::string&) override { return 0; }
    bool SongExists(const std::string&, std::int64_t, const std::string&) override { return false; }
    std::int64_t GetPresetKeyFromPath(const std::string&) override { return 0; }
    void AddPresetToDatabase(const PresetDataId&, const std::string&) override {}
    void DeletePresetRows(std::int64_t) override {}
    void DeletePreset(std::int64_t, const std::string&) override {}
    bool ReplacePlaylistPresetRows(std::int64_t, const std::vector<PlaylistPresetRow>&) override
    {
        return false;
    }
    void RenamePlaylistRow(std::int64_t, const std::string&) override {}
    void SetPlaylistIdx(std::int64_t, int) override {}
    void RenamePlaylistSong(std::int64_t, const std::string&, const std::string&) override {}
    void DeletePlaylistSong(std::int64_t, const std::string&) override {}
    void UpdatePresetNameAndPath(const std::string&, const std::string&, const std::string&) override {}
    void UpdatePresetFilePath(const std::string&, const std::string&) override {}
    void ScanInstrumentPresets() override { throw std::runtime_error("no presets folder"); }
    void OpenThreadConnection() override {}
    void CloseThreadConnection() override {}
    bool LoadPlaylistPreset(const std::string&, int) override { return false; }
};

} // namespace PresetDatabaseTest
