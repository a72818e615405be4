#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// One node of the tree a multi-column browser shows: column n lists the
/// nodes of depth n, a folder chosen there fills column n + 1. A node owns its
/// children; lookups by name go through a name index that always refers to a
/// child present under that very name (the one attached last when names
/// repeat). Message thread only.
class MCBTreeNode
{
public:
    using Predicate = std::function<bool(const MCBTreeNode&)>;
    using Visitor = std::function<void(MCBTreeNode&)>;
    /// Reorder rules: folder path ("##ROOT" = the root) -> (name or "pattern*", destination path).
    /// Regroup rules: folder path -> (destination path, name prefix).
    struct Rule
    {
        std::string mFolder;
        std::vector<std::pair<std::string, std::string>> mPairs;
    };

    static constexpr const char* kLegacyDestination = "##LEGACY";
    static constexpr const char* kRootFolder = "##ROOT";

    /// The path part is the name.
    MCBTreeNode(std::string name, bool isLeaf);
    MCBTreeNode(std::string name, const std::string& path, bool isLeaf);
    virtual ~MCBTreeNode();
    MCBTreeNode(const MCBTreeNode&) = delete;
    MCBTreeNode& operator=(const MCBTreeNode&) = delete;

    virtual std::string_view GetName() const { return mName; }
    virtual std::string_view GetDisplayName() const { return mName; }
    /// The parent's full path followed directly by this path part (the root: its path part).
    virtual std::string GetFullPath(bool folderOnly = false) const;

    bool IsLeaf() const { return mIsLeaf; }
    /// A folder with at least one child in a slot.
    bool HasChildren() const;
    MCBTreeNode* GetParent() const { return mParent; }
    std::optional<std::size_t> GetIndex() const { return mIndex; }
    std::int64_t GetDepth() const { return mDepth; }
    void SetDepth(std::int64_t depth) { mDepth = depth; }
    const std::filesystem::path& GetPathPart() const { return mPath; }
    void SetPathPart(std::filesystem::path path) { mPath = std::move(path); }
    /// Slots, some possibly empty after MoveChild until PurgeEmptyChildren.
    const std::vector<std::unique_ptr<MCBTreeNode>>& GetChildren() const { return mChildren; }
    std::size_t GetSlotCount() const { return mChildren.size(); }
    /// The non-empty slots.
    std::size_t GetChildCount() const;
    /// The child whose index is `index`, none when no child carries it.
    MCBTreeNode* GetChildWithIndex(std::size_t index) const;
    /// The child the name index gives.
    MCBTreeNode* GetChildNamed(std::string_view name) const;

    /// Takes a detached node. A leaf refuses it through an assertion of the
    /// "gui" category; when that throws, the caller still owns the node.
    MCBTreeNode* AddChild(std::unique_ptr<MCBTreeNode>&& child);
    /// Renames a child, keeping the name index right.
    void RenameChild(MCBTreeNode& child, std::string name);
    /// Stable sort of the children, numbered 0, 1, 2 ... afterwards (empty slots dropped).
    void SortChildren(const std::function<bool(const MCBTreeNode&, const MCBTreeNode&)>& before);
    void ForEachNode(const Visitor& visitor);
    MCBTreeNode* GetTopAncestor();
    void ClearChildren();
    std::vector<std::size_t> GetIndexPath() const;
    MCBTreeNode* FindNode(std::string_view path) const;
    MCBTreeNode* GetOrCreateNode(std::string_view path);
    void CollectDescendants(std::vector<MCBTreeNode*>& out, const Predicate& predicate) const;
    MCBTreeNode* FindFirstDescendant(const Predicate& predicate) const;
    bool AnyDescendant(const Predicate& predicate) const { return FindFirstDescendant(predicate) != nullptr; }
    MCBTreeNode* FindLeafByDisplayName(std::string_view text) const;
    MCBTreeNode* GetFirstLeaf();

    MCBTreeNode* GetPrevious(bool wrap);
    MCBTreeNode* GetNext(bool wrap);
    MCBTreeNode* StepFrom(std::size_t count, bool forward, bool wrap, bool descendToLeaf);

    void RemoveChildAt(std::size_t index);
    void PurgeEmptyChildren();
    /// Hands a child over to another node; the rule passes below rely on it.
    static MCBTreeNode* MoveChild(MCBTreeNode& destinationRoot, MCBTreeNode& source,
                                  std::string_view destinationPath, const std::string& name);
    void ApplyRegroupRules(const std::vector<Rule>& rules);
    void ApplyReorderRules(const std::vector<Rule>& rules);
    /// Groups this node's leaves by the text before the delimiter.
    void MergeSimilarNodes(const std::string& delimiter);
    /// The path part this node takes when MoveChild hands it from `source` to
    /// another parent; `joined` when the source's own path part leads it.
    virtual std::filesystem::path PathPartMovedFrom(const MCBTreeNode& source, bool joined) const;

    bool mHasCompletePath = false;
    bool mIsFactory = true;
    bool mIsDummy = false;

private:
    enum class Direction
    {
        Backward,
        Forward
    };
    /// The nodes whose step is under way: skipping empty folders may lead back to one of them.
    using StepsUnderWay = std::unordered_set<const MCBTreeNode*>;
    MCBTreeNode* Step(Direction direction, bool wrap, StepsUnderWay& underWay);
    MCBTreeNode* SiblingStep(Direction direction, bool wrap, StepsUnderWay& underWay);
    MCBTreeNode* EdgeChild(Direction direction) const;
    bool IsEmptyFolder() const { return !mIsLeaf && !HasChildren(); }
    void ShiftDepth(std::int64_t delta);
    /// Drops the name index entry of a child that leaves (another child of the
    /// same name takes the entry over).
    void ForgetName(const MCBTreeNode& child);
    std::unique_ptr<MCBTreeNode> TakeChild(const std::string& name);
    void Renumber();

    std::vector<std::unique_ptr<MCBTreeNode>> mChildren;
    std::unordered_map<std::string, MCBTreeNode*> mChildIndex;
    std::optional<std::size_t> mIndex;
    std::string mName;
    std::filesystem::path mPath;
    MCBTreeNode* mParent = nullptr;
    std::int64_t mDepth = 0;
    bool mIsLeaf;
};

/// For each node: itself when a leaf, else its subtree's leaves depth first.
std::vector<MCBTreeNode*> CollectLeaves(const std::vector<MCBTreeNode*>& nodes);

/// Removes, children first, every node the filter refuses (the node itself
/// is not tested); later siblings keep their indexes.
void FilterTree(MCBTreeNode& node, const MCBTreeNode::Predicate& keep);

/// A leaf or a folder with children (the file browser prunes the rest).
bool IsLeafOrFilledFolder(const MCBTreeNode& node);

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
