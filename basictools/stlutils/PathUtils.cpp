#include "stlutils/PathUtils.h"

#include "stlutils/AsciiCase.h"

#include "ModulePath.h"

#include <cstring>
#include <filesystem>
#include <iostream>

namespace Quenmar
{

namespace
{

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::size_t LastSeparator(std::string_view path)
{
    return path.find_last_of("/\\");
}

/// Position of the last '.' of the last path element, or npos.
std::size_t ExtensionDot(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
    {
        return dot;
    }
    const std::size_t separator = LastSeparator(path);
    if (separator != std::string_view::npos && separator > dot)
    {
        return std::string_view::npos;
    }
    return dot;
}

} // namespace

std::string GetFolderFromPath(std::string_view path)
{
    while (!path.empty() && IsSeparator(path.back()))
    {
        path.remove_suffix(1);
    }
    const std::size_t separator = LastSeparator(path);
    if (separator == std::string_view::npos)
    {
        return {};
    }
    std::string folder(path.substr(0, separator));
    for (char& c : folder)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    return folder;
}

std::string GetFileNameFromPath(std::string_view path)
{
    const std::size_t separator = LastSeparator(path);
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string RemoveExtension(std::string_view path)
{
    const std::size_t dot = ExtensionDot(path);
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string GetExtension(std::string_view path)
{
    const std::size_t dot = ExtensionDot(path);
    return std::string(dot == std::string_view::npos ? path : path.substr(dot));
}

bool IsExistingFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

const char* StripDirectoryFromPath(const char* path, const char* separators)
{
    if (path == nullptr)
    {
        return "";
    }
    const char* result = path;
    for (const char* p = path; *p != '\0'; ++p)
    {
        if (std::strchr(separators, *p) != nullptr)
        {
            result = p + 1;
        }
    }
    return result;
}

bool GetKnownFolderPath(Platform::KnownFolder folder, std::string& path)
{
    return Platform::GetKnownFolder(folder, path);
}

std::string GetDyLibFullPath()
{
    std::string path = Platform::GetOwnModulePath();
    UpperCaseDriveLetter(path);
    return path;
}

std::string GetHostFullPath()
{
    std::string path = Platform::GetExecutablePath();
    if (path.empty())
    {
        std::cerr << "GetHostFullPath failed\n";
    }
    return path;
}

void UpperCaseDriveLetter(std::string& path)
{
    if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]))
    {
        path[0] = stlutils::ToUpperAscii(path[0]);
    }
}

} // namespace Quenmar
