#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// What one archive may hold at most when it is unpacked. An archive comes
/// from another machine: its size, its entry count and what it unpacks to are
/// bounded before anything is written.
struct ArchiveLimits
{
    /// The archive file itself (it is read whole into memory).
    std::uint64_t mMaxArchiveBytes = 512ull * 1024 * 1024;
    std::uint32_t mMaxEntries = 10000;
    /// All entries together, unpacked.
    std::uint64_t mMaxTotalBytes = 512ull * 1024 * 1024;
    /// One entry, unpacked.
    std::uint64_t mMaxEntryBytes = 64ull * 1024 * 1024;
};

/// Zip archives of playlist folders and legacy projects: packing a folder
/// under a root name, and unpacking an archive into a folder, refusing every
/// entry that would land outside it.
class PlaylistArchive
{
public:
    /// Packs every regular file below `folder` (links are not followed) as
    /// rootName/<path below folder>, each with its modification time, and
    /// writes the archive to `archivePath`.
    /// False with `error` set when the folder cannot be read or the archive
    /// written; a partly written archive may remain.
    static bool PackFolder(const boost::filesystem::path& folder, const std::string& rootName,
                           const boost::filesystem::path& archivePath, std::string& error);

    /// Unpacks the archive into `target` (made when missing). The whole
    /// archive is checked before anything is written: it is refused when it is
    /// larger than the limits allow, holds too many or too large entries, or
    /// holds an entry whose name is absolute, has a drive letter, a "." or
    /// ".." component, an empty component or a NUL byte, or would resolve
    /// outside `target` once the folders already there are followed. On
    /// success `entries` gets the entry names in archive order.
    static bool Unpack(const boost::filesystem::path& archivePath, const boost::filesystem::path& target,
                       const ArchiveLimits& limits, std::vector<std::string>& entries, std::string& error);

    /// True for an entry name that may be unpacked: relative, and made of
    /// non-empty components that are neither "." nor "..", with no NUL byte;
    /// "\" counts as a separator like "/". A trailing "/" marks a folder.
    static bool IsSafeEntryName(const std::string& name);

    /// True when `path`, with the links and folders that exist followed,
    /// lies inside `folder` (itself resolved).
    static bool IsInside(const boost::filesystem::path& folder, const boost::filesystem::path& path);

    /// Makes a new folder below `parent` (made when missing) whose name is
    /// `prefix` and a random suffix, never one that exists already; empty
    /// when none could be made.
    static boost::filesystem::path MakeUniqueFolder(const boost::filesystem::path& parent,
                                                    const std::string& prefix);
};

} // namespace Quenmar::JuceQuenmarLib
