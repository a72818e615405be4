#pragma once

#include "MultiColumnBrowser/MCBFileBrowserTreeNode.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// What the file browser lists: the contents of its top-level folders (the
/// factory one, then the user one, or a single one), then the user's added
/// folders, keeping the files whose extension is accepted.
struct MCBFileTreeConfig
{
    std::filesystem::path mRootFolder;
    std::vector<std::string> mSubFolders;
    /// Where the user's own entry of mSubFolders (the second one) lies when
    /// set: the user's data folder, writable whatever the installation.
    std::filesystem::path mUserRootFolder;
    std::vector<std::filesystem::path> mUserFolders;
    /// With their dot, compared without regard to case; empty accepts every file.
    std::vector<std::string> mExtensions;
    std::vector<std::string> mIgnoredFolders;
    /// Below the top level no folders are listed ("ignore-folder" "all").
    bool mIgnoreSubfolders = false;
};

/// The attribute texts that fix a configuration.
struct MCBFileTreeAttributes
{
    std::string mComponentName;
    std::string mRootFolderName;
    std::optional<std::string> mExtensions;
    std::optional<std::string> mWildcards;
    std::string mIgnoreFolder;
    bool mUsesSampleFolder = false;
    bool mUsesFactoryUserPath = true;
};

namespace MCBFileTree
{

constexpr const char* kFactoryFolder = "Factory";
constexpr const char* kUserFolder = "User";

/// Limits that keep a huge or looping folder tree from filling the memory
/// and stalling the browser. Where one stops the listing, the folder gets a
/// notice row (last among its rows) that says so, and the log a line.
/// The deepest level listed (the first column is level 0): a folder there
/// shows the notice instead of its contents.
constexpr std::int64_t kMaxDepth = 32;
/// Entries read from one folder; a bigger one lists the first ones the
/// system gives.
constexpr std::size_t kMaxFolderEntries = 10000;
/// Entries listed in the whole tree.
constexpr std::size_t kMaxTreeEntries = 100000;

/// The configuration below `rootFolder` (the resources or the samples
/// folder). Throws CException when both extension attributes are given.
MCBFileTreeConfig MakeConfig(const MCBFileTreeAttributes& attributes,
                             const std::filesystem::path& rootFolder);

/// The folder of mSubFolders[index], resolved against its root.
std::filesystem::path SubFolderPath(const MCBFileTreeConfig& config, std::size_t index);
/// Creates the folder Save As saves into (the user entry's "User" folder)
/// and returns it; empty, with the error logged, when there is no user
/// entry or the folder cannot be made (the browser goes on without saving).
std::filesystem::path CreateUserSaveFolder(const MCBFileTreeConfig& config);

/// Reads the disk into a new tree (root at depth -1, unsorted, unpruned),
/// within the limits above; links inside the listed folders are not followed.
/// None when neither the root folder nor a user folder exists (logged).
/// Touches nothing but the disk and the log: it may run on any thread.
std::unique_ptr<MCBFileBrowserTreeNode> Build(const MCBFileTreeConfig& config);
/// Build on a worker thread of its own, so that a deep folder does not stall
/// the message thread; the configuration is copied.
std::future<std::unique_ptr<MCBFileBrowserTreeNode>> BuildAsync(MCBFileTreeConfig config);

/// Factory first and User last among siblings, then folders before files,
/// then the natural order of the display names; renumbers every level.
void SortTree(MCBTreeNode& root);

/// The first leaf below the root (none without one).
MCBTreeNode* FirstLeaf(MCBTreeNode* root);
/// The node whose full path is the same file-system path as `path`.
MCBTreeNode* FindByPath(MCBTreeNode& root, const std::filesystem::path& path);

/// Whether the file's extension is accepted.
bool IsAccepted(const std::vector<std::string>& extensions, const std::filesystem::path& file);
/// Whether a reading lists an entry of a folder: an accepted file, or a
/// folder its rules allow (whose entries it then reads). `parentIsRoot`:
/// the entry is one of the top level's. Links are never taken (not decided here).
bool TakesEntry(const MCBFileTreeConfig& config, const std::filesystem::path& entry, bool isFolder,
                bool parentIsRoot);

} // namespace MCBFileTree

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
