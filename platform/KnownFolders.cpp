#include "KnownFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace Quenmar::Platform
{

namespace
{

std::string FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    return path;
}

bool HomeFolder(std::string& path)
{
    std::string home = FromEnvironment("HOME");
    if (home.empty())
    {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384u);
        passwd entry{};
        passwd* result = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
            result->pw_dir)
        {
            home = result->pw_dir;
        }
    }
    if (home.empty())
    {
        return false;
    }
    path = WithoutTrailingSlashes(home);
    return true;
}

/// An environment variable holding an absolute path, else a folder under home.
bool EnvironmentOrHome(const char* variable, const char* underHome, std::string& path)
{
    const std::string value = FromEnvironment(variable);
    if (!value.empty() && value.front() == '/')
    {
        path = WithoutTrailingSlashes(value);
        return true;
    }
    std::string home;
    if (!HomeFolder(home))
    {
        return false;
    }
    path = home + "/" + underHome;
    return true;
}

} // namespace

bool GetKnownFolder(KnownFolder folder, std::string& path)
{
    switch (folder)
    {
    case KnownFolder::Desktop:
        return EnvironmentOrHome("XDG_DESKTOP_DIR", "Desktop", path);
    case KnownFolder::Downloads:
        return EnvironmentOrHome("XDG_DOWNLOAD_DIR", "Downloads", path);
    case KnownFolder::Documents:
        return EnvironmentOrHome("XDG_DOCUMENTS_DIR", "Documents", path);
    case KnownFolder::Home:
        return HomeFolder(path);
    case KnownFolder::AppData:
    {
        const std::string root = FromEnvironment("TARVEX_APPDATA_ROOT");
        if (!root.empty() && root.front() == '/')
        {
            path = WithoutTrailingSlashes(root);
            return true;
        }
        return EnvironmentOrHome("XDG_DATA_HOME", ".local/share", path);
    }
    case KnownFolder::UserWorking:
        return EnvironmentOrHome("XDG_STATE_HOME", ".local/state", path);
    case KnownFolder::UserData:
        return EnvironmentOrHome("XDG_DATA_HOME", ".local/share", path);
    }
    return false;
}

} // namespace Quenmar::Platform
