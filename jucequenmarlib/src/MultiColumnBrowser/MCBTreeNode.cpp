#include "MultiColumnBrowser/MCBTreeNode.h"

#include "error/Assert.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

namespace
{

constexpr const char* kGuiCategory = "gui";

std::vector<std::string_view> PathParts(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size())
    {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool HasPrefix(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

MCBTreeNode::MCBTreeNode(std::string name, bool isLeaf)
    : mName(std::move(name)), mPath(mName), mIsLeaf(isLeaf)
{
}

MCBTreeNode::MCBTreeNode(std::string name, const std::string& path, bool isLeaf)
    : mName(std::move(name)), mPath(path), mIsLeaf(isLeaf)
{
}

MCBTreeNode::~MCBTreeNode() = default;

std::string MCBTreeNode::GetFullPath(bool) const
{
    if (!mParent)
        return mPath.string();
    return mParent->GetFullPath(false) + mPath.string();
}

bool MCBTreeNode::HasChildren() const
{
    return std::any_of(mChildren.begin(), mChildren.end(),
                       [](const auto& child) { return child != nullptr; });
}

std::size_t MCBTreeNode::GetChildCount() const
{
    return static_cast<std::size_t>(std::count_if(mChildren.begin(), mChildren.end(),
                                                  [](const auto& child) { return child != nullptr; }));
}

MCBTreeNode* MCBTreeNode::GetChildWithIndex(std::size_t index) const
{
    // Indexes are dense except between a move and the next purge: try the slot first.
    if (index < mChildren.size() && mChildren[index] && mChildren[index]->mIndex == index)
        return mChildren[index].get();
    for (const auto& child : mChildren)
        if (child && child->mIndex == index)
            return child.get();
    return nullptr;
}

MCBTreeNode* MCBTreeNode::GetChildNamed(std::string_view name) const
{
    const auto found = mChildIndex.find(std::string(name));
    return found == mChildIndex.end() ? nullptr : found->second;
}

MCBTreeNode* MCBTreeNode::AddChild(std::unique_ptr<MCBTreeNode>&& child)
{
    QUENMAR_ASSERT_MSG_IN(kGuiCategory, !IsLeaf(),
                          "MCBTreeNode::AddChild: node cannot be a leaf (dangles the unique_ptr)");
    child->mParent = this;
    child->mIndex = mChildren.size();
    if (child->mDepth != mDepth + 1)
        child->ShiftDepth(mDepth + 1 - child->mDepth);
    mChildIndex[std::string(child->GetName())] = child.get();
    mChildren.push_back(std::move(child));
    return mChildren.back().get();
}

void MCBTreeNode::RenameChild(MCBTreeNode& child, std::string name)
{
    ForgetName(child);
    child.mName = std::move(name);
    mChildIndex[child.mName] = &child;
}

void MCBTreeNode::SortChildren(const std::function<bool(const MCBTreeNode&, const MCBTreeNode&)>& before)
{
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), nullptr), mChildren.end());
    std::stable_sort(mChildren.begin(), mChildren.end(),
                     [&before](const auto& a, const auto& b) { return before(*a, *b); });
    Renumber();
}

void MCBTreeNode::ShiftDepth(std::int64_t delta)
{
    ForEachNode([delta](MCBTreeNode& node) { node.mDepth += delta; });
}

void MCBTreeNode::ForgetName(const MCBTreeNode& child)
{
    const auto entry = mChildIndex.find(std::string(child.GetName()));
    if (entry == mChildIndex.end() || entry->second != &child)
        return;
    for (auto slot = mChildren.rbegin(); slot != mChildren.rend(); ++slot)
    {
        if (*slot && slot->get() != &child && (*slot)->GetName() == child.GetName())
        {
            entry->second = slot->get();
            return;
        }
    }
    mChildIndex.erase(entry);
}

void MCBTreeNode::ForEachNode(const Visitor& visitor)
{
    visitor(*this);
    for (std::size_t slot = 0; slot < mChildren.size(); ++slot)
        if (mChildren[slot])
            mChildren[slot]->ForEachNode(visitor);
}

MCBTreeNode* MCBTreeNode::GetTopAncestor()
{
    MCBTreeNode* node = this;
    while (node->mParent && node->mParent->mParent)
        node = node->mParent;
    return node;
}

void MCBTreeNode::ClearChildren()
{
    mChildren.clear();
    mChildIndex.clear();
}

std::vector<std::size_t> MCBTreeNode::GetIndexPath() const
{
    if (!mParent || !mIndex)
        return {};
    std::vector<std::size_t> path = mParent->GetIndexPath();
    path.push_back(*mIndex);
    return path;
}

MCBTreeNode* MCBTreeNode::FindNode(std::string_view path) const
{
    const MCBTreeNode* node = this;
    for (const std::string_view part : PathParts(path))
    {
        node = node->GetChildNamed(part);
        if (!node)
            return nullptr;
    }
    return const_cast<MCBTreeNode*>(node);
}

MCBTreeNode* MCBTreeNode::GetOrCreateNode(std::string_view path)
{
    MCBTreeNode* node = this;
    for (const std::string_view part : PathParts(path))
    {
        MCBTreeNode* next = node->GetChildNamed(part);
        if (!next)
            next = node->AddChild(std::make_unique<MCBTreeNode>(std::string(part), std::string(), false));
        node = next;
    }
    return node;
}

void MCBTreeNode::CollectDescendants(std::vector<MCBTreeNode*>& out, const Predicate& predicate) const
{
    for (const auto& child : mChildren)
    {
        if (!child)
            continue;
        if (predicate(*child))
            out.push_back(child.get());
        child->CollectDescendants(out, predicate);
    }
}

MCBTreeNode* MCBTreeNode::FindFirstDescendant(const Predicate& predicate) const
{
    for (const auto& child : mChildren)
    {
        if (!child)
            continue;
        if (predicate(*child))
            return child.get();
        if (MCBTreeNode* found = child->FindFirstDescendant(predicate))
            return found;
    }
    return nullptr;
}

MCBTreeNode* MCBTreeNode::FindLeafByDisplayName(std::string_view text) const
{
    return FindFirstDescendant([text](const MCBTreeNode& node)
                               { return node.IsLeaf() && node.GetDisplayName() == text; });
}

MCBTreeNode* MCBTreeNode::GetFirstLeaf()
{
    if (mIsLeaf)
        return this;
    for (const auto& child : mChildren)
        if (child)
            if (MCBTreeNode* leaf = child->GetFirstLeaf())
                return leaf;
    return nullptr;
}

MCBTreeNode* MCBTreeNode::EdgeChild(Direction direction) const
{
    if (direction == Direction::Forward)
        return GetChildWithIndex(0);
    return mChildren.empty() ? nullptr : GetChildWithIndex(mChildren.size() - 1);
}

MCBTreeNode* MCBTreeNode::SiblingStep(Direction direction, bool wrap, StepsUnderWay& underWay)
{
    if (!mIndex)
        return nullptr;
    const std::size_t slots = mParent->mChildren.size();
    const std::size_t index = *mIndex;
    std::optional<std::size_t> target;
    if (direction == Direction::Backward)
    {
        if (index > 0)
            target = index - 1;
        else if (wrap && slots > 0)
            target = slots - 1;
    }
    else
    {
        if (index + 1 < slots)
            target = index + 1;
        else if (wrap)
            target = 0;
    }
    if (!target || *target >= slots)
        return nullptr;
    MCBTreeNode* node = mParent->GetChildWithIndex(*target);
    // Empty folders are skipped; a chain of them may come back to where it started.
    std::unordered_set<MCBTreeNode*> seen{this};
    while (node && node->IsEmptyFolder())
    {
        if (!seen.insert(node).second)
            return nullptr;
        node = node->Step(direction, wrap, underWay);
    }
    return node;
}

MCBTreeNode* MCBTreeNode::Step(Direction direction, bool wrap, StepsUnderWay& underWay)
{
    // Empty folders step on from themselves; a ring of them (the start
    // among them) would otherwise step round for ever.
    if (!mParent || !underWay.insert(this).second)
        return nullptr;
    struct Done
    {
        StepsUnderWay& underWay;
        const MCBTreeNode* node;
        ~Done() { underWay.erase(node); }
    } done{underWay, this};
    if (MCBTreeNode* sibling = SiblingStep(direction, wrap, underWay))
        return sibling;
    for (MCBTreeNode* ancestor = mParent; ancestor; ancestor = ancestor->mParent)
    {
        MCBTreeNode* node = ancestor->Step(direction, wrap, underWay);
        std::unordered_set<MCBTreeNode*> seen;
        while (node && node->IsEmptyFolder())
            node = seen.insert(node).second ? node->Step(direction, wrap, underWay) : nullptr;
        if (!node)
            continue;
        while (node && node->HasChildren() && node->mDepth < mDepth)
            node = node->EdgeChild(direction);
        return node;
    }
    MCBTreeNode* node = mParent;
    while (node && node->HasChildren() && (node->mDepth < mDepth || !node->mParent))
        node = node->EdgeChild(direction);
    return node;
}

MCBTreeNode* MCBTreeNode::GetPrevious(bool wrap)
{
    StepsUnderWay underWay;
    return Step(Direction::Backward, wrap, underWay);
}

MCBTreeNode* MCBTreeNode::GetNext(bool wrap)
{
    StepsUnderWay underWay;
    return Step(Direction::Forward, wrap, underWay);
}

MCBTreeNode* MCBTreeNode::StepFrom(std::size_t count, bool forward, bool wrap, bool descendToLeaf)
{
    MCBTreeNode* node = this;
    for (std::size_t step = 0; step < count; ++step)
    {
        MCBTreeNode* next = forward ? node->GetNext(wrap) : node->GetPrevious(wrap);
        if (!next)
            break;
        node = next;
    }
    if (descendToLeaf && !node->IsLeaf())
    {
        const Direction direction = forward ? Direction::Forward : Direction::Backward;
        while (node && !node->IsLeaf() && node->HasChildren() && node->mDepth != -1)
            node = node->EdgeChild(direction);
    }
    return node;
}

void MCBTreeNode::RemoveChildAt(std::size_t index)
{
    if (index >= mChildren.size())
        return;
    const auto slot = std::find_if(mChildren.begin(), mChildren.end(),
                                   [index](const auto& child) { return child && child->mIndex == index; });
    if (slot == mChildren.end())
        return;
    ForgetName(**slot);
    mChildren.erase(slot);
    for (const auto& child : mChildren)
        if (child && child->mIndex && *child->mIndex >= index)
            child->mIndex = *child->mIndex - 1;
}

void MCBTreeNode::Renumber()
{
    for (std::size_t slot = 0; slot < mChildren.size(); ++slot)
        mChildren[slot]->mIndex = slot;
}

void MCBTreeNode::PurgeEmptyChildren()
{
    mChildren.erase(std::remove_if(mChildren.begin(), mChildren.end(),
                                   [](const auto& child) { return !child || child->IsEmptyFolder(); }),
                    mChildren.end());
    Renumber();
    // Slots are in the order of attachment: the last child of a name is the one the index names.
    mChildIndex.clear();
    for (const auto& child : mChildren)
        mChildIndex[std::string(child->GetName())] = child.get();
}

std::unique_ptr<MCBTreeNode> MCBTreeNode::TakeChild(const std::string& name)
{
    MCBTreeNode* const wanted = GetChildNamed(name);
    if (!wanted)
        return nullptr;
    const auto slot = std::find_if(mChildren.begin(), mChildren.end(),
                                   [wanted](const auto& child) { return child.get() == wanted; });
    ForgetName(*wanted);
    std::unique_ptr<MCBTreeNode> child = std::move(*slot);
    child->mParent = nullptr;
    return child;
}

MCBTreeNode* MCBTreeNode::MoveChild(MCBTreeNode& destinationRoot, MCBTreeNode& source,
                                    std::string_view destinationPath, const std::string& name)
{
    if (destinationPath == kLegacyDestination)
    {
        if (MCBTreeNode* child = source.GetChildNamed(name))
            source.RemoveChildAt(child->mIndex.value_or(source.mChildren.size()));
        return nullptr;
    }
    MCBTreeNode* destination = destinationRoot.GetOrCreateNode(destinationPath);
    MCBTreeNode* const moving = source.GetChildNamed(name);
    // A leaf where a destination folder should be would hide what it took in.
    if (!moving || destination->IsLeaf())
        return nullptr;
    // A node cannot go into its own subtree (a destination folder created
    // under the moving node's name would take the name lookup over).
    for (const MCBTreeNode* node = destination; node; node = node->mParent)
        if (node == moving)
            return nullptr;
    std::filesystem::path movedPath = moving->PathPartMovedFrom(source, !name.empty() && source.mParent);
    std::unique_ptr<MCBTreeNode> child = source.TakeChild(name);
    child->mPath = std::move(movedPath);
    child->mHasCompletePath = true;
    return destination->AddChild(std::move(child));
}

std::filesystem::path MCBTreeNode::PathPartMovedFrom(const MCBTreeNode& source, bool joined) const
{
    return joined ? source.mPath / mPath : mPath;
}

void MCBTreeNode::ApplyRegroupRules(const std::vector<Rule>& rules)
{
    if (IsLeaf())
        return;
    for (const Rule& rule : rules)
    {
        MCBTreeNode* folder = FindNode(rule.mFolder);
        if (!folder)
            continue;
        for (const auto& [destination, prefix] : rule.mPairs)
        {
            std::vector<std::string> names;
            for (const auto& child : folder->mChildren)
                if (child && HasPrefix(child->GetName(), prefix))
                    names.emplace_back(child->GetName());
            for (const std::string& name : names)
            {
                MCBTreeNode* moved = MoveChild(*this, *folder, destination, name);
                // A name that is the prefix alone (or the prefix and its
                // separator) keeps its name rather than becoming empty.
                if (moved && name.size() > prefix.size() + 1)
                    moved->mParent->RenameChild(*moved, name.substr(prefix.size() + 1));
            }
            folder->PurgeEmptyChildren();
        }
    }
}

void MCBTreeNode::ApplyReorderRules(const std::vector<Rule>& rules)
{
    for (const Rule& rule : rules)
    {
        MCBTreeNode* folder = rule.mFolder == kRootFolder ? this : FindNode(rule.mFolder);
        if (!folder)
            continue;
        for (const auto& [name, destination] : rule.mPairs)
        {
            if (!name.empty() && name.back() == '*')
            {
                const std::string sourcePath = name.size() > 1 ? name.substr(0, name.size() - 2) : name;
                MCBTreeNode* source = FindNode(sourcePath);
                if (!source)
                    continue;
                std::vector<std::string> childNames;
                for (const auto& child : source->mChildren)
                    if (child)
                        childNames.push_back(child->mPath.filename().string());
                for (const std::string& childName : childNames)
                    MoveChild(*folder, *source, destination, childName);
                source->PurgeEmptyChildren();
            }
            else
            {
                MoveChild(*this, *folder, destination, name);
            }
        }
        folder->PurgeEmptyChildren();
    }
    PurgeEmptyChildren();
}

void MCBTreeNode::MergeSimilarNodes(const std::string& delimiter)
{
    if (delimiter.empty())
        return;
    std::map<std::string, std::vector<std::unique_ptr<MCBTreeNode>>> groups;
    for (auto& slot : mChildren)
    {
        if (!slot || !slot->IsLeaf())
            continue;
        const std::size_t at = slot->mName.find(delimiter);
        if (at == std::string::npos)
            continue;
        const std::string group = slot->mName.substr(0, at);
        // A leaf that bears the group's name cannot hold the group: the
        // leaves stay where they are rather than being lost.
        if (const MCBTreeNode* same = GetChildNamed(group); same && same->IsLeaf())
            continue;
        ForgetName(*slot);
        std::unique_ptr<MCBTreeNode> leaf = std::move(slot);
        leaf->mParent = nullptr;
        leaf->mName = leaf->mName.substr(at + delimiter.size());
        leaf->mDepth = mDepth + 2;
        groups[group].push_back(std::move(leaf));
    }
    PurgeEmptyChildren();
    for (auto& [group, leaves] : groups)
    {
        MCBTreeNode* folder = GetChildNamed(group);
        if (!folder)
        {
            auto created = std::make_unique<MCBTreeNode>(group, std::string(), false);
            created->mDepth = mDepth + 1;
            for (auto& leaf : leaves)
                created->AddChild(std::move(leaf));
            AddChild(std::move(created));
            continue;
        }
        if (!folder->mPath.empty())
        {
            for (const auto& child : folder->mChildren)
                if (child)
                    child->mPath = folder->mPath.string() + "/" + child->mPath.string();
            folder->mPath.clear();
        }
        for (auto& leaf : leaves)
            folder->AddChild(std::move(leaf));
    }
}

std::vector<MCBTreeNode*> CollectLeaves(const std::vector<MCBTreeNode*>& nodes)
{
    std::vector<MCBTreeNode*> leaves;
    for (MCBTreeNode* node : nodes)
    {
        if (node->IsLeaf())
            leaves.push_back(node);
        else
            node->CollectDescendants(leaves, [](const MCBTreeNode& candidate) { return candidate.IsLeaf(); });
    }
    return leaves;
}

void FilterTree(MCBTreeNode& node, const MCBTreeNode::Predicate& keep)
{
    for (const auto& child : node.GetChildren())
        if (child)
            FilterTree(*child, keep);
    std::vector<std::size_t> refused;
    for (const auto& child : node.GetChildren())
        if (child && child->GetIndex() && !keep(*child))
            refused.push_back(*child->GetIndex());
    // From the last, so that the indexes still to remove stay valid.
    for (auto index = refused.rbegin(); index != refused.rend(); ++index)
        node.RemoveChildAt(*index);
}

bool IsLeafOrFilledFolder(const MCBTreeNode& node)
{
    return node.IsLeaf() || node.HasChildren();
}

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
