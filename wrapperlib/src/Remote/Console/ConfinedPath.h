#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The canonical form of a client-given path when it lies inside one of the
/// folders (each resolved too), nullopt otherwise. Links are followed before
/// the check, so a link inside a folder that points out of it is refused; a
/// file that does not exist yet is judged by its existing parent folder.
/// A relative path is taken relative to the first folder.
std::optional<std::string> ConfinedPath(const std::string& path, const std::vector<std::string>& folders);

} // namespace Quenmar::WrapperLib
