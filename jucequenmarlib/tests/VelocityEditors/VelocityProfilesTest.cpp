// The velocity curve browser and its profile files: the listed profiles
// (none without a factory folder), a saved profile's file and its reading
// back, loads that clamp, refuse or ignore malformed files, a loaded profile
// written to the editor's parameters, Save As names kept inside the user
// folder, deletion found through the resource folders and kept inside the
// user folder, and the menu: loading an entry, the current entry (kept on its
// profile when the list changes), deleting a user entry by its mark, and the
// Save As dialog.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VelocityEditorsSupport.h"
#include "graphics/AFont.h"
#include "widgets/panels/QuenmarDialog.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class VelocityProfilesTest : public VelocityEditorsFixture
{
protected:
    BrowsableVelocityEditor& Browser()
    {
        BrowsableVelocityEditor& browser = BuildNamed<BrowsableVelocityEditor>(
            R"(<browsablevelocityeditor title="bve" x="0" y="0" w="300" h="200" browser-text-color="ffff0000" )"
            R"(browser-hover-color="ff204060">)" +
                EditorElement("bve Editor") +
                R"(<button title="bve List Button" x="0" y="150" w="300" h="26"/></browsablevelocityeditor>)",
            "bve");
        UseTestProfiles(browser);
        return browser;
    }

    std::string ReadText(const std::string& relative)
    {
        std::ifstream in(mFolder / relative);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void Standard()
    {
        WriteFile("Factory/Soft.vel",
                  Profile(R"(<velocity-curve-point x="0" y="0"/><velocity-curve-point x="0.5" y="0.2"/>)"
                          R"(<velocity-curve-point x="1" y="1"/>)"));
        WriteFile(
            "Factory/Hard.vel",
            Profile(R"(<velocity-curve-point x="-0.5" y="0.5"/><velocity-curve-point x="1.5" y="3"/>)"));
        WriteFile("User/Mine.vel",
                  Profile(R"(<velocity-curve-point x="0" y="1"/><velocity-curve-point x="1" y="0"/>)"));
        WriteFile("Factory/notes.txt", "not a profile");
    }
};

TEST_F(VelocityProfilesTest, ListsFactoryThenUserProfilesOnlyWithAFactoryFolder)
{
    WriteFile("User/Mine.vel", Profile(""));
    BrowsableVelocityEditor& browser = Browser();
    EXPECT_TRUE(browser.GetProfileNames().empty());
    Standard();
    browser.RefreshProfileList();
    EXPECT_EQ(browser.GetProfileNames(), (std::vector<std::string>{"Hard", "Soft", "Mine"}));
    EXPECT_EQ(browser.GetUserFlags(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(browser.GetCurrentName(), std::string(1, static_cast<char>(255)));
}

TEST_F(VelocityProfilesTest, LoadingReplacesTheHandlesAndWritesTheParameters)
{
    Standard();
    BrowsableVelocityEditor& browser = Browser();
    DeprecatedVelocityCurveEditor& editor = *browser.GetEditor();
    browser.LoadProfile("Soft", false, 1);
    ASSERT_EQ(editor.GetPointCount(), 3);
    EXPECT_EQ(editor.GetPoint(1).getPosition(), juce::Point<int>(100, 80));
    EXPECT_FALSE(editor.IsCurveChanged());
    EXPECT_EQ(browser.GetCurrentName(), "Soft");
    EXPECT_EQ(browser.GetCurrentIndex(), 1);
    // The sound follows the loaded curve at once, not at the next edit.
    EXPECT_FLOAT_EQ(Value(kCount), 0.75f);
    EXPECT_FLOAT_EQ(Value(kPairs + 2), 0.5f);
    EXPECT_NEAR(Value(kPairs + 3), 0.2f, 1e-6);
    // Values outside 0..1 are clamped.
    browser.LoadProfile("Hard", false, 0);
    EXPECT_EQ(editor.GetPoint(0).getPosition(), juce::Point<int>(0, 50));
    EXPECT_EQ(editor.GetPoint(1).getPosition(), juce::Point<int>(200, 0));
}

TEST_F(VelocityProfilesTest, MalformedProfilesLeaveTheCurve)
{
    Standard();
    std::string tooMany;
    for (int i = 0; i < kPairCount + 1; ++i)
        tooMany += "<velocity-curve-point x=\"" + std::to_string(i * 0.2) + "\" y=\"0.5\"/>";
    WriteFile("User/Big.vel", Profile(tooMany));
    WriteFile("User/Half.vel",
              Profile(R"(<velocity-curve-point x="0.1" y="0.1"/><velocity-curve-point x="0.9"/>)"));
    WriteFile("User/Word.vel",
              Profile(R"(<velocity-curve-point x="zero" y="0.1"/><velocity-curve-point x="1" y="1"/>)"));
    WriteFile("User/NotANumber.vel",
              Profile(R"(<velocity-curve-point x="0" y="nan"/><velocity-curve-point x="1" y="1"/>)"));
    // The standard conversion takes one sign at most.
    WriteFile("User/TwoSigns.vel",
              Profile(R"(<velocity-curve-point x="+-0.5" y="0"/><velocity-curve-point x="1" y="1"/>)"));
    WriteFile("User/Broken.vel", "<rootnode><velocity-curve-point");
    WriteFile("User/Other.vel", "<?xml version=\"1.0\"?><other/>");
    BrowsableVelocityEditor& browser = Browser();
    browser.LoadProfile("Soft", false, 1);
    const juce::Point<int> inner = browser.GetEditor()->GetPoint(1).getPosition();
    struct Case
    {
        const char* name;
        bool resetsCurrent;
    };
    for (const Case& c : std::vector<Case>{{"Half", false},
                                           {"Broken", false},
                                           {"Other", false},
                                           {"Missing", false},
                                           {"Big", true},
                                           {"Word", true},
                                           {"NotANumber", true},
                                           {"TwoSigns", true}})
    {
        browser.LoadProfile("Soft", false, 1);
        browser.LoadProfile(c.name, true, 4);
        ASSERT_EQ(browser.GetEditor()->GetPointCount(), 3) << c.name;
        EXPECT_EQ(browser.GetEditor()->GetPoint(1).getPosition(), inner) << c.name;
        EXPECT_EQ(browser.GetCurrentIndex(), c.resetsCurrent ? -1 : 1) << c.name;
    }
}

TEST_F(VelocityProfilesTest, SavesTheCurveAsAUserProfileInsideTheUserFolder)
{
    Standard();
    std::filesystem::remove_all(mFolder / "User");
    BrowsableVelocityEditor& browser = Browser();
    browser.LoadProfile("Soft", false, 1);
    ASSERT_TRUE(browser.SaveCurveAs("My Curve"));
    const std::string text = ReadText("User/My Curve.vel");
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find(R"(<velocity-curve-point x="0.500000" y="0.200000"/>)"), std::string::npos) << text;
    EXPECT_LT(text.find(R"(x="0.000000" y="0.000000")"), text.find(R"(x="1.000000" y="1.000000")"));
    // Saving under the same name overwrites it; the profile reads back the same.
    WriteFile("User/Mine.vel",
              Profile(R"(<velocity-curve-point x="0" y="1"/><velocity-curve-point x="1" y="0"/>)"));
    browser.LoadProfile("Mine", true, 2);
    browser.RefreshProfileList();
    ASSERT_TRUE(browser.SaveCurveAs("My Curve"));
    browser.LoadProfile("My Curve", true, 3);
    EXPECT_EQ(browser.GetEditor()->GetPoint(0).getPosition(), juce::Point<int>(0, 0));
    // A name is a file name in the user folder, never a path.
    for (const char* name :
         {"../Factory/Soft", "sub/name", "..\\up", "", "a name that is longer than thirty-two"})
        EXPECT_FALSE(browser.SaveCurveAs(name)) << name;
    EXPECT_NE(ReadText("Factory/Soft.vel").find(R"(x="0.5")"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(mFolder / "User" / "sub"));
}

TEST_F(VelocityProfilesTest, TheMenuLoadsMarksTheCurrentEntryAndDeletesUserEntries)
{
    Standard();
    BrowsableVelocityEditor& browser = Browser();
    browser.OpenMenu();
    VelocityCurvePopupMenu* menu = browser.GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->items.size(), 3u);
    EXPECT_EQ(menu->saveAsId, 4);
    EXPECT_EQ(menu->itemHeight, 52);
    juce::PopupMenu::dismissAllActiveMenus();
    browser.HandleMenuResult(2);
    EXPECT_EQ(browser.GetCurrentName(), "Soft");

    // The loaded entry is drawn current until a click adds a handle.
    browser.OpenMenu();
    menu = browser.GetMenu();
    EXPECT_TRUE(menu->items[1]->IsCurrent());
    EXPECT_FALSE(menu->items[0]->IsCurrent());
    juce::PopupMenu::dismissAllActiveMenus();
    DeprecatedVelocityCurveEditor& editor = *browser.GetEditor();
    editor.mouseDown(Mouse(editor, {60.0f, 120.0f}, {60.0f, 120.0f}));
    browser.OpenMenu();
    EXPECT_FALSE(browser.GetMenu()->items[1]->IsCurrent());

    // A press on the right end of a factory entry is an ordinary choice.
    menu = browser.GetMenu();
    VelocityCurvePopupItem& factory = *menu->items[0];
    factory.mouseDown(Mouse(factory, {295.0f, 20.0f}, {295.0f, 20.0f}));
    EXPECT_FALSE(menu->deleteRequested);
    // On a user entry it deletes the file and the menu comes back without it.
    VelocityCurvePopupItem& user = *menu->items[2];
    user.mouseDown(Mouse(user, {250.0f, 20.0f}, {250.0f, 20.0f}));
    EXPECT_FALSE(menu->deleteRequested);
    user.mouseDown(Mouse(user, {295.0f, 20.0f}, {295.0f, 20.0f}));
    EXPECT_TRUE(menu->deleteRequested);
    juce::PopupMenu::dismissAllActiveMenus();
    browser.HandleMenuResult(3);
    EXPECT_FALSE(std::filesystem::exists(mFolder / "User" / "Mine.vel"));
    ASSERT_NE(browser.GetMenu(), nullptr);
    EXPECT_EQ(browser.GetMenu()->items.size(), 2u);
    EXPECT_EQ(browser.GetMenu()->saveAsId, 3);
    EXPECT_FALSE(browser.GetMenu()->deleteRequested);
    juce::PopupMenu::dismissAllActiveMenus();
    // Closing the menu re-reads the folders: the browser lists it no more.
    browser.HandleMenuResult(0);
    EXPECT_EQ(browser.GetProfileNames(), (std::vector<std::string>{"Hard", "Soft"}));
    DeclarativeUI::Testing::PumpMessages(50);
}

TEST_F(VelocityProfilesTest, TheCurrentEntryFollowsTheLoadedProfileWhenTheListChanges)
{
    // Hard, Soft, then the user's Mine and Zed: Mine is loaded from entry 3.
    Standard();
    WriteFile("User/Zed.vel",
              Profile(R"(<velocity-curve-point x="0" y="0.5"/><velocity-curve-point x="1" y="0.5"/>)"));
    BrowsableVelocityEditor& browser = Browser();
    browser.OpenMenu();
    juce::PopupMenu::dismissAllActiveMenus();
    browser.HandleMenuResult(3);
    ASSERT_EQ(browser.GetCurrentName(), "Mine");
    const auto currentEntries = [&browser]
    {
        browser.OpenMenu();
        std::vector<std::string> names;
        for (const auto& item : browser.GetMenu()->items)
            if (item->IsCurrent())
                names.push_back(item->getName().toStdString());
        juce::PopupMenu::dismissAllActiveMenus();
        return names;
    };
    // A profile saved under a name before it moves Mine down one entry.
    ASSERT_TRUE(browser.SaveCurveAs("Aaa"));
    EXPECT_EQ(currentEntries(), std::vector<std::string>{"Mine"});
    // Once Mine is deleted, no other entry is taken for it.
    std::filesystem::remove(mFolder / "User" / "Mine.vel");
    EXPECT_EQ(currentEntries(), std::vector<std::string>{});
    EXPECT_EQ(browser.GetCurrentIndex(), -1);
    DeclarativeUI::Testing::PumpMessages(50);
}

TEST_F(VelocityProfilesTest, EntriesTakeTheListButtonsFontAndTheHoverColourAsTheirMouseOverLook)
{
    Standard();
    BrowsableVelocityEditor& browser = BuildNamed<BrowsableVelocityEditor>(
        R"(<browsablevelocityeditor title="fonts" x="0" y="0" w="300" h="200" browser-hover-color="ff204060">)" +
            EditorElement("fonts Editor") +
            R"(<button title="fonts List Button" x="0" y="150" w="300" h="26" font="Quenmar.ttf" )"
            R"(text-color="ff102030"/></browsablevelocityeditor>)",
        "fonts");
    UseTestProfiles(browser);
    browser.LoadProfile("Soft", false, 1);
    browser.OpenMenu();
    juce::PopupMenu::dismissAllActiveMenus();
    const juce::Font buttonFont = AFont::GetInstance().GetFont("Quenmar.ttf");
    ASSERT_NE(browser.GetMenu(), nullptr);
    for (const auto& item : browser.GetMenu()->items)
    {
        const TextDrawable& text = item->GetTextPart();
        EXPECT_EQ(text.GetFont().getTypefaceName(), buttonFont.getTypefaceName()) << item->getName();
        EXPECT_EQ(text.GetColour(), juce::Colour(0xff102030u)) << item->getName();
        // Highlighted, the entry shows the hover colour through its own mouse-over look.
        EXPECT_EQ(item->GetHoverDrawable().GetBackground().GetColour(), juce::Colour(0xff204060u));
        EXPECT_TRUE(item->GetRepaintsOnMouseActivity()) << item->getName();
    }
    // The current entry's background: the hover colour lightened towards white.
    EXPECT_EQ(browser.GetMenu()->items[1]->GetBackground().GetColour(), juce::Colour(0xff455f7au));

    // A transparent white hover colour gives the entries no mouse-over look.
    BrowsableVelocityEditor& plain = BuildNamed<BrowsableVelocityEditor>(
        R"(<browsablevelocityeditor title="plain" x="0" y="0" w="300" h="200" browser-hover-color="00ffffff">)" +
            EditorElement("plain Editor") +
            R"(<button title="plain List Button" x="0" y="150" w="300" h="26"/></browsablevelocityeditor>)",
        "plain");
    UseTestProfiles(plain);
    plain.OpenMenu();
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_NE(plain.GetMenu(), nullptr);
    const VelocityCurvePopupItem& entry = *plain.GetMenu()->items[0];
    EXPECT_FALSE(entry.GetRepaintsOnMouseActivity());
    EXPECT_EQ(entry.GetHoverDrawable().GetBackground().GetColour(), entry.GetBackground().GetColour());
}

TEST_F(VelocityProfilesTest, AListButtonChildThatIsNoButtonOpensNoMenu)
{
    Standard();
    BrowsableVelocityEditor& browser = BuildNamed<BrowsableVelocityEditor>(
        R"(<browsablevelocityeditor title="other" x="0" y="0" w="300" h="200">)" +
            EditorElement("other Editor") +
            R"(<smartcomponent title="other List Button" x="0" y="150" w="300" h="26"/></browsablevelocityeditor>)",
        "other");
    UseTestProfiles(browser);
    DeclarativeUI::SmartComponent* child = browser.FindChild("other List Button", true);
    ASSERT_NE(child, nullptr);
    child->mouseDown(Mouse(*child, {20.0f, 10.0f}, {20.0f, 10.0f}));
    child->mouseUp(Mouse(*child, {20.0f, 10.0f}, {20.0f, 10.0f}));
    EXPECT_EQ(browser.GetMenu(), nullptr);

    // A button of that name opens it.
    BrowsableVelocityEditor& shown = Browser();
    DeclarativeUI::SmartComponent* button = shown.FindChild("bve List Button", true);
    ASSERT_NE(button, nullptr);
    button->SetSimulatedHover(true);
    button->mouseDown(Mouse(*button, {20.0f, 10.0f}, {20.0f, 10.0f}));
    button->mouseUp(Mouse(*button, {20.0f, 10.0f}, {20.0f, 10.0f}));
    EXPECT_NE(shown.GetMenu(), nullptr);
    juce::PopupMenu::dismissAllActiveMenus();
    DeclarativeUI::Testing::PumpMessages(50);
}

TEST_F(VelocityProfilesTest, DeletionFindsTheFileThroughTheResourceFoldersAndStaysInTheUserFolder)
{
    Standard();
    WriteFile("User/Second.vel", Profile(""));
    BrowsableVelocityEditor& browser = Browser();
    const std::filesystem::path outside = mTop / "resources" / "outside.vel";
    std::filesystem::create_directories(outside.parent_path());
    std::ofstream(outside) << "not the user's profile";
    const std::filesystem::path factory = mFolder / "Factory" / "Soft.vel";
    const std::filesystem::path mine = mFolder / "User" / "Mine.vel";
    const std::string user = "resources/vel_profiles//User/";
    const VelocityProfiles& profiles = browser.GetProfiles();

    // Paths that reach past the user folder delete nothing, however they get there.
    for (const std::string& path :
         {user + "../../outside.vel", user + "../Factory/Soft.vel", outside.string(), factory.string(),
          std::string("resources/vel_profiles/Factory/Soft.vel"), user + "Absent.vel"})
        EXPECT_FALSE(profiles.RemoveUserFile(path)) << path;
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::exists(factory));
    EXPECT_TRUE(std::filesystem::exists(mine));

    // A menu entry whose name climbs out stays, and so does the file it names.
    browser.OpenMenu();
    VelocityCurvePopupMenu& menu = *browser.GetMenu();
    juce::PopupMenu::dismissAllActiveMenus();
    menu.AddProfileItem(5, "../../outside", true, false);
    EXPECT_FALSE(menu.DeleteProfileItem(5, profiles));
    EXPECT_EQ(menu.items.size(), 5u);
    EXPECT_TRUE(std::filesystem::exists(outside));
    // A factory entry is never deleted; a user entry is, with the entries after it moving up.
    EXPECT_FALSE(menu.DeleteProfileItem(1, profiles));
    EXPECT_TRUE(menu.DeleteProfileItem(3, profiles));
    EXPECT_FALSE(std::filesystem::exists(mine));
    EXPECT_TRUE(std::filesystem::exists(mFolder / "User" / "Second.vel"));
    ASSERT_EQ(menu.items.size(), 4u);
    EXPECT_EQ(menu.items[2]->getName(), "Second");
    // The absolute path of a user profile is one of the user folder's files.
    EXPECT_TRUE(profiles.RemoveUserFile((mFolder / "User" / "Second.vel").string()));

    // A user profile that is a link goes, never what it points to.
    std::error_code error;
    std::filesystem::create_symlink(outside, mFolder / "User" / "Link.vel", error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_TRUE(profiles.RemoveUserFile(user + "Link.vel"));
    EXPECT_FALSE(std::filesystem::is_symlink(mFolder / "User" / "Link.vel"));
    EXPECT_TRUE(std::filesystem::exists(outside));
}

TEST_F(VelocityProfilesTest, AFileThatAnEarlierResourceFolderShadowsIsNotDeleted)
{
    Standard();
    BrowsableVelocityEditor& browser = Browser();
    // Another resource folder, searched first, holds a profile of the same name:
    // it is not the listed profile, and neither file goes.
    const std::filesystem::path shadowTop = mTop / "shadow";
    const std::filesystem::path shadow = shadowTop / "resources" / "vel_profiles" / "User" / "Mine.vel";
    std::filesystem::create_directories(shadow.parent_path());
    std::ofstream(shadow) << Profile("");
    mProfileResources.AddNewResourcesPath(shadowTop.string());
    EXPECT_FALSE(browser.GetProfiles().RemoveUserFile("resources/vel_profiles//User/Mine.vel"));
    EXPECT_TRUE(std::filesystem::exists(shadow));
    EXPECT_TRUE(std::filesystem::exists(mFolder / "User" / "Mine.vel"));
}

TEST_F(VelocityProfilesTest, SaveAsOpensADialogWhoseOkWritesTheProfile)
{
    Standard();
    BrowsableVelocityEditor& browser = Browser();
    browser.LoadProfile("Soft", false, 1);
    browser.OpenMenu();
    juce::PopupMenu::dismissAllActiveMenus();
    browser.HandleMenuResult(browser.GetMenu()->saveAsId);
    OkCancelDialog* dialog = browser.GetDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialog->GetTextEditor(0).getText(), "Soft");
    dialog->GetTextEditor(0).setText("Soft copy", true);
    dialog->GetButton(OkCancelDialog::kOkButton).setEnabled(true);
    dialog->GetButton(OkCancelDialog::kOkButton).triggerClick();
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&] { return std::filesystem::exists(mFolder / "User" / "Soft copy.vel"); }));
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return browser.GetDialog() == nullptr; }));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
