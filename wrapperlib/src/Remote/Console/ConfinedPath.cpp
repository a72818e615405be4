#include "wrapperlib/src/Remote/Console/ConfinedPath.h"

#include <filesystem>

namespace Quenmar::WrapperLib
{

namespace
{
namespace fs = std::filesystem;

bool IsInside(const fs::path& candidate, const fs::path& folder)
{
    auto folderPart = folder.begin();
    auto candidatePart = candidate.begin();
    for (; folderPart != folder.end(); ++folderPart, ++candidatePart)
    {
        if (folderPart->empty() && std::next(folderPart) == folder.end())
            return true; // a trailing separator
        if (candidatePart == candidate.end() || *candidatePart != *folderPart)
            return false;
    }
    return true;
}
} // namespace

std::optional<std::string> ConfinedPath(const std::string& path, const std::vector<std::string>& folders)
{
    if (path.empty() || folders.empty())
        return std::nullopt;
    std::error_code error;
    fs::path requested(path);
    if (requested.is_relative())
        requested = fs::path(folders.front()) / requested;
    // weakly_canonical resolves every link of the part that exists and
    // removes "." and ".." from the rest.
    const fs::path resolved = fs::weakly_canonical(requested, error);
    if (error || resolved.filename().empty())
        return std::nullopt;
    for (const std::string& folder : folders)
    {
        const fs::path root = fs::canonical(folder, error);
        if (!error && IsInside(resolved, root) && resolved != root)
            return resolved.string();
    }
    return std::nullopt;
}

} // namespace Quenmar::WrapperLib
