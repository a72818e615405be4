#include "MultiColumnBrowser/MCBToolbarBrowserModel.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

namespace
{

constexpr std::size_t kFilterIndex = 1;

bool IsOtherBrowseMode(int mode)
{
    return mode == 1 || mode == 2;
}

} // namespace

MCBToolbarBrowserModel::MCBToolbarBrowserModel(Options options, Output& output, IMCBPresetSource& source,
                                               std::vector<std::string> subtypeTypes)
    : MCBBrowserModel(options, output), mSource(source), mSubtypeTypes(std::move(subtypeTypes))
{
}

bool MCBToolbarBrowserModel::IsRestrictedMode()
{
    return IsOtherBrowseMode(mSource.GetBrowseMode()) || mSource.HasActiveFilters();
}

std::unique_ptr<MCBTreeNode> MCBToolbarBrowserModel::CreateDataTree()
{
    mLoadedPath.clear();
    mQuery = mSource.GetQuery();
    mAllPresets = mSource.GetPresets(mQuery.mMode, mQuery.mInstrumentId);
    const bool withFilter = IsRestrictedMode();
    mFilterRows = withFilter ? mSource.GetResults() : std::vector<PresetDataId>();
    const auto entries = MCBPresetTree::EntryNames(mSource.GetTypeNames(mQuery.mMode, mQuery.mInstrumentId),
                                                   mSubtypeTypes, mSource.GetTypeTable(mQuery.mInstrumentId));
    return MCBPresetTree::Build(mAllPresets, withFilter ? &mFilterRows : nullptr, entries);
}

MCBTreeNode* MCBToolbarBrowserModel::FindInitialNode()
{
    MCBTreeNode* root = GetRoot();
    if (!root)
        return nullptr;
    const std::string name = mSource.GetCurrentPresetName();
    const std::vector<std::string> types = mSource.GetSelectedTypes();
    MCBTreeNode* entry = nullptr;
    bool firstLeafOnFailure = false;
    if (types.size() == 1 && !mSource.HasSecondaryFilterSelection())
        entry = root->GetChildNamed(types.front());
    else if (!IsRestrictedMode())
    {
        entry = root->GetChildWithIndex(0);
        firstLeafOnFailure = true;
    }
    else if (root->GetChildCount() > 1)
        entry = root->GetChildWithIndex(kFilterIndex);

    if (MCBTreeNode* preset = entry ? entry->GetChildNamed(name) : nullptr)
    {
        mCurrentColumn = std::string(entry->GetName());
        if (mOnActivated)
            mOnActivated();
        return preset;
    }
    if (firstLeafOnFailure)
    {
        MCBTreeNode* leaf = root->GetFirstLeaf();
        if (leaf && leaf->GetParent())
            mCurrentColumn = std::string(leaf->GetParent()->GetName());
        return leaf;
    }
    SelectNode(entry, false);
    return entry;
}

void MCBToolbarBrowserModel::SetFilterFrom(const std::string& entry)
{
    bool subtypeFound = false;
    if (!mSubtypeTypes.empty())
    {
        const auto types = mSource.GetTypeNames(mQuery.mMode, mQuery.mInstrumentId);
        const auto& table = mSource.GetTypeTable(mQuery.mInstrumentId);
        for (const std::string& type : mSubtypeTypes)
        {
            if (std::find(types.begin(), types.end(), type) == types.end())
                continue;
            const auto subtypes = table.find(type);
            if (subtypes != table.end() &&
                std::find(subtypes->second.begin(), subtypes->second.end(), entry) != subtypes->second.end())
            {
                mSource.SetSelectedSubtypes({entry});
                subtypeFound = true;
                break;
            }
        }
    }
    if (!subtypeFound && entry != MCBPresetTree::kAll)
        mSource.SetSelectedTypes({entry});
    mSource.RefreshResults();
}

void MCBToolbarBrowserModel::RefillFilterFolder(bool fill)
{
    MCBTreeNode* root = GetRoot();
    MCBTreeNode* filter = root->GetChildCount() > 1 ? root->GetChildWithIndex(kFilterIndex) : nullptr;
    if (!filter || filter->GetDisplayName() != MCBPresetTree::kFilter)
        return;
    filter->ClearChildren();
    if (mSource.GetBrowseMode() != 0 || fill)
    {
        mFilterRows = mSource.GetResults();
        for (const PresetDataId& preset : mFilterRows)
            filter->AddChild(std::make_unique<MCBPresetTreeNode>(preset));
        return;
    }
    root->RemoveChildAt(kFilterIndex);
    ShowSelectedPath();
}

void MCBToolbarBrowserModel::SelectNode(MCBTreeNode* node, bool preSelect)
{
    if (!node)
        return;
    MCBBrowserModel::SelectNode(node, preSelect);
    const auto* preset = dynamic_cast<const MCBPresetTreeNode*>(node);
    if (preSelect || !preset)
        return;
    // The record may be a "Filter" row that the refill below replaces.
    const PresetDataId chosen = preset->GetPreset();
    const std::string path = mSource.GetPresetPath(chosen);
    const std::string entry(node->GetParent()->GetName());
    bool inResults = false;
    if (mSource.GetBrowseMode() != 0)
        for (const PresetDataId& row : mSource.GetResults())
            inResults = inResults || mSource.GetPresetPath(row) == path;
    if (inResults)
    {
        mCurrentColumn.clear();
    }
    else
    {
        bool rebuildFilter = false;
        if (entry != mCurrentColumn && entry != MCBPresetTree::kFilter)
        {
            rebuildFilter = true;
            if (entry == MCBPresetTree::kAll || IsOtherBrowseMode(mSource.GetBrowseMode()) ||
                mSource.HasSecondaryFilterSelection())
                mSource.ClearFiltersAndSelect(path);
        }
        bool restricted = IsRestrictedMode();
        bool fill = false;
        if (entry != MCBPresetTree::kAll)
        {
            fill = true;
            if (!mSource.HasSecondaryFilterSelection() &&
                mSource.GetSelectedTypes() == std::vector<std::string>{entry})
                restricted = true;
        }
        else if (const MCBTreeNode* pre = GetPreSelectedNode())
        {
            const auto index = pre->GetIndexPath();
            fill = !index.empty() && index.front() > (restricted ? 1u : 0u);
        }
        // "Filter" lists the current results and names no type: it sets no filter.
        if (!restricted && fill && entry != MCBPresetTree::kFilter)
            SetFilterFrom(entry);
        if (rebuildFilter)
            RefillFilterFolder(fill);
        mCurrentColumn = entry;
    }
    mSource.SetCurrentPreset(chosen, path);
    // With pre-selection the base made the chosen preset the pre-selected node too: the lists
    // select its rows again, at their places after the "Filter" column changed.
    if (const MCBTreeNode* preSelected = GetPreSelectedNode())
        SelectRowsAlong(*preSelected);
    // Choosing a preset in the toolbar is playing it; a click chooses a leaf twice, it loads once.
    if (!path.empty() && chosen.mInstrumentId != 0 && path != mLoadedPath && mSource.LoadPreset(path))
        mLoadedPath = path;
}

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
