#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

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

/// Removes the entry `relative` below the folder `root` with everything it
/// holds, following no link: each component of `relative` is opened without
/// following a link, so a link anywhere below `root` is removed as a link and
/// nothing outside `root` is reached. `relative` is one or more names joined
/// by "/" (no empty, "." or ".." component). True when nothing is left at
/// the entry (also when nothing was there); false, with `error`, when a
/// component on the way is a link or not a folder, or something could not
/// be removed (what could be removed is gone).
bool RemoveBelowNoFollow(const std::string& root, const std::string& relative, std::string& error);

/// True for the name of the file CopyRegularFileNoFollow writes into before
/// renaming it over its target: the target's name, ".partial-" and six
/// letters or digits.
bool IsInterruptedCopyName(const std::string& fileName);

/// Removes every regular file below `folder` whose name IsInterruptedCopyName
/// accepts: what a copy killed before its rename left behind. No link is
/// followed and nothing else is touched; a folder the user may not read is
/// passed over, and any other read error ends the sweep (it is retried at
/// the next call). Gives the paths removed.
std::vector<std::string> RemoveInterruptedCopies(const std::string& folder);

} // namespace Quenmar::Platform
