#include "SoundDesignExportsSupport.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Export/PresetExport.h"
#include "Preset/PresetArchive.h"

#include <Poco/Zip/ZipArchive.h>

#include <algorithm>
#include <future>

namespace
{
using namespace SoundDesignTest;

const std::vector<PackPreset> kPack = {
    {"Voltage Garden", "Amber Bass"},
    {"Voltage Garden", "Basalt Pad", true, 5, "Warm; bright"},
    {"Voltage Garden", "Cobalt Lead"},
    {"My Bank", "Ember Keys", false},
};

class PackExportTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        Fill(kPack);
        ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    }

    /// The one dated folder of the pack's in-app export.
    fs::path DatedFolder() const
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(Desktop() / "Voltage Garden_InApp"))
            if (fs::is_directory(entry.path()))
                return entry.path();
        return {};
    }
};

TEST_F(PackExportTest, PackInfoLandsOnTheDesktopWithoutASetting)
{
    Run(&SoundDesignerModeController::ExportPackInfoYaml);
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusSuccess);
    EXPECT_EQ(Status().mText, "Successfully exported Voltage Garden to .YAML");
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
    EXPECT_EQ(mController->GetExportFolder(), Desktop().string());

    const std::vector<std::string> lines = FileLines(Desktop() / "Voltage Garden_info.yml");
    ASSERT_GT(lines.size(), 30u);
    EXPECT_EQ(lines[4], "  name: Voltage Garden");
    EXPECT_EQ(lines[7], "  sound_designer: Orvine Kessal , ");
    EXPECT_EQ(lines[8], "  preset_count: 3");
    for (const std::string name : {"Amber Bass", "Basalt Pad", "Cobalt Lead"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), "    - " + name), lines.end()) << name;
}

TEST_F(PackExportTest, FilesThatCannotBeCreatedAreReportedAsErrors)
{
    fs::remove_all(Desktop());
    using Operation = void (SoundDesignerModeController::*)();
    for (const Operation operation :
         {&SoundDesignerModeController::ExportPackInfoYaml, &SoundDesignerModeController::ExportPackCsv,
          &SoundDesignerModeController::ExportComments, &SoundDesignerModeController::ExportSpellIssues})
    {
        Run(operation);
        EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusError);
        EXPECT_EQ(Status().mText, "Error when trying to open file");
    }
}

TEST_F(PackExportTest, PackNameThatLeavesTheFolderWritesNothing)
{
    // The bank name of a preset file as the database gives it: it climbs out of the export folder.
    mController->SelectPack("../Escaped");
    using Operation = void (SoundDesignerModeController::*)();
    for (const Operation operation :
         {&SoundDesignerModeController::ExportPackInfoYaml, &SoundDesignerModeController::ExportPackCsv,
          &SoundDesignerModeController::ExportInApp, &SoundDesignerModeController::ExportComments,
          &SoundDesignerModeController::ExportArtists})
    {
        Run(operation);
        EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusError);
        EXPECT_EQ(Status().mText, "Error when trying to open file");
    }
    for (const char* name :
         {"Escaped_info.yml", "Escaped.csv", "Escaped_InApp", "Escaped_COMMENTS.csv", "Escaped_ARTISTS.csv"})
        EXPECT_FALSE(fs::exists(Root() / name)) << name;
}

TEST_F(PackExportTest, PackCsvHasAHeaderAndOneRowPerPreset)
{
    Run(&SoundDesignerModeController::ExportPackCsv);
    EXPECT_EQ(Status().mText, "Successfully exported to CSV");
    const std::string instrument = GetInstrumentName(kProductInstrumentId, false);
    const std::vector<std::string> lines = FileLines(Desktop() / "Voltage Garden.csv");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Preset;Designer;Bank;Instrument;Type;Subtype;Artist;Comment;");
    std::vector<std::string> rows(lines.begin() + 1, lines.end());
    std::sort(rows.begin(), rows.end());
    const std::string common = ";Orvine Kessal;Voltage Garden;" + instrument + ";Pad;Warm Pad;;";
    EXPECT_EQ(rows, (std::vector<std::string>{"Amber Bass" + common + "A warm pad with a slow attack.",
                                              "Basalt Pad" + common + "Warm. bright",
                                              "Cobalt Lead" + common + "A warm pad with a slow attack."}));
}

TEST_F(PackExportTest, InAppPackageHoldsPresetsArchiveListsAndZip)
{
    mBrowser->SetPresetExtensions("tvxpack", "");
    Run(&SoundDesignerModeController::ExportInApp);
    EXPECT_EQ(Status().mText, "Successfully exported Voltage Garden to InApp");
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusSuccess);

    const fs::path dated = DatedFolder();
    ASSERT_FALSE(dated.empty());
    EXPECT_EQ(dated.filename().string().size(), std::string("20240305_09h07").size());
    const std::string slug =
        std::string(InstrumentTables::GetDefault().GetRow(kProductInstrumentId)->mSecondKey);
    for (const std::string name : {"Amber Bass", "Basalt Pad", "Cobalt Lead"})
        EXPECT_TRUE(fs::is_regular_file(dated / "presets" / slug / name)) << name;
    EXPECT_TRUE(fs::is_regular_file(dated / "Voltage Garden.tvxpack"));
    EXPECT_EQ(FileText(dated / "recommendation" / "dataset_mfcc.json"), "null");

    const std::string instrument = GetInstrumentName(kProductInstrumentId, true);
    std::vector<std::string> list = FileLines(dated / "recommendation" / "Voltage Garden_GENERATED.txt");
    std::sort(list.begin(), list.end());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "Voltage Garden/Amber Bass - " + instrument + " - Path : " + instrument +
                           "/Factory/Voltage Garden/Amber Bass");

    // The archive beside the dated folder holds its content at its root.
    std::ifstream zip(dated.string() + ".zip", std::ios::binary);
    ASSERT_TRUE(zip.good());
    Poco::Zip::ZipArchive archive(zip);
    std::set<std::string> files;
    for (auto it = archive.fileInfoBegin(); it != archive.fileInfoEnd(); ++it)
        if (it->second.isFile())
            files.insert(it->first);
    EXPECT_EQ(files.count("presets/" + slug + "/Basalt Pad"), 1u);
    EXPECT_EQ(files.count("Voltage Garden.tvxpack"), 1u);
    EXPECT_EQ(files.count("recommendation/Voltage Garden_GENERATED.txt"), 1u);
}

TEST_F(PackExportTest, InAppSuccessIgnoresWhatAnEarlierValidationFound)
{
    mBrowser->SetPresetExtensions("tvxpack", "");
    // A favourite in a factory pack is an error of the validation, not of the package.
    PresetData favourite = ReadBack(FileOf("Voltage Garden", "Cobalt Lead"));
    favourite.mId.mIsFavorite = true;
    ASSERT_TRUE(PresetData::WritePresetFile(FileOf("Voltage Garden", "Cobalt Lead"), favourite));
    RunAndWait([this] { mController->ValidatePack(); });
    ASSERT_EQ(mController->GetErrors().Count(9), 1u);

    Run(&SoundDesignerModeController::ExportInApp);
    EXPECT_EQ(Status().mText, "Successfully exported Voltage Garden to InApp");
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusSuccess);
    // The validation's findings stay for the page that shows them.
    EXPECT_EQ(mController->GetErrors().Count(9), 1u);
}

TEST_F(PackExportTest, UnreadablePresetIsListedAndTheInAppExportReportsIt)
{
    fs::remove(FileOf("Voltage Garden", "Basalt Pad"));
    Run(&SoundDesignerModeController::ExportInApp);
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusError);
    EXPECT_EQ(Status().mText, "Error Voltage Garden : Check _CONVERSION_INVALID.txt");
    const auto& issues = mController->GetErrors().GetIssues();
    ASSERT_EQ(issues.count(43), 1u);
    ASSERT_EQ(issues.at(43).size(), 1u);
    EXPECT_EQ(issues.at(43).front().mMessage,
              GetInstrumentName(kProductInstrumentId, true) + "/Factory/Voltage Garden/Basalt Pad");
    // The readable presets are still packed.
    EXPECT_TRUE(fs::exists(DatedFolder().string() + ".zip"));
}

TEST_F(PackExportTest, CancelledCsvExportSaysSo)
{
    RunAndWait(
        [this]
        {
            mController->CancelTask();
            mController->ExportPackCsv();
        });
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusProgress);
    EXPECT_EQ(Status().mText, "Export cancelled");
    EXPECT_EQ(FileLines(Desktop() / "Voltage Garden.csv").size(), 1u);
}

// A pack chosen while an export runs is for the next task: the running export
// lists, and names its file after, the pack it was started for.
TEST_F(PackExportTest, PackChosenDuringAnExportLeavesTheRunningExportOnItsPack)
{
    using Operation = void (SoundDesignerModeController::*)();
    const struct
    {
        Operation mExport;
        const char* mSuffix;
    } exports[] = {
        {&SoundDesignerModeController::ExportPackInfoYaml, "_info.yml"},
        {&SoundDesignerModeController::ExportPackCsv, ".csv"},
        {&SoundDesignerModeController::ExportComments, "_COMMENTS.csv"},
        {&SoundDesignerModeController::ExportArtists, "_ARTISTS.csv"},
    };
    for (const auto& each : exports)
    {
        SCOPED_TRACE(each.mSuffix);
        ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
        std::promise<void> chosen;
        const std::shared_future<void> resume = chosen.get_future().share();
        SoundDesignerModeController* controller = mController.get();
        const Operation operation = each.mExport;
        // The export is held until the other pack has been chosen.
        mController->RunTask(
            [controller, operation, resume]
            {
                resume.wait();
                (controller->*operation)();
            });
        ASSERT_TRUE(mController->SelectPack("My Bank"));
        chosen.set_value();
        ASSERT_TRUE(PumpUntil(
            [this] { return mController->GetTaskState() == SoundDesignerModeController::eTaskFinished; }));
        EXPECT_TRUE(mController->AcknowledgeFinishedTask());

        EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusSuccess) << Status().mText;
        EXPECT_FALSE(fs::exists(Desktop() / (std::string("My Bank") + each.mSuffix)));
        const std::string text = FileText(Desktop() / (std::string("Voltage Garden") + each.mSuffix));
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find("Ember Keys"), std::string::npos) << text;
        // The choice itself stands for what comes next.
        EXPECT_EQ(mController->GetPackName(), "My Bank");
    }
}

TEST_F(PackExportTest, InAppStopsAtAMissingSample)
{
    const fs::path missing = Root() / "samples" / "Gone.wav";
    mManager.SetExportCollector(
        [missing](PresetData&, std::vector<FileToExport>& files, bool) {
            files.push_back({missing, "Tarvex3/Gone.wav", {}});
        });
    Run(&SoundDesignerModeController::ExportInApp);
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusError);
    EXPECT_EQ(Status().mText, "Error ! The sample " + missing.string() + " doesn't exist");
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
    const fs::path dated = DatedFolder();
    EXPECT_FALSE(fs::exists(dated.string() + ".zip"));
}

TEST_F(PackExportTest, InAppCopiesSamplesBelowTheirInstrumentsSlug)
{
    const fs::path sample = Root() / "samples" / "Air.wav";
    fs::create_directories(sample.parent_path());
    std::ofstream(sample.string()) << "RIFF";
    std::vector<bool> inApp;
    mManager.SetExportCollector(
        [sample, &inApp](PresetData&, std::vector<FileToExport>& files, bool asked)
        {
            inApp.push_back(asked);
            files.push_back({sample, "Tarvex3/Pads/Air.wav", {}});
        });
    Run(&SoundDesignerModeController::ExportInApp);
    ASSERT_FALSE(inApp.empty());
    EXPECT_EQ(std::count(inApp.begin(), inApp.end(), false), 0) << "every listing is the in-app one";
    const std::string slug =
        std::string(InstrumentTables::GetDefault().GetRow(kProductInstrumentId)->mSecondKey);
    EXPECT_EQ(FileText(DatedFolder() / "samples" / slug / "Pads" / "Air.wav"), "RIFF");
}

TEST_F(PackExportTest, InAppCopiesNothingOutsideThePackage)
{
    const fs::path sample = Root() / "samples" / "Air.wav";
    fs::create_directories(sample.parent_path());
    std::ofstream(sample.string()) << "RIFF";
    // A sample reference that climbs from the package's samples folder to the desktop.
    mManager.SetExportCollector(
        [sample](PresetData&, std::vector<FileToExport>& files, bool) {
            files.push_back({sample, "Tarvex3/../../../../Escaped.wav", {}});
        });
    // A preset file whose own name would place its copy beside the dated folder.
    TearDownPack();
    PresetData planted = RecordOf({"Voltage Garden", "Planted"});
    planted.mId.mName = "../../../Planted";
    fs::create_directories(FileOf("Voltage Garden", "Planted").parent_path());
    ASSERT_TRUE(PresetData::WritePresetFile(FileOf("Voltage Garden", "Planted"), planted));
    Fill(kPack);
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    Run(&SoundDesignerModeController::ExportInApp);

    EXPECT_FALSE(fs::exists(Desktop() / "Escaped.wav"));
    EXPECT_FALSE(fs::exists(Desktop() / "Voltage Garden_InApp" / "Planted"));
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusError);
    EXPECT_EQ(Status().mText, "Error Voltage Garden : Check _CONVERSION_INVALID.txt");
    std::vector<std::string> messages;
    for (const ValidationIssue& issue : mController->GetErrors().GetIssues().at(43))
        messages.push_back(issue.mMessage);
    const std::string folder = GetInstrumentName(kProductInstrumentId, true) + "/Factory/Voltage Garden/";
    EXPECT_EQ(std::count(messages.begin(), messages.end(),
                         folder + "Amber Bass - invalid sample path Tarvex3/../../../../Escaped.wav"),
              1)
        << ::testing::PrintToString(messages);
    const auto plantedIssue = [](const std::string& message)
    {
        const std::string end = "Planted - invalid name";
        return message.size() >= end.size() &&
               message.compare(message.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(), plantedIssue), 1)
        << ::testing::PrintToString(messages);
}

TEST_F(PackExportTest, InAppPacksAHostSingleAsItsPartAndLeavesTheSourceAsStored)
{
    // A host preset stored as a single, in a file of archive version 8, which the export writes
    // again. Only the record's own version is raised: its fields read as those of version 7.
    TearDownPack();
    PresetData host = RecordOf({"Voltage Garden",
                                "Duo Host",
                                true,
                                kMultiHostInstrumentId,
                                "Two parts.",
                                {{"_Slot1_Filter_Cutoff", 0.25f}}});
    PresetDataId part = RecordOf({"Part Pack", "Inner Lead"}).mId;
    host.mChildren = {part};
    host.mChildGroups = {{}};
    std::string text = WritePresetArchiveText(host);
    const std::string currentHead =
        "serialization::archive 10 0 " + std::to_string(kPresetClassVersion) + " ";
    ASSERT_EQ(text.find(currentHead), 3u) << text;
    text.replace(3, currentHead.size(), "serialization::archive 10 0 8 ");
    const fs::path source = FileOf("Voltage Garden", "Duo Host");
    fs::create_directories(source.parent_path());
    std::ofstream(source.string(), std::ios::binary) << text;
    ASSERT_EQ(ReadPresetClassVersion(FileText(source)), 8u);
    Fill({}, "Tarvex3", kMultiHostInstrumentId);
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    ASSERT_EQ(mController->GetSelectedPresets().size(), 1u);

    Run(&SoundDesignerModeController::ExportInApp);
    EXPECT_EQ(Status().mText, "Successfully exported Voltage Garden to InApp");

    // The source keeps the identity and content its database row was made from, in the current format.
    EXPECT_EQ(ReadPresetClassVersion(FileText(source)), kPresetClassVersion);
    PresetData stored = ReadBack(source);
    EXPECT_EQ(stored.mId.mName, "Duo Host");
    EXPECT_EQ(stored.mId.mPack, "Voltage Garden");
    EXPECT_EQ(stored.mId.mInstrumentId, kMultiHostInstrumentId);
    EXPECT_EQ(stored.mParams, host.mParams);
    ASSERT_EQ(stored.mChildren.size(), 1u);

    // The package holds the single of its part, below the part's instrument.
    const std::string slug =
        std::string(InstrumentTables::GetDefault().GetRow(kProductInstrumentId)->mSecondKey);
    const fs::path copy = DatedFolder() / "presets" / slug / "Inner Lead";
    ASSERT_TRUE(fs::is_regular_file(copy));
    PresetData packaged = ReadBack(copy);
    EXPECT_EQ(packaged.mId.mInstrumentId, kProductInstrumentId);
    EXPECT_EQ(packaged.mId.mPack, "Part Pack");
    EXPECT_EQ(packaged.mParams, (std::map<std::string, float>{{"Filter_Cutoff", 0.25f}}));
}

class RecommendationTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        Fill(kPack);
        fs::create_directories(Desktop() / "recommendation");
    }
    bool Generate(bool check, bool dataSet, bool forceFalse)
    {
        bool result = false;
        RunAndWait(
            [&] {
                result =
                    mController->GenerateRecommendationLists(Desktop(), false, check, dataSet, forceFalse);
            });
        return result;
    }
};

TEST_F(RecommendationTest, CheckRunOverABankListsEveryPreset)
{
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    EXPECT_FALSE(Generate(true, false, false));
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusProgress);
    EXPECT_EQ(Status().mText, "Failed to generate 3 files");
    EXPECT_EQ(FileLines(Desktop() / "recommendation" / "Voltage Garden_CHECKED.txt").size(), 3u);
    EXPECT_FALSE(fs::exists(Desktop() / "recommendation" / "dataset_mfcc.json"));
}

TEST_F(RecommendationTest, GenerationRunSucceedsUnlessForcedToFail)
{
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    EXPECT_TRUE(Generate(false, true, false));
    EXPECT_EQ(Status().mText, "Generated 3 / 3 files");
    EXPECT_EQ(FileText(Desktop() / "recommendation" / "dataset_mfcc.json"), "null");
    EXPECT_FALSE(Generate(false, false, true));
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusSuccess);
}

TEST_F(RecommendationTest, ResultListSourceGivesAnEmptyList)
{
    mController->SelectPack("Full Result List");
    EXPECT_TRUE(Generate(false, true, false));
    EXPECT_EQ(Status().mText, "Generated 0 / 0 files");
    EXPECT_TRUE(fs::exists(Desktop() / "recommendation" / "dataset_mfcc.json"));
    EXPECT_FALSE(fs::exists(Desktop() / "recommendation" / "Full Result List_GENERATED.txt"));
}

TEST_F(RecommendationTest, AllTakesTheFactoryPresetsOfEveryBankInsteadOfTheSelection)
{
    // The bank chosen holds one user preset; "Voltage Garden" holds the three factory ones.
    ASSERT_TRUE(mController->SelectPack("My Bank"));
    bool result = false;
    RunAndWait([&]
               { result = mController->GenerateRecommendationLists(Desktop(), true, false, false, false); });
    EXPECT_TRUE(result);
    EXPECT_EQ(Status().mText, "Generated 3 / 3 files");
    const std::vector<std::string> lines = FileLines(Desktop() / "recommendation" / "My Bank_GENERATED.txt");
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
    {
        EXPECT_EQ(line.rfind("My Bank/", 0), 0u) << line;
        EXPECT_NE(line.find("/Factory/Voltage Garden/"), std::string::npos) << line;
    }
}

TEST_F(RecommendationTest, BankNameThatLeavesTheFolderWritesNoList)
{
    // The bank name of a preset file as the database gives it; every factory preset is listed under it.
    mController->SelectPack("../Escaped");
    bool result = true;
    RunAndWait([&]
               { result = mController->GenerateRecommendationLists(Desktop(), true, false, false, false); });
    EXPECT_FALSE(result);
    EXPECT_FALSE(fs::exists(Desktop() / "Escaped_GENERATED.txt"));
    EXPECT_TRUE(fs::is_empty(Desktop() / "recommendation"));
}

TEST_F(RecommendationTest, CancelledWalkKeepsItsStatusAndTheLinesDone)
{
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    bool result = true;
    RunAndWait(
        [&]
        {
            mController->CancelTask();
            result = mController->GenerateRecommendationLists(Desktop(), false, false, false, false);
        });
    EXPECT_FALSE(result);
    EXPECT_EQ(Status().mText, "Generation cancelled, done 0/3");
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
    EXPECT_FALSE(fs::exists(Desktop() / "recommendation" / "Voltage Garden_GENERATED.txt"));
}

} // namespace
