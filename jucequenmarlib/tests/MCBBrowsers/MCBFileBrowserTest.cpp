// The file browser built from its description over a temporary folder tree:
// the columns follow clicks and keys, rows are made only around the view, the
// bound parameters take the chosen file, a change of the bound path selects
// it, and saving asks its listener and never replaces a file unasked.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "jucequenmarlib/tests/SmartComponent/MessagePump.h"

#include "MCBBrowserTestSupport.h"
#include "../MultiColumnBrowser/MCBTestFolder.h"
#include "DeclarativeCore/GuiScaleSource.h"
#include "MultiColumnBrowser/MCBFileTree.h"
#include "graphics/AFont.h"
#include "graphics/TextDrawable.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/textbox/TextBox.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/viewport/ZoomableComponent.h"

namespace juce
{
// JUCE's own message loop step (declared only inside its modules).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::Testing::PumpMessagesUntil;

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// The rows a list has made so far (rows are made only around the view).
int MadeRows(const MCBBrowserListContainer& list)
{
    int made = 0;
    for (long row = 0; row < list.GetRowCount(); ++row)
        made += list.GetRow(row) != nullptr ? 1 : 0;
    return made;
}

/// The separator copies a list has placed among its rows.
int PlacedSeparators(MCBBrowserListContainer& list)
{
    int placed = 0;
    for (juce::Component* child : list.GetContent().getChildren())
        placed += dynamic_cast<MCBSeparator*>(child) != nullptr ? 1 : 0;
    return placed;
}

/// Where Save As saves for the browser, as its creator made it.
std::filesystem::path SaveFolderOf(const MCBFileBrowser& browser)
{
    return MultiColumnBrowser::MCBFileTree::CreateUserSaveFolder(browser.GetFileModel().GetConfig());
}

class MCBFileBrowserTest : public MCBBrowserFixture
{
protected:
    MCBFileBrowserTest()
    {
        Touch("Sounds/Factory/Bass/Deep.wav");
        Touch("Sounds/Factory/Bass/Sub 10.wav");
        Touch("Sounds/Factory/Bass/Sub 2.wav");
        Touch("Sounds/Factory/Bass/notes.txt");
        Touch("Sounds/Factory/Leads/Saw.wav");
        Touch("Sounds/User/Mine/Warm.wav");
        fs::create_directories(mFolder / "Sounds/Factory/Empty/Inner");
    }

    MCBFileBrowser& Make(const std::string& extra = {}, const std::string& children = {})
    {
        return BuildFileBrowser(R"(root-folder="Sounds" extensions=".wav" selected-item="FilePath" )"
                                R"(selected-item-name="FileName" pre-selected-item="PreSelectedPath" )" +
                                    extra,
                                children);
    }

    /// A 480 x 200 browser of the ".wav" files under "Sounds" made of these children, with its
    /// first folder opened.
    MCBFileBrowser& OpenFirstFolder(const std::string& children)
    {
        auto& browser = dynamic_cast<MCBFileBrowser&>(
            Build("MCBFileBrowser",
                  R"(title="files" x="0" y="0" w="480" h="200" root-folder="Sounds" extensions=".wav" )"
                  R"(close-on-click="false" )" +
                      PartAttributes(),
                  children));
        Click(*browser.GetLists()[0], 0);
        return browser;
    }

    /// The children of a 480 x 200 browser whose rows show a delete icon where removal is offered.
    static std::string ChildrenWithDeleteIcon()
    {
        std::string children = BrowserChildren(480, 200);
        const std::string row = R"(text-color-active="0xFFFFFFFF"/>)";
        children.replace(children.find(row), row.size(),
                         R"(text-color-active="0xFFFFFFFF">)"
                         R"(<smartcomponent title="row_DeleteIcon" x="140" y="2" w="16" h="16" )"
                         R"(bg-color="0xFFE04040"/></MCBBrowsertextitem>)");
        return children;
    }

    /// Answers the browser's saves as its owner does: each path asked for is written and kept.
    void WriteEverySave(MCBFileBrowser& browser, std::vector<std::string>& writes)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(browser.GetSignal(MCBFileBrowser::kSaveFile, entry));
        boost::any_cast<NameSignal*>(entry.mValue)
            ->connect(
                [&writes](const std::string& path)
                {
                    writes.push_back(path);
                    std::ofstream(fs::u8path(path)) << "written";
                });
    }
};

TEST_F(MCBFileBrowserTest, ClicksBrowseTheFolderTreeColumnByColumn)
{
    MCBFileBrowser& browser = Make(R"(close-on-click="false")");
    ASSERT_FALSE(browser.GetLists().empty());
    // Factory and user contents merge at the top; empty folders and other files are left out.
    EXPECT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Bass", "Leads", "Mine"));
    Picture("mcb-file-browser-initial.png");

    mHeard.clear();
    Click(*browser.GetLists()[0], 1);
    ASSERT_GE(browser.GetLists().size(), 2u);
    EXPECT_THAT(Rows(*browser.GetLists()[1]), ElementsAre("Saw"));
    EXPECT_EQ(Param(kPathParam), "") << "a folder is only previewed";

    Click(*browser.GetLists()[0], 0);
    ASSERT_GE(browser.GetLists().size(), 2u);
    // Natural order: "Sub 2" before "Sub 10".
    EXPECT_THAT(Rows(*browser.GetLists()[1]), ElementsAre("Deep", "Sub 2", "Sub 10"));
    Click(*browser.GetLists()[1], 2);
    EXPECT_EQ(Param(kPathParam), PathOf("Sounds/Factory/Bass/Sub 10.wav"));
    EXPECT_EQ(Param(kNameParam), "Sub 10");
    EXPECT_THAT(mHeard, Contains("ItemNameChanged=Sub 10"));
    EXPECT_THAT(mHeard, Contains("ParentItemNameChanged=Bass"));
    EXPECT_EQ(browser.GetLists()[1]->GetSelectedRow(), 2);
    EXPECT_TRUE(browser.isVisible()) << "close-on-click is off";
    Picture("mcb-file-browser-selected.png");
}

TEST_F(MCBFileBrowserTest, ARandomChoiceShowsTheChosenFileInItsOwnFolder)
{
    MCBFileBrowser& browser = Make(R"(close-on-click="false")");
    // A fixed sequence of draws; enough of them land in another folder than the one shown.
    std::srand(7);
    std::set<std::string> folders;
    for (int pick = 0; pick < 12; ++pick)
    {
        ASSERT_TRUE(browser.RunAction("SelectRandom"));
        const std::string name = Param(kNameParam);
        SCOPED_TRACE("pick " + std::to_string(pick) + ": " + name);
        ASSERT_GE(browser.GetLists().size(), 2u);
        const MCBBrowserListContainer& files = *browser.GetLists()[1];
        const std::vector<std::string> rows = Rows(files);
        ASSERT_GE(files.GetSelectedRow(), 0);
        ASSERT_LT(static_cast<std::size_t>(files.GetSelectedRow()), rows.size());
        EXPECT_EQ(rows[static_cast<std::size_t>(files.GetSelectedRow())], name);
        EXPECT_EQ(files.GetPreSelectedRow(), files.GetSelectedRow());
        const MCBBrowserListContainer& top = *browser.GetLists()[0];
        folders.insert(Rows(top)[static_cast<std::size_t>(top.GetSelectedRow())]);
    }
    EXPECT_GE(folders.size(), 2u) << "the draws never left the first folder";
    Picture("mcb-file-browser-random.png");
}

TEST_F(MCBFileBrowserTest, AClickOnALeafWithTheDefaultsSelectsItAndCloses)
{
    MCBFileBrowser& browser = Make();
    Click(*browser.GetLists()[0], 2);
    ASSERT_GE(browser.GetLists().size(), 2u);
    Click(*browser.GetLists()[1], 0);
    EXPECT_EQ(Param(kPathParam), PathOf("Sounds/User/Mine/Warm.wav"));
    EXPECT_FALSE(browser.isVisible());
}

// The standard binding, titled children naming the roles, binds as the role attributes do.
TEST_F(MCBFileBrowserTest, TheStandardParameterBindingBindsTheRolesItsTitlesName)
{
    MCBFileBrowser& browser =
        BuildFileBrowser(R"(root-folder="Sounds" extensions=".wav" selected-item-name="FileName" )",
                         R"(<multiple_params title="selected-item" param="FilePath"/>)"
                         R"(<multiple_params title="pre-selected-item" param="PreSelectedPath"/>)");
    Click(*browser.GetLists()[0], 2);
    ASSERT_GE(browser.GetLists().size(), 2u);
    Click(*browser.GetLists()[1], 0);
    EXPECT_EQ(Param(kPathParam), PathOf("Sounds/User/Mine/Warm.wav"));
    EXPECT_EQ(Param(kNameParam), "Warm");
}

TEST_F(MCBFileBrowserTest, AParameterTitleNamingNoRoleIsRefused)
{
    try
    {
        BuildFileBrowser(R"(root-folder="Sounds" extensions=".wav" )",
                         R"(<multiple_params title="chosen-item" param="FileName"/>)");
        ADD_FAILURE() << "a title naming no role was taken";
    }
    catch (const std::exception& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("unsupported parameter chosen-item"));
    }
}

TEST_F(MCBFileBrowserTest, KeysMoveThePreSelectionAcrossColumnsAndReturnSelects)
{
    MCBFileBrowser& browser = Make(R"(close-on-return="false")");
    Click(*browser.GetLists()[0], 0);
    const auto key = [&browser](int code) { return browser.keyPressed(juce::KeyPress(code)); };
    EXPECT_TRUE(key(juce::KeyPress::rightKey));
    EXPECT_EQ(browser.GetLists()[1]->GetPreSelectedRow(), 0);
    EXPECT_TRUE(key(juce::KeyPress::downKey));
    EXPECT_EQ(browser.GetLists()[1]->GetPreSelectedRow(), 1);
    EXPECT_EQ(Param(kPreSelectedPathParam), PathOf("Sounds/Factory/Bass/Sub 2.wav"));
    EXPECT_EQ(Param(kPathParam), "") << "browsing only pre-selects";
    EXPECT_TRUE(key(juce::KeyPress::returnKey));
    EXPECT_EQ(Param(kPathParam), PathOf("Sounds/Factory/Bass/Sub 2.wav"));
    EXPECT_EQ(browser.GetLists()[1]->GetSelectedRow(), 1);

    // Down from the last row of a folder goes on into the next folder with children.
    EXPECT_TRUE(key(juce::KeyPress::downKey));
    EXPECT_TRUE(key(juce::KeyPress::downKey));
    EXPECT_EQ(Param(kPreSelectedPathParam), PathOf("Sounds/Factory/Leads/Saw.wav"));
    EXPECT_EQ(browser.GetLists()[0]->GetPreSelectedRow(), 1);
    EXPECT_THAT(Rows(*browser.GetLists()[1]), ElementsAre("Saw"));

    EXPECT_TRUE(key(juce::KeyPress::leftKey));
    EXPECT_EQ(browser.GetLists()[0]->GetPreSelectedRow(), 1);
    EXPECT_FALSE(browser.keyPressed(juce::KeyPress('a')));
}

// The arrows that step into a folder and back move the keys to the list
// stepped to; typed in that list they go on working the browser, and a row
// left by a step back keeps its look only while it is still chosen.
TEST_F(MCBFileBrowserTest, StepsBackAndForwardTakeTheKeysToTheListSteppedTo)
{
    MCBFileBrowser& browser = Make(R"(close-on-return="false")");
    Click(*browser.GetLists()[0], 0);
    browser.grabKeyboardFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return browser.hasKeyboardFocus(false); }));
    juce::ComponentPeer& peer = *mRoot->getPeer();
    // Keys as the window gets them: to the component with the focus, then up its parents.
    const auto key = [&peer](int code) { return peer.handleKeyPress(juce::KeyPress(code)); };
    const auto list = [&browser](std::size_t index) -> MCBBrowserListContainer&
    { return *browser.GetLists()[index]; };

    EXPECT_TRUE(key(juce::KeyPress::rightKey));
    ASSERT_GE(browser.GetLists().size(), 2u);
    EXPECT_TRUE(list(1).hasKeyboardFocus(false));
    EXPECT_FALSE(list(0).getWantsKeyboardFocus());
    EXPECT_TRUE(key(juce::KeyPress::downKey));
    EXPECT_EQ(list(1).GetPreSelectedRow(), 1);
    EXPECT_TRUE(key(juce::KeyPress::returnKey));
    EXPECT_EQ(Param(kPathParam), PathOf("Sounds/Factory/Bass/Sub 2.wav"));
    EXPECT_TRUE(list(1).hasKeyboardFocus(false));

    // Back to the folders: the file stays chosen and looks it.
    EXPECT_TRUE(key(juce::KeyPress::leftKey));
    EXPECT_TRUE(list(0).hasKeyboardFocus(false));
    EXPECT_FALSE(list(1).getWantsKeyboardFocus());
    EXPECT_EQ(list(0).GetPreSelectedRow(), 0);
    ASSERT_NE(list(1).GetRow(1), nullptr);
    EXPECT_TRUE(list(1).GetRow(1)->IsSelected());
    EXPECT_TRUE(list(1).GetRow(1)->GetToggleState());

    // On into another folder and back: the row left there is no longer chosen.
    EXPECT_TRUE(key(juce::KeyPress::downKey));
    EXPECT_EQ(list(0).GetPreSelectedRow(), 1);
    EXPECT_TRUE(key(juce::KeyPress::rightKey));
    EXPECT_TRUE(list(1).hasKeyboardFocus(false));
    EXPECT_EQ(Param(kPreSelectedPathParam), PathOf("Sounds/Factory/Leads/Saw.wav"));
    EXPECT_TRUE(key(juce::KeyPress::leftKey));
    EXPECT_TRUE(list(0).hasKeyboardFocus(false));
    ASSERT_NE(list(1).GetRow(0), nullptr);
    EXPECT_FALSE(list(1).GetRow(0)->GetToggleState());
    Picture("mcb-file-browser-stepped-back.png");

    // Nothing to step back to from the folders, and a key the browser has no use for passes on.
    EXPECT_FALSE(key(juce::KeyPress::leftKey));
    EXPECT_TRUE(list(0).hasKeyboardFocus(false));
    EXPECT_FALSE(key('a'));
    EXPECT_EQ(Param(kPathParam), PathOf("Sounds/Factory/Bass/Sub 2.wav"));
}

TEST_F(MCBFileBrowserTest, AChangeOfTheBoundPathSelectsThatFile)
{
    MCBFileBrowser& browser = Make();
    const std::string path = PathOf("Sounds/Factory/Leads/Saw.wav");
    mHeard.clear();
    mModel.ChangeData(kPathParam, std::vector<std::uint8_t>(path.begin(), path.end()));
    ASSERT_GE(browser.GetLists().size(), 2u);
    EXPECT_EQ(browser.GetLists()[0]->GetSelectedRow(), 1);
    EXPECT_EQ(browser.GetLists()[1]->GetSelectedRow(), 0);
    EXPECT_THAT(mHeard, Contains("ItemNameChanged=Saw"));
}

// The legacy parameter is read by its step: a three-step one at its middle
// step (value 0.5, not above it) already keeps the legacy entries.
TEST_F(MCBFileBrowserTest, TheLegacyParameterKeepsLegacyEntriesFromItsSecondStep)
{
    constexpr int kLegacyParam = 33;
    Touch("Sounds/Factory/Leads/Old.wav");
    std::ofstream(mFolder / "reorder.txt") << "Old.wav;Leads;##LEGACY\n";
    mModel.Float(kLegacyParam, "Legacy", 0.0f).items = {"Off", "Kept", "All"};
    MCBFileBrowser& browser =
        Make(R"(close-on-click="false" reorder-file="reorder.txt" legacy-activated="Legacy")");
    const auto leads = [&browser]
    {
        Click(*browser.GetLists()[0], 1);
        return browser.GetLists().size() < 2 ? std::vector<std::string>() : Rows(*browser.GetLists()[1]);
    };
    ASSERT_THAT(leads(), ElementsAre("Saw"));
    const std::vector<std::string> kept{"Old", "Saw"};
    const std::vector<std::string> removed{"Saw"};
    const struct
    {
        float mValue;
        const std::vector<std::string>& mLeads;
    } cases[] = {{0.5f, kept}, {0.3f, removed}, {1.0f, kept}, {0.0f, removed}};
    for (const auto& c : cases)
    {
        mModel.Change(kLegacyParam, c.mValue);
        EXPECT_EQ(leads(), c.mLeads) << "legacy parameter at " << c.mValue;
    }
    Picture("mcb-file-browser-legacy.png");
}

TEST_F(MCBFileBrowserTest, RowsAreMadeOnlyAroundTheView)
{
    for (int i = 0; i < 300; ++i)
        Touch("Sounds/Factory/Many/Take " + std::to_string(i) + ".wav");
    MCBFileBrowser& browser = Make(R"(close-on-click="false")");
    EXPECT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Bass", "Leads", "Many", "Mine"));
    Click(*browser.GetLists()[0], 2);
    MCBBrowserListContainer& list = *browser.GetLists()[1];
    EXPECT_EQ(list.GetRowCount(), 300);
    // 200 high, rows of 20: three screens of ten rows.
    EXPECT_EQ(MadeRows(list), 30);
    EXPECT_EQ(list.GetContent().getHeight(), 300 * 20);
    list.GetViewport().setViewPosition(0, 4000);
    EXPECT_NE(list.GetRow(219), nullptr);
    EXPECT_EQ(list.GetRow(220), nullptr);
    EXPECT_EQ(list.GetRow(100), nullptr);
    // The list places each row by its index, not after the rows made so far.
    ASSERT_NE(list.GetRow(200), nullptr);
    EXPECT_EQ(list.GetRow(200)->getY(), 200 * 20);
    EXPECT_EQ(list.GetContent().getHeight(), 300 * 20) << "the scroll range still covers every row";
    Picture("mcb-file-browser-many.png");
}

// A list tells the texts of the rows it selects and pre-selects, making a
// row that is not made yet first; a row out of the list is only remembered.
TEST_F(MCBFileBrowserTest, AListTellsTheTextsOfTheRowsItSelectsAndPreSelects)
{
    for (int i = 0; i < 300; ++i)
        Touch("Sounds/Factory/Many/Take " + std::to_string(i) + ".wav");
    MCBFileBrowser& browser = Make(R"(close-on-click="false")");
    Click(*browser.GetLists()[0], 2);
    MCBBrowserListContainer& list = *browser.GetLists()[1];
    std::vector<std::string> selected;
    std::vector<std::string> preSelected;
    const std::pair<const char*, std::vector<std::string>*> signals[] = {
        {"SelectedItemText", &selected}, {"PreSelectedItemText", &preSelected}};
    for (const auto& signal : signals)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(list.GetSignal(signal.first, entry)) << signal.first;
        std::vector<std::string>* heard = signal.second;
        boost::any_cast<NameSignal*>(entry.mValue)
            ->connect([heard](const std::string& text) { heard->push_back(text); });
    }
    ASSERT_EQ(list.GetRow(250), nullptr);
    list.SelectRow(250, true);
    const auto* far = dynamic_cast<const MCBBrowserItem*>(list.GetRow(250));
    ASSERT_NE(far, nullptr) << "the rows around it are made first";
    EXPECT_TRUE(far->IsSelected());
    EXPECT_EQ(list.GetPreSelectedRow(), 250);
    EXPECT_EQ(selected, std::vector<std::string>{far->GetItemText()});
    EXPECT_TRUE(preSelected.empty()) << "selecting with the pre-selection tells the selection only";

    const auto* next = dynamic_cast<const MCBBrowserItem*>(list.GetRow(251));
    ASSERT_NE(next, nullptr);
    list.PreSelectRow(251);
    EXPECT_EQ(preSelected, std::vector<std::string>{next->GetItemText()});
    EXPECT_TRUE(far->IsSelected()) << "the selected row stays selected";
    EXPECT_EQ(selected.size(), 1u);

    list.SelectRow(400, false);
    list.PreSelectRow(-1);
    EXPECT_EQ(list.GetSelectedRow(), 400) << "kept, though no row carries it";
    EXPECT_FALSE(far->IsSelected());
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_EQ(preSelected.size(), 1u) << "nothing is told of rows out of the list";
}

// The arrows keep a few rows beyond the pre-selection in view in the
// direction of travel, and only scroll once the pre-selection nears the edge.
TEST_F(MCBFileBrowserTest, TheArrowsKeepRowsAheadOfThePreSelectionInView)
{
    for (int i = 0; i < 40; ++i)
        Touch("Sounds/Factory/Many/Take " + std::to_string(100 + i) + ".wav");
    MCBFileBrowser& browser = Make(R"(close-on-click="false")");
    Click(*browser.GetLists()[0], 2);
    const auto key = [&browser](int code) { return browser.keyPressed(juce::KeyPress(code)); };
    ASSERT_TRUE(key(juce::KeyPress::rightKey));
    MCBBrowserListContainer& list = *browser.GetLists()[1];
    ASSERT_EQ(list.GetRowCount(), 40);
    // 200 high, rows of 20: ten rows in view; a step down keeps three more below.
    const struct
    {
        int mKey;
        int mTimes;
        long mRow;
        int mViewY;
    } steps[] = {
        {juce::KeyPress::downKey, 7, 7, 0},
        {juce::KeyPress::downKey, 1, 8, 20},
        {juce::KeyPress::downKey, 5, 13, 120},
        // Back up: two rows above stay in view.
        {juce::KeyPress::upKey, 4, 9, 120},
        {juce::KeyPress::upKey, 3, 6, 80},
    };
    for (const auto& step : steps)
    {
        for (int i = 0; i < step.mTimes; ++i)
            ASSERT_TRUE(key(step.mKey));
        EXPECT_EQ(list.GetPreSelectedRow(), step.mRow);
        EXPECT_EQ(list.GetViewport().getViewPositionY(), step.mViewY) << "at row " << step.mRow;
    }
}

// A step that lands far from where it left, wrapping round its own folder
// or crossing into the neighbouring folder, scrolls the way the rows moved,
// so the row stepped to is in view.
struct FarStep
{
    int mKey;
    int mTimes;
    long mRow;
    int mViewY;
};
struct FarSteps
{
    const char* mName;
    const char* mAttributes;
    std::vector<FarStep> mSteps;
};

void PrintTo(const FarSteps& steps, std::ostream* out)
{
    *out << steps.mName;
}

class MCBFileBrowserFarStepTest : public MCBFileBrowserTest, public ::testing::WithParamInterface<FarSteps>
{
};

TEST_P(MCBFileBrowserFarStepTest, ShowsTheRowSteppedTo)
{
    for (const char* folder : {"Many", "Many 2"})
        for (int i = 0; i < 40; ++i)
            Touch(std::string("Sounds/Factory/") + folder + "/Take " + std::to_string(100 + i) + ".wav");
    MCBFileBrowser& browser = Make(GetParam().mAttributes);
    ASSERT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Bass", "Leads", "Many", "Many 2", "Mine"));
    Click(*browser.GetLists()[0], 2);
    ASSERT_TRUE(browser.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    MCBBrowserListContainer& list = *browser.GetLists()[1];
    for (const FarStep& step : GetParam().mSteps)
    {
        for (int i = 0; i < step.mTimes; ++i)
            ASSERT_TRUE(browser.keyPressed(juce::KeyPress(step.mKey)));
        EXPECT_EQ(list.GetPreSelectedRow(), step.mRow);
        EXPECT_EQ(list.GetViewport().getViewPositionY(), step.mViewY) << "at row " << step.mRow;
    }
    EXPECT_EQ(browser.GetModel().GetPreSelectedNode()->GetParent()->GetName(), "Many");
    Picture(std::string("mcb-file-browser-far-step-") + GetParam().mName + ".png");
}

// 200 high, rows of 20: ten rows in view, 40 rows scroll from 0 to 600.
INSTANTIATE_TEST_SUITE_P(
    Steps, MCBFileBrowserFarStepTest,
    ::testing::Values(FarSteps{"WrapInItsFolder",
                               R"(close-on-click="false" use-browsing-rotation="true")",
                               {{juce::KeyPress::upKey, 1, 39, 600}, {juce::KeyPress::downKey, 1, 0, 0}}},
                      FarSteps{"IntoTheNeighbouringFolders",
                               R"(close-on-click="false")",
                               {{juce::KeyPress::downKey, 39, 39, 600},
                                {juce::KeyPress::downKey, 1, 0, 0},
                                {juce::KeyPress::upKey, 1, 39, 600}}}),
    [](const ::testing::TestParamInfo<FarSteps>& info) { return std::string(info.param.mName); });

TEST_F(MCBFileBrowserTest, RowsShowTheBrowsersIconTextsForFoldersAndFiles)
{
    MCBFileBrowser& browser =
        Make(R"(close-on-click="false" node-icon-text="F" node-icon-text-active="O" leaf-icon-text="W")");
    // "Leads": a folder that is neither selected nor pre-selected, so it shows its inactive text.
    const IMCBBrowserItem* folder = browser.GetLists()[0]->GetRow(1);
    ASSERT_NE(folder, nullptr);
    ASSERT_FALSE(folder->GetToggleState());
    EXPECT_EQ(folder->GetIcon().text, "F");
    EXPECT_EQ(folder->GetAttribute("icon-text-active").AsString(), "O");
    Click(*browser.GetLists()[0], 0);
    ASSERT_GE(browser.GetLists().size(), 2u);
    const IMCBBrowserItem* file = browser.GetLists()[1]->GetRow(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetIcon().text, "W");
    EXPECT_EQ(file->GetAttribute("icon-text-active").AsString(), "") << "no active text declared for files";
}

TEST_F(MCBFileBrowserTest, ARowsClickIsABrowserActionItsListenersDoNotHearAsAClick)
{
    struct Recorder : DeclarativeUI::ISmartComponentListener
    {
        Recorder() : ISmartComponentListener("Recorder_Listener") {}
        void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
        {
            ++mClicks;
        }
        void onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
        {
            ++mUps;
        }
        int mClicks = 0;
        int mUps = 0;
    } recorder;
    MCBFileBrowser& browser = Make(R"(close-on-click="false")");
    IMCBBrowserItem* row = browser.GetLists()[0]->GetRow(1);
    ASSERT_NE(row, nullptr);
    row->AddListener(&recorder);
    Click(*row);
    EXPECT_EQ(recorder.mClicks, 0);
    EXPECT_EQ(recorder.mUps, 1) << "the release itself is still heard";
    ASSERT_GE(browser.GetLists().size(), 2u);
    EXPECT_THAT(Rows(*browser.GetLists()[1]), ElementsAre("Saw")) << "the browser took the click";
}

TEST_F(MCBFileBrowserTest, APreSelectedRowThatIsNotSelectedKeepsItsOffImage)
{
    const juce::Colour off(0xFF204060u);
    const juce::Colour on(0xFFC08020u);
    WriteBytes(mFolder / "row_off.png", PngBytes(160, 20, off));
    WriteBytes(mFolder / "row_on.png", PngBytes(160, 20, on));
    std::string children = BrowserChildren(480, 200);
    // The row's pictures instead of its colours.
    const std::string colours = R"(bg-color="0xFF2A2E35" bg-active-color="0xFF3A6EA5")";
    children.replace(children.find(colours), colours.size(),
                     R"(img-off="row_off.png" img-on="row_on.png" text-color-pre-selected="0xFFFFFF00")");
    // Button images are looked up in the library's resources folder.
    struct ResourcesHere
    {
        explicit ResourcesHere(const fs::path& folder)
            : mSaved(Resources::GetInstance().GetResourcesFolderIfSet())
        {
            Resources::GetInstance().EnsureInitialized();
            Resources::GetInstance().SetResourcesFolder(folder.string());
        }
        ~ResourcesHere() { Resources::GetInstance().SetResourcesFolder(mSaved); }
        std::string mSaved;
    } resources(mFolder);
    MCBFileBrowser& browser = OpenFirstFolder(children);
    ASSERT_TRUE(browser.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    ASSERT_TRUE(browser.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    ASSERT_EQ(browser.GetLists()[1]->GetPreSelectedRow(), 1);
    ASSERT_NE(browser.GetLists()[1]->GetSelectedRow(), 1);
    IMCBBrowserItem* preSelected = browser.GetLists()[1]->GetRow(1);
    IMCBBrowserItem* selected = browser.GetLists()[0]->GetRow(0);
    ASSERT_NE(preSelected, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(preSelected->GetToggleState()) << "pre-selected rows are on";
    EXPECT_FALSE(preSelected->IsSelected());
    const auto pixel = [](IMCBBrowserItem& row)
    { return row.createComponentSnapshot(row.getLocalBounds()).getPixelAt(150, 10); };
    EXPECT_EQ(pixel(*preSelected), off);
    EXPECT_EQ(pixel(*selected), on);
    Picture("mcb-file-browser-pre-selected-images.png");
}

/// The same browser in a window read at a GUI scale (zoom).
class MCBFileBrowserScaleTest : public MCBFileBrowserTest, public ::testing::WithParamInterface<float>
{
protected:
    MCBFileBrowserScaleTest()
    {
        mGuiScale.SetGuiScale(GetParam());
        mRoot->ShareGuiScale(&mGuiScale);
    }

    DeclarativeUI::GuiScaleSource mGuiScale;
};

TEST_P(MCBFileBrowserScaleTest, RowsTakeTheDeclaredRowsTextLookAndCornersInTheirOwnBox)
{
    // The row template declares its own text look and corners; the browser's
    // copies (the list's template, then every row) must draw with them.
    constexpr float kDeclaredSize = 9.0f;
    constexpr float kDeclaredCorners = 5.0f;
    constexpr int kLeftAndVerticallyCentred = 1 | 32;
    const float scale = GetParam();
    std::string children = BrowserChildren(480, 200);
    const std::string colour = R"(text-color="0xFFD0D4DA")";
    children.replace(children.find(colour), colour.size(),
                     colour + R"( text-fontsize="9" text-justify="l" rounded-corners-size="5")");
    MCBFileBrowser& browser = OpenFirstFolder(children);
    ASSERT_GE(browser.GetLists().size(), 2u);
    for (const MCBBrowserListContainer* list : browser.GetLists())
        for (long index = 0; index < list->GetRowCount(); ++index)
        {
            const IMCBBrowserItem* row = list->GetRow(index);
            ASSERT_NE(row, nullptr);
            SCOPED_TRACE(row->getName().toStdString());
            const TextDrawable& text = row->GetTextPart();
            EXPECT_FLOAT_EQ(text.GetScaledFontSize(), kDeclaredSize * scale);
            EXPECT_EQ(text.GetJustification(), kLeftAndVerticallyCentred);
            EXPECT_FLOAT_EQ(row->GetMainDrawable().GetRoundedCornersSize(), kDeclaredCorners * scale);
            // The text is laid out in the row's own box, not the template's.
            EXPECT_TRUE(row->getLocalBounds().toFloat().contains(text.GetBounds()))
                << text.GetBounds().toString() << " in " << row->getLocalBounds().toString();
        }
    Picture(scale == 1.0f ? "mcb-file-browser-declared-row.png" : "mcb-file-browser-declared-row-zoomed.png");
}

TEST_P(MCBFileBrowserScaleTest, RowsIconsStandWhereTheDeclaredRowPutsThemAtTheScale)
{
    // The row template is declared at scale 1; its icon must grow with the row it sits in.
    const float scale = GetParam();
    DeclarativeUI::ComponentScales zoom;
    zoom.mComponentScale = scale;
    mRoot->SetComponentScales(&zoom);
    struct Unzoom
    {
        ~Unzoom() { root.SetComponentScales(nullptr); }
        DeclarativeUI::SmartComponent& root;
    } unzoom{*mRoot};
    const juce::Rectangle<int> declared(4, 2, 16, 16);
    std::string children = BrowserChildren(480, 200);
    const std::string rowEnd = R"(text-color-active="0xFFFFFFFF"/>)";
    children.replace(children.find(rowEnd), rowEnd.size(),
                     R"(text-color-active="0xFFFFFFFF"><smartcomponent title="row_ItemIcon" x="4" y="2" )"
                     R"(w="16" h="16" bg-color="0xFFE0A030"/></MCBBrowsertextitem>)");
    MCBFileBrowser& browser = OpenFirstFolder(children);
    ASSERT_GE(browser.GetLists().size(), 2u);
    const juce::Rectangle<int> expected(
        static_cast<int>(declared.getX() * scale), static_cast<int>(declared.getY() * scale),
        static_cast<int>(declared.getWidth() * scale), static_cast<int>(declared.getHeight() * scale));
    for (const MCBBrowserListContainer* list : browser.GetLists())
        for (long index = 0; index < list->GetRowCount(); ++index)
        {
            const auto* row = dynamic_cast<const MCBBrowserItem*>(list->GetRow(index));
            ASSERT_NE(row, nullptr);
            SCOPED_TRACE(row->getName().toStdString());
            ASSERT_NE(row->GetItemIcon(), nullptr);
            EXPECT_EQ(row->GetItemIcon()->getBounds(), expected);
            EXPECT_TRUE(row->getLocalBounds().contains(row->GetItemIcon()->getBounds()));
        }
    Picture(scale == 1.0f ? "mcb-file-browser-row-icons.png" : "mcb-file-browser-row-icons-zoomed.png");
}

INSTANTIATE_TEST_SUITE_P(Scales, MCBFileBrowserScaleTest, ::testing::Values(1.0f, 1.5f));

TEST_F(MCBFileBrowserTest, RowSeparatorsLieBetweenTheMadeRows)
{
    MCBFileBrowser& browser = Make(R"(close-on-click="false" separator-template="line")",
                                   R"(<MCBItemseparator title="line" x="0" y="0" w="160" h="2" )"
                                   R"(list-names="" bg-color="0xFF505058"/>)");
    Click(*browser.GetLists()[0], 0);
    ASSERT_GE(browser.GetLists().size(), 2u);
    MCBBrowserListContainer& first = *browser.GetLists()[0];
    EXPECT_EQ(first.GetSeparatorHeight(), 2);
    EXPECT_EQ(PlacedSeparators(first), 2) << "one in each gap before a made row";
    EXPECT_EQ(first.GetContent().getHeight(), 3 * 20 + 2 * 2);
    ASSERT_NE(first.GetRow(2), nullptr);
    EXPECT_EQ(first.GetRow(2)->getY(), 2 * 22);
    EXPECT_EQ(PlacedSeparators(*browser.GetLists()[1]), 2) << "Bass holds three files";
    Picture("mcb-file-browser-separators.png");
}

TEST_F(MCBFileBrowserTest, SeparatorCopiesTakeTheTemplatesGradientAndHoverColour)
{
    MCBFileBrowser& browser =
        Make(R"(close-on-click="false" separator-template="line")",
             R"(<MCBItemseparator title="line" x="0" y="0" w="160" h="2" list-names="" )"
             R"(bg-color="0xFF505058" bg-gradient="1" bg-gradient-color="0,0xFF102030;1,0xFF405060" )"
             R"(hover-bg-color="0xFFC06020"/>)");
    MCBBrowserListContainer& first = *browser.GetLists()[0];
    std::vector<MCBSeparator*> copies;
    for (juce::Component* child : first.GetContent().getChildren())
        if (auto* separator = dynamic_cast<MCBSeparator*>(child))
            copies.push_back(separator);
    ASSERT_EQ(copies.size(), 2u);
    for (MCBSeparator* copy : copies)
    {
        SCOPED_TRACE(copy->getName().toStdString());
        EXPECT_TRUE(copy->GetMainDrawable().GetBackground().GetUseGradient());
        ASSERT_EQ(copy->GetMainDrawable().GetBackground().GetGradient().mStops.size(), 2u);
        EXPECT_EQ(copy->GetMainDrawable().GetBackground().GetGradient().mStops[1].mColour,
                  juce::Colour(0xFF405060u));
        EXPECT_EQ(copy->GetHoverDrawable().GetBackground().GetColour(), juce::Colour(0xFFC06020u));
        EXPECT_TRUE(copy->GetRepaintsOnMouseActivity()) << "a hover colour shows under the mouse";
    }
}

TEST_F(MCBFileBrowserTest, SeparatorCopiesTakeTheTemplatesTextLookAndItsOtherAttributes)
{
    MCBFileBrowser& browser = Make(
        R"(close-on-click="false" separator-template="line")",
        R"(<MCBItemseparator title="line" x="0" y="0" w="160" h="2" list-names="" bg-color="0xFF505058" )"
        R"(text="-" text-font="DejaVu Sans" text-color="0xFFE0C040" rounded-corners-size="1" )"
        R"(tooltip="between rows"/>)");
    const juce::String declaredFace = AFont::GetInstance().GetFont("DejaVu Sans").getTypefaceName();
    ASSERT_NE(declaredFace, juce::Font().getTypefaceName())
        << "the declared face must differ from the default";
    std::vector<MCBSeparator*> copies;
    for (juce::Component* child : browser.GetLists()[0]->GetContent().getChildren())
        if (auto* separator = dynamic_cast<MCBSeparator*>(child))
            copies.push_back(separator);
    ASSERT_EQ(copies.size(), 2u);
    for (MCBSeparator* copy : copies)
    {
        SCOPED_TRACE(copy->getName().toStdString());
        const TextDrawable& text = copy->GetMainDrawable().GetTextPart();
        EXPECT_EQ(text.GetFont().getTypefaceName(), declaredFace);
        EXPECT_EQ(text.GetColour(), juce::Colour(0xFFE0C040u));
        EXPECT_EQ(text.GetText(), "-");
        EXPECT_FLOAT_EQ(copy->GetMainDrawable().GetRoundedCornersSize(), 1.0f);
        EXPECT_EQ(copy->GetAttribute("tooltip").AsString(), "between rows");
    }
}

TEST_F(MCBFileBrowserTest, EachListsRowsLieInAColumnFlexNamedAfterTheList)
{
    MCBFileBrowser& browser = Make(R"(close-on-click="false")");
    Click(*browser.GetLists()[0], 0);
    ASSERT_GE(browser.GetLists().size(), 2u);
    for (MCBBrowserListContainer* list : browser.GetLists())
    {
        SCOPED_TRACE(list->getName().toStdString());
        DeclarativeUI::Flex& content = list->GetContent();
        EXPECT_EQ(content.getName(), list->getName() + "_viewport");
        EXPECT_EQ(list->GetViewport().getViewedComponent(), &content);
        EXPECT_EQ(content.GetFlexBox().flexDirection, juce::FlexBox::Direction::column);
        EXPECT_EQ(content.GetFlexBox().flexWrap, juce::FlexBox::Wrap::noWrap);
        // The axis row of a column without wrap: measured from the last item, vertically.
        EXPECT_TRUE(content.GetAxisInfo().mMeasureFromLast);
        EXPECT_TRUE(content.GetAxisInfo().mMeasureVertically);
        EXPECT_TRUE(content.mAdaptToChildrenLength);
        EXPECT_TRUE(content.mCheckBounds);
        EXPECT_FALSE(list->mCheckBounds);
        EXPECT_EQ(content.GetMainDrawable().GetBackground().GetColour(), juce::Colour(0xFF008000u));
        ASSERT_GT(MadeRows(*list), 0);
        for (long index = 0; index < list->GetRowCount(); ++index)
        {
            IMCBBrowserItem* row = list->GetRow(index);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->getParentComponent(), &content);
            EXPECT_NE(content.GetSmartChildRecord(row), nullptr) << "a flex item of the content";
            EXPECT_EQ(row->getY(), 20 * index) << "rows stay where the list put them";
        }
    }
}

TEST_F(MCBFileBrowserTest, ADeclaredListOfSeveralRowsPerLineWrapsAndItsCopiesKeepOnePerLine)
{
    std::string children = BrowserChildren(480, 200);
    const std::string listsEnd = R"(bg-color="0xFF1C1E22"/>)";
    children.replace(children.find(listsEnd), listsEnd.size(),
                     R"(bg-color="0xFF1C1E22"><MCBBrowserlistcontainer title="declared" x="0" y="0" w="160" )"
                     R"(h="60" bg-color="0xFF24272D" number-of-column="3"/></smartcomponent>)");
    // Rows of 50: three to a line of the declared list.
    const std::string rowSize = R"(title="row" x="0" y="0" w="160")";
    children.replace(children.find(rowSize), rowSize.size(), R"(title="row" x="0" y="0" w="50")");
    const std::string templateEnd = R"(h="200" bg-color="0xFF24272D"/>)";
    children.replace(children.find(templateEnd), templateEnd.size(),
                     R"(h="200" bg-color="0xFF24272D" number-of-column="3"/>)");
    MCBFileBrowser& browser = OpenFirstFolder(children);
    MCBBrowserListContainer& declared = *browser.GetLists()[0];
    ASSERT_EQ(declared.getName(), "declared");
    // The builder finishes every component it made, the declared list among them.
    declared.InitAfterAllGUILoaded();
    EXPECT_EQ(declared.GetItemsPerLine(), 3);
    DeclarativeUI::Flex& content = declared.GetContent();
    EXPECT_EQ(content.GetFlexBox().flexWrap, juce::FlexBox::Wrap::wrap);
    // The axis row of a wrapped column: measured from the last item, horizontally.
    EXPECT_TRUE(content.GetAxisInfo().mMeasureFromLast);
    EXPECT_FALSE(content.GetAxisInfo().mMeasureVertically);
    EXPECT_FALSE(browser.keyPressed(juce::KeyPress(juce::KeyPress::downKey)))
        << "a list of several rows per line takes the keys from the browser";
    ASSERT_NE(declared.GetRow(2), nullptr);
    EXPECT_EQ(declared.GetRow(2)->getX(), 2 * 50);
    EXPECT_EQ(declared.GetRow(2)->getY(), 0);

    ASSERT_GE(browser.GetLists().size(), 2u);
    ASSERT_NE(browser.GetLists()[1], &declared) << "each list is one column";
    MCBBrowserListContainer& copy = *browser.GetLists()[1];
    EXPECT_EQ(copy.GetItemsPerLine(), 1);
    EXPECT_EQ(copy.GetContent().GetFlexBox().flexWrap, juce::FlexBox::Wrap::noWrap);
    ASSERT_NE(copy.GetRow(2), nullptr);
    EXPECT_EQ(copy.GetRow(2)->getX(), 0);
    EXPECT_EQ(copy.GetRow(2)->getY(), 2 * 20);
    Picture("mcb-file-browser-three-per-line.png");
}

TEST_F(MCBFileBrowserTest, AColumnSeparatorStandsBesideTheRowsOfItsLineBelowTheRowSeparators)
{
    for (const char* folder : {"Drums", "Keys", "Pads"})
        Touch("Sounds/Factory/" + std::string(folder) + "/One.wav");
    std::string children = BrowserChildren(480, 200);
    const std::string listsEnd = R"(bg-color="0xFF1C1E22"/>)";
    children.replace(children.find(listsEnd), listsEnd.size(),
                     R"(bg-color="0xFF1C1E22"><MCBBrowserlistcontainer title="declared" x="0" y="0" w="200" )"
                     R"(h="120" bg-color="0xFF24272D" number-of-column="3"/></smartcomponent>)");
    const std::string rowSize = R"(title="row" x="0" y="0" w="160")";
    children.replace(children.find(rowSize), rowSize.size(), R"(title="row" x="0" y="0" w="50")");
    // Rows of three a line, a row separator 4 high between them and a bar between the rows of a line.
    children += R"(<MCBItemseparator title="gap" x="0" y="0" w="10" h="4" list-names="declared" )"
                R"(bg-color="0xFF505058"/>)"
                R"(<MCBItemseparator title="bar" x="0" y="0" w="2" h="20" list-names="declared" )"
                R"(is-vertical="true" bg-color="0xFFC08040"/>)";
    MCBFileBrowser& browser = OpenFirstFolder(children);
    MCBBrowserListContainer& declared = *browser.GetLists()[0];
    ASSERT_EQ(declared.getName(), "declared");
    ASSERT_EQ(declared.GetSeparatorHeight(), 4);
    std::map<std::string, MCBSeparator*> separators;
    for (juce::Component* child : declared.GetContent().getChildren())
        if (auto* separator = dynamic_cast<MCBSeparator*>(child))
            separators[separator->getName().toStdString()] = separator;
    // The bars after rows 0 and 3 (the first gap of lines 0 and 1), after row 4 the second one.
    for (const long row : {0L, 3L, 4L})
    {
        SCOPED_TRACE(row);
        ASSERT_NE(declared.GetRow(row + 1), nullptr);
        const auto found = separators.find("bar_" + std::to_string(row));
        ASSERT_NE(found, separators.end());
        const juce::Rectangle<int> bar = found->second->getBounds();
        const juce::Rectangle<int> left = declared.GetRow(row)->getBounds();
        const juce::Rectangle<int> right = declared.GetRow(row + 1)->getBounds();
        EXPECT_EQ(bar.getY(), left.getY()) << "level with the rows it separates";
        EXPECT_LE(std::abs(right.getY() - bar.getY()), 1);
    }
    ASSERT_NE(separators.find("gap_2"), separators.end()) << "a row separator closes each line";
    Picture("mcb-file-browser-column-separators.png");
}

TEST_F(MCBFileBrowserTest, ListCopiesTakeTheTemplatesAttributes)
{
    std::string children = BrowserChildren(480, 200);
    const std::string templateEnd = R"(h="200" bg-color="0xFF24272D"/>)";
    children.replace(children.find(templateEnd), templateEnd.size(),
                     R"(h="200" bg-color="0xFF24272D" rounded-corners-size="4" tooltip="a column" )"
                     R"(scrollbar-color="0xFFC08040" scrollbar-width="7"/>)");
    MCBFileBrowser& browser = OpenFirstFolder(children);
    ASSERT_GE(browser.GetLists().size(), 2u);
    for (MCBBrowserListContainer* list : browser.GetLists())
    {
        SCOPED_TRACE(list->getName().toStdString());
        EXPECT_EQ(list->GetMainDrawable().GetBackground().GetColour(), juce::Colour(0xFF24272Du));
        EXPECT_FLOAT_EQ(list->GetMainDrawable().GetRoundedCornersSize(), 4.0f);
        EXPECT_EQ(list->GetAttribute("tooltip").AsString(), "a column");
        EXPECT_EQ(list->GetScrollbarThumbColour(), juce::Colour(0xFFC08040u));
        EXPECT_EQ(list->GetScrollbarWidthSetting(), 7);
        EXPECT_FALSE(list->GetScrollXOnDrag()) << "a list scrolls only vertically";
        EXPECT_EQ(list->getHeight(), 200);
    }
    Picture("mcb-file-browser-list-copies.png");
}

TEST_F(MCBFileBrowserTest, TheActiveRowColourSlotReadsItsTextAsAHexadecimalColour)
{
    MCBFileBrowser& browser = Make(R"(close-on-click="false")");
    Click(*browser.GetLists()[0], 0);
    ASSERT_GE(browser.GetLists().size(), 2u);
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(browser.GetSlot("SetItemsBGActiveColor", slot));
    const auto setColour = boost::any_cast<std::function<void(const std::string&)>>(slot.mValue);
    const struct
    {
        const char* mText;
        juce::uint32 mColour;
    } cases[] = {
        {"0xFF102030", 0xFF102030u},
        // Reading stops at the first character that is no hexadecimal digit.
        {"FF405060 as set", 0xFF405060u},
        // No number at all: the widgets' unset colour.
        {"none", 0x00FFFFFFu},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mText);
        setColour(each.mText);
        IMCBBrowserItem* selected = browser.GetLists()[0]->GetRow(0);
        ASSERT_NE(selected, nullptr);
        ASSERT_TRUE(selected->GetToggleState());
        EXPECT_EQ(selected->GetMainDrawable().GetBackground().GetColour(), juce::Colour(each.mColour))
            << "a row that is on takes the colour at once";
        EXPECT_EQ(browser.GetLists()[1]->GetRowTemplate()->GetAttribute("bg-active-color").AsColour(),
                  juce::Colour(each.mColour));
    }
}

TEST_F(MCBFileBrowserTest, TheActiveRowColourStaysForRowsSelectedOrMadeLater)
{
    MCBFileBrowser& browser = Make(R"(close-on-click="false")");
    Click(*browser.GetLists()[0], 0);
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(browser.GetSlot("SetItemsBGActiveColor", slot));
    boost::any_cast<std::function<void(const std::string&)>>(slot.mValue)("0xFF102030");
    const juce::Colour chosen(0xFF102030u);

    // Another row of a made list, then a row of a column filled afresh.
    Click(*browser.GetLists()[0], 1);
    ASSERT_GE(browser.GetLists().size(), 2u);
    Click(*browser.GetLists()[1], 0);
    for (IMCBBrowserItem* row : {browser.GetLists()[0]->GetRow(1), browser.GetLists()[1]->GetRow(0)})
    {
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->getName().toStdString());
        ASSERT_TRUE(row->IsSelected());
        EXPECT_EQ(row->GetMainDrawable().GetBackground().GetColour(), chosen)
            << "the declared active colour came back";
    }
    Picture("mcb-file-browser-active-colour-set.png");
}

TEST_F(MCBFileBrowserTest, SavingAsksTheListenerAndLeavesTheBoundPathAlone)
{
    MCBFileBrowser& browser = Make(R"(close-on-click="false")");
    Click(*browser.GetLists()[0], 1);
    Click(*browser.GetLists()[1], 0);
    ASSERT_EQ(Param(kPathParam), PathOf("Sounds/Factory/Leads/Saw.wav"));

    // Without a listener nothing is written, and nothing says it was.
    EXPECT_FALSE(browser.WriteFile(PathOf("Sounds/Factory/Leads/New.wav")));

    std::vector<std::string> writes;
    WriteEverySave(browser, writes);
    mHeard.clear();
    EXPECT_TRUE(browser.WriteFile(PathOf("Sounds/Factory/Leads/New.wav")));
    EXPECT_THAT(writes, ElementsAre(PathOf("Sounds/Factory/Leads/New.wav")));
    EXPECT_THAT(Rows(*browser.GetLists()[1]), ElementsAre("New", "Saw"));
    // The bound path is the selection: whoever wrote the file decides whether it changes.
    EXPECT_EQ(Param(kPathParam), PathOf("Sounds/Factory/Leads/Saw.wav"));
    ASSERT_NE(browser.GetModel().GetSelectedNode(), nullptr);
    EXPECT_EQ(browser.GetModel().GetSelectedNode()->GetDisplayName(), "Saw");
    EXPECT_TRUE(mHeard.empty()) << "nothing new was chosen";

    // "Save" writes over the selected file.
    writes.clear();
    EXPECT_TRUE(browser.SaveSelected());
    EXPECT_THAT(writes, ElementsAre(PathOf("Sounds/Factory/Leads/Saw.wav")));
}

// "Save" writes over a chosen file only: a chosen folder or the dummy item names
// no file of its own, and no file is made in its name.
TEST_F(MCBFileBrowserTest, SaveWritesOnlyOverAChosenFile)
{
    MCBFileBrowser& browser = Make(R"(close-on-click="false" pre-selection="false" dummy-item="None")");
    std::vector<std::string> writes;
    WriteEverySave(browser, writes);
    MCBBrowserListContainer& top = *browser.GetLists()[0];
    ASSERT_THAT(Rows(top), ElementsAre("Bass", "Leads", "Mine", "None"));
    // The bound path is empty: the dummy item is the choice.
    ASSERT_NE(browser.GetModel().GetSelectedNode(), nullptr);
    ASSERT_TRUE(browser.GetModel().GetSelectedNode()->mIsDummy);
    EXPECT_FALSE(browser.SaveSelected());

    Click(top, 0);
    ASSERT_EQ(browser.GetModel().GetSelectedNode()->GetDisplayName(), "Bass");
    EXPECT_FALSE(browser.SaveSelected());
    EXPECT_TRUE(writes.empty()) << ::testing::PrintToString(writes);

    Click(*browser.GetLists()[1], 0);
    EXPECT_TRUE(browser.SaveSelected());
    EXPECT_THAT(writes, ElementsAre(PathOf("Sounds/Factory/Bass/Deep.wav")));
}

// After a save the chosen file is the pre-selection too, even without the
// pre-selection mode: "Validate" chooses it again, as it would before the save.
TEST_F(MCBFileBrowserTest, ValidateRightAfterASaveChoosesTheSavedChoiceAgain)
{
    MCBFileBrowser& browser = Make(R"(close-on-click="false" pre-selection="false")");
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(browser.GetSignal(MCBFileBrowser::kSaveFile, entry));
    boost::any_cast<NameSignal*>(entry.mValue)
        ->connect([](const std::string& path) { std::ofstream(path) << "written"; });
    Click(*browser.GetLists()[0], 1);
    Click(*browser.GetLists()[1], 0);
    ASSERT_EQ(Param(kPathParam), PathOf("Sounds/Factory/Leads/Saw.wav"));
    ASSERT_TRUE(browser.WriteFile(PathOf("Sounds/Factory/Leads/New.wav")));
    ASSERT_THAT(Rows(*browser.GetLists()[1]), ElementsAre("New", "Saw"));
    ASSERT_NE(browser.GetModel().GetSelectedNode(), nullptr);
    EXPECT_EQ(browser.GetModel().GetPreSelectedNode(), browser.GetModel().GetSelectedNode());

    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(browser.GetSlot("Validate", slot));
    mHeard.clear();
    boost::any_cast<std::function<void()>>(slot.mValue)();
    EXPECT_THAT(mHeard, ElementsAre("ParentItemNameChanged=Leads", "FirstColumnItemNameChanged=Leads",
                                    "ItemNameChanged=Saw",
                                    "ItemPathChanged=" + PathOf("Sounds/Factory/Leads/Saw.wav")));
    EXPECT_EQ(browser.GetLists()[1]->GetSelectedRow(), 1);
}

// Bound by its name alone, a file saved under a new name is found again by
// that name, and the name is told to the GUI.
TEST_F(MCBFileBrowserTest, SavedAsUnderANewNameTheFileIsChosenByThatName)
{
    MCBFileBrowser& browser =
        BuildFileBrowser(R"(root-folder="Sounds" extensions=".wav" selected-item-name="FileName" )"
                         R"(close-on-click="false" create-user-directory="1")");
    ASSERT_FALSE(SaveFolderOf(browser).empty());
    // The save folder is the program's own user folder, shared by the cases.
    fs::remove(SaveFolderOf(browser) / "Snare 07.wav");
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(browser.GetSignal(MCBFileBrowser::kSaveFile, entry));
    boost::any_cast<NameSignal*>(entry.mValue)
        ->connect([](const std::string& path) { std::ofstream(fs::u8path(path)) << "written"; });
    mHeard.clear();
    EXPECT_TRUE(browser.OnSaveAsValidated("Snare 07"));
    EXPECT_TRUE(fs::exists(SaveFolderOf(browser) / "Snare 07.wav"));
    EXPECT_EQ(Param(kNameParam), "Snare 07");
    ASSERT_NE(browser.GetModel().GetSelectedNode(), nullptr);
    EXPECT_EQ(browser.GetModel().GetSelectedNode()->GetDisplayName(), "Snare 07");
    EXPECT_THAT(mHeard, ElementsAre("ItemNameChanged=Snare 07"));
}

// The name typed into the Save As prompt is taken without the spaces around
// it, whether "Ok" or Return confirms it.
class MCBFileBrowserSaveAsTest : public MCBFileBrowserTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(MCBFileBrowserSaveAsTest, ANameTypedWithSpacesAroundItIsSavedWithoutThem)
{
    const bool byReturn = GetParam();
    MCBFileBrowser& browser =
        BuildFileBrowser(R"(root-folder="Sounds" extensions=".wav" selected-item-name="FileName" )"
                         R"(close-on-click="false" create-user-directory="1")");
    ASSERT_FALSE(SaveFolderOf(browser).empty());
    const fs::path saved = SaveFolderOf(browser) / "Kick 02.wav";
    fs::remove(saved);
    std::vector<std::string> writes;
    WriteEverySave(browser, writes);
    auto& prompt = *mRegistry.GetRequiredComponentAs<TextInputPopup>("TextInputPopup", "test", "");
    browser.SaveAs();
    ASSERT_TRUE(prompt.isVisible());
    prompt.GetTextBox()->GetEditor().setText("  Kick 02 ", false);
    mHeard.clear();
    if (byReturn)
        prompt.onSmartComponentReturnKey(prompt.GetTextBox());
    else
        prompt.OnButtonClicked(prompt.GetButtonSlot(0).mButton);

    EXPECT_FALSE(prompt.isVisible());
    EXPECT_THAT(writes, ElementsAre(saved.generic_u8string()));
    EXPECT_EQ(Param(kNameParam), "Kick 02");
    EXPECT_THAT(mHeard, ElementsAre("ItemNameChanged=Kick 02"));
    fs::remove(saved);
}

INSTANTIATE_TEST_SUITE_P(Confirmations, MCBFileBrowserSaveAsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByReturn" : "ByOk"; });

TEST_F(MCBFileBrowserTest, AnAddedFolderIsReadOffTheMessageThreadAndARootIsRefused)
{
    Touch("Elsewhere/Found/Far.wav");
    MCBFileBrowser& browser =
        Make(R"(close-on-click="false" user-folders-file="mcb-browser-test-folders.json")");
    // A root is refused: it is never read, not now and not with the next folder.
    browser.AddUserFolder("/");
    EXPECT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Bass", "Leads", "Mine"));

    browser.AddUserFolder(PathOf("Elsewhere"));
    EXPECT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Bass", "Leads", "Mine")) << "not read yet";
    ASSERT_TRUE(PumpMessagesUntil([&] { return Rows(*browser.GetLists()[0]).size() != 3; }));
    DeclarativeUI::Testing::PumpMessages(100);
    const std::vector<std::string> rows = Rows(*browser.GetLists()[0]);
    ASSERT_EQ(rows.size(), 4u) << ::testing::PrintToString(rows);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& row)
                            { return row.find("Elsewhere") != std::string::npos; }),
              1)
        << ::testing::PrintToString(rows);

    browser.RemoveUserFolder(PathOf("Elsewhere"));
    EXPECT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Bass", "Leads", "Mine"));
}

// The reading of an added folder that ends after the browser read the disk
// again (to remove that folder, or because it opened) is out of date: the tree
// and the columns stay as the later reading and the user left them.
TEST_F(MCBFileBrowserTest, AnAddedFoldersLateReadingChangesNothingReadSince)
{
    Touch("Elsewhere/Found/Far.wav");
    MCBFileBrowser& browser =
        Make(R"(close-on-click="false" user-folders-file="mcb-late-reading-test-folders.json")");
    const auto top = [&browser] { return Rows(*browser.GetLists()[0]); };

    browser.AddUserFolder(PathOf("Elsewhere"));
    browser.RemoveUserFolder(PathOf("Elsewhere"));
    DeclarativeUI::Testing::PumpMessages(300);
    EXPECT_THAT(top(), ElementsAre("Bass", "Leads", "Mine")) << "the removed folder stays away";

    browser.AddUserFolder(PathOf("Elsewhere"));
    browser.RunAction("RefreshData");
    ASSERT_THAT(top(), ElementsAre("Bass", "Elsewhere", "Leads", "Mine"));
    Click(*browser.GetLists()[0], 1);
    ASSERT_GE(browser.GetLists().size(), 2u);
    ASSERT_THAT(Rows(*browser.GetLists()[1]), ElementsAre("Found"));
    DeclarativeUI::Testing::PumpMessages(300);
    ASSERT_GE(browser.GetLists().size(), 2u);
    EXPECT_THAT(Rows(*browser.GetLists()[1]), ElementsAre("Found")) << "the open column stays open";
}

// A tree building that fails after a user folder was added (here a reorder
// file, read again at every building, that runs into a file) is reported as an
// unusable user folder, never thrown out of the timer that takes the tree in;
// after a removal it is logged.
TEST_F(MCBFileBrowserTest, AFailedBuildingAfterAUserFolderChangeIsReported)
{
    Touch("Elsewhere/Found/Far.wav");
    MCBFileBrowser& browser = Make(R"(close-on-click="false" reorder-file="reorder.txt" )"
                                   R"(user-folders-file="mcb-failed-building-test-folders.json")");
    auto& message = *mRegistry.GetRequiredComponentAs<MessagePopup>("MessagePopup", "test", "");
    ASSERT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Bass", "Leads", "Mine"));
    std::ofstream(mFolder / "reorder.txt") << "Bass;##ROOT;Leads/Saw.wav/Deeper\n";
    MultiColumnBrowser::Testing::LogCapture log;

    browser.AddUserFolder(PathOf("Elsewhere"));
    EXPECT_NO_THROW(DeclarativeUI::Testing::PumpMessages(300));
    EXPECT_TRUE(
        log.Has("Tried to add unsupported user path to MCB : files. Error path is : " + PathOf("Elsewhere")));
    EXPECT_TRUE(message.isVisible());
    EXPECT_EQ(message.GetTitlePart()->GetText(), "User Folder Error");
    message.Hide();

    EXPECT_NO_THROW(browser.RemoveUserFolder(PathOf("Elsewhere")));
    EXPECT_TRUE(log.Has("Tried to delete unsupported user path to MCB : files. Error path is : " +
                        PathOf("Elsewhere")));
}

// A file a reorder rule takes out of a folder below the top still names
// itself on disk: choosing it chooses that file, removing it removes that one.
TEST_F(MCBFileBrowserTest, AFileMovedByARuleFromDeepBelowKeepsItsOwnPath)
{
    Touch("Sounds/User/Mine/Set/Low.wav");
    std::ofstream(mFolder / "reorder.txt") << "Low.wav;Mine/Set;Mine\n";
    MCBFileBrowser& browser = Make(R"(close-on-click="false" reorder-file="reorder.txt")");
    auto& message = *mRegistry.GetRequiredComponentAs<MessagePopup>("MessagePopup", "test", "");
    ASSERT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Bass", "Leads", "Mine"));
    Click(*browser.GetLists()[0], 2);
    ASSERT_GE(browser.GetLists().size(), 2u);
    ASSERT_THAT(Rows(*browser.GetLists()[1]), ElementsAre("Low", "Warm"));

    Click(*browser.GetLists()[1], 0);
    EXPECT_EQ(Param(kPathParam), PathOf("Sounds/User/Mine/Set/Low.wav"));

    browser.GetLists()[1]->RequestRemove(1, 0);
    ASSERT_TRUE(message.isVisible());
    message.OnButtonClicked(message.GetButtonSlot(0).mButton);
    EXPECT_FALSE(fs::exists(PathOf("Sounds/User/Mine/Set/Low.wav")));
    EXPECT_TRUE(fs::exists(PathOf("Sounds/User/Mine/Warm.wav")));
}

// A reorder rule whose destination runs through a file cannot be followed.
// The browser still opens on what it read, pruned and ordered, and nothing
// that rebuilds it (a parameter change, a slot, a click) lets the failure
// out into the host's event loop.
TEST_F(MCBFileBrowserTest, ARuleThroughAFileLeavesABrowserThatStillWorks)
{
    constexpr int kLegacyParam = 33;
    std::ofstream(mFolder / "reorder.txt") << "Bass;##ROOT;Leads/Saw.wav/Deeper\n";
    mModel.Float(kLegacyParam, "Legacy", 0.0f).items = {"Off", "Kept", "All"};
    MCBFileBrowser* made = nullptr;
    ASSERT_NO_THROW(
        made = &Make(R"(close-on-click="false" reorder-file="reorder.txt" legacy-activated="Legacy")"));
    MCBFileBrowser& browser = *made;
    const auto top = [&browser] { return Rows(*browser.GetLists()[0]); };
    EXPECT_THAT(top(), ElementsAre("Bass", "Leads", "Mine")) << "the empty folder is pruned";

    EXPECT_NO_THROW(mModel.Change(kLegacyParam, 1.0f));
    EXPECT_NO_THROW(browser.RunAction("RefreshData"));
    EXPECT_NO_THROW(browser.Show());
    ASSERT_THAT(top(), ElementsAre("Bass", "Leads", "Mine"));
    Click(*browser.GetLists()[0], 0);
    ASSERT_GE(browser.GetLists().size(), 2u);
    EXPECT_THAT(Rows(*browser.GetLists()[1]), ElementsAre("Deep", "Sub 2", "Sub 10"));
    Click(*browser.GetLists()[1], 0);
    EXPECT_EQ(Param(kPathParam), PathOf("Sounds/Factory/Bass/Deep.wav"));
}

/// The two pop-ups the file browser asks with: a message and a name prompt.
TEST_F(MCBFileBrowserTest, ItsQuestionsAndPromptsNameWhatTheyAreAbout)
{
    Touch("Elsewhere/Found/Far.wav");
    MCBFileBrowser& browser = BuildFileBrowser(
        R"(root-folder="Sounds" extensions=".wav" selected-item="FilePath" close-on-click="false" uses-factory-user-path="1" create-user-directory="1" )"
        R"(user-folders-file="mcb-question-test-folders.json")",
        {});
    auto& message = *mRegistry.GetRequiredComponentAs<MessagePopup>("MessagePopup", "test", "");
    auto& prompt = *mRegistry.GetRequiredComponentAs<TextInputPopup>("TextInputPopup", "test", "");
    const auto shown = [](const IMessagePopup& popup)
    { return std::make_pair(popup.GetTitlePart()->GetText(), popup.GetMessagePart()->GetText()); };
    ASSERT_FALSE(SaveFolderOf(browser).empty());

    // Save As offers the selected file's name.
    Click(*browser.GetLists()[0], 1);
    Click(*browser.GetLists()[1], 0);
    browser.SaveAs();
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_EQ(prompt.GetTextBox()->GetText(), "Saw");
    prompt.Hide();

    // A name that exists asks about that name.
    std::ofstream(SaveFolderOf(browser) / "Kick 01.wav") << "x";
    EXPECT_TRUE(browser.OnSaveAsValidated("Kick 01"));
    EXPECT_TRUE(message.isVisible());
    EXPECT_EQ(shown(message),
              std::make_pair(std::string("Save"),
                             std::string("File 'Kick 01' already exists. Do you want to replace it?")));
    message.Hide();

    // A drive's root is refused with the message the musician reads.
    browser.AddUserFolder("/");
    EXPECT_EQ(shown(message),
              std::make_pair(std::string("User Folder Error"),
                             std::string("Hard drives cannot be added as a user folder.\n"
                                         "Only folders containing audio files can be added.")));
    message.Hide();

    // A listed folder is asked about and leaves the list, never the disk.
    browser.AddUserFolder(PathOf("Elsewhere"));
    ASSERT_TRUE(PumpMessagesUntil([&] { return browser.GetModel().GetRoot()->GetChildren().size() == 4; }));
    MultiColumnBrowser::MCBTreeNode* folder = nullptr;
    for (const auto& child : browser.GetModel().GetRoot()->GetChildren())
        if (child->GetFullPath().find("Elsewhere") != std::string::npos)
            folder = child.get();
    ASSERT_NE(folder, nullptr);
    ASSERT_FALSE(folder->GetChildren().empty());
    browser.RequestRemove(folder->GetChildren().front().get());
    EXPECT_FALSE(message.isVisible()) << "what lies inside a user folder is not removed from here";
    browser.RequestRemove(folder);
    EXPECT_EQ(
        shown(message),
        std::make_pair(std::string("Remove Folder"),
                       std::string("Are you sure you want to remove this folder (it will not be deleted "
                                   "from the disk) ?")));
    message.OnButtonClicked(message.GetButtonSlot(0).mButton);
    EXPECT_FALSE(message.isVisible());
    EXPECT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Bass", "Leads", "User"));
    EXPECT_TRUE(fs::exists(PathOf("Elsewhere/Found/Far.wav")));
}

// The refusal of a user folder is a notice of the shared message pop-up: its
// "Ok" is offered again however an earlier user of the pop-up left it, and closes it.
TEST_F(MCBFileBrowserTest, TheUserFolderNoticeOffersAnOkThatCloses)
{
    MCBFileBrowser& browser =
        Make(R"(close-on-click="false" user-folders-file="mcb-notice-test-folders.json")");
    auto& message = *mRegistry.GetRequiredComponentAs<MessagePopup>("MessagePopup", "test", "");
    ButtonBase* ok = message.GetButtonSlot(0).mButton;
    ASSERT_NE(ok, nullptr);
    ok->SetText("Wait");
    ok->setEnabled(false);
    message.GetButtonSlot(0).mCloses = false;

    browser.AddUserFolder("/");
    ASSERT_TRUE(message.isVisible());
    EXPECT_EQ(message.GetTitlePart()->GetText(), "User Folder Error");
    EXPECT_TRUE(ok->isVisible());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(ok->GetText(), "Ok");
    message.OnButtonClicked(ok);
    EXPECT_FALSE(message.isVisible());
}

// Save As empties the prompt's message, which an earlier user may have left,
// and the pop-up fits itself to it: the name field follows the message as the
// buttons do, below the text and above the buttons, whatever the text's height.
TEST_F(MCBFileBrowserTest, SaveAsEmptiesThePromptsMessageAndTheFieldFollowsIt)
{
    // The GUI's own prompt: the field lies just below a one-line message.
    mPopups = Popups(false) +
              R"(<text-input-popup title="TextInputPopup" x="0" y="0" w="420" h="170" bg-color="FF2A2A30")"
              R"( border-color="FF505058" border-thickness="1">)"
              R"(<label title="TextInputPopup Title" x="14" y="14" w="392" h="24" text-fontsize="18.75")"
              R"( text-color="FFFFC860" text-justify="l"/>)"
              R"(<label title="TextInputPopup Message" x="14" y="38" w="392" h="24" text-fontsize="16.25")"
              R"( text-color="FFE6E6E6" text-justify="l" text-multiline="1"/>)"
              R"(<textbox title="TextInputPopup Text Entry" x="14" y="62" w="392" h="30" bg-color="FF101014")"
              R"( text-color="FFE6E6E6" text-fontsize="17.5" editable="1"/>)"
              R"(<button title="TextInputPopup Buttons 1" x="192" y="128" w="100" h="28" bg-color="FF3A3A3A")"
              R"( text-color="FFE6E6E6"/>)"
              R"(<button title="TextInputPopup Buttons 2" x="306" y="128" w="100" h="28" bg-color="FF3A3A3A")"
              R"( text-color="FFE6E6E6"/>)"
              R"(</text-input-popup>)";
    MCBFileBrowser& browser = BuildFileBrowser(
        R"(root-folder="Sounds" extensions=".wav" selected-item="FilePath" close-on-click="false" )"
        R"(create-user-directory="1")");
    ASSERT_FALSE(SaveFolderOf(browser).empty());
    auto& prompt = *mRegistry.GetRequiredComponentAs<TextInputPopup>("TextInputPopup", "test", "");
    const DeclarativeUI::SmartComponent& message = *prompt.GetMessagePart();
    const TextBox& field = *prompt.GetTextBox();
    // The field lies between the message's text and the buttons, inside the pop-up.
    const auto expectFieldInPlace = [&](const std::string& when)
    {
        SCOPED_TRACE(when);
        EXPECT_GE(field.getY(), message.getBottom());
        EXPECT_LE(field.getY() - message.getBottom(), 8) << "the field stays next to the message";
        for (int i = 0; i < 2; ++i)
        {
            const ButtonBase& button = *prompt.GetButtonSlot(i).mButton;
            EXPECT_GE(button.getY(), field.getBottom());
            EXPECT_LE(button.getBottom(), prompt.getHeight());
        }
    };
    const int emptyHeight = prompt.getHeight();
    const int emptyFieldY = field.getY();
    expectFieldInPlace("as built");

    // An earlier user of the prompt asked with a message of two lines.
    prompt.SetMessage("A name for the copy.\nIt is kept in your user folder.");
    prompt.ShowInput();
    EXPECT_GT(prompt.getHeight(), emptyHeight);
    expectFieldInPlace("with an earlier message");
    Picture("mcb-file-browser-prompt-earlier-message.png");
    prompt.CloseInput();

    Click(*browser.GetLists()[0], 1);
    Click(*browser.GetLists()[1], 0);
    browser.SaveAs();
    ASSERT_TRUE(prompt.isVisible());
    EXPECT_EQ(message.GetText(), "");
    EXPECT_FALSE(message.isVisible());
    EXPECT_EQ(prompt.GetTextBox()->GetText(), "Saw");
    EXPECT_EQ(prompt.getHeight(), emptyHeight);
    EXPECT_EQ(field.getY(), emptyFieldY);
    expectFieldInPlace("in Save As");
    Picture("mcb-file-browser-save-as-prompt.png");
    prompt.CloseInput();
}

// Factory content is removable only in the sound-design mode, which the marker
// file in the maker's data folder switches at any time; a user's own file is
// removable always. Removal asks first and takes the file off the disk.
struct SoundDesignCase
{
    const char* mMarker; ///< content of the marker file; nullptr: no file
    bool mFactoryRemovable;
};

class MCBFileBrowserSoundDesignTest : public MCBFileBrowserTest,
                                      public ::testing::WithParamInterface<SoundDesignCase>
{
protected:
    MCBFileBrowserSoundDesignTest() : mSavedDataPath(Resources::GetInstance().GetProgramDataPath())
    {
        Resources::GetInstance().SetProgramDataPath(PathOf("data"));
    }
    ~MCBFileBrowserSoundDesignTest() override { Resources::GetInstance().SetProgramDataPath(mSavedDataPath); }
    void SetMarker(const char* content)
    {
        const fs::path marker = mFolder / "data" / Resources::kMakerFolder / "sounddesignmode.txt";
        fs::remove(marker);
        if (content == nullptr)
            return;
        fs::create_directories(marker.parent_path());
        std::ofstream(marker) << content;
    }
    const std::string mSavedDataPath;
};

TEST_P(MCBFileBrowserSoundDesignTest, FactoryContentIsRemovableOnlyInTheSoundDesignMode)
{
    const SoundDesignCase& c = GetParam();
    SetMarker(c.mMarker);
    auto& browser = dynamic_cast<MCBFileBrowser&>(
        Build("MCBFileBrowser",
              R"(title="files" x="0" y="0" w="480" h="200" root-folder="Sounds" extensions=".wav" )"
              R"(close-on-click="false" )" +
                  PartAttributes(),
              ChildrenWithDeleteIcon()));
    auto& message = *mRegistry.GetRequiredComponentAs<MessagePopup>("MessagePopup", "test", "");
    MCBBrowserListContainer& top = *browser.GetLists()[0];
    ASSERT_THAT(Rows(top), ElementsAre("Bass", "Leads", "Mine"));
    // The user's own folder is removable in every mode; a factory folder only in that mode.
    EXPECT_TRUE(browser.GetItemInfo(0, 2).mRemovable);
    EXPECT_NE(top.GetRow(2)->GetDeleteIcon(), nullptr);
    EXPECT_EQ(browser.GetItemInfo(0, 0).mRemovable, c.mFactoryRemovable);
    EXPECT_EQ(top.GetRow(0)->GetDeleteIcon() != nullptr, c.mFactoryRemovable);

    Click(top, 0);
    MCBBrowserListContainer& files = *browser.GetLists()[1];
    ASSERT_THAT(Rows(files), ElementsAre("Deep", "Sub 2", "Sub 10"));
    IMCBBrowserItem& deep = *files.GetRow(0);
    deep.mouseEnter(At(deep, 5.0f, 5.0f));
    DeclarativeUI::SmartComponent* icon = deep.GetDeleteIcon();
    if (!c.mFactoryRemovable)
    {
        EXPECT_EQ(icon, nullptr);
        return;
    }
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible()) << "shown while the pointer is on the row";
    Picture("mcb-file-browser-sound-design-delete-icon.png");
    deep.onSmartComponentClicked(icon, At(*icon, 2.0f, 2.0f));
    ASSERT_TRUE(message.isVisible());
    EXPECT_EQ(message.GetTitlePart()->GetText(), "Delete");
    EXPECT_EQ(message.GetMessagePart()->GetText(), "Are you sure you want to remove this file ?");
    EXPECT_TRUE(fs::exists(PathOf("Sounds/Factory/Bass/Deep.wav"))) << "nothing goes before Ok";
    message.OnButtonClicked(message.GetButtonSlot(0).mButton);
    EXPECT_FALSE(message.isVisible());
    EXPECT_FALSE(fs::exists(PathOf("Sounds/Factory/Bass/Deep.wav")));
    EXPECT_TRUE(fs::exists(PathOf("Sounds/Factory/Bass/notes.txt")))
        << "what the browser does not list stays";
    EXPECT_THAT(Rows(*browser.GetLists()[1]), ElementsAre("Sub 2", "Sub 10"));
}

INSTANTIATE_TEST_SUITE_P(Markers, MCBFileBrowserSoundDesignTest,
                         ::testing::Values(SoundDesignCase{nullptr, false}, SoundDesignCase{"1", true},
                                           SoundDesignCase{"0", false}));

// The tree is read again from disk while a removal question is open: Ok removes
// the file asked about wherever it now stands, and nothing when it is gone.
TEST_F(MCBFileBrowserTest, ARemovalAskedBeforeTheTreeChangedRemovesOnlyWhatItAskedAbout)
{
    Touch("Sounds/User/Mine/Cold.wav");
    MCBFileBrowser& browser = Make(R"(close-on-click="false")");
    auto& message = *mRegistry.GetRequiredComponentAs<MessagePopup>("MessagePopup", "test", "");
    const auto askAbout = [&](long folder, long row)
    {
        Click(*browser.GetLists()[0], folder);
        ASSERT_EQ(Rows(*browser.GetLists()[0])[static_cast<std::size_t>(folder)], "Mine");
        // What the row's delete icon asks its list.
        browser.GetLists()[1]->RequestRemove(1, row);
        ASSERT_TRUE(message.isVisible());
    };

    askAbout(2, 1);
    EXPECT_THAT(Rows(*browser.GetLists()[1]), ElementsAre("Cold", "Warm"));
    // A folder that sorts first appears meanwhile: every place below the top shifts.
    Touch("Sounds/Factory/Aaa/New.wav");
    browser.RunAction("RefreshData");
    ASSERT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Aaa", "Bass", "Leads", "Mine"));
    message.OnButtonClicked(message.GetButtonSlot(0).mButton);
    EXPECT_FALSE(message.isVisible());
    EXPECT_FALSE(fs::exists(PathOf("Sounds/User/Mine/Warm.wav")));
    for (const char* kept : {"Sounds/Factory/Leads/Saw.wav", "Sounds/Factory/Bass/Sub 10.wav",
                             "Sounds/Factory/Aaa/New.wav", "Sounds/User/Mine/Cold.wav"})
        EXPECT_TRUE(fs::exists(PathOf(kept))) << kept;

    // The file asked about goes away and another takes its place: nothing is removed.
    askAbout(3, 0);
    fs::remove(PathOf("Sounds/User/Mine/Cold.wav"));
    Touch("Sounds/User/Mine/Alt.wav");
    browser.RunAction("RefreshData");
    message.OnButtonClicked(message.GetButtonSlot(0).mButton);
    EXPECT_TRUE(fs::exists(PathOf("Sounds/User/Mine/Alt.wav")));
    EXPECT_TRUE(fs::exists(PathOf("Sounds/Factory/Bass/Deep.wav")));
}

// A folder of the user's goes with the files the browser lists. What it does
// not list (a system's index file, an analysis file beside a sample) stays on
// disk, and to the browser the folder is gone: the question closes and the
// row leaves, now and after the next reading.
TEST_F(MCBFileBrowserTest, RemovingAFolderTakesItsListedFilesAndLeavesTheOthersOnDisk)
{
    Touch("Sounds/User/Mine/.DS_Store");
    Touch("Sounds/User/Mine/Warm.asd");
    MCBFileBrowser& browser = Make(R"(close-on-click="false")");
    auto& message = *mRegistry.GetRequiredComponentAs<MessagePopup>("MessagePopup", "test", "");
    ASSERT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Bass", "Leads", "Mine"));

    browser.GetLists()[0]->RequestRemove(0, 2);
    ASSERT_TRUE(message.isVisible());
    message.OnButtonClicked(message.GetButtonSlot(0).mButton);
    EXPECT_FALSE(message.isVisible()) << "everything the browser listed there is gone";
    EXPECT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Bass", "Leads"));
    EXPECT_FALSE(fs::exists(PathOf("Sounds/User/Mine/Warm.wav")));
    EXPECT_TRUE(fs::exists(PathOf("Sounds/User/Mine/.DS_Store")));
    EXPECT_TRUE(fs::exists(PathOf("Sounds/User/Mine/Warm.asd")));

    browser.RunAction("RefreshData");
    EXPECT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Bass", "Leads"));
}

// The dummy item stands for no file: its path is the folder above it, the
// whole tree's. It offers no removal, and a removal asked for it anyway
// (through a row made before) neither asks nor takes anything off the disk.
TEST_F(MCBFileBrowserTest, TheDummyItemOffersNoRemoval)
{
    auto& browser = dynamic_cast<MCBFileBrowser&>(
        Build("MCBFileBrowser",
              R"(title="files" x="0" y="0" w="480" h="200" root-folder="Sounds" extensions=".wav" )"
              R"(close-on-click="false" dummy-item="None" )" +
                  PartAttributes(),
              ChildrenWithDeleteIcon()));
    auto& message = *mRegistry.GetRequiredComponentAs<MessagePopup>("MessagePopup", "test", "");
    MCBBrowserListContainer& top = *browser.GetLists()[0];
    ASSERT_THAT(Rows(top), ElementsAre("Bass", "Leads", "Mine", "None"));
    EXPECT_TRUE(browser.GetItemInfo(0, 2).mRemovable) << "the user's own folder";
    EXPECT_FALSE(browser.GetItemInfo(0, 3).mRemovable);
    ASSERT_NE(top.GetRow(3), nullptr);
    EXPECT_EQ(top.GetRow(3)->GetDeleteIcon(), nullptr);

    top.RequestRemove(0, 3);
    EXPECT_FALSE(message.isVisible());
    if (message.isVisible())
        message.OnButtonClicked(message.GetButtonSlot(0).mButton);
    for (const char* kept :
         {"Sounds/Factory/Bass/Deep.wav", "Sounds/Factory/Leads/Saw.wav", "Sounds/User/Mine/Warm.wav"})
        EXPECT_TRUE(fs::exists(PathOf(kept))) << kept;
    EXPECT_THAT(Rows(*browser.GetLists()[0]), ElementsAre("Bass", "Leads", "Mine", "None"));
}

// The finished GUI must hold the pop-ups the browser asks with, of their classes.
TEST_F(MCBFileBrowserTest, AFinishedGuiWithoutItsPopUpsIsRefused)
{
    const struct
    {
        std::string mPopups;
        const char* mMessage;
    } cases[] = {
        {"", "Mandatory component MessagePopup not found."},
        {Popups(false), "Mandatory component TextInputPopup not found."},
        {Popups(false) + R"(<smartcomponent title="TextInputPopup" x="0" y="0" w="10" h="10"/>)",
         "Mandatory component TextInputPopup has wrong type."},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mMessage);
        mRoot->DeleteAllSmartChildren();
        mRegistry.GetComponents().clear();
        mPopups = each.mPopups;
        try
        {
            Make();
            ADD_FAILURE() << "built";
        }
        catch (const CException& error)
        {
            EXPECT_NE(std::string(error.what()).find(each.mMessage), std::string::npos) << error.what();
        }
    }
}

TEST_F(MCBFileBrowserTest, TheColumnAnimationsLengthIsAnExpressionOverTheGuisConstants)
{
    mRegistry.AddDoubleConstant("MCB_STEP_MS", 40.0, false);
    const struct
    {
        const char* mAttribute;
        std::uint64_t mMs;
    } cases[] = {
        {"", IMCBBrowser::kDefaultAnimationMs},
        {R"(animation-duration-ms="MCB_STEP_MS * 3 + 0.9")", 120}, // truncated
        {R"(animation-duration-ms="MCB_STEP_MS - 40")", 0},
        {R"(animation-duration-ms="-5")", 0}, // below 0 scrolls at once
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mAttribute);
        mRoot->DeleteAllSmartChildren();
        mRegistry.GetComponents().clear();
        auto& browser = dynamic_cast<MCBFileBrowser&>(
            Build("MCBFileBrowser",
                  R"(title="files" x="0" y="0" w="480" h="200" root-folder="Sounds" extensions=".wav" )"
                  R"(zoomable-component="zoom" list-container="lists" list-template="listTemplate" )"
                  R"(item-template="row" )" +
                      std::string(each.mAttribute),
                  BrowserChildren(480, 200)));
        EXPECT_EQ(browser.GetSettings().mAnimationMs, each.mMs);
    }
}

TEST_F(MCBFileBrowserTest, AColumnTakenOffStaysInItsContainerUntilTheColumnsScrollEnds)
{
    Touch("Sounds/Factory/Bass/Deeper/Low.wav");
    for (const char* duration : {"250", "0"})
    {
        SCOPED_TRACE(std::string("animation-duration-ms ") + duration);
        mRoot->DeleteAllSmartChildren();
        mRegistry.GetComponents().clear();
        auto& browser = dynamic_cast<MCBFileBrowser&>(
            Build("MCBFileBrowser",
                  R"(title="files" x="0" y="0" w="480" h="200" root-folder="Sounds" extensions=".wav" )"
                  R"(close-on-click="false" zoomable-component="zoom" list-container="lists" )"
                  R"(list-template="listTemplate" item-template="row" animation-duration-ms=")" +
                      std::string(duration) + "\"",
                  BrowserChildren(480, 200)));
        const auto rowOf = [&](std::size_t list, const std::string& text)
        {
            const std::vector<std::string> rows = Rows(*browser.GetLists()[list]);
            return static_cast<long>(std::find(rows.begin(), rows.end(), text) - rows.begin());
        };
        Click(*browser.GetLists()[0], rowOf(0, "Bass"));
        Click(*browser.GetLists()[1], rowOf(1, "Deeper"));
        ASSERT_EQ(browser.GetLists().size(), 3u);
        // The columns made from the template are named and numbered by their place.
        for (std::size_t i = 0; i < browser.GetLists().size(); ++i)
        {
            EXPECT_EQ(browser.GetLists()[i]->getName().toStdString(), "List #" + std::to_string(i));
            EXPECT_EQ(browser.GetLists()[i]->GetListIndexValue(), static_cast<long>(i));
        }
        const juce::Component::SafePointer<MCBBrowserListContainer> third(browser.GetLists()[2]);
        const juce::Component* container = browser.FindChild("lists", true);
        ASSERT_EQ(third->getParentComponent(), container);
        Click(*browser.GetLists()[0], rowOf(0, "Leads"));
        ASSERT_EQ(browser.GetLists().size(), 2u);
        if (std::string(duration) == "0")
        {
            EXPECT_TRUE(third == nullptr || third->getParentComponent() == nullptr)
                << "without a scroll the column leaves at once";
            continue;
        }
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third->getParentComponent(), container) << "the column slides out with the scroll";
        EXPECT_TRUE(third->isVisible());
        EXPECT_TRUE(PumpMessagesUntil([&] { return third == nullptr; }, 3000))
            << "the column is gone once the scroll has ended";
    }
}

TEST_F(MCBFileBrowserTest, TheColumnsScrollSoThatTheActiveOneAndTheNextStayInView)
{
    // Four columns of 160 pixels in a view of 480: the fourth is out of view until the
    // columns scroll; going back up scrolls them back to the start. The first build already
    // lays out the four columns of the first file. Zoomed out after the build, as the editor
    // does when it shows a smaller size, the columns made later are as small as the others.
    Touch("Sounds/Factory/Bass/Deeper/Lower/Lowest.wav");
    const struct
    {
        const char* mDuration;
        float mZoom;
    } cases[] = {{"0", 1.0f}, {"250", 1.0f}, {"0", 0.5f}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(std::string("animation-duration-ms ") + each.mDuration + " zoom " +
                     std::to_string(each.mZoom));
        mRoot->DeleteAllSmartChildren();
        mRegistry.GetComponents().clear();
        mRoot->setSize(kWindowWidth, kWindowHeight);
        auto& browser = dynamic_cast<MCBFileBrowser&>(
            Build("MCBFileBrowser",
                  R"(title="files" x="0" y="0" w="480" h="200" root-folder="Sounds" extensions=".wav" )"
                  R"(close-on-click="false" zoomable-component="zoom" list-container="lists" )"
                  R"(list-template="listTemplate" item-template="row" animation-duration-ms=")" +
                      std::string(each.mDuration) + "\"",
                  BrowserChildren(480, 200)));
        DeclarativeUI::ComponentScales zoom;
        DeclarativeUI::GuiScaleSource guiScale;
        struct Unzoom
        {
            ~Unzoom()
            {
                root.SetComponentScales(nullptr);
                root.ShareGuiScale(nullptr);
            }
            DeclarativeUI::SmartComponent& root;
        } unzoom{*mRoot};
        if (each.mZoom != 1.0f)
        {
            zoom.mComponentScale = each.mZoom;
            guiScale.SetGuiScale(each.mZoom);
            mRoot->SetComponentScales(&zoom);
            mRoot->ShareGuiScale(&guiScale);
            mRoot->setSize(static_cast<int>(kWindowWidth * each.mZoom),
                           static_cast<int>(kWindowHeight * each.mZoom));
            // Opened again at the new size, as the editor's browser is after a size change.
            browser.Hide();
            browser.Show();
        }
        const auto zoomed = [&](int length)
        { return static_cast<int>(static_cast<float>(length) * each.mZoom); };
        auto* zoomable = dynamic_cast<ZoomableComponent*>(browser.FindChild("zoom", true));
        ASSERT_NE(zoomable, nullptr);
        const auto viewX = [&] { return zoomable->GetViewport().getViewPositionX(); };
        const auto open = [&](std::size_t list, const std::string& text)
        {
            const std::vector<std::string> rows = Rows(*browser.GetLists()[list]);
            const auto row = static_cast<long>(std::find(rows.begin(), rows.end(), text) - rows.begin());
            Click(*browser.GetLists()[list], row);
        };
        const struct
        {
            std::size_t mList;
            const char* mRow;
            std::size_t mLists;
            int mViewX;
        } steps[] = {
            {0, "Bass", 2, 0},
            {1, "Deeper", 3, 0},
            {2, "Lower", 4, 160}, // the fourth column ends at the view's right edge
            {0, "Leads", 2, 0},   // back to the first two columns
        };
        for (const auto& step : steps)
        {
            SCOPED_TRACE(step.mRow);
            open(step.mList, step.mRow);
            ASSERT_EQ(browser.GetLists().size(), step.mLists);
            EXPECT_TRUE(PumpMessagesUntil([&] { return viewX() == zoomed(step.mViewX); }, 3000))
                << "view x " << viewX();
            // Side by side, each as wide as the list template, whatever the container grew to.
            for (std::size_t p = 0; p < browser.GetLists().size(); ++p)
                EXPECT_EQ(browser.GetLists()[p]->getBounds().toString(),
                          juce::Rectangle<int>(zoomed(static_cast<int>(p) * 160), 0, zoomed(160), zoomed(200))
                              .toString())
                    << "list " << p;
            if (step.mViewX != 0)
                Picture(std::string("mcb-file-browser-columns-scrolled-") + each.mDuration +
                        (each.mZoom != 1.0f ? "-zoomed" : "") + ".png");
        }
    }
}

TEST_F(MCBFileBrowserTest, CreationErrorsNameWhatIsMissing)
{
    const std::pair<std::string, std::string> cases[] = {
        {R"(extensions=".wav")", "root-folder"},
        {R"(root-folder="Sounds" extensions=".wav" wildcards="*.wav")", "cannot use both attributes"},
    };
    for (const auto& [attributes, expected] : cases)
    {
        const std::string error = ErrorOf(
            [&]
            {
                BuildComponents("<root><MCBFileBrowser title=\"files\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" " +
                                attributes + "/></root>");
            });
        EXPECT_NE(error.find(expected), std::string::npos) << attributes << " -> " << error;
    }
    const std::string noTemplate = ErrorOf(
        [&]
        {
            BuildComponents(
                R"(<root><MCBFileBrowser title="files" x="0" y="0" w="10" h="10" root-folder="Sounds">)"
                R"(<MCBBrowserlistcontainer title="declared" x="0" y="0" w="10" h="10"/>)"
                R"(</MCBFileBrowser></root>)");
        });
    EXPECT_NE(noTemplate.find("List declared has no dedicated item template"), std::string::npos)
        << noTemplate;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
