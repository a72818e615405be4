#include "PluginLocator.h"

#include "KnownFolders.h"
#include "RegularFile.h"
#include "log/CLog.h"
#include "resources/Resources.h"

namespace Quenmar::AAXShim
{

namespace
{

constexpr const char* kVst2Extension = "vst";
constexpr const char* kVst3Extension = "vst3";
constexpr const char* kLibraryExtension = "so";
constexpr const char* kMachine = "x86_64";

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

std::string PluginFolderName(const BundleInfo& info)
{
    return info.mFileExtension == kVst3Extension ? "vst3" : "vst";
}

} // namespace

std::string SearchExtension(const std::string& fileExtension)
{
    return fileExtension == kVst2Extension ? kLibraryExtension : fileExtension;
}

std::vector<std::string> BuildCandidatePaths(const BundleInfo& info, const LocatorFolders& folders)
{
    const std::string file = info.mPluginName + "." + SearchExtension(info.mFileExtension);
    const std::string pluginFolder = PluginFolderName(info);
    std::vector<std::string> candidates;
    const auto add = [&candidates](const std::string& path)
    {
        // A relative path would be looked up from the host's working folder.
        if (IsAbsolute(path))
        {
            candidates.push_back(path);
        }
    };
    add(folders.mResourceHit);
    if (IsAbsolute(folders.mAppData))
    {
        add(folders.mAppData + "/" + Resources::kMakerFolder + "/" + info.mPluginName + "/x64/" + file);
    }
    if (IsAbsolute(folders.mHome))
    {
        add(folders.mHome + "/." + pluginFolder + "/" + file);
    }
    add("/usr/local/lib/" + pluginFolder + "/" + file);
    add("/usr/lib/" + pluginFolder + "/" + file);
    return candidates;
}

std::string LibraryFileOfCandidate(const std::string& candidate, const BundleInfo& info)
{
    if (info.mFileExtension != kVst3Extension)
    {
        return candidate;
    }
    return candidate + "/Contents/" + kMachine + "-linux/" + info.mPluginName + "." + kLibraryExtension;
}

std::string ChooseLibraryFile(const std::vector<std::string>& candidates, const BundleInfo& info)
{
    CLog& log = CLog::GetInstance();
    for (const std::string& candidate : candidates)
    {
        const std::string library = LibraryFileOfCandidate(candidate, info);
        Platform::RegularFileOpening opening = Platform::OpenRegularFile(library);
        if (opening.mStatus == Platform::RegularFileStatus::Opened)
        {
            std::fclose(opening.mFile);
            return library;
        }
        log.Log("fakehost", LogLevel::Warning, "VST file not found on ", candidate);
    }
    return {};
}

LocatorFolders GetLocatorFolders(const BundleInfo& info)
{
    LocatorFolders folders;
    std::string folder;
    const std::string name = "x64/" + info.mPluginName + "." + SearchExtension(info.mFileExtension);
    if (Resources::GetInstance().FindFile(name, folder, false))
    {
        folders.mResourceHit = folder + name;
    }
    Platform::GetKnownFolder(Platform::KnownFolder::AppData, folders.mAppData);
    Platform::GetKnownFolder(Platform::KnownFolder::Home, folders.mHome);
    return folders;
}

} // namespace Quenmar::AAXShim
