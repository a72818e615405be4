#pragma once

#include "MultiColumnBrowser/MCBBrowserModel.h"
#include "MultiColumnBrowser/MCBFileSaving.h"
#include "MultiColumnBrowser/MCBFileTree.h"
#include "MultiColumnBrowser/MCBUserFolderList.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// The file browser's behaviour: its tree read from disk, the initial choice
/// from the bound texts, removal, saving and the user folders. Message thread only.
class MCBFileBrowserModel : public MCBBrowserModel
{
public:
    /// The bound texts and the attributes that choose the initial node.
    struct Selection
    {
        bool mPathBound = false;
        std::string mPath;
        bool mNameBound = false;
        std::string mName;
        std::string mDefaultItem; ///< relative to the root folder
        std::string mDummyItem;
    };

    /// What a row shows and offers.
    struct ItemInfo
    {
        bool mFactory = true;
        bool mLeaf = true;
        bool mRemovable = true;
        std::string mName;
    };

    MCBFileBrowserModel(Options options, Output& output, MCBFileTreeConfig config,
                        MCBUserFolderList userFolders, std::string browserName);

    void SetSelection(Selection selection) { mSelection = std::move(selection); }
    void SetSoundDesignMode(bool on) { mSoundDesignMode = on; }
    bool IsSelectionNotFound() const { return mSelectionNotFound; }
    ItemInfo GetItemInfo(std::size_t listIndex, long row) const;
    const MCBUserFolderList& GetUserFolders() const { return mUserFolders; }
    const MCBFileTreeConfig& GetConfig() const { return mConfig; }
    /// Whether the node is a file or folder of the disk (not a notice row, the
    /// dummy item or a group a rule file made): only those can be removed.
    static bool IsOnDisk(const MCBTreeNode& node);

    /// The bound path changed: the matching file (or the first one, marked
    /// not found) is selected, the columns follow its path and the name
    /// signals tell what was found (only the stem of the path when nothing was).
    void OnSelectedPathChanged(const std::string& path);

    /// Adds a folder of the user without rebuilding: the widget reads the new
    /// tree off the message thread (NextTreeConfig) and hands it to RefreshWith.
    /// A refused path changes nothing (the widget then shows why).
    MCBUserFolderList::AddResult AddUserFolderDeferred(const std::string& path);
    /// The configuration the next tree is read with, the user's folders included.
    MCBFileTreeConfig NextTreeConfig();
    /// How many trees this model has read from disk itself. A tree read
    /// elsewhere that began before the count last changed is out of date: the
    /// reading since took the user's folders as they were then, or later.
    std::uint64_t GetTreeReadings() const { return mTreeReadings; }
    /// Rebuilds over a tree read elsewhere (rules, pruning, sorting and selection as usual);
    /// throws what the building throws (a rule file that cannot be applied).
    void RefreshWith(std::unique_ptr<MCBFileBrowserTreeNode> tree);
    /// Removes the folder from the list; with rebuild, a tree building that
    /// fails afterwards is logged as a refused removal (the tree keeps what was built).
    void RemoveUserFolder(const std::string& path, bool rebuild);

    /// Where "Save" writes: the selected file; none without a selection, or when
    /// the selection is a folder, the dummy item or a notice row (no file of its own).
    std::optional<std::string> SaveSelectedTarget() const;
    /// Hands the path to the writer; only what was written rebuilds the tree
    /// and becomes the selection. False when nothing was saved.
    bool Save(const std::string& path, const MCBFileSaving::Writer& writer);

protected:
    std::unique_ptr<MCBTreeNode> CreateDataTree() override;
    MCBTreeNode* FindInitialNode() override;
    void OnTreeBuilt() override;
    bool RemoveNode(MCBTreeNode& node) override;

private:
    MCBTreeNode* FirstLeafMarked();
    Output& mSignals;

    MCBFileTreeConfig mConfig;
    MCBUserFolderList mUserFolders;
    std::string mBrowserName;
    Selection mSelection;
    bool mSoundDesignMode = false;
    bool mSelectionNotFound = false;
    std::unique_ptr<MCBFileBrowserTreeNode> mPendingTree;
    std::uint64_t mTreeReadings = 0;
};

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
