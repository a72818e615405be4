// The tutorial editor's file operations over a tutorial folder of its own:
// a tutorial opened, edited and saved (unchanged parts byte for byte), new
// and deleted tutorials, exports, the backup, step presets, the anchoring of
// zones, the rewriting of zone tags and the migration that rewrites them in
// every tutorial file.

#include "debug/TutoEditor/TutoEditorController.h"

#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "../Preset/QuietPresetManager.h"
#include "Tutorials/Action/TutorialAction.h"
#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"
#include "ZipFile.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "debug/TutoEditor/ScreenSpans.h"
#include "debug/TutoEditor/TutoEditorToolbar.h"
#include "debug/TutoEditor/TutoStepEditor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{
namespace
{

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* kEmptyTemplate =
    "<rootnode>\n\t<screen cond=\"next\" title=\"Empty Title\">\n\t</screen>\n</rootnode>";

const char* const kIntro = R"(<rootnode>
<screen cond="next" title="Welcome" components="Knob;" focus="Play">
  <body style="title" text="Hello"/>
  <zone x="3" y="7" w="11" h="5" id="1" parent="Knob" offset-y="2"/>
  <tooltip id="1" text="a tip"/>
</screen>
<screen title="Filter" preset="/Tarvex3/Factory/Bass">
  <signal dest="Play" slot="SwitchOn" value="1"/>
  <body style="body" text="Turn the cutoff."/>
  <zone x="20" y="30" w="40" h="50" id="2"/>
</screen>
</rootnode>)";

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TempPresetManager : public Testing::QuietPresetManager
{
public:
    explicit TempPresetManager(fs::path root) : mRoot(std::move(root)) {}
    bool SaveCurrentPresetToTmp(std::string& outPath) override
    {
        outPath = (mRoot / "tmp" / "current.preset").string();
        fs::create_directories(mRoot / "tmp");
        std::ofstream(outPath) << "sound " << ++mSaved;
        return true;
    }
    std::string GetPresetsRoot() const override { return mRoot.string(); }
    fs::path mRoot;
    int mSaved = 0;
};

class TutoEditorFilesTest : public ::testing::Test
{
protected:
    TutoEditorFilesTest()
    {
        mTutorials = mFolder.MakeFolder("resources/gui_xml/tutorials");
        mIntroPath = mFolder.Write("resources/gui_xml/tutorials/Intro.xml", kIntro);
        mZones.SetScaleSource(&mScale);
        MakeController({{"Intro", mIntroPath}});
    }

    void MakeController(std::vector<std::pair<std::string, std::string>> tutorials)
    {
        mController.reset();
        TutorialAction::Setup setup;
        setup.mName = "Tutorial";
        setup.mFolder = mTutorials;
        for (const auto& [name, path] : tutorials)
        {
            TutorialData data;
            data.mName = name;
            data.mPath = path;
            setup.mTutorials.push_back(data);
        }
        mAction = std::make_unique<TutorialAction>(std::move(setup), nullptr, mRegistry, nullptr,
                                                   [](const std::string&) { return true; });
        mController =
            std::make_unique<TutoEditorController>(&mPresets, mAction.get(), &mZones, &mRegistry, false);
    }

    Quenmar::Testing::SingletonLogCapture mLog;
    Quenmar::Testing::TempFolder mFolder;
    std::string mTutorials;
    std::string mIntroPath;
    DeclarativeUI::SShared mRegistry;
    DeclarativeUI::GuiScaleSource mScale;
    TutoZoneSelection mZones{"Zones"};
    TempPresetManager mPresets{mFolder.Path() / "presets"};
    std::unique_ptr<TutorialAction> mAction;
    std::unique_ptr<TutoEditorController> mController;
};

TEST_F(TutoEditorFilesTest, AnUnchangedTutorialSavesToTheSameBytesAtAnyScale)
{
    mController->LoadTutoFromPath(mIntroPath);
    ASSERT_TRUE(mController->Save());
    const std::string first = Bytes(mIntroPath);
    EXPECT_THAT(first, HasSubstr("listeners=\"Play\""));
    EXPECT_THAT(first, Not(HasSubstr("focus")));
    for (float scale : {1.0f, 1.5f, 1.25f, 2.0f})
    {
        mScale.SetGuiScale(scale);
        mController->LoadTutoFromPath(mIntroPath);
        mController->SelectStep(1);
        mController->SelectStep(0);
        ASSERT_TRUE(mController->Save());
        EXPECT_EQ(Bytes(mIntroPath), first) << "scale " << scale;
    }
}

TEST_F(TutoEditorFilesTest, AnEditedStepAndZoneAreSavedAndTheRestKept)
{
    mScale.SetGuiScale(1.5f);
    mController->LoadTutoFromPath(mIntroPath);
    ASSERT_TRUE(mController->Save());
    const std::string before = Bytes(mIntroPath);

    mController->LoadTutoFromPath(mIntroPath);
    mController->SelectStep(1);
    mController->GetCurrentStep()->mTexts[0].text = "Turn the cutoff down.";
    std::vector<EditedZone> zones = mZones.GetZones();
    ASSERT_EQ(zones.size(), 1u);
    zones[0].scaledRect.x += 15; // the zone dragged 15 pixels to the right
    mZones.SetZones(zones);
    mController->SelectStep(0); // leaving the step keeps the zones
    ASSERT_TRUE(mController->Save());

    std::string expected = before;
    const auto replace = [&expected](const std::string& from, const std::string& to)
    {
        const std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    replace("Turn the cutoff.", "Turn the cutoff down.");
    replace("x=\"20\" y=\"30\"", "x=\"30\" y=\"30\"");
    EXPECT_EQ(Bytes(mIntroPath), expected);

    mController->LoadTutoFromPath(mIntroPath);
    ASSERT_EQ(mController->mSteps.size(), 2u);
    EXPECT_EQ(mController->mSteps[1].mTexts[0].text, "Turn the cutoff down.");
    EXPECT_EQ(mController->mSteps[1].mZones[0].rect, (ZoneRect{30, 30, 40, 50}));
}

TEST_F(TutoEditorFilesTest, SavingWithoutAFileOrAFailedWriteIsNoSuccess)
{
    mController->LoadTutoFromPath(mIntroPath);
    fs::remove(mIntroPath);
    EXPECT_FALSE(mController->Save());
    EXPECT_FALSE(fs::exists(mIntroPath));

    // A write that fails is reported as such, not as saved.
    fs::create_directories(fs::path(mIntroPath) / "in the way");
    EXPECT_FALSE(mController->Save());
    EXPECT_EQ(mLog.LinesWith("[Save] Failed to save " + mIntroPath), 1);
}

TEST_F(TutoEditorFilesTest, AFileThatCouldNotBeReadIsNeverOverwritten)
{
    // The author fixes such a file by hand: saving the empty document over
    // it, directly or through a new tutorial or an export, would lose it.
    const struct
    {
        const char* label;
        const char* text;
    } kUnreadable[] = {
        {"not well formed", "<rootnode>\n<screen title=\"Half\">\n<body style=\"body\" text=\"cut"},
        {"no rootnode element", "<tutorial>\n<screen title=\"Elsewhere\"/>\n</tutorial>"},
    };
    const std::string exported = mFolder.MakeFolder("exported");
    for (const auto& unreadable : kUnreadable)
    {
        SCOPED_TRACE(unreadable.label);
        MakeController({{"Intro", mIntroPath}});
        std::ofstream(mIntroPath, std::ios::binary | std::ios::trunc) << unreadable.text;
        mController->LoadTutoFromPath(mIntroPath);
        ASSERT_FALSE(mController->mTutoLoaded);

        EXPECT_FALSE(mController->Save());
        std::string folder = exported;
        mController->Export(folder, false);
        EXPECT_TRUE(mController->CreateTutorial(std::string("New ") + unreadable.label, false));
        EXPECT_EQ(Bytes(mIntroPath), unreadable.text);
        fs::remove(fs::path(mTutorials) / (std::string("New ") + unreadable.label + ".xml"));
    }
}

TEST_F(TutoEditorFilesTest, AScreenWhoseStepCouldNotBeReadIsSavedAsItWas)
{
    // The older screen text is taken over only by a step that was read: the
    // screen of a step that failed keeps it for the author to mend.
    const std::string broken =
        R"(<screen title="Broken" text="Mind the knob."><zone x="left" y="0" w="1" h="1"/></screen>)";
    mFolder.Write("resources/gui_xml/tutorials/Intro.xml",
                  "<rootnode>" + broken + R"(<screen title="Fine" text="Read me."/></rootnode>)");
    mController->LoadTutoFromPath(mIntroPath);
    ASSERT_EQ(mController->mSteps.size(), 1u);
    EXPECT_EQ(mLog.LinesWith("[LoadTutoFromPath] Failed to load tutorial" + mIntroPath +
                             " : invalid stoi argument"),
              1);
    ASSERT_TRUE(mController->Save());

    const std::string saved = Bytes(mIntroPath);
    EXPECT_THAT(saved, HasSubstr(R"(<screen title="Broken" text="Mind the knob.">)"));
    EXPECT_THAT(saved, HasSubstr(R"(<zone x="left" y="0" w="1" h="1"/>)"));
    EXPECT_THAT(saved, Not(HasSubstr(R"(text="Read me."/>)")));
    EXPECT_THAT(saved, HasSubstr(R"(<body text="Read me." style="body"/>)"));
}

// A tutorial read with bytes that are no UTF-8 cannot be printed. The export
// chooser and the parse dialog save from callbacks that nothing above them
// catches: saving fails with a log line, throws nothing and leaves the file.
TEST_F(TutoEditorFilesTest, ATutorialThatIsNoUtf8IsNotSavedAndNothingIsThrown)
{
    const std::string latin = "<rootnode>\n<screen title=\"Caf\xE9\">\n</screen>\n</rootnode>";
    const std::string path = mFolder.Write("resources/gui_xml/tutorials/Latin.xml", latin);
    MakeController({{"Latin", path}});
    mController->LoadTutoFromPath(path);
    ASSERT_TRUE(mController->mTutoLoaded);

    bool saved = true;
    EXPECT_NO_THROW(saved = mController->Save());
    EXPECT_FALSE(saved);
    std::string folder = mFolder.MakeFolder("out");
    EXPECT_NO_THROW(mController->Export(folder, false));
    EXPECT_EQ(Bytes(path), latin);
    EXPECT_EQ(Bytes(folder), latin) << "the file as it is on disk is exported";
    EXPECT_EQ(mLog.LinesWith("[Save] Failed to save " + path), 2);
}

TEST_F(TutoEditorFilesTest, CreateTutorialRefusesBadNamesMissingFoldersAndExistingFiles)
{
    const std::string intro = Bytes(mIntroPath);
    for (const char* name : {"", ".", "..", "../Escaped", "sub/Name", "sub\\Name", "Intro"})
        EXPECT_FALSE(mController->CreateTutorial(name, false)) << name;
    EXPECT_EQ(Bytes(mIntroPath), intro);
    EXPECT_FALSE(fs::exists(fs::path(mTutorials).parent_path() / "Escaped.xml"));
    EXPECT_EQ(std::distance(fs::directory_iterator(mTutorials), fs::directory_iterator()), 1);

    fs::remove_all(mTutorials);
    EXPECT_FALSE(mController->CreateTutorial("New", false)) << "no tutorial folder";
    EXPECT_FALSE(mController->mTutoLoaded);
}

TEST_F(TutoEditorFilesTest, CreateTutorialWritesTheTemplateOrACopyAndLoadsIt)
{
    ASSERT_TRUE(mController->CreateTutorial("Empty", true)) << "a copy of nothing is the template";
    const fs::path empty = fs::path(mTutorials) / "Empty.xml";
    EXPECT_EQ(mController->mTutoPath, empty.string());
    ASSERT_TRUE(mController->mTutoLoaded);
    ASSERT_EQ(mController->mSteps.size(), 1u);
    EXPECT_EQ(mController->mSteps[0].mTitle, "Empty Title");
    EXPECT_EQ(mAction->GetTutoIdFromName("Empty"), 0) << "the list was read again";
    EXPECT_EQ(Bytes(empty), kEmptyTemplate);

    mController->LoadTutoFromPath(mIntroPath);
    mController->mSteps[0].mTexts[0].text = "Hello again";
    ASSERT_TRUE(mController->CreateTutorial("Copy", true));
    const std::string copy = Bytes(fs::path(mTutorials) / "Copy.xml");
    EXPECT_EQ(copy, Bytes(mIntroPath)) << "the loaded tutorial is saved, then copied";
    EXPECT_THAT(copy, HasSubstr("Hello again"));
    EXPECT_EQ(mController->mTutoPath, (fs::path(mTutorials) / "Copy.xml").string());
}

// A generator run moves the folder's files into a backup while their
// tutorial stays loaded; a duplicate made then is how its edits are kept.
TEST_F(TutoEditorFilesTest, ADuplicateOfATutorialWhoseFileIsGoneHoldsWhatIsLoaded)
{
    mController->LoadTutoFromPath(mIntroPath);
    mController->mSteps[1].mTexts[0].text = "Edited after the backup";
    fs::remove(mIntroPath);
    ASSERT_TRUE(mController->CreateTutorial("Kept", true));

    const std::string copy = Bytes(fs::path(mTutorials) / "Kept.xml");
    EXPECT_THAT(copy, HasSubstr("Edited after the backup"));
    EXPECT_THAT(copy, HasSubstr("title=\"Welcome\""));
    ASSERT_TRUE(mController->mTutoLoaded);
    EXPECT_EQ(mController->mSteps.size(), 2u);
    EXPECT_FALSE(fs::exists(mIntroPath)) << "nothing is written where the file was";
}

TEST_F(TutoEditorFilesTest, DeleteTutorialRemovesOnlyATutorialFile)
{
    const std::string outside = mFolder.Write("elsewhere/Keep.xml", kIntro);
    mController->LoadTutoFromPath(outside);
    ASSERT_TRUE(mController->mTutoLoaded);
    mController->DeleteTutorial();
    EXPECT_TRUE(fs::exists(outside)) << "outside the tutorial folder";
    EXPECT_TRUE(mController->mTutoLoaded);

    mController->LoadTutoFromPath(mIntroPath);
    mController->DeleteTutorial();
    EXPECT_FALSE(fs::exists(mIntroPath));
    EXPECT_FALSE(mController->mTutoLoaded);
    EXPECT_TRUE(mController->mSteps.empty());
    EXPECT_EQ(mController->mTutoPath, "");
    EXPECT_EQ(mController->mTutoIndex, 0);
    EXPECT_FALSE(mController->Save());
}

TEST_F(TutoEditorFilesTest, BackupMovesTheFolderFilesBesideIt)
{
    mFolder.Write("resources/gui_xml/tutorials/notes.txt", "n");
    mFolder.Write("resources/gui_xml/tutorials/sub/Deep.xml", "d");
    mController->BackupTutorials();
    std::vector<fs::path> backups;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(mTutorials).parent_path()))
        if (entry.path().filename().string().rfind("tutorials_backup_", 0) == 0)
            backups.push_back(entry.path());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(Bytes(backups[0] / "Intro.xml"), kIntro);
    EXPECT_EQ(Bytes(backups[0] / "notes.txt"), "n");
    EXPECT_FALSE(fs::exists(mIntroPath));
    EXPECT_FALSE(fs::exists(fs::path(mTutorials) / "notes.txt"));
    EXPECT_TRUE(fs::exists(fs::path(mTutorials) / "sub" / "Deep.xml")) << "folders stay";

    // Without tutorial files nothing moves.
    mFolder.Write("resources/gui_xml/tutorials/other.txt", "o");
    mController->BackupTutorials();
    EXPECT_TRUE(fs::exists(fs::path(mTutorials) / "other.txt"));

    fs::remove_all(mTutorials);
    mController->BackupTutorials();
    EXPECT_TRUE(fs::is_directory(mTutorials)) << "a missing folder is created";
}

TEST_F(TutoEditorFilesTest, AFolderNamedWithATrailingSeparatorIsBackedUpBesideItself)
{
    mTutorials += "/";
    MakeController({{"Intro", mIntroPath}});
    mController->BackupTutorials();
    const fs::path parent = fs::path(mIntroPath).parent_path().parent_path();
    std::vector<fs::path> backups;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent))
        if (entry.path().filename().string().rfind("tutorials_backup_", 0) == 0)
            backups.push_back(entry.path());
    ASSERT_EQ(backups.size(), 1u) << "the backup sits in the folder's parent, not inside the folder";
    EXPECT_EQ(Bytes(backups[0] / "Intro.xml"), kIntro);
    EXPECT_FALSE(fs::exists(mIntroPath));
}

TEST_F(TutoEditorFilesTest, ExportsCopyTheTutorialOrEverythingWithAnArchive)
{
    mController->LoadTutoFromPath(mIntroPath);
    std::string single = mFolder.MakeFolder("out");
    mController->Export(single, false);
    EXPECT_EQ(single, (mFolder.Path() / "out" / "Intro.xml").string());
    EXPECT_EQ(Bytes(single), Bytes(mIntroPath));

    mController->SaveStepPreset();
    std::string all = mFolder.MakeFolder("all");
    mController->Export(all, true);
    std::vector<fs::path> exports;
    for (const fs::directory_entry& entry : fs::directory_iterator(all))
        if (entry.is_directory())
            exports.push_back(entry.path());
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_THAT(exports[0].filename().string(), ::testing::StartsWith("export_tutorials_"));
    EXPECT_EQ(Bytes(exports[0] / "Intro.xml"), Bytes(mIntroPath));
    EXPECT_EQ(Bytes(exports[0] / "presets" / "Intro_Step1"), "sound 1");
    std::ifstream zipped(exports[0].string() + ".zip", std::ios::binary);
    zip::ZipFile archive(zipped);
    std::set<std::string> names;
    for (const auto& [name, content] : archive.mDataMap)
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"Intro.xml", "presets/Intro_Step1"}));

    // A second export in the same second finds its preset copy there: logged, nothing thrown.
    if (exports[0].filename().string() == "export_tutorials_" + mController->MakeTimestamp())
    {
        EXPECT_NO_THROW(mController->Export(all, true));
        EXPECT_GE(mLog.LinesWith("[Export] Target exists"), 1);
    }
}

TEST_F(TutoEditorFilesTest, AnExportCopiesNoFolderAsAnEmptyFile)
{
    mController->LoadTutoFromPath(mIntroPath);
    mController->SaveStepPreset();
    fs::create_directories(fs::path(mController->mTutoPresetsFolder) / "Old");
    const std::string all = mFolder.MakeFolder("all");
    std::string folder = all;
    mController->Export(folder, true);
    EXPECT_EQ(mLog.LinesWith("[Export] Not a file: "), 1);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(all))
        EXPECT_FALSE(entry.path().filename() == "Old" && entry.is_regular_file()) << entry.path();
}

TEST_F(TutoEditorFilesTest, AStepPresetIsNamedAfterTheTutorialAndTheStep)
{
    mController->LoadTutoFromPath(mIntroPath);
    mController->AddStep();
    mController->AddStep();
    ASSERT_EQ(mController->mCurrentStep, 2u);
    mController->SaveStepPreset();
    const fs::path stored = mPresets.mRoot / "Tarvex3" / "Tutorials" / "Intro_Step3";
    EXPECT_EQ(Bytes(stored), "sound 1");
    EXPECT_FALSE(fs::exists(mPresets.mRoot / "tmp" / "current.preset"));
    EXPECT_EQ(mController->GetCurrentStep()->mPreset, "/Tarvex3/Tutorials/Intro_Step3");
    mController->SaveStepPreset();
    EXPECT_EQ(Bytes(stored), "sound 2") << "replaced";
    ASSERT_TRUE(mController->Save());
    EXPECT_THAT(Bytes(mIntroPath), HasSubstr("preset=\"/Tarvex3/Tutorials/Intro_Step3\""));
}

// The step editor's button stores the current sound as the current step's
// preset, and the panel then names it; a step without preset names none.
TEST_F(TutoEditorFilesTest, TheStepEditorStoresTheSoundAsTheStepsPresetAndNamesIt)
{
    mController->LoadTutoFromPath(mIntroPath);
    TutoStepEditor panel(mController.get());
    panel.setSize(800, 600);
    mController->SelectStep(1);
    EXPECT_EQ(panel.GetPreloadLabel().getText(), "Preload preset: /Tarvex3/Factory/Bass");

    panel.buttonClicked(&panel.GetSaveStateButton());
    EXPECT_EQ(Bytes(mPresets.mRoot / "Tarvex3" / "Tutorials" / "Intro_Step2"), "sound 1");
    EXPECT_EQ(mController->GetCurrentStep()->mPreset, "/Tarvex3/Tutorials/Intro_Step2");
    EXPECT_EQ(panel.GetPreloadLabel().getText(), "Preload preset: /Tarvex3/Tutorials/Intro_Step2");

    mController->SelectStep(0);
    EXPECT_EQ(panel.GetPreloadLabel().getText(), "");
}

/// The titles of the root's screen elements, in document order.
std::vector<std::string> ScreenTitles(const xml_tools::Node* root)
{
    std::vector<std::string> titles;
    for (const xml_tools::Node* screen = root->first_node("screen"); screen != nullptr;
         screen = screen->next_sibling("screen"))
        titles.push_back(screen->first_attribute("title")->value());
    return titles;
}

TEST_F(TutoEditorFilesTest, StepsKeepTheirScreensPositionsAndTheirElementsTheirOrder)
{
    const std::string path = mFolder.Write("resources/gui_xml/tutorials/Three.xml", R"(<rootnode>
        <screen title="A"/><screen title="B"><zone x="bad" y="0" w="1" h="1"/></screen><screen title="C"/>
      </rootnode>)");
    mController->LoadTutoFromPath(path);
    EXPECT_EQ(mController->mTutoIndex, TutoEditorController::kNotListed);
    ASSERT_EQ(mController->mSteps.size(), 2u) << "the screen that fails is left out";
    EXPECT_EQ(mController->mSteps[0].mId, 0);
    EXPECT_EQ(mController->mSteps[1].mId, 2);
    EXPECT_EQ(
        mLog.LinesWith("[LoadTutoFromPath] Failed to load tutorial" + path + " : invalid stoi argument"), 1);

    const auto titles = [this]
    {
        std::vector<std::string> steps;
        for (const StepController& step : mController->mSteps)
            steps.push_back(step.mTitle + std::to_string(step.mId));
        return steps;
    };
    using Names = std::vector<std::string>;
    // A new step's id is one no listed step has (here not C's 2, the number of steps).
    mController->AddStep(); // after A, before C's element (B's stays in the document)
    EXPECT_EQ(titles(), (Names{"A0", "No Title3", "C2"}));
    EXPECT_EQ(mController->mCurrentStep, 1u);
    EXPECT_EQ(ScreenTitles(mController->mRootNode), (Names{"A", "B", "No Title", "C"}));

    mController->SelectStep(2);
    EXPECT_EQ(mController->mCurrentStep, 2u);
    mController->SelectStep(3);
    EXPECT_EQ(mController->mCurrentStep, 1u);
    mController->RemoveStep(3); // the current one, not the first: the previous becomes current
    EXPECT_EQ(titles(), (Names{"A0", "C2"}));
    EXPECT_EQ(mController->mCurrentStep, 0u);
    EXPECT_EQ(ScreenTitles(mController->mRootNode), (Names{"A", "B", "C"}));

    mController->SelectStep(2);
    mController->AddStep(); // after the last: appended
    EXPECT_EQ(titles(), (Names{"A0", "C2", "No Title3"}));
    EXPECT_EQ(ScreenTitles(mController->mRootNode), (Names{"A", "B", "C", "No Title"}));

    mController->SelectStep(0);
    mController->RemoveStep(0); // the current first step: the next becomes current
    EXPECT_EQ(mController->GetCurrentStep()->mTitle, "C");
    mController->RemoveStep(5); // no such step
    EXPECT_EQ(mController->mSteps.size(), 2u);
    mController->RemoveStep(2);
    mController->RemoveStep(3);
    EXPECT_FALSE(mController->HasCurrentStep());
    EXPECT_TRUE(mController->mTutoLoaded);
    mController->AddStep(); // with no step: appended
    EXPECT_EQ(titles(), (Names{"No Title0"}));
    EXPECT_EQ(ScreenTitles(mController->mRootNode), (Names{"B", "No Title"}));
}

TEST_F(TutoEditorFilesTest, ZonesBeingDrawnStayWithTheirStepWhenTheStepListChanges)
{
    using Change = void (*)(TutoEditorController&);
    const struct
    {
        const char* label;
        Change change;
    } kChanges[] = {
        {"a new step", [](TutoEditorController& controller) { controller.AddStep(); }},
        {"another step removed", [](TutoEditorController& controller) { controller.RemoveStep(1); }},
    };
    const ZoneRect drawn{50, 60, 10, 10};
    for (const auto& change : kChanges)
    {
        SCOPED_TRACE(change.label);
        MakeController({{"Intro", mIntroPath}});
        mController->LoadTutoFromPath(mIntroPath);
        std::vector<EditedZone> zones = mZones.GetZones();
        ASSERT_EQ(zones.size(), 1u);
        zones.push_back(EditedZone{});
        zones.back().scaledRect = drawn;
        mZones.SetZones(zones);

        change.change(*mController);
        mController->SelectStep(0);
        const std::vector<EditedZone>& shown = mZones.GetZones();
        EXPECT_EQ(shown.size(), 2u);
        EXPECT_TRUE(!shown.empty() && shown.back().scaledRect == drawn);
    }
}

/// A plain component of the GUI as a smart child of parent, at given bounds.
DeclarativeUI::SmartComponent* Box(const std::string& name, DeclarativeUI::SmartComponent& parent,
                                   juce::Rectangle<int> bounds)
{
    DeclarativeUI::SmartComponent* box =
        parent.AddSmartChild(std::make_unique<DeclarativeUI::SmartComponent>(name));
    parent.addAndMakeVisible(box);
    box->setBounds(bounds);
    return box;
}

class AnchorZonesTest : public TutoEditorFilesTest
{
protected:
    AnchorZonesTest()
    {
        mRoot.setBounds(0, 0, 800, 600);
        mRoot.SetScaleSource(&mScale);
        mRegistry.GetComponents()[std::string(DeclarativeUI::kRootComponentName)] = &mRoot;
        for (DeclarativeUI::SmartComponent* box : {mToolbar, mViewport, mBottom})
            mRegistry.GetComponents()[box->getName().toStdString()] = box;
        mController->InitAfterAllGUILoaded();
        mController->LoadTutoFromPath(mIntroPath);
    }

    EditedZone Zone(int y, int h, const std::string& parentName = "")
    {
        EditedZone zone;
        zone.scaledRect = {10, y, 50, h};
        zone.rect = zone.scaledRect;
        zone.parentName = parentName;
        return zone;
    }

    DeclarativeUI::SmartComponent mRoot{"View Component"};
    DeclarativeUI::SmartComponent* mToolbar = Box("Toolbar_Container", mRoot, {0, 0, 800, 60});
    DeclarativeUI::SmartComponent* mViewport = Box("Main Viewport", mRoot, {0, 60, 800, 480});
    DeclarativeUI::SmartComponent* mBottom = Box("Toolbar_bottom_BG", mRoot, {0, 540, 800, 60});
    DeclarativeUI::SmartComponent* mKnob = Box("Knob", *mViewport, {100, 100, 40, 40});
};

TEST_F(AnchorZonesTest, EachZoneGetsTheNamedTheToolbarTheBottomOrTheMainView)
{
    mScale.SetGuiScale(2.0f);
    const struct
    {
        EditedZone zone;
        juce::Component* parent;
        int offsetY;
    } cases[] = {
        // The reference of a parent is its position taken in its own space, seen from the root:
        // the toolbar's 0, the view's 120, the bottom toolbar's 1080 and the knob's 260.
        {Zone(30, 10), mToolbar, 15},           // top at half the toolbar's bottom
        {Zone(31, 10), mViewport, -44},         // just below: (31 - 120) / 2 truncated toward zero
        {Zone(141, 10), mViewport, 10},         // 21 below the reference: 10
        {Zone(530, 80), mBottom, -275},         // as tall as the toolbar plus 10 x 2, reaching it
        {Zone(530, 81), mViewport, 205},        // one pixel taller
        {Zone(450, 69), mViewport, 165},        // ending above the band
        {Zone(281, 10, "Knob"), mKnob, 10},     // named: against the knob
        {Zone(181, 10, "Missing"), nullptr, 0}, // a name with no component: none
    };
    std::vector<EditedZone> zones;
    for (const auto& c : cases)
        zones.push_back(c.zone);
    mZones.SetZones(zones);
    mController->AnchorZones();
    ASSERT_EQ(mZones.GetZones().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(mZones.GetZones()[i].parent, cases[i].parent) << i;
        EXPECT_EQ(mZones.GetZones()[i].offsetY, cases[i].offsetY) << i;
    }
    EXPECT_EQ(mController->GetCurrentStep()->mZones.size(), std::size(cases)) << "the step keeps them";

    // Anchored zones keep their parent, even when moved.
    zones = mZones.GetZones();
    zones[0].scaledRect.y = 300;
    mZones.SetZones(zones);
    mController->AnchorZones();
    EXPECT_EQ(mZones.GetZones()[0].parent, mToolbar);
    EXPECT_EQ(mZones.GetZones()[0].offsetY, 15);

    // A parent that goes leaves its name, so the anchor is still saved.
    mKnob->AddListener(mController.get());
    mViewport->DeleteSmartChild(mKnob);
    EXPECT_EQ(mZones.GetZones()[6].parent, nullptr);
    EXPECT_EQ(mZones.GetZones()[6].parentName, "Knob");
    EXPECT_EQ(mController->GetCurrentStep()->mZones[6].parent, nullptr);
    ASSERT_TRUE(mController->Save());
    EXPECT_THAT(Bytes(mIntroPath),
                HasSubstr(R"(<zone x="5" y="141" w="25" h="5" id="" parent="Knob" offset-y="10"/>)"));
}

TEST_F(AnchorZonesTest, RewritingZoneTagsTouchesOnlyAnchoredUnnamedZonesAndStaysInTheText)
{
    EditedZone first = Zone(30, 10);
    first.rect = {5, 15, 25, 5};
    first.id = "1";
    first.parent = mToolbar;
    first.offsetY = 15;
    EditedZone named = Zone(200, 10, "Knob");
    named.parent = mKnob;
    EditedZone third = first;
    third.id = "";
    mZones.SetZones({first, named, third});

    const std::string head = R"(<screen title="a"><zone x="9"/></screen><screen>)";
    std::string text = head + R"(<zone x="1" hide="1"/><zone x="2" y="2"/><zone x="3"/></screen>)";
    mController->RewriteZoneTags(text, head.size() - 8);
    EXPECT_EQ(text,
              head + R"(<zone x="5" y="15" w="25" h="5" id="1" parent="Toolbar_Container" offset-y="15" />)"
                     R"(<zone x="2" y="2"/>)"
                     R"(<zone x="5" y="15" w="25" h="5" id="" parent="Toolbar_Container" offset-y="15" />)"
                     R"(</screen>)");

    // The screen at start ends the rewriting: the next screen's tags belong to another step.
    const std::string rewrittenFirst =
        R"(<zone x="5" y="15" w="25" h="5" id="1" parent="Toolbar_Container" offset-y="15" />)";
    const struct
    {
        std::string text;
        std::string rewritten;
    } screens[] = {
        {head + R"(<zone x="1"/></screen>)",
         R"(<screen title="a">)" + rewrittenFirst + R"(</screen><screen><zone x="1"/></screen>)"},
        {R"(<screen title="empty"/><screen><zone x="1"/><zone x="2"/></screen>)",
         R"(<screen title="empty"/><screen><zone x="1"/><zone x="2"/></screen>)"},
    };
    for (const auto& c : screens)
    {
        std::string screenText = c.text;
        mController->RewriteZoneTags(screenText, 0);
        EXPECT_EQ(screenText, c.rewritten) << c.text;
    }

    // Fewer tags than zones, or a tag without its end: the text ends the rewriting.
    const struct
    {
        std::string text;
        std::string rewritten;
    } cases[] = {
        {R"(<zone x="1"/>)",
         R"(<zone x="5" y="15" w="25" h="5" id="1" parent="Toolbar_Container" offset-y="15" />)"},
        {R"(<zone x="1")", R"(<zone x="1")"},
        {"", ""},
        {"<zone ", "<zone "},
    };
    for (const auto& c : cases)
    {
        std::string shortText = c.text;
        mController->RewriteZoneTags(shortText, 0);
        EXPECT_EQ(shortText, c.rewritten) << c.text;
    }
}

TEST(ScreenSpansTest, EachScreenElementIsFoundWhateverItsFormAndWhateverSurroundsIt)
{
    const struct
    {
        std::string text;
        std::vector<std::string> screens;
    } cases[] = {
        {R"(<rootnode><screen a="1"><zone x="1"/></screen><screen b="2"/><screen>x</screen></rootnode>)",
         {R"(<screen a="1"><zone x="1"/></screen>)", R"(<screen b="2"/>)", "<screen>x</screen>"}},
        // Markup that only looks like a screen counts for nothing.
        {R"(<rootnode><!-- <screen/> --><screen t="a > b, </screen>"/><screens/><![CDATA[</screen>]]>)"
         R"(<?pi <screen/>?><screen/></rootnode>)",
         {R"(<screen t="a > b, </screen>"/>)", "<screen/>"}},
        {"<screen\n\ttitle='x'\n/>", {"<screen\n\ttitle='x'\n/>"}},
        // A screen that never ends is no screen to write into.
        {"<rootnode><screen/><screen><zone x=\"1\"/></rootnode>", {"<screen/>"}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> found;
        for (const ScreenSpan& span : FindScreenSpans(c.text))
            found.push_back(c.text.substr(span.begin, span.end - span.begin));
        EXPECT_EQ(found, c.screens) << c.text;
    }
}

TEST_F(AnchorZonesTest, MigrationWritesEachStepsZonesIntoItsOwnScreenOnly)
{
    // An empty screen has no end tag, and a screen that fails to load has no
    // step: neither may carry a step's zones onto another screen's tags.
    const std::string named = R"(<zone x="9" y="9" w="9" h="9" id="n" parent="Knob" offset-y="1"/>)";
    const std::string bad = R"(<zone x="bad" y="0" w="1" h="1" id="x"/>)";
    const struct
    {
        std::string name;
        std::string text;
        std::string migrated;
    } cases[] = {
        {"Closed",
         "<rootnode>\n<screen title=\"Empty\"/>\n"
         "<screen title=\"B\"><zone x=\"1\" y=\"2\" w=\"3\" h=\"4\" id=\"b\"/></screen>\n"
         "<screen title=\"Named\">" +
             named +
             "</screen>\n"
             "<screen title=\"D\"><zone x=\"5\" y=\"100\" w=\"7\" h=\"8\" id=\"d\" "
             "hide=\"1\"/></screen>\n</rootnode>",
         "<rootnode>\n<screen title=\"Empty\"/>\n"
         "<screen title=\"B\"><zone x=\"1\" y=\"2\" w=\"3\" h=\"4\" id=\"b\" parent=\"Toolbar_Container\" "
         "offset-y=\"2\" /></screen>\n"
         "<screen title=\"Named\">" +
             named +
             "</screen>\n"
             "<screen title=\"D\"><zone x=\"5\" y=\"100\" w=\"7\" h=\"8\" id=\"d\" parent=\"Main Viewport\" "
             "offset-y=\"-20\" /></screen>\n</rootnode>"},
        {"Failing",
         "<rootnode>\n"
         "<screen title=\"A\"><zone x=\"1\" y=\"2\" w=\"3\" h=\"4\" id=\"a\"/></screen>\n"
         "<screen title=\"Bad\">" +
             bad +
             "</screen>\n"
             "<screen title=\"C\"><zone x=\"5\" y=\"100\" w=\"7\" h=\"8\" id=\"c\"/></screen>\n</rootnode>",
         "<rootnode>\n"
         "<screen title=\"A\"><zone x=\"1\" y=\"2\" w=\"3\" h=\"4\" id=\"a\" parent=\"Toolbar_Container\" "
         "offset-y=\"2\" /></screen>\n"
         "<screen title=\"Bad\">" +
             bad +
             "</screen>\n"
             "<screen title=\"C\"><zone x=\"5\" y=\"100\" w=\"7\" h=\"8\" id=\"c\" parent=\"Main Viewport\" "
             "offset-y=\"-20\" /></screen>\n</rootnode>"},
    };
    std::vector<std::pair<std::string, std::string>> tutorials;
    for (const auto& c : cases)
        tutorials.emplace_back(c.name,
                               mFolder.Write("resources/gui_xml/tutorials/" + c.name + ".xml", c.text));
    MakeController(tutorials);
    mController->InitAfterAllGUILoaded();
    TutoEditorToolbar toolbar(mController.get(), nullptr);
    toolbar.buttonClicked(&toolbar.GetMigrationButton());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Bytes(tutorials[i].second), cases[i].migrated) << cases[i].name;
}

// A zone id read with entities ("&amp;", "&quot;", "&lt;") is written back
// with them: raw, it would end the attribute and the file would no longer read.
TEST_F(AnchorZonesTest, MigrationKeepsAZoneIdThatHoldsMarkupCharactersReadable)
{
    const std::string path =
        mFolder.Write("resources/gui_xml/tutorials/Marks.xml",
                      "<rootnode>\n<screen title=\"M\"><zone x=\"1\" y=\"2\" w=\"3\" h=\"4\" "
                      "id=\"a&amp;b &quot;c&quot; &lt;d\"/></screen>\n</rootnode>");
    MakeController({{"Marks", path}});
    mController->InitAfterAllGUILoaded();
    TutoEditorToolbar toolbar(mController.get(), nullptr);
    toolbar.buttonClicked(&toolbar.GetMigrationButton());

    xml_tools::Document document;
    std::string text;
    const xml_tools::Node* root = nullptr;
    ASSERT_NO_THROW(root = xml_tools::LoadRootNode(path, document, text)) << Bytes(path);
    ASSERT_NE(root, nullptr);
    const xml_tools::Node* zone = root->first_node("screen")->first_node("zone");
    ASSERT_NE(zone, nullptr);
    EXPECT_STREQ(zone->first_attribute("id")->value(), "a&b \"c\" <d");
    EXPECT_STREQ(zone->first_attribute("parent")->value(), "Toolbar_Container");
    EXPECT_STREQ(zone->first_attribute("offset-y")->value(), "2");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::TutoEditor
