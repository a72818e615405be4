#pragma once

// Fakes of the ports the browser's parts are given: the population's lock
// and stop, the rows hook that files straight into the model, the list's
// hooks and views, and a scan over them that fills a test's database from
// its preset files.
#include "BrowserControllerFixture.h"
#include "FakePlaylistStore.h"

#include "PresetBrowser/PresetBrowserControllerList.h"
#include "PresetBrowser/PresetBrowserControllerScan.h"
#include "PresetBrowser/PresetListSql.h"

#include <map>
#include <string>
#include <vector>

namespace PresetDatabaseTest
{

/// The population's lock as a counter of renewals; it stops the filling
/// at the renewal `mStopAt` (0: never).
class FakeFilling : public IScanFilling
{
public:
    void KeepUpdateLock() override
    {
        ++mRenewals;
        if (mStopAt > 0 && mRenewals >= mStopAt)
            mStopped = true;
    }
    bool IsFillStopped() const override { return mStopped; }
    bool OwnTransaction() const override { return mOwnTransaction; }

    int mRenewals = 0;
    int mStopAt = 0;
    bool mStopped = false;
    bool mOwnTransaction = true;
};

/// Files rows straight into the model and keeps what it was asked.
class FakeRows : public IScanRows
{
public:
    explicit FakeRows(PresetBrowserModel& model) : mModel(model) {}

    std::int64_t AddPresetRowWithCaches(const PresetDataId& id, const std::string& path, NameKeyCaches&,
                                        std::uint64_t time, bool, int hidden) override
    {
        mFiled[id.mName] = hidden;
        mFiledIds[id.mName] = id;
        return mModel.AddOrUpdatePreset(id, path, time);
    }
    std::string GetPresetFilePathByKey(const std::string& key) override
    {
        return mModel.GetDatabase().QueryText(SqlStatement{"SELECT file_path FROM Preset_Id WHERE key_id = ?",
                                                           {std::int64_t{std::stoll(key)}}});
    }
    std::pair<std::string, std::string> BuildPresetInstrumentFilter(const std::vector<std::string>& keys,
                                                                    bool flag) const override
    {
        return PresetListSql::BuildInstrumentFilter(keys, flag);
    }
    void CleanUnusedEntries(bool) override { ++mCleans; }
    void IncrementUpdateCounter() override { ++mCounterChanges; }

    std::map<std::string, int> mFiled;
    std::map<std::string, PresetDataId> mFiledIds;
    int mCleans = 0;
    int mCounterChanges = 0;

private:
    PresetBrowserModel& mModel;
};

/// The browser's hooks as the controller answers them (the list's own
/// operations), counted; the visibility condition is the test's.
class FakeListHooks : public IListHooks
{
public:
    std::string GetVisibilityCondition(int) const override { return mVisibility; }
    std::pair<std::string, std::string> BuildPresetInstrumentFilter(const std::vector<std::string>& keys,
                                                                    bool flag) const override
    {
        return PresetListSql::BuildInstrumentFilter(keys, flag);
    }
    void UpdateSmartFilledMatchingNames() override
    {
        ++mMatchingNames;
        mList->UpdateSmartFilledMatchingNames();
    }
    void RefreshPresetList(bool refilter, bool showCurrent) override
    {
        ++mRefreshes;
        mList->RefreshPresetList(refilter, showCurrent);
    }
    void GetCharacteristicsByType(std::map<std::string, std::vector<std::string>>& out) override
    {
        mList->GetCharacteristicsByType(out);
    }
    void LoadSelectedPreset() override
    {
        ++mLoads;
        mLoadedAsFirst = mList->IsLoadingFirstResult();
    }
    void SelectResultRowByPath(const PresetDataId&, const std::string& path) override { mSelected = path; }
    void ClearResultSelection() override { mSelected = "<none>"; }
    bool IsSoundDesignerMode() const override { return false; }

    PresetBrowserList* mList = nullptr;
    std::string mVisibility = "(pi.hide_in_browser = 0)";
    int mMatchingNames = 0;
    int mRefreshes = 0;
    int mLoads = 0;
    bool mLoadedAsFirst = false;
    std::string mSelected;
};

class FakeListViews : public IListViews
{
public:
    IPresetBrowserPanel* GetBrowserPanel() const override { return mPanel; }
    void NotifyHardwareNamesChanged() override { ++mNamesChanges; }

    IPresetBrowserPanel* mPanel = nullptr;
    int mNamesChanges = 0;
};

/// Scans the presets folder of `model` ("Tarvex3" under it) through fakes.
inline bool ScanWithFakes(PresetBrowserModel& model)
{
    FakePlaylistStore playlists;
    FakeFilling filling;
    FakeRows rows(model);
    PresetBrowserScan scan(ScanPorts{model, playlists, filling, rows});
    PresetPathsAndStamps stamps;
    scan.FillPathsAndStamps(stamps, PresetBrowserPlaces::kAllInstruments);
    return scan.processPresetsFiles((model.GetPresetsFolder() / "Tarvex3").generic_string(), stamps, "",
                                    false);
}

} // namespace PresetDatabaseTest
