#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace Quenmar
{

/// Creates a new file beside target (same folder, so a rename can replace
/// target in one step) that nobody else uses; the caller owns the returned
/// handle and the file. Null when none can be made (errno tells why).
std::FILE* CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary);

/// The file a replacement of path renames over: path itself, or the file a
/// link at path points to. Only a regular file (or nothing yet) may be
/// replaced: renamed over, a FIFO or a device that the path names would be
/// gone (for root, even one in /dev). False, with invalid_argument, for
/// anything else.
bool ReplaceableTarget(const std::filesystem::path& path, std::filesystem::path& target,
                       std::error_code& error);

/// What a copy does when its target already exists.
enum class CopyMode
{
    ReplaceExisting, ///< the target is replaced whole, in one rename
    KeepExisting,    ///< the copy fails (file_exists) and the target stays
};

/// The kernel's copy of a whole file onto an existing one (permissions
/// included). A test hands one that fails the way a kernel refusing a
/// cross-device copy does.
using WholeFileCopy =
    std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code&)>;

/// Copies source to target through a temporary file in target's folder that
/// takes target's name only once it holds all of source: a failed copy (full
/// disk, a file system that refuses the kernel's copy) never leaves an empty
/// or cut target, and a target that was there stays whole. Where the kernel
/// refuses to copy (across file systems, or not supported there), the bytes
/// are read and written instead. False, with error set, when nothing was copied.
bool CopyFileSafely(const std::string& source, const std::string& target, CopyMode mode,
                    std::error_code& error);
/// The same with another kernel copy.
bool CopyFileSafely(const std::string& source, const std::string& target, CopyMode mode,
                    std::error_code& error, const WholeFileCopy& kernelCopy);

/// True when both paths name regular files of the same bytes (false when
/// either cannot be read).
bool HoldSameBytes(const std::string& first, const std::string& second);

} // namespace Quenmar
