// The bank operations on their own, over a database the scan filled and
// the preset files: which bank names are refused, what a delete, a rename
// and a new bank do to the files and rows, and that deleting the selected
// presets goes through the browser's delete hook and moves the selection.
#include "BrowserPartFakes.h"

#include "PresetBrowser/PresetBrowserControllerBanks.h"
#include "PresetBrowser/PresetBrowserControllerList.h"
#include "PresetBrowser/PresetInfoFields.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace PresetDatabaseTest;
namespace fs = boost::filesystem;

namespace
{

/// The browser's look-ups answered from the database, its delete counted
/// and handed back to the banks as the browser does.
class FakeBankQueries : public IBankQueries
{
public:
    explicit FakeBankQueries(PresetBrowserModel& model) : mModel(model) {}

    std::vector<std::string> GetBankNamesByKey(int factoryChoice) override
    {
        std::vector<std::string> names;
        mModel.GetDatabase().Execute(
            {"SELECT DISTINCT p.name FROM Packs p INNER JOIN Preset_Id pi ON pi.pack = p.key_id WHERE ? = 2 "
             "OR "
             "p.factory = ? ORDER BY p.name",
             {std::int64_t{factoryChoice}, std::int64_t{factoryChoice == 0 ? 1 : 0}}},
            [&names](int count, const char* const* values)
            {
                if (count >= 1 && values[0] != nullptr)
                    names.emplace_back(values[0]);
            });
        return names;
    }
    std::vector<PresetDataId> GetPresetsByTypesAndPacks(int, const std::string& bank, int, const std::string&,
                                                        int, const std::string&,
                                                        const std::vector<std::string>&, bool) override
    {
        std::vector<PresetDataId> ids;
        mModel.GetDatabase().Execute({"SELECT pi.name, p.factory FROM Preset_Id pi INNER JOIN Packs p ON "
                                      "p.key_id = pi.pack WHERE p.name = ?",
                                      {bank}},
                                     [&](int count, const char* const* values)
                                     {
                                         if (count < 2 || values[0] == nullptr)
                                             return;
                                         PresetDataId id;
                                         id.mName = values[0];
                                         id.mPack = bank;
                                         id.mIsFactory = std::string(values[1]) == "1";
                                         id.mInstrumentId =
                                             static_cast<std::int32_t>(PresetBrowserPlaces::kOwnInstrumentId);
                                         ids.push_back(id);
                                     });
        return ids;
    }
    bool PresetExists(const PresetDataId& id, bool) override { return !GetPresetPath(id, true).empty(); }
    std::string GetPresetPath(const PresetDataId& id, bool) override
    {
        return mModel.GetDatabase().QueryText({"SELECT pi.file_path FROM Preset_Id pi INNER JOIN Packs p ON "
                                               "p.key_id = pi.pack WHERE pi.name = ? AND "
                                               "p.name = ?",
                                               {id.mName, id.mPack}});
    }
    std::string GetPresetFilePath(const PresetDataId& id) const override
    {
        return (mModel.GetPresetsFolder() / "Tarvex3" / (id.mIsFactory ? "Factory" : "User") / id.mPack /
                id.mName)
            .generic_string();
    }
    PresetInfoFields GetPresetInfoFields(const std::vector<std::string>&) override { return {}; }
    bool DeletePreset(const std::string& key, const std::string& path) override
    {
        mDeleted.push_back(fs::path(path).filename().string());
        return mBanks->DeletePreset(key, path);
    }
    void CleanUnusedEntries(bool) override { ++mCleans; }
    bool OwnTransaction() const override { return true; }

    PresetBrowserBanks* mBanks = nullptr;
    std::vector<std::string> mDeleted;
    int mCleans = 0;

private:
    PresetBrowserModel& mModel;
};

/// The browser's refreshes counted, its loads kept.
class FakeBankBrowser : public IBankBrowser
{
public:
    void RefreshPresetList(bool refilter, bool showCurrent) override
    {
        ++mRefreshes;
        if (mList != nullptr)
            mList->RefreshPresetList(refilter, showCurrent);
    }
    void UpdateSmartFilledControllers(bool) override { ++mFilterUpdates; }
    void RefreshActiveFilters() override { ++mActiveFilterRefreshes; }
    bool LoadPresetAtRow(int row) override
    {
        mLoadedRows.push_back(row);
        return true;
    }
    bool IsSoundDesignerMode() const override { return false; }
    bool IsCurrentPlaylistEntry(const boost::filesystem::path&) const override { return false; }
    int GetSelectionCount() const override { return 0; }
    IPresetManager* GetPresetManager() const override { return nullptr; }
    void FollowMovedPresetFile(const std::string&, const std::string&) override {}

    /// The list the browser's refresh refills (none: the rows stay).
    PresetBrowserList* mList = nullptr;
    int mRefreshes = 0;
    int mFilterUpdates = 0;
    int mActiveFilterRefreshes = 0;
    std::vector<int> mLoadedRows;
};

class FakeBankTags : public IBankTags
{
public:
    void RemovePresetFromTags(const std::string& path) override
    {
        mUntagged.push_back(fs::path(path).filename().string());
    }
    void ReplacePresetInTag(const std::string&, const std::string&, const std::string&) override {}

    std::vector<std::string> mUntagged;
};

class PresetBrowserBanksTest : public ::testing::Test
{
protected:
    PresetBrowserBanksTest()
    {
        for (const FixturePreset& entry : kPresets)
            WriteFixturePreset(Root(), entry);
        EXPECT_TRUE(ScanWithFakes(mModel));
        mQueries.mBanks = &mBanks;
        mListHooks.mList = &mList;
    }

    fs::path Root() const { return mModel.GetPresetsFolder(); }
    fs::path UserBank(const std::string& bank) const { return Root() / "Tarvex3" / "User" / bank; }
    int Count(const std::string& sql) { return mModel.GetDatabase().QueryInt(sql); }

    TempDatabase mFile;
    PresetBrowserModel mModel{mFile.Path(), {"Tarvex3"}};
    FakeBankQueries mQueries{mModel};
    FakeBankBrowser mBrowser;
    FakeBankTags mTags;
    FakeListHooks mListHooks;
    FakeListViews mListViews;
    PresetBrowserList mList{ListPorts{mModel, mListHooks, mListViews}};
    PresetBrowserBanks mBanks{BankPorts{mModel, mQueries, mBrowser, mTags}};
};

TEST_F(PresetBrowserBanksTest, DeleteBankRefusesNamesItMustNotRemove)
{
    // A bank that leads out of the shared folder, even when the database lists it.
    mModel.AddPack("../Outside", false);
    mModel.GetDatabase().execute("UPDATE Preset_Id SET pack = (SELECT key_id FROM Packs WHERE name = "
                                 "'../Outside') WHERE name = 'Ember Keys'");
    for (const std::string name : {"Factory", "Unknown Bank", "../Outside"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(mBanks.DeleteBank(name));
    }
    EXPECT_TRUE(mQueries.mDeleted.empty());
    EXPECT_EQ(mBrowser.mRefreshes, 0);
    EXPECT_TRUE(fs::exists(UserBank("My Bank") / "Ember Keys"));
}

TEST_F(PresetBrowserBanksTest, DeleteBankRemovesItsPresetsThroughTheDeleteHook)
{
    ASSERT_TRUE(mBanks.DeleteBank("My Bank"));
    std::vector<std::string> deleted = mQueries.mDeleted;
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (std::vector<std::string>{"Ember Keys", "Flux's Pad"}));
    EXPECT_EQ(mTags.mUntagged.size(), 2u);
    EXPECT_FALSE(fs::exists(UserBank("My Bank") / "Ember Keys"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id"), static_cast<int>(kPresets.size()) - 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Packs WHERE name = 'My Bank'"), 0);
    // The filters, the active filters and the list show the change once each.
    EXPECT_EQ(mBrowser.mFilterUpdates, 1);
    EXPECT_EQ(mBrowser.mActiveFilterRefreshes, 1);
    EXPECT_EQ(mBrowser.mRefreshes, 1);
    EXPECT_EQ(mQueries.mCleans, 1);
}

TEST_F(PresetBrowserBanksTest, RenameBankMovesTheFilesAndRowsOfAUserBankOnly)
{
    struct Case
    {
        std::string mFrom;
        std::string mTo;
    };
    // A factory bank, an unknown one, and a name another user bank has.
    WriteFixturePreset(Root(), {"Other Bank", "Glass Keys", "Keys", "Other", "Me", false, {}, ""});
    ASSERT_TRUE(ScanWithFakes(mModel));
    for (const Case& refused : {Case{"Voltage Garden", "Mine"}, Case{"Factory", "Mine"},
                                Case{"Nowhere", "Mine"}, Case{"My Bank", "Other Bank"}})
    {
        SCOPED_TRACE(refused.mFrom + " -> " + refused.mTo);
        EXPECT_FALSE(mBanks.RenameBank(refused.mFrom, refused.mTo));
    }
    EXPECT_EQ(mBrowser.mRefreshes, 0);

    ASSERT_TRUE(mBanks.RenameBank("My Bank", "Renamed Bank"));
    EXPECT_FALSE(fs::exists(UserBank("My Bank")));
    EXPECT_TRUE(fs::exists(UserBank("Renamed Bank") / "Ember Keys"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Packs WHERE name = 'My Bank'"), 0);
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE p.name = "
              "'Renamed Bank' AND pi.file_path LIKE '%/Renamed Bank/%'"),
        2);
    EXPECT_EQ(mBrowser.mRefreshes, 1);
}

TEST_F(PresetBrowserBanksTest, CreateBankMakesTheFolderOnce)
{
    fs::path folder;
    ASSERT_TRUE(mBanks.CreateBank("Fresh Bank", folder));
    EXPECT_EQ(folder, UserBank("Fresh Bank"));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Packs WHERE name = 'Fresh Bank' AND factory = 0"), 1);
    EXPECT_EQ(mBrowser.mRefreshes, 1);

    EXPECT_FALSE(mBanks.CreateBank("Fresh Bank", folder));
    {
        std::ofstream(UserBank("A File").string()) << "x";
    }
    EXPECT_THROW(mBanks.CreateBank("A File", folder), std::runtime_error);
    EXPECT_EQ(mBrowser.mRefreshes, 1);
}

TEST_F(PresetBrowserBanksTest, DeletingTheSelectionLoadsTheRowThatTakesItsPlace)
{
    mBrowser.mList = &mList;
    // A row inside the list keeps its place for the row after it; the last
    // row's place goes to the row before it.
    for (const bool last : {false, true})
    {
        SCOPED_TRACE(last ? "the last row" : "a row inside the list");
        mBrowser.mLoadedRows.clear();
        mQueries.mDeleted.clear();
        mList.RefreshPresetList(true, false);
        const auto& rows = mModel.GetResultRows();
        const int count = static_cast<int>(rows.size());
        const int row = last ? count - 1 : 1;
        const PresetResultRow selected = rows[static_cast<std::size_t>(row)];
        mModel.SetCurrentPreset(selected.mId, selected.mFilePath, row);
        mModel.mSelectedRows = {row};

        mBanks.DeleteSelectedPresets();
        EXPECT_EQ(mQueries.mDeleted, std::vector<std::string>{selected.mId.mName});
        EXPECT_EQ(mTags.mUntagged.back(), selected.mId.mName);
        EXPECT_FALSE(fs::exists(selected.mFilePath));
        ASSERT_EQ(static_cast<int>(mModel.GetResultRows().size()), count - 1);
        const int taking = last ? count - 2 : row;
        EXPECT_EQ(mBrowser.mLoadedRows, std::vector<int>{taking});
        EXPECT_EQ(mModel.mSelectedRows, std::vector<int>{taking});
    }
}

} // namespace
