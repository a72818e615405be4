// The preset list on its own, over a database the scan filled: the list
// modes, the variation and the browser's visibility hook narrow the rows;
// a refresh keeps the current preset's row, never runs inside itself and
// drops a multiple selection; the filters' names wait for the activation.
#include "BrowserPartFakes.h"

#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/PresetBrowserControllerList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace PresetDatabaseTest;

namespace
{

/// A panel that counts its refills and can ask for a refresh from inside one.
class FakePanel : public IPresetBrowserPanel
{
public:
    ISmartFilledView* FindFilterView(const std::string&) override { return nullptr; }
    int GetSelectedRowCount() const override { return mSelectedRows; }
    void SelectRow(int, bool) override {}
    void OnResultSelectionChanged() override { ++mSelectionChanges; }
    void ClearSearchAndActiveFilters() override {}
    void ShowBanksPanel(bool) override {}
    void CloseFilterPanelsAfterChoice() override {}
    void ShowHideResultButton(bool) override {}
    void FillResultRows() override
    {
        ++mFills;
        if (mDuringFill)
            mDuringFill();
    }

    int mSelectedRows = 0;
    int mSelectionChanges = 0;
    int mFills = 0;
    std::function<void()> mDuringFill;
};

class PresetBrowserListTest : public ::testing::Test
{
protected:
    PresetBrowserListTest()
    {
        for (const FixturePreset& entry : kPresets)
            WriteFixturePreset(mModel.GetPresetsFolder(), entry);
        EXPECT_TRUE(ScanWithFakes(mModel));
        mHooks.mList = &mList;
    }

    std::vector<std::string> Listed()
    {
        mList.RefreshPresetList(true, true);
        std::vector<std::string> names;
        for (const PresetResultRow& row : mModel.GetResultRows())
            names.push_back(row.mId.mName);
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDatabase mFile;
    PresetBrowserModel mModel{mFile.Path(), {"Tarvex3"}};
    FakeListHooks mHooks;
    FakeListViews mViews;
    PresetBrowserList mList{ListPorts{mModel, mHooks, mViews}};
};

using Names = std::vector<std::string>;

TEST_F(PresetBrowserListTest, ListModesAndTheVariationNarrowTheRows)
{
    mModel.GetDatabase().execute(
        "UPDATE Preset_Id SET favorite = 1 WHERE name IN ('Basalt Pad', 'Ember Keys')");
    const Names all = {"Amber Bass", "Basalt Pad", "Cobalt Lead", "Drift Bass", "Ember Keys", "Flux's Pad"};
    struct Case
    {
        int mMode;
        std::optional<int> mVariation;
        Names mListed;
    };
    const Case cases[] = {
        {ePresetListAll, std::nullopt, all},
        {ePresetListFavorites, std::nullopt, {"Basalt Pad", "Ember Keys"}},
        {ePresetListUserBanks, std::nullopt, {"Ember Keys", "Flux's Pad"}},
        {ePresetListAll, -1, {}},
        {ePresetListAll, std::nullopt, all},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(test.mMode) + (test.mVariation ? " with a variation" : ""));
        mModel.mListMode = test.mMode;
        mList.SetVariationKey(test.mVariation);
        EXPECT_EQ(Listed(), test.mListed);
    }
}

TEST_F(PresetBrowserListTest, TheBrowsersVisibilityHookDecidesWhatIsListed)
{
    mHooks.mVisibility = "(pi.hide_in_browser = 0 AND pi.name != 'Amber Bass')";
    const Names listed = Listed();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Amber Bass"), 0);
    EXPECT_EQ(listed.size(), kPresets.size() - 1);
    // The names recount runs through the browser's hook, over the condition just used.
    EXPECT_EQ(mHooks.mMatchingNames, 1);
    EXPECT_NE(mList.GetLastWhere().mText.find("pi.name != 'Amber Bass'"), std::string::npos);
}

TEST_F(PresetBrowserListTest, ARefreshKeepsTheCurrentRowAndNeverRunsInsideItself)
{
    FakePanel panel;
    mViews.mPanel = &panel;
    Listed();
    const auto& rows = mModel.GetResultRows();
    const auto drift = std::find_if(rows.begin(), rows.end(),
                                    [](const PresetResultRow& row) { return row.mId.mName == "Drift Bass"; });
    ASSERT_NE(drift, rows.end());
    mModel.SetCurrentPreset(drift->mId, drift->mFilePath, -1);

    // The panel's refill asks for another refresh: it is not run.
    panel.mFills = 0;
    panel.mDuringFill = [this] { mList.RefreshPresetList(true, true); };
    panel.mSelectedRows = 2;
    mList.RefreshPresetList(true, true);
    EXPECT_EQ(panel.mFills, 1);
    EXPECT_EQ(mModel.GetCurrentRow(), static_cast<int>(drift - rows.begin()));
    // A multiple selection made before does not outlive the new rows; a single one stays.
    EXPECT_EQ(panel.mSelectionChanges, 1);
    panel.mSelectedRows = 1;
    mList.RefreshPresetList(true, true);
    EXPECT_EQ(panel.mFills, 2);
    EXPECT_EQ(panel.mSelectionChanges, 1);
}

TEST_F(PresetBrowserListTest, TheFiltersNamesWaitForTheFirstActivation)
{
    mList.UpdateSmartFilledControllers(true);
    EXPECT_EQ(mHooks.mRefreshes, 0);

    EXPECT_TRUE(mList.Activate());
    EXPECT_FALSE(mList.Activate());
    mList.UpdateSmartFilledControllers(true);
    EXPECT_EQ(mHooks.mRefreshes, 1);
}

TEST_F(PresetBrowserListTest, LoadsTheFirstResultAndSelectsAPresetOnlyWhenListed)
{
    Listed();
    mList.LoadFirstResult();
    EXPECT_EQ(mHooks.mLoads, 1);
    EXPECT_EQ(mModel.mPendingRow, 0);
    // The panel is told that the load is the list's, not the user's, while it runs.
    EXPECT_TRUE(mHooks.mLoadedAsFirst);
    EXPECT_FALSE(mList.IsLoadingFirstResult());

    const std::string path = mModel.GetResultRows().front().mFilePath;
    EXPECT_TRUE(mList.SelectPresetInResults(path));
    EXPECT_EQ(mHooks.mSelected, path);
    EXPECT_FALSE(mList.SelectPresetInResults(path + "-missing"));
    EXPECT_EQ(mHooks.mSelected, "<none>");

    mModel.GetDatabase().execute("DELETE FROM Preset_Id");
    Listed();
    mList.LoadFirstResult();
    EXPECT_EQ(mHooks.mLoads, 1);
}

} // namespace
