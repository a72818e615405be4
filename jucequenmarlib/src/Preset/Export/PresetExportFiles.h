#pragma once

#include <boost/filesystem/path.hpp>

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// One file that an exported preset needs beside its archive (a sample).
struct FileToExport
{
    boost::filesystem::path mSource; ///< the file on this machine
    std::string mArchivePath; ///< where it goes on import, relative to the samples folder, "/" separated
    boost::filesystem::path mUnused; ///< kept for callers that fill three paths
};

/// One additional file as an export archive carries it.
struct FileToImport
{
    std::string mPath;     ///< destination, "/" separated UTF-8
    std::string mContents; ///< the file's bytes
};

/// Class version written for FileToImport.
inline constexpr unsigned kFileToImportClassVersion = 1;

/// The text archive (with header) of a file list.
std::string WriteFileListArchive(const std::vector<FileToImport>& files);
/// Reads a file list archive from the text (leading blanks skipped); throws
/// ArchiveError on a damaged archive and std::length_error when it holds
/// more than `maxFiles` files.
std::vector<FileToImport> ReadFileListArchive(std::string_view text, std::size_t maxFiles);

/// Appends the file list archive of the readable files to the stream;
/// nothing when none could be read (each unreadable file is logged).
void AddFilesToStream(std::ostream& stream, const std::vector<FileToExport>& files);
/// The whole stream, from its start; std::runtime_error "Failed to read file." on a short read.
std::string ReadFileContents(std::istream& stream);

/// Where an additional file may be written: `relative` must be a relative
/// "/" separated path of plain names (no empty, ".", ".." or reserved name,
/// no control character, no drive or root) and must stay inside `root` once
/// links are resolved. Empty when refused.
boost::filesystem::path ConfinedDestination(const boost::filesystem::path& root, const std::string& relative);

} // namespace Quenmar::JuceQuenmarLib
