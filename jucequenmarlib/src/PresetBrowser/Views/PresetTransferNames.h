#pragma once

#include <ctime>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The names the toolbar's export and import dialogs offer and read. Pure
/// functions: any thread.
namespace PresetTransferNames
{

/// The kinds of file the import dialog routes by their extension.
enum class ImportKind
{
    eSysex,
    ePlaylist,
    eBackup,
    eArchive,
};

/// The playlist files the import dialog offers. The playlists' own archives
/// (PlaylistController::GetArchiveExtension) are offered and read beside
/// them: a playlist the playlists menu exported comes back through this dialog.
constexpr const char* kPlaylistExtension = ".vudod";
constexpr const char* kSysexExtension = ".syx";

/// The local time as "%Y%m%d_%Hh%M"; all fields zero without a time.
std::string FormatTimestamp(const std::tm* local);
/// "<instrument>_Preset_<name>_<stamp>".
std::string PresetFileName(const std::string& instrument, const std::string& preset,
                           const std::string& stamp);
/// "<instrument>_Bank_<bank>_<stamp>".
std::string BankFileName(const std::string& instrument, const std::string& bank, const std::string& stamp);
/// A file chosen to export to, with "." and the export extension added unless it ends with them
/// (letter case ignored), as the save dialogs of some systems add their filter's extension: the
/// import dialog, which lists only the files of its extensions, then shows the export again.
std::string WithExportExtension(const std::string& path, const std::string& extension);
/// "Factory" or "User", then "\" and each of the names given (empty ones left out).
std::string RelativePath(bool factory, const std::string& bank, const std::string& preset = "");
/// The kind of a chosen file by its extension, letter case ignored.
ImportKind ClassifyImportFile(const std::string& path, const std::string& backupExtension);
/// The import dialog's filter: the playlist files, then `pattern`, then the
/// system-exclusive files when a converter reads them ("a;b;;c": the chooser
/// skips the empty entry).
std::string ImportFilters(const std::string& pattern, bool withSysex);

} // namespace PresetTransferNames

} // namespace Quenmar::JuceQuenmarLib
