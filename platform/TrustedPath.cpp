#include "TrustedPath.h"

#include <sys/stat.h>
#include <unistd.h>

namespace Quenmar::Platform
{

namespace
{
constexpr uid_t kRootUser = 0;
} // namespace

std::string UntrustedReason(const std::string& path)
{
    struct stat info
    {
    };
    if (path.empty() || ::lstat(path.c_str(), &info) != 0)
        return "nothing at " + path;
    if (S_ISLNK(info.st_mode))
        return path + " is a symbolic link";
    if (info.st_uid != ::geteuid() && info.st_uid != kRootUser)
        return path + " belongs to another user";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return path + " is writable by other users";
    return {};
}

} // namespace Quenmar::Platform
