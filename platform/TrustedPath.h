#pragma once

#include <string>

namespace Quenmar::Platform
{

/// Why the entry at `path` must not be trusted to run or hold secrets: it is
/// missing, a symbolic link, owned by another user than this one or root, or
/// writable by the group or others. Empty when it can be trusted.
std::string UntrustedReason(const std::string& path);

} // namespace Quenmar::Platform
