#include "Editor/Views/XmlFileList.h"

#include <exception>
#include <filesystem>
#include <fstream>

#include "Editor/Views/DeveloperMode.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"
#include "stlutils/FileReplacement.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kGuiCategory = "gui";

/// The path with symbolic links and "." / ".." resolved as far as it exists.
std::filesystem::path Resolved(const std::string& path)
{
    std::error_code error;
    std::filesystem::path resolved =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
    return error ? std::filesystem::path() : resolved;
}

bool IsInside(const std::filesystem::path& path, const std::vector<std::filesystem::path>& folders)
{
    if (path.empty())
        return false;
    for (const std::filesystem::path& folder : folders)
    {
        auto [folderEnd, pathIt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
        // A trailing separator leaves one empty element at the folder's end.
        if (folderEnd == folder.end() || (folderEnd->empty() && std::next(folderEnd) == folder.end()))
            if (pathIt != path.end())
                return true;
    }
    return false;
}

} // namespace

std::vector<std::string> XmlFileList::ResourceFolders()
{
    Resources& resources = Resources::GetInstance();
    std::vector<std::string> folders;
    const std::string main = resources.GetResourcesFolderIfSet();
    if (!main.empty())
        folders.push_back(main);
    for (const std::string& folder : resources.GetSearchPaths())
        if (!folder.empty())
            folders.push_back(folder);
    return folders;
}

void XmlFileList::Read()
{
    const std::string folder = Resources::GetInstance().GetResourcesFolderIfSet();
    if (folder.empty())
        return;
    ReadFrom((std::filesystem::path(folder) / kListFolder / kListFile).string());
}

void XmlFileList::ReadFrom(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return;
    try
    {
        std::ifstream in(path);
        in.exceptions(std::ifstream::badbit);
        std::string line;
        while (std::getline(in, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::size_t separator = line.find(';');
            if (separator == std::string::npos)
                continue;
            mEntries[line.substr(0, separator)].insert(line.substr(separator + 1));
        }
    }
    catch (const std::exception& failure)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Error while reading xml_files.txt", failure.what());
    }
}

int XmlFileList::CopyAll() const
{
    return CopyAll(DeveloperMode::IsModeFilePresent(DeveloperMode::kDebugKey), ResourceFolders());
}

int XmlFileList::CopyAll(bool developerMode, const std::vector<std::string>& allowedFolders) const
{
    if (mEntries.empty())
        return 0;
    if (!developerMode)
    {
        QUENMAR_LOG(kGuiCategory, LogLevel::Warning,
                    "xml_files.txt ignored: copying GUI files needs developer mode");
        return 0;
    }
    std::vector<std::filesystem::path> folders;
    for (const std::string& folder : allowedFolders)
        if (std::filesystem::path resolved = Resolved(folder); !resolved.empty())
            folders.push_back(resolved);
    int copied = 0;
    for (const auto& [source, destinations] : mEntries)
        for (const std::string& destination : destinations)
        {
            if (!IsInside(Resolved(source), folders) || !IsInside(Resolved(destination), folders))
            {
                QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Refused to copy xml file ", source, " to ",
                            destination, ": both must lie inside the resource folders");
                continue;
            }
            std::error_code failure;
            if (CopyFileSafely(source, destination, CopyMode::ReplaceExisting, failure))
                ++copied;
            else
                QUENMAR_LOG(kGuiCategory, LogLevel::Error, "Error while copying xml file ", source, " to ",
                            destination, failure.message());
        }
    return copied;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
