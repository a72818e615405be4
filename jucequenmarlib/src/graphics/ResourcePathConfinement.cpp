#include "graphics/ResourcePathConfinement.h"

#include <filesystem>

namespace Quenmar::JuceQuenmarLib::ResourcePathConfinement
{

namespace
{

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool HasParentElement(std::string_view name)
{
    std::size_t start = 0;
    while (start <= name.size())
    {
        std::size_t end = start;
        while (end < name.size() && !IsSeparator(name[end]))
        {
            ++end;
        }
        if (name.substr(start, end - start) == "..")
        {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

Refusal CheckRelativeName(std::string_view name)
{
    if (name.empty())
    {
        return Refusal::Empty;
    }
    if (name.find('\0') != std::string_view::npos)
    {
        return Refusal::NulCharacter;
    }
    if (IsSeparator(name[0]) || (name.size() > 1 && name[1] == ':'))
    {
        return Refusal::Absolute;
    }
    if (HasParentElement(name))
    {
        return Refusal::ParentReference;
    }
    return Refusal::None;
}

const char* Describe(Refusal refusal)
{
    switch (refusal)
    {
    case Refusal::None:
        return "accepted";
    case Refusal::Empty:
        return "empty name";
    case Refusal::Absolute:
        return "absolute name";
    case Refusal::ParentReference:
        return "name leaves its folder with \"..\"";
    case Refusal::NulCharacter:
        return "name holds a NUL character";
    }
    return "refused";
}

bool IsInsideFolder(const std::string& path, const std::string& folder)
{
    if (folder.empty() || path.empty() || HasParentElement(path))
    {
        return false;
    }
    const std::filesystem::path normalPath = std::filesystem::path(path).lexically_normal();
    const std::filesystem::path normalFolder = std::filesystem::path(folder).lexically_normal();
    if (!normalPath.is_absolute() || !normalFolder.is_absolute())
    {
        return false;
    }
    auto pathElement = normalPath.begin();
    for (const std::filesystem::path& folderElement : normalFolder)
    {
        // A trailing separator leaves an empty last element.
        if (folderElement.empty())
        {
            continue;
        }
        if (pathElement == normalPath.end() || *pathElement != folderElement)
        {
            return false;
        }
        ++pathElement;
    }
    return pathElement != normalPath.end();
}

bool IsInsideAnyFolder(const std::string& path, const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders)
    {
        if (IsInsideFolder(path, folder))
        {
            return true;
        }
    }
    return false;
}

std::string WithForwardSlashes(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    return result;
}

} // namespace Quenmar::JuceQuenmarLib::ResourcePathConfinement
