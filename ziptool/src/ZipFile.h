#pragma once

#include "ZipDirectoryEntry.h"

#include <cstdint>
#include <ctime>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace Quenmar::zip
{

struct ZipReadLimits;

/// A zip archive of stored (uncompressed) entries held in memory: the contents by entry name, and
/// the central directory in archive order. One disk, no data descriptors, no ZIP64, no encryption;
/// what it writes has no extra fields and no comments. Not thread-safe.
class ZipFile
{
public:
    /// Most entries an archive can hold (16-bit counts).
    static constexpr uint32_t kMaxEntries = 0xFFFF;
    /// Largest size or offset an archive can record (32 bits).
    static constexpr uint64_t kMaxSize = 0xFFFFFFFFull;

    /// An empty archive.
    ZipFile() = default;

    /// Reads a whole archive. Throws CException on a malformed or unsupported archive: sizes and
    /// offsets past the end of the stream, entries whose local headers and contents overlap,
    /// compressed entries, data descriptors, a wrong CRC-32, absolute entry names or names with a
    /// ".." component. A stream that does not begin with a local header gives an empty archive and a
    /// warning.
    explicit ZipFile(std::istream& in);
    /// The same, also refusing an archive whose central directory lists more entries or more bytes
    /// of contents in all than the limits allow. The directory is checked before any contents are
    /// read, so that what a refused archive costs is bounded by its directory.
    ZipFile(std::istream& in, const ZipReadLimits& limits);

    /// Adds the whole contents of the stream (from its beginning) under the name. False, with a log
    /// line, when the name is already there, when the archive or the entry would pass the format's
    /// limits, when the stream cannot be read or the archive is inconsistent; the archive is then
    /// unchanged. Never throws for these.
    bool AddFile(const std::string& name, std::istream& in);
    /// The same, the entry stamped with `modified` (local time) instead of the current time. A
    /// time before 1980 or after 2107, which the format cannot hold, is stamped with the nearest end.
    bool AddFile(const std::string& name, std::istream& in, std::time_t modified);

    /// Entry name -> contents, read directly by callers.
    std::map<std::string, std::string> mDataMap;
    /// The central directory in archive order.
    std::vector<ZipDirectoryEntry> mDirectoryEntries;
};

/// What reading one archive may hold at most.
struct ZipReadLimits
{
    /// Entries in the central directory.
    uint32_t mMaxEntries = ZipFile::kMaxEntries;
    /// The uncompressed sizes of all entries together.
    uint64_t mMaxTotalSize = ZipFile::kMaxSize;
};

/// Writes the whole archive from position 0 of the stream. Throws CException when a directory
/// entry has no contents or does not fit the format.
std::ostream& operator<<(std::ostream& out, const ZipFile& zip);

/// CRC-32 of the zip format (0 for no bytes).
uint32_t ComputeZipCrc32(const std::string& bytes);

/// True for a name that would leave the folder it is extracted to: absolute (a leading '/' or '\',
/// a drive letter) or with a ".." path component.
bool IsUnsafeEntryName(const std::string& name);

} // namespace Quenmar::zip
