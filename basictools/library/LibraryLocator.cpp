// Where the maker's run-time libraries lie: Resources::GetLibraryFolder and GetLibraryPath.

#include "library/LibraryLocator.h"

#include "resources/Resources.h"
#include "stlutils/PathUtils.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace Quenmar
{

const char* const kLibraryExtension = ".so";

std::string GetLibraryFileName(const std::string& baseName)
{
    return baseName + kLibraryExtension;
}

namespace
{

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace

// Only the plug-in's own folder and the maker's shared folders (their "x64" subfolder) are searched,
// never the current working folder: a host's working folder is not ours to load code from. Candidates
// that would start from an unknown folder are skipped for the same reason.
std::string Resources::GetLibraryFolder(const std::string& name) const
{
    const std::string fileName = GetLibraryFileName(name);
    const std::string file = "x64/" + fileName;
    const std::string module = GetModulePath();
    const std::string ownFolder = GetFolderFromPath(module);
    const std::string up3 = GetFolderFromPath(GetFolderFromPath(ownFolder));

    std::vector<std::string> candidates;
    const std::string resources = GetResourcesFolder();
    if (!resources.empty())
    {
        candidates.push_back(resources + "../Shared/" + file);
    }
    else if (!up3.empty())
    {
        candidates.push_back(up3 + "/data/Shared/" + file);
    }
    if (!ownFolder.empty())
    {
        candidates.push_back(ownFolder + "/" + fileName);
    }
    if (!up3.empty())
    {
        candidates.push_back(up3 + "/Shared/" + file);
        candidates.push_back(up3 + "/../../Shared/" + file);
    }
    const std::string resourcesAgain = GetResourcesFolder();
    if (!resourcesAgain.empty())
    {
        candidates.push_back(resourcesAgain + "../../Shared/" + file);
    }
    if (!GetProgramDataPath().empty())
    {
        candidates.push_back(GetProgramDataPath() + "/" + kMakerFolder + "/Shared/" + file);
    }

    for (const std::string& candidate : candidates)
    {
        if (FileExists(candidate))
        {
            return GetFolderFromPath(candidate);
        }
    }
    throw std::runtime_error("ERROR : unable to find " + name + " folder");
}

std::string Resources::GetLibraryPath(const std::string& name) const
{
    return GetLibraryFolder(name) + "/" + GetLibraryFileName(name);
}

} // namespace Quenmar
