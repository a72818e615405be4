#include "SoundDesignExportsSupport.h"
#include "basictools/tests/LocaleTestSupport.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/SoundDesign/ParameterComparison.h"

namespace
{
using namespace SoundDesignTest;

struct DesignedPreset
{
    std::string mBank;
    std::string mName;
    std::string mDesigner;
    float mCutoff;
    bool mFactory = true;
};

const std::vector<DesignedPreset> kPresets = {
    {"Voltage Garden", "Amber Bass", "Orvine Kessal", 0.25f},
    {"Voltage Garden", "Basalt Pad", "Pell Ashwyne", 0.5f},
    {"Voltage Garden", "Cobalt Lead", "all", 1.0f},
    {"Patch Stories", "Drift Bass", "Pell Ashwyne", 1.0f / 3.0f},
    {"My Bank", "Ember Keys", "Pell Ashwyne", 0.0f, false},
    {"Bob's Pack; Vol. 2", "Quote's Pad", "O'Neil \"Q\"", 0.75f},
};

class FilterTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        for (const DesignedPreset& entry : kPresets)
        {
            PresetData preset = RecordOf({entry.mBank, entry.mName, entry.mFactory});
            preset.mId.mSoundDesigner = entry.mDesigner;
            preset.mParams["Filter_Cutoff"] = entry.mCutoff;
            const fs::path path = FileOf(entry.mBank, entry.mName, entry.mFactory);
            fs::create_directories(path.parent_path());
            ASSERT_TRUE(PresetData::WritePresetFile(path, preset));
        }
        Fill({});
    }

    std::vector<std::string> ResultNames() const
    {
        std::vector<std::string> names;
        for (const PresetResultRow& row : mBrowser->GetModel().GetResultRows())
        {
            names.push_back(row.mId.mName);
            EXPECT_NE(row.mKey, 0) << row.mId.mName;
        }
        return names;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FilterTest, SoundDesignerFilterMatchesExactlyOrEveryFactoryPreset)
{
    struct Case
    {
        std::string mDesigner;
        std::vector<std::string> mNames;
    };
    const Case cases[] = {
        {"ALL", {"Amber Bass", "Basalt Pad", "Cobalt Lead", "Drift Bass", "Quote's Pad"}},
        {"O'Neil \"Q\"", {"Quote's Pad"}},
        {"all", {"Cobalt Lead"}},
        {"Pell Ashwyne", {"Basalt Pad", "Drift Bass"}},
    };
    for (const Case& c : cases)
    {
        RunAndWait([&] { mController->FilterBySoundDesigner(c.mDesigner); });
        EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusSuccess) << c.mDesigner;
        EXPECT_EQ(Status().mText, std::to_string(c.mNames.size()) + " presets match. See the result list");
        EXPECT_EQ(Sorted(ResultNames()), c.mNames) << c.mDesigner;
    }
}

/// A filter list that shows nothing: the panel below needs one under every name.
class SilentView : public ISmartFilledView
{
public:
    ~SilentView() override
    {
        if (mController != nullptr)
            mController->OnViewDeleted(this);
    }
    void SetNames(const std::vector<std::string>&, int, bool) override {}
    void RefreshItem(int) override {}
    void SetHighlightedIndex(int, float) override {}
    void ScrollToIndex(int) override {}
    std::string GetImagePathForName(const std::string&) const override { return {}; }
    std::string GetResolvedImageFolder() const override { return {}; }
    void SetOnlySelectedEnabled(bool) override {}
    void UpdateSelectionSummary() override {}
    bool IsViewEnabled() const override { return true; }
    bool UpdatesWhileDisabled() const override { return false; }
    void ShowOrHideView(bool, bool) override {}
    std::string GetViewName() const override { return {}; }
    void RemoveFromParentView() override {}
    void SetFilterController(SmartFilledController* controller) override { mController = controller; }

private:
    SmartFilledController* mController = nullptr;
};

/// A browser panel that records the result rows it is given and the selection
/// notices, in order.
class RowsPanel : public IPresetBrowserPanel
{
public:
    explicit RowsPanel(const PresetBrowserModel& model) : mModel(model) {}

    ISmartFilledView* FindFilterView(const std::string& name) override
    {
        std::unique_ptr<SilentView>& view = mViews[name];
        if (view == nullptr)
            view = std::make_unique<SilentView>();
        return view.get();
    }
    int GetSelectedRowCount() const override { return 0; }
    void SelectRow(int, bool) override {}
    void OnResultSelectionChanged() override
    {
        mCalls.push_back("selection over " + std::to_string(mModel.GetResultRows().size()) + " rows");
    }
    void ClearSearchAndActiveFilters() override {}
    void ShowBanksPanel(bool) override {}
    void CloseFilterPanelsAfterChoice() override {}
    void ShowHideResultButton(bool) override {}
    void FillResultRows() override
    {
        mCalls.push_back("rows " + std::to_string(mModel.GetResultRows().size()));
    }

    std::vector<std::string> mCalls;

private:
    const PresetBrowserModel& mModel;
    std::map<std::string, std::unique_ptr<SilentView>> mViews;
};

TEST_F(FilterTest, PublishedRowsReachThePanelThenItsSelectionHandler)
{
    RowsPanel panel(mBrowser->GetModel());
    mBrowser->setBrowserComponent(&panel);
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    panel.mCalls.clear();
    RunAndWait([&] { mController->FilterBySoundDesigner("Pell Ashwyne"); });
    RunAndWait([&] { mController->FilterByParameter("Filter_Cutoff", GreaterOrEqual, 0.5f); });
    EXPECT_EQ(panel.mCalls, (std::vector<std::string>{"rows 2", "selection over 2 rows", "rows 2",
                                                      "selection over 2 rows"}));
    mBrowser->ClearBrowserComponent();
}

TEST_F(FilterTest, NoMatchLeavesThePreviousResultList)
{
    RunAndWait([&] { mController->FilterBySoundDesigner("Pell Ashwyne"); });
    const std::vector<std::string> before = ResultNames();
    RunAndWait([&] { mController->FilterBySoundDesigner("Nobody"); });
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusProgress);
    EXPECT_EQ(Status().mText, "No preset match");
    EXPECT_EQ(ResultNames(), before);

    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    RunAndWait([&] { mController->FilterByParameter("Filter_Cutoff", Greater, 5.0f); });
    EXPECT_EQ(Status().mText, "No preset match");
    EXPECT_EQ(ResultNames(), before);
}

TEST_F(FilterTest, ParameterFilterListsMatchesAndWritesThemInSelectionOrder)
{
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    std::vector<std::string> order;
    for (const PresetDataId& id : mController->GetSelectedPresets())
        order.push_back(id.mName);

    struct Case
    {
        int mCode;
        float mNumber;
        std::map<std::string, std::string> mValues;
    };
    const Case cases[] = {
        {GreaterOrEqual, 0.5f, {{"Basalt Pad", "0.5"}, {"Cobalt Lead", "1"}}},
        {NotEqual, 0.0f, {{"Amber Bass", "0.25"}, {"Basalt Pad", "0.5"}, {"Cobalt Lead", "1"}}},
        {Less, 0.5f, {{"Amber Bass", "0.25"}}},
    };
    for (const Case& c : cases)
    {
        RunAndWait([&] { mController->FilterByParameter("Filter_Cutoff", c.mCode, c.mNumber); });
        EXPECT_EQ(Status().mText, std::to_string(c.mValues.size()) + " presets match. See the result list");
        std::vector<std::string> expected = {"Preset,Value"};
        for (const std::string& name : order)
            if (c.mValues.count(name) != 0)
                expected.push_back(name + "," + c.mValues.at(name));
        EXPECT_EQ(FileLines(Desktop() / "Filter_Cutoff.csv"), expected) << c.mCode;
        EXPECT_EQ(ResultNames().size(), c.mValues.size());
    }
}

TEST_F(FilterTest, QuotesAndSeparatorsInNamesStayData)
{
    // The bank name reaches the database only as a bound value, and the preset's
    // name is quoted in the list.
    ASSERT_TRUE(mController->SelectPack("Bob's Pack; Vol. 2"));
    RunAndWait([&] { mController->FilterByParameter("Filter_Cutoff", Greater, 0.5f); });
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Quote's Pad"}));
    EXPECT_EQ(FileLines(Desktop() / "Filter_Cutoff.csv"),
              (std::vector<std::string>{"Preset,Value", "Quote's Pad,0.75"}));
}

TEST_F(FilterTest, ValuesKeepTheCFormWhateverTheHostsLocale)
{
    ASSERT_TRUE(mController->SelectPack("Bob's Pack; Vol. 2"));
    const Quenmar::Testing::ScopedCommaLocale german;
    RunAndWait([&] { mController->FilterByParameter("Filter_Cutoff", Greater, 0.5f); });
    EXPECT_EQ(FileLines(Desktop() / "Filter_Cutoff.csv"),
              (std::vector<std::string>{"Preset,Value", "Quote's Pad,0.75"}));
}

TEST_F(FilterTest, ThirdsAreWrittenInTheShortestDefaultForm)
{
    ASSERT_TRUE(mController->SelectPack("Patch Stories"));
    RunAndWait([&] { mController->FilterByParameter("Filter_Cutoff", Greater, 0.0f); });
    EXPECT_EQ(FileLines(Desktop() / "Filter_Cutoff.csv"),
              (std::vector<std::string>{"Preset,Value", "Drift Bass,0.333333"}));
}

TEST_F(FilterTest, ParameterNameNeverLeadsTheFileOutOfTheExportFolder)
{
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    for (const std::string name : {"../escaped", "sub/escaped"})
    {
        RunAndWait([&] { mController->FilterByParameter(name, Equal, 0.0f); });
        EXPECT_EQ(Status().mText, "No preset match");
    }
    EXPECT_FALSE(fs::exists(Root() / "escaped.csv"));
    EXPECT_FALSE(fs::exists(Desktop() / "sub"));
}

/// The comparison reads the rows selected in the browser's result list.
class ComparisonTest : public ExportFixture
{
protected:
    void SetUp() override { Fill({}); }

    fs::path Write(const std::string& file, PresetData preset)
    {
        const fs::path path = Root() / "compared" / file;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(PresetData::WritePresetFile(path, preset));
        return path;
    }
    void Select(const std::vector<fs::path>& paths)
    {
        PresetBrowserModel& model = mBrowser->GetModel();
        model.GetResultRowsForUpdate().clear();
        model.mSelectedRows.clear();
        for (const fs::path& path : paths)
        {
            PresetResultRow row;
            row.mFilePath = path.string();
            model.mSelectedRows.push_back(static_cast<int>(model.GetResultRows().size()));
            model.GetResultRowsForUpdate().push_back(row);
        }
    }
    std::string Export(bool compare)
    {
        const fs::path sheet = Desktop() / "compare.csv";
        // As the export page does: the selection is taken on the message thread.
        RunAndWait([&, selection = mController->TakeResultListSelection()]
                   { mController->ExportSelectionToCsv(sheet, compare, selection); });
        return FileText(sheet);
    }
    static PresetData Single(const std::string& name, float cutoff)
    {
        PresetData preset = RecordOf({"Voltage Garden", name});
        preset.mParams["Filter_Cutoff"] = cutoff;
        preset.mData["Osc_Name"] = std::string("Saw\0\0", 5);
        return preset;
    }
};

TEST_F(ComparisonTest, TwoPresetsKeepOnlyTheirDifferences)
{
    PresetData second = Single("Lead B", 0.75f);
    second.mParams["Drive"] = 0.5f;
    second.mData["Blob"] = std::string("\x01\xff", 2);
    Select({Write("a", Single("Lead A", 0.25f)), Write("b", second)});
    const std::string sheet = Export(true);
    EXPECT_EQ(Status().mText, "Export done");
    EXPECT_EQ(sheet, "Preset,\"Lead A\",\"Lead B\"\n"
                     "\nInfo\n"
                     "\nMetadata\n"
                     "\nModified Parameters\nFilter_Cutoff,\"0.250000\",\"0.750000\"\n"
                     "\nAdded Parameters\nDrive,,\"0.500000\"\n"
                     "\nModified Data Parameters\n"
                     "\nAdded Data Parameters\nBlob,,\"(hexdump) 01ff\"\n");
}

TEST_F(ComparisonTest, ThreePresetsHaveNoAddedSections)
{
    Select({Write("a", Single("A", 0.25f)), Write("b", Single("B", 0.25f)), Write("c", Single("C", 0.5f))});
    const std::string sheet = Export(true);
    EXPECT_EQ(sheet, "Preset,\"A\",\"B\",\"C\"\n"
                     "\nInfo\n"
                     "\nMetadata\n"
                     "\nParameters\nFilter_Cutoff,\"0.250000\",\"0.250000\",\"0.500000\"\n"
                     "\nData Parameters\n");
}

TEST_F(ComparisonTest, SelectionChecksAndUnreadableFiles)
{
    Select({Write("a", Single("A", 0.25f))});
    Export(true);
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusError);
    EXPECT_EQ(Status().mText, "Need to select at least 2 presets in the result list.");
    Select({});
    Export(false);
    EXPECT_EQ(Status().mText, "Need to select at least 1 preset in the result list.");

    const fs::path broken = Root() / "compared" / "broken";
    std::ofstream(broken.string()) << "not a preset";
    Select({Write("a", Single("A", 0.25f)), broken});
    fs::remove(Desktop() / "compare.csv");
    Export(false);
    EXPECT_EQ(Status().mText, "Failed to read broken");
    EXPECT_FALSE(fs::exists(Desktop() / "compare.csv"));
}

TEST_F(ComparisonTest, InstrumentRowIsTheShortNameElseTheTableName)
{
    // Instrument 2 has a display suffix and no short name; 15 has a short name.
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {2, "Halvorn"}, {15, "Strom"}, {5, "Tarvex"}};
    std::vector<fs::path> paths;
    std::string expected = "Instrument";
    for (const auto& [instrument, shown] : cases)
    {
        PresetData preset = Single("Id " + std::to_string(instrument), 0.25f);
        preset.mId.mInstrumentId = instrument;
        paths.push_back(Write("id" + std::to_string(instrument), preset));
        expected += ",\"" + shown + "\"";
    }
    Select(paths);
    const std::string sheet = Export(false);
    EXPECT_EQ(Status().mText, "Export done");
    EXPECT_NE(sheet.find("\n" + expected + "\n"), std::string::npos) << sheet;
}

TEST_F(ComparisonTest, HostPresetIsWrittenAsHostAndPartSections)
{
    PresetData host = Single("Layer", 0.5f);
    ASSERT_TRUE(host.ConvertPresetToCorvaneSlot(1, 1));
    host.mId.mName = "Host Layer";
    host.mParams["Host_Volume"] = 1.0f;
    Select({Write("single", Single("Plain", 0.25f)), Write("host", host)});
    const std::string sheet = Export(false);
    EXPECT_EQ(Status().mText, "Export done");
    const std::vector<std::string> lines = FileLines(Desktop() / "compare.csv");
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Preset,\"Plain\",\"Host Layer\"");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "----------------");
    // The host is the second preset: its name stands over the second column.
    EXPECT_EQ(lines[3], "Corvane Preset,,\"Host Layer\"");
    EXPECT_NE(sheet.find("Part 1 Preset,\"Plain\",\"Layer\"\n"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("Part 2 Preset"), std::string::npos) << sheet;
    // The host's own parameter is in its section; the part's unprefixed one in the part's.
    EXPECT_NE(sheet.find("Host_Volume,"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("Filter_Cutoff,\"0.250000\",\"0.500000\""), std::string::npos) << sheet;
}

TEST_F(ComparisonTest, EachNameStandsOverItsOwnColumn)
{
    // A host whose only part is its second: the host and part-2 sections hold
    // the second column only, the part-1 section the first only.
    PresetData host = Single("Layer", 0.5f);
    ASSERT_TRUE(host.ConvertPresetToCorvaneSlot(2, 1));
    host.mId.mName = "Host Layer";
    host.mParams["Host_Volume"] = 1.0f;
    Select({Write("single", Single("Plain", 0.25f)), Write("host", host)});
    const std::string sheet = Export(false);
    EXPECT_EQ(Status().mText, "Export done");
    const std::vector<std::string> expected = {
        "Corvane Preset,,\"Host Layer\"\n", "Host_Volume,,\"1.000000\"\n", "Part 1 Preset,\"Plain\"\n",
        "Filter_Cutoff,\"0.250000\"\n",     "Part 2 Preset,,\"Layer\"\n",  "Filter_Cutoff,,\"0.500000\"\n",
    };
    std::size_t from = 0;
    for (const std::string& line : expected)
    {
        const std::size_t found = sheet.find("\n" + line, from);
        ASSERT_NE(found, std::string::npos) << line << " after " << from << " in\n" << sheet;
        from = found + 1;
    }
}

} // namespace
