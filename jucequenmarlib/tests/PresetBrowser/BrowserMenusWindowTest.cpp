// The browser's menus as its views show them: a menu description made into
// a JUCE menu with its sub-menus, shown beside a view in a window without
// waiting, and the chosen entry run only while that view lives; and the
// click from code with which the keyboard shortcuts open the browser's panels.

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "BrowserControllerFixture.h"
#include "PresetBrowser/Views/ContextMenuPopup.h"
#include "PresetBrowser/Views/SimulateClick.h"
#include "widgets/buttons/Button.h"

#include <set>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// The texts and ids of a menu's entries; a sub-menu is listed as "title >" followed by its entries.
std::vector<std::string> Entries(const juce::PopupMenu& menu)
{
    std::vector<std::string> out;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.subMenu != nullptr)
        {
            out.push_back(item.text.toStdString() + " >");
            for (const std::string& inner : Entries(*item.subMenu))
                out.push_back("  " + inner);
            continue;
        }
        out.push_back(item.text.toStdString() + " #" + std::to_string(item.itemID) +
                      (item.isEnabled ? "" : " disabled") + (item.isTicked ? " ticked" : ""));
    }
    return out;
}

class BrowserMenusWindowTest : public ButtonFixture
{
protected:
    BrowserMenusWindowTest()
    {
        for (const PresetDatabaseTest::FixturePreset& entry : PresetDatabaseTest::kPresets)
            PresetDatabaseTest::WriteFixturePreset(mController.GetModel().GetPresetsFolder(), entry);
        mController.Init(false);
        mController.ActivateList();
    }

    boost::filesystem::path UserFile(const std::string& bank, const std::string& name) const
    {
        return mController.GetModel().GetPresetsFolder() / "Tarvex3" / "User" / bank / name;
    }

    PresetDatabaseTest::TempDatabase mFile;
    IPresetManager mManager;
    PresetBrowserController mController{mFile.Path(), &mManager, {"Tarvex3"}};
};

TEST_F(BrowserMenusWindowTest, ADescriptionBecomesAMenuWithItsSubMenusAndIdsInOrder)
{
    ContextMenuDescription description;
    description.mItems = {
        {"Load", true, false, {}}, {"Favourite", true, true, {}}, {"Rename", false, false, {}}};
    description.mSubMenus["Tags"] = {{"Red", true, false, {}}};
    description.mSubMenus[PresetBrowserController::kCopyToBankMenu] = {{"My Bank", true, false, {}}};
    const ContextPopupMenu built = BuildContextPopupMenu(description);
    EXPECT_EQ(Entries(built.mMenu),
              (std::vector<std::string>{"Load #1", "Favourite #2 ticked", "Rename #3 disabled",
                                        "Copy To Bank >", "  My Bank #4", "Tags >", "  Red #5"}));
    EXPECT_EQ(built.mActions.size(), 5u);
}

TEST_F(BrowserMenusWindowTest, TheChosenEntryRunsOnlyWhileItsViewLives)
{
    const std::string amber =
        (mController.GetModel().GetPresetsFolder() / "Tarvex3" / "Factory" / "Voltage Garden" / "Amber Bass")
            .string();
    auto menu = std::make_shared<ContextPopupMenu>(
        BuildContextPopupMenu(mController.BuildBankMenu({amber}, nullptr, nullptr)));
    ASSERT_EQ(Entries(menu->mMenu),
              (std::vector<std::string>{"Copy To Bank >", "  My Bank #1", "  + New Bank #2"}));

    auto view = std::make_unique<juce::Component>();
    const std::function<void(int)> choose =
        MakeContextMenuResultHandler(menu, juce::Component::SafePointer<juce::Component>(view.get()));
    for (int id : {0, -1, 3})
        choose(id); // nothing chosen, or no such entry
    EXPECT_FALSE(boost::filesystem::exists(UserFile("My Bank", "Amber Bass")));
    choose(1);
    EXPECT_TRUE(boost::filesystem::exists(UserFile("My Bank", "Amber Bass")));

    // The view went while its menu was open: the choice is dropped.
    boost::filesystem::remove(UserFile("My Bank", "Amber Bass"));
    view.reset();
    choose(1);
    EXPECT_FALSE(boost::filesystem::exists(UserFile("My Bank", "Amber Bass")));
}

TEST_F(BrowserMenusWindowTest, TheBankMenuShowsBesideItsViewWithoutWaiting)
{
    juce::Component window;
    window.setBounds(60, 60, 320, 200);
    window.setOpaque(true);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    DeclarativeUI::Testing::PumpMessages(100);

    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int before = desktop.getNumComponents();
    std::set<juce::Component*> earlier;
    for (int i = 0; i < before; ++i)
        earlier.insert(desktop.getComponent(i));
    ContextMenuDescription description = mController.CreateContextMenuDescription();
    description.mItems = {{"Delete Preset", true, false, {}}};
    description.mSubMenus = mController.BuildBankMenu({}, nullptr, nullptr).mSubMenus;
    ShowContextMenuAsync(description, window);
    // The call returned at once; the menu opens on the message loop.
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&] { return juce::Desktop::getInstance().getNumComponents() > before; }));
    juce::Component* popup = nullptr;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (earlier.count(desktop.getComponent(i)) == 0)
            popup = desktop.getComponent(i);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup, &window);
    const juce::Image shot = popup->createComponentSnapshot(popup->getLocalBounds());
    SavePng(shot, "bank_menu.png");
    EXPECT_GT(shot.getWidth(), 40);
    EXPECT_GT(shot.getHeight(), 30);

    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus()) << "the menu was open";
    EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&] { return juce::Desktop::getInstance().getNumComponents() == before; }));
    window.removeFromDesktop();
}

// ---- The click from code of the keyboard shortcuts -------------------------------------------------

TEST_F(BrowserMenusWindowTest, ASimulatedClickOpensAPanelButtonThatIsOffAndLeavesAnOpenOneAlone)
{
    struct Case
    {
        const char* mName;
        bool mOnBefore;
        bool mOnAfter;
        int mClicks;
    };
    const Case cases[] = {
        {"a closed panel's button", false, true, 1},
        {"an open panel's button", true, true, 0},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        Button& button = Build<Button>(R"(<button x="0" y="0" w="60" h="20"/>)");
        button.SetToggleState(each.mOnBefore);
        DeclarativeUI::Testing::RecordingListener listener;
        button.AddListener(&listener);
        SimulateClick(&button);
        EXPECT_EQ(button.GetToggleState(), each.mOnAfter);
        EXPECT_EQ(std::count(listener.mEvents.begin(), listener.mEvents.end(),
                             "clicked:" + button.getName().toStdString()),
                  each.mClicks);
        button.RemoveListener(&listener);
    }
    SimulateClick(nullptr);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
