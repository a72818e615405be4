#include "DynamicLibraryPlatform.h"

#include <cerrno>
#include <dlfcn.h>

namespace Quenmar::Platform
{

LibraryHandle OpenLibrary(const std::string& path, std::string& errorText)
{
    ::dlerror(); // clear an earlier failure
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* reason = ::dlerror();
        errorText = reason != nullptr ? reason : std::to_string(errno);
    }
    return handle;
}

void* FindLibrarySymbol(LibraryHandle library, const char* name)
{
    if (library == nullptr || name == nullptr)
    {
        return nullptr;
    }
    return ::dlsym(library, name);
}

void CloseLibrary(LibraryHandle library)
{
    if (library != nullptr)
    {
        ::dlclose(library);
    }
}

LibraryHandle HoldOwnLibrary()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&HoldOwnLibrary), &info) == 0 || info.dli_fname == nullptr ||
        info.dli_fname[0] == '\0')
    {
        return nullptr;
    }
    // The loader matches the name against the loaded libraries' own names
    // first, so a library loaded by a relative path is found whatever the
    // current folder is now; RTLD_NOLOAD never loads a second copy.
    return ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
}

bool IsLibraryLoaded(const std::string& path)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
    {
        return false;
    }
    ::dlclose(handle);
    return true;
}

} // namespace Quenmar::Platform
