#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// The folders a user added to a file browser, kept in a JSON file
/// {"user-folders": [absolute paths]} in the user's own data folder (never
/// in the installed resources, which may be read-only and are shared by
/// every user). Message thread only.
class MCBUserFolderList
{
public:
    static constexpr const char* kKey = "user-folders";

    enum class AddResult
    {
        Added,
        AlreadyListed,
        Refused, ///< a file-system root, or a path that is no existing folder
    };

    /// `file` is the list file; `fileName` is what the log names.
    MCBUserFolderList(std::filesystem::path file, std::string fileName);

    /// The per-user place of a list file: <user working folder>/<maker>/<product>/<name>.
    /// Empty when the system tells no user folder.
    static std::filesystem::path UserDataFile(const std::string& product, const std::string& name);

    /// Replaces the list by the file's content; a missing or malformed file gives an empty list.
    void Load();
    /// Writes the list (indented), creating the folder; false (logged) when it cannot.
    bool Save() const;
    /// Adds the canonical form of `path` unless it is listed already; a root
    /// or an unusable path is refused (logged), the list and file unchanged.
    AddResult Add(const std::string& path, const std::string& browserName);
    /// Removes the entry that is the same folder as `path`, then rewrites the
    /// file either way. False (logged) when the path cannot be made canonical.
    bool Remove(const std::string& path, const std::string& browserName);
    /// The logs of a path that could not be added or removed (the list's own
    /// refusals, and a tree building after the change that failed), ending with
    /// the function that tells it and its line.
    static void LogRefusedAdd(const std::string& browserName, const std::string& path, const char* function,
                              int line);
    static void LogRefusedRemove(const std::string& browserName, const std::string& path,
                                 const char* function, int line);
    /// The listed entry that is the same folder as `path`, or end().
    std::vector<std::filesystem::path>::const_iterator Find(const std::filesystem::path& path) const;

    const std::vector<std::filesystem::path>& GetFolders() const { return mFolders; }
    const std::filesystem::path& GetFile() const { return mFile; }

private:
    std::filesystem::path mFile;
    std::string mFileName;
    std::vector<std::filesystem::path> mFolders;
};

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
