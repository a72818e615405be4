#include "MultiColumnBrowser/MCBBrowserModel.h"

#include "MultiColumnBrowser/MCBRuleFiles.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

namespace
{

using Path = std::vector<std::size_t>;

std::size_t DepthOf(const MCBTreeNode& node)
{
    return node.GetDepth() < 0 ? 0 : static_cast<std::size_t>(node.GetDepth());
}

bool Agree(const Path& a, const Path& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

long RowOf(const MCBTreeNode& node)
{
    return static_cast<long>(*node.GetIndex());
}

bool IsAncestorOf(const MCBTreeNode& ancestor, const MCBTreeNode* node)
{
    for (; node; node = node->GetParent())
        if (node == &ancestor)
            return true;
    return false;
}

} // namespace

MCBBrowserModel::MCBBrowserModel(Options options, Output& output) : mOptions(options), mOutput(output) {}

MCBBrowserModel::~MCBBrowserModel() = default;

void MCBBrowserModel::SetRoot(std::unique_ptr<MCBTreeNode> root)
{
    mSelectedNode = nullptr;
    mPreSelectedNode = nullptr;
    mRoot = std::move(root);
}

void MCBBrowserModel::BuildDataTree()
{
    std::unique_ptr<MCBTreeNode> built = CreateDataTree();
    if (!built)
        return;
    SetRoot(std::move(built));
    AddDummyItem();
    // A rule that cannot be followed (a destination through a file) stops the
    // rules there; what was built is still pruned and ordered before the
    // failure goes on to the caller.
    std::exception_ptr failure;
    try
    {
        ApplyRuleFiles();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (mNodeFilter)
        MultiColumnBrowser::FilterTree(*mRoot, mNodeFilter);
    OnTreeBuilt();
    if (failure)
        std::rethrow_exception(failure);
}

void MCBBrowserModel::ApplyRuleFiles()
{
    if (!mRules.mMergeDelimiter.empty())
        mRoot->ForEachNode([this](MCBTreeNode& node) { node.MergeSimilarNodes(mRules.mMergeDelimiter); });
    if (!mRules.mReorderFile.empty())
        mRoot->ApplyReorderRules(MCBRuleFiles::ReadReorderRules(mRules.mReorderFile, mLegacyActivated));
    if (!mRules.mUnlistedFile.empty())
        mRoot->ApplyReorderRules(
            MCBRuleFiles::BuildUnlistedRules(mRules.mUnlistedFile, *mRoot, mRules.mUnlistedCategory));
    if (!mRules.mRegroupFile.empty())
        mRoot->ApplyRegroupRules(MCBRuleFiles::ReadRegroupRules(mRules.mRegroupFile));
}

void MCBBrowserModel::AddDummyItem()
{
    if (mRules.mDummyItem.empty() || !mRoot)
        return;
    const std::vector<std::string> parts = MCBRuleFiles::SplitFields(mRules.mDummyItem, '/');
    MCBTreeNode* node = mRoot.get();
    for (std::size_t i = 0; i < parts.size() && node; ++i)
    {
        MCBTreeNode* next = node->GetChildNamed(parts[i]);
        if (!next && !node->IsLeaf())
            next =
                node->AddChild(std::make_unique<MCBTreeNode>(parts[i], std::string(), i + 1 == parts.size()));
        node = next;
    }
    if (node && node != mRoot.get())
        node->mIsDummy = true;
}

MCBTreeNode* MCBBrowserModel::FindInitialNode()
{
    return mRoot ? mRoot->GetFirstLeaf() : nullptr;
}

void MCBBrowserModel::RefreshData()
{
    // Whatever tree there is after a failed build gets its choice and columns.
    std::exception_ptr failure;
    try
    {
        BuildDataTree();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    SelectInitialNode(FindInitialNode());
    ShowSelectedPath();
    if (failure)
        std::rethrow_exception(failure);
}

void MCBBrowserModel::SelectRandom(const std::function<std::size_t(std::size_t)>& draw)
{
    if (!mRoot)
        return;
    if (mRules.mRandomRestrictionFile.empty())
    {
        SelectRandom({mRoot.get()}, draw);
        return;
    }
    std::string top;
    if (mSelectedNode && !mSelectedNode->GetIndexPath().empty())
        if (MCBTreeNode* topNode = mRoot->GetChildWithIndex(mSelectedNode->GetIndexPath().front()))
            top = std::string(topNode->GetName());
    SelectRandom(MCBRuleFiles::ReadRandomCandidates(mRules.mRandomRestrictionFile, top, *mRoot), draw);
}

MCBColumnState& MCBBrowserModel::Column(std::size_t index)
{
    if (mColumns.size() <= index)
        mColumns.resize(index + 1);
    return mColumns[index];
}

void MCBBrowserModel::TruncateColumns(std::size_t count)
{
    if (count < mColumns.size())
        mColumns.resize(count);
}

void MCBBrowserModel::SelectRowsAlong(const MCBTreeNode& node)
{
    const Path path = node.GetIndexPath();
    for (std::size_t i = 0; i < path.size() && i < mColumns.size(); ++i)
        mColumns[i].SelectRow(static_cast<long>(path[i]), false);
}

void MCBBrowserModel::SelectInitialNode(MCBTreeNode* node, bool alsoPreSelect)
{
    mSelectedNode = node;
    if (alsoPreSelect)
        mPreSelectedNode = node;
    if (!node)
        return;
    mCurrentList = DepthOf(*node);
    TruncateColumns(DepthOf(*node) + (node->IsLeaf() ? 1 : 2));
}

void MCBBrowserModel::ShowSelectedPath()
{
    if (!mShowing)
        return;
    if (!mRoot || !mSelectedNode)
    {
        TruncateColumns(0);
        return;
    }
    MCBTreeNode* node = mRoot.get();
    const Path path = mSelectedNode->GetIndexPath();
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        MCBTreeNode* child = node->IsLeaf() ? nullptr : node->GetChildWithIndex(path[i]);
        if (!child)
        {
            Column(i);
            return;
        }
        node = child;
        MCBColumnState& column = Column(i);
        column.mRowCount = static_cast<long>(child->GetParent()->GetChildCount());
        column.SelectRow(path[i], true);
    }
}

void MCBBrowserModel::SelectNode(MCBTreeNode* node, bool preSelect)
{
    if (!node)
        return;
    const std::size_t depth = DepthOf(*node);
    Column(depth);
    ShowNode(node, preSelect);
    const std::string path = node->GetFullPath();
    const std::string name(node->GetDisplayName());
    TruncateColumns(depth + (node->IsLeaf() || !node->HasChildren() ? 1 : 2));
    if (preSelect)
    {
        if (node->GetIndex())
        {
            mPreSelectedNode = node;
            Column(depth).mPreSelectedRow = RowOf(*node);
        }
    }
    else
    {
        if (node->GetIndex())
        {
            mSelectedNode = node;
            if (RowOf(*node) < Column(depth).mRowCount)
                Column(depth).SelectRow(RowOf(*node), true);
        }
        if (node->IsLeaf())
        {
            if (MCBTreeNode* parent = node->GetParent())
            {
                mOutput.EmitSignal(kParentItemNameChanged, std::string(parent->GetDisplayName()));
                mOutput.EmitSignal(kFirstColumnItemNameChanged,
                                   std::string(node->GetTopAncestor()->GetDisplayName()));
            }
            mOutput.EmitSignal(kItemNameChanged, name);
            mOutput.EmitSignal(kItemPathChanged, path);
        }
    }
    if (mOptions.mNotifyParamChange && node->IsLeaf())
    {
        // The dummy item stands for "nothing chosen".
        const bool dummy = node->mIsDummy;
        mOutput.WriteParam(preSelect ? Output::Param::PreSelectedPath : Output::Param::SelectedPath,
                           dummy ? "" : path);
        mOutput.WriteParam(preSelect ? Output::Param::PreSelectedName : Output::Param::SelectedName,
                           dummy ? "" : name);
    }
    if (!preSelect && mSelectedNode && node->GetParent() != mRoot.get())
        SelectRowsAlong(*mSelectedNode);
}

void MCBBrowserModel::ShowNode(MCBTreeNode* node, bool preSelect)
{
    if (!node || !node->GetIndex())
        return;
    const std::size_t depth = DepthOf(*node);
    MCBColumnState& column = Column(depth);
    if (mOptions.mPreSelection || preSelect)
    {
        mPreSelectedNode = node;
        if (RowOf(*node) < column.mRowCount)
            column.mPreSelectedRow = RowOf(*node);
    }
    else
    {
        mSelectedNode = node;
        if (RowOf(*node) < column.mRowCount)
            column.SelectRow(RowOf(*node), true);
    }
    const Path selected = mSelectedNode ? mSelectedNode->GetIndexPath() : Path();
    const Path shown = node->GetIndexPath();
    MCBTreeNode* first = node->IsLeaf() ? nullptr : node->GetChildWithIndex(0);
    if (first)
    {
        MCBColumnState& next = Column(depth + 1);
        next.mRowCount = static_cast<long>(node->GetChildCount());
        next.SelectRow(-1, true);
        if (Agree(selected, shown) && depth + 1 < selected.size())
            next.SelectRow(static_cast<long>(selected[depth + 1]), true);
    }
    mCurrentList = depth;
    if (node->IsLeaf())
        TruncateColumns(depth + 1);
    else if (!first || first->IsLeaf())
        TruncateColumns(depth + 2);
}

bool MCBBrowserModel::Navigate(long step, bool preSelect, bool wrap, bool leafOnly)
{
    mNavigationUpward.clear();
    MCBTreeNode* start = preSelect ? mPreSelectedNode : mSelectedNode;
    if (!start)
        return false;
    MCBTreeNode* target = start->StepFrom(static_cast<std::size_t>(std::labs(step)), step >= 0,
                                          mOptions.mBrowsingRotation || wrap, leafOnly);
    if (!target)
        return false;
    const Path from = start->GetIndexPath();
    const Path to = target->GetIndexPath();
    const bool sameColumn =
        from.size() == to.size() && !to.empty() && std::equal(to.begin(), to.end() - 1, from.begin());
    mNavigationUpward.assign(to.size(), std::nullopt);
    if (!sameColumn)
    {
        // Each column laid out again along the new path scrolls the way its row moved.
        for (std::size_t i = 0; i < to.size(); ++i)
            mNavigationUpward[i] = i < from.size() ? to[i] < from[i] : to.size() >= from.size();
        MCBTreeNode* node = mRoot.get();
        for (std::size_t i = 0; node && i < to.size(); ++i)
        {
            MCBTreeNode* child = node->IsLeaf() ? nullptr : node->GetChildWithIndex(to[i]);
            if (!child)
                break;
            Column(i).mRowCount = static_cast<long>(node->GetChildCount());
            ShowNode(child, false);
            if (mSelectedNode)
            {
                const Path selected = mSelectedNode->GetIndexPath();
                MCBTreeNode* selectedAtDepth = mSelectedNode;
                while (selectedAtDepth && DepthOf(*selectedAtDepth) > i)
                    selectedAtDepth = selectedAtDepth->GetParent();
                if (selectedAtDepth && selectedAtDepth->GetParent() == node && i < selected.size())
                    Column(i).SelectRow(static_cast<long>(selected[i]), false);
            }
            node = child;
        }
        TruncateColumns(to.size());
    }
    mCurrentList = to.empty() ? 0 : to.size() - 1;
    SelectNode(target, preSelect);
    // The current column: up when the node stepped to lies before the one left, compared at
    // its own depth, or at the depth left when the step went deeper.
    if (!to.empty() && !from.empty())
    {
        const std::size_t k = std::min(mCurrentList, from.size() - 1);
        mNavigationUpward[mCurrentList] = to[k] < from[k];
    }
    std::size_t keep = mCurrentList + 1;
    for (MCBTreeNode* node = target->IsLeaf() ? nullptr : target->GetChildWithIndex(0); node;
         node = node->IsLeaf() ? nullptr : node->GetChildWithIndex(0))
    {
        MCBColumnState& column = Column(DepthOf(*node));
        column.mRowCount = static_cast<long>(node->GetParent()->GetChildCount());
        if (mSelectedNode && mSelectedNode->GetParent() == node->GetParent())
            column.SelectRow(static_cast<long>(mSelectedNode->GetIndexPath()[DepthOf(*node)]), false);
        keep = DepthOf(*node) + 1;
        if (!node->HasChildren())
            break;
    }
    TruncateColumns(keep);
    return true;
}

bool MCBBrowserModel::GoBack(bool preSelect)
{
    MCBTreeNode* node = preSelect ? mPreSelectedNode : mSelectedNode;
    if (!node || !node->GetParent() || !node->GetIndex() || mCurrentList == 0 ||
        mCurrentList >= mColumns.size())
        return false;
    mOutput.LeaveList(mCurrentList, RowOf(*node));
    SelectNode(node->GetParent(), preSelect);
    mOutput.EnterList(mCurrentList);
    return true;
}

bool MCBBrowserModel::GoForward(bool preSelect)
{
    MCBTreeNode* node = preSelect ? mPreSelectedNode : mSelectedNode;
    if (!node || node->IsLeaf())
        return false;
    const std::size_t current = mCurrentList;
    if (current + 1 >= mColumns.size() || DepthOf(*node) + 1 >= mColumns.size())
        return false;
    mOutput.LeaveList(current, -1);
    SelectNode(node->GetChildWithIndex(0), preSelect);
    mOutput.EnterList(mCurrentList);
    return true;
}

void MCBBrowserModel::SelectActiveLeafAgain()
{
    if (mOptions.mPreSelection)
    {
        if (mPreSelectedNode && mPreSelectedNode->IsLeaf())
        {
            mSelectedNode = mPreSelectedNode;
            SelectNode(mSelectedNode, false);
        }
    }
    else if (mSelectedNode && mSelectedNode->IsLeaf())
    {
        SelectNode(mSelectedNode, false);
    }
}

void MCBBrowserModel::Validate()
{
    if (!mPreSelectedNode || !mPreSelectedNode->IsLeaf())
    {
        GoForward(true);
        return;
    }
    if (mOptions.mPreSelection)
    {
        mSelectedNode = mPreSelectedNode;
        SelectNode(mSelectedNode, false);
    }
    else if (mSelectedNode && mSelectedNode->IsLeaf())
    {
        SelectNode(mSelectedNode, false);
    }
}

bool MCBBrowserModel::OnItemClicked(std::size_t listIndex, long row)
{
    MCBTreeNode* active = GetActiveNode();
    if (!active)
        return false;
    const Path before = active->GetIndexPath();
    if (listIndex < mColumns.size())
    {
        MCBTreeNode* node = mRoot.get();
        for (std::size_t i = 0; node && i < listIndex; ++i)
            node = node->IsLeaf() ? nullptr : node->GetChildWithIndex(i < before.size() ? before[i] : 0);
        MCBTreeNode* clicked = node && !node->IsLeaf() && row >= 0
                                   ? node->GetChildWithIndex(static_cast<std::size_t>(row))
                                   : nullptr;
        if (clicked)
        {
            const bool final = clicked->IsLeaf() && (mOptions.mCloseOnClick || mOptions.mSelectOnClick);
            SelectNode(clicked, mOptions.mPreSelection && !final);
            if (mOptions.mSelectOnClick)
                SelectActiveLeafAgain();
            if (mOptions.mCloseOnClick && GetActiveNode() && GetActiveNode()->IsLeaf())
                mOutput.Close();
        }
    }
    MCBTreeNode* after = GetActiveNode();
    return !after || after->GetIndexPath() != before;
}

void MCBBrowserModel::OnItemDoubleClicked(bool close)
{
    SelectActiveLeafAgain();
    if (close && mOptions.mCloseOnDoubleClick &&
        (!mOptions.mPreSelection || (mPreSelectedNode && mPreSelectedNode->IsLeaf())))
        mOutput.Close();
}

bool MCBBrowserModel::KeyPressed(Key key)
{
    if (!mKeyboardEnabled)
        return false;
    switch (key)
    {
    case Key::Return:
        SelectActiveLeafAgain();
        if (mOptions.mCloseOnReturn)
            mOutput.Close();
        return true;
    case Key::Escape:
        if (mOptions.mCloseOnEscape)
            mOutput.Close();
        return mOptions.mCloseOnEscape;
    case Key::Left:
        return GoBack(mOptions.mPreSelection);
    case Key::Up:
        return Navigate(-1, mOptions.mPreSelection, false, false);
    case Key::Right:
        return GoForward(mOptions.mPreSelection);
    case Key::Down:
        return Navigate(1, mOptions.mPreSelection, false, false);
    }
    return false;
}

void MCBBrowserModel::SelectRandom(const std::vector<MCBTreeNode*>& candidates,
                                   const std::function<std::size_t(std::size_t)>& draw)
{
    if (!GetActiveNode())
        return;
    const std::vector<MCBTreeNode*> leaves = CollectLeaves(candidates);
    if (leaves.empty())
        return;
    ShowNode(leaves[draw(leaves.size()) % leaves.size()], false);
    SelectActiveLeafAgain();
    // The leaf may lie in other folders than the columns show: they follow its path, or
    // its rows would be marked in another folder's column and clicks there miss it.
    ShowSelectedPath();
}

MCBTreeNode* MCBBrowserModel::FindNodeAt(std::size_t listIndex, long row) const
{
    if (!mRoot)
        return nullptr;
    MCBTreeNode* node = mRoot.get();
    for (std::size_t i = 0; i < listIndex; ++i)
    {
        const long chosen = i < mColumns.size() ? (mOptions.mPreSelection ? mColumns[i].mPreSelectedRow
                                                                          : mColumns[i].mSelectedRow)
                                                : -1;
        node = chosen < 0 || node->IsLeaf() ? nullptr
                                            : node->GetChildWithIndex(static_cast<std::size_t>(chosen));
        if (!node)
            return nullptr;
    }
    if (node->IsLeaf() || row < 0)
        return nullptr;
    return node->GetChildWithIndex(static_cast<std::size_t>(row));
}

bool MCBBrowserModel::DeleteNode(MCBTreeNode* node)
{
    if (!node)
        return false;
    // A refused removal keeps the tree, so it keeps the selection in it too.
    if (!RemoveNode(*node))
        return false;
    if (node != mSelectedNode && IsAncestorOf(*node, mSelectedNode))
        mSelectedNode = nullptr;
    if (node == mSelectedNode)
    {
        const std::size_t depth = DepthOf(*node);
        if (depth < mColumns.size())
        {
            if (mColumns[depth].mRowCount > 1)
                Navigate(1, false, true, false);
            else
                Navigate(-1, false, false, false);
        }
        if (node == mSelectedNode || depth >= mColumns.size())
            mSelectedNode = nullptr;
    }
    if (IsAncestorOf(*node, mPreSelectedNode))
        mPreSelectedNode = nullptr;
    RemoveNodeFromTree(*node);
    mPreSelectedNode = mSelectedNode;
    ShowSelectedPath();
    return true;
}

void MCBBrowserModel::RemoveNodeFromTree(MCBTreeNode& node)
{
    MCBTreeNode* found = mRoot.get();
    for (const std::size_t index : node.GetIndexPath())
        found = found && !found->IsLeaf() ? found->GetChildWithIndex(index) : nullptr;
    if (!found || !found->GetIndex() || !found->GetParent())
        return;
    found->ClearChildren();
    found->GetParent()->RemoveChildAt(*found->GetIndex());
}

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
