#include "Editor/Views/DeveloperMode.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "resources/Resources.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr uid_t kRootUser = 0;

/// Owned by this user or root, and not writable by the group or others.
bool IsTrusted(const struct stat& info)
{
    const bool owner = info.st_uid == ::geteuid() || info.st_uid == kRootUser;
    return owner && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string MakerFolder(const std::string& programDataFolder)
{
    std::string folder = programDataFolder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/" + Resources::kMakerFolder;
}

} // namespace

std::string DeveloperMode::MarkerPath(const std::string& programDataFolder, const std::string& key)
{
    return MakerFolder(programDataFolder) + "/" + key + kMarkerSuffix;
}

std::string DeveloperMode::RefusalOf(const std::string& programDataFolder, const std::string& key)
{
    const std::string folder = MakerFolder(programDataFolder);
    const std::string marker = MarkerPath(programDataFolder, key);
    struct stat folderInfo
    {
    };
    struct stat markerInfo
    {
    };
    if (::lstat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
        return "no maker folder";
    if (::lstat(marker.c_str(), &markerInfo) != 0)
        return "no marker file";
    if (!S_ISREG(markerInfo.st_mode))
        return "the marker is not a regular file";
    if (!IsTrusted(folderInfo))
        return "the folder " + folder + " is writable by other users";
    if (!IsTrusted(markerInfo))
        return "the marker " + marker + " is writable by other users";
    if (!std::ifstream(marker))
        return "the marker cannot be read";
    return {};
}

bool DeveloperMode::IsModeFilePresentIn(const std::string& programDataFolder, const std::string& key)
{
    const std::string refusal = RefusalOf(programDataFolder, key);
    if (refusal.empty())
        return true;
    if (refusal.find("writable") != std::string::npos)
        QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "Developer mode '", key, "' ignored: ", refusal);
    return false;
}

bool DeveloperMode::IsModeFilePresent(const std::string& key)
{
    return IsModeFilePresentIn(Resources::GetInstance().GetProgramDataPath(), key);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
