#pragma once

#include "MultiColumnBrowser/MCBBrowserModel.h"
#include "MultiColumnBrowser/MCBPresetTreeNode.h"

#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// What the toolbar browser asks of the preset browser controller. Every
/// call may throw std::runtime_error when the controller does not exist yet.
class IMCBPresetSource
{
public:
    virtual ~IMCBPresetSource() = default;
    virtual MCBPresetTree::Query GetQuery() = 0;
    virtual std::string GetCurrentPresetName() = 0;
    virtual std::vector<PresetDataId> GetPresets(int mode, int instrumentId) = 0;
    virtual std::vector<std::string> GetTypeNames(int mode, int instrumentId) = 0;
    virtual const PresetTaxonomy::TypeTable& GetTypeTable(int instrumentId) = 0;
    /// A search text or any filter selection.
    virtual bool HasActiveFilters() = 0;
    /// A search text or a filter selection other than the types.
    virtual bool HasSecondaryFilterSelection() = 0;
    /// 0 plain browsing, 1 and 2 the other modes.
    virtual int GetBrowseMode() = 0;
    /// The controller's current result rows.
    virtual std::vector<PresetDataId> GetResults() = 0;
    virtual std::string GetPresetPath(const PresetDataId& preset) = 0;
    virtual std::vector<std::string> GetSelectedTypes() = 0;
    virtual void SetSelectedTypes(const std::vector<std::string>& names) = 0;
    virtual void SetSelectedSubtypes(const std::vector<std::string>& names) = 0;
    /// Back to plain browsing without search or filters, then the row of the path selected.
    virtual void ClearFiltersAndSelect(const std::string& path) = 0;
    /// The active-filters view and the result list follow the new selections.
    virtual void RefreshResults() = 0;
    /// The preset becomes the current one (an empty path resets it; a preset of no instrument
    /// leaves it), then the toolbar shows the current one.
    virtual void SetCurrentPreset(const PresetDataId& preset, const std::string& path) = 0;
    /// Asks the preset manager to load the file; false when the request was refused.
    virtual bool LoadPreset(const std::string& path) = 0;
};

/// The toolbar's preset browser: "All", "Filter" and the type folders, in
/// step with the preset browser controller. Message thread only.
class MCBToolbarBrowserModel : public MCBBrowserModel
{
public:
    MCBToolbarBrowserModel(Options options, Output& output, IMCBPresetSource& source,
                           std::vector<std::string> subtypeTypes);

    void SelectNode(MCBTreeNode* node, bool preSelect) override;
    const std::string& GetCurrentColumn() const { return mCurrentColumn; }
    /// Asked when the found preset's browser should become the active one.
    std::function<void()> mOnActivated;

protected:
    std::unique_ptr<MCBTreeNode> CreateDataTree() override;
    MCBTreeNode* FindInitialNode() override;

private:
    bool IsRestrictedMode();
    void SetFilterFrom(const std::string& entry);
    void RefillFilterFolder(bool fill);

    IMCBPresetSource& mSource;
    std::vector<std::string> mSubtypeTypes;
    MCBPresetTree::Query mQuery;
    std::vector<PresetDataId> mAllPresets;
    std::vector<PresetDataId> mFilterRows;
    std::string mCurrentColumn;
    /// The file asked for since the last build.
    std::string mLoadedPath;
};

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
