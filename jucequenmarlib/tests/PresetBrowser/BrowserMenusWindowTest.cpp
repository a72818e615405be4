// The browser's menus as its views show them: a menu description made into
// a JUCE menu with its sub-menus, shown beside a view in a window without
// waiting, and the chosen entry run only while that view lives; and the
// click from code with which the keyboard shortcuts open the browser's panels.

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "BrowserControllerFixture.h"
#include "PresetBrowser/Views/BrowserPopupAdapters.h"
#include "PresetBrowser/Views/ContextMenuPopup.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/textbox/TextBox.h"
#include "PresetBrowser/Views/SimulateClick.h"
#include "widgets/buttons/Button.h"
#include "../Preset/QuietPresetManager.h"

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
    Testing::QuietPresetManager mManager;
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

// ---- The new-bank dialog on the GUI's shared pop-ups ---------------------------------------------------

/// A message pop-up and a text-input pop-up as a GUI description gives them.
std::string SharedPopups()
{
    const auto parts = [](const std::string& name)
    {
        return "<smartcomponent title=\"" + name +
               " Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\" text-color=\"0xFFFFFFFF\"/>"
               "<smartcomponent title=\"" +
               name +
               " Message\" x=\"10\" y=\"34\" w=\"280\" h=\"30\" text-color=\"0xFFE0E0E0\"/>"
               "<button title=\"" +
               name +
               " Buttons 1\" x=\"20\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" "
               "text-color=\"0xFFFFFFFF\"/>";
    };
    return "<components>"
           "<message-popup title=\"MessagePopup\" x=\"0\" y=\"0\" w=\"300\" h=\"160\" "
           "bg-color=\"0xFF404048\">" +
           parts("MessagePopup") +
           "</message-popup>"
           "<text-input-popup title=\"TextInputPopup\" x=\"50\" y=\"140\" w=\"300\" h=\"160\" "
           "bg-color=\"0xFF404048\">" +
           parts("TextInputPopup") +
           "<textbox title=\"TextInputPopup Text Entry\" x=\"10\" y=\"70\" w=\"280\" h=\"30\" editable=\"1\" "
           "bg-color=\"0xFF202020\" text-color=\"0xFFFFFFFF\"/></text-input-popup></components>";
}

TEST_F(BrowserMenusWindowTest, TheNewBankDialogAsksInTheTextPopupAndReportsARefusedNameInTheMessagePopup)
{
    mBuilder.BuildComponentsNode(Parse(SharedPopups()), *mRoot, 0);
    auto* message = dynamic_cast<MessagePopup*>(mRoot->FindChild("MessagePopup", true));
    auto* input = dynamic_cast<TextInputPopup*>(mRoot->FindChild("TextInputPopup", true));
    ASSERT_NE(message, nullptr);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->GetTextBox(), nullptr);
    message->Hide();
    input->Hide();

    // A GUI without one of the pop-ups gets no adapter for it.
    juce::Component plain;
    struct Case
    {
        juce::Component* mMessage;
        juce::Component* mInput;
        bool mHasMessage, mHasInput;
    };
    for (const Case& c : {Case{message, input, true, true}, Case{nullptr, input, false, true},
                          Case{&plain, &plain, false, false}})
    {
        const BrowserPopups popups = MakeBrowserPopups(c.mMessage, c.mInput);
        EXPECT_EQ(popups.mMessage != nullptr, c.mHasMessage);
        EXPECT_EQ(popups.mInput != nullptr, c.mHasInput);
    }

    const std::string amber =
        (mController.GetModel().GetPresetsFolder() / "Tarvex3" / "Factory" / "Voltage Garden" / "Amber Bass")
            .string();
    {
        const BrowserPopups popups = MakeBrowserPopups(message, input);
        auto menu = std::make_shared<ContextPopupMenu>(BuildContextPopupMenu(
            mController.BuildBankMenu({amber}, popups.mMessage.get(), popups.mInput.get())));
        ASSERT_EQ(Entries(menu->mMenu),
                  (std::vector<std::string>{"Copy To Bank >", "  My Bank #1", "  + New Bank #2"}));
        juce::Component view;
        MakeContextMenuResultHandler(menu, juce::Component::SafePointer<juce::Component>(&view))(2);
    }
    // The menu and the adapters the caller held are gone; the dialog shows and still answers.
    ASSERT_TRUE(input->isVisible());
    EXPECT_EQ(input->GetTextBox()->GetEditor().getText().toStdString(), "New bank");
    EXPECT_FALSE(message->isVisible());
    SavePng(input->createComponentSnapshot(input->getLocalBounds()), "new_bank_dialog.png");

    input->GetTextBox()->GetEditor().setText("CON");
    input->onSmartComponentReturnKey(input->GetTextBox());
    EXPECT_TRUE(input->isVisible()) << "a refused name keeps the dialog open";
    ASSERT_TRUE(message->isVisible());
    ASSERT_NE(message->GetTitlePart(), nullptr);
    EXPECT_EQ(message->GetTitlePart()->GetText(), "Cannot create bank");
    ASSERT_NE(message->GetMessagePart(), nullptr);
    EXPECT_FALSE(message->GetMessagePart()->GetText().empty());
    SavePng(message->createComponentSnapshot(message->getLocalBounds()), "new_bank_refused.png");
    EXPECT_FALSE(boost::filesystem::exists(UserFile("CON", "Amber Bass")));

    message->Hide();
    input->GetTextBox()->GetEditor().setText("Live Set");
    input->onSmartComponentReturnKey(input->GetTextBox());
    EXPECT_FALSE(input->isVisible());
    EXPECT_FALSE(message->isVisible());
    EXPECT_TRUE(boost::filesystem::exists(UserFile("Live Set", "Amber Bass")));

    // The message pop-up goes with its GUI while the dialog is open again: a refusal shows nothing.
    {
        const BrowserPopups popups = MakeBrowserPopups(message, input);
        MakeContextMenuResultHandler(
            std::make_shared<ContextPopupMenu>(BuildContextPopupMenu(
                mController.BuildBankMenu({amber}, popups.mMessage.get(), popups.mInput.get()))),
            juce::Component::SafePointer<juce::Component>(mRoot.get()))(3);
    }
    ASSERT_TRUE(input->isVisible());
    mRoot->DeleteSmartChild(message);
    input->GetTextBox()->GetEditor().setText("CON");
    input->onSmartComponentReturnKey(input->GetTextBox());
    EXPECT_TRUE(input->isVisible());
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
