#pragma once

// The ports the controller's parts are given, answered by the controller:
// each call goes through its hooks, so that a browser overriding one (an
// instrument's, the sound store's, a test's) is heard by every part.
#include "PresetBrowser/PresetBrowserController.h"

#include "Preset/PresetLog.h"
#include "PresetBrowser/TagFile.h"

namespace Quenmar::JuceQuenmarLib
{

class PresetBrowserController::Ports final : public IScanFilling,
                                             public IScanRows,
                                             public IListHooks,
                                             public IListViews,
                                             public IBankQueries,
                                             public IBankBrowser,
                                             public IBankTags,
                                             public IViewsHooks,
                                             public IActiveFiltersLink,
                                             public IPanelLinkHooks,
                                             public IMenuHooks,
                                             public IHardwareHooks,
                                             public IInfoHooks,
                                             public ILoadingHooks
{
public:
    explicit Ports(PresetBrowserController& controller) : mController(controller) {}

    // ---- IScanFilling and IBankQueries
    void KeepUpdateLock() override { mController.KeepUpdateLock(); }
    bool IsFillStopped() const override { return mController.IsFillStopped(); }
    bool OwnTransaction() const override { return mController.OwnTransaction(); }

    // ---- IScanRows
    std::int64_t AddPresetRowWithCaches(const PresetDataId& id, const std::string& path,
                                        NameKeyCaches& caches, std::uint64_t time, bool useTransaction,
                                        int hidden) override
    {
        return mController.AddPresetRowWithCaches(id, path, caches, time, useTransaction, hidden);
    }
    std::string GetPresetFilePathByKey(const std::string& key) override
    {
        return mController.GetPresetFilePathByKey(key);
    }
    // ---- IScanRows and IListHooks
    std::pair<std::string, std::string> BuildPresetInstrumentFilter(const std::vector<std::string>& keys,
                                                                    bool flag) const override
    {
        return mController.BuildPresetInstrumentFilter(keys, flag);
    }
    // ---- IScanRows and IBankQueries
    void CleanUnusedEntries(bool ownTransaction) override { mController.CleanUnusedEntries(ownTransaction); }
    void IncrementUpdateCounter() override { mController.IncrementUpdateCounter(); }

    // ---- IListHooks
    std::string GetVisibilityCondition(int ignoreStore) const override
    {
        return mController.GetVisibilityCondition(ignoreStore);
    }
    void UpdateSmartFilledMatchingNames() override { mController.UpdateSmartFilledMatchingNames(); }
    // ---- IListHooks and IBankBrowser
    void RefreshPresetList(bool refilter, bool showCurrent) override
    {
        mController.RefreshPresetList(refilter, showCurrent);
    }
    void GetCharacteristicsByType(std::map<std::string, std::vector<std::string>>& out) override
    {
        mController.GetCharacteristicsByType(out);
    }
    void LoadSelectedPreset() override { mController.LoadSelectedPreset(); }
    void SelectResultRowByPath(const PresetDataId& id, const std::string& path) override
    {
        mController.SelectResultRowByPath(id, path);
    }
    void ClearResultSelection() override { mController.ClearResultSelection(); }
    bool IsSoundDesignerMode() const override { return mController.IsSoundDesignerMode(); }

    // ---- IBankQueries
    std::vector<std::string> GetBankNamesByKey(int factoryChoice) override
    {
        return mController.GetBankNamesByKey(factoryChoice);
    }
    std::vector<PresetDataId> GetPresetsByTypesAndPacks(int mode, const std::string& bank, int factoryKind,
                                                        const std::string& type, int instrument,
                                                        const std::string& subtype,
                                                        const std::vector<std::string>& characteristics,
                                                        bool useBrowserInstruments) override
    {
        return mController.GetPresetsByTypesAndPacks(mode, bank, factoryKind, type, instrument, subtype,
                                                     characteristics, useBrowserInstruments);
    }
    bool PresetExists(const PresetDataId& id, bool testFactory) override
    {
        return mController.PresetExists(id, testFactory);
    }
    std::string GetPresetPath(const PresetDataId& id, bool testFactory) override
    {
        return mController.GetPresetPath(id, testFactory);
    }
    std::string GetPresetFilePath(const PresetDataId& id) const override
    {
        return mController.GetPresetFilePath(id);
    }
    PresetInfoFields GetPresetInfoFields(const std::vector<std::string>& keys) override
    {
        return mController.GetPresetInfoFields(keys);
    }
    bool DeletePreset(const std::string& key, const std::string& path) override
    {
        return mController.DeletePreset(key, path);
    }

    // ---- IBankBrowser
    void UpdateSmartFilledControllers(bool refilter) override
    {
        mController.UpdateSmartFilledControllers(refilter);
    }
    void RefreshActiveFilters() override { mController.mActiveFilters.Refresh(); }
    bool LoadPresetAtRow(int row) override { return mController.LoadPresetAtRow(row); }
    bool IsCurrentPlaylistEntry(const boost::filesystem::path& path) const override
    {
        return mController.IsCurrentPlaylistEntry(path);
    }
    int GetSelectionCount() const override { return mController.mViews.GetSelectionCount(); }
    IPresetManager* GetPresetManager() const override { return mController.mPresetManager; }
    void FollowMovedPresetFile(const std::string& from, const std::string& to) override
    {
        mController.FollowMovedCurrentPreset(from, to);
    }

    // ---- IBankTags
    /// Tags keep the entries of presets that are only missing, not of deleted ones.
    void RemovePresetFromTags(const std::string& path) override
    {
        for (const std::string& tag : mController.mModel.GetPresetTags(path))
        {
            try
            {
                TagFile file(tag, mController);
                file.RemovePreset(path);
                file.Save(false);
            }
            catch (const std::exception& failure)
            {
                PresetLog::Log("preset", LogLevel::Error, "Tag ", tag, " keeps the deleted preset ", path,
                               ": ", failure.what());
            }
        }
    }
    void ReplacePresetInTag(const std::string& tag, const std::string& oldPath,
                            const std::string& newPath) override
    {
        TagListEntry entry;
        entry.mName = tag;
        mController.mTagsModel.ReplacePresetInTag(oldPath, newPath, entry);
    }

    // ---- IViewsHooks
    void ActivateList() override { mController.ActivateList(); }
    void ClearBrowserComponent() override { mController.ClearBrowserComponent(); }
    void RefreshFilterViewStates() override { mController.RefreshFilterViewStates(); }
    void BuildHardwareBrowseTree() override { mController.BuildHardwareBrowseTree(); }
    std::string GetDefaultPresetName() const override { return mController.GetDefaultPresetName(); }
    const std::string& GetVariationName() const override { return mController.mLoading.GetVariationName(); }

    // ---- IActiveFiltersLink
    void BindActiveFilters(IActiveFiltersView* view) override
    {
        // Every chip is a value of one of this controller's filters: no sound store values are listed.
        mController.mActiveFilters.Bind(&mController, view);
    }
    void ClearActiveFiltersView() override { mController.mActiveFilters.ClearView(); }

    // ---- IPanelLinkHooks
    bool IsPlaylistModeActive() const override { return mController.IsPlaylistModeActive(); }
    IPlaylistController* GetPlaylistController() const override
    {
        return mController.GetPlaylistController();
    }

    // ---- IMenuHooks
    ContextMenuDescription CreateContextMenuDescription() override
    {
        return mController.CreateContextMenuDescription();
    }
    bool CreateBank(const std::string& bank, boost::filesystem::path& folder) override
    {
        return mController.CreateBank(bank, folder);
    }
    void CopyPresetsToBank(const std::string& bank, const std::vector<std::string>& paths) override
    {
        mController.CopyPresetsToBank(bank, paths);
    }
    PresetDataId CheckSaveAllowed(SaveRequest& request) override
    {
        return mController.CheckSaveAllowed(request);
    }
    bool SavePresetIntoPart(const PresetDataId& identity, unsigned partIndex) override
    {
        return mController.SavePresetIntoPart(identity, partIndex);
    }

    // ---- IHardwareHooks
    HardwareBrowseDisplay GetHardwareBrowseDisplay() override
    {
        return mController.GetHardwareBrowseDisplay();
    }
    void ShowHardwareBrowseDisplay(const HardwareBrowseDisplay& display) override
    {
        mController.ShowHardwareBrowseDisplay(display);
    }
    void ShowPresetOnHardware(const PresetDataId& id) override { mController.ShowPresetOnHardware(id); }
    PresetDataId GetRelativePreset(int steps, float fraction) override
    {
        return mController.GetRelativePreset(steps, fraction);
    }
    void LoadRelativePreset(int steps) override { mController.LoadRelativePreset(steps); }
    void LoadFirstResult() override { mController.LoadFirstResult(); }
    void SetBrowseMode(int mode, bool clearFilters) override
    {
        mController.SetBrowseMode(mode, clearFilters);
    }
    void ClearFilters(bool refresh) override { mController.ClearFilters(refresh); }
    void RefreshList() override { mController.RefreshList(); }
    bool SelectPresetInResults(const std::string& path) override
    {
        return mController.SelectPresetInResults(path);
    }
    void SetCurrentTagName(const std::string& name) override { mController.SetCurrentTagName(name); }
    void HighlightTag(const std::string& name) override { mController.mTagsModel.HighlightTag(name); }
    void PostTagsListRefresh() override { mController.PostTagsListRefresh(); }
    void ClearActiveFilterEntries() override { mController.mActiveFilters.RemoveAllEntries(); }

    // ---- IInfoHooks
    PresetDataId GetCurrentPresetId() const override { return mController.GetCurrentPresetId(); }
    const std::optional<int>& GetVariationKey() const override { return mController.GetVariationKey(); }
    void RequestListRefresh() override { mController.mRefreshPending.store(true); }

    // ---- ILoadingHooks
    void BeforeLoad(const std::string& path) override { mController.BeforeLoad(path); }
    bool SetFavorite(const std::string& key, bool favorite, bool notify, int row,
                     bool updateDatabase) override
    {
        return mController.SetFavorite(key, favorite, notify, row, updateDatabase);
    }
    void RefreshHardwarePresetDisplay(bool force) override
    {
        mController.RefreshHardwarePresetDisplay(force);
    }
    PresetDataId GetPresetInfoByPath(const std::string& path) override
    {
        return mController.GetPresetInfoByPath(path);
    }
    bool IsLoadingFirstResult() const override { return mController.mList.IsLoadingFirstResult(); }
    void SetVariationKey(std::optional<int> key) override { mController.mList.SetVariationKey(key); }
    bool IsHardwareBrowsing() const override { return mController.mHardwareBrowse.IsHardwareBrowsing(); }
    void StepBackBrowseNode(int step) override { mController.StepBackBrowseNode(step); }
    void DropEncoderFraction() override { mController.mHardwareBrowse.DropEncoderFraction(); }
    int FoldEncoderFraction(float fraction, float threshold) override
    {
        return mController.mHardwareBrowse.FoldEncoderFraction(fraction, threshold);
    }
    void OpenLibraryAndExplorePages() override { mController.mHardwareBrowse.OpenLibraryAndExplorePages(); }
    void ConnectCallingThread() override { mController.ConnectCallingThread(); }
    IBrowserToolbar* GetToolbarBrowser() const override { return mController.GetToolbarBrowser(); }

    // ---- IListViews
    IPresetBrowserPanel* GetBrowserPanel() const override { return mController.mViews.GetBrowserPanel(); }
    void NotifyHardwareNamesChanged() override { mController.mHardwareBrowse.NotifyNamesChanged(); }

private:
    PresetBrowserController& mController;
};

} // namespace Quenmar::JuceQuenmarLib
