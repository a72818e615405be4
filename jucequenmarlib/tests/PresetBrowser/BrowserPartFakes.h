#pragma once

// Fakes of the ports the browser's parts are given: the population's lock
// and stop, the rows hook that files straight into the model, and a scan
// over them that fills a test's database from its preset files.
#include "BrowserControllerFixture.h"
#include "FakePlaylistStore.h"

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
