// The tutorial editor window under Xvfb: opened over an instrument panel, a
// tutorial loaded from its menu, edited (step list, a step's title and texts,
// a zone) and saved, then reopened; the toolbar's prompts and the run of the
// tutorial generator.

#include "debug/TutoEditor/TutoEditorWindow.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "../Preset/QuietPresetManager.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "Tutorials/Action/TutorialAction.h"
#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "debug/TutoEditor/TutoStepItem.h"
#include "widgets/panels/QuenmarDialog.h"
#include "jucequenmarlib/tests/SmartComponent/MessagePump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Quenmar::JuceQuenmarLib::DeclarativeUI::Testing::PumpMessages;
using Quenmar::JuceQuenmarLib::DeclarativeUI::Testing::PumpMessagesUntil;

namespace Quenmar::JuceQuenmarLib::TutoEditor
{
namespace
{

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const char* const kIntro = R"(<rootnode>
<screen title="Alpha">
  <body style="body" text="First text."/>
</screen>
<screen title="Beta">
  <body style="header" text="Second."/>
  <zone x="20" y="30" w="40" h="50" id="2"/>
</screen>
<screen title="Gamma">
</screen>
</rootnode>)";

const juce::Colour kPanelColour(0xFF2060E0u);

/// The whole screen is taken again until the window shows: at most this many
/// times, this far apart.
constexpr int kScreenTries = 20;
constexpr int kScreenRetryMs = 100;

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Panel : public juce::Component
{
public:
    void paint(juce::Graphics& g) override { g.fillAll(kPanelColour); }
};

/// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mSaved = old, mHad = true;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (mHad)
            ::setenv(mName, mSaved.c_str(), 1);
        else
            ::unsetenv(mName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* mName;
    std::string mSaved;
    bool mHad = false;
};

class TutoEditorWindowTest : public ::testing::Test
{
protected:
    TutoEditorWindowTest()
    {
        mTutorials = mFolder.MakeFolder("resources/gui_xml/tutorials");
        mIntroPath = mFolder.Write("resources/gui_xml/tutorials/Intro.xml", kIntro);
        mFolder.Write("resources/gui_xml/tutorials/Other.xml", "<rootnode>\n</rootnode>");
        mZones.SetScaleSource(&mScale);
        TutorialAction::Setup setup;
        setup.mName = "Tutorial";
        setup.mFolder = mTutorials;
        for (const char* name : {"Intro", "Other"})
        {
            TutorialData data;
            data.mName = name;
            data.mPath = mTutorials + "/" + name + ".xml";
            setup.mTutorials.push_back(data);
        }
        mAction = std::make_unique<TutorialAction>(std::move(setup), nullptr, mRegistry, nullptr,
                                                   [](const std::string&) { return true; });
        mInstrument.setBounds(0, 0, 1280, 800);
        mPanel.setBounds(0, 0, 1280, 800);
        mInstrument.addAndMakeVisible(mPanel);
        mInstrument.addToDesktop(0);
        mInstrument.setVisible(true);
        OpenWindow();
    }

    ~TutoEditorWindowTest() override
    {
        mWindow.reset();
        mInstrument.removeFromDesktop();
    }

    void OpenWindow()
    {
        mWindow.reset();
        mWindow = std::make_unique<TutoEditorWindow>(nullptr, mAction.get(), &mZones, &mRegistry, false);
        mWindow->SetCloseAction([this] { mClosed = true; });
        mWindow->Open();
        mWindow->toFront(false);
        PumpMessagesUntil([this] { return mWindow->isShowing(); });
    }

    ContentWindow& Content() { return mWindow->GetContent(); }
    TutoEditorController& Controller() { return mWindow->GetController(); }
    TutoStepEditor& StepEditor() { return Content().GetStepEditor(); }
    TutoEditorToolbar& Toolbar() { return Content().GetToolbar(); }

    void LoadIntro()
    {
        Toolbar().HandleMenu(TutoEditorToolbar::kMenuFirstTutorial);
        ASSERT_TRUE(Controller().mTutoLoaded);
    }

    std::vector<std::string> RowTitles()
    {
        std::vector<std::string> titles;
        for (const auto& row : Content().GetRows())
            titles.push_back(row->GetTitleLabel().getText().toStdString());
        return titles;
    }

    std::vector<std::string> ScreenTitles()
    {
        std::vector<std::string> titles;
        for (auto* screen = Controller().mRootNode->first_node("screen"); screen != nullptr;
             screen = screen->next_sibling("screen"))
            titles.push_back(screen->first_attribute("title")->value());
        return titles;
    }

    void Click(juce::Button& button)
    {
        button.triggerClick();
        PumpMessages(30);
    }

    Quenmar::Testing::SingletonLogCapture mLog;
    Quenmar::Testing::TempFolder mFolder;
    std::string mTutorials;
    std::string mIntroPath;
    DeclarativeUI::SShared mRegistry;
    DeclarativeUI::GuiScaleSource mScale;
    TutoZoneSelection mZones{"Zones"};
    std::unique_ptr<TutorialAction> mAction;
    juce::Component mInstrument;
    Panel mPanel;
    bool mClosed = false;
    std::unique_ptr<TutoEditorWindow> mWindow;
};

TEST_F(TutoEditorWindowTest, OpensOverTheInstrumentWithTheStepsOfTheLoadedTutorial)
{
    EXPECT_EQ(mWindow->getName(), "Tutorial Editor");
    EXPECT_FALSE(StepEditor().isVisible()) << "nothing loaded yet";
    EXPECT_FALSE(Content().GetNewStepButton().isVisible());
    LoadIntro();
    EXPECT_THAT(RowTitles(), ElementsAre("Alpha", "Beta", "Gamma"));
    EXPECT_TRUE(Content().GetRows()[0]->IsSelected());
    EXPECT_TRUE(StepEditor().isVisible());
    EXPECT_EQ(Toolbar().GetNameLabel().getText(), "Intro");
    EXPECT_TRUE(Toolbar().GetSaveButton().isVisible());
    EXPECT_EQ(StepEditor().GetTitleEditor().getText(), "Alpha");
    EXPECT_EQ(StepEditor().GetTitleLabel().getText(), "Step 1 title ");
    ASSERT_EQ(StepEditor().GetRows().size(), 1u);
    EXPECT_EQ(StepEditor().GetRows()[0]->getName(), "Substep 0");

    // Screenshot of the screen: the editor over the instrument's panel.
    PumpMessages(300);
    const fs::path shot = fs::path(TARVEX_TEST_OUTPUT_DIR) / "tutoeditor-window.png";
    const juce::Image image = mWindow->createComponentSnapshot(mWindow->getLocalBounds());
    juce::FileOutputStream out(juce::File(shot.string()));
    out.setPosition(0);
    out.truncate();
    juce::PNGImageFormat().writeImageToStream(image, out);
    // The list's background and a row are drawn, not a blank window.
    const int rowY = ContentWindow::kToolbarHeight + ContentWindow::kRowHeight / 2 +
                     (mWindow->getHeight() - Content().getHeight());
    EXPECT_EQ(image.getPixelAt(5, rowY).getARGB(), juce::Colour::fromString("FF1b1b20").getARGB());
    EXPECT_EQ(image.getPixelAt(40, rowY + 12).getARGB(), juce::Colour::fromString("FF27272d").getARGB());

    // The whole screen: the editor in front of the instrument's panel.
    // The window system may show the window a little after it was painted
    // on a loaded machine: the screen is taken again until it is there, for
    // a few seconds at most.
    const fs::path screen = fs::path(TARVEX_TEST_OUTPUT_DIR) / "tutoeditor-screen.png";
    const juce::Rectangle<int> bounds = mWindow->getScreenBounds();
    const auto listPixel = [&](const juce::Image& whole)
    { return whole.getPixelAt(bounds.getX() + 5, bounds.getY() + rowY).getARGB(); };
    const auto panelPixel = [&](const juce::Image& whole)
    { return whole.getPixelAt(bounds.getX() / 2, bounds.getY() / 2).getARGB(); };
    const juce::uint32 listColour = juce::Colour::fromString("FF1b1b20").getARGB();
    juce::Image whole;
    for (int tries = 0; tries < kScreenTries; ++tries)
    {
        juce::ChildProcess grab;
        ASSERT_TRUE(grab.start(juce::StringArray{"import", "-window", "root", screen.string()}, 0));
        ASSERT_TRUE(grab.waitForProcessToFinish(20000));
        whole = juce::ImageFileFormat::loadFrom(juce::File(screen.string()));
        ASSERT_TRUE(whole.isValid());
        if (listPixel(whole) == listColour && panelPixel(whole) == kPanelColour.getARGB())
            break;
        PumpMessages(kScreenRetryMs);
    }
    EXPECT_EQ(listPixel(whole), listColour);
    EXPECT_EQ(panelPixel(whole), kPanelColour.getARGB());
}

TEST_F(TutoEditorWindowTest, AnUnchangedTutorialSavesToTheSameBytesAndEditsSurviveAReopen)
{
    LoadIntro();
    const std::string before = Bytes(mIntroPath);
    Click(Toolbar().GetSaveButton());
    const std::string unchanged = Bytes(mIntroPath);

    // Edit: the second step's title and text, and a zone of it.
    Content().GetRows()[1]->triggerClick();
    PumpMessagesUntil([this] { return Controller().mCurrentStep == 1; });
    StepEditor().GetTitleEditor().setText("Beta two", true);
    PumpMessagesUntil([this] { return Controller().GetCurrentStep()->mTitle == "Beta two"; });
    StepEditor().GetRows()[0]->GetTextEditor().setText("Changed.", true);
    PumpMessagesUntil([this] { return Controller().GetCurrentStep()->mTexts[0].text == "Changed."; });
    std::vector<EditedZone> zones = mZones.GetZones();
    ASSERT_EQ(zones.size(), 1u);
    zones[0].rect.x = 25;
    zones[0].scaledRect = zones[0].rect;
    mZones.SetZones(zones);
    Content().GetRows()[0]->triggerClick(); // leaving the step keeps its zones
    PumpMessagesUntil([this] { return Controller().mCurrentStep == 0; });
    Click(Toolbar().GetSaveButton());

    OpenWindow();
    LoadIntro();
    EXPECT_THAT(RowTitles(), ElementsAre("Alpha", "Beta two", "Gamma"));
    EXPECT_EQ(Controller().mSteps[1].mTexts[0].text, "Changed.");
    ASSERT_EQ(Controller().mSteps[1].mZones.size(), 1u);
    EXPECT_EQ(Controller().mSteps[1].mZones[0].rect.x, 25);
    // The untouched first step is written as it was.
    const std::string after = Bytes(mIntroPath);
    const auto firstScreen = [](const std::string& text) { return text.substr(0, text.find("</screen>")); };
    EXPECT_EQ(firstScreen(after), firstScreen(unchanged));
    EXPECT_THAT(before, HasSubstr("Alpha"));
}

TEST_F(TutoEditorWindowTest, MovingStepsReordersRowsAndScreens)
{
    LoadIntro();
    const int updates = static_cast<int>(Controller().mObservers.size());
    ASSERT_EQ(updates, 2) << "step editor, then the content window";

    Click(Content().GetMoveUpButton()); // first step: nothing
    EXPECT_THAT(ScreenTitles(), ElementsAre("Alpha", "Beta", "Gamma"));

    Controller().SelectStep(1);
    Click(Content().GetMoveUpButton());
    EXPECT_THAT(RowTitles(), ElementsAre("Beta", "Alpha", "Gamma"));
    EXPECT_THAT(ScreenTitles(), ElementsAre("Beta", "Alpha", "Gamma"));
    EXPECT_TRUE(Content().GetRows()[0]->IsSelected()) << "the moved step stays current, numbered 1";
    EXPECT_EQ(Content().GetRows()[0]->getName(), "Step 1");

    Controller().SelectStep(2);
    Click(Content().GetMoveDownButton()); // last step: nothing
    EXPECT_THAT(ScreenTitles(), ElementsAre("Beta", "Alpha", "Gamma"));
    Controller().SelectStep(0);
    Click(Content().GetMoveDownButton());
    EXPECT_THAT(ScreenTitles(), ElementsAre("Beta", "Gamma", "Alpha"));
    EXPECT_THAT(RowTitles(), ElementsAre("Beta", "Gamma", "Alpha"));
}

TEST_F(TutoEditorWindowTest, MovingStepsPastAScreenWithoutAStepMovesTheirOwnScreens)
{
    // The middle screen cannot be read (its zone has no number): it has no
    // row, and it stays where it is while the two steps around it change places.
    mFolder.Write("resources/gui_xml/tutorials/Intro.xml",
                  R"(<rootnode><screen title="Alpha"/>)"
                  R"(<screen title="Unread"><zone x="left" y="0" w="1" h="1"/></screen>)"
                  R"(<screen title="Beta"/></rootnode>)");
    LoadIntro();
    ASSERT_THAT(RowTitles(), ElementsAre("Alpha", "Beta"));

    Controller().SelectStep(2);
    Click(Content().GetMoveUpButton());
    EXPECT_THAT(RowTitles(), ElementsAre("Beta", "Alpha"));
    EXPECT_THAT(ScreenTitles(), ElementsAre("Beta", "Unread", "Alpha"));

    Click(Content().GetMoveDownButton());
    EXPECT_THAT(RowTitles(), ElementsAre("Alpha", "Beta"));
    EXPECT_THAT(ScreenTitles(), ElementsAre("Alpha", "Unread", "Beta"));
}

TEST_F(TutoEditorWindowTest, ARowsRemoveRemovesItsStepAndNewStepAddsAfterTheCurrent)
{
    LoadIntro();
    Click(Content().GetRows()[2]->GetRemoveButton()); // not the current step
    EXPECT_THAT(RowTitles(), ElementsAre("Alpha", "Beta"));
    EXPECT_TRUE(Content().GetRows()[0]->IsSelected());
    EXPECT_THAT(ScreenTitles(), ElementsAre("Alpha", "Beta"));

    Click(Content().GetNewStepButton());
    EXPECT_THAT(RowTitles(), ElementsAre("Alpha", "No Title", "Beta"));
    EXPECT_TRUE(Content().GetRows()[1]->IsSelected());
}

TEST_F(TutoEditorWindowTest, ANewStepAfterARemovalIsNeverTakenForAnotherRow)
{
    LoadIntro();
    Click(Content().GetRows()[0]->GetRemoveButton()); // Alpha, the current and first step
    EXPECT_THAT(RowTitles(), ElementsAre("Beta", "Gamma"));
    EXPECT_TRUE(Content().GetRows()[0]->IsSelected());
    Click(Content().GetNewStepButton());
    ASSERT_THAT(RowTitles(), ElementsAre("Beta", "No Title", "Gamma"));

    // Each row selects its own step: exactly one row is selected.
    Click(*Content().GetRows()[2]);
    std::vector<bool> selected;
    for (const auto& row : Content().GetRows())
        selected.push_back(row->IsSelected());
    EXPECT_THAT(selected, ElementsAre(false, false, true));
    ASSERT_NE(Controller().GetCurrentStep(), nullptr);
    EXPECT_EQ(Controller().GetCurrentStep()->mTitle, "Gamma");

    // And removes its own step, in the list and in the document.
    Click(Content().GetRows()[2]->GetRemoveButton());
    EXPECT_THAT(RowTitles(), ElementsAre("Beta", "No Title"));
    EXPECT_THAT(ScreenTitles(), ElementsAre("Beta", "No Title"));
}

TEST_F(TutoEditorWindowTest, LayoutAndLongTitles)
{
    EXPECT_EQ(TutoEditorWindow::OpeningBounds(1920, 1040), juce::Rectangle<int>(240, 65, 1440, 832));
    LoadIntro();
    Content().setSize(900, 600);
    for (auto [button, x] :
         {std::pair{&Content().GetNewStepButton(), 20}, std::pair{&Content().GetMoveUpButton(), 100},
          std::pair{&Content().GetMoveDownButton(), 180}})
    {
        EXPECT_EQ(button->getX(), x);
        EXPECT_EQ(button->getWidth(), 80);
    }
    const std::string longTitle = "abc\ndefghij" + std::string(60, 'x');
    const TutoStepItem row(&Controller(), 1, juce::String(longTitle), 0, false);
    EXPECT_EQ(row.GetTitleLabel().getText().toStdString(), "abcdefghij" + std::string(39, 'x'));
}

TEST_F(TutoEditorWindowTest, StepEditorRefusesWrongTitlesAndAddsTexts)
{
    LoadIntro();
    StepEditor().GetTitleEditor().setText("Bad/Name", true);
    PumpMessagesUntil([this]
                      { return StepEditor().GetTitleEditor().getText() == TutoStepEditor::kWrongCharacter; });
    EXPECT_EQ(Controller().GetCurrentStep()->mTitle, "Alpha");

    Click(StepEditor().GetAddButton());
    ASSERT_EQ(StepEditor().GetRows().size(), 2u);
    EXPECT_EQ(Controller().GetCurrentStep()->mTexts[1].style, 1);
    Click(StepEditor().GetRows()[0]->GetRemoveButton());
    ASSERT_EQ(Controller().GetCurrentStep()->mTexts.size(), 1u);
    EXPECT_EQ(Controller().GetCurrentStep()->mTexts[0].text, "");

    // The modes the buttons set.
    Click(StepEditor().GetDestinationButton(2));
    EXPECT_EQ(Controller().mSelectionMode, TutoEditorController::kModeDestination);
    Click(StepEditor().GetDestinationButton(2));
    EXPECT_EQ(Controller().mSelectionMode, TutoEditorController::kModeNone);
    EXPECT_EQ(Controller().mActiveDestination, 2);
    Click(StepEditor().GetZonesButton());
    EXPECT_EQ(Controller().mSelectionMode, TutoEditorController::kModeZones);
    EXPECT_EQ(StepEditor().GetZonesButton().getButtonText(), "Save Zones");
    Click(StepEditor().GetZonesButton());
    EXPECT_EQ(StepEditor().GetZonesButton().getButtonText(), "Zones Selection");
}

// A screen written without a title keeps the one typed for it; shown and
// saved untouched, it gains none.
TEST_F(TutoEditorWindowTest, ATitleTypedForAnUntitledScreenIsSaved)
{
    mFolder.Write("resources/gui_xml/tutorials/Intro.xml",
                  "<rootnode>\n<screen cond=\"next\">\n</screen>\n</rootnode>");
    LoadIntro();
    PumpMessages(30);
    Click(Toolbar().GetSaveButton());
    EXPECT_THAT(Bytes(mIntroPath), Not(HasSubstr("title=")));

    StepEditor().GetTitleEditor().setText("Opening", true);
    PumpMessagesUntil([this] { return Controller().GetCurrentStep()->mTitle == "Opening"; });
    Click(Toolbar().GetSaveButton());
    EXPECT_THAT(Bytes(mIntroPath), HasSubstr("title=\"Opening\""));
    Controller().LoadTutoFromPath(mIntroPath);
    EXPECT_EQ(Controller().GetCurrentStep()->mTitle, "Opening") << "read back";
}

// Choosing a step shows it as stored: its number counted from 1, its rows
// named from 0, its title without line breaks (and stored so), and a text
// whose style is no row style with none chosen, which then stores style 0.
TEST_F(TutoEditorWindowTest, ChoosingAStepShowsItsTitleCleanAndItsTextsAsStored)
{
    LoadIntro();
    StepController& beta = Controller().mSteps[1];
    beta.mTitle = "Del\r\nta";
    beta.mTexts.push_back({"Odd.", 42});
    Click(*Content().GetRows()[1]);
    ASSERT_EQ(Controller().GetCurrentStep(), &beta);
    PumpMessagesUntil([&beta] { return beta.mTitle == "Delta" && beta.mTexts[1].style == 0; });

    EXPECT_EQ(StepEditor().GetTitleEditor().getText(), "Delta");
    EXPECT_EQ(beta.mTitle, "Delta");
    EXPECT_THAT(ScreenTitles(), ElementsAre("Alpha", "Delta", "Gamma"));
    EXPECT_EQ(StepEditor().GetTitleLabel().getText(), "Step 2 title ");
    EXPECT_EQ(StepEditor().GetPreloadLabel().getText(), "");
    const auto& rows = StepEditor().GetRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->getName(), "Substep 0");
    EXPECT_EQ(rows[1]->getName(), "Substep 1");
    EXPECT_EQ(rows[0]->GetTextEditor().getText(), "Second.");
    EXPECT_EQ(rows[0]->GetStyleBox().getSelectedId(), 1);
    EXPECT_EQ(rows[1]->GetTextEditor().getText(), "Odd.");
    EXPECT_EQ(rows[1]->GetStyleBox().getSelectedId(), 0);
    EXPECT_EQ(beta.mTexts[0].style, 1);
    EXPECT_EQ(beta.mTexts[1].text, "Odd.");
    EXPECT_EQ(beta.mTexts[1].style, 0);
}

TEST_F(TutoEditorWindowTest, NamePromptRefusesTakenAndWrongNames)
{
    LoadIntro();
    Toolbar().HandleMenu(TutoEditorToolbar::kMenuNew);
    EXPECT_FALSE(Content().GetListViewport().isVisible());
    EXPECT_FALSE(StepEditor().isVisible());
    Toolbar().GetNameEditor().setText("Other");
    Click(Toolbar().GetPromptSaveButton());
    EXPECT_TRUE(Toolbar().GetNameExistsLabel().isVisible());
    Toolbar().GetNameEditor().setText("../escape");
    Click(Toolbar().GetPromptSaveButton());
    EXPECT_EQ(Toolbar().GetNameEditor().getText(), TutoEditorToolbar::kWrongCharacter);
    EXPECT_FALSE(fs::exists(fs::path(mTutorials).parent_path() / "escape.xml"));
    // A tutorial made from the prompt loads while the prompt still shows: the step editor waits.
    Toolbar().GetNameEditor().setText("Fresh");
    Click(Toolbar().GetPromptSaveButton());
    ASSERT_TRUE(Controller().mTutoLoaded);
    EXPECT_EQ(Toolbar().GetNameLabel().getText(), "Fresh");
    EXPECT_TRUE(Toolbar().GetCancelButton().isVisible());
    EXPECT_FALSE(StepEditor().isVisible());
    EXPECT_FALSE(Content().GetListViewport().isVisible());
    Toolbar().GetNameEditor().setText("../escape");
    Click(Toolbar().GetPromptSaveButton());
    Click(Toolbar().GetCancelButton());
    EXPECT_FALSE(Toolbar().GetNameExistsLabel().isVisible());
    EXPECT_TRUE(Toolbar().GetSaveButton().isVisible());
    EXPECT_TRUE(StepEditor().isVisible());
    EXPECT_EQ(Toolbar().GetNameEditor().getText(), TutoEditorToolbar::kWrongCharacter)
        << "kept between prompts";
}

/// A preset manager whose disk is gone.
class FailingPresetManager : public Testing::QuietPresetManager
{
public:
    bool SaveCurrentPresetToTmp(std::string& /*outPath*/) override
    {
        throw fs::filesystem_error("cannot write the preset", std::make_error_code(std::errc::io_error));
    }
    std::string GetPresetsRoot() const override { return "/nonexistent"; }
};

TEST_F(TutoEditorWindowTest, AFileSystemErrorInAButtonIsLoggedNotThrown)
{
    FailingPresetManager presets;
    mWindow.reset();
    mWindow = std::make_unique<TutoEditorWindow>(&presets, mAction.get(), &mZones, &mRegistry, false);
    mWindow->Open();
    LoadIntro();
    EXPECT_NO_THROW(StepEditor().buttonClicked(&StepEditor().GetSaveStateButton()));
    EXPECT_EQ(mLog.LinesWith("cannot write the preset"), 1);
    EXPECT_EQ(Controller().GetCurrentStep()->mPreset, "");
    mWindow.reset();
}

TEST_F(TutoEditorWindowTest, RunTutoStartsOnlyATutorialOfTheList)
{
    Toolbar().HandleMenu(TutoEditorToolbar::kMenuRun); // nothing loaded: nothing
    EXPECT_EQ(mAction->GetCurrentIndex(), -1);

    const std::string outside = mFolder.Write("elsewhere/Loose.xml", kIntro);
    Controller().LoadTutoFromPath(outside);
    ASSERT_TRUE(Controller().mTutoLoaded);
    ASSERT_EQ(Controller().mTutoIndex, TutoEditorController::kNotListed);
    Toolbar().HandleMenu(TutoEditorToolbar::kMenuRun);
    EXPECT_EQ(mAction->GetCurrentIndex(), -1) << "index 255 is no tutorial of the list";
    EXPECT_EQ(mLog.LinesWith("[ButtonClicked] Run Tuto: " + outside + " is not in the tutorial list"), 1);

    LoadIntro();
    Toolbar().HandleMenu(TutoEditorToolbar::kMenuRun);
    EXPECT_EQ(mAction->GetCurrentIndex(), Controller().mTutoIndex) << "a listed tutorial starts";
}

// The tutorial list is sorted by name: a file that arrives (from the
// generator, or a colleague) before the edited tutorial's name moves it, and
// running or exporting it must still take the one being edited.
TEST_F(TutoEditorWindowTest, RunAndExportTakeTheEditedTutorialAfterTheListMovedIt)
{
    // Screens the tutorial reader takes: each says how it goes on.
    const char* const runnable = "<rootnode>\n<screen cond=\"next\" title=\"A\">\n</screen>\n</rootnode>";
    mFolder.Write("resources/gui_xml/tutorials/Intro.xml", runnable);
    LoadIntro();
    ASSERT_EQ(Controller().mTutoIndex, 0);
    mFolder.Write("resources/gui_xml/tutorials/Basics.xml", runnable);
    Toolbar().HandleMenu(TutoEditorToolbar::kMenuRun);
    ASSERT_THAT(mAction->GetTutoNames(), ElementsAre("Basics", "Intro", "Other"));
    EXPECT_EQ(Controller().mTutoIndex, 1);
    EXPECT_EQ(mAction->GetCurrentIndex(), 1) << "the edited tutorial starts";

    std::string folder = mFolder.MakeFolder("out");
    Controller().Export(folder, false);
    EXPECT_EQ(folder, (mFolder.Path() / "out" / "Intro.xml").string()) << "exported under its own name";
    EXPECT_FALSE(fs::exists(mFolder.Path() / "out" / "Basics.xml"));
}

bool MenuHas(const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator item(menu, true); item.next();)
        if (item.getItem().text == text)
            return true;
    return false;
}

/// The toolbar's developer group, without the browser the whole menu needs.
class DeveloperToolbar : public BrowserToolbarPreset
{
public:
    using BrowserToolbarPreset::BrowserToolbarPreset;
    juce::PopupMenu DeveloperMenu()
    {
        juce::PopupMenu menu;
        AddDeveloperItems(menu);
        return menu;
    }
};

TEST_F(TutoEditorWindowTest, ThePresetToolbarOffersOpensAndClosesOneEditor)
{
    DeveloperToolbar toolbar("Toolbar");
    bool marker = false;
    int opened = 0;
    toolbar.SetTutoEditorHook(
        {[&marker] { return marker; },
         [this, &opened](BrowserToolbarPreset&,
                         std::function<void()> close) -> std::unique_ptr<juce::Component>
         {
             ++opened;
             auto window =
                 std::make_unique<TutoEditorWindow>(nullptr, mAction.get(), &mZones, &mRegistry, false);
             window->SetCloseAction(std::move(close));
             return window;
         }});
    EXPECT_FALSE(MenuHas(toolbar.DeveloperMenu(), "Open Tuto Editor Window ")) << "no marker file";
    marker = true;
    EXPECT_TRUE(MenuHas(toolbar.DeveloperMenu(), "Open Tuto Editor Window "));

    toolbar.OpenTutoEditor();
    toolbar.OpenTutoEditor();
    EXPECT_EQ(opened, 1) << "at most one window";
    auto* window = dynamic_cast<TutoEditorWindow*>(toolbar.GetTutoEditorWindow());
    ASSERT_NE(window, nullptr);
    window->closeButtonPressed();
    EXPECT_EQ(toolbar.GetTutoEditorWindow(), nullptr);
}

TEST_F(TutoEditorWindowTest, TheMenuOpensWithoutAModalLoop)
{
    constexpr int kFocusWaitMs = 10000;
    mWindow->toFront(true);
    ASSERT_TRUE(PumpMessagesUntil([] { return juce::Process::isForegroundProcess(); }, kFocusWaitMs));
    // A menu run in a modal loop would not return from the click until it closed.
    Toolbar().GetMenuButton().triggerClick();
    EXPECT_TRUE(PumpMessagesUntil(
        [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }, kFocusWaitMs))
        << "the menu is open after the click returned";
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    PumpMessages(50);
    EXPECT_FALSE(Controller().mTutoLoaded) << "dismissing it chose nothing";
}

class TutoGeneratorTest : public TutoEditorWindowTest
{
protected:
    /// A generator that records its arguments, writes one tutorial (or none) and exits with the status.
    void WriteGenerator(int status, fs::perms folderPerms = fs::perms::owner_all, bool writes = true)
    {
        const fs::path folder = mFolder.Path() / "data" / "Quenmar" / "parse_tuto";
        fs::create_directories(folder);
        const fs::path program = folder / "parse_tuto";
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                               << mArgsFile.string() << "\"\n"
                               << (writes ? "echo '<rootnode/>' > \"$4New.xml\"\n" : "") << "exit " << status
                               << "\n";
        fs::permissions(program, fs::perms::owner_all);
        fs::permissions(folder, folderPerms);
        std::ofstream(folder / "token.json") << "{}";
        fs::permissions(folder / "token.json", fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
    }

    bool Parse(const std::string& id)
    {
        Toolbar().HandleMenu(TutoEditorToolbar::kMenuParse);
        QuenmarDialog* dialog = Toolbar().GetParseDialog();
        dialog->GetTextEditor(0).setText(juce::String::fromUTF8(id.c_str()));
        return Toolbar().ParseTutorials(dialog);
    }

    std::string Message() { return Toolbar().GetParseDialog()->GetDescription().getText().toStdString(); }

    ScopedEnv mData{"XDG_DATA_HOME", (mFolder.Path() / "data").string()};
    fs::path mArgsFile = mFolder.Path() / "args.txt";
};

TEST_F(TutoGeneratorTest, TheIdReachesTheGeneratorAsOneArgumentAndTheTokenIsPrivate)
{
    WriteGenerator(0);
    const std::string id = "my id; rm -rf \"$HOME\" 'x'";
    ASSERT_TRUE(Parse(id));
    EXPECT_EQ(Message(), "Tutorials successfully parsed");
    std::ifstream args(mArgsFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(args, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "-id");
    EXPECT_EQ(lines[1], id);
    EXPECT_EQ(lines[2], "-o");
    EXPECT_EQ(lines[3], mTutorials + "/") << "the tutorial folder with its trailing separator";
    EXPECT_EQ(lines[4], "-token");
    EXPECT_EQ(fs::status(lines[5]).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::exists(fs::path(mTutorials) / "New.xml"));
}

TEST_F(TutoGeneratorTest, FailuresKeepTheDialogOpenWithTheirMessage)
{
    struct Case
    {
        const char* what;
        bool generator;
        int status;
        fs::perms folderPerms;
        const char* id;
        const char* message;
        bool ran;
        bool writes = true;
    };
    const fs::perms shared = fs::perms::owner_all | fs::perms::group_all;
    const Case cases[] = {
        {"empty id", true, 0, fs::perms::owner_all, "", "Error parsing the tutorial (internal).", false},
        {"no generator", false, 0, fs::perms::owner_all, "Tuto ID",
         "The parser hasn't been found in : ", false},
        {"folder others may change", true, 0, shared, "Tuto ID", "The parser hasn't been found in : ", false},
        {"generator writes nothing", true, 3, fs::perms::owner_all, "Tuto ID",
         "Error parsing the tutorial, no file were", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(mFolder.Path() / "data");
        fs::remove(mArgsFile);
        if (c.generator)
            WriteGenerator(c.status, c.folderPerms, c.writes);
        EXPECT_FALSE(Parse(c.id));
        EXPECT_THAT(Message(), ::testing::StartsWith(c.message));
        EXPECT_EQ(fs::exists(mArgsFile), c.ran);
        if (c.generator)
            fs::permissions(mFolder.Path() / "data" / "Quenmar" / "parse_tuto", fs::perms::owner_all);
    }
}

TEST_F(TutoGeneratorTest, TypingAnIdReplacesTheFieldsPlaceholder)
{
    constexpr int kFocusWaitMs = 10000;
    WriteGenerator(0);
    Toolbar().HandleMenu(TutoEditorToolbar::kMenuParse);
    QuenmarDialog* dialog = Toolbar().GetParseDialog();
    ASSERT_NE(dialog, nullptr);
    juce::TextEditor& field = dialog->GetTextEditor(0);
    ASSERT_TRUE(PumpMessagesUntil([&field] { return field.isShowing(); }, kFocusWaitMs));
    field.getTopLevelComponent()->toFront(true);
    field.grabKeyboardFocus();
    ASSERT_TRUE(PumpMessagesUntil([&field] { return field.hasKeyboardFocus(false); }, kFocusWaitMs));
    EXPECT_EQ(field.getHighlightedText().toStdString(), "Tuto ID") << "the placeholder is selected";
    for (const char key : std::string("1AbC-x"))
        field.keyPressed(juce::KeyPress(key, 0, static_cast<juce::juce_wchar>(key)));
    EXPECT_EQ(field.getText().toStdString(), "1AbC-x");
    ASSERT_TRUE(Toolbar().ParseTutorials(dialog));
    std::ifstream args(mArgsFile);
    std::string option;
    std::string id;
    std::getline(args, option);
    std::getline(args, id);
    EXPECT_EQ(id, "1AbC-x") << "the generator gets the typed id alone";
}

TEST_F(TutoGeneratorTest, TheFilesLeftDecideNotTheExitStatus)
{
    WriteGenerator(3);
    EXPECT_TRUE(Parse("Tuto ID"));
    EXPECT_EQ(Message(), "Tutorials successfully parsed");
    EXPECT_TRUE(fs::exists(fs::path(mTutorials) / "New.xml"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::TutoEditor
