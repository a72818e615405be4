#include "graphics/CaseChecker.h"

#include "error/CException.h"
#include "graphics/GraphicsLog.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <system_error>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

bool EqualsIgnoringCase(const std::filesystem::path& a, const std::filesystem::path& b)
{
    return juce::String::fromUTF8(a.c_str()).equalsIgnoreCase(juce::String::fromUTF8(b.c_str()));
}

std::string WrongCaseText(const std::filesystem::path& requested, const std::filesystem::path& onDisk)
{
    return "Path " + requested.string() + " doesn't have the right case: expected " + onDisk.string();
}

std::filesystem::path AbsoluteNormal(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
    {
        absolute = path;
    }
    return absolute.lexically_normal();
}

/// One step of a walk: the element as asked and as found on disk.
struct ElementMatch
{
    bool mFound = false;
    bool mSameCase = false;
    std::filesystem::path mOnDisk;
};

ElementMatch MatchElement(const std::filesystem::path& directory, const std::filesystem::path& element)
{
    ElementMatch match;
    if (const auto entry = FindEntryIgnoringCase(directory, element))
    {
        match.mFound = true;
        match.mSameCase = (*entry == element);
        match.mOnDisk = *entry;
        return match;
    }
    // A directory that cannot be listed (no read permission) may still hold
    // the element: its case cannot be checked then.
    std::error_code error;
    if (std::filesystem::exists(directory / element, error))
    {
        match.mFound = true;
        match.mSameCase = true;
        match.mOnDisk = element;
    }
    return match;
}

} // namespace

std::optional<std::filesystem::path> FindEntryIgnoringCase(const std::filesystem::path& directory,
                                                           const std::filesystem::path& name)
{
    std::error_code error;
    std::filesystem::directory_iterator it(directory, error);
    if (error)
    {
        return std::nullopt;
    }
    std::vector<std::filesystem::path> variants;
    for (; it != std::filesystem::directory_iterator(); it.increment(error))
    {
        if (error)
        {
            break;
        }
        const std::filesystem::path entry = it->path().filename();
        if (entry == name)
        {
            return entry;
        }
        if (EqualsIgnoringCase(entry, name))
        {
            variants.push_back(entry);
        }
    }
    if (variants.empty())
    {
        return std::nullopt;
    }
    // Listings come in no fixed order: the smallest name keeps the answer stable.
    return *std::min_element(variants.begin(), variants.end());
}

void CheckPathCase(const std::filesystem::path& path)
{
    const std::filesystem::path absolute = AbsoluteNormal(path);
    std::filesystem::path partial = absolute.root_path();
    for (const std::filesystem::path& element : absolute.relative_path())
    {
        if (element.empty())
        {
            continue;
        }
        const ElementMatch match = MatchElement(partial, element);
        const std::filesystem::path directory = partial;
        partial /= element;
        if (!match.mFound)
        {
            throw CException("Internal error: path doesn't exist: " + partial.string(), "CaseChecker",
                             __LINE__);
        }
        if (!match.mSameCase)
        {
            const std::string text = WrongCaseText(partial, directory / match.mOnDisk);
            GraphicsLog::Log(LogLevel::Error, text);
            throw CException(text, "CaseChecker", __LINE__);
        }
    }
}

std::optional<std::filesystem::path> FindCaseVariant(const std::filesystem::path& path)
{
    const std::filesystem::path absolute = AbsoluteNormal(path);
    std::filesystem::path onDisk = absolute.root_path();
    bool differs = false;
    for (const std::filesystem::path& element : absolute.relative_path())
    {
        if (element.empty())
        {
            continue;
        }
        const ElementMatch match = MatchElement(onDisk, element);
        if (!match.mFound)
        {
            return std::nullopt;
        }
        differs = differs || !match.mSameCase;
        onDisk /= match.mOnDisk;
    }
    if (!differs)
    {
        return std::nullopt;
    }
    return onDisk;
}

void CaseChecker::CheckPath(const std::string& path)
{
    if (!mCheckingOn || mCheckedPaths.count(path) != 0)
    {
        return;
    }
    CheckPathCase(std::filesystem::u8path(path));
    mCheckedPaths.insert(path);
}

bool CaseChecker::ExplainMissing(const std::vector<std::string>& candidates) const
{
    for (const std::string& candidate : candidates)
    {
        const std::filesystem::path requested = std::filesystem::u8path(candidate);
        if (const auto onDisk = FindCaseVariant(requested))
        {
            const std::string text = WrongCaseText(AbsoluteNormal(requested), *onDisk);
            GraphicsLog::Log(LogLevel::Error, text);
            if (mCheckingOn)
            {
                throw CException(text, "CaseChecker", __LINE__);
            }
            return true;
        }
    }
    return false;
}

void CaseChecker::Reset()
{
    mCheckedPaths.clear();
}

} // namespace Quenmar::JuceQuenmarLib
