#include "Tutorials/TutorialFiles.h"

#include "log/LogHelpers.h"
#include "log/LogLevel.h"

#include <algorithm>
#include <climits>
#include <filesystem>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kCategory = "gui";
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

/// Adds the tutorial files of one folder and queues its sub-folders; a
/// folder that cannot be read (or stops being readable half way) is logged
/// and passed over with what it held so far, so it never hides the others.
void ListFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& pending,
                std::vector<TutorialFile>& files)
{
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
    {
        std::error_code typeError;
        // Links are not followed, as the walk never did: a link cannot loop it.
        if (entry->is_directory(typeError) && !entry->is_symlink(typeError))
        {
            pending.push_back(entry->path());
            continue;
        }
        const std::string path = entry->path().string();
        if (!EndsWith(path, kTutorialExtension))
            continue;
        const std::string fileName = entry->path().filename().string();
        files.push_back({fileName.substr(0, fileName.size() - kExtensionLength), path});
    }
    if (error)
        QUENMAR_LOG(kCategory, LogLevel::Warning, "Tutorials: cannot read the folder \"", folder.string(),
                    "\" (", error.message(), "), its tutorials are left out");
}
} // namespace

std::vector<TutorialFile> ListTutorialFiles(const std::string& folder)
{
    std::vector<TutorialFile> files;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return files;
    std::vector<std::filesystem::path> pending{folder};
    while (!pending.empty())
    {
        const std::filesystem::path next = std::move(pending.back());
        pending.pop_back();
        ListFolder(next, pending, files);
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
