#include "MultiColumnBrowser/MCBToolbarBrowserModel.h"
#include "MCBTestTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{
namespace
{

using namespace Testing;

PresetDataId Preset(const std::string& name, const std::string& type, const std::string& subtype = "")
{
    PresetDataId preset;
    preset.mName = name;
    preset.mType = type;
    preset.mSubtype = subtype;
    preset.mInstrumentId = 7;
    return preset;
}

/// A controller over a fixed preset list: the types filter restricts the results.
class FakeSource : public IMCBPresetSource
{
public:
    MCBPresetTree::Query GetQuery() override { return {7, 2}; }
    std::string GetCurrentPresetName() override { return mCurrent; }
    std::vector<PresetDataId> GetPresets(int, int) override { return mPresets; }
    std::vector<std::string> GetTypeNames(int, int) override { return {"Bass", "Keys", "Lead"}; }
    const PresetTaxonomy::TypeTable& GetTypeTable(int) override { return mTable; }
    bool HasActiveFilters() override { return !mTypes.empty() || !mSubtypes.empty() || !mSearch.empty(); }
    bool HasSecondaryFilterSelection() override { return !mSubtypes.empty() || !mSearch.empty(); }
    int GetBrowseMode() override { return 0; }
    std::vector<PresetDataId> GetResults() override
    {
        std::vector<PresetDataId> rows;
        for (const PresetDataId& preset : mPresets)
            if ((mTypes.empty() || std::count(mTypes.begin(), mTypes.end(), preset.mType)) &&
                (mSubtypes.empty() || std::count(mSubtypes.begin(), mSubtypes.end(), preset.mSubtype)))
                rows.push_back(preset);
        return rows;
    }
    std::string GetPresetPath(const PresetDataId& preset) override { return "/presets/" + preset.mName; }
    std::vector<std::string> GetSelectedTypes() override { return mTypes; }
    void SetSelectedTypes(const std::vector<std::string>& names) override { mTypes = names; }
    void SetSelectedSubtypes(const std::vector<std::string>& names) override { mSubtypes = names; }
    void ClearFiltersAndSelect(const std::string& path) override
    {
        mTypes.clear();
        mSubtypes.clear();
        mSearch.clear();
        mCalls.push_back("clear+select " + path);
    }
    void RefreshResults() override { mCalls.push_back("refresh"); }
    bool LoadPreset(const std::string& path) override
    {
        mCalls.push_back("load " + path);
        return true;
    }
    void SetCurrentPreset(const PresetDataId& preset, const std::string& path) override
    {
        mCurrent = preset.mName;
        mCalls.push_back("current " + path);
    }

    std::vector<PresetDataId> mPresets = {Preset("Deep", "Bass", "Sub"), Preset("Rhodes", "Keys"),
                                          Preset("Saw", "Lead"), Preset("Wurli", "Keys")};
    PresetTaxonomy::TypeTable mTable = {{"Bass", {"Sub", "Acid"}}};
    std::vector<std::string> mTypes;
    std::vector<std::string> mSubtypes;
    std::string mSearch;
    std::string mCurrent = "Saw";
    std::vector<std::string> mCalls;
};

class NullOutput : public MCBBrowserModel::Output
{
public:
    void EmitSignal(const std::string&, const std::string&) override {}
    void WriteParam(Param, const std::string&) override {}
    void Close() override {}
};

class MCBToolbarBrowserModelTest : public ::testing::Test
{
protected:
    void Start(std::vector<std::string> subtypeTypes = {})
    {
        mModel = std::make_unique<MCBToolbarBrowserModel>(MCBBrowserModel::Options{}, mOutput, mSource,
                                                          std::move(subtypeTypes));
        mModel->RefreshData();
        mSource.mCalls.clear();
    }
    FakeSource mSource;
    NullOutput mOutput;
    std::unique_ptr<MCBToolbarBrowserModel> mModel;
};

TEST_F(MCBToolbarBrowserModelTest, TopLevelIsAllThenFilterWhileFilteringThenTypes)
{
    Start();
    EXPECT_EQ(Dump(*mModel->GetRoot()), "All{Deep,Rhodes,Saw,Wurli},Bass{Deep},Keys{Rhodes,Wurli},Lead{Saw}");
    EXPECT_EQ(mModel->GetSelectedNode(), mModel->GetRoot()->FindNode("All/Saw"));
    EXPECT_EQ(mModel->GetCurrentColumn(), "All");

    mSource.mSearch = "w";
    Start({"Bass"});
    EXPECT_EQ(Dump(*mModel->GetRoot()),
              "All{Deep,Rhodes,Saw,Wurli},Filter{Deep,Rhodes,Saw,Wurli},Sub{Deep},Keys{Rhodes,Wurli},"
              "Lead{Saw}");
    EXPECT_EQ(mModel->GetSelectedNode(), mModel->GetRoot()->FindNode("Filter/Saw"));
}

TEST_F(MCBToolbarBrowserModelTest, ChoosingFromATypeSetsTheTypeFilterAndFillsTheFilterColumn)
{
    mSource.mSearch = "x"; // a Filter column exists
    Start();
    mSource.mSearch.clear();
    mModel->SelectNode(mModel->GetRoot()->FindNode("Keys/Wurli"), false);
    EXPECT_EQ(mSource.mTypes, std::vector<std::string>{"Keys"});
    EXPECT_EQ(Dump(*mModel->GetRoot()->FindNode("Filter")), "Rhodes,Wurli");
    EXPECT_EQ(mSource.mCurrent, "Wurli");
    EXPECT_EQ(mModel->GetCurrentColumn(), "Keys");
    EXPECT_NE(std::find(mSource.mCalls.begin(), mSource.mCalls.end(), "current /presets/Wurli"),
              mSource.mCalls.end());

    // Choosing from "All" while filters are active clears them once.
    mSource.mCalls.clear();
    mModel->SelectNode(mModel->GetRoot()->FindNode("All/Deep"), false);
    EXPECT_TRUE(mSource.mTypes.empty());
    EXPECT_EQ(mSource.mCalls.front(), "clear+select /presets/Deep");
    mSource.mCalls.clear();
    mModel->SelectNode(mModel->GetRoot()->FindNode("All/Rhodes"), false);
    EXPECT_EQ(std::count(mSource.mCalls.begin(), mSource.mCalls.end(), "clear+select /presets/Rhodes"), 0);
    EXPECT_EQ(mSource.mCurrent, "Rhodes");
}

struct ChoiceCase
{
    const char* what;
    std::vector<std::string> subtypeTypes;
    const char* chosen;
    std::vector<std::string> types;
    std::vector<std::string> subtypes;
    const char* tree;
};

class MCBToolbarBrowserChoiceTest : public MCBToolbarBrowserModelTest,
                                    public ::testing::WithParamInterface<ChoiceCase>
{
};

// A search makes a "Filter" column; then one preset is chosen.
TEST_P(MCBToolbarBrowserChoiceTest, AChoiceSetsTheFiltersOfItsFolderAndRefillsOrDropsTheFilterColumn)
{
    const ChoiceCase& c = GetParam();
    mSource.mSearch = "x";
    Start(c.subtypeTypes);
    mSource.mSearch.clear();
    const std::string chosen = c.chosen;
    mModel->SelectNode(mModel->GetRoot()->FindNode(chosen), false);
    EXPECT_EQ(mSource.mTypes, c.types);
    EXPECT_EQ(mSource.mSubtypes, c.subtypes);
    EXPECT_EQ(Dump(*mModel->GetRoot()), c.tree);
    EXPECT_EQ(mModel->GetCurrentColumn(), chosen.substr(0, chosen.find('/')));
    EXPECT_EQ(mSource.mCurrent, chosen.substr(chosen.find('/') + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, MCBToolbarBrowserChoiceTest,
    ::testing::Values(
        ChoiceCase{"Type",
                   {},
                   "Keys/Wurli",
                   {"Keys"},
                   {},
                   "All{Deep,Rhodes,Saw,Wurli},Filter{Rhodes,Wurli},Bass{Deep},Keys{Rhodes,Wurli},Lead{Saw}"},
        ChoiceCase{"Subtype",
                   {"Bass"},
                   "Sub/Deep",
                   {},
                   {"Sub"},
                   "All{Deep,Rhodes,Saw,Wurli},Filter{Deep},Sub{Deep},Keys{Rhodes,Wurli},Lead{Saw}"},
        ChoiceCase{"All",
                   {},
                   "All/Deep",
                   {},
                   {},
                   "All{Deep,Rhodes,Saw,Wurli},Bass{Deep},Keys{Rhodes,Wurli},Lead{Saw}"},
        // The "Filter" column is the search's results, not a type: choosing from it filters nothing.
        ChoiceCase{"Filter",
                   {},
                   "Filter/Rhodes",
                   {},
                   {},
                   "All{Deep,Rhodes,Saw,Wurli},Filter{Deep,Rhodes,Saw,Wurli},Bass{Deep},Keys{Rhodes,Wurli},"
                   "Lead{Saw}"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MCBToolbarBrowserModelTest, AChosenPresetIsLoadedOnceAndAgainAfterARebuild)
{
    Start();
    const auto loads = [this]
    { return std::count(mSource.mCalls.begin(), mSource.mCalls.end(), "load /presets/Wurli"); };
    // A click selects a leaf twice; the preset is asked for once.
    mModel->SelectNode(mModel->GetRoot()->FindNode("Keys/Wurli"), false);
    mModel->SelectNode(mModel->GetRoot()->FindNode("Keys/Wurli"), false);
    EXPECT_EQ(loads(), 1);
    // A pre-selection only browses.
    mModel->SelectNode(mModel->GetRoot()->FindNode("Keys/Rhodes"), true);
    EXPECT_EQ(std::count(mSource.mCalls.begin(), mSource.mCalls.end(), "load /presets/Rhodes"), 0);
    // Opened again, the browser plays the same preset again when it is chosen.
    mModel->RefreshData();
    mModel->SelectNode(mModel->GetRoot()->FindNode("Keys/Wurli"), false);
    EXPECT_EQ(loads(), 2);
}

TEST_F(MCBToolbarBrowserModelTest, WithOneTypeSelectedTheCurrentPresetIsLookedUpThere)
{
    mSource.mTypes = {"Keys"};
    mSource.mCurrent = "Wurli";
    Start();
    EXPECT_EQ(mModel->GetSelectedNode(), mModel->GetRoot()->FindNode("Keys/Wurli"));
    EXPECT_EQ(mModel->GetCurrentColumn(), "Keys");
    // Not in that folder: the folder itself becomes the selection.
    mSource.mCurrent = "Saw";
    Start();
    EXPECT_EQ(mModel->GetSelectedNode(), mModel->GetRoot()->FindNode("Keys"));
}

TEST_F(MCBToolbarBrowserModelTest, WithoutAControllerTheBrowserThrows)
{
    class Missing : public FakeSource
    {
    public:
        MCBPresetTree::Query GetQuery() override
        {
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
        }
    } missing;
    MCBToolbarBrowserModel model(MCBBrowserModel::Options{}, mOutput, missing, {});
    EXPECT_THROW(model.RefreshData(), std::runtime_error);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
