#include "Samples/SamplePaths.h"
#include "stlutils/utils.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <vector>

namespace Quenmar::JuceQuenmarLib::SamplePaths
{

namespace fs = boost::filesystem;

namespace
{
const char kSeparator = '/';

std::vector<std::string> SplitComponents(const std::string& path)
{
    return stlutils::Split(path, kSeparator);
}
} // namespace

std::string ToGenericText(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', kSeparator);
    return path;
}

std::string NormalizePathLexically(const std::string& path)
{
    const std::string text = ToGenericText(path);
    const bool complete = IsCompletePath(text);
    std::vector<std::string> kept;
    for (const std::string& component : SplitComponents(text))
    {
        if (component == ".")
            continue;
        if (component == "..")
        {
            if (!kept.empty() && kept.back() != "..")
                kept.pop_back();
            else if (!complete)
                kept.push_back(component);
            // "/.." is the root itself.
            continue;
        }
        kept.push_back(component);
    }
    std::string result = complete ? std::string(1, kSeparator) : std::string();
    for (std::size_t i = 0; i < kept.size(); ++i)
    {
        if (i > 0)
            result.push_back(kSeparator);
        result += kept[i];
    }
    return result;
}

std::string WeaklyCanonicalPath(const std::string& path)
{
    boost::system::error_code error;
    std::string text = ToGenericText(path);
    if (!IsCompletePath(text))
    {
        const fs::path current = fs::canonical(fs::current_path(error), error);
        text = JoinPath(current.generic_string(), text);
    }
    const std::vector<std::string> components = SplitComponents(NormalizePathLexically(text));
    // The longest existing head (the root always exists).
    std::size_t existing = 0;
    std::string head = "/";
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        const std::string candidate = JoinPath(i == 0 ? std::string() : head, components[i]);
        if (!fs::exists(fs::path(candidate), error))
            break;
        head = candidate;
        existing = i + 1;
    }
    std::string result = fs::canonical(fs::path(head), error).generic_string();
    if (error)
        result = head;
    for (std::size_t i = existing; i < components.size(); ++i)
        result = JoinPath(result, components[i]);
    return result;
}

bool IsCompletePath(const std::string& path)
{
    return !path.empty() && (path.front() == kSeparator || path.front() == '\\');
}

std::string JoinPath(const std::string& folder, const std::string& text)
{
    if (!folder.empty() && folder.back() == kSeparator)
        return folder + text;
    return folder + kSeparator + text;
}

} // namespace Quenmar::JuceQuenmarLib::SamplePaths
