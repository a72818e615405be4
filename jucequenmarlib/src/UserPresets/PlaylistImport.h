#pragma once

#include "UserPresets/PlaylistArchive.h"
#include "UserPresets/PlaylistLegacyImporter.h"

#include <string>

namespace Quenmar::JuceQuenmarLib
{

class IPlaylistStore;

/// Playlist archives (".qplst") of this product and of the older host:
/// export of one playlist folder, and the import that unpacks an archive into
/// a folder of its own, checks it, and moves the playlist in under a free
/// name. Runs on any thread with its own database connection: it touches only
/// files and the store.
class PlaylistImport
{
public:
    static constexpr const char* kArchiveExtension = PlaylistLegacyImporter::kArchiveExtension;
    /// The folder below the database folder that holds each import's own unpacking folder.
    static constexpr const char* kScratchFolder = "tmp";

    /// Packs the playlist's folder under `rootName`; false (logged) on failure.
    static bool Export(const std::string& playlistFolder, const std::string& archivePath,
                       const std::string& rootName);

    /// Imports one archive; on success `importedName` is the playlist's name.
    /// Every failure is logged and leaves neither the unpacking folder nor a
    /// partial playlist folder behind.
    static bool Import(const std::string& archivePath, IPlaylistStore& store, std::string& importedName,
                       const ArchiveLimits& limits = ArchiveLimits());

    /// Imports the legacy project unpacked in `projectFolder` as the playlist `name` (made unique).
    static bool ImportLegacy(const std::string& name, const std::string& projectFolder, IPlaylistStore& store,
                             std::string& importedName);

    /// Writes one playlist file per entry: each legacy playlist a song, each
    /// of its copied presets an entry (presets that were not copied are left out).
    static void SaveLegacyPlaylists(const LegacyProjectPlaylists& playlists, IPlaylistStore& store);

    /// The instrument folder of the store's own instrument.
    static std::string OwnInstrumentFolder(const IPlaylistStore& store);
};

} // namespace Quenmar::JuceQuenmarLib
