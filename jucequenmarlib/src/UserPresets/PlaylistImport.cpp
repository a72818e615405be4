#include "UserPresets/PlaylistImport.h"

#include "Preset/PresetLog.h"
#include "Preset/PresetNameValidity.h"
#include "UserPresets/IPlaylistStore.h"
#include "UserPresets/PlaylistFile.h"

#include "stlutils/utils.h"

#include <boost/filesystem/operations.hpp>
#include <nlohmann/json.hpp>

#include <map>
#include <utility>

namespace Quenmar::JuceQuenmarLib
{

namespace fs = boost::filesystem;

/// A located line of the import in its category.
#define IMPORT_LOG(level, ...)                                                                               \
    PresetLog::Channel::LogLocated("playlists", (level), __FILE__, __LINE__, kImportFunction, __VA_ARGS__)

namespace
{

const char* const kPlaylistsFolder = "Playlists";
const char* const kScratchPrefix = "playlist-import-";
/// The import's lines name the import, whichever of its helpers writes them.
const char* const kImportFunction = "ImportInNewThread";

/// Removes a folder this import made, whatever it holds.
void Discard(const fs::path& folder)
{
    boost::system::error_code error;
    fs::remove_all(folder, error);
}

/// The first component of an entry name ("\" counts as a separator).
std::string TopFolder(const std::string& entry)
{
    const std::size_t separator = entry.find_first_of("/\\");
    return separator == std::string::npos ? std::string() : entry.substr(0, separator);
}

/// (song, old uuid) -> new uuid for every copy folder of a playlist folder, in name order.
std::map<std::pair<std::string, std::string>, std::string> PlanNewUuids(const fs::path& folder)
{
    std::map<std::pair<std::string, std::string>, std::string> plan;
    for (const auto& song : fs::directory_iterator(folder))
    {
        if (fs::is_symlink(song.symlink_status()) || !fs::is_directory(song.status()))
            continue;
        for (const auto& copy : fs::directory_iterator(song.path()))
            if (!fs::is_symlink(copy.symlink_status()) && fs::is_directory(copy.status()))
                plan[{song.path().filename().string(), copy.path().filename().string()}] =
                    PlaylistFile::NewPresetUuid();
    }
    return plan;
}

bool RenameChecked(const fs::path& from, const fs::path& to)
{
    boost::system::error_code error;
    fs::rename(from, to, error);
    if (error)
    {
        IMPORT_LOG(LogLevel::Error,
                   "[PlaylistController::Import] Failed to rename  : ", from.generic_string(), " to ",
                   to.generic_string(), " : ", error.message());
        return false;
    }
    if (!fs::exists(to))
    {
        IMPORT_LOG(LogLevel::Error,
                   "[PlaylistController::Import] Failed to rename  : ", from.generic_string(), " to ",
                   to.generic_string());
        return false;
    }
    return true;
}

/// Reads the playlist document and checks that it belongs to `instrument`.
bool CheckInstrument(const fs::path& file, const std::string& instrument)
{
    nlohmann::json document;
    try
    {
        document = JsonFileDetail::ParseFile(file.string());
    }
    catch (const std::exception& failure)
    {
        IMPORT_LOG(LogLevel::Error, "[PlaylistController::Import] Failed to load : ", file.generic_string(),
                   " : ", failure.what());
        return false;
    }
    if (!document.is_object() || !document.contains("instrument"))
    {
        IMPORT_LOG(LogLevel::Error, "[PlaylistController::Import] Invalid Json file : ",
                   PresetLog::QuotePath(file.generic_string()));
        return false;
    }
    const nlohmann::json& value = document["instrument"];
    if (!value.is_string() || value.get<std::string>() != instrument)
    {
        IMPORT_LOG(LogLevel::Error, "[PlaylistController::Import] Wrong instrument : ",
                   value.is_string() ? value.get<std::string>() : value.dump(), " | ", instrument);
        return false;
    }
    return true;
}

/// Enters the imported copies into the database; false (logged) when the scan fails.
bool ProcessPresetsFromImport(IPlaylistStore& store)
{
    try
    {
        store.ScanInstrumentPresets();
        return true;
    }
    catch (const std::exception& failure)
    {
        IMPORT_LOG(LogLevel::Error,
                   "[PlaylistController::Import] Failed to processPresetsFiles : ", failure.what());
        return false;
    }
}

} // namespace

std::string PlaylistImport::OwnInstrumentFolder(const IPlaylistStore& store)
{
    return store.GetInstrumentFolder(store.GetInstrumentKey());
}

bool PlaylistImport::Export(const std::string& playlistFolder, const std::string& archivePath,
                            const std::string& rootName)
{
    std::string error;
    if (!PlaylistFile::IsUsableName(rootName) ||
        !PlaylistArchive::PackFolder(playlistFolder, rootName, archivePath, error))
    {
        PRESET_LOG_LOCATED("playlists", LogLevel::Error,
                           "[PlaylistFile::Export] Couldn't zip : ", archivePath, " : ",
                           error.empty() ? std::string("refused root name ") + rootName : error);
        return false;
    }
    if (!fs::exists(archivePath))
    {
        PRESET_LOG_LOCATED("playlists", LogLevel::Error,
                           "[PlaylistFile::Export] Couldn't zip : ", archivePath);
        return false;
    }
    return true;
}

bool PlaylistImport::Import(const std::string& archivePath, IPlaylistStore& store, std::string& importedName,
                            const ArchiveLimits& limits)
{
    const std::string instrument = OwnInstrumentFolder(store);
    const fs::path database = store.GetPresetsFolder();
    if (instrument.empty() || database.empty())
        return false;
    const fs::path playlists = database / instrument / kPlaylistsFolder;
    boost::system::error_code status;
    fs::create_directories(playlists, status);

    // Each import unpacks into a folder of its own: nothing else lives there, so removing it is safe.
    const fs::path scratch = PlaylistArchive::MakeUniqueFolder(database / kScratchFolder, kScratchPrefix);
    if (scratch.empty())
    {
        IMPORT_LOG(LogLevel::Error, "[PlaylistController::Import] Couldn't unzip : ", archivePath,
                   " : no unpacking folder could be made");
        return false;
    }
    std::vector<std::string> entries;
    std::string error;
    if (!PlaylistArchive::Unpack(archivePath, scratch, limits, entries, error))
    {
        IMPORT_LOG(LogLevel::Error, "[PlaylistController::Import] Couldn't unzip : ", archivePath, " to ",
                   scratch.generic_string(), " : ", error);
        Discard(scratch);
        return false;
    }
    const std::string stem = fs::path(archivePath).stem().string();
    const std::string top = entries.empty() ? std::string() : TopFolder(entries.front());

    fs::path folder;
    std::string name;
    if (PlaylistFile::IsUsableName(stem) && fs::is_directory(scratch / stem))
    {
        folder = scratch / stem;
        name = stem;
    }
    else if (PlaylistFile::IsUsableName(stem) && fs::is_directory(scratch / (stem + kArchiveExtension)))
    {
        const bool imported =
            ImportLegacy(stem, (scratch / (stem + kArchiveExtension)).string(), store, importedName);
        Discard(scratch);
        return imported;
    }
    else if (top.empty() || !fs::is_directory(scratch / top))
    {
        IMPORT_LOG(LogLevel::Error, "[PlaylistController::Import] Couldn't unzip to : ",
                   PresetLog::QuotePath((scratch / top).generic_string()));
        Discard(scratch);
        return false;
    }
    else
    {
        IMPORT_LOG(LogLevel::Warning, "[PlaylistController::Import] Playlist filename has been changed from ",
                   top, " to ", stem);
        if (fs::path(top).extension() == kArchiveExtension)
        {
            const bool imported =
                ImportLegacy(fs::path(top).stem().string(), (scratch / top).string(), store, importedName);
            Discard(scratch);
            return imported;
        }
        folder = scratch / top;
        name = top;
    }

    // The name comes from another machine: it must be one a user could have typed here.
    if (ValidateName(name) != eNameValid)
    {
        IMPORT_LOG(LogLevel::Error,
                   "[PlaylistController::Import] Refused playlist name : ", PresetLog::QuotePath(name));
        Discard(scratch);
        return false;
    }
    const fs::path json = folder / (name + ".json");
    if (!fs::is_regular_file(json))
    {
        IMPORT_LOG(LogLevel::Error,
                   "[PlaylistController::Import] The playlist doesn't contain any JSON file : ",
                   PresetLog::QuotePath(json.generic_string()));
        Discard(scratch);
        return false;
    }
    std::string unique = name;
    PlaylistLegacyImporter::MakeProjectNameUnique(unique, database);
    std::map<std::pair<std::string, std::string>, std::string> uuids;
    if (unique != name)
        uuids = PlanNewUuids(folder);

    const fs::path target = playlists / unique;
    if (!RenameChecked(folder, target))
    {
        Discard(scratch);
        return false;
    }
    Discard(scratch);
    if (!RenameChecked(target / (name + ".json"), target / (unique + ".json")) ||
        !CheckInstrument(target / (unique + ".json"), instrument))
    {
        Discard(target);
        return false;
    }
    PlaylistFile file(unique, instrument, store, true, 0);
    bool renamed = !file.IsDamaged() && file.IsValid();
    for (const auto& [copy, uuid] : uuids)
        renamed = renamed && file.UpdateUUID(copy.first, copy.second, uuid);
    // The archive's entries are foreign: only copies inside the new folder stay listed.
    file.KeepOwnCopiesOnly();
    if (!renamed || !file.Save(false))
    {
        Discard(target);
        return false;
    }
    if (!ProcessPresetsFromImport(store))
    {
        Discard(target);
        return false;
    }
    importedName = unique;
    return true;
}

bool PlaylistImport::ImportLegacy(const std::string& name, const std::string& projectFolder,
                                  IPlaylistStore& store, std::string& importedName)
{
    const fs::path playlistFolder = fs::path(projectFolder) / PlaylistLegacyImporter::kPlaylistFolder;
    const std::string description = (playlistFolder / PlaylistLegacyImporter::kDescriptionFile).string();
    std::vector<LegacyPlaylistInfo> playlists;
    if (!PlaylistLegacyImporter::ParseFromFile(playlists, description))
    {
        PRESET_LOG_LOCATED("playlists", LogLevel::Error,
                           "[PlaylistController::ImportLegacy] Couldn't parse : ", description);
        return false;
    }
    LegacyProjectInfo info;
    info.mName = name;
    PlaylistLegacyImporter::MakeProjectNameUnique(info.mName, store.GetPresetsFolder());
    if (!PlaylistLegacyImporter::UpdatePathPresetToMove(playlistFolder.string(), playlists, info,
                                                        store.GetPresetsFolder()))
    {
        PRESET_LOG_LOCATED(
            "playlists", LogLevel::Error,
            "[PlaylistController::ImportLegacy] Couldn't UpdatePathPresetToMove : ", description);
        return false;
    }
    const fs::path target =
        fs::path(store.GetPresetsFolder()) / OwnInstrumentFolder(store) / kPlaylistsFolder / info.mName;
    if (!PlaylistLegacyImporter::CopyPlaylists(info.mMoves))
    {
        PRESET_LOG_LOCATED("playlists", LogLevel::Error,
                           "[PlaylistController::ImportLegacy] Couldn't CopyPlaylists : ", description);
        Discard(target);
        return false;
    }
    SaveLegacyPlaylists({{info.mName, playlists}}, store);
    if (!ProcessPresetsFromImport(store))
    {
        Discard(target);
        return false;
    }
    importedName = info.mName;
    return true;
}

void PlaylistImport::SaveLegacyPlaylists(const LegacyProjectPlaylists& playlists, IPlaylistStore& store)
{
    const std::string instrument = OwnInstrumentFolder(store);
    for (const auto& [name, songs] : playlists)
    {
        PlaylistFile file(name, instrument, store, true, PlaylistFile::kNoPlace);
        if (!file.IsValid())
            continue;
        for (const LegacyPlaylistInfo& song : songs)
            for (const LegacyPresetInfo& preset : song.mPresets)
            {
                // A preset that could not be copied keeps its legacy path: it is not listed.
                if (!PlaylistArchive::IsInside(file.GetFolder(), preset.mPath))
                    continue;
                int index = file.FindSong(song.mName);
                if (index < 0)
                    index = file.AddSong(song.mName, -1);
                file.AddPresetFilesToSong(index, {{preset.mUuid, preset.mPath}});
            }
        file.Save(false);
    }
}

} // namespace Quenmar::JuceQuenmarLib
