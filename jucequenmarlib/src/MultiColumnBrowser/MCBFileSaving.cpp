#include "MultiColumnBrowser/MCBFileSaving.h"

#include "MultiColumnBrowser/MCBFileTree.h"
#include "MultiColumnBrowser/MCBLog.h"
#include "Preset/PresetNameValidity.h"
#include "log/LogLevel.h"

namespace fs = std::filesystem;

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser::MCBFileSaving
{

namespace
{

bool RemoveOne(const fs::path& path)
{
    std::error_code error;
    if (fs::remove(path, error))
        return true;
    MCBLog::Log("MCBFileBrowser", LogLevel::Error, "Failed to remove file", path,
                "Error code:", error ? error.message() : std::string("not found"), __func__, __LINE__);
    return false;
}

/// Removes the listed files below `folder`, then the folders left empty. A
/// folder that the reading leaves out (hidden, ignored, or any below the top
/// level with "all") is never entered: nothing of it was on show.
bool RemoveListedIn(const fs::path& folder, const MCBFileTreeConfig& config)
{
    bool allRemoved = true;
    std::error_code error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    for (const fs::path& entry : entries)
    {
        if (fs::is_symlink(fs::symlink_status(entry, error)))
            continue;
        const bool isFolder = fs::is_directory(entry, error);
        if (!MCBFileTree::TakesEntry(config, entry, isFolder, false))
            continue;
        if (isFolder)
            allRemoved = RemoveListedIn(entry, config) && allRemoved;
        else if (!config.mExtensions.empty())
            allRemoved = RemoveOne(entry) && allRemoved;
    }
    if (fs::is_empty(folder, error))
        fs::remove(folder, error);
    return allRemoved;
}

} // namespace

std::optional<std::string> SaveAsTarget(const fs::path& saveFolder, const std::string& typed,
                                        const std::vector<std::string>& extensions)
{
    if (saveFolder.empty() || typed.empty() || ValidateName(typed) != eNameValid)
        return std::nullopt;
    const std::string extension = extensions.empty() ? std::string() : extensions.front();
    return (saveFolder / fs::u8path(typed + extension)).generic_u8string();
}

bool NeedsConfirmation(const std::string& path)
{
    std::error_code error;
    return fs::exists(fs::u8path(path), error);
}

bool Write(const std::string& path, const Writer& writer)
{
    if (!writer)
    {
        MCBLog::Log("gui", LogLevel::Error, "Nothing writes the file \"", path, "\": not saved");
        return false;
    }
    if (!writer(path))
    {
        MCBLog::Log("gui", LogLevel::Error, "Writing the file \"", path, "\" failed");
        return false;
    }
    return true;
}

bool RemoveListed(const fs::path& path, const MCBFileTreeConfig& config)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::exists(status))
        return RemoveOne(path);
    if (!fs::is_directory(status))
        return RemoveOne(path);
    // With no accepted extension the browser lists every file but cannot
    // tell ours from the user's: a folder then goes only when empty.
    const bool removed = RemoveListedIn(path, config);
    if (!fs::exists(path, error))
        return removed;
    if (config.mExtensions.empty() || !removed)
    {
        MCBLog::Log("MCBFileBrowser", LogLevel::Error, "Failed to remove file", path,
                    "Error code:", "files the browser does not list stay", __func__, __LINE__);
        return false;
    }
    // Only files it does not list are left (the user's notes, a system's index
    // files): to the browser the folder is gone, and its next reading leaves it out.
    MCBLog::Log("MCBFileBrowser", LogLevel::Notice, "Kept the folder ", path,
                ": it holds files the browser does not list", __func__, __LINE__);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser::MCBFileSaving
