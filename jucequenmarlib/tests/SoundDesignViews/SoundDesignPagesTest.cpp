// The row logic of the window's pages: the issue groups of the "Validation"
// page and its CSV export, the lists and parameter row of "Utilities", the
// parameter-name field's proposals and the folder of the "Export" page.
#include "SoundDesignWindowSupport.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetParamWrapper.h"
#include "PresetBrowser/SoundDesign/Views/TypeaheadEditor.h"
#include "PresetBrowser/SoundDesign/Views/UtilsTabRows.h"
#include "PresetBrowser/SoundDesign/Views/ValidationResultsCsv.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace SoundDesignTest
{
namespace
{
using Controller = SoundDesignerModeController;

PresetData IssuePreset(const std::string& name)
{
    PresetData preset = RecordOf({"Deep Space", name});
    preset.mId.mComment = "Warm, wide and slow";
    return preset;
}

TEST(SoundDesignPageRows, OperatorsMacroButtonsAndGroupHeights)
{
    const struct
    {
        const char* mText;
        std::optional<int> mCode;
        bool mSet;
    } operators[] = {
        {"==", 0, false},
        {"<=", 1, false},
        {">=", 2, false},
        {"<", 3, false},
        {">", 4, false},
        {"!=", 5, false},
        {"=", std::nullopt, true},
        {"New", std::nullopt, true},
        {"Get", std::nullopt, false},
    };
    for (const auto& each : operators)
    {
        EXPECT_EQ(ComparisonCodeOf(each.mText), each.mCode) << each.mText;
        EXPECT_EQ(IsSetOperator(each.mText), each.mSet) << each.mText;
    }
    EXPECT_EQ(MacroIndexOfButton(0), std::nullopt);
    EXPECT_EQ(MacroIndexOfButton(4), std::optional<std::uint64_t>(3));

    // Rows of 25 pixels; half the tab's height decides whether the list scrolls.
    const struct
    {
        std::size_t mRows;
        int mHalf;
        int mHeight;
    } heights[] = {{1, 400, 50}, {15, 400, 400}, {16, 400, 205}, {40, 301, 155}};
    for (const auto& each : heights)
        EXPECT_EQ(GroupPresetToValidate::HeightFor(each.mRows, each.mHalf), each.mHeight) << each.mRows;
}

TEST(SoundDesignPageRows, TheInstrumentAndDesignerListsSkipEmptyNames)
{
    const std::vector<ListItem> instruments = InstrumentListItems();
    ASSERT_FALSE(instruments.empty());
    for (const auto& [id, name] : instruments)
    {
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(GetInstrumentTableName(static_cast<unsigned>(id - 1)), name);
        // Rows may share a table name: the name stands for the first of them.
        EXPECT_LE(GetInstrumentIdFromName(name), id - 1) << name;
    }
    EXPECT_GT(instruments.front().first, 1) << "row 0 has no name";
    EXPECT_LE(instruments.back().first, static_cast<int>(kInstrumentCount) - 1)
        << "the last row is not offered";

    std::vector<PresetDataId> presets(5);
    const char* designers[] = {"Quenmar", "", "Ada Vell", "Quenmar", "ada vell"};
    for (std::size_t i = 0; i < presets.size(); ++i)
        presets[i].mSoundDesigner = designers[i];
    // Byte order: capitals first; the empty name uses up id 2.
    EXPECT_EQ(DesignerListItems(presets),
              (std::vector<ListItem>{{3, "Ada Vell"}, {4, "Quenmar"}, {5, "ada vell"}}));
}

TEST(SoundDesignPageRows, TheExportWritesOneRowPerIssueWithItsCommasRemoved)
{
    ValidationReport errors;
    ValidationReport warnings;
    PresetData styled = IssuePreset("Pad, Wide");
    styled.mId.mCharacteristics["Characteristics"] = {"Analog", "Warm"};
    styled.mId.mCharacteristics["Genre"] = {"Ambient"};
    errors.AddIssue(4, "Name, with underscore", styled);
    PresetData plain = IssuePreset("Plain");
    plain.mId.mInstrumentId = 200;
    warnings.AddIssue(19, "Too short", plain);
    std::ostringstream out;
    WriteValidationResults(out, "Deep Space", "Mon Jan  5 10:00:00 2026", errors, warnings);
    const std::string type4 = RemoveCommas(GetValidationTitle(4));
    const std::string type19 = RemoveCommas(GetValidationTitle(19));
    EXPECT_EQ(out.str(), "Validation of bank Deep Space on Mon Jan  5 10:00:00 2026\n\n"
                         "Preset,Designer,Bank,Instrument,Type,Comment,Error Type,Error Message,Styles\n"
                         "Pad, Wide,Orvine Kessal,Deep Space," +
                             GetInstrumentTableName(5) + ",Pad,Warm wide and slow," + type4 +
                             ",Name with underscore, Analog, Warm, Ambient\n"
                             "\n"
                             "Plain,Orvine Kessal,Deep Space,,Pad,Warm wide and slow," +
                             type19 + ",Too short\n\n");
}

// A comment written over several lines keeps the record on one row.
TEST(SoundDesignPageRows, TheExportKeepsAMultiLineCommentOnItsRecordsRow)
{
    ValidationReport errors;
    ValidationReport warnings;
    PresetData preset = IssuePreset("Plain");
    preset.mId.mComment = "Warm, wide\nand slow\r\nwith a long tail";
    warnings.AddIssue(19, "Too short", preset);
    std::ostringstream out;
    WriteValidationResults(out, "Deep Space", "today", errors, warnings);
    EXPECT_EQ(out.str(), "Validation of bank Deep Space on today\n\n"
                         "Preset,Designer,Bank,Instrument,Type,Comment,Error Type,Error Message,Styles\n"
                         "\n"
                         "Plain,Orvine Kessal,Deep Space," +
                             GetInstrumentTableName(5) + ",Pad,Warm wide and slow with a long tail," +
                             RemoveCommas(GetValidationTitle(19)) + ",Too short\n\n");
}

/// An instrument of twenty envelope parameters, listed for the parameter-name field (kind 1).
class EnvelopeParameters : public Quenmar::JuceQuenmarLib::IPresetParamWrapper
{
public:
    static constexpr ParamId kCount = 20;
    using IPresetParamWrapper::IPresetParamWrapper;
    void ApplyParamValue(PresetData&, ParamId, int) override {}
    void StoreParamValue(PresetData&, ParamId, int) override {}
    std::string GetParamTitle(ParamId id) override { return GetParamKey(id); }
    std::string GetParamKey(ParamId id) override { return "Env_" + std::to_string(id); }
    int GetParamChildIndex(ParamId) override { return -1; }
    std::vector<ParamId> GetParamIds(unsigned, int kind) override
    {
        std::vector<ParamId> ids;
        for (ParamId id = 0; kind == TypeaheadEditor::kParameterKind && id < kCount; ++id)
            ids.push_back(id);
        return ids;
    }
};

class SoundDesignPagesTest : public SoundDesignWindowFixture
{
protected:
    void AddIssue(ValidationReport& report, int type, const std::string& name)
    {
        report.AddIssue(type, "issue of " + name, IssuePreset(name));
    }
    /// The page shows the controller's reports as after a validation.
    void ShowReports()
    {
        std::int32_t page = Controller::ePageValidation;
        Validator().OnTaskFinished(page);
        PumpFor(50);
    }
    void ReopenOnTheUtilitiesOfTheFaultyPack();
};

TEST_F(SoundDesignPagesTest, RepairsAreOfferedForRepairableTypesInTheSoundDesignModeOnly)
{
    for (const bool modeAvailable : {true, false})
    {
        SCOPED_TRACE(modeAvailable);
        mWindow.reset();
        if (!modeAvailable)
        {
            fs::remove(MakerFolder() / "sounddesignmode.txt");
            std::ofstream(MakerFolder() / "validatormode.txt") << "1";
        }
        mManager.ReadInternalModes(MakerFolder());
        Open(modeAvailable ? FaultyPackForRows() : std::vector<PackPreset>{});
        AddIssue(Controller().GetErrors(), 0, "Lower Pad");
        AddIssue(Controller().GetErrors(), 16, "Mapped Pad");
        AddIssue(Controller().GetErrors(), 17, "Guideline Pad");
        ShowReports();
        const auto& groups = Validator().GetErrors().GetGroups();
        ASSERT_EQ(groups.size(), 3u);
        const bool fixable[] = {modeAvailable, modeAvailable, false};
        for (std::size_t i = 0; i < groups.size(); ++i)
        {
            EXPECT_EQ(FixAllOf(*groups[i]) != nullptr, fixable[i]) << i;
            auto* line =
                dynamic_cast<LinePresetToValidate*>(groups[i]->GetList().getComponentForRowNumber(0));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(FixOf(*line) != nullptr && FixOf(*line)->isVisible(), fixable[i]) << i;
        }
        // Errors alone: their area reaches down to the "Export" strip.
        EXPECT_FALSE(WarningsBox().isVisible());
        EXPECT_EQ(ErrorsBox().getBounds(),
                  juce::Rectangle<int>(0, 0, Validator().getWidth(), Validator().getHeight() - 40));
    }
}

TEST_F(SoundDesignPagesTest, SelectingARowClearsTheOtherGroupsAndAnEmptyResultKeepsTheAreas)
{
    Open(FaultyPackForRows());
    AddIssue(Controller().GetErrors(), 0, "Lower Pad");
    AddIssue(Controller().GetErrors(), 1, "Period Pad");
    AddIssue(Controller().GetWarnings(), 19, "Short Pad");
    ShowReports();
    auto& errors = Validator().GetErrors().GetGroups();
    auto& warnings = Validator().GetWarnings().GetGroups();
    ASSERT_EQ(errors.size(), 2u);
    ASSERT_EQ(warnings.size(), 1u);
    // Both areas share the page, stacked.
    EXPECT_TRUE(WarningsBox().isVisible());
    Picture("sounddesign_validation_groups.png");

    const auto select = [this](GroupPresetToValidate& group)
    {
        auto* line = dynamic_cast<LinePresetToValidate*>(group.GetList().getComponentForRowNumber(0));
        ASSERT_NE(line, nullptr);
        ClickOn(LabelOf(*line));
    };
    select(*errors[0]);
    EXPECT_TRUE(errors[0]->GetList().isRowSelected(0));
    select(*warnings[0]);
    EXPECT_TRUE(warnings[0]->GetList().isRowSelected(0));
    EXPECT_FALSE(errors[0]->GetList().isRowSelected(0));
    EXPECT_FALSE(errors[1]->GetList().isRowSelected(0));

    // Folding and unfolding keep the group's height for the list.
    GroupPresetToValidate& first = *errors[0];
    const int height = first.getHeight();
    first.ToggleFold();
    EXPECT_EQ(first.getHeight(), GroupPresetToValidate::kHeaderHeight);
    EXPECT_FALSE(first.GetList().isVisible());
    first.ToggleFold();
    EXPECT_EQ(first.getHeight(), height);

    // A validation without issues deletes the groups but lays nothing out again.
    Controller().GetErrors() = ValidationReport();
    Controller().GetWarnings() = ValidationReport();
    ShowReports();
    EXPECT_TRUE(Validator().GetErrors().GetGroups().empty());
    EXPECT_TRUE(ErrorsBox().isVisible());
    EXPECT_TRUE(WarningsBox().isVisible());
}

TEST_F(SoundDesignPagesTest, FixAndExportWaitForTheRunningTask)
{
    Open(FaultyPackForRows());
    AddIssue(Controller().GetErrors(), 0, "Lower Pad");
    ShowReports();
    const auto& groups = Validator().GetErrors().GetGroups();
    ASSERT_EQ(groups.size(), 1u);
    auto* line = dynamic_cast<LinePresetToValidate*>(groups[0]->GetList().getComponentForRowNumber(0));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(FixOf(*line), nullptr);

    // A validation on the worker would be refilling the lists both of them read.
    std::atomic<bool> release{false};
    Controller().RunTask(
        [&release]
        {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    Controller().SetStatus(Controller::eStatusSuccess, "before");
    ClickOn(*FixOf(*line));
    PumpFor(50);
    EXPECT_EQ(Controller().GetStatus().mText, "A task is running. Wait or cancel it");
    EXPECT_EQ(Controller().GetErrors().Count(0), 1u) << "the issue stays listed";

    const juce::File file(juce::String((Root() / "results.csv").string()));
    Controller().SetStatus(Controller::eStatusSuccess, "before");
    EXPECT_FALSE(Validator().ExportValidationResults(file));
    EXPECT_FALSE(file.existsAsFile());
    EXPECT_EQ(Controller().GetStatus().mText, "A task is running. Wait or cancel it");

    release = true;
    ASSERT_TRUE(WaitForTaskEnd());
    EXPECT_TRUE(Validator().ExportValidationResults(file));
    EXPECT_TRUE(file.existsAsFile());
}

TEST_F(SoundDesignPagesTest, ExportedResultsAreNamedAfterThePackThatWasValidated)
{
    Open({PackPreset{"Deep Space", "Lower Pad"}, PackPreset{"Bright Fields", "Glass Lead"}});
    // Deep Space validated, then Bright Fields chosen on another page: the
    // exported results are still Deep Space's.
    ASSERT_TRUE(Controller().SelectPack("Deep Space"));
    ClickOn(Toolbar().GetActionButton());
    ASSERT_TRUE(WaitForTaskEnd());
    Pages().setCurrentTabIndex(1);
    ASSERT_TRUE(Controller().SelectPack("Bright Fields"));
    Pages().setCurrentTabIndex(0);
    const fs::path results = Root() / "results.csv";
    ASSERT_TRUE(Validator().ExportValidationResults(juce::File(juce::String(results.string()))));
    std::ifstream in(results);
    std::string title;
    std::getline(in, title);
    EXPECT_EQ(title.rfind("Validation of bank Deep Space on ", 0), 0u) << title;
}

TEST_F(SoundDesignPagesTest, AfterTheInstrumentCheckATaskLoadsTheFirstPresetOfThePackChecked)
{
    Open({PackPreset{"Deep Space", "Lower Pad"}, PackPreset{"Bright Fields", "Glass Lead"}});
    std::vector<std::string> loads;
    mBrowser->SetRequestSender(
        [&loads](const PresetLoadRequest& request)
        {
            loads.push_back(fs::path(request.mPath).filename().string());
            return true;
        });
    // Deep Space checked, then Bright Fields chosen: the next task on the page
    // loads the preset whose instrument the check found.
    Pages().setCurrentTabIndex(1);
    PumpFor(50);
    ASSERT_TRUE(Controller().SelectPack("Deep Space"));
    ClickOn(Utils().GetCheck());
    ASSERT_TRUE(Controller().IsSameInstrument());
    ASSERT_TRUE(Controller().SelectPack("Bright Fields"));
    Controller().RunTask([] {});
    ASSERT_TRUE(WaitForTaskEnd());
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].rfind("Lower Pad", 0), 0u) << loads[0];
}

TEST_F(SoundDesignPagesTest, AGroupScrollsOnlyWhenItsRowsReachHalfThePageHeight)
{
    Open(FaultyPackForRows());
    for (int i = 0; i < 12; ++i)
        AddIssue(Controller().GetErrors(), 0, "Pad " + std::to_string(i));
    // Twelve rows take 300 pixels: half of 600 but not of 601.
    const struct
    {
        int mPageHeight;
        int mGroupHeight;
    } cases[] = {{600, 5 + 150}, {601, 12 * 25 + 25}};
    for (const auto& each : cases)
    {
        Validator().setSize(Validator().getWidth(), each.mPageHeight);
        ShowReports();
        const auto& groups = Validator().GetErrors().GetGroups();
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0]->getHeight(), each.mGroupHeight) << each.mPageHeight;
    }
}

TEST_F(SoundDesignPagesTest, TheParameterRowChecksItsValueAndSwitchesModes)
{
    Open(FaultyPackForRows());
    Pages().setCurrentTabIndex(1);
    PumpFor(50);
    TabUtils& utils = Utils();
    EXPECT_EQ(utils.GetInstrument().getText(), "");
    EXPECT_EQ(utils.GetInstrument().getTextWhenNothingSelected(), "Instrument");
    EXPECT_EQ(utils.GetOperator().getText(), "==");
    juce::TextEditor& value = utils.GetValue();

    // Get mode: digits and points only, ten at most.
    value.setText({}, false);
    value.insertTextAtCaret("1.5abc7");
    EXPECT_EQ(value.getText(), "1.57");
    value.insertTextAtCaret("123456789");
    EXPECT_EQ(value.getText().length(), TabUtils::kValueLength);

    utils.GetOperator().setSelectedId(8, juce::sendNotificationSync); // "New"
    EXPECT_EQ(utils.GetGetSet().getButtonText(), "SET");
    value.setText({}, false);
    value.insertTextAtCaret("Bright");
    EXPECT_EQ(value.getText(), "Bright");
    utils.GetOperator().setSelectedId(1, juce::sendNotificationSync); // "=="
    EXPECT_EQ(utils.GetGetSet().getButtonText(), "GET");
    EXPECT_EQ(value.getText(), "Bright") << "text typed before stays";
    value.insertTextAtCaret("x");
    EXPECT_EQ(value.getText(), "Bright");

    // A value that is no number is refused before any task.
    CountingObserver observer;
    Controller().AddObserver(&observer);
    for (const char* wrong : {"", "1.2.3"})
    {
        SCOPED_TRACE(wrong);
        value.setText(wrong, false);
        ClickOn(utils.GetGetSet());
        EXPECT_EQ(Controller().GetStatus().mText, "Wrong value");
        EXPECT_EQ(Controller().GetStatus().mCode, Controller::eStatusError);
    }
    EXPECT_EQ(observer.mTaskFinished, 2);
    EXPECT_EQ(observer.mLastPage, Controller::ePageUtilities);
    Controller().RemoveObserver(&observer);
    Picture("sounddesign_utilities_row.png");
}

/// A fresh window over the pack of faulty rows, on its utilities tab.
void SoundDesignPagesTest::ReopenOnTheUtilitiesOfTheFaultyPack()
{
    mWindow.reset();
    TearDownPack();
    Open(FaultyPackForRows());
    ASSERT_TRUE(Controller().SelectPack("Deep Space"));
    Pages().setCurrentTabIndex(1);
    PumpFor(50);
}

TEST_F(SoundDesignPagesTest, TheAffixAndInstrumentRowsPassTheirChoices)
{
    const struct
    {
        int mPosition;
        int mAction;
        const char* mAffix;
        const char* mAfter;
    } cases[] = {
        {1, 1, "Dark ", "Dark Lower Pad"}, // "Prefix", "Add"
        {2, 1, " II", "Lower Pad II"},     // "Suffix", "Add"
        {1, 2, "Lower ", "Pad"},           // "Prefix", "Remove"
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mAfter);
        ASSERT_NO_FATAL_FAILURE(ReopenOnTheUtilitiesOfTheFaultyPack());
        TabUtils& utils = Utils();
        utils.GetPosition().setSelectedId(each.mPosition, juce::dontSendNotification);
        utils.GetAction().setSelectedId(each.mAction, juce::dontSendNotification);
        utils.GetAffix().setText(each.mAffix, false);
        ClickOn(utils.GetOk());
        ASSERT_TRUE(WaitForTaskEnd());
        EXPECT_EQ(Controller().GetStatus().mText, "Affix Changed");
        EXPECT_EQ(FilesOf(), std::vector<std::string>{"Factory/Deep Space/" + std::string(each.mAfter)});
    }

    // "SET" passes the id of the chosen name; with none chosen, id 0, under
    // which no preset can be filed: the preset stays where it was.
    constexpr std::int32_t kOther = 22;
    const struct
    {
        int mItem;
        std::string mStatus;
        fs::path mFile;
        std::int32_t mInstrument;
    } instruments[] = {
        {0, "1 preset could not be rewritten", FileOf("Deep Space", "Lower Pad"), 5},
        {kOther + 1,
         "Instrument ID changed to " + GetInstrumentName(kOther, false) + " - Please reload the bank",
         FileOf("Deep Space", "Lower Pad", true, GetInstrumentName(kOther, true)), kOther},
    };
    for (const auto& each : instruments)
    {
        SCOPED_TRACE(each.mItem);
        ASSERT_NO_FATAL_FAILURE(ReopenOnTheUtilitiesOfTheFaultyPack());
        Utils().GetInstrument().setSelectedId(each.mItem, juce::dontSendNotification);
        ClickOn(Utils().GetSetInstrument());
        ASSERT_TRUE(WaitForTaskEnd());
        EXPECT_EQ(Controller().GetStatus().mText, each.mStatus);
        EXPECT_EQ(ReadBack(each.mFile).mId.mInstrumentId, each.mInstrument);
    }
}

TEST_F(SoundDesignPagesTest, TheParameterFieldProposesMatchingNamesAndTheHintBeforeTheCheck)
{
    const std::vector<std::string> names = {"Filter_Cutoff", "FILTER_RESO", "Osc1_Level", "LFO_Rate"};
    const struct
    {
        const char* mText;
        std::vector<std::string> mFound;
    } cases[] = {
        {"filter", {"Filter_Cutoff", "FILTER_RESO"}},
        {"", names},
        {"RATE", {"LFO_Rate"}},
        {"none", {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(TypeaheadEditor::Matching(names, each.mText), each.mFound) << each.mText;

    Open(FaultyPackForRows());
    Pages().setCurrentTabIndex(1);
    PumpFor(50);
    TypeaheadEditor& field = Utils().GetParameterName();
    // Before the "Check": the hint on the status line and as the only proposal.
    ClickOn(field.GetEditor());
    EXPECT_EQ(Controller().GetStatus().mText, TypeaheadEditor::kHint);
    EXPECT_EQ(Controller().GetStatus().mCode, Controller::eStatusError);
    ClickOn(field.GetEditor());
    field.GetEditor().insertTextAtCaret("check");
    // The editor tells its listeners of a change after the event.
    ASSERT_TRUE(PumpUntil([&field] { return field.GetPopup() != nullptr; }, 3000));
    EXPECT_EQ(field.GetPopup()->GetSuggestions(), (std::vector<std::string>{TypeaheadEditor::kHint}));
    // Clicking the hint chooses nothing.
    field.GetPopup()->listBoxItemClicked(
        0,
        juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                         0.0f, field.GetPopup(), field.GetPopup(), juce::Time(), {}, juce::Time(), 1, false));
    EXPECT_EQ(field.GetText(), "check");
    // While the pop-up is open, a press elsewhere fetches the names again (the
    // hint once more) and closes the pop-up.
    Controller().SetStatus(Controller::eStatusSuccess, "Idle");
    ClickOn(Bar());
    EXPECT_EQ(Controller().GetStatus().mText, TypeaheadEditor::kHint);
    EXPECT_EQ(field.GetPopup(), nullptr);
    Picture("sounddesign_parameter_field_hint.png");

    // After the "Check", a press fetches the instrument's names. Twenty of
    // them: the list is fifteen rows high and scrolls.
    mManager.SetPresetParamWrapper(std::make_unique<EnvelopeParameters>(&mManager));
    ASSERT_TRUE(Controller().SelectPack("Deep Space"));
    Controller().CheckSameInstrument();
    ASSERT_TRUE(Controller().IsSameInstrument());
    ClickOn(field.GetEditor());
    EXPECT_EQ(Controller().GetStatus().mText, "Retrieving parameters");
    field.GetEditor().setText("env", true);
    ASSERT_TRUE(PumpUntil(
        [&field] { return field.GetPopup() != nullptr && field.GetPopup()->GetSuggestions().size() == 20; },
        3000));
    EXPECT_EQ(field.GetPopup()->getHeight(), field.GetPopup()->GetList().getRowHeight() * 15);
    EXPECT_EQ(field.GetPopup()->getWidth(), static_cast<int>(2.5f * static_cast<float>(field.getWidth())));
    field.GetPopup()->returnKeyPressed(3);
    EXPECT_EQ(field.GetText(), "Env_3");
    ASSERT_TRUE(PumpUntil([&field] { return field.GetPopup() == nullptr; }));
}

TEST_F(SoundDesignPagesTest, TheDownArrowEntersTheListAndTypingThereGoesOnInTheField)
{
    Open(FaultyPackForRows());
    Pages().setCurrentTabIndex(1);
    PumpFor(50);
    mManager.SetPresetParamWrapper(std::make_unique<EnvelopeParameters>(&mManager));
    ASSERT_TRUE(Controller().SelectPack("Deep Space"));
    Controller().CheckSameInstrument();
    ASSERT_TRUE(Controller().IsSameInstrument());
    TypeaheadEditor& field = Utils().GetParameterName();
    ClickOn(field.GetEditor());
    field.GetEditor().setText("env_1", true);
    ASSERT_TRUE(PumpUntil(
        [&field] { return field.GetPopup() != nullptr && field.GetPopup()->GetSuggestions().size() == 11; },
        3000));

    // A modified arrow stays with the editor; the plain one enters the list on its first row.
    juce::TextEditor& editor = field.GetEditor();
    EXPECT_FALSE(field.keyPressed(
        juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0), &editor));
    EXPECT_TRUE(field.keyPressed(juce::KeyPress(juce::KeyPress::downKey), &editor));
    TypeaheadPopupMenu& popup = *field.GetPopup();
    EXPECT_EQ(popup.GetList().getSelectedRow(), 0);
    EXPECT_TRUE(PumpUntil([&popup] { return popup.GetList().hasKeyboardFocus(true); }, 3000));

    // A letter typed in the list goes on in the field, which narrows the proposals.
    EXPECT_TRUE(field.keyPressed(juce::KeyPress('2', {}, '2'), &popup));
    EXPECT_EQ(field.GetText(), "env_12");
    EXPECT_TRUE(PumpUntil([&editor] { return editor.hasKeyboardFocus(true); }, 3000));
    ASSERT_TRUE(PumpUntil(
        [&field]
        {
            return field.GetPopup() != nullptr &&
                   field.GetPopup()->GetSuggestions() == std::vector<std::string>{"Env_12"};
        },
        3000));
}

TEST_F(SoundDesignPagesTest, TheParameterExportWritesTheRowsSelectedWhenItWasConfirmed)
{
    Open(FaultyPackForRows());
    Pages().setCurrentTabIndex(2);
    PumpFor(50);
    const fs::path preset = Root() / "compared" / "copy";
    fs::create_directories(preset.parent_path());
    PresetData record = RecordOf({"Deep Space", "Lower Copy"});
    ASSERT_TRUE(PresetData::WritePresetFile(preset, record));
    PresetBrowserModel& model = mBrowser->GetModel();
    PresetResultRow row;
    row.mFilePath = preset.string();
    model.GetResultRowsForUpdate() = {row};
    model.mSelectedRows = {0};

    const fs::path sheet = Root() / "sheet.csv";
    ClickOn(Export().GetButton("Export all params\nto .CSV"));
    ASSERT_NE(Export().GetChooser(), nullptr);
    Export().CompleteChooser(juce::File(sheet.string()));
    // The browser empties its list at once (a new search): the worker must not be reading it.
    model.mSelectedRows.clear();
    model.GetResultRowsForUpdate().clear();
    ASSERT_TRUE(WaitForTaskEnd());
    EXPECT_EQ(Controller().GetStatus().mText, "Export done");
    std::ifstream in(sheet.string());
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "Preset,\"Lower Copy\"");
}

TEST_F(SoundDesignPagesTest, TheExportFolderComesFromTheSettingAndTheChosenFolder)
{
    Open(FaultyPackForRows());
    Pages().setCurrentTabIndex(2);
    PumpFor(50);
    TabExport& page = Export();
    std::string desktop;
    Quenmar::GetKnownFolderPath(Quenmar::Platform::KnownFolder::Desktop, desktop);
    EXPECT_EQ(page.GetFolderLabel().getText().toStdString(), std::string(TabExport::kFolderPrefix) + desktop);
    EXPECT_EQ(page.ProposedParameterFile(false).getFullPathName().toStdString(),
              juce::File(desktop).getChildFile("presets.csv").getFullPathName().toStdString());
    EXPECT_FALSE(page.GetButton("Export to Yaml").isVisible());
    EXPECT_TRUE(page.GetButton("Spell Issues").isVisible());

    // "Select Folder": the chosen folder becomes the export folder.
    const fs::path chosen = Root() / "exports";
    fs::create_directories(chosen);
    ClickOn(page.GetButton("Select Folder"));
    ASSERT_NE(page.GetChooser(), nullptr);
    page.CompleteChooser(juce::File(chosen.string()));
    EXPECT_EQ(page.GetFolderLabel().getText().toStdString(),
              std::string(TabExport::kChosenFolderPrefix) + chosen.string());
    EXPECT_EQ(page.ProposedParameterFile(true).getFullPathName().toStdString(),
              (chosen / "presets_diff.csv").string());

    // A chooser left without a choice starts nothing.
    ClickOn(page.GetButton("Import Comments"));
    page.CompleteChooser(juce::File());
    EXPECT_EQ(Controller().GetImportFilePath(), "");
    EXPECT_NE(Controller().GetTaskState(), Controller::eTaskRunning);
    Picture("sounddesign_export_folder.png");
}

} // namespace
} // namespace SoundDesignTest
