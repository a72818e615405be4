#include "ModulePath.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace Quenmar::Platform
{

std::string GetExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
    {
        return {};
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string GetOwnModulePath()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&GetOwnModulePath), &info) == 0 || info.dli_fname == nullptr ||
        info.dli_fname[0] == '\0')
    {
        return GetExecutablePath();
    }
    if (info.dli_fname[0] == '/')
    {
        return info.dli_fname;
    }
    // The program itself is reported by the name it was started with, which
    // may be relative: resolve it, and fall back to the kernel's answer.
    char resolved[PATH_MAX];
    if (::realpath(info.dli_fname, resolved) != nullptr)
    {
        return resolved;
    }
    return GetExecutablePath();
}

} // namespace Quenmar::Platform
