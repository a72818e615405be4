#pragma once

#include "constants/FrameworkConstants.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// One preset reference of a legacy playlist.
struct LegacyPresetInfo
{
    std::int32_t mIdx = 0;
    /// Relative to the legacy playlist's folder; after UpdatePathPresetToMove,
    /// for a preset that reads, the absolute path of its copy.
    std::string mPath;
    std::string mName;
    std::string mUuid;
};

/// One playlist of a legacy project: it becomes one song.
struct LegacyPlaylistInfo
{
    std::int32_t mIdx = 0;
    std::string mName;
    std::string mNotes;
    std::vector<LegacyPresetInfo> mPresets;
};

/// One planned copy of a legacy preset.
struct PresetFileMove
{
    std::string mSource;
    std::string mDestinationFolder;
    std::string mDestinationFile;
};

/// The legacy project being imported: the playlist it becomes and its copies.
struct LegacyProjectInfo
{
    std::string mName;
    std::vector<PresetFileMove> mMoves;
};

/// Legacy playlists filed by the name of the playlist they become.
using LegacyProjectPlaylists = std::map<std::string, std::vector<LegacyPlaylistInfo>>;

/// Where the legacy import reads and writes.
struct LegacyImportFolders
{
    /// The presets root (the database folder): playlists live in its instrument folders.
    boost::filesystem::path mPresetsRoot;
    /// The resources folder, holding the legacy "projects" folder.
    boost::filesystem::path mResourcesFolder;
};

/// Reads the playlists of projects of the older multi-instrument host and
/// moves their presets into this instrument's playlist layout. Stateless; runs
/// on its caller's thread (the database population or an archive import).
///
/// Everything read from a project is foreign: a playlist or preset name that
/// is not a plain file name, or a preset path that leads outside the
/// project's "Playlist" folder, is skipped with a warning, and archives are
/// unpacked with the entry checks of PlaylistArchive.
class PlaylistLegacyImporter
{
public:
    static constexpr const char* kProjectsFolder = ::Quenmar::kProjectsKey.data();
    static constexpr const char* kProjectMarker = ::Quenmar::kProjectInfoFileName.data();
    static constexpr const char* kPlaylistFolder = ::Quenmar::kPlaylistFolderName.data();
    static constexpr const char* kDescriptionFile = ::Quenmar::kConcertFileName.data();
    static constexpr const char* kArchiveExtension = ::Quenmar::kPlaylistExtension.data();
    static constexpr const char* kConcertExtension = ::Quenmar::kConcertExtension.data();
    static constexpr const char* kBackupArchive = ::Quenmar::kProjectsBackupFileName.data();
    static constexpr const char* kDemoProject = "Demo Playlist";

    // ---- One project's "Playlist" folder ------------------------------------------------------
    /// Reads the description file; true when it gave at least one playlist.
    static bool ParseFromFile(std::vector<LegacyPlaylistInfo>& outInfo, const std::string& path);
    /// Appends " (n)" while a playlist folder of that name exists for any instrument.
    static void MakeProjectNameUnique(std::string& name, const boost::filesystem::path& presetsRoot);
    static bool PlaylistFolderExists(const std::string& relativePath,
                                     const boost::filesystem::path& presetsRoot);
    /// Plans one copy per readable preset and points its entry at the copy;
    /// true when at least one copy is planned.
    static bool UpdatePathPresetToMove(const std::string& playlistFolder,
                                       std::vector<LegacyPlaylistInfo>& playlists, LegacyProjectInfo& project,
                                       const boost::filesystem::path& presetsRoot);
    /// Makes the planned copies (replacing older ones); true when all are in place.
    static bool CopyPlaylists(const std::vector<PresetFileMove>& moves);
    /// True when the folder is absent afterwards.
    static bool ClearPath(const boost::filesystem::path& folder);

    // ---- The one-time migration of the projects folder ----------------------------------------
    /// Imports every project archive of the resources' "projects" folder once,
    /// then packs that folder into a backup archive and removes it. An earlier
    /// backup is kept: the new one gets the next free " (n)" name. True with
    /// nothing imported when there is no project marker.
    static bool ImportLegacyCVN(LegacyProjectPlaylists& out, const LegacyImportFolders& folders);
    static bool GetAvailableProjectsCVN(const std::string& folder, std::vector<std::string>& names);
    /// Unpacks the archive into `target` and gives every top-level project
    /// entry the project's name.
    static bool UnzipAndRenameProject(const std::string& name, const boost::filesystem::path& archive,
                                      const std::string& target);
    static bool BackupFolder(const std::string& archivePath, const std::string& folder);
};

} // namespace Quenmar::JuceQuenmarLib
