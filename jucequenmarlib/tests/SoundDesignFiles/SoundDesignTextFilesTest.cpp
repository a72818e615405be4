#include "SoundDesignExportsSupport.h"
#include "../Preset/QuietPresetHost.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/SoundDesign/HunspellSpellChecker.h"

#include <mutex>
#include <set>
#include <thread>

namespace
{
using namespace SoundDesignTest;

const std::vector<PackPreset> kPack = {
    {"Voltage Garden", "Amber Bass", true, 5, "Warm; bright"},
    {"Voltage Garden", "Basalt Pad", true, 5, "A slow pad"},
    {"Voltage Garden", "Cobalt Lead", true, 5, "A reedy lead"},
};

class TextFilesTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        Fill(kPack);
        ASSERT_TRUE(mController->SelectPack("Voltage Garden"));
    }

    std::string Relative(const std::string& name) const
    {
        return GetInstrumentName(kProductInstrumentId, true) + "/Factory/Voltage Garden/" + name;
    }

    void ImportCommentsFile(const std::string& content)
    {
        const fs::path file = Root() / "corrected.csv";
        std::ofstream(file.string(), std::ios::binary) << content;
        mController->SetImportFilePath(file.string());
        Run(&SoundDesignerModeController::ImportComments);
    }

    /// A folder beside the presets folder, holding a copy of a preset.
    fs::path Outside() const { return Root().parent_path() / (Root().filename().string() + "-outside"); }
    void TearDown() override
    {
        boost::system::error_code ignored;
        fs::remove_all(Outside(), ignored);
    }

    std::string CommentOf(const std::string& name)
    {
        return ReadBack(FileOf("Voltage Garden", name)).mId.mComment;
    }

    /// A folder of its own chosen as the exports' folder, as "Select Folder" does.
    fs::path ChooseExportFolder()
    {
        const fs::path folder = Root() / "proofreading";
        fs::create_directories(folder);
        mController->SetExportFolder(folder.string());
        return folder;
    }
};

TEST_F(TextFilesTest, CommentsAreExportedOneLineAPresetWithoutSeparators)
{
    Run(&SoundDesignerModeController::ExportComments);
    EXPECT_EQ(Status().mText, "Successfully exported comments to text");
    std::vector<std::string> lines = FileLines(Desktop() / "Voltage Garden_COMMENTS.csv");
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{Relative("Amber Bass") + ";Warm. bright",
                                               Relative("Basalt Pad") + ";A slow pad",
                                               Relative("Cobalt Lead") + ";A reedy lead"}));
}

// A comment typed over several lines stays on its preset's line, and the file
// goes back in as it came out instead of stopping at the comment's second line.
TEST_F(TextFilesTest, MultiLineCommentsKeepOneLineAPresetAndComeBackWhole)
{
    TearDownPack();
    std::vector<PackPreset> pack = kPack;
    pack[1].mComment = "A slow pad\nUse the mod wheel\r\nfor vibrato\r";
    Fill(pack);
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));

    Run(&SoundDesignerModeController::ExportComments);
    const fs::path exported = Desktop() / "Voltage Garden_COMMENTS.csv";
    std::vector<std::string> lines = FileLines(exported);
    std::sort(lines.begin(), lines.end());
    const std::string oneLine = "A slow pad Use the mod wheel for vibrato ";
    EXPECT_EQ(lines, (std::vector<std::string>{Relative("Amber Bass") + ";Warm. bright",
                                               Relative("Basalt Pad") + ";" + oneLine,
                                               Relative("Cobalt Lead") + ";A reedy lead"}));

    mController->SetImportFilePath(exported.string());
    Run(&SoundDesignerModeController::ImportComments);
    EXPECT_EQ(Status().mText, "Successfully import comments into presets");
    EXPECT_EQ(CommentOf("Amber Bass"), "Warm. bright");
    EXPECT_EQ(CommentOf("Basalt Pad"), oneLine);
    EXPECT_EQ(CommentOf("Cobalt Lead"), "A reedy lead");
}

// Without a pack, or with no rows selected, there is nothing to export: the
// selection's own message stays and no file is written.
TEST_F(TextFilesTest, ExportsWithoutASelectionKeepTheSelectionsMessageAndWriteNothing)
{
    using Export = void (SoundDesignerModeController::*)();
    const struct
    {
        Export mExport;
        const char* mSuffix;
    } exports[] = {
        {&SoundDesignerModeController::ExportComments, "_COMMENTS.csv"},
        {&SoundDesignerModeController::ExportArtists, "_ARTISTS.csv"},
        {&SoundDesignerModeController::ExportPackInfoYaml, "_info.yml"},
        {&SoundDesignerModeController::ExportPackCsv, ".csv"},
        {&SoundDesignerModeController::ExportInApp, "_InApp"},
    };
    const struct
    {
        const char* mSource;
        const char* mStatus;
        const char* mPack;
    } sources[] = {
        {"", "Please select a pack", ""},
        {SoundDesignerModeController::kFromSelection, "Unable to get presets from the result list selection",
         "Full Result List"},
    };
    for (const auto& each : exports)
        for (const auto& source : sources)
        {
            const std::string file = std::string(source.mPack) + each.mSuffix;
            mController->SelectPack(source.mSource);
            Run(each.mExport);
            EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusError) << file;
            EXPECT_EQ(Status().mText, source.mStatus) << file;
            EXPECT_FALSE(fs::exists(Desktop() / file)) << file;
        }
}

TEST_F(TextFilesTest, ImportedCommentsAreUnquotedAndWrittenToThePresets)
{
    ImportCommentsFile(Relative("Amber Bass") + ",\"Nice pad\"\n" + Relative("Basalt Pad") + ";\"\r\n" +
                       Relative("Cobalt Lead") + ";He said \"hi\"\n");
    EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusSuccess);
    EXPECT_EQ(Status().mText, "Successfully import comments into presets");
    EXPECT_EQ(CommentOf("Amber Bass"), "Nice pad");
    EXPECT_EQ(CommentOf("Basalt Pad"), "\"");
    EXPECT_EQ(CommentOf("Cobalt Lead"), "He said \"hi\"");
}

TEST_F(TextFilesTest, CommentsImportStopsAtTheFirstBadLine)
{
    struct Case
    {
        std::string mThirdLine;
        std::string mStatus;
    };
    const Case cases[] = {
        {"no separator here", "Bad formatted: no separator here"},
        {Relative("Missing") + ";x", "Cannot load preset " + Relative("Missing") + ";x"},
        // A path that leaves the presets folder is refused even when it names a preset file.
        {"../" + Outside().filename().string() + "/Cobalt Lead;x",
         "Cannot load preset ../" + Outside().filename().string() + "/Cobalt Lead;x"},
    };
    fs::create_directories(Outside());
    fs::copy_file(FileOf("Voltage Garden", "Cobalt Lead"), Outside() / "Cobalt Lead");
    int round = 0;
    for (const Case& c : cases)
    {
        const std::string comment = "round " + std::to_string(++round);
        ImportCommentsFile(Relative("Amber Bass") + ";" + comment + "\n" + Relative("Basalt Pad") + ";" +
                           comment + "\n" + c.mThirdLine + "\n" + Relative("Cobalt Lead") + ";" + comment +
                           "\n");
        EXPECT_EQ(Status().mCode, SoundDesignerModeController::eStatusError) << c.mThirdLine;
        EXPECT_EQ(Status().mText, c.mStatus);
        EXPECT_EQ(CommentOf("Amber Bass"), comment);
        EXPECT_EQ(CommentOf("Basalt Pad"), comment);
        EXPECT_EQ(CommentOf("Cobalt Lead"), "A reedy lead");
    }
}

TEST_F(TextFilesTest, ArtistsAreListedByPresetNameAsTheyStand)
{
    TearDownPack();
    std::vector<PackPreset> pack = kPack;
    pack[0].mArtist = "Jo \"JJ\" Varn";
    pack[1].mArtist = "Mira Solt";
    Fill(pack);
    ASSERT_TRUE(mController->SelectPack("Voltage Garden"));

    Run(&SoundDesignerModeController::ExportArtists);
    EXPECT_EQ(Status().mText, "Exporting artists to csv");
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
    std::vector<std::string> lines = FileLines(Desktop() / "Voltage Garden_ARTISTS.csv");
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"Amber Bass;Jo \"JJ\" Varn", "Basalt Pad;Mira Solt",
                                               "Cobalt Lead;"}));
}

TEST_F(TextFilesTest, SpellingWarningsAreWrittenOneALine)
{
    HunspellSpellChecker speller("/usr/share/hunspell/en_US.aff", "/usr/share/hunspell/en_US.dic");
    PresetData misspelt =
        RecordOf({"Voltage Garden", "Amber Bass", true, 5, "A warm paad with a slow atack."});
    PresetData correct =
        RecordOf({"Voltage Garden", "Basalt Pad", true, 5, "A warm pad with a slow attack."});
    mController->GetWarnings().CheckCommentSpelling(misspelt, speller);
    mController->GetWarnings().CheckCommentSpelling(correct, speller);

    Run(&SoundDesignerModeController::ExportSpellIssues);
    EXPECT_EQ(Status().mText, "Successfully exported spell issues to text");
    const std::vector<std::string> lines = FileLines(Desktop() / "preset_spell_issues.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Amber Bass: paad", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Amber Bass: atack", 0), 0u) << lines[1];
}

/// The front end's text settings, as the plug-in keeps them.
struct SettingsHost : Quenmar::JuceQuenmarLib::Testing::QuietPresetHost
{
    bool IsRestoringState() const override { return false; }
    void BeforePresetLoad(int) override {}
    void AfterPresetLoad() override {}
    void CancelPresetLoad() override {}
    void OnPresetValuesApplied() override {}
    bool GetSlotTextSetting(const std::string& key, std::string& out, unsigned slot) const override
    {
        {
            const std::lock_guard<std::mutex> guard(mReadersMutex);
            mReaders.insert(std::this_thread::get_id());
        }
        const auto it = mSettings.find({key, slot});
        if (it == mSettings.end())
            return false;
        out = it->second;
        return true;
    }
    void SetSlotTextSetting(const std::string& key, const std::string& value, unsigned slot) override
    {
        mSettings[{key, slot}] = value;
    }
    void SaveSlotPreferences(unsigned) override { ++mSaves; }
    std::map<std::pair<std::string, unsigned>, std::string> mSettings;
    int mSaves = 0;
    /// The threads that read the settings: the plug-in keeps them without a lock, for the
    /// message thread alone.
    mutable std::mutex mReadersMutex;
    mutable std::set<std::thread::id> mReaders;
};

/// A settings host in the preset manager for one case: the manager forgets it
/// before it goes, whatever the case's outcome.
class HostedSettings
{
public:
    explicit HostedSettings(PresetManager& manager) : mManager(manager) { mManager.SetHost(&mHost); }
    ~HostedSettings() { mManager.SetHost(nullptr); }
    HostedSettings(const HostedSettings&) = delete;
    HostedSettings& operator=(const HostedSettings&) = delete;

    SettingsHost mHost;

private:
    PresetManager& mManager;
};

TEST_F(TextFilesTest, ExportsFollowTheExportFolderSetting)
{
    HostedSettings settings(mManager);
    SettingsHost& host = settings.mHost;
    const fs::path folder = ChooseExportFolder();
    EXPECT_EQ(Status().mText, "New path : " + folder.string());
    EXPECT_EQ(host.mSettings[std::make_pair(std::string("SoundDesign_export_folder_path"), 0u)],
              folder.string());
    EXPECT_EQ(host.mSaves, 0);

    Run(&SoundDesignerModeController::ExportArtists);
    EXPECT_TRUE(fs::exists(folder / "Voltage Garden_ARTISTS.csv"));
    EXPECT_FALSE(fs::exists(Desktop() / "Voltage Garden_ARTISTS.csv"));
}

TEST_F(TextFilesTest, TasksReadTheFolderSettingOnTheMessageThreadOnly)
{
    const HostedSettings settings(mManager);
    const SettingsHost& host = settings.mHost;
    const fs::path folder = ChooseExportFolder();
    const std::pair<void (SoundDesignerModeController::*)(), const char*> exports[] = {
        {&SoundDesignerModeController::ExportComments, "Voltage Garden_COMMENTS.csv"},
        {&SoundDesignerModeController::ExportArtists, "Voltage Garden_ARTISTS.csv"},
        {&SoundDesignerModeController::ExportSpellIssues, "preset_spell_issues.txt"},
        {&SoundDesignerModeController::ExportPackInfoYaml, "Voltage Garden_info.yml"},
        {&SoundDesignerModeController::ExportPackCsv, "Voltage Garden.csv"},
    };
    for (const auto& [operation, file] : exports)
    {
        Run(operation);
        EXPECT_TRUE(fs::exists(folder / file)) << file;
    }
    const std::lock_guard<std::mutex> guard(host.mReadersMutex);
    EXPECT_EQ(host.mReaders, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(TextFilesTest, NoSpellingWarningsGiveAnEmptyFile)
{
    Run(&SoundDesignerModeController::ExportSpellIssues);
    EXPECT_EQ(Status().mText, "Successfully exported spell issues to text");
    EXPECT_EQ(FileText(Desktop() / "preset_spell_issues.txt"), "");
}

} // namespace
