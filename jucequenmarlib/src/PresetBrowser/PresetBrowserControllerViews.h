#pragma once

#include "Preset/PresetDataId.h"
#include "PresetBrowser/BrowserFilterRegistry.h"
#include "PresetBrowser/PresetBrowserControllerList.h"
#include "PresetBrowser/PresetBrowserModel.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IActiveFiltersView;
class IPresetBrowserPanel;
class IPresetManager;

/// The browser's hooks the views' side follows, and what it reads of the
/// browser's other parts.
class IViewsHooks
{
public:
    virtual void ActivateList() = 0;
    virtual void ClearBrowserComponent() = 0;
    virtual void RefreshFilterViewStates() = 0;
    virtual void BuildHardwareBrowseTree() = 0;
    virtual void UpdateSmartFilledControllers(bool refilter) = 0;
    virtual std::pair<std::string, std::string>
    BuildPresetInstrumentFilter(const std::vector<std::string>& keys, bool flag) const = 0;
    virtual bool IsSoundDesignerMode() const = 0;
    virtual std::string GetDefaultPresetName() const = 0;
    virtual void SelectResultRowByPath(const PresetDataId& id, const std::string& path) = 0;
    /// The variation chosen last (empty: none).
    virtual const std::string& GetVariationName() const = 0;
    /// Null without one.
    virtual IPresetManager* GetPresetManager() const = 0;

protected:
    ~IViewsHooks() = default;
};

/// The active-filters bar's model, bound to the panel's bar.
class IActiveFiltersLink
{
public:
    virtual void BindActiveFilters(IActiveFiltersView* view) = 0;
    virtual void RefreshActiveFilters() = 0;
    virtual void ClearActiveFiltersView() = 0;

protected:
    ~IActiveFiltersLink() = default;
};

/// What PresetBrowserViews is given at construction.
struct ViewsPorts
{
    PresetBrowserModel& mModel;
    /// The database file's path (its folder is the presets folder).
    const std::string& mDatabasePath;
    IBrowserFilters& mFilters;
    IViewsHooks& mHooks;
    IActiveFiltersLink& mActiveFilters;
};

/// The browser's side of its views: the panel whose filter lists it binds
/// to the filters, whether it shows and how many of its rows are selected,
/// the views the plug-in state keeps, the filter state the views ask
/// about, and the small questions of the toolbar and menus.
class PresetBrowserViews
{
public:
    explicit PresetBrowserViews(const ViewsPorts& ports)
        : mModel(ports.mModel), mDatabasePath(ports.mDatabasePath), mFilters(ports.mFilters),
          mHooks(ports.mHooks), mActiveFilters(ports.mActiveFilters)
    {
    }

    void setBrowserComponent(IPresetBrowserPanel* panel);
    void ClearBrowserComponent();
    IPresetBrowserPanel* GetBrowserPanel() const { return mBrowserPanel; }
    void SetBrowserShown(bool shown);
    bool IsBrowserShown() const { return mBrowserShown; }
    void SetSelectionCount(int count) { mSelectionCount = count; }
    int GetSelectionCount() const { return mSelectionCount; }
    bool HasActiveFilters() const;
    bool HasActiveFiltersBesidesTypes() const;
    bool HasSingleSelection() const;

    bool IsStageViewShown() const { return mStageViewShown; }
    void ShowStageView(bool show) { mStageViewShown = show; }
    void SetRestoredView(bool restored) { mRestoredView = restored; }
    bool GetRestoredView() const { return mRestoredView; }
    void ShowControllerName(const std::string& name) { mControllerName = name; }
    const std::string& GetControllerName() const { return mControllerName; }

    bool CanOverwriteCurrentPreset() const;
    std::uint64_t GetTotalPresetCount();
    std::uint64_t GetInstrumentPresetCount();
    void RequestRefilter();
    std::string GetDefaultPresetPath() const;
    bool IsCurrentPresetOutsidePlaylist() const;
    void SetPresetExtensions(const std::string& extension, const std::string& backupExtension);
    const std::string& GetPresetExtension() const { return mPresetExtension; }
    void BuildImportFilePattern();
    const std::string& GetImportFilePattern() const { return mImportFilePattern; }
    bool SavePresetIntoPart(const PresetDataId& identity, unsigned partIndex);
    void AdoptSavedPreset();

private:
    PresetBrowserModel& mModel;
    const std::string& mDatabasePath;
    IBrowserFilters& mFilters;
    IViewsHooks& mHooks;
    IActiveFiltersLink& mActiveFilters;

    IPresetBrowserPanel* mBrowserPanel = nullptr;
    bool mBrowserShown = false;
    int mSelectionCount = 0;
    bool mStageViewShown = false;
    bool mRestoredView = false;
    std::string mControllerName;
    std::string mPresetExtension;
    std::string mBackupExtension;
    std::string mImportFilePattern;
};

} // namespace Quenmar::JuceQuenmarLib
