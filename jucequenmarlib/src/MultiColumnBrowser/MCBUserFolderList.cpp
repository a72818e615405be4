#include "MultiColumnBrowser/MCBUserFolderList.h"

#include "KnownFolders.h"
#include "MultiColumnBrowser/MCBLog.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

namespace
{

constexpr int kJsonIndent = 2;

bool IsFileSystemRoot(const fs::path& canonical)
{
    return canonical == canonical.root_path() || !canonical.has_relative_path();
}

bool SameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    return fs::equivalent(a, b, error) || a.lexically_normal() == b.lexically_normal();
}

} // namespace

MCBUserFolderList::MCBUserFolderList(fs::path file, std::string fileName)
    : mFile(std::move(file)), mFileName(std::move(fileName))
{
}

fs::path MCBUserFolderList::UserDataFile(const std::string& product, const std::string& name)
{
    std::string userFolder;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::UserWorking, userFolder) || name.empty())
        return {};
    return fs::path(userFolder) / Resources::kMakerFolder / product / name;
}

void MCBUserFolderList::Load()
{
    mFolders.clear();
    std::ifstream file(mFile, std::ios::binary);
    if (!file)
        return;
    const nlohmann::json document = nlohmann::json::parse(file, nullptr, false);
    if (!document.is_object() || !document.contains(kKey) || !document[kKey].is_array())
        return;
    for (const auto& element : document[kKey])
        if (element.is_string())
            mFolders.emplace_back(fs::u8path(element.get<std::string>()));
}

bool MCBUserFolderList::Save() const
{
    std::error_code error;
    if (!mFile.empty())
        fs::create_directories(mFile.parent_path(), error);
    nlohmann::json folders = nlohmann::json::array();
    for (const fs::path& folder : mFolders)
        folders.push_back(folder.generic_u8string());
    std::ofstream file(mFile, std::ios::binary | std::ios::trunc);
    if (!file)
    {
        MCBLog::Log("gui", LogLevel::Error, "Could not open user folder list JSON file ", mFileName,
                    " for saving", __func__, __LINE__);
        return false;
    }
    file << nlohmann::json{{kKey, folders}}.dump(kJsonIndent) << '\n';
    return static_cast<bool>(file);
}

void MCBUserFolderList::LogRefusedAdd(const std::string& browserName, const std::string& path,
                                      const char* function, int line)
{
    MCBLog::Log("filesystem", LogLevel::Error, "Tried to add unsupported user path to MCB : ", browserName,
                ". Error path is : ", path, function, line);
}

void MCBUserFolderList::LogRefusedRemove(const std::string& browserName, const std::string& path,
                                         const char* function, int line)
{
    MCBLog::Log("filesystem", LogLevel::Error, "Tried to delete unsupported user path to MCB : ", browserName,
                ". Error path is : ", path, function, line);
}

std::vector<fs::path>::const_iterator MCBUserFolderList::Find(const fs::path& path) const
{
    return std::find_if(mFolders.begin(), mFolders.end(),
                        [&](const fs::path& listed) { return SameFolder(listed, path); });
}

MCBUserFolderList::AddResult MCBUserFolderList::Add(const std::string& path, const std::string& browserName)
{
    std::error_code error;
    const fs::path canonical = fs::canonical(fs::u8path(path), error);
    if (error || !fs::is_directory(canonical, error) || IsFileSystemRoot(canonical))
    {
        LogRefusedAdd(browserName, path, __func__, __LINE__);
        return AddResult::Refused;
    }
    if (Find(canonical) != mFolders.end())
        return AddResult::AlreadyListed;
    mFolders.push_back(canonical);
    Save();
    return AddResult::Added;
}

bool MCBUserFolderList::Remove(const std::string& path, const std::string& browserName)
{
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::u8path(path), error);
    if (error)
    {
        LogRefusedRemove(browserName, path, __func__, __LINE__);
        return false;
    }
    if (const auto listed = Find(canonical); listed != mFolders.end())
        mFolders.erase(listed);
    Save();
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
