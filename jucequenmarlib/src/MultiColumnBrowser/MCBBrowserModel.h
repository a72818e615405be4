#pragma once

#include "MultiColumnBrowser/MCBTreeNode.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// What a browser widget shows of one column: its number of rows and which
/// of them is selected and pre-selected (-1 = none).
struct MCBColumnState
{
    long mRowCount = 0;
    long mSelectedRow = -1;
    long mPreSelectedRow = -1;

    void SelectRow(long row, bool alsoPreSelect)
    {
        mSelectedRow = row;
        if (alsoPreSelect)
            mPreSelectedRow = row;
    }
};

/// The browser's behaviour apart from its looks: the tree, the selection and
/// pre-selection, the columns that follow them, keys, clicks, random choice
/// and removal. The widget mirrors the column states in its lists and
/// forwards what the browser reports. Message thread only.
class MCBBrowserModel
{
public:
    struct Options
    {
        bool mPreSelection = true;
        bool mBrowsingRotation = false;
        bool mSelectOnClick = true;
        bool mCloseOnClick = true;
        bool mCloseOnDoubleClick = true;
        bool mCloseOnReturn = true;
        bool mCloseOnEscape = true;
        bool mNotifyParamChange = true;
    };

    /// Where the choices go: the name signals, the bound text parameters
    /// and the request to close the browser.
    class Output
    {
    public:
        enum class Param
        {
            SelectedPath,
            SelectedName,
            PreSelectedPath,
            PreSelectedName
        };
        virtual ~Output() = default;
        virtual void EmitSignal(const std::string& name, const std::string& text) = 0;
        virtual void WriteParam(Param param, const std::string& text) = 0;
        virtual void Close() = 0;
        /// A step back or forward leaves that list: the row left (-1: none) looks normal
        /// again and the list no longer wants the keys.
        virtual void LeaveList(std::size_t /*list*/, long /*row*/) {}
        /// The list the step went to wants the keys and takes them.
        virtual void EnterList(std::size_t /*list*/) {}
    };

    enum class Key
    {
        Return,
        Escape,
        Left,
        Up,
        Right,
        Down
    };

    static constexpr const char* kItemNameChanged = "ItemNameChanged";
    static constexpr const char* kParentItemNameChanged = "ParentItemNameChanged";
    static constexpr const char* kFirstColumnItemNameChanged = "FirstColumnItemNameChanged";
    static constexpr const char* kItemPathChanged = "ItemPathChanged";

    /// The files and names that restructure the tree after the concrete
    /// browser built it (full paths; empty = not used).
    struct TreeRules
    {
        std::string mDummyItem;
        std::string mMergeDelimiter;
        std::string mReorderFile;
        std::string mUnlistedFile;
        std::string mUnlistedCategory;
        std::string mRegroupFile;
        std::string mRandomRestrictionFile;
    };

    MCBBrowserModel(Options options, Output& output);
    virtual ~MCBBrowserModel();

    void SetTreeRules(TreeRules rules) { mRules = std::move(rules); }
    void SetLegacyActivated(bool on) { mLegacyActivated = on; }
    bool IsLegacyActivated() const { return mLegacyActivated; }
    /// The concrete tree, then the dummy item, merging, reordering,
    /// unlisted content, regrouping, the node filter and OnTreeBuilt. A
    /// concrete browser that builds nothing keeps the tree it had. A rule
    /// that throws is rethrown once the tree is filtered and OnTreeBuilt ran.
    void BuildDataTree();
    /// Rebuilds, selects the initial node and lays its path out; a failed
    /// building is rethrown after the selection.
    void RefreshData();
    /// A random leaf among the candidates of the restriction file.
    void SelectRandom(const std::function<std::size_t(std::size_t)>& draw);

    /// Replaces the tree (root of depth -1) and forgets the selection.
    void SetRoot(std::unique_ptr<MCBTreeNode> root);
    MCBTreeNode* GetRoot() const { return mRoot.get(); }
    /// The initial choice after a build: selected, and pre-selected with pre-selection on.
    void SelectInitialNode(MCBTreeNode* node) { SelectInitialNode(node, mOptions.mPreSelection); }
    /// The choice after a build, selected and, with alsoPreSelect, pre-selected too.
    void SelectInitialNode(MCBTreeNode* node, bool alsoPreSelect);
    /// Lays the columns out along the selected node's path (while showing).
    void ShowSelectedPath();
    void SetShowing(bool showing) { mShowing = showing; }

    virtual void SelectNode(MCBTreeNode* node, bool preSelect);
    void ShowNode(MCBTreeNode* node, bool preSelect);
    bool Navigate(long step, bool preSelect, bool wrap, bool leafOnly);
    /// By column, whether the last Navigate moved that column's rows up (true)
    /// or down (false); none for a column it did not scroll, all none after a
    /// Navigate that found nowhere to go.
    const std::vector<std::optional<bool>>& GetNavigationUpward() const { return mNavigationUpward; }
    bool GoBack(bool preSelect);
    bool GoForward(bool preSelect);
    void Validate();
    bool OnItemClicked(std::size_t listIndex, long row);
    void OnItemDoubleClicked(bool close);
    bool KeyPressed(Key key);
    /// `draw` picks an index below its argument (a uniform choice).
    void SelectRandom(const std::vector<MCBTreeNode*>& candidates,
                      const std::function<std::size_t(std::size_t)>& draw);
    /// Removes the data (RemoveNode), moves the selection away and takes the node out of the tree.
    bool DeleteNode(MCBTreeNode* node);
    MCBTreeNode* FindNodeAt(std::size_t listIndex, long row) const;

    MCBTreeNode* GetSelectedNode() const { return mSelectedNode; }
    MCBTreeNode* GetPreSelectedNode() const { return mPreSelectedNode; }
    MCBTreeNode* GetActiveNode() const { return mOptions.mPreSelection ? mPreSelectedNode : mSelectedNode; }
    const std::vector<MCBColumnState>& GetColumns() const { return mColumns; }
    std::size_t GetCurrentList() const { return mCurrentList; }
    const Options& GetOptions() const { return mOptions; }
    void SetKeyboardEnabled(bool enabled) { mKeyboardEnabled = enabled; }

protected:
    /// Deletes the node's data; false leaves tree and selection as they were.
    virtual bool RemoveNode(MCBTreeNode& node) { return false; }
    /// The concrete browser's tree (root of depth -1), none to keep the old one.
    virtual std::unique_ptr<MCBTreeNode> CreateDataTree() { return nullptr; }
    /// The node chosen after a build (the first leaf here).
    virtual MCBTreeNode* FindInitialNode();
    virtual void OnTreeBuilt() {}
    void SetNodeFilter(MCBTreeNode::Predicate filter) { mNodeFilter = std::move(filter); }
    MCBColumnState& Column(std::size_t index);
    void TruncateColumns(std::size_t count);
    /// Each column the node's index path reaches selects the path's row there; the
    /// pre-selections stay.
    void SelectRowsAlong(const MCBTreeNode& node);

private:
    /// Merging, reordering, unlisted content and regrouping, in that order.
    void ApplyRuleFiles();
    void SelectActiveLeafAgain();
    void RemoveNodeFromTree(MCBTreeNode& node);

    void AddDummyItem();

    Options mOptions;
    TreeRules mRules;
    MCBTreeNode::Predicate mNodeFilter;
    bool mLegacyActivated = false;
    Output& mOutput;
    std::unique_ptr<MCBTreeNode> mRoot;
    MCBTreeNode* mSelectedNode = nullptr;
    MCBTreeNode* mPreSelectedNode = nullptr;
    std::vector<MCBColumnState> mColumns;
    std::size_t mCurrentList = 0;
    std::vector<std::optional<bool>> mNavigationUpward;
    bool mShowing = true;
    bool mKeyboardEnabled = true;
};

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
