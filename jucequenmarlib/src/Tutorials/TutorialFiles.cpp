#include "Tutorials/TutorialFiles.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kTutorialExtension = ".xml";
constexpr std::size_t kExtensionLength = 4;

bool EndsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

/// A decimal integer at the start of text as std::stoi reads it (32 bits).
bool ReadsAsInteger(const std::string& text)
{
    try
    {
        const long long value = std::stoll(text);
        return value >= INT_MIN && value <= INT_MAX;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace

std::vector<TutorialFile> ListTutorialFiles(const std::string& folder)
{
    std::vector<TutorialFile> files;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return files;
    std::set<std::string> seen;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
    {
        const std::string path = entry->path().string();
        if (!EndsWith(path, kTutorialExtension) || !seen.insert(path).second)
            continue;
        const std::string fileName = entry->path().filename().string();
        files.push_back({fileName.substr(0, fileName.size() - kExtensionLength), path});
    }
    return files;
}

std::string GetTutoDisplayName(const std::string& name)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= name.size())
    {
        const std::size_t end = std::min(name.find('_', start), name.size());
        if (end > start)
            pieces.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    if (pieces.empty())
        return std::string();
    if (pieces.size() > 1 && ReadsAsInteger(pieces.front()))
        return pieces[1];
    return pieces.front();
}

} // namespace Quenmar::JuceQuenmarLib
