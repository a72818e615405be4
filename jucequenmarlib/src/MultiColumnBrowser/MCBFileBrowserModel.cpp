#include "MultiColumnBrowser/MCBFileBrowserModel.h"

#include "MultiColumnBrowser/MCBLog.h"
#include "log/LogLevel.h"

#include <exception>

namespace fs = std::filesystem;

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

MCBFileBrowserModel::MCBFileBrowserModel(Options options, Output& output, MCBFileTreeConfig config,
                                         MCBUserFolderList userFolders, std::string browserName)
    : MCBBrowserModel(options, output), mSignals(output), mConfig(std::move(config)),
      mUserFolders(std::move(userFolders)), mBrowserName(std::move(browserName))
{
    SetNodeFilter(IsLeafOrFilledFolder);
}

std::unique_ptr<MCBTreeNode> MCBFileBrowserModel::CreateDataTree()
{
    if (mPendingTree)
        return std::move(mPendingTree);
    ++mTreeReadings;
    return MCBFileTree::Build(NextTreeConfig());
}

MCBFileTreeConfig MCBFileBrowserModel::NextTreeConfig()
{
    mUserFolders.Load();
    mConfig.mUserFolders = mUserFolders.GetFolders();
    return mConfig;
}

void MCBFileBrowserModel::RefreshWith(std::unique_ptr<MCBFileBrowserTreeNode> tree)
{
    mPendingTree = std::move(tree);
    RefreshData();
    mPendingTree.reset();
}

void MCBFileBrowserModel::OnTreeBuilt()
{
    if (GetRoot())
        MCBFileTree::SortTree(*GetRoot());
}

MCBTreeNode* MCBFileBrowserModel::FirstLeafMarked()
{
    mSelectionNotFound = true;
    return MCBFileTree::FirstLeaf(GetRoot());
}

MCBTreeNode* MCBFileBrowserModel::FindInitialNode()
{
    MCBTreeNode* root = GetRoot();
    if (!mSelection.mPathBound && !mSelection.mNameBound && mSelection.mDefaultItem.empty())
        return FirstLeafMarked();
    if (!mSelection.mPathBound)
    {
        mSelectionNotFound = false;
        MCBTreeNode* found =
            root && mSelection.mNameBound ? root->FindLeafByDisplayName(mSelection.mName) : nullptr;
        return found ? found : MCBFileTree::FirstLeaf(root);
    }
    fs::path path = fs::u8path(mSelection.mPath);
    if (path.empty())
    {
        if (!mSelection.mDummyItem.empty() && root)
        {
            mSelectionNotFound = false;
            return root->FindFirstDescendant([](const MCBTreeNode& node)
                                             { return node.mIsDummy && !IsNotice(node); });
        }
        if (mSelection.mDefaultItem.empty())
            return FirstLeafMarked();
        path = mConfig.mRootFolder / fs::u8path(mSelection.mDefaultItem);
    }
    if (MCBTreeNode* found = root ? MCBFileTree::FindByPath(*root, path) : nullptr)
    {
        mSelectionNotFound = false;
        return found;
    }
    return FirstLeafMarked();
}

MCBFileBrowserModel::ItemInfo MCBFileBrowserModel::GetItemInfo(std::size_t listIndex, long row) const
{
    ItemInfo info;
    const MCBTreeNode* node = FindNodeAt(listIndex, row);
    if (!node)
        return info;
    info.mFactory = node->mIsFactory;
    info.mLeaf = node->IsLeaf();
    info.mName = std::string(node->GetDisplayName());
    const auto* file = dynamic_cast<const MCBFileBrowserTreeNode*>(node);
    info.mRemovable = IsOnDisk(*node) && ((listIndex == 0 && file->mInUserFolder) ||
                                          (!file->mInUserFolder && (!file->mIsFactory || mSoundDesignMode)));
    return info;
}

bool MCBFileBrowserModel::IsOnDisk(const MCBTreeNode& node)
{
    // Any other node (the dummy item, a group a rule file made) has the path of
    // the folder above it: removing it would take that folder's whole content.
    const auto* file = dynamic_cast<const MCBFileBrowserTreeNode*>(&node);
    return file != nullptr && !file->mIsNotice;
}

bool MCBFileBrowserModel::RemoveNode(MCBTreeNode& node)
{
    if (!IsOnDisk(node))
        return false;
    const fs::path path = fs::u8path(node.GetFullPath());
    if (node.GetDepth() == 0 && !node.IsLeaf() && mUserFolders.Find(path) != mUserFolders.GetFolders().end())
    {
        // A user folder leaves the list; the folder itself stays on disk.
        mUserFolders.Remove(node.GetFullPath(), mBrowserName);
        return true;
    }
    return MCBFileSaving::RemoveListed(path, mConfig);
}

void MCBFileBrowserModel::OnSelectedPathChanged(const std::string& path)
{
    if (!GetRoot())
        return;
    mSelection.mPath = path;
    SelectInitialNode(FindInitialNode());
    MCBTreeNode* node = GetSelectedNode();
    if (!node)
        return;
    const std::vector<std::size_t> indexPath = node->GetIndexPath();
    for (std::size_t i = 0; i < indexPath.size(); ++i)
        Column(i).SelectRow(static_cast<long>(indexPath[i]), true);
    if (MCBTreeNode* parent = node->GetParent())
    {
        if (mSelectionNotFound)
        {
            // The legacy content names nothing of a file it does not list.
            const std::string stem = mSelection.mPathBound && !IsLegacyActivated()
                                         ? fs::u8path(path).stem().u8string()
                                         : std::string();
            mSignals.EmitSignal(kItemPathChanged, "");
            mSignals.EmitSignal(kItemNameChanged, stem);
            mSignals.EmitSignal(kParentItemNameChanged, "");
            mSignals.EmitSignal(kFirstColumnItemNameChanged, "");
        }
        else
        {
            mSignals.EmitSignal(kItemPathChanged, std::string(node->GetName()));
            mSignals.EmitSignal(kItemNameChanged, std::string(node->GetDisplayName()));
            mSignals.EmitSignal(kParentItemNameChanged, std::string(parent->GetDisplayName()));
            mSignals.EmitSignal(kFirstColumnItemNameChanged,
                                std::string(node->GetTopAncestor()->GetDisplayName()));
        }
    }
    ShowSelectedPath();
}

MCBUserFolderList::AddResult MCBFileBrowserModel::AddUserFolderDeferred(const std::string& path)
{
    mUserFolders.Load();
    return mUserFolders.Add(path, mBrowserName);
}

void MCBFileBrowserModel::RemoveUserFolder(const std::string& path, bool rebuild)
{
    mUserFolders.Load();
    if (!mUserFolders.Remove(path, mBrowserName) || !rebuild)
        return;
    try
    {
        RefreshData();
    }
    catch (const std::exception&)
    {
        MCBUserFolderList::LogRefusedRemove(mBrowserName, path, __func__, __LINE__);
    }
}

std::optional<std::string> MCBFileBrowserModel::SaveSelectedTarget() const
{
    const MCBTreeNode* selected = GetSelectedNode();
    if (!selected || !selected->IsLeaf() || selected->mIsDummy)
        return std::nullopt;
    return selected->GetFullPath();
}

bool MCBFileBrowserModel::Save(const std::string& path, const MCBFileSaving::Writer& writer)
{
    if (!mSelection.mPathBound && mSelection.mNameBound)
        mSelection.mName = fs::u8path(path).stem().u8string();
    if (!MCBFileSaving::Write(path, writer))
        return false;
    try
    {
        BuildDataTree();
    }
    catch (const std::exception& error)
    {
        // The file is saved; the browser keeps what it had built.
        MCBLog::Log("filesystem", LogLevel::Error, "Folder ", error.what(), __func__, __LINE__);
    }
    // The saved choice is the pre-selection too, whatever the mode: "Validate" acts on it.
    SelectInitialNode(FindInitialNode(), true);
    ShowSelectedPath();
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
