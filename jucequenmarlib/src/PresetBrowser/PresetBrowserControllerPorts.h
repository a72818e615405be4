#pragma once

// The ports the controller's parts are given, answered by the controller:
// each call goes through its hooks, so that a browser overriding one (an
// instrument's, the sound store's, a test's) is heard by every part.
#include "PresetBrowser/PresetBrowserController.h"

namespace Quenmar::JuceQuenmarLib
{

class PresetBrowserController::Ports final : public IScanFilling,
                                             public IScanRows,
                                             public IListHooks,
                                             public IListViews
{
public:
    explicit Ports(PresetBrowserController& controller) : mController(controller) {}

    // ---- IScanFilling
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
    void CleanUnusedEntries(bool ownTransaction) override { mController.CleanUnusedEntries(ownTransaction); }
    void IncrementUpdateCounter() override { mController.IncrementUpdateCounter(); }

    // ---- IListHooks
    std::string GetVisibilityCondition(int ignoreStore) const override
    {
        return mController.GetVisibilityCondition(ignoreStore);
    }
    void UpdateSmartFilledMatchingNames() override { mController.UpdateSmartFilledMatchingNames(); }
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

    // ---- IListViews
    IPresetBrowserPanel* GetBrowserPanel() const override { return mController.mBrowserPanel; }
    void NotifyHardwareNamesChanged() override
    {
        if (mController.mPresetManager != nullptr && mController.mHardware != nullptr)
            mController.mHardware->OnBrowserNamesChanged();
    }

private:
    PresetBrowserController& mController;
};

} // namespace Quenmar::JuceQuenmarLib
