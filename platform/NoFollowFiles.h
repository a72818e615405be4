#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Quenmar::Platform
{

/// Creates a fresh folder of the calling user's only (mode 0700) inside
/// `parent`, named `prefix` followed by six random characters, and gives its
/// path. The parent is created (0700) when missing. False, with the system's
/// words in `error`, when `parent` is empty or either folder cannot be made.
bool MakePrivateFolder(const std::string& parent, const std::string& prefix, std::string& path,
                       std::string& error);

/// Copies the regular file `source` to `target` without following a link at
/// either end: the source must be a regular file, the bytes go to a fresh
/// file beside the target, which is then renamed over it (a link at the
/// target is replaced, never written through). False, with `error`, when
/// anything fails; no partial target is left.
bool CopyRegularFileNoFollow(const std::string& source, const std::string& target, std::string& error);

/// Reads a regular file block by block without following a link at the
/// path: `consume` gets each block and may stop the read by returning false.
/// False when the path is not a regular file, cannot be read, or `consume` stopped.
bool ReadRegularFileNoFollow(const std::string& path,
                             const std::function<bool(const unsigned char* data, std::size_t size)>& consume);

} // namespace Quenmar::Platform
