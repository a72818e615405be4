#include "UserPresets/PlaylistLegacyImporter.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetData.h"
#include "Preset/PresetLog.h"
#include "UserPresets/PlaylistArchive.h"
#include "UserPresets/PlaylistFile.h"

#include "error/CException.h"
#include "stlutils/FileReplacement.h"
#include "stlutils/utils.h"
#include "xml/xml_tools.h"

#include <boost/filesystem/operations.hpp>

#include <exception>

namespace Quenmar::JuceQuenmarLib
{

namespace fs = boost::filesystem;

namespace
{

std::string Attribute(const xml_tools::Node& node, const char* name, bool required)
{
    const xml_tools::Attribute* attribute = node.first_attribute(name);
    if (attribute == nullptr)
    {
        if (required)
            QUENMAR_THROW(std::string("Attribute (") + name + ") required not defined");
        return {};
    }
    return std::string(attribute->value(), attribute->value_size());
}

std::string LastComponent(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool HasExtension(const fs::path& path, const char* extension)
{
    return path.extension().string() == extension;
}

/// The backup's path in `resources`: its own name, or with " (n)" added
/// while that exists. An earlier backup is kept: the projects that failed
/// to import then exist only in it.
fs::path FreshBackupPath(const fs::path& resources)
{
    const fs::path name(PlaylistLegacyImporter::kBackupArchive);
    fs::path path = resources / name;
    for (int number = 1; fs::exists(fs::symlink_status(path)); ++number)
        path = resources /
               (name.stem().string() + " (" + std::to_string(number) + ")" + name.extension().string());
    return path;
}

} // namespace

bool PlaylistLegacyImporter::ParseFromFile(std::vector<LegacyPlaylistInfo>& outInfo, const std::string& path)
{
    outInfo.clear();
    PRESET_LOG_LOCATED("init", LogLevel::Info,
                       " [ImportLegacyCVN::ParseFromFile] Opening playlist XML file : ", path);
    try
    {
        if (!fs::exists(path))
        {
            PRESET_LOG_LOCATED("init", LogLevel::Info,
                               " [ImportLegacyCVN::ParseFromFile] File not found : ", path);
            return false;
        }
        xml_tools::Document document;
        std::string text;
        const xml_tools::Node* root = xml_tools::LoadRootNode(path, document, text);
        if (root == nullptr)
        {
            PRESET_LOG_LOCATED(
                "init", LogLevel::Error,
                " [ImportLegacyCVN::ParseFromFile] Error on opening playlist XML file : ", path);
            return false;
        }
        std::int32_t playlistIndex = 0;
        for (const xml_tools::Node* node = root->first_node("playlist"); node != nullptr;
             node = node->next_sibling("playlist"), ++playlistIndex)
        {
            LegacyPlaylistInfo playlist;
            playlist.mIdx = playlistIndex;
            playlist.mName = Attribute(*node, "name", true);
            playlist.mNotes = Attribute(*node, "notes", false);
            std::int32_t presetIndex = 0;
            for (const xml_tools::Node* preset = node->first_node("preset"); preset != nullptr;
                 preset = preset->next_sibling("preset"), ++presetIndex)
            {
                LegacyPresetInfo info;
                info.mIdx = presetIndex;
                info.mUuid = PlaylistFile::NewPresetUuid();
                info.mPath = Attribute(*preset, "path", true);
                info.mName = Attribute(*preset, "name", false);
                if (info.mName.empty())
                    info.mName = LastComponent(info.mPath);
                playlist.mPresets.push_back(std::move(info));
            }
            outInfo.push_back(std::move(playlist));
        }
    }
    catch (const std::exception& failure)
    {
        PRESET_LOG_LOCATED("init", LogLevel::Error,
                           "[ImportLegacyCVN::ParseFromFile][XML] Error on parse playlist file ", path, " : ",
                           failure.what());
        return false;
    }
    catch (...)
    {
        // Nothing thrown while reading a foreign description may reach the importing caller.
        PRESET_LOG_LOCATED("init", LogLevel::Error,
                           "[ImportLegacyCVN::ParseFromFile][XML] Error on parse playlist file ", path);
        return false;
    }
    if (outInfo.empty())
    {
        PresetLog::Log("init", LogLevel::Error,
                       "[ImportLegacyCVN::ParseFromFile] Failed to parse playlist file, outInfo is empty",
                       path);
        return false;
    }
    return true;
}

bool PlaylistLegacyImporter::PlaylistFolderExists(const std::string& relativePath,
                                                  const fs::path& presetsRoot)
{
    return fs::exists(presetsRoot / relativePath);
}

void PlaylistLegacyImporter::MakeProjectNameUnique(std::string& name, const fs::path& presetsRoot)
{
    int counter = 0;
    bool changed = true;
    while (changed)
    {
        changed = false;
        for (unsigned id = 0; id < kInstrumentCount; ++id)
        {
            const std::string instrument = GetInstrumentName(id, true);
            if (instrument.empty())
                continue;
            const fs::path playlists = fs::path(instrument) / "Playlists";
            if (!PlaylistFolderExists((playlists / name).string(), presetsRoot))
                continue;
            std::string candidate;
            do
            {
                ++counter;
                candidate = name + " (" + std::to_string(counter) + ")";
            } while (PlaylistFolderExists((playlists / candidate).string(), presetsRoot));
            name = candidate;
            changed = true;
        }
    }
}

bool PlaylistLegacyImporter::UpdatePathPresetToMove(const std::string& playlistFolder,
                                                    std::vector<LegacyPlaylistInfo>& playlists,
                                                    LegacyProjectInfo& project, const fs::path& presetsRoot)
{
    std::vector<PresetFileMove> moves;
    const bool projectUsable = PlaylistFile::IsUsableName(project.mName);
    // The copies go into this product's own playlists.
    const std::string product = GetProductDisplayName();
    for (LegacyPlaylistInfo& playlist : playlists)
    {
        for (LegacyPresetInfo& preset : playlist.mPresets)
        {
            const fs::path source = fs::path(playlistFolder) / playlist.mName / preset.mPath;
            // The description is foreign: its names become folder and file names, its paths are read.
            if (!projectUsable || !PlaylistFile::IsUsableName(playlist.mName) ||
                !PlaylistFile::IsUsableName(preset.mName) ||
                !PlaylistArchive::IsInside(playlistFolder, source))
            {
                PRESET_LOG_LOCATED(
                    "init", LogLevel::Warning, "[ImportLegacyCVN::UpdatePathPresetToMove] Preset ",
                    source.generic_string(), " refused: its name or path leads outside the project");
                continue;
            }
            PresetData read;
            if (!fs::is_regular_file(source) ||
                !PresetData::ReadPresetFile(source, read,
                                            PresetData::eReadCheckFileSystem | PresetData::eReadConvert))
            {
                PRESET_LOG_LOCATED("init", LogLevel::Warning,
                                   "[ImportLegacyCVN::UpdatePathPresetToMove] Preset ",
                                   source.generic_string(), " could not be read");
                continue;
            }
            const fs::path folder =
                presetsRoot / product / "Playlists" / project.mName / playlist.mName / preset.mUuid;
            const fs::path file = folder / preset.mName;
            moves.push_back({source.string(), folder.string(), file.string()});
            preset.mPath = file.generic_string();
        }
    }
    if (moves.empty())
    {
        PRESET_LOG_LOCATED("init", LogLevel::Warning,
                           "[ImportLegacyCVN::UpdatePathPresetToMove] No preset to move from playlists ");
        return false;
    }
    project.mMoves = std::move(moves);
    return true;
}

bool PlaylistLegacyImporter::CopyPlaylists(const std::vector<PresetFileMove>& moves)
{
    for (const PresetFileMove& move : moves)
    {
        boost::system::error_code error;
        if (!fs::exists(move.mDestinationFolder))
        {
            fs::create_directories(move.mDestinationFolder, error);
            if (error)
            {
                PRESET_LOG_LOCATED("init", LogLevel::Error,
                                   "[ImportLegacyCVN::CopyPlaylists] Couldn't create directory : ",
                                   move.mDestinationFolder, " ", error.category().name(), ":", error.value());
                return false;
            }
        }
        // A project may lie on another file system than the playlists, where
        // boost's copy leaves an empty file behind.
        std::error_code copyError;
        if (!CopyFileSafely(move.mSource, move.mDestinationFile, CopyMode::ReplaceExisting, copyError))
        {
            PRESET_LOG_LOCATED("init", LogLevel::Error,
                               "[ImportLegacyCVN::CopyPlaylists] Couldn't copy file : \n", move.mSource,
                               " to \n", move.mDestinationFile, " ", copyError.category().name(), ":",
                               copyError.value());
            return false;
        }
    }
    for (const PresetFileMove& move : moves)
        if (!fs::exists(move.mDestinationFile))
        {
            PRESET_LOG_LOCATED("init", LogLevel::Error,
                               "[ImportLegacyCVN::CopyPlaylists] File doesn't exist : \n",
                               move.mDestinationFile);
            return false;
        }
    return true;
}

bool PlaylistLegacyImporter::ClearPath(const fs::path& folder)
{
    const std::string quoted = PresetLog::QuotePath(folder.string());
    if (!fs::exists(folder))
    {
        PRESET_LOG_LOCATED("init", LogLevel::Notice,
                           "[ImportLegacyCVN::ClearPath] The directory doesn't exist : ", quoted);
        return true;
    }
    try
    {
        fs::remove_all(folder);
    }
    catch (const fs::filesystem_error& failure)
    {
        PRESET_LOG_LOCATED("init", LogLevel::Error,
                           "[ImportLegacyCVN::ClearPath] Failed to delete old playlist directory : ",
                           folder.string(), ": ", failure.what());
        return false;
    }
    catch (...)
    {
        PRESET_LOG_LOCATED(
            "init", LogLevel::Error,
            "[ImportLegacyCVN::ClearPath] Failed to delete old playlist directory (Unknown Error) : ",
            quoted);
        return false;
    }
    if (fs::exists(folder))
    {
        PRESET_LOG_LOCATED("init", LogLevel::Error,
                           "[ImportLegacyCVN::ClearPath] Failed to delete old playlist directory : ", quoted);
        return false;
    }
    return true;
}

bool PlaylistLegacyImporter::GetAvailableProjectsCVN(const std::string& folder,
                                                     std::vector<std::string>& names)
{
    if (!fs::exists(folder))
        PRESET_LOG_LOCATED("init", LogLevel::Error,
                           " [ImportLegacyCVN::GetAvailableProjectsCVN] Project folder does not exist.",
                           folder);
    else
    {
        boost::system::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (HasExtension(it->path(), kArchiveExtension))
                names.push_back(it->path().stem().string());
        if (error)
            PRESET_LOG_LOCATED(
                "init", LogLevel::Error,
                " [ImportLegacyCVN::GetAvailableProjectsCVN] Failed to find/create project directory: ",
                error.message());
    }
    if (names.empty())
    {
        PRESET_LOG_LOCATED("init", LogLevel::Error,
                           " [ImportLegacyCVN::GetAvailableProjectsCVN] No project detected ", folder);
        return false;
    }
    return true;
}

bool PlaylistLegacyImporter::UnzipAndRenameProject(const std::string& name, const fs::path& archive,
                                                   const std::string& target)
{
    std::vector<std::string> entries;
    std::string error;
    if (!PlaylistFile::IsUsableName(name) ||
        !PlaylistArchive::Unpack(archive, target, ArchiveLimits(), entries, error))
    {
        PRESET_LOG_LOCATED("init", LogLevel::Error,
                           " [ImportLegacyCVN::UnzipAndRenameProject] Failed to unzip ", archive.string(),
                           " ERROR CODE : ", error);
        return false;
    }
    const std::string wanted = name + kArchiveExtension;
    std::vector<fs::path> projects;
    for (const auto& entry : fs::directory_iterator(target))
        if ((HasExtension(entry.path(), kArchiveExtension) ||
             HasExtension(entry.path(), kConcertExtension)) &&
            entry.path().filename().string() != wanted && !fs::is_symlink(entry.symlink_status()))
            projects.push_back(entry.path());
    for (const fs::path& project : projects)
    {
        const fs::path destination = project.parent_path() / wanted;
        PRESET_LOG_LOCATED("init", LogLevel::Notice, " [ImportLegacyCVN::UnzipAndRenameProject] Renaming ",
                           project.generic_string(), " To ", PresetLog::QuotePath(destination.string()));
        boost::system::error_code renamed;
        fs::remove_all(destination, renamed);
        fs::rename(project, destination, renamed);
        if (renamed)
        {
            PRESET_LOG_LOCATED(
                "init", LogLevel::Notice,
                " [ImportLegacyCVN::UnzipAndRenameProject] Cannot rename imported project folder from ",
                project.string(), " to ", destination.generic_string(), renamed.message());
            return false;
        }
    }
    return true;
}

bool PlaylistLegacyImporter::BackupFolder(const std::string& archivePath, const std::string& folder)
{
    std::string error;
    const bool packed = PlaylistArchive::PackFolder(folder, kProjectsFolder, archivePath, error);
    // The packer's own reason has a line of its own: the failure's text ends with the path.
    if (!packed)
        PRESET_LOG_LOCATED("init", LogLevel::Error, "[ImportLegacyCVN::BackupFolder] ", error);
    if (!packed || !fs::exists(archivePath))
    {
        PRESET_LOG_LOCATED("init", LogLevel::Error, "[ImportLegacyCVN::BackupFolder] Couldn't archive : \n",
                           archivePath);
        return false;
    }
    return true;
}

bool PlaylistLegacyImporter::ImportLegacyCVN(LegacyProjectPlaylists& out, const LegacyImportFolders& folders)
{
    const fs::path projects = folders.mResourcesFolder / kProjectsFolder;
    if (folders.mResourcesFolder.empty() || !fs::exists(projects / kProjectMarker))
        return true;
    const std::string generic = projects.generic_string();
    std::vector<std::string> names;
    if (!GetAvailableProjectsCVN(generic, names))
        return false;
    for (std::string name : names)
    {
        if (name == kDemoProject)
            continue;
        const fs::path archive = projects / (name + kArchiveExtension);
        if (!fs::exists(archive))
        {
            PRESET_LOG_LOCATED("init", LogLevel::Error, "[ImportLegacyCVN] Can't load project ", name,
                               ". File not found: ", archive.generic_string());
            continue;
        }
        if (!PlaylistFile::IsUsableName(name))
            continue;
        const fs::path extraction = projects / name;
        const fs::path playlistFolder = extraction / (name + kArchiveExtension) / kPlaylistFolder;
        ClearPath(extraction);
        if (!UnzipAndRenameProject(name, archive, extraction.string()))
            continue;
        const fs::path description = playlistFolder / kDescriptionFile;
        if (!fs::exists(description))
        {
            PRESET_LOG_LOCATED("init", LogLevel::Error, "[ImportLegacyCVN] Can't find ", kDescriptionFile,
                               " For project: ", archive.generic_string());
            continue;
        }
        std::vector<LegacyPlaylistInfo> playlists;
        if (!ParseFromFile(playlists, description.string()))
            continue;
        MakeProjectNameUnique(name, folders.mPresetsRoot);
        LegacyProjectInfo info;
        info.mName = name;
        if (UpdatePathPresetToMove(playlistFolder.string(), playlists, info, folders.mPresetsRoot) &&
            CopyPlaylists(info.mMoves))
        {
            ClearPath(extraction);
            out[name] = playlists;
        }
    }
    if (!BackupFolder(FreshBackupPath(folders.mResourcesFolder).string(), projects.string()))
        return false;
    return ClearPath(projects);
}

} // namespace Quenmar::JuceQuenmarLib
