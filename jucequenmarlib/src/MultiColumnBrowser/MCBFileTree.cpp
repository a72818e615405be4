#include "MultiColumnBrowser/MCBFileTree.h"

#include "MultiColumnBrowser/MCBLog.h"
#include "error/CException.h"
#include "log/LogLevel.h"
#include "stlutils/AsciiCase.h"
#include "stlutils/utils.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser::MCBFileTree
{

namespace
{

constexpr const char* kIgnoreAll = "all";

std::vector<std::string> SplitList(const std::string& text)
{
    return stlutils::Split(text, ';');
}

bool HasFactoryFolder(const std::string& fullPath)
{
    return fullPath.find(std::string("/") + kFactoryFolder + "/") != std::string::npos;
}

std::unique_ptr<MCBFileBrowserTreeNode> MakeFolderNode(const fs::path& path)
{
    auto node = std::make_unique<MCBFileBrowserTreeNode>(path.generic_string(), path.generic_string(), false);
    node->mHasCompletePath = true;
    return node;
}

/// Adds a notice row to `folder` and logs why its listing stopped.
void AddNotice(MCBFileBrowserTreeNode& folder, const std::string& text)
{
    auto node = std::make_unique<MCBFileBrowserTreeNode>(text, text, true);
    node->mIsNotice = true;
    node->mIsDummy = true;
    node->mInUserFolder = folder.mInUserFolder;
    node->mIsFactory = folder.mIsFactory;
    folder.AddChild(std::move(node));
    MCBLog::Log("filesystem", LogLevel::Warning, "Folder ", folder.GetFullPath(), ": ", text, __func__,
                __LINE__);
}

class FolderLister
{
public:
    explicit FolderLister(const MCBFileTreeConfig& config) : mConfig(config) {}

    /// Appends the accepted entries of `folder` (the parent's own path when
    /// none) to `parent`, within the entry limits; returns the folders made.
    std::vector<MCBFileBrowserTreeNode*> List(MCBFileBrowserTreeNode& parent,
                                              const std::optional<fs::path>& folder, bool completePaths)
    {
        const fs::path path = folder ? *folder : fs::path(parent.GetFullPath());
        std::vector<MCBFileBrowserTreeNode*> folders;
        std::error_code error;
        fs::directory_iterator entries(path, fs::directory_options::skip_permission_denied, error);
        std::size_t read = 0;
        for (; !error && entries != fs::directory_iterator(); entries.increment(error))
        {
            if (const std::string full = Full(read); !full.empty())
            {
                AddNotice(parent, full);
                break;
            }
            ++read;
            if (MCBFileBrowserTreeNode* made = Add(parent, *entries, completePaths))
                folders.push_back(made);
        }
        if (error)
            MCBLog::Log("filesystem", LogLevel::Error, "Folder ", path,
                        " couldn't be read from the disk. Cannot create data tree", __func__, __LINE__);
        return folders;
    }

private:
    /// Why nothing more is listed after `read` entries of a folder; empty while there is room.
    std::string Full(std::size_t read) const
    {
        if (read >= kMaxFolderEntries)
            return "More than " + std::to_string(kMaxFolderEntries) + " entries here, the rest is not listed";
        if (mListed >= kMaxTreeEntries)
            return "More than " + std::to_string(kMaxTreeEntries) + " entries in all, the rest is not listed";
        return std::string();
    }

    /// The node of one entry, when the configuration takes it; the folder made, if it is one.
    MCBFileBrowserTreeNode* Add(MCBFileBrowserTreeNode& parent, const fs::directory_entry& entry,
                                bool completePaths)
    {
        std::error_code statusError;
        // A link is never followed, so no link can make the tree loop.
        if (entry.is_symlink(statusError))
            return nullptr;
        const bool isFolder = entry.is_directory(statusError);
        if (!TakesEntry(mConfig, entry.path(), isFolder, !parent.GetParent()))
            return nullptr;
        const std::string name = entry.path().filename().string();
        auto node = std::make_unique<MCBFileBrowserTreeNode>(
            name, completePaths ? entry.path().generic_string() : name, !isFolder);
        node->mHasCompletePath = completePaths;
        node->mInUserFolder = parent.mInUserFolder;
        node->mIsFactory = parent.mIsFactory;
        ++mListed;
        auto* added = static_cast<MCBFileBrowserTreeNode*>(parent.AddChild(std::move(node)));
        return isFolder ? added : nullptr;
    }

    const MCBFileTreeConfig& mConfig;
    std::size_t mListed = 0;
};

bool AllowsFolder(const MCBFileTreeConfig& config, const std::string& name, bool parentIsRoot)
{
    const auto& ignored = config.mIgnoredFolders;
    return std::find(ignored.begin(), ignored.end(), name) == ignored.end() && name.rfind('.', 0) != 0 &&
           (!config.mIgnoreSubfolders || parentIsRoot);
}

bool SortsBefore(const MCBTreeNode& a, const MCBTreeNode& b)
{
    if (IsNotice(a) || IsNotice(b))
        return !IsNotice(a);
    const std::string_view nameA = a.GetDisplayName();
    const std::string_view nameB = b.GetDisplayName();
    if (nameA == kFactoryFolder && nameB != kFactoryFolder)
        return true;
    if (nameA == kFactoryFolder || nameA == kUserFolder || nameB == kFactoryFolder)
        return false;
    if (nameB == kUserFolder)
        return true;
    if (a.IsLeaf() != b.IsLeaf())
        return !a.IsLeaf();
    return NaturalLess(nameA, nameB);
}

} // namespace

bool IsAccepted(const std::vector<std::string>& extensions, const fs::path& file)
{
    if (extensions.empty())
        return true;
    const std::string extension = stlutils::ToLowerAscii(file.extension().string());
    if (extension.empty())
        return false;
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const std::string& accepted)
                       { return stlutils::ToLowerAscii(accepted) == extension; });
}

bool TakesEntry(const MCBFileTreeConfig& config, const fs::path& entry, bool isFolder, bool parentIsRoot)
{
    if (config.mExtensions.empty())
        return true;
    if (isFolder)
        return AllowsFolder(config, entry.filename().generic_string(), parentIsRoot);
    return IsAccepted(config.mExtensions, entry);
}

MCBFileTreeConfig MakeConfig(const MCBFileTreeAttributes& attributes, const fs::path& rootFolder)
{
    const bool hasExtensions = attributes.mExtensions && !attributes.mExtensions->empty();
    const bool hasWildcards = attributes.mWildcards && !attributes.mWildcards->empty();
    if (attributes.mExtensions && attributes.mWildcards)
        QUENMAR_THROW(
            "[MCBFileBrowser] cannot use both attributes 'wildcards' and 'extensions' together, prefer "
            "using attribute extensions");
    MCBFileTreeConfig config;
    config.mRootFolder = rootFolder;
    if (attributes.mUsesFactoryUserPath)
    {
        for (const char* word : {kFactoryFolder, kUserFolder})
            config.mSubFolders.push_back(
                attributes.mUsesSampleFolder
                    ? (fs::path(word) / attributes.mRootFolderName).generic_string()
                    : (fs::path(attributes.mRootFolderName) / word).generic_string());
    }
    else
    {
        config.mSubFolders.push_back(attributes.mRootFolderName);
    }
    if (hasExtensions)
    {
        config.mExtensions = SplitList(*attributes.mExtensions);
    }
    else if (hasWildcards)
    {
        for (const std::string& token : SplitList(*attributes.mWildcards))
            if (token.front() == '*')
                config.mExtensions.push_back(token.substr(1));
        MCBLog::Log("gui", LogLevel::Warning, attributes.mComponentName,
                    " MCBFileBrowser uses legacy attribute \"wildcards\", should be ported to \"extensions\" "
                    "and format "
                    "should be adapted.");
    }
    config.mIgnoredFolders = SplitList(attributes.mIgnoreFolder);
    config.mIgnoreSubfolders =
        !config.mIgnoredFolders.empty() && config.mIgnoredFolders.front() == kIgnoreAll;
    return config;
}

fs::path SubFolderPath(const MCBFileTreeConfig& config, std::size_t index)
{
    const bool isUserEntry = index == 1 && !config.mUserRootFolder.empty();
    return (isUserEntry ? config.mUserRootFolder : config.mRootFolder) / config.mSubFolders.at(index);
}

fs::path CreateUserSaveFolder(const MCBFileTreeConfig& config)
{
    if (config.mSubFolders.size() < 2)
        return {};
    const fs::path folder = SubFolderPath(config, 1) / kUserFolder;
    std::error_code error;
    const bool made = fs::create_directories(folder, error);
    if (error)
    {
        MCBLog::Log("filesystem", LogLevel::Error, "Could not create folder. Path is : ", folder, " (",
                    error.message(), "): saving is off", __func__, __LINE__);
        return {};
    }
    if (!made)
        MCBLog::Log("init", LogLevel::Debug, "Could not create folder. Path is : ", folder, __func__,
                    __LINE__);
    return folder;
}

std::unique_ptr<MCBFileBrowserTreeNode> Build(const MCBFileTreeConfig& config)
{
    std::error_code error;
    if (!fs::exists(config.mRootFolder, error) && config.mUserFolders.empty())
    {
        MCBLog::Log("filesystem", LogLevel::Error, "Root folder ", config.mRootFolder,
                    "not found on disk. Cannot create data tree", __func__, __LINE__);
        return nullptr;
    }
    auto root = MakeFolderNode(config.mRootFolder);
    root->SetDepth(-1);
    FolderLister lister(config);
    std::vector<MCBFileBrowserTreeNode*> pending;
    for (std::size_t index = 0; index < config.mSubFolders.size(); ++index)
    {
        const fs::path folder = SubFolderPath(config, index);
        if (!fs::is_directory(folder, error))
        {
            MCBLog::Log("filesystem", LogLevel::Error, "Folder ", folder.generic_string(),
                        " not found on disk. Cannot create data tree", __func__, __LINE__);
            continue;
        }
        const auto folders = lister.List(*root, folder, true);
        pending.insert(pending.end(), folders.begin(), folders.end());
    }
    for (const fs::path& userFolder : config.mUserFolders)
    {
        if (!fs::is_directory(userFolder, error))
        {
            MCBLog::Log("filesystem", LogLevel::Warning, "Folder ", userFolder,
                        " not found on disk. Did not add it to the data-tree.", __func__, __LINE__);
            continue;
        }
        auto node = MakeFolderNode(userFolder);
        node->mInUserFolder = true;
        pending.push_back(static_cast<MCBFileBrowserTreeNode*>(root->AddChild(std::move(node))));
    }
    for (MCBFileBrowserTreeNode* folder : pending)
        folder->mIsFactory = HasFactoryFolder(folder->GetFullPath());
    while (!pending.empty())
    {
        std::vector<MCBFileBrowserTreeNode*> next;
        for (MCBFileBrowserTreeNode* folder : pending)
        {
            if (folder->GetDepth() >= kMaxDepth)
            {
                AddNotice(*folder,
                          "Folders deeper than " + std::to_string(kMaxDepth) + " levels are not listed");
                continue;
            }
            const auto folders = lister.List(*folder, std::nullopt, false);
            next.insert(next.end(), folders.begin(), folders.end());
        }
        pending = std::move(next);
    }
    return root;
}

std::future<std::unique_ptr<MCBFileBrowserTreeNode>> BuildAsync(MCBFileTreeConfig config)
{
    return std::async(std::launch::async, [config = std::move(config)] { return Build(config); });
}

void SortTree(MCBTreeNode& root)
{
    root.SortChildren(SortsBefore);
    for (const auto& child : root.GetChildren())
        if (child && child->HasChildren())
            SortTree(*child);
}

MCBTreeNode* FirstLeaf(MCBTreeNode* root)
{
    if (!root)
        return nullptr;
    if (root->IsLeaf())
        return root;
    for (const auto& child : root->GetChildren())
        if (child)
            if (MCBTreeNode* leaf = child->GetFirstLeaf())
                return leaf;
    return nullptr;
}

MCBTreeNode* FindByPath(MCBTreeNode& root, const fs::path& path)
{
    const fs::path wanted = path.lexically_normal();
    const auto same = [&wanted](const MCBTreeNode& node)
    { return fs::path(node.GetFullPath()).lexically_normal() == wanted; };
    for (const auto& child : root.GetChildren())
    {
        if (!child)
            continue;
        if (same(*child))
            return child.get();
        if (MCBTreeNode* found = child->FindFirstDescendant(same))
            return found;
    }
    return nullptr;
}

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser::MCBFileTree
