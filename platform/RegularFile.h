#pragma once

#include <cstdio>
#include <string>

namespace Quenmar::Platform
{

/// What opening a file that should be a regular file found.
enum class RegularFileStatus
{
    Opened,
    Missing,    ///< nothing at the path (or a folder on the way is missing)
    NotRegular, ///< a FIFO, a device, a socket or a folder: refused
    Unreadable  ///< there, but it cannot be opened (no permission, ...)
};

struct RegularFileOpening
{
    RegularFileStatus mStatus = RegularFileStatus::Missing;
    /// The open file (binary, read only) when Opened; the caller closes it.
    std::FILE* mFile = nullptr;
    /// The system's error number when not Opened (0 for NotRegular).
    int mError = 0;
};

/// Opens a regular file for reading. What is not a regular file is refused
/// without ever waiting on it (a FIFO with no writer would block an ordinary
/// open forever): the file is opened without blocking and checked as opened,
/// so a file swapped in meanwhile is checked too.
RegularFileOpening OpenRegularFile(const std::string& path);

} // namespace Quenmar::Platform
